#include "content/hazards/explosion_burst.h"

#include "common/access/access_settings.h"
#include "common/sound_pan.h"
#include "platform/store.h"

#include <cmath>
#include <string>

#include "common/template_names.h"
#include "content/primitives.h"
#include "platform/world.h"

namespace qv {

namespace {

// The blast's middle: about the runner's waist, where the enemy was met.
constexpr Vec3 kBlastCentre{0, 1, 0};

struct PieceLook {
    MeshShape shape;
    Vec3 offset;  // from the centre; also the way the piece flies
    Vec3 size;
    Color color;
};

// A hot core, a darker cloud behind it and sparks thrown out and up.
const PieceLook kPieces[] = {
    {MeshShape::Sphere, {0, 0, 0}, {0.9f, 0.9f, 0.9f}, Color::Hex(0xFFF1A8, 0.95f)},
    {MeshShape::Sphere, {0, 0.25f, -0.2f}, {1.2f, 1.0f, 1.2f}, Color::Hex(0xFF7A1A, 0.7f)},
    {MeshShape::Sphere, {0, 0.45f, 0}, {1.0f, 0.8f, 1.0f}, Color::Hex(0x3A3A40, 0.5f)},
    {MeshShape::Box, {0.5f, 0.3f, 0.2f}, {0.25f, 0.25f, 0.25f}, Color::Hex(0xFFC729, 0.95f)},
    {MeshShape::Box, {-0.5f, 0.3f, 0.2f}, {0.25f, 0.25f, 0.25f}, Color::Hex(0xFFC729, 0.95f)},
    {MeshShape::Box, {0.3f, 0.5f, -0.4f}, {0.2f, 0.2f, 0.2f}, Color::Hex(0xFF5A1F, 0.95f)},
    {MeshShape::Box, {-0.3f, 0.5f, -0.4f}, {0.2f, 0.2f, 0.2f}, Color::Hex(0xFF5A1F, 0.95f)},
    {MeshShape::Box, {0, 0.6f, 0.45f}, {0.22f, 0.22f, 0.22f}, Color::Hex(0xFFE066, 0.95f)},
};

// Fast at first, then slowing: halfway through the time, 0.75 of the way is covered.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

void BuildExplosion(GameObject& root) {
    World& world = root.world();
    int index = 0;
    for (const PieceLook& look : kPieces) {
        GameObject& piece = AddMesh(world, root, "Piece" + std::to_string(index++), look.shape,
                                    kBlastCentre + look.offset, look.size, look.color);
        piece.GetComponent<MeshRenderer>()->unlit = true;
    }
    root.AddComponent<AudioSource>().clip = world.audio().FindClip("explosion");
    // Added last, because OnCreate gathers the meshes and the audio source and would miss whatever
    // came after it.
    root.AddComponent<ExplosionBurst>();
}

}  // namespace

void ExplosionBurst::OnCreate() {
    // Reduced motion: the pieces fade where they are instead of flying at the camera.
    if (AccessSettings::Load(world().store()).reducedMotion) {
        spread = 0;
        growth = 1;
    }
    for (MeshRenderer* mesh : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        Transform& placed = mesh->transform();
        pieces_.push_back({mesh, placed.localPosition(), Normalized(placed.localPosition() - kBlastCentre),
                           placed.localScale(), mesh->color.a});
    }
    if (AudioSource* source = GetComponent<AudioSource>()) {
        boom_ = source;
        source->pan = PanToward(world(), transform().position());
        source->Play();
    }
}

void ExplosionBurst::OnFrame() {
    age_ += world().time().deltaTime();
    // A zero or negative duration counts as finished on the first frame, which also avoids
    // dividing by zero.
    const float progress = duration > 0 ? Clamp01(age_ / duration) : 1.0f;
    const float out = EaseOut(progress);
    for (Piece& piece : pieces_) {
        MeshRenderer* mesh = piece.mesh.get();
        if (!mesh) continue;
        // With the default values, halfway through a piece is 1.125 units out and 1.75 times its
        // size, at a quarter of its alpha.
        mesh->transform().SetLocalPosition(piece.start + piece.outward * (spread * out));
        mesh->transform().SetLocalScale(piece.scale * (1 + (growth - 1) * out));
        // Fading faster than it grows, so the camera passing through it sees only a haze.
        mesh->color.a = piece.alpha * (1 - progress) * (1 - progress);
        mesh->visible = progress < 1;
    }
    if (progress < 1) return;
    // The pieces are hidden by now; the object stays only while its sound plays, and without a
    // source it goes at once.
    const AudioSource* source = boom_.get();
    if (!source || !source->isPlaying()) world().Destroy(gameObject());
}

void AddExplosionTemplate(World& world) {
    world.templates().Add({std::string(template_name::kExplosion), BuildExplosion});
}

}  // namespace qv
