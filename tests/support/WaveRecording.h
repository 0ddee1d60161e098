#pragma once
#include <string>
#include <vector>

// A WAV file read back for measuring: every frame is folded to one channel (the mean of its
// channels) with full scale at 1. Reads 8-, 16- and 32-bit integer and 32-bit float data, plain
// or in the extensible format. A header whose sizes were never filled in (a recording still being
// written) is read up to the end of the file.
class WaveRecording {
public:
    static bool parse(const std::vector<unsigned char>& bytes, WaveRecording& out,
                      std::string& error);
    static bool load(const std::string& path, WaveRecording& out, std::string& error);

    double seconds() const;
    // Root mean square over [from, to) in seconds, clipped to the recording; 0 when empty.
    double rms(double from, double to) const;
    // The time of the first sample from `from` on whose magnitude exceeds `threshold`, and of the
    // last one; negative when there is none.
    double firstAbove(double from, double threshold) const;
    double lastAbove(double from, double threshold) const;
    // The RMS of each `step` seconds from `from` to `to`, one line, for failure messages.
    std::string envelope(double from, double to, double step = 0.02) const;

    int sampleRate = 0;
    int channels = 0;
    // The header's sizes were filled in, as the recorder does when its device closes.
    bool finished = false;
    std::vector<float> samples;

private:
    size_t indexAt(double seconds) const;
};
