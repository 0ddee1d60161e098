#pragma once
#include <string>
#include "ofBuffer.h"

// A file named relative to the data root. Existence is tested through Poco's file class.
class ofFile {
public:
    enum Mode { ReadOnly, WriteOnly, ReadWrite };

    ofFile();
    ofFile(const std::string& path, Mode mode = ReadOnly, bool binary = false);
    ~ofFile();

    bool open(const std::string& path, Mode mode = ReadOnly, bool binary = false);
    void close();
    bool exists() const;
    bool isOpen() const;
    std::string path() const;
    // The whole file; empty when it does not exist or cannot be read.
    ofBuffer readToBuffer();

    static bool doesFileExist(const std::string& path);

private:
    std::string resolved;
    bool opened;
};
