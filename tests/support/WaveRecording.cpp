/*
 * Decodes a RIFF WAVE byte buffer into mono float samples and answers time-based questions about
 * them. parse walks the chunks after the 12-byte header, takes the sample format from fmt and
 * decodes at the first data chunk; load only reads a file into bytes for parse. The measuring
 * methods turn seconds into indices through indexAt, which clamps to [0, size], so out-of-range
 * times never read past the samples.
 */
#include "WaveRecording.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// WAV stores integers little-endian.
uint32_t read32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t read16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

const uint16_t formatPcm = 1;
const uint16_t formatFloat = 3;
const uint16_t formatExtensible = 0xFFFE;
const uint32_t sizeUnset = 0xFFFFFFFF;

// 8-bit data is unsigned around 128, so 0 maps to -1 and 255 to 0.9921875; 16-bit -32768 maps to
// -1. Every other width is taken as 32-bit, scaled in double. Float bits are copied with memcpy
// because the body need not be aligned for a float.
float decodeSample(const unsigned char* p, uint16_t format, int bits) {
    if (format == formatFloat) {
        float value;
        std::memcpy(&value, p, sizeof(value));
        return value;
    }
    switch (bits) {
    case 8: return (float(p[0]) - 128.0f) / 128.0f;
    case 16: return float(int16_t(read16(p))) / 32768.0f;
    default: return float(double(int32_t(read32(p))) / 2147483648.0);
    }
}

}  // namespace

bool WaveRecording::parse(const std::vector<unsigned char>& bytes, WaveRecording& out,
                          std::string& error) {
    // Reset first so no field from an earlier call survives; on any failure samples stays empty.
    out = WaveRecording();
    const unsigned char* data = bytes.data();
    size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    uint16_t format = 0;
    int bits = 0;
    size_t position = 12;
    // Each chunk starts with an 8-byte header, a four-letter id and a little-endian size.
    while (position + 8 <= size) {
        uint32_t chunkSize = read32(data + position + 4);
        const unsigned char* body = data + position + 8;
        size_t available = size - position - 8;
        if (std::memcmp(data + position, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < chunkSize) {
                error = "short fmt chunk";
                return false;
            }
            format = read16(body);
            out.channels = read16(body + 2);
            out.sampleRate = int(read32(body + 4));
            bits = read16(body + 14);
            // The extensible sub-format GUID starts at body offset 24, and its first two bytes
            // carry the plain format code, so extensible float reads as 3.
            if (format == formatExtensible && chunkSize >= 26) {
                format = read16(body + 24);   // first two bytes of the sub-format GUID
            }
        } else if (std::memcmp(data + position, "data", 4) == 0) {
            // An unset size, or one reaching past the end, means the writer has not filled the
            // header in yet, so every byte up to the end is taken; finished also needs the RIFF
            // size at offset 4 filled in.
            bool sizeKnown = chunkSize != sizeUnset && chunkSize <= available;
            out.finished = sizeKnown && read32(data + 4) != sizeUnset;
            size_t length = sizeKnown ? chunkSize : available;
            // A data chunk met before fmt leaves format at 0 and fails here.
            bool floatOk = format == formatFloat && bits == 32;
            bool pcmOk = format == formatPcm && (bits == 8 || bits == 16 || bits == 32);
            if (out.channels < 1 || out.sampleRate < 1 || !(floatOk || pcmOk)) {
                error = "unsupported sample format";
                return false;
            }
            // A trailing partial frame is dropped: two 16-bit channels make 4-byte frames, so 10
            // bytes give 2 frames.
            size_t frameSize = size_t(out.channels) * size_t(bits / 8);
            size_t frames = length / frameSize;
            out.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < out.channels; ++c) {
                    sum += decodeSample(body + f * frameSize + size_t(c) * size_t(bits / 8),
                                        format, bits);
                }
                out.samples[f] = sum / float(out.channels);
            }
            return true;
        }
        // A chunk of unknown size cannot be skipped, so the walk stops and reports no data chunk.
        if (chunkSize == sizeUnset || chunkSize > available) {
            break;
        }
        // Chunk bodies are padded to even length: a 7-byte chunk advances 8 + 7 + 1 = 16 bytes.
        position += 8 + chunkSize + (chunkSize & 1);
    }
    error = "no data chunk";
    return false;
}

bool WaveRecording::load(const std::string& path, WaveRecording& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out = WaveRecording();
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return parse(bytes, out, error);
}

double WaveRecording::seconds() const {
    return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0;
}

size_t WaveRecording::indexAt(double time) const {
    if (time <= 0.0 || sampleRate <= 0) {
        return 0;
    }
    // At 44100 Hz, 0.5 s gives index 22050; later times clamp to the sample count.
    double index = std::floor(time * sampleRate);
    return index >= double(samples.size()) ? samples.size() : size_t(index);
}

double WaveRecording::rms(double from, double to) const {
    size_t begin = indexAt(from);
    size_t end = indexAt(to);
    // Also covers from >= to.
    if (end <= begin) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        sum += double(samples[i]) * double(samples[i]);
    }
    return std::sqrt(sum / double(end - begin));
}

double WaveRecording::firstAbove(double from, double threshold) const {
    for (size_t i = indexAt(from); i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            return double(i) / sampleRate;
        }
    }
    return -1.0;
}

double WaveRecording::lastAbove(double from, double threshold) const {
    size_t begin = indexAt(from);
    // i runs one above the index, so the loop ends at begin without unsigned wrap-around when
    // begin is 0.
    for (size_t i = samples.size(); i > begin; --i) {
        if (std::fabs(samples[i - 1]) > threshold) {
            return double(i - 1) / sampleRate;
        }
    }
    return -1.0;
}

std::string WaveRecording::envelope(double from, double to, double step) const {
    std::string out;
    char item[48];
    // Each window is [t, t + step), so the last one can reach past to: 0 to 0.05 in steps of 0.02
    // gives windows at 0, 0.02 and 0.04, the last ending at 0.06.
    for (double t = from; t < to; t += step) {
        std::snprintf(item, sizeof(item), "%.3f:%.3f ", t, rms(t, t + step));
        out += item;
    }
    return out;
}
