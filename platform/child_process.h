#pragma once
// A program of our own run beside the game, whose answer is read without ever blocking a
// frame. It is started directly with an argument vector (posix_spawn, no shell, so no
// argument can turn into a command); its standard input is /dev/null, its standard output
// comes back through a pipe the game reads from, its standard error is the game's.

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
    // Call once per object.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& error);
    // Reads what the child wrote to its stdout so far, never blocking; true once it has exited.
    bool Poll();
    const std::string& output() const { return output_; }
    int exitCode() const { return exitCode_; }  // valid once Poll() returned true; -1 if it died from a signal
    // True from a successful Start until Poll() has seen the exit.
    bool running() const { return pid_ > 0 && !exited_; }
    ~ChildProcess();  // a child still running is killed and reaped

private:
    // Appends what the pipe holds now; at its end closes it.
    void ReadAvailable();

    pid_t pid_ = -1;
    int out_ = -1;  // the pipe's read end, non-blocking
    bool exited_ = false;
    int exitCode_ = -1;
    std::string output_;
};

}  // namespace qv
