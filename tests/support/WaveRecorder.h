#pragma once
#include <string>

#include "WaveRecording.h"

// Makes OpenAL Soft play into a WAV file instead of a sound card (its wave backend), so tests can
// hear what was played. The backend writes in real time from the moment the sound engine starts
// (the first sound loaded) until the device closes, so keep what is recorded short.
//
// In this process: construct, install() before the first sound is loaded, play, then read().
// For a child process: hand it environmentEntry() and read() after it has exited.
class WaveRecorder {
public:
    // A fresh directory under /tmp with the configuration file; the recording goes beside it.
    WaveRecorder();
    ~WaveRecorder();   // removes the directory
    WaveRecorder(const WaveRecorder&) = delete;
    WaveRecorder& operator=(const WaveRecorder&) = delete;

    // Points this process's OpenAL Soft at the configuration. It reads it once, when the first
    // device is opened, so this has no effect later.
    void install() const;
    std::string environmentEntry() const;   // "ALSOFT_CONF=<configuration file>"
    const std::string& configPath() const;
    const std::string& wavPath() const;

    // The recording as far as it has been written. An open device holds back a few milliseconds
    // in its file buffer, so wait a little past the sound of interest before reading.
    WaveRecording read() const;

    // Sample rate of the recording: mono 32-bit float, with neither dither nor limiter, so that
    // silence records as exact zeros and levels are the sound's own.
    static constexpr int sampleRate = 44100;

private:
    std::string directory;
    std::string config;
    std::string wav;
};
