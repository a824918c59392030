#pragma once
// A font that comes after the game started. In the browser the CJK font is no part of the first
// download: the page fetches it when asked and writes it where the font choice looks for it.
// Text drawn before it is there shows boxes for that moment and is drawn again once it arrives.
// Natively the fonts are the machine's and asking does nothing.

#include <functional>

namespace qv {

class FontArrival {
public:
    // Frames between looks for the font while text waits for it.
    static constexpr int kCheckFrames = 10;
    // Frames (about 10 s) after which an unanswered ask is made again: a fetch that failed
    // (the page went offline before the font was ever kept) gets another try.
    static constexpr int kAskAgainFrames = 600;

    // present: whether the font is there now; ask: has it fetched (may be called again).
    FontArrival(std::function<bool()> present, std::function<void()> ask);

    // Text that needs the font was drawn without it: asks for it, once until the next ask is due.
    void DrawnWithout();
    // Once per frame: true in the one frame the font is found after text was drawn without it.
    bool Arrived();
    // Text drawn without the font waits for it.
    bool waiting() const { return waiting_; }

private:
    std::function<bool()> present_;
    std::function<void()> ask_;
    bool waiting_ = false;
    long long frame_ = 0;
    long long askedAt_ = 0;
};

// Asks the browser's page for the CJK font; natively nothing (there is none to fetch).
void AskForCjkFont();

}  // namespace qv
