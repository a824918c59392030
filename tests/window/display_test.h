#pragma once
// A test on a virtual display of its own, with a scratch folder: skipped, saying so, where Xvfb
// is not installed. The folder is kept when the test failed, for its logs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/window/virtual_display.h"

namespace qv::test {

class DisplayTest : public ::testing::Test {
protected:
    // what: the test's name in the skip message; folderName: a word for its scratch folder.
    DisplayTest(std::string what, std::string folderName)
        : what_(std::move(what)), folderName_(std::move(folderName)) {}

    void SetUp() override {
        const std::string xvfb = FindOnPath("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb); " << what_ << " did not run";
        std::string folder = "/tmp/quorvane-" + folderName_ + "-XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        dir_ = folder;
        std::string error;
        ASSERT_TRUE(display_.Start(xvfb, dir_ + "/xvfb.log", error)) << error;
    }
    void TearDown() override {
        display_.Stop();
        if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
    }

    std::string dir_;
    VirtualDisplay display_;

private:
    std::string what_, folderName_;
};

}  // namespace qv::test
