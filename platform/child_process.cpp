/*
 * Spawns a program with its stdout tied to a pipe and gathers the output over repeated Poll calls.
 * Poll reads what is there, asks without waiting whether the child has ended, and if so reads once
 * more and closes the pipe. A pid or read end of -1 means none is held, and the destructor cleans
 * up whichever remains.
 */
#include "platform/child_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv {

bool ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         std::string& error) {
    // Once Poll has returned true both are back to -1, so the same object may start another
    // program.
    if (pid_ > 0 || readEnd_ >= 0) {
        error = "a child process was started already";
        return false;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so only stdout stays open in the child.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    const std::string programText = program.string();
    std::vector<char*> argv;
    // These pointers borrow from programText and args, which outlive the spawn call.
    argv.push_back(const_cast<char*>(programText.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno. Afterwards the parent must
    // close its own write end, or the pipe would never report end of file.
    const int failed = ::posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        error = "cannot start " + programText + ": " + std::strerror(failed);
        return false;
    }
    ::fcntl(pipeEnds[0], F_SETFL, ::fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    readEnd_ = pipeEnds[0];
    exited_ = false;
    exitCode_ = -1;
    output_.clear();
    return true;
}

void ChildProcess::ReadAvailable() {
    if (readEnd_ < 0) return;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // End of file: every writer closed it. Anything else (nothing more now) waits for the next poll.
        if (n == 0) {
            ::close(readEnd_);
            readEnd_ = -1;
        }
        return;
    }
}

bool ChildProcess::Poll() {
    if (exited_) return true;
    if (pid_ <= 0) return false;
    ReadAvailable();
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done != pid_) return false;
    // Gone: what it wrote before it ended is all in the pipe now.
    ReadAvailable();
    exited_ = true;
    // The pid is reaped and may be reused by the system, so the destructor must not signal it.
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Still open if a process the child started holds the write end; Poll finishes anyway instead
    // of waiting for it.
    if (readEnd_ >= 0) {
        ::close(readEnd_);
        readEnd_ = -1;
    }
    return true;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        // Reaps the killed child so no zombie is left, waiting again if a signal interrupts.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (readEnd_ >= 0) ::close(readEnd_);
}

}  // namespace qv
