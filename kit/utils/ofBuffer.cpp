/*
 * Keeps a copy of the bytes and a cursor, lineStart, at the first unread line. getNextLine scans
 * from the cursor to the next break, returns the bytes before it and moves the cursor past the
 * break. isLastLine compares the cursor with the end, and set, clear and resetLineReader rewind
 * it.
 */
#include "ofBuffer.h"

ofBuffer::ofBuffer() : lineStart(0) {}

ofBuffer::ofBuffer(const char* data, size_t size) : lineStart(0) { set(data, size); }

ofBuffer::ofBuffer(const std::string& text) : lineStart(0) { set(text.data(), text.size()); }

void ofBuffer::set(const char* data, size_t size) {
    // A null pointer reads as no bytes, so assign never reads through it.
    if (data == nullptr) size = 0;
    bytes.assign(data, data + size);
    lineStart = 0;
}

void ofBuffer::clear() {
    bytes.clear();
    lineStart = 0;
}

size_t ofBuffer::size() const { return bytes.size(); }

const char* ofBuffer::getBinaryBuffer() const { return bytes.data(); }

std::string ofBuffer::getText() const { return std::string(bytes.begin(), bytes.end()); }

std::string ofBuffer::getNextLine() {
    const size_t end = bytes.size();
    if (lineStart >= end) return std::string();

    size_t stop = lineStart;
    while (stop < end && bytes[stop] != '\n' && bytes[stop] != '\r') stop++;
    std::string line(bytes.begin() + static_cast<std::ptrdiff_t>(lineStart),
                     bytes.begin() + static_cast<std::ptrdiff_t>(stop));

    // Step over the break: "\r\n" is one break, a lone "\r" or "\n" another.
    size_t next = stop;
    if (next < end) {
        // For "a\r\nb" the scan stops at 1 and the cursor moves to 3, so the "\n" does not end a
        // second, empty line.
        if (bytes[next] == '\r' && next + 1 < end && bytes[next + 1] == '\n') {
            next += 2;
        } else {
            next += 1;
        }
    }
    lineStart = next;
    return line;
}

bool ofBuffer::isLastLine() const { return lineStart >= bytes.size(); }

void ofBuffer::resetLineReader() { lineStart = 0; }
