/*
 * Gives each recorder its own directory under /tmp with an OpenAL Soft configuration that selects
 * the wave backend and names the recording file beside it. The constructor writes that
 * configuration, install or environmentEntry passes its path on, and read parses whatever the
 * backend has written so far.
 */
#include "WaveRecorder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

WaveRecorder::WaveRecorder() {
    char pattern[] = "/tmp/wave-recorder-XXXXXX";
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the new directory's
    // name.
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("WaveRecorder: cannot make a directory under /tmp");
    }
    directory = pattern;
    config = directory + "/alsoft.conf";
    wav = directory + "/recording.wav";
    std::ofstream out(config);
    out << "[general]\n"
           "drivers = wave\n"
           "channels = mono\n"
           "sample-type = float32\n"
           "frequency = " << sampleRate << "\n"
           "output-limiter = false\n"
           "dither = false\n"
           "hrtf = false\n"
           "\n"
           "[wave]\n"
           "file = " << wav << "\n";
    // Checked once after every write, so a failed open or any failed write surfaces here.
    if (!out) {
        throw std::runtime_error("WaveRecorder: cannot write " + config);
    }
}

WaveRecorder::~WaveRecorder() {
    // Files go first because rmdir only removes an empty directory.
    std::remove(wav.c_str());
    std::remove(config.c_str());
    rmdir(directory.c_str());
}

void WaveRecorder::install() const {
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

std::string WaveRecorder::environmentEntry() const {
    return "ALSOFT_CONF=" + config;
}

const std::string& WaveRecorder::configPath() const {
    return config;
}

const std::string& WaveRecorder::wavPath() const {
    return wav;
}

WaveRecording WaveRecorder::read() const {
    WaveRecording recording;
    std::string error;
    // The error is dropped: a missing or unreadable file gives a recording with no samples.
    WaveRecording::load(wav, recording, error);
    return recording;
}
