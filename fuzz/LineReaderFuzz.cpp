// The toolkit's line reader and number readers take whatever an asset holds. For any bytes:
// - the lines hold no break, their count is the number of breaks plus one for text after the
//   last, and joining them with breaks gives back the input with every "\r\n" and lone "\r" made
//   "\n"; reading past the end keeps giving nothing, and a reset reads the same lines again;
// - ofToInt and ofToFloat read the leading number as a stream does, which is checked here
//   against the C library: ofToInt against strtol held to int's range, ofToFloat against strtof
//   over the longest prefix a stream takes as a number (sign, digits, one point, and an exponent
//   only after a digit), where anything strtof does not read whole reads 0 and an infinity
//   becomes the largest finite float with its sign.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ofBuffer.h"
#include "ofUtils.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& text) {
    std::fprintf(stderr, "LineReaderFuzz: %s for \"", what);
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", c);
        }
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The classic locale's white space, which a stream skips before a number.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int expectedInt(const std::string& s) {
    errno = 0;
    const long value = std::strtol(s.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float expectedFloat(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            digits = true;
            number += s[i];
        } else if (s[i] == '.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
        while (i < s.size() && isDigit(s[i])) number += s[i++];
    }
    if (number.empty()) return 0.0f;
    char* end = nullptr;
    float value = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size()) return 0.0f;
    if (value == std::numeric_limits<float>::infinity()) return std::numeric_limits<float>::max();
    if (value == -std::numeric_limits<float>::infinity()) return -std::numeric_limits<float>::max();
    return value;
}

void checkNumbers(const std::string& s) {
    if (ofToInt(s) != expectedInt(s)) fault("ofToInt differs from strtol", s);
    const float got = ofToFloat(s);
    const float want = expectedFloat(s);
    if (!std::isfinite(got)) fault("ofToFloat is not finite", s);
    if (std::memcmp(&got, &want, sizeof got) != 0) fault("ofToFloat differs from strtof", s);
}

std::string normalisedBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> readLines(ofBuffer& buffer, const std::string& text) {
    std::vector<std::string> lines;
    while (!buffer.isLastLine()) {
        lines.push_back(buffer.getNextLine());
        // Every line but an empty one uses at least one byte, as does every break.
        if (lines.size() > text.size()) fault("more lines than bytes", text);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ofBuffer buffer(reinterpret_cast<const char*>(data), size);
    if (buffer.size() != size || buffer.getText() != text) fault("the buffer does not hold the bytes", text);

    const std::vector<std::string> lines = readLines(buffer, text);

    const std::string normal = normalisedBreaks(text);
    size_t breaks = 0;
    for (char c : normal) breaks += c == '\n';
    const size_t expectedCount = breaks + (!normal.empty() && normal.back() != '\n' ? 1 : 0);
    if (lines.size() != expectedCount) fault("wrong number of lines", text);

    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of("\r\n") != std::string::npos) fault("a line holds a break", text);
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    if (!normal.empty() && normal.back() == '\n') joined += '\n';
    if (joined != normal) fault("the lines do not give back the input", text);

    if (!buffer.getNextLine().empty() || !buffer.isLastLine()) fault("reading past the end", text);
    buffer.resetLineReader();
    if (readLines(buffer, text) != lines) fault("a reset reads other lines", text);

    checkNumbers(text);
    for (const std::string& line : lines) checkNumbers(line);
    return 0;
}
