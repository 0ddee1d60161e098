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

    // Line reading. The reader visits every line exactly once with
    //     while (!buffer.isLastLine()) { std::string line = buffer.getNextLine(); ... }
    // isLastLine() is true once no line is left to read: at once for an empty buffer, and right
    // after getNextLine() has returned the final line (so a break at the very end yields no empty
    // line after it, while "a\n\n" yields "a" and ""). getNextLine() returns the line without its
    // break and moves past the break; called with no line left it returns "" and stays put.
    // set(), clear() and resetLineReader() start again at the first line.
    std::string getNextLine();
    bool isLastLine() const;
    void resetLineReader();

private:
    std::vector<char> bytes;
    size_t lineStart;
};
