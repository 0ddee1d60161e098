#include "ofLog.h"

#include <atomic>
#include <cstdio>

namespace {
ofLogLevel currentLevel = OF_LOG_NOTICE;
// One counter per level; tests read them to see that a fallback was reported exactly once.
// Atomic because a library thread (the sound engine's) may log too.
std::atomic<int> counts[OF_LOG_SILENT + 1] = {};

const char* levelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return "error";
    case OF_LOG_FATAL_ERROR: return "fatal";
    case OF_LOG_SILENT: break;
    }
    return "silent";
}
}

void ofLog(ofLogLevel level, const std::string& module, const std::string& message) {
    if (level < OF_LOG_VERBOSE || level >= OF_LOG_SILENT) return;
    counts[level]++;
    if (level < currentLevel) return;
    // A single fprintf keeps the line whole even when several threads log at once.
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), module.c_str(), message.c_str());
}

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }

int ofGetLogCount(ofLogLevel level) {
    if (level < OF_LOG_VERBOSE || level > OF_LOG_SILENT) return 0;
    return counts[level].load();
}
