#pragma once
// The sound card's mix, without the sound card: the voices the audio model started, mixed into
// interleaved stereo frames. Each voice sits at its pan between the two speakers; with mono on,
// both channels carry their average after the mix, so a player who hears one side hears all.
// Not thread-safe: the front end calls it with its device locked.

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace qv {

// Speaker gains of a voice at pan (-1 left ... +1 right): 1 on both at the centre, and the far
// side fades out as the sound moves over, so centred sounds keep the level they always had.
struct PanGains {
    float left = 1;
    float right = 1;
};
PanGains GainsForPan(float pan);

class VoiceMixer {
public:
    static constexpr size_t kMaxVoices = 128;
    // frameRate: the device's frames per second; chunkFrames: the scratch size, taken once so
    // mixing never allocates.
    VoiceMixer(int frameRate, size_t chunkFrames);

    // Starts, stops or changes a voice.
    void Apply(const VoiceEvent& event);
    // The groups' linear gains (AudioMixer::GroupGain) and the mono fold, for what is mixed next.
    void SetLevels(float musicGain, float effectsGain, bool mono);
    // Marks every voice finished at once.
    void SilenceAll();
    // Moves the finished voices out into released (their clips are then freed by the caller).
    void TakeFinished(std::vector<ClipRef>& released);
    // Fills frames interleaved stereo frames (left, right), replacing what was there.
    void Mix(float* stereo, int frames);
    // Voices not yet finished.
    size_t voiceCount() const;

private:
    struct Voice {
        uint64_t id = 0;
        ClipRef clip;
        MixerGroup group = MixerGroup::Effects;
        bool loop = false;
        double position = 0;  // in clip samples
        float pitch = 1;
        float volume = 1;
        PanGains pan;
        float gain = 0;         // ramps toward volume x group gain, so changes do not click
        bool stopping = false;  // fading out, then finished
        bool finished = false;  // silent; the owner frees it
    };
    float GroupGain(MixerGroup group) const { return group == MixerGroup::Music ? musicGain_ : effectsGain_; }
    void MixVoice(Voice& voice, float target, int frames);
    Voice* Find(uint64_t id);

    int frameRate_;
    std::vector<Voice> voices_;
    float musicGain_ = 1;
    float effectsGain_ = 1;
    bool mono_ = false;
    // Scratch channels of one chunk.
    std::vector<float> left_, right_;
};

}  // namespace qv
