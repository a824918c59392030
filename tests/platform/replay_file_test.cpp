// The replay file: what is recorded reads back exactly, and no damaged file gets through.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/input_recording.h"
#include "platform/replay_file.h"

namespace qv {
namespace {

// A recorder fed one event of every kind over three frames of uneven length; given a folder,
// it keeps its events in a file there from the second frame on.
InputRecorder EveryKind(const std::filesystem::path& fileFolder = {}) {
    // A frame length of 0 makes the recorder keep each frame's own time; the fixed-length recorder
    // further down leaves that list empty.
    InputRecorder recorder(0);
    // BeginFrame takes this by reference and rounds it to whole microseconds: 0.0166671 s is
    // 16667.1, stored as 16667.
    double seconds = 0.0166671;
    recorder.BeginFrame(seconds);
    recorder.OnScreenSize({1280, 720});
    recorder.OnPointer(InputTap::Pointer::Press, 3, {10.5f, -2.25f});
    recorder.OnName(InputTap::Name::ButtonDown, "Left");
    std::string error;
    if (!fileFolder.empty()) {
        // Three events are already in memory at this point, so the move to a file has to carry
        // them over ahead of the later ones.
        EXPECT_TRUE(recorder.KeepEventsIn(fileFolder, error)) << error;
    }
    seconds = 0.0332;
    recorder.BeginFrame(seconds);
    recorder.OnPointer(InputTap::Pointer::Move, 3, {100, 200});
    recorder.OnPointer(InputTap::Pointer::Release, 3, {101, 201});
    // A large negative pointer id, -16777216, checks that ids keep their sign and full width
    // through the encoding.
    recorder.OnPointer(InputTap::Pointer::Cancel, -(1 << 24), {});
    recorder.OnName(InputTap::Name::ButtonUp, "Left");
    recorder.OnName(InputTap::Name::KeyDown, "f3");
    // Shorter than the frame before, so the change in frame time is negative: 1000 - 33200 =
    // -32200 microseconds.
    seconds = 0.001;
    recorder.BeginFrame(seconds);
    recorder.OnName(InputTap::Name::KeyUp, "f3");
    recorder.OnTilt({-0.4f, 0.1f, 0.9f});
    recorder.OnPointer(InputTap::Pointer::CancelAll, 0, {});
    recorder.OnWidget(InputTap::Widget::Click, "RunScreens/GameOverPanel/PlayAgain", 0);
    recorder.OnWidget(InputTap::Widget::Flip, "Canvas/Settings/Music", 0);
    recorder.OnWidget(InputTap::Widget::SetValue, "Canvas/Volume", 0.75f);
    return recorder;
}

TEST(ReplayFile, EveryKindOfEventAndFrameTimeReadsBackExactly) {
    const InputRecorder recorder = EveryKind();
    const ReplayData written = ReplayFromRecorder(recorder, {{"seed", 7}});
    ReplayData read;
    std::string error;
    // Header, frame times and events all go through bytes and back; the checks below compare with
    // what was put in, without tolerance, so a float rounded on the way would fail.
    ASSERT_TRUE(DecodeReplay(EncodeReplay(written), read, error)) << error;
    EXPECT_EQ(read.header["seed"], 7);
    EXPECT_EQ(read.frames, 3);
    EXPECT_EQ(read.frameMicros, (std::vector<uint32_t>{16667, 33200, 1000}));
    ASSERT_EQ(read.events.size(), written.events.size());
    for (size_t i = 0; i < read.events.size(); ++i) {
        const RecordedInput &a = written.events[i], &b = read.events[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.pointer, b.pointer) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.value.x, b.value.x) << i;
        EXPECT_EQ(a.value.y, b.value.y) << i;
        EXPECT_EQ(a.value.z, b.value.z) << i;
    }
    // Frames count from 0, so an event recorded during the third frame carries 2.
    EXPECT_EQ(read.events.back().frame, 2);
}

TEST(ReplayFile, ARecordWritesTheBytesOfItsEventsWrittenOneByOneWhereverItIsKept) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "record_kept_in_file";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const nlohmann::json header = {{"seed", 7}};
    const InputRecorder inMemory = EveryKind();
    const std::string bytes = EncodeRecordedReplay(inMemory, header);
    // There are two ways to the same bytes: straight from the recorder, or through a ReplayData
    // and EncodeReplay. They must agree byte for byte, or a replay would depend on how it was
    // saved.
    EXPECT_EQ(bytes, EncodeReplay(ReplayFromRecorder(inMemory, header)));
    {
        // The scope ends the recorder, and with it its open file, before the folder is removed
        // below.
        const InputRecorder inFile = EveryKind(folder);
        EXPECT_TRUE(inFile.eventBytes().inFile());
        EXPECT_EQ(EncodeRecordedReplay(inFile, header), bytes);
        // The file has no name: nothing is left in the folder, however the game ends.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    std::filesystem::remove_all(folder);
}

TEST(ReplayFile, TheFrameLengthTheGameRunsWithIsTheStoredOne) {
    InputRecorder variable(0);
    // 16666.66666 microseconds round to 16667, and BeginFrame writes 0.016667 back into the
    // caller's variable. The game therefore steps by the very length a replay will feed it, and no
    // drift builds up between the two.
    double seconds = 0.01666666666;
    variable.BeginFrame(seconds);
    EXPECT_EQ(seconds, 16667 / 1e6);
    // With a fixed length the value passes through unrounded and no per-frame times are kept; the
    // length needs storing only once.
    InputRecorder fixed(1.0 / 60);
    seconds = 1.0 / 60;
    fixed.BeginFrame(seconds);
    EXPECT_EQ(seconds, 1.0 / 60);
    EXPECT_TRUE(fixed.frameMicros().empty());
}

TEST(ReplayFile, EveryTruncationAndEveryFlippedByteIsRefusedOrReadWithoutHarm) {
    const std::string bytes = EncodeReplay(ReplayFromRecorder(EveryKind(), {{"seed", 7}}));
    std::string error;
    ReplayData read;
    // Each proper prefix is tried, from the empty string up to one byte short. All must be refused
    // with an error, and that error must fit on one line.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(DecodeReplay(bytes.substr(0, length), read, error)) << length;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The decoder also insists that the data ends with the last event, so one extra byte is enough
    // to refuse it.
    EXPECT_FALSE(DecodeReplay(bytes + "x", read, error));
    EXPECT_NE(error.find("after its last event"), std::string::npos) << error;
    // A flipped byte may still make a replay (a moved position); it never reads past the end.
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // XOR with a nonzero constant changes the byte whatever its value was, so no round repeats
        // the undamaged input.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        if (DecodeReplay(damaged, read, error)) {
            // The rule that must hold for whatever the decoder accepts: an event belongs to a
            // frame that exists. Code that plays the events by frame can rely on it.
            for (const RecordedInput& event : read.events) EXPECT_LT(event.frame, read.frames);
        }
    }
}

TEST(ReplayFile, BadHeadersSayWhatIsWrong) {
    const std::string good = EncodeReplay(ReplayFromRecorder(EveryKind(), {}));
    // Puts the magic and the header's length, four bytes with the lowest first, before the header.
    // A header of 20 bytes gets 14 00 00 00 in hex. The length is true, so these cases fail on the
    // header's content or on what follows it.
    auto withHeader = [&](const std::string& header) {
        std::string out = "QVREPLAY";
        const auto n = static_cast<uint32_t>(header.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
        return out + header;
    };
    const struct {
        const char* name;
        // A std::string, because some cases contain zero bytes. Those are built with an explicit
        // length; from a plain literal they would end at the first zero.
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a replay"},
        {"garbage", "GIF89a\x01\x02\x03 and more", "not a replay"},
        {"header not JSON", withHeader("{\"format\":"), "not a JSON object"},
        {"header an array", withHeader("[1,2]"), "not a JSON object"},
        {"another format", withHeader(R"({"format":3,"frames":0,"frame_seconds":0.1,"events":0})"), "format 3"},
        {"the format before widget actions", withHeader(R"({"format":1,"frames":0,"frame_seconds":0.1,"events":0})"),
         "format 1"},
        {"widget path of length 0", withHeader(R"({"format":2,"frames":1,"frame_seconds":0.1,"events":1})") +
             std::string("\x0b\x00\x00", 3), "bad widget path"},
        {"no format", withHeader(R"({"frames":0})"), "no format"},
        {"negative frames", withHeader(R"({"format":2,"frames":-1,"frame_seconds":0.1,"events":0})"), "frame count"},
        {"frames but no times", withHeader(R"({"format":2,"frames":5,"frame_seconds":0,"events":0})"),
         "claims more frames and events"},
        {"events missing", withHeader(R"({"format":2,"frames":5,"frame_seconds":0.1,"events":3})"), "truncated"},
        // Found by the fuzzer: a frame time change near the 64-bit limit overflowed the sum.
        {"frame time overflow",
         withHeader(R"({"format":2,"frames":2,"frame_seconds":0,"events":0})") + "\x02" +
             std::string("\xfe\xff\xff\xff\xff\xff\xff\xff\xff\x01", 10),
         "bad frame time"},
        {"position beyond any screen",
         withHeader(R"({"format":2,"frames":2,"frame_seconds":0.1,"events":1})") +
             std::string("\x00\x00\x00\x00\x00\x80\x7e\x00\x00\x00\x00", 11),
         "impossible position"},
        {"huge header length", std::string("QVREPLAY\xff\xff\xff\x7f", 12), "too long"},
    };
    for (const auto& c : cases) {
        ReplayData read;
        std::string error;
        EXPECT_FALSE(DecodeReplay(c.bytes, read, error)) << c.name;
        // The message is searched for a part of its text, so that a case refused for some other
        // reason than its own still fails the test.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFile, AnAtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    // The folder's name is the same on each run, so leftovers of a run that stopped early are
    // removed before it is made again.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv-replay-write-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder / "a.qvreplay", "old", error)) << error;
    // The second write meets an existing file, which must be replaced whole, not appended to or
    // refused.
    ASSERT_TRUE(WriteFileAtomically(folder / "a.qvreplay", "new", error)) << error;
    std::ifstream in(folder / "a.qvreplay");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "a.qvreplay.tmp"));
    // The parent folder does not exist and is not created; the write reports the failure instead.
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "b.qvreplay", "x", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qv
