// A child process of our own: what it prints arrives whole without a blocking read, a failing
// or missing program says so, one killed by a signal reads -1, and one still running when its
// handle goes is killed and reaped.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <signal.h>
#include <string>
#include <thread>

#include "platform/child_process.h"

namespace qv {
namespace {

// Polls until the child has exited (a few seconds at most).
bool WaitForExit(ChildProcess& child) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!child.Poll()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(ChildProcess, WhatAProgramPrintsArrivesWholeEvenPastThePipesBuffer) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        size_t bytes;
    } cases[] = {
        {"a line", {"-c", "printf 'one two\\n'"}, 8},
        // Far more than a pipe holds: the child can only finish if the reads keep up.
        {"a megabyte", {"-c", "head -c 1048576 /dev/zero"}, 1048576},
        {"nothing", {"-c", "exit 0"}, 0},
    };
    for (const auto& c : cases) {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start("/bin/sh", c.args, error)) << c.name << ": " << error;
        ASSERT_TRUE(WaitForExit(child)) << c.name;
        EXPECT_EQ(child.exitCode(), 0) << c.name;
        EXPECT_EQ(child.output().size(), c.bytes) << c.name;
        EXPECT_TRUE(child.Poll()) << c.name << ": stays exited";
    }
    ChildProcess line;
    std::string error;
    ASSERT_TRUE(line.Start("/bin/echo", {"a b", "c;d"}, error)) << error;
    ASSERT_TRUE(WaitForExit(line));
    // Arguments reach it as they are: no shell splits or interprets them.
    EXPECT_EQ(line.output(), "a b c;d\n");
}

TEST(ChildProcess, FailuresSayWhat) {
    ChildProcess failing;
    std::string error;
    ASSERT_TRUE(failing.Start("/bin/sh", {"-c", "printf partial; exit 3"}, error)) << error;
    ASSERT_TRUE(WaitForExit(failing));
    EXPECT_EQ(failing.exitCode(), 3);
    EXPECT_EQ(failing.output(), "partial");

    ChildProcess missing;
    EXPECT_FALSE(missing.Start("/no/such/program", {}, error));
    EXPECT_NE(error.find("/no/such/program"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(missing.Poll());

    ChildProcess twice;
    ASSERT_TRUE(twice.Start("/bin/sh", {"-c", "exit 0"}, error)) << error;
    EXPECT_FALSE(twice.Start("/bin/sh", {"-c", "exit 0"}, error));
    EXPECT_FALSE(error.empty());
}

TEST(ChildProcess, OneKilledBySignalReadsMinusOne) {
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "kill -9 $$"}, error)) << error;
    ASSERT_TRUE(WaitForExit(child));
    EXPECT_EQ(child.exitCode(), -1);
}

TEST(ChildProcess, OneStillRunningIsKilledAndReapedWithItsHandle) {
    pid_t pid = 0;
    {
        ChildProcess child;
        std::string error;
        // The shell tells its pid, then becomes a long sleep.
        ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo $$; exec sleep 600"}, error)) << error;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (child.output().find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            EXPECT_FALSE(child.Poll());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pid = static_cast<pid_t>(std::stol(child.output()));
        ASSERT_GT(pid, 0);
        EXPECT_EQ(::kill(pid, 0), 0) << "running while its handle lives";
    }
    // Reaped, not left a zombie: the pid no longer names a process of ours.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace qv
