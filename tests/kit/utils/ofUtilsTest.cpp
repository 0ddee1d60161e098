/*
 * Tests ofToFloat and ofToInt against a table of inputs and checks that they ignore the global
 * locale. It also pins the data path rules: the empty root resolves to the executable's directory
 * and makes it the working directory, absolute paths pass through, and relative roots hang off the
 * executable's directory. The DataPath fixture restores the saved working directory and the empty
 * root after each test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <locale>
#include <string>

#include <unistd.h>

#include "ofUtils.h"

namespace {

// For "1e" the float read fails and gives 0, while the int read stops before 'e' and gives 1.
struct NumberCase {
    std::string text;
    float asFloat;
    int asInt;
};

// Stream extraction of the leading number. Out of range, the stream stores the type's largest
// finite value with the sign (never infinity, never an exception).
const NumberCase kNumbers[] = {
    {"1e1", 10.0f, 1},
    {".5", 0.5f, 0},
    {"2x", 2.0f, 2},
    {"3/1/2", 3.0f, 3},
    {"4//7", 4.0f, 4},
    {"-3", -3.0f, -3},
    {"+7.25", 7.25f, 7},
    {"  12", 12.0f, 12},
    {"1.5.3", 1.5f, 1},
    {"1e", 0.0f, 1},
    {"2e+", 0.0f, 2},
    {"abc", 0.0f, 0},
    {"", 0.0f, 0},
    {" ", 0.0f, 0},
    {"-", 0.0f, 0},
    {"nan", 0.0f, 0},
    {"inf", 0.0f, 0},
    {"1e999", FLT_MAX, 1},
    {"-1e999", -FLT_MAX, -1},
    {"99999999999", 99999999999.0f, INT_MAX},
    {"-99999999999", -99999999999.0f, INT_MIN},
    {std::string("5\0" "7", 3), 5.0f, 5},
    {std::string("\xff\xfe" "1", 3), 0.0f, 0},
};

class NumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, ReadsTheLeadingNumberLikeAStream) {
    const NumberCase& c = GetParam();
    // EXPECT_EQ compares floats exactly, which holds because each expected value is a float
    // literal rounded the same way.
    EXPECT_EQ(ofToFloat(c.text), c.asFloat);
    EXPECT_EQ(ofToInt(c.text), c.asInt);
}

INSTANTIATE_TEST_SUITE_P(ofUtils, NumberReading, ::testing::ValuesIn(kNumbers));

// A locale that writes one and a half as "1,5", as many do.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ofUtils, ReadingIsIndependentOfTheGlobalLocale) {
    // The new locale takes ownership of the facet. Under it, a reader using the global locale
    // would stop at '.' and give 0.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const float value = ofToFloat("0.5");
    // The previous global locale is put back before the check, so a failure cannot leave it
    // changed.
    std::locale::global(previous);
    EXPECT_EQ(value, 0.5f);
}

class DataPath : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr); }
    void TearDown() override {
        // Resetting the root changes the working directory to the executable's, so the saved
        // directory is restored once more afterwards.
        ASSERT_EQ(chdir(saved), 0);
        ofSetDataPathRoot("");
        ASSERT_EQ(chdir(saved), 0);
    }
    char saved[PATH_MAX];
};

TEST_F(DataPath, TheEmptyRootIsTheExecutablesDirectoryAndBecomesTheWorkingDirectory) {
    // Starting from "/" makes the later working-directory check meaningful.
    ASSERT_EQ(chdir("/"), 0);
    ofSetDataPathRoot("");
    const std::filesystem::path self = ofToDataPath(program_invocation_short_name);
    // equivalent compares the files themselves, following the /proc link to the running
    // executable.
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe")) << self;
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), self.parent_path()));
    // A bare name now opens beside the executable, as the game's assets do.
    EXPECT_TRUE(std::filesystem::exists(program_invocation_short_name));
}

TEST_F(DataPath, AbsolutePathsAreLeftAlone) {
    ofSetDataPathRoot("");
    EXPECT_EQ(ofToDataPath("/etc/hostname"), "/etc/hostname");
}

TEST_F(DataPath, ARelativeRootIsTakenFromTheExecutablesDirectory) {
    ofSetDataPathRoot("data");
    EXPECT_EQ(ofToDataPath("a.obj"), ofGetExecutableDirectory() + "/data/a.obj");
    ofSetDataPathRoot("/tmp/assets/");
    // An absolute root is used as given, and its trailing slash adds no doubled separator.
    EXPECT_EQ(ofToDataPath("a.obj"), "/tmp/assets/a.obj");
}

}  // namespace
