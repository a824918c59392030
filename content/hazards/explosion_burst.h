#pragma once
// The blast left where a shielded or hovering runner smashes an enemy: a few
// glowing pieces that fly apart, grow and fade, with one boom.

#include <vector>

#include "platform/audio.h"
#include "platform/drawables.h"
#include "platform/object.h"

namespace qv {

class World;

// Animates the meshes among the children of its object. Once the pieces have
// faded and the boom has finished, the object destroys itself; it waits for
// the sound because destroying an audio source stops what it plays.
class ExplosionBurst : public Behaviour {
public:
    float duration = 0.6f;  // seconds of game time from the blast to the last piece fading out
    float spread = 1.5f;    // units each piece travels outward over the duration
    float growth = 2.0f;    // how many times its starting size a piece ends at

    // Creation: remembers each piece's start and plays the object's audio source.
    void OnCreate() override;
    // Per frame: moves, scales and fades the pieces; destroys the object when done.
    void OnFrame() override;

    // Seconds since the blast (game time).
    float age() const { return age_; }

private:
    struct Piece {
        Ref<MeshRenderer> mesh;
        Vec3 start;
        Vec3 outward;  // unit direction away from the blast's centre
        Vec3 scale;
        float alpha = 1;
    };
    std::vector<Piece> pieces_;
    Ref<AudioSource> boom_;
    float age_ = 0;
};

// Name of the blast's template.

// Registers the blast's template in the world's library (again on a reload: the same builder).
void AddExplosionTemplate(World& world);

}  // namespace qv
