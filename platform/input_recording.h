#pragma once
// A frame-by-frame record of a session's input and frame times, taken at the
// one place every input passes (the loop's input step, through InputTap), and
// fed back the same way: a recorded session re-runs to the same state.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/chunked_list.h"
#include "platform/input.h"
#include "platform/input_tap.h"
#include "platform/pointer_router.h"
#include "platform/recorded_input.h"
#include "platform/record_spool.h"

namespace qv {

class World;

class InputRecorder : public InputTap {
public:
    // fixedFrameSeconds > 0: every frame has that length (headless) and none is stored;
    // 0: each frame's length is stored, rounded to whole microseconds (see BeginFrame).
    explicit InputRecorder(double fixedFrameSeconds) : fixedFrameSeconds_(fixedFrameSeconds) {}

    // Starts the next frame: call before its input is gathered. With stored frame times
    // realSeconds is rounded to whole microseconds here, before the game sees it, so the
    // stored value is exactly the one the frame ran with.
    void BeginFrame(double& realSeconds);

    void OnPointer(Pointer kind, int pointer, Vec2 position) override;
    void OnName(Name kind, std::string_view name) override;
    void OnTilt(Vec3 acceleration) override;
    void OnScreenSize(Vec2 size) override;
    void OnWidget(Widget kind, std::string_view path, float value) override;

    // Frames begun so far.
    int64_t frames() const { return frames_; }
    double fixedFrameSeconds() const { return fixedFrameSeconds_; }
    // Microseconds of each frame begun (empty with a fixed frame length).
    const ChunkedList<uint32_t>& frameMicros() const { return frameMicros_; }
    // The events recorded so far, as a replay file's event records (PutRecordedInput).
    uint64_t eventCount() const { return eventCount_; }
    const RecordSpool& eventBytes() const { return eventBytes_; }
    // Keeps the events from here on (and those so far) in a file in folder rather than in
    // memory; false with the reason when it cannot be made, and they stay in memory.
    bool KeepEventsIn(const std::filesystem::path& folder, std::string& error, FileCalls& calls = SystemFileCalls()) {
        return eventBytes_.MoveToFile(folder, error, calls);
    }
    // Microseconds of every stored frame so far (the clock of a window session).
    uint64_t elapsedMicros() const { return elapsedMicros_; }
    // The same, as a counter a clock can follow while the recorder lives.
    const uint64_t* elapsedMicrosCounter() const { return &elapsedMicros_; }

private:
    void Add(RecordedInput event);

    double fixedFrameSeconds_;
    int64_t frames_ = 0;
    uint64_t elapsedMicros_ = 0;
    // A long session records for hours: its lists grow by chunks.
    ChunkedList<uint32_t> frameMicros_;
    // The events as a file stores them: a few bytes each, where a RecordedInput takes 64.
    RecordSpool eventBytes_;
    uint64_t eventCount_ = 0;
    int64_t lastEventFrame_ = 0;
    std::string encoded_;  // the event being added, reused
};

// Feeds a recorded event to the pointer router, the input or the world's widget actions, as
// its source did. A widget event whose path finds no widget of its kind is dropped, as the
// input phase drops an action of a widget that has gone.
void ApplyRecordedInput(const RecordedInput& event, World& world, PointerRouter& pointers);

}  // namespace qv
