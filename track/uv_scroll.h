#pragma once
// Scrolls the texture of a renderer (road markings, water, signs).

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class MeshRenderer;

class UVScroll : public Behaviour {
public:
    bool x = false;
    bool y = false;
    float speedX = 0;  // texture units per second
    float speedY = 0;
    float uvX = 0;     // current offset, never wrapped
    float uvY = 0;
    Ref<MeshRenderer> rend;

    // Per frame: advances the enabled axes by frame time x speed and applies the offset.
    void OnFrame() override;
};

}  // namespace qv
