// A child process of the game: its output arrives whole without a blocking read, its exit code
// and death by a signal are told apart, and one still running when its owner goes is killed
// and reaped.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "platform/child_process.h"

namespace qv {
namespace {

// Polls until the child has exited (a minute at most); false if it never did.
bool WaitForExit(ChildProcess& child) {
    for (int i = 0; i < 60000; ++i) {
        if (child.Poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(ChildProcess, AnswersWithItsOutputAndExitCode) {
    const struct {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        std::string output;
        int exitCode;
    } cases[] = {
        // Arguments arrive as they are: nothing reads them as a command.
        {"prints", "/bin/echo", {"a; rm -rf x", "$HOME"}, "a; rm -rf x $HOME\n", 0},
        {"fails", "/bin/false", {}, "", 1},
        {"dies from a signal", "/bin/sh", {"-c", "echo before; kill -KILL $$"}, "before\n", -1},
        // More than a pipe holds: the child waits for the reader, and nothing is lost.
        {"prints a lot", "/usr/bin/head", {"-c", "300000", "/dev/zero"}, std::string(300000, '\0'), 0},
    };
    for (const auto& c : cases) {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start(c.program, c.args, error)) << c.name << ": " << error;
        ASSERT_TRUE(WaitForExit(child)) << c.name;
        EXPECT_EQ(child.output(), c.output) << c.name;
        EXPECT_EQ(child.exitCode(), c.exitCode) << c.name;
        EXPECT_TRUE(child.Poll()) << c.name << ": stays exited";
    }
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhyInOneLine) {
    ChildProcess child;
    std::string error;
    EXPECT_FALSE(child.Start("/nonexistent/quorvane", {"--headless"}, error));
    EXPECT_NE(error.find("/nonexistent/quorvane"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(child.Poll());
}

TEST(ChildProcess, OneStillRunningIsKilledAndReapedWithItsOwner) {
    {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start("/bin/sleep", {"600"}, error)) << error;
        EXPECT_FALSE(child.Poll());
        EXPECT_TRUE(child.running());
    }
    // No child is left, not even a zombie waiting to be reaped.
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace qv
