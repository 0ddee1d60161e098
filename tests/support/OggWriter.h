#pragma once
#include <string>
#include <vector>

// Encodes test sounds as Ogg Vorbis (libvorbisenc), so tests can make fixtures of a known shape.
// Samples are floats at full scale 1, interleaved when there are two channels. The stream serial
// is fixed, so the same samples always give the same bytes.
class OggWriter {
public:
    static std::vector<unsigned char> encode(const std::vector<float>& samples, int channels,
                                             int sampleRate, float quality = 0.4f);
    static bool write(const std::string& path, const std::vector<float>& samples, int channels,
                      int sampleRate, float quality = 0.4f);
    static bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
};
