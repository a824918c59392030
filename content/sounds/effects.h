#pragma once
// Effect recipes: the one-shot sounds of the run and the two runner voices.

#include <string>

#include "platform/audio.h"

namespace qv::synth {

// Makes the effect or voice by its name ("coin", ..., "die1"); nullptr for any other name.
ClipRef Effect(const std::string& name, ClipSound sound = ClipSound::Rendered);

}  // namespace qv::synth
