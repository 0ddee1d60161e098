/*
 * Tests the logger's one-line format on standard error and its per-level counters, capturing
 * stderr around each call. Counts are compared with values read first, because counters keep
 * growing across tests in the same process.
 */
#include <gtest/gtest.h>

#include "ofLog.h"

namespace {

TEST(ofLog, WritesOneLineToStandardErrorAndCountsIt) {
    const int before = ofGetLogCount(OF_LOG_WARNING);
    ::testing::internal::CaptureStderr();
    ofLogWarning("ofShader", "cannot read crt.frag");
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[warning] ofShader: cannot read crt.frag\n");
    EXPECT_EQ(ofGetLogCount(OF_LOG_WARNING), before + 1);
}

TEST(ofLog, MessagesBelowTheLevelAreDroppedButStillCounted) {
    const int before = ofGetLogCount(OF_LOG_NOTICE);
    ofSetLogLevel(OF_LOG_ERROR);
    ::testing::internal::CaptureStderr();
    ofLogNotice("test", "quiet");
    ofLogError("test", "loud");
    const std::string out = ::testing::internal::GetCapturedStderr();
    // The level is restored before the checks, so later tests see it unchanged.
    ofSetLogLevel(OF_LOG_NOTICE);
    EXPECT_EQ(out, "[error] test: loud\n");
    // The notice was kept out of the output yet still counted.
    EXPECT_EQ(ofGetLogCount(OF_LOG_NOTICE), before + 1);
}

TEST(ofLog, OutOfRangeLevelsAreIgnored) {
    ::testing::internal::CaptureStderr();
    ofLog(static_cast<ofLogLevel>(99), "test", "nothing");
    ofLog(OF_LOG_SILENT, "test", "nothing");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // An out-of-range level also reports a count of zero.
    EXPECT_EQ(ofGetLogCount(static_cast<ofLogLevel>(99)), 0);
}

}  // namespace
