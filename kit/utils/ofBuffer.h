#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Bytes in memory, read line by line. A line ends at "\n", "\r" or "\r\n"; the text after the
// last break is a last line; a break at the very end adds no empty line. NUL is an ordinary byte.
class ofBuffer {
public:
    ofBuffer();
    ofBuffer(const char* data, size_t size);
    explicit ofBuffer(const std::string& text);

    void set(const char* data, size_t size);
    void clear();
    size_t size() const;
    const char* getBinaryBuffer() const;
    std::string getText() const;

    // Line reading: getNextLine() until isLastLine(). An empty buffer is at its last line at once.
    std::string getNextLine();
    bool isLastLine() const;
    void resetLineReader();

private:
    std::vector<char> bytes;
    size_t lineStart;
};
