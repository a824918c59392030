#pragma once
// A virtual X display of a test's own and the game started on it: Xvfb on the first free
// display number from 97, found on PATH, and the game spawned with extra environment.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/game_process.h"

extern char** environ;

namespace qv::test {

using Clock = std::chrono::steady_clock;

inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
            const std::string& logPath) {
    std::vector<std::string> environment = extraEnvironment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            if (entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1)) replaced = true;
        if (!replaced) environment.push_back(entry);
    }
    std::vector<char*> argv, envp;
    std::vector<std::string> argCopies = args;
    for (std::string& a : argCopies) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// Waits for a child up to a time limit; -1 when it had to be killed.
inline int WaitFor(pid_t pid, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

inline bool AcceptsConnections(int display) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// The server process that holds a display number, from its lock file; -1 when unknown.
inline pid_t LockOwner(int display) {
    std::ifstream lock("/tmp/.X" + std::to_string(display) + "-lock");
    long pid = -1;
    if (!(lock >> pid)) return -1;
    return static_cast<pid_t>(pid);
}

// A virtual display for the test's lifetime, on the first free number from 97.
class VirtualDisplay {
public:
    bool Start(const std::string& xvfb, const std::string& logPath, std::string& error) {
        for (int n = 97; n < 140; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            pid_ = Spawn({xvfb, ":" + std::to_string(n), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {},
                         logPath);
            if (pid_ < 0) break;
            auto deadline = Clock::now() + std::chrono::seconds(15);
            while (Clock::now() < deadline) {
                // Another test may have started a server on the same number a moment earlier:
                // the display is ours only when the lock names our server.
                if (AcceptsConnections(n) && LockOwner(n) == pid_) {
                    number_ = n;
                    return true;
                }
                if (AcceptsConnections(n) && LockOwner(n) > 0 && LockOwner(n) != pid_) break;
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;  // lost a race for this number; try the next
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Stop();
        }
        error = "Xvfb did not start: " + ReadFile(logPath);
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (WaitFor(pid_, std::chrono::seconds(5)) == -1) {}
        }
        pid_ = -1;
    }
    ~VirtualDisplay() { Stop(); }
    std::string name() const { return ":" + std::to_string(number_); }

private:
    pid_t pid_ = -1;
    int number_ = -1;
};

}  // namespace qv::test
