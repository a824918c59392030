// Which font draws which letters, checked against the game's own texts without a
// display: SDL_ttf opens fonts and answers glyph questions with no window.

#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "frontend/font_arrival.h"
#include "frontend/font_choice.h"
#include "frontend/text_direction.h"

namespace qv {
namespace {

TEST(FontChoice, ChineseJapaneseAndKoreanRunsAreCjkAndReadLeftToRight) {
    // Han, kana and Hangul all map to the one Cjk value, and the space inside the fifth text must
    // not change the answer.
    for (const char* text : {"设置", "プレイ", "ハイスコア", "설정", "고객 지원", "音楽"}) {
        EXPECT_EQ(DetectScript(text), TextScript::Cjk) << text;
        EXPECT_FALSE(IsRightToLeft(DetectScript(text))) << text;
    }
    // The space belongs to neither script and must not open a third run: the second run has to
    // begin exactly at the B.
    auto runs = SplitByScript("免费 Bytes");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].script, TextScript::Cjk);
    EXPECT_EQ(runs[1].text, "Bytes");
    EXPECT_EQ(runs[1].script, TextScript::Latin);
}

// An Arabic label that begins with the Latin word "Bytes" is marked right-to-left, so the word
// stands at the right, where an Arabic reader starts.
TEST(FontChoice, ARightToLeftMarkMakesALineThatStartsInLatinReadRightToLeft) {
    const std::string label = "\u200fBytes مجانية";
    EXPECT_EQ(DetectScript(label), TextScript::Arabic);
    auto runs = SplitByScript(label);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "Bytes ");
    EXPECT_EQ(runs[1].script, TextScript::Latin);
    EXPECT_EQ(runs[2].script, TextScript::Arabic);
    EXPECT_EQ(DetectScript("\u200eمجانية"), TextScript::Latin);
}

TEST(FontChoice, CjkTakesTheFirstInstalledCandidateAndEverythingElseDejaVu) {
    // The second candidate, not the first, so that a match proves the search goes on past a file
    // that is not installed.
    const std::string noto = CjkFontCandidates()[1];
    // These predicates take the place of a look at the disk, so the expectations hold whatever
    // fonts the machine has.
    auto onlyNoto = [&](const std::string& file) { return file == noto; };
    auto nothing = [](const std::string&) { return false; };
    auto everything = [](const std::string&) { return true; };
    EXPECT_EQ(FontFileFor(TextScript::Cjk, false, onlyNoto), noto);
    EXPECT_EQ(FontFileFor(TextScript::Cjk, true, everything), CjkFontCandidates()[0]);
    // With no candidate present the choice falls back to the regular font path instead of coming
    // back empty.
    EXPECT_EQ(FontFileFor(TextScript::Cjk, false, nothing), kRegularFontPath);
    EXPECT_EQ(FontFileFor(TextScript::Arabic, false, everything), kRegularFontPath);
    EXPECT_EQ(FontFileFor(TextScript::Latin, true, everything), kBoldFontPath);
}

// The browser's CJK font comes after text needed it: asked for once, looked for every few
// frames, asked again when it does not come, and announced once so the text is drawn again.
TEST(FontArrival, AsksOnceLooksEveryFewFramesAsksAgainLateAndSaysOnceWhenItIsThere) {
    bool present = false;
    int asks = 0;
    FontArrival font([&] { return present; }, [&] { ++asks; });
    for (int frame = 0; frame < 50; ++frame) EXPECT_FALSE(font.Arrived()) << "nothing waits yet";
    EXPECT_EQ(asks, 0);

    font.DrawnWithout();
    font.DrawnWithout();
    EXPECT_EQ(asks, 1) << "one ask for many texts";
    EXPECT_TRUE(font.waiting());
    for (int frame = 1; frame < FontArrival::kAskAgainFrames; ++frame) ASSERT_FALSE(font.Arrived());
    EXPECT_EQ(asks, 1);
    EXPECT_FALSE(font.Arrived());
    EXPECT_EQ(asks, 2) << "a fetch that failed is tried again";

    present = true;
    int arrivals = 0;
    int framesToNotice = 0;
    for (int frame = 1; frame <= 3 * FontArrival::kCheckFrames; ++frame)
        if (font.Arrived()) {
            ++arrivals;
            framesToNotice = frame;
        }
    EXPECT_EQ(arrivals, 1);
    EXPECT_LE(framesToNotice, FontArrival::kCheckFrames);
    EXPECT_FALSE(font.waiting());
    // Text drawn without it later (none is, once it is there) would ask afresh.
    font.DrawnWithout();
    EXPECT_EQ(asks, 3);
}

// Every letter of every menu text has a glyph in the font chosen for its run: no boxes in
// any language on a machine set up by the scripts.
TEST(FontChoice, TheInstalledFontsDrawEveryLetterOfTheMenuTexts) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/content/data/texts.json");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object());
    std::set<std::string> missing;
    for (bool bold : {false, true}) {
        for (const auto& [language, words] : table["texts"].items()) {
            for (const auto& [word, text] : words.items()) {
                for (const ScriptRun& run : SplitByScript(text.get<std::string>())) {
                    const std::string file = FontFileFor(run.script, bold);
                    TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
                    ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
                    // Decode the run's UTF-8 into code points.
                    const std::string& s = run.text;
                    for (size_t i = 0; i < s.size();) {
                        const unsigned char lead = static_cast<unsigned char>(s[i]);
                        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
                        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
                        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
                        i += static_cast<size_t>(extra) + 1;
                        const bool invisible = cp == ' ' || cp == '\n' || cp == 0x200E || cp == 0x200F;  // breaks, direction marks
                        if (!invisible && !TTF_GlyphIsProvided32(font, cp))
                            missing.insert(language + " " + word + " U+" + std::to_string(cp) + " in " + file);
                    }
                    TTF_CloseFont(font);
                }
            }
        }
    }
    TTF_Quit();
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << *missing.begin();
}

}  // namespace
}  // namespace qv
