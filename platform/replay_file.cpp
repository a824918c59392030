/*
 * Turns recorded input into the bytes of a replay file and back, and holds the disk helpers that
 * go with it. Both encoders start with StartOfFile and add the events behind it, while
 * DecodeReplay checks the magic, header and counts before it walks the body with a Reader.
 * ReadEvent checks an event's fields for DecodeReplay and ReplayFromRecorder alike, so events
 * taken straight from a recorder obey the same limits as events from disk. Frame times and event
 * frames are stored as differences from the one before, so a body can only be read from front to
 * back.
 */
#include "platform/replay_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <unistd.h>

namespace qv {

namespace {

constexpr std::string_view kMagic = "QVREPLAY";
// ReadEvent refuses any kind numbered above this one, so it has to name the highest kind in the
// enum.
constexpr uint8_t kLastKind = static_cast<uint8_t>(RecordedInput::Kind::WidgetValue);
// Longer files are not replays of any real session (an hour of dragging is a few MB).
constexpr uintmax_t kMaxFileBytes = 256u << 20;

// Reads the body; every read says false once the bytes run out.
class Reader {
public:
    // Keeps only a view: the bytes must stay alive and unchanged while the reader is in use.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Seven bits a byte, lowest group first, with the top bit set on every byte but the last. The
    // bytes AC 02 give 0x2c + (2 << 7) = 300.
    bool Varint(uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return false;
            const auto byte = static_cast<uint8_t>(bytes_[at_++]);
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;  // more than ten bytes: not a varint
    }
    bool Byte(uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Float(float& value) {
        // at_ never passes the size, so this subtraction cannot wrap; comparing at_ + length
        // instead could overflow for a huge length in Text.
        if (bytes_.size() - at_ < 4) return false;
        uint32_t bits = 0;
        // Assembled by shifts, lowest byte first, so the result does not depend on the machine's
        // byte order.
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        std::memcpy(&value, &bits, sizeof value);
        // Infinity and NaN are refused here for every field. The slider value has no other check.
        return std::isfinite(value);
    }
    bool Text(size_t length, std::string& out) {
        if (bytes_.size() - at_ < length) return false;
        out.assign(bytes_.substr(at_, length));
        at_ += length;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

constexpr float kFarthestPixel = 1e6f;
constexpr float kWidestScreen = 16384;
constexpr float kStrongestTilt = 100;  // g

// A NaN fails too, since its comparisons are false. z counts even for positions and screen sizes,
// which leave it as the event was constructed.
bool Within(const Vec3& v, float limit) {
    return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// frame carries the running frame from one call to the next and must start at 0: steps of 0, 3 and
// 0 put three events on frames 0, 3 and 3. After a failure, frame and event may be half updated,
// so callers stop there.
bool ReadEvent(Reader& body, int64_t& frame, int64_t frames, RecordedInput& event, std::string& error) {
    uint8_t kind = 0;
    uint64_t step = 0;
    if (!body.Byte(kind) || !body.Varint(step)) return Fail(error, "replay is truncated in its events");
    if (kind > kLastKind) return Fail(error, "replay has an unknown event kind " + std::to_string(kind));
    // The first test keeps step small enough to cast and add without overflow. With 10 frames and
    // the last event on frame 7, a step of 2 gives frame 9 and passes, while 3 gives 10 and is
    // refused. With no frames, no event is accepted.
    if (step >= static_cast<uint64_t>(frames) || frame + static_cast<int64_t>(step) >= frames)
        return Fail(error, "replay has an event after its last frame");
    frame += static_cast<int64_t>(step);
    event.kind = static_cast<RecordedInput::Kind>(kind);
    event.frame = frame;
    const auto k = event.kind;
    // A cancel names its pointer but has no position. The blocks from here on run in the order the
    // fields lie in the bytes, so reordering them would change the format.
    if (HasPosition(k) || k == RecordedInput::Kind::PointerCancel) {
        uint64_t pointer = 0;
        if (!body.Varint(pointer)) return Fail(error, "replay is truncated in its events");
        const int64_t value = UnZigZag(pointer);
        // Checked in 64 bits before the narrowing cast, so an oversized id is refused and not
        // turned into another pointer's.
        if (value < INT32_MIN || value > INT32_MAX) return Fail(error, "replay has a bad pointer id");
        event.pointer = static_cast<int>(value);
    }
    // Values beyond what any device gives are refused: the game need not guard against them.
    if (HasPosition(k)) {
        if (!body.Float(event.value.x) || !body.Float(event.value.y) || !Within(event.value, kFarthestPixel))
            return Fail(error, "replay has a truncated or impossible position");
    }
    if (k == RecordedInput::Kind::ScreenSize) {
        // Within bounds the absolute value only, so zero and negative sizes need the tests against
        // 1.
        if (!body.Float(event.value.x) || !body.Float(event.value.y) || !Within(event.value, kWidestScreen) ||
            event.value.x < 1 || event.value.y < 1)
            return Fail(error, "replay has a truncated or impossible screen size");
    }
    if (k == RecordedInput::Kind::Tilt) {
        if (!body.Float(event.value.x) || !body.Float(event.value.y) || !body.Float(event.value.z) ||
            !Within(event.value, kStrongestTilt))
            return Fail(error, "replay has a truncated or impossible tilt");
    }
    if (HasName(k)) {
        uint8_t length = 0;
        // The length is judged before Text copies anything. An empty name is refused as well.
        if (!body.Byte(length) || length == 0 || length > kMaxRecordedName || !body.Text(length, event.name))
            return Fail(error, "replay has a truncated or bad button name");
    }
    if (HasPath(k)) {
        uint64_t length = 0;
        // The limit is tested on the 64-bit length, before the cast to size_t could cut it down.
        // The path shares event.name with button names.
        if (!body.Varint(length) || length == 0 || length > kMaxRecordedPath ||
            !body.Text(static_cast<size_t>(length), event.name))
            return Fail(error, "replay has a truncated or bad widget path");
    }
    if (k == RecordedInput::Kind::WidgetValue) {
        if (!body.Float(event.value.x)) return Fail(error, "replay has a truncated or impossible slider value");
    }
    return true;
}

// The magic, the header with the fields this file owns, and the frame times.
template <typename FrameMicros>
std::string StartOfFile(nlohmann::json header, double fixedFrameSeconds, int64_t frames, uint64_t events,
                        const FrameMicros& frameMicros) {
    // These four overwrite any values the caller's header has under the same keys, such as those
    // left in a decoded header that is encoded again.
    header["format"] = ReplayData::kFormat;
    header["frames"] = frames;
    header["frame_seconds"] = fixedFrameSeconds;
    header["events"] = events;
    const std::string text = header.dump();

    std::string out(kMagic);
    const auto length = static_cast<uint32_t>(text.size());
    // Lowest byte first, the order DecodeReplay puts together: a header of 300 bytes gives 2C 01
    // 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
    out += text;
    // Times of 16667, 16666 and 16667 become differences of 16667, -1 and 1, so the later ones fit
    // in a byte each. The loop writes frameMicros.size() entries but DecodeReplay reads as many as
    // "frames" says, so the two must agree.
    if (fixedFrameSeconds <= 0) {
        int64_t previous = 0;
        for (size_t i = 0; i < frameMicros.size(); ++i) {
            const uint32_t micros = frameMicros[i];
            PutVarint(out, ZigZag(static_cast<int64_t>(micros) - previous));
            previous = micros;
        }
    }
    return out;
}

}  // namespace

ReplayData ReplayFromRecorder(const InputRecorder& recorder, nlohmann::json header) {
    ReplayData replay;
    replay.header = std::move(header);
    replay.fixedFrameSeconds = recorder.fixedFrameSeconds();
    replay.frames = recorder.frames();
    replay.frameMicros = recorder.frameMicros().ToVector();
    std::string bytes;
    recorder.eventBytes().CopyTo(bytes);
    // body views bytes, so the string is filled first and not touched afterwards.
    Reader body(bytes);
    int64_t frame = 0;
    std::string error;
    replay.events.reserve(static_cast<size_t>(recorder.eventCount()));
    // An event a file would refuse ends the list, as reading its file would refuse the whole.
    for (uint64_t i = 0; i < recorder.eventCount(); ++i) {
        RecordedInput event;
        if (!ReadEvent(body, frame, replay.frames, event, error)) break;
        replay.events.push_back(std::move(event));
    }
    return replay;
}

std::string EncodeReplay(const ReplayData& replay) {
    std::string out = StartOfFile(replay.header, replay.fixedFrameSeconds, replay.frames,
                                  static_cast<uint64_t>(replay.events.size()), replay.frameMicros);
    int64_t frame = 0;
    // Events must be in frame order: ReadEvent takes the step between them as an unsigned number,
    // which cannot go back.
    for (const RecordedInput& event : replay.events) {
        PutRecordedInput(out, event, frame);
        frame = event.frame;
    }
    return out;
}

std::string EncodeRecordedReplay(const InputRecorder& recorder, nlohmann::json header) {
    std::string out = StartOfFile(std::move(header), recorder.fixedFrameSeconds(), recorder.frames(),
                                  recorder.eventCount(), recorder.frameMicros());
    // The recorder's bytes already hold the frame steps between events, as ReplayFromRecorder
    // reads them, so nothing is encoded again.
    recorder.eventBytes().CopyTo(out);
    return out;
}

bool DecodeReplay(std::string_view bytes, ReplayData& replay, std::string& error) {
    // Cleared first so nothing of an earlier replay remains. After a failure it may hold some
    // frames and events but still an empty header, so use it only when the result is true.
    replay = ReplayData();
    // The size test comes first, so the magic and the four length bytes below are known to be
    // there.
    if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic)
        return Fail(error, "not a replay file (it does not start with " + std::string(kMagic) + ")");
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i)
        length |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[kMagic.size() + i])) << (8 * i);
    if (length > ReplayData::kMaxHeaderBytes) return Fail(error, "replay header is too long");
    const std::string_view rest = bytes.substr(kMagic.size() + 4);
    if (rest.size() < length) return Fail(error, "replay is truncated in its header");

    // With exceptions off, bad JSON comes back as a discarded value, which the next line turns
    // into an ordinary failure.
    nlohmann::json header = nlohmann::json::parse(rest.substr(0, length), nullptr, false);
    if (header.is_discarded() || !header.is_object()) return Fail(error, "replay header is not a JSON object");
    const auto format = header.find("format");
    if (format == header.end() || !format->is_number_integer())
        return Fail(error, "replay header has no format number");
    // Tested before the other fields, so a file of another format is reported as that and not as a
    // bad count.
    if (*format != ReplayData::kFormat)
        return Fail(error, "replay format " + format->dump() + " is not this game's (format " +
                               std::to_string(ReplayData::kFormat) + ")");
    const auto frames = header.find("frames");
    const auto frameSeconds = header.find("frame_seconds");
    const auto events = header.find("events");
    if (frames == header.end() || !frames->is_number_integer() || *frames < 0 || *frames > ReplayData::kMaxFrames)
        return Fail(error, "replay header has a bad frame count");
    // Zero is valid and means that each frame's time is stored in the body.
    if (frameSeconds == header.end() || !frameSeconds->is_number() || !(*frameSeconds >= 0.0) ||
        !(*frameSeconds <= 1.0))
        return Fail(error, "replay header has a bad frame length");
    if (events == header.end() || !events->is_number_unsigned())
        return Fail(error, "replay header has a bad event count");
    replay.frames = frames->get<int64_t>();
    replay.fixedFrameSeconds = frameSeconds->get<double>();
    const auto eventCount = events->get<uint64_t>();

    // Counts the bytes cannot hold are refused before anything is read or kept: every frame
    // time takes a byte at least, every event two (its kind and its frame step).
    const std::string_view bodyBytes = rest.substr(length);
    const uint64_t frameTimeBytes = replay.fixedFrameSeconds > 0 ? 0 : static_cast<uint64_t>(replay.frames);
    // The first test keeps the subtraction from wrapping. A body of 100 bytes with 40 stored frame
    // times leaves 60, so it can claim at most 30 events.
    if (frameTimeBytes > bodyBytes.size() || eventCount > (bodyBytes.size() - frameTimeBytes) / 2)
        return Fail(error, "replay is truncated: it claims more frames and events than its " +
                               std::to_string(bytes.size()) + " bytes can hold");
    Reader body(bodyBytes);
    if (replay.fixedFrameSeconds <= 0) {
        int64_t micros = 0;
        for (int64_t i = 0; i < replay.frames; ++i) {
            uint64_t delta = 0;
            if (!body.Varint(delta)) return Fail(error, "replay is truncated in its frame times");
            constexpr int64_t kLongest = 3600'000'000LL;  // the recorder's cap, an hour
            const int64_t change = UnZigZag(delta);
            // change is bounded by itself before it is added, so the sum cannot overflow. The
            // running time stays between 0 and 3,600,000,000, which still fits the uint32_t it is
            // stored in.
            if (change < -kLongest || change > kLongest || micros + change < 0 || micros + change > kLongest)
                return Fail(error, "replay has a bad frame time");
            micros += change;
            replay.frameMicros.push_back(static_cast<uint32_t>(micros));
        }
    }
    int64_t frame = 0;
    for (uint64_t i = 0; i < eventCount; ++i) {
        RecordedInput event;
        if (!ReadEvent(body, frame, replay.frames, event, error)) return false;
        replay.events.push_back(std::move(event));
    }
    // Leftover bytes mean the header's counts and the body disagree, even if every event read
    // well.
    if (!body.AtEnd()) return Fail(error, "replay has bytes after its last event");
    replay.header = std::move(header);
    return true;
}

bool ReadReplayBytes(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    std::error_code status;
    // The error_code overloads report trouble without throwing. A missing path or a folder ends
    // here.
    if (!std::filesystem::is_regular_file(path, status))
        return Fail(error, "\"" + path.string() + "\" is not a file");
    const uintmax_t size = std::filesystem::file_size(path, status);
    if (status || size > kMaxFileBytes) return Fail(error, "\"" + path.string() + "\" is too large for a replay");
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, "\"" + path.string() + "\" cannot be read: " + std::strerror(errno));
    // Allocated only after the size cap has been checked. An empty file passes this function and
    // is refused by DecodeReplay.
    bytes.assign(static_cast<size_t>(size), '\0');
    // Fails when fewer bytes arrive than were measured, as when the file shrinks in between.
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
        return Fail(error, "\"" + path.string() + "\" cannot be read");
    return true;
}

bool ReadReplayFile(const std::filesystem::path& path, ReplayData& replay, std::string& error) {
    std::string bytes;
    if (!ReadReplayBytes(path, bytes, error)) return false;
    if (!DecodeReplay(bytes, replay, error)) {
        // Decoding knows nothing of the file, so its name is added here; errors from
        // ReadReplayBytes already have the path.
        error = path.filename().string() + ": " + error;
        return false;
    }
    return true;
}

bool MakePrivateFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code status;
    // Parents get the default permissions; only the last folder is made private.
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), status);
    if (status) return Fail(error, "cannot make " + folder.parent_path().string() + ": " + status.message());
    // Made with 0700 from the start, so it is not open to others even briefly. EEXIST may also
    // mean a plain file of that name, which the stat below sorts out.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail(error, "cannot make " + folder.string() + ": " + std::strerror(errno));
    struct stat made {};
    if (::stat(folder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode))
        return Fail(error, "cannot make " + folder.string() + ": it is not a folder");
    // 077 picks the group and other bits: 0755 leaves 055 and is tightened, while 0700 leaves 0
    // and needs no chmod.
    if ((made.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return Fail(error, "cannot make " + folder.string() + " private: " + std::strerror(errno));
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                         FileCalls& calls) {
    // Beside the target, so the rename stays within one file system, where it can replace the old
    // file in one step.
    const std::filesystem::path temporary = path.string() + ".tmp";
    // A temporary left behind (perhaps wider) goes first, so the new one is made 0600.
    calls.Unlink(temporary.c_str());
    const int fd = calls.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot write " + temporary.string() + ": " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of what it is given: if 4096 of 10000 bytes go out, the next
        // turn offers the other 5904.
        const ssize_t n = calls.Write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) {
            // Read before Close and Unlink, which may change errno.
            const std::string why = std::strerror(errno);
            calls.Close(fd);
            calls.Unlink(temporary.c_str());
            return Fail(error, "cannot write " + temporary.string() + ": " + why);
        }
        written += static_cast<size_t>(n);
    }
    // The bytes are on the disk before the name points at them: a power cut after the rename
    // finds the whole new file, never a torn one.
    if (calls.Fsync(fd) != 0 || calls.Close(fd) != 0) {
        const std::string why = std::strerror(errno);
        calls.Unlink(temporary.c_str());
        return Fail(error, "cannot save " + temporary.string() + ": " + why);
    }
    // Until this succeeds path still names the old file, so every failure up to here leaves it
    // untouched.
    if (calls.Rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        calls.Unlink(temporary.c_str());
        return Fail(error, "cannot rename " + temporary.string() + ": " + why);
    }
    // The rename itself is durable once the folder is flushed.
    const int dir = calls.Open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC, 0);
    // Failures here are not reported, since the new file is already in place under its name.
    if (dir >= 0) {
        calls.Fsync(dir);
        calls.Close(dir);
    }
    return true;
}

}  // namespace qv
