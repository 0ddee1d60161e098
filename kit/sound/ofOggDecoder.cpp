#include "ofOggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// Whole sounds live in memory; refusing anything longer keeps a tiny file that claims (or
// decodes to) hours of audio from taking all the memory there is.
const long long maxSeconds = 600;
const int maxSampleRate = 384000;

// vorbisfile reads through these, so the file is read from disk exactly once and the end of
// the stream can be checked on the same bytes.
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t position;
};

size_t memoryRead(void* destination, size_t size, size_t count, void* source) {
    MemoryFile* file = static_cast<MemoryFile*>(source);
    if (size == 0) {
        return 0;
    }
    size_t items = std::min(count, (file->size - file->position) / size);
    std::memcpy(destination, file->data + file->position, items * size);
    file->position += items * size;
    return items;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(file->position);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(file->size);
    } else if (whence != SEEK_SET) {
        return -1;
    }
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) {
        return -1;
    }
    file->position = static_cast<size_t>(target);
    return 0;
}

long memoryTell(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

const char* openErrorText(int code) {
    switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis headers";
    default: return "not a readable Ogg Vorbis file";
    }
}

// Every link of a chained stream must match the first, or the samples could not share a buffer.
bool checkLinks(OggVorbis_File& vf, int& channels, int& rate, std::string& error) {
    vorbis_info* info = ov_info(&vf, 0);
    if (info == nullptr) {
        error = "damaged Vorbis headers";
        return false;
    }
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    if (channels < 1 || channels > 2) {
        error = "only mono and stereo sounds are supported";
        return false;
    }
    if (rate < 1 || rate > maxSampleRate) {
        error = "unsupported sample rate";
        return false;
    }
    long links = ov_streams(&vf);
    for (long i = 1; i < links; ++i) {
        vorbis_info* link = ov_info(&vf, static_cast<int>(i));
        if (link == nullptr || link->channels != channels || link->rate != info->rate) {
            error = "chained streams of different formats";
            return false;
        }
    }
    return true;
}

bool readAll(OggVorbis_File& vf, ofDecodedSound& out, std::string& error) {
    const long long maxSamples = maxSeconds * out.sampleRate * out.channels;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0 && total * out.channels <= maxSamples) {
        out.samples.reserve(static_cast<size_t>(total * out.channels));
    }
    char chunk[8192];
    for (;;) {
        int link = 0;
        long bytes = ov_read(&vf, chunk, sizeof(chunk), 0, 2, 1, &link);
        if (bytes == 0) {
            return true;
        }
        if (bytes < 0) {
            error = "damaged audio data";
            return false;
        }
        size_t count = static_cast<size_t>(bytes) / sizeof(int16_t);
        if (static_cast<long long>(out.samples.size() + count) > maxSamples) {
            error = "longer than " + std::to_string(maxSeconds) + " seconds";
            return false;
        }
        size_t start = out.samples.size();
        out.samples.resize(start + count);
        std::memcpy(out.samples.data() + start, chunk, count * sizeof(int16_t));
    }
}

}  // namespace

bool ofOggDecoder::endsWithCompleteLastPage(const unsigned char* data, size_t size) {
    // A page is at most 27 header bytes, 255 lacing values and 255 * 255 body bytes, so the
    // last one starts within that distance of the end.
    const size_t headerSize = 27;
    const size_t maxPage = headerSize + 255 + 255 * 255;
    if (size < headerSize) {
        return false;
    }
    size_t lowest = size > maxPage ? size - maxPage : 0;
    for (size_t p = size - headerSize + 1; p-- > lowest;) {
        if (std::memcmp(data + p, "OggS", 4) != 0 || data[p + 4] != 0) {
            continue;
        }
        size_t segments = data[p + 26];
        if (p + headerSize + segments > size) {
            continue;
        }
        size_t end = p + headerSize + segments;
        for (size_t s = 0; s < segments; ++s) {
            end += data[p + headerSize + s];
        }
        if (end == size) {
            const unsigned char endOfStream = 0x04;
            return (data[p + 5] & endOfStream) != 0;
        }
    }
    return false;
}

bool ofOggDecoder::decode(const unsigned char* data, size_t size, ofDecodedSound& out,
                          std::string& error) {
    out = ofDecodedSound();
    if (size == 0) {
        error = "empty file";
        return false;
    }
    MemoryFile file = {data, size, 0};
    ov_callbacks callbacks = {memoryRead, memorySeek, nullptr, memoryTell};
    OggVorbis_File vf;
    int opened = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks);
    if (opened != 0) {
        error = openErrorText(opened);
        return false;
    }
    bool ok = checkLinks(vf, out.channels, out.sampleRate, error) && readAll(vf, out, error);
    ov_clear(&vf);
    if (ok && !endsWithCompleteLastPage(data, size)) {
        error = "file cut short";
        ok = false;
    }
    if (ok && out.samples.empty()) {
        error = "holds no sound";
        ok = false;
    }
    if (!ok) {
        out = ofDecodedSound();
    }
    return ok;
}

bool ofOggDecoder::decodeFile(const std::string& path, ofDecodedSound& out, std::string& error) {
    out = ofDecodedSound();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = "no such file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return decode(bytes.data(), bytes.size(), out, error);
}
