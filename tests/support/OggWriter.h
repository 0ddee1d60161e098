#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes test sounds as Ogg Vorbis (libvorbisenc), so tests can make fixtures of a known shape.
// Samples are floats at full scale 1, interleaved when there are two channels. The stream serial
// is fixed, so the same samples always give the same bytes.
class OggWriter {
public:
    static std::vector<unsigned char> encode(const std::vector<float>& samples, int channels,
                                             int sampleRate, float quality = 0.4f);
    // `frames` frames of silence in the fewest bytes a stream can hold them: the headers of a
    // real encoder with `claimedRate` written into them, then audio packets of one byte, each
    // 2048 frames. About 2 bytes hold 2048 frames, so a few hundred KB claim minutes of sound
    // at any rate, as a crafted file can.
    static std::vector<unsigned char> silence(int channels, int claimedRate, int64_t frames);
    static bool write(const std::string& path, const std::vector<float>& samples, int channels,
                      int sampleRate, float quality = 0.4f);
    static bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
};
