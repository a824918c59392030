// The command line: bad options end with a clear message and a non-zero exit;
// a headless run prints one JSON report with the engine's fields.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// What one run of the game left behind: its exit code, or -1 if it did not exit normally, and its
// standard output and error merged in one string.
struct Result {
    int exitCode;
    std::string output;
};

// The command goes through the shell, so quotes in the arguments work as on a terminal: ' 60'
// arrives as one value with its leading space, and '' as an empty one. Text with shell characters
// in it must be quoted by the caller.
Result RunGame(const std::string& arguments) {
    std::string command = std::string(QV_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // pclose waits for the game to end and returns a wait status, not the exit code. The code can
    // be taken out of it only if the process exited by itself; one ended by a signal gives -1.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Clears whatever an earlier run left and returns the path without creating the folder, so a test
// can tell whether the game made it. The same name gives the same path, so tests should not share
// one.
std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("quorvane-cli-") + name);
    std::filesystem::remove_all(dir);
    return dir.string();
}

TEST(CommandLine, BadOptionsEndWithAMessageAndNonZeroExit) {
    // Each message is a part of the expected output, not the whole of it. It quotes the value as
    // the game received it, which shows that spaces and empty values got through the shell
    // unchanged.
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
        {"--headless --speed-assist 80", "speed assist of 60, 75, 90 or 100"},
        {"--headless --json", "--json goes with --verify-scores"},
        // Numbers are plain decimal: no spaces, hex, exponents, junk, infinities or overflow.
        {"--headless --seconds ' 60'", "bad value \" 60\" for --seconds"},
        {"--headless --seconds '60 '", "bad value \"60 \" for --seconds"},
        {"--headless --seconds 0x10", "bad value \"0x10\" for --seconds"},
        {"--headless --seconds 60abc", "bad value \"60abc\" for --seconds"},
        {"--headless --seconds ''", "bad value \"\" for --seconds"},
        {"--headless --fps nan", "bad value \"nan\" for --fps"},
        {"--headless --fps inf", "bad value \"inf\" for --fps"},
        {"--headless --fps 1e999", "bad value \"1e999\" for --fps"},
        {"--headless --seed ' 5'", "bad value \" 5\" for --seed"},
        {"--headless --seed 0x10", "bad value \"0x10\" for --seed"},
        {"--headless --seed +5", "bad value \"+5\" for --seed"},
        {"--headless --seed -1", "bad value \"-1\" for --seed"},
        {"--headless --seed 99999999999999999999", "bad value \"99999999999999999999\" for --seed"},
        {"--headless --character '1 '", "bad value \"1 \" for --character"},
        {"--width 0x400", "bad value \"0x400\" for --width"},
        // --input names a readable regular file.
        {"--headless --input ''", "bad value \"\" for --input"},
        {"--headless --input /tmp", "--input \"/tmp\" is not a file"},
        {"--headless --input /nonexistent/script.txt", "--input \"/nonexistent/script.txt\" is not a file"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.arguments);
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        // The exit code alone would not do: a crash also counts as non-zero, and only the message
        // shows that this option was the one refused.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << " printed: " << r.output;
    }
}

// A valid --character 2 comes before each bad option, so a game that acted on options before
// checking them all would already have something to save. The folder must not even exist
// afterwards.
TEST(CommandLine, ARejectedCommandWritesNothing) {
    for (const char* rest : {"--scene Nowhere", "--input /tmp", "--seconds 0x10"}) {
        const std::string saves = TempDir("rejected");
        Result r = RunGame(std::string("--headless --character 2 ") + rest + " --save-dir " + saves);
        EXPECT_NE(r.exitCode, 0) << rest;
        EXPECT_FALSE(std::filesystem::exists(saves)) << rest << ": the save folder was created or written";
    }
}

TEST(CommandLine, HeadlessRunReportsFramesGameTimeAndWallTime) {
    Result r = RunGame("--headless --scene Home --seconds 2 --fps 50 --seed 3 --save-dir " + TempDir("report"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // 2 seconds at 50 frames a second make 100 frames. The comma is part of the search so that
    // 1000 would not match.
    EXPECT_NE(r.output.find("\"frames\": 100,"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"game_seconds\": 2.000"), std::string::npos) << r.output;
    // Only the field's presence is checked, as the time taken differs from run to run.
    EXPECT_NE(r.output.find("\"wall_ms\": "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"warnings\": []"), std::string::npos) << "a clean run has no warnings: " << r.output;
}

}  // namespace
