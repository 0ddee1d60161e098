/*
 * Tests ofFile against real files. A fixture resets the data root to the empty root, so a bare
 * name resolves beside the executable, writes a per-process file there and removes it afterwards.
 * Unreadable paths (missing, empty, a directory, or one holding a NUL) must fail to open and read
 * as an empty buffer. Existence follows the file system, and opening for writing is refused
 * without creating the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>

#include "ofFile.h"
#include "ofUtils.h"

namespace {

class FileBesideTheExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetDataPathRoot("");
        // The process id keeps concurrent test runs from sharing one file.
        name = "ofFileTest-" + std::to_string(::getpid()) + ".bin";
        path = ofGetExecutableDirectory() + "/" + name;
    }
    // TearDown runs even when an assertion ended the test body early, so the file is always
    // removed.
    void TearDown() override { std::remove(path.c_str()); }
    void write(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string name, path;
};

TEST_F(FileBesideTheExecutable, ReadsTheWholeFileByteForByte) {
    // The explicit length 16 keeps the embedded NUL, and i*7 with odd 7 cycles through every low
    // byte value.
    std::string bytes("v 1 2 3\r\n\0\xff tail", 16);
    for (int i = 0; i < 20000; i++) bytes += static_cast<char>(i * 7);
    write(bytes);
    ofFile file(name);
    ASSERT_TRUE(file.isOpen());
    EXPECT_TRUE(file.exists());
    // path() reports the bare name resolved to the full path built in SetUp.
    EXPECT_EQ(file.path(), path);
    EXPECT_EQ(file.readToBuffer().getText(), bytes);
}

TEST_F(FileBesideTheExecutable, AnEmptyFileGivesAnEmptyBuffer) {
    write("");
    ofFile file(name);
    EXPECT_TRUE(file.isOpen());
    ofBuffer buffer = file.readToBuffer();
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_TRUE(buffer.isLastLine());
}

struct MissingCase {
    const char* name;
    std::string path;
};

class FileThatCannotBeRead : public ::testing::TestWithParam<MissingCase> {};

TEST_P(FileThatCannotBeRead, GivesAnEmptyBufferAndNoError) {
    ofFile file;
    EXPECT_FALSE(file.open(GetParam().path));
    EXPECT_FALSE(file.isOpen());
    // Reading an unopened file gives an empty buffer instead of an error.
    EXPECT_EQ(file.readToBuffer().size(), 0u);
}

// The NUL row is built with an explicit length so the path really holds a NUL byte.
INSTANTIATE_TEST_SUITE_P(ofFile, FileThatCannotBeRead,
                         ::testing::Values(MissingCase{"missing", "no-such-model.obj"},
                                           MissingCase{"empty", ""},
                                           MissingCase{"directory", "/tmp"},
                                           MissingCase{"nul", std::string("a\0b", 3)}),
                         [](const ::testing::TestParamInfo<MissingCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ofFile, ExistenceFollowsTheFileSystem) {
    EXPECT_TRUE(ofFile::doesFileExist("/proc/self/exe"));
    // A directory counts as existing even though the directory row above cannot be opened for
    // reading.
    EXPECT_TRUE(ofFile::doesFileExist("/tmp"));
    EXPECT_FALSE(ofFile::doesFileExist("no-such-model.obj"));
    EXPECT_FALSE(ofFile::doesFileExist(""));
    EXPECT_FALSE(ofFile("no-such-model.obj").exists());
}

TEST(ofFile, WritingIsRefused) {
    ofFile file;
    EXPECT_FALSE(file.open("ofFileTest-never-written.txt", ofFile::WriteOnly));
    // The refused open must not have created the file at its data path.
    EXPECT_FALSE(std::filesystem::exists(ofToDataPath("ofFileTest-never-written.txt")));
}

}  // namespace
