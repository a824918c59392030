// The command line: bad options end with a clear message and a non-zero exit;
// a headless run prints one JSON report with the engine's fields.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result RunGame(const std::string& arguments) {
    std::string command = std::string(QV_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("quorvane-cli-") + name);
    std::filesystem::remove_all(dir);
    return dir.string();
}

TEST(CommandLine, BadOptionsEndWithAMessageAndNonZeroExit) {
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--headless --fps 0", "bad value \"0\" for --fps"},
        {"--headless --seconds -3", "bad value \"-3\" for --seconds"},
        {"--headless --seed banana", "bad value \"banana\" for --seed"},
        {"--headless --frobnicate", "unknown option --frobnicate"},
        {"--headless --seconds", "--seconds needs a value"},
        {"--headless --scene Nowhere --save-dir /tmp/quorvane-cli-none", "no scene named \"Nowhere\""},
        {"--headless --character 9", "character number from 0 to 3"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.arguments);
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << " printed: " << r.output;
    }
}

TEST(CommandLine, HeadlessRunReportsFramesGameTimeAndWallTime) {
    Result r = RunGame("--headless --scene Home --seconds 2 --fps 50 --seed 3 --save-dir " + TempDir("report"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"frames\": 100,"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"game_seconds\": 2.000"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"wall_ms\": "), std::string::npos) << r.output;
}

}  // namespace
