#pragma once
#include <string>

// A fixed underlying type: any int is a value of the type, so a level out of range is one the
// log can ignore rather than undefined behaviour at the caller.
enum ofLogLevel : int {
    OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR, OF_LOG_SILENT
};

// One line to stderr: "[level] module: message". Messages below the log level are dropped.
void ofLog(ofLogLevel level, const std::string& module, const std::string& message);
inline void ofLogError(const std::string& module, const std::string& message) {
    ofLog(OF_LOG_ERROR, module, message);
}
inline void ofLogWarning(const std::string& module, const std::string& message) {
    ofLog(OF_LOG_WARNING, module, message);
}
inline void ofLogNotice(const std::string& module, const std::string& message) {
    ofLog(OF_LOG_NOTICE, module, message);
}
void ofSetLogLevel(ofLogLevel level);
// Tests: count what has been logged at warning level and above.
int ofGetLogCount(ofLogLevel level);
