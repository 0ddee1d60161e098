#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A whole sound as 16-bit samples, interleaved when there are two channels.
struct ofDecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

// Decodes an Ogg Vorbis file held in memory. Only a complete, undamaged stream of one or two
// channels is accepted: a file cut short (no end-of-stream page, or a last page missing bytes)
// or with damaged pages is refused rather than played in part, so a bad asset is noticed.
// On failure `error` says why and `out` is left empty.
class ofOggDecoder {
public:
    // Whole sounds live in memory, so a file is held to what a sound can be, whatever it claims:
    // at most ten minutes; at a rate a sound device plays (OpenAL Soft takes a buffer of any
    // rate and resamples it, but HD Audio and the usual USB and HDMI outputs stop at 192 kHz,
    // and above it is only sound nobody hears); and never more bytes than ten minutes of 48 kHz
    // stereo, so a high rate cannot multiply the ten minutes into a gigabyte decoded from a
    // file of a few hundred KB.
    static constexpr long long maxSeconds = 600;
    static constexpr int maxSampleRate = 192000;
    static constexpr size_t maxBytes = size_t(maxSeconds) * 48000 * 2 * sizeof(int16_t);

    static bool decode(const unsigned char* data, size_t size, ofDecodedSound& out,
                       std::string& error);
    static bool decodeFile(const std::string& path, ofDecodedSound& out, std::string& error);

private:
    static bool endsWithCompleteLastPage(const unsigned char* data, size_t size);
};
