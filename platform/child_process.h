#pragma once
// A program of our own run beside the game (the game's own binary re-simulating a replay):
// started without a shell from an argument vector, its stdout gathered a piece at a time
// without ever blocking the frame. Its stdin is /dev/null; its stderr is the game's.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qv {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args (argv[1..], no shell). False with a one-line reason in error.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& error);
    // Reads what the child wrote to its stdout so far, never blocking; true once it has exited.
    bool Poll();
    const std::string& output() const { return output_; }
    int exitCode() const { return exitCode_; }  // valid once Poll() returned true; -1 if it died from a signal
    ~ChildProcess();  // a child still running is killed and reaped

private:
    void ReadAvailable();

    pid_t pid_ = -1;
    int readEnd_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    std::string output_;
};

}  // namespace qv
