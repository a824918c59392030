#pragma once
// Starting the game binary from a test: run to the end, or start and signal it later.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv::test {

struct Finished {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Starts the binary with these arguments (no shell); stdout and stderr go to the given files
// ("" for /dev/null). Returns its pid.
inline pid_t StartGame(const std::vector<std::string>& args, const std::string& outFile = "",
                       const std::string& errFile = "") {
    const pid_t child = ::fork();
    if (child == 0) {
        auto redirect = [](const std::string& file, int target) {
            const int fd = ::open(file.empty() ? "/dev/null" : file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) ::dup2(fd, target);
        };
        redirect(outFile, STDOUT_FILENO);
        redirect(errFile, STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(QV_BINARY));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

// Runs the binary with these arguments (no shell) to its end and returns what it wrote to
// stdout; "" when it did not exit with 0.
inline std::string RunForOutput(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(QV_BINARY));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int WaitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the binary to its end; out and err pass through files beside the given folder.
inline Finished RunGame(const std::vector<std::string>& args, const std::string& scratch) {
    const std::string outFile = scratch + ".out", errFile = scratch + ".err";
    Finished result;
    result.exitCode = WaitExit(StartGame(args, outFile, errFile));
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    ::unlink(outFile.c_str());
    ::unlink(errFile.c_str());
    return result;
}

}  // namespace qv::test
