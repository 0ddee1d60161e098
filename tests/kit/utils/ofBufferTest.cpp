/*
 * Tests ofBuffer's line reader and its byte storage through the same loop a caller writes, where
 * readLines pulls getNextLine until isLastLine reports the end. A table of named inputs pins how
 * \n, \r and \r\n breaks, trailing breaks and NUL bytes are split. An exhaustive sweep over every
 * short string checks the general rule those rows follow. Further tests cover reading past the
 * end, resetLineReader, set, clear, and construction from raw bytes including a null pointer.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ofBuffer.h"

namespace {

using Lines = std::vector<std::string>;

// The reading loop every caller writes.
Lines readLines(ofBuffer& buffer) {
    Lines lines;
    while (!buffer.isLastLine()) lines.push_back(buffer.getNextLine());
    return lines;
}

// One table row: name becomes the test's suffix, text is the buffer's contents and lines is the
// exact sequence expected.
struct SplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

// In "a\r\r\nb" the first \r ends "a" and the \r\n pair ends an empty line, giving "a", "", "b".
// The NUL row gives explicit lengths because a literal would stop at the first NUL.
const SplitCase kSplits[] = {
    {"newlines", "v 1\nv 2\nf 1 2", {"v 1", "v 2", "f 1 2"}},
    {"carriage returns", "v 1\rv 2\rf 1 2", {"v 1", "v 2", "f 1 2"}},
    {"carriage return line feeds", "v 1\r\nv 2\r\nf 1 2", {"v 1", "v 2", "f 1 2"}},
    {"mixed breaks", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
    {"trailing break adds no line", "a\nb\n", {"a", "b"}},
    {"trailing crlf adds no line", "a\r\n", {"a"}},
    {"no trailing break keeps the last line", "a\nb", {"a", "b"}},
    {"empty buffer has no lines", "", {}},
    {"a lone carriage return is one empty line", "\r", {""}},
    {"a lone newline is one empty line", "\n", {""}},
    {"lf then cr is two breaks", "a\n\rb", {"a", "", "b"}},
    {"cr cr lf is two breaks", "a\r\r\nb", {"a", "", "b"}},
    {"several blank lines at the end", "a\n\n\n", {"a", "", ""}},
    {"blank lines at the start", "\n\nb", {"", "", "b"}},
    {"NUL bytes are ordinary", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1)}},
    {"carriage return as the final byte", "a\r", {"a"}},
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, VisitsEveryLineOnce) {
    ofBuffer buffer(GetParam().text);
    EXPECT_EQ(readLines(buffer), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(ofBuffer, LineSplitting, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<SplitCase>& row) {
                             std::string id;
                             for (const char* p = row.param.name; *p; ++p) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "cr cr lf is two breaks" becomes "cr_cr_lf_is_two_breaks"; the
                                 // unsigned char cast keeps isalnum defined for bytes above 127.
                                 id += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return id;
                         });

// Every string of up to six bytes from {a, \r, \n, \0}: the lines, joined, give back the text
// without its breaks, and their number is the number of breaks ("\r\n" counting once) plus one
// when text follows the last break.
TEST(ofBuffer, EveryShortInputSplitsConsistently) {
    const char alphabet[] = {'a', '\r', '\n', '\0'};
    for (int length = 0; length <= 6; length++) {
        int combinations = 1;
        for (int i = 0; i < length; i++) combinations *= 4;
        for (int code = 0; code < combinations; code++) {
            std::string text;
            // code is read as base-4 digits, lowest first, each choosing a byte: length 2, code 6
            // gives 6%4=2 ('\n') then 1 ('\r'), so "\n\r". Six bytes make 4096 strings.
            for (int i = 0, c = code; i < length; i++, c /= 4) text += alphabet[c % 4];

            size_t breaks = 0;
            std::string withoutBreaks;
            bool textAfterLastBreak = false;
            for (size_t i = 0; i < text.size(); i++) {
                if (text[i] == '\n' || text[i] == '\r') {
                    // A \r directly followed by \n is consumed as one break, matching the table's
                    // crlf rows, while "\n\r" stays two breaks.
                    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
                    breaks++;
                    // Bytes after the final break form one more line, and a trailing break adds
                    // none: "a\r\nb" has one break and text after it, so two lines.
                    textAfterLastBreak = false;
                } else {
                    withoutBreaks += text[i];
                    textAfterLastBreak = true;
                }
            }

            // The pointer-and-length constructor keeps NULs inside the text.
            ofBuffer buffer(text.data(), text.size());
            const Lines lines = readLines(buffer);
            std::string joined;
            for (const std::string& line : lines) joined += line;
            // The first failing input stops the test, and its length and code are enough to
            // rebuild the string.
            ASSERT_EQ(joined, withoutBreaks) << "input of " << length << " bytes, code " << code;
            ASSERT_EQ(lines.size(), breaks + (textAfterLastBreak ? 1 : 0))
                << "input of " << length << " bytes, code " << code;
        }
    }
}

// After the end, getNextLine returns "" and the reader stays at the end. resetLineReader restarts
// from the first line, set replaces the bytes and reads from the start, and clear leaves nothing
// to read.
TEST(ofBuffer, PastTheEndItStaysAtTheEndAndResetStartsAgain) {
    ofBuffer buffer(std::string("x\ny"));
    EXPECT_EQ(readLines(buffer), (Lines{"x", "y"}));
    EXPECT_TRUE(buffer.isLastLine());
    EXPECT_EQ(buffer.getNextLine(), "");
    EXPECT_TRUE(buffer.isLastLine());
    buffer.resetLineReader();
    EXPECT_EQ(readLines(buffer), (Lines{"x", "y"}));
    buffer.set("z", 1);
    EXPECT_EQ(readLines(buffer), (Lines{"z"}));
    buffer.clear();
    EXPECT_TRUE(buffer.isLastLine());
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(ofBuffer, KeepsTheBytesExactly) {
    const char bytes[] = {'\0', '\xff', '\r', 'a'};
    ofBuffer buffer(bytes, sizeof(bytes));
    ASSERT_EQ(buffer.size(), sizeof(bytes));
    EXPECT_EQ(buffer.getText(), std::string(bytes, sizeof(bytes)));
    EXPECT_EQ(std::string(buffer.getBinaryBuffer(), buffer.size()), std::string(bytes, sizeof(bytes)));
    // A null pointer with a nonzero length gives an empty buffer rather than ten bytes.
    ofBuffer none(nullptr, 10);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_TRUE(none.isLastLine());
}

}  // namespace
