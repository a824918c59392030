/*
 * Checks which sounds play, how loud they are and what is saved, from the menu's library and
 * switches to the run's music box. Many tests launch a SoundScene, press a switch or ask for a
 * song, then read the sources, the mixer levels and the store. These hang on one World, which each
 * test makes for itself. Saved numbers must be in the store before the scene or the music box is
 * created, since they are applied at its start. Clips are looked up by name, so a test decides
 * what can play by what it adds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/menu_songs.h"
#include "audio/music_box.h"
#include "audio/sound_names.h"
#include "common/saved_keys.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_library.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/game_manager.h"
#include "progress/ui_manager.h"
#include "services/install_services.h"
#include "screens/menu_screens.h"
#include "screens/sound_switches.h"
#include "platform/widgets.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Clip names in the order of their song numbers: number 2 is "AwayAndRun" and number 3 is
// "DarkGateways". The tests use the same names to look up the library's sources.
const char* const kSongs[] = {"Default", "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun"};

// The length matters because playback is checked after a few frames: 2 seconds last 120 frames at
// 60 a second, so a song cannot run out before a test looks at it.
ClipRef Silence(const std::string& name, float seconds = 2.0f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0);
    return clip;
}

// A menu scene with the shipped library records and a wallet manager, and an empty run scene;
// the clips are short silences so nothing is synthesized.
class SoundScene {
public:
    World world{1};
    // Both pointers are null until BuildHome runs in Launch, and each later load of the home scene
    // points them at the new objects.
    UIManager* ui = nullptr;
    Text* sfxState = nullptr;

    // Without clips the library still gets its records and sources, and a test can add the clips
    // later to see a waiting song start.
    explicit SoundScene(bool withClips = true) {
        if (withClips) {
            world.audio().AddClip(Silence("click", 0.1f));
            for (const char* song : kSongs) world.audio().AddClip(Silence(song));
        }
        // The scene builder keeps this pointer, so a SoundScene must stay where it was made: a
        // copy or a move would leave the world building into the old one.
        world.SetBuildList({{"Home", [this](World& w) { BuildHome(w); }}, {"GamePlay", [](World&) {}}});
    }
    void Launch() {
        world.LoadSceneNow(0);
        Frame();
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Usable only after Launch, when the home scene has made the library; source() below also
    // needs the name of an existing record.
    AudioManager& library() { return *AudioManager::audioManagerInstance(world); }
    AudioSource& source(std::string_view name) { return *library().SourceOf(name); }
    float MixerDb(const char* level) {
        float db = 0;
        world.audio().mixer().GetFloat(level, db);
        return db;
    }

private:
    void BuildHome(World& w) {
        EnsureServices(w);
        AddSoundLibrary(w);
        GameObject& managers = w.CreateObject("Managers");
        ui = &managers.AddComponent<UIManager>();
        // The wallet's first load saves the mixer levels: the saved switches must be in by then.
        auto& gm = managers.AddComponent<GameManager>();
        // The two managers refer to each other, so they can be joined only once both exist.
        ui->GMInstance = gm;
        gm.UIInstance = *ui;
        sfxState = &w.CreateObject("SfxState", &managers).AddComponent<Text>();
        ui->sfxStateText = *sfxState;
    }
};

// Objects marked destroyed may still be visited, so they are left out; otherwise a copy on its way
// out would count as a second library.
int LibraryObjects(World& world) {
    int count = 0;
    world.VisitObjects([&count](GameObject& o) {
        if (o.GetComponent<AudioManager>() && !o.destroyed()) ++count;
    });
    return count;
}

TEST(SoundLibrary, OneLibraryWithOneSourcePerRecordSurvivesEveryLoadAndTheSongPlaysOn) {
    SoundScene scene;
    scene.Launch();
    AudioManager* first = &scene.library();
    // Taken before the reload, to compare with the number of sources afterwards. If a second load
    // added its sources to the surviving object, there would be 14 instead of 7.
    const size_t records = first->sounds.size();
    ASSERT_EQ(records, 7u);
    scene.library().Play("Default");

    scene.world.LoadScene(0);  // the menu again: its copy of the library goes away
    scene.Frame(3);
    EXPECT_EQ(LibraryObjects(scene.world), 1);
    EXPECT_EQ(AudioManager::audioManagerInstance(scene.world).get(), first);
    EXPECT_EQ(first->gameObject().GetComponents<AudioSource>().size(), records);

    scene.world.LoadScene(1);  // into the run: the menu song carries on
    scene.Frame(3);
    EXPECT_EQ(AudioManager::audioManagerInstance(scene.world).get(), first);
    EXPECT_TRUE(scene.source("Default").isPlaying());
    // Three frames are only a twentieth of a second, far less than the clip's 2 seconds, so
    // isPlaying alone would not show that the song goes on for good; the loop flag does.
    EXPECT_TRUE(scene.source("Default").loop);
}

// The game's own scenes: the home scene brings the library, the run scene's copy goes away.
TEST(SoundLibrary, TheMenuSongPlaysOnIntoTheGameScenesRun) {
    World world{1};
    world.audio().AddClip(Silence("click", 0.1f));
    for (const char* song : kSongs) world.audio().AddClip(Silence(song));
    world.SetBuildList(GameBuildList());
    world.LoadSceneNow(kHomeScene);
    world.Frame(kFrame);
    AudioManager* library = AudioManager::audioManagerInstance(world).get();
    ASSERT_NE(library, nullptr);
    // No run song is chosen in this test, so the library's song has to carry on. The next test
    // chooses one and expects the library to fall silent.
    library->Play("TheInvisible");
    world.LoadScene(kGamePlayScene);
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    EXPECT_EQ(world.activeScene().buildIndex(), kGamePlayScene);
    EXPECT_EQ(AudioManager::audioManagerInstance(world).get(), library);
    EXPECT_EQ(LibraryObjects(world), 1);
    EXPECT_TRUE(library->SourceOf("TheInvisible")->isPlaying());
}

// "Run music" saves a song number in the menu; the run plays that song in place of the menu's.
TEST(SoundLibrary, TheRunSongChosenInTheMenuPlaysInTheRun) {
    World world{1};
    world.audio().AddClip(Silence("click", 0.1f));
    for (const char* song : kSongs) world.audio().AddClip(Silence(song));
    world.SetBuildList(GameBuildList());
    world.LoadSceneNow(kHomeScene);
    world.Frame(kFrame);
    AudioManager* library = AudioManager::audioManagerInstance(world).get();
    ASSERT_NE(library, nullptr);
    library->Play("TheInvisible");
    // Songs are numbered from 0 here and from 1 on the buttons, so 2 is the third song, whose clip
    // is "AwayAndRun". The choice is made before the run loads, because the music box reads it
    // when it starts.
    MenuScreens::instance(world)->SongSelect(2);  // the music pop-up's "Run music" 3
    world.LoadScene(kGamePlayScene);
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    ASSERT_EQ(world.activeScene().buildIndex(), kGamePlayScene);
    MusicBox* box = world.FindComponent<MusicBox>();
    ASSERT_NE(box, nullptr) << "the run has a music player";
    EXPECT_EQ(box->playingIndex(), 2);
    AudioSource* source = box->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "AwayAndRun");
    EXPECT_EQ(source->group, MixerGroup::Music) << "the music switch silences it";
    EXPECT_FALSE(library->SourceOf("TheInvisible")->isPlaying()) << "one song at a time";
}

// One toggle used to leave the music five times quieter than at launch, and saved that.
TEST(SoundLibrary, TheMusicIsAsLoudAtFirstLaunchAsWhenSwitchedOnAgainAnywhere) {
    SoundScene scene;
    scene.Launch();
    // The gain is a plain factor, not decibels: -14 dB is about 0.2. Group gain and source volume
    // both affect loudness, so both are remembered and compared.
    const float atLaunch = scene.world.audio().mixer().GroupGain(MixerGroup::Music);
    const float songAtLaunch = scene.source("Default").volume;
    EXPECT_FLOAT_EQ(scene.MixerDb(sound::kMusicLevel), -14.0f) << "the level the switch calls on";
    // The argument means off, so each round switches the music off and on again. The second round
    // would show a loss that builds up from one toggle to the next.
    for (int round = 0; round < 2; ++round) {
        scene.ui->ToggleMusic(true);
        scene.ui->ToggleMusic(false);
        EXPECT_FLOAT_EQ(scene.world.audio().mixer().GroupGain(MixerGroup::Music), atLaunch);
        EXPECT_FLOAT_EQ(scene.source("Default").volume, songAtLaunch);
        EXPECT_EQ(scene.world.store().GetInt(key::kMusicVolume), -14);
    }
    // The run's pause canvas switches the same way.
    SetSoundSwitch(scene.world, true, true);
    // The last argument means off here too. An exact 0 is expected: -80 dB taken as a plain factor
    // would still let 0.0001 through.
    EXPECT_EQ(scene.world.audio().mixer().GroupGain(MixerGroup::Music), 0.0f);
    SetSoundSwitch(scene.world, true, false);
    EXPECT_FLOAT_EQ(scene.world.audio().mixer().GroupGain(MixerGroup::Music), atLaunch);
    EXPECT_FLOAT_EQ(scene.source("Default").volume, songAtLaunch);
    EXPECT_EQ(scene.world.store().GetInt(key::kMusicVolume), -14);
}

TEST(SoundLibrary, TheFirstRecordOfANameAnswersAndAnUnknownNameIsIgnored) {
    World world{1};
    world.audio().AddClip(Silence("a"));
    world.audio().AddClip(Silence("b"));
    AudioManager* library = nullptr;
    // Built by hand rather than from the shipped records, so that two records can share a name
    // while their clips and sources stay apart.
    world.Create(Template{"Library", [&](GameObject& root) {
                     library = &root.AddComponent<AudioManager>();
                     library->sounds.push_back({"Twice", nullptr, "a", 1.0f, 0.5f, false, MixerGroup::Effects, {}});
                     library->sounds.push_back({"Twice", nullptr, "b", 1.0f, 0.5f, false, MixerGroup::Effects, {}});
                 }},
                 {}, Quat::Identity());
    // Taken with no frame in between: each record must have its source by the time Create returns.
    // The second source is kept as well, to show that calls by name never reach it.
    AudioSource& first = *library->sounds[0].source;
    AudioSource& second = *library->sounds[1].source;
    library->Play("Twice");
    library->RaiseVolume("Twice");
    EXPECT_TRUE(first.isPlaying());
    EXPECT_FALSE(second.isPlaying());
    EXPECT_FLOAT_EQ(first.volume, 1.0f);   // raise means 1, not the record's 0.5
    EXPECT_FLOAT_EQ(second.volume, 0.5f);
    library->Play("twice");  // names are case-sensitive
    library->DontPlay("Nothing");
    library->ReduceVolume("");
    EXPECT_FLOAT_EQ(first.volume, 1.0f);
    library->DontPlay("Twice");
    EXPECT_FALSE(first.isPlaying());
}

// One position of the music switch: the argument for ToggleMusic, the mixer level it must set and
// the volume expected on the songs it mutes itself.
struct SwitchCase {
    bool isOff;
    float musicDb;
    float switchedSongVolume;
};

class MusicSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(MusicSwitch, SetsTheLevelMutesTheFiveSongsLeavesDarkGatewaysAndSaves) {
    const SwitchCase c = GetParam();
    SoundScene scene;
    scene.Launch();
    // Started before the switch is used, so the checks below can tell a song that is silenced from
    // one that is stopped.
    scene.library().Play("DarkGateways");
    scene.ui->ToggleMusic(c.isOff);

    EXPECT_FLOAT_EQ(scene.MixerDb(sound::kMusicLevel), c.musicDb);
    // The store holds whole decibels. Both expected levels are whole numbers, so the cast loses
    // nothing.
    EXPECT_EQ(scene.world.store().GetInt(key::kMusicVolume), static_cast<int>(c.musicDb));
    for (std::string_view song : sound::kMusicSwitchSongs)
        EXPECT_FLOAT_EQ(scene.source(song).volume, c.switchedSongVolume) << song;
    // Its own volume untouched, yet silent with music off: it plays through the music group.
    AudioSource& dark = scene.source("DarkGateways");
    EXPECT_FLOAT_EQ(dark.volume, 0.8f);
    EXPECT_TRUE(dark.isPlaying());
    EXPECT_EQ(dark.group, MixerGroup::Music);
    // Compares two truth values: the gain must be zero when the music is off and must not be zero
    // when it is on, so one line serves both cases.
    EXPECT_EQ(scene.world.audio().mixer().GroupGain(MixerGroup::Music) == 0.0f, c.isOff);
    // The button sound belongs to the other group, which keeps it audible when only the music is
    // off.
    EXPECT_EQ(scene.source(sound::kButtonSound).group, MixerGroup::Effects);
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, MusicSwitch,
                         ::testing::Values(SwitchCase{true, -80.0f, 0.0f}, SwitchCase{false, -14.0f, 1.0f}));

TEST(SoundLibrary, EffectsSwitchSetsItsLevelTheButtonVolumeAndTheStateText) {
    SoundScene scene;
    scene.Launch();
    scene.ui->ToggleSfx(true);
    EXPECT_FLOAT_EQ(scene.MixerDb(sound::kSfxLevel), -80.0f);
    EXPECT_FLOAT_EQ(scene.source("ButtonSound").volume, 0.0f);
    EXPECT_EQ(scene.sfxState->text, "Off");
    EXPECT_EQ(scene.world.store().GetInt(key::kSfxVolume), -80);
    EXPECT_EQ(scene.world.audio().mixer().GroupGain(MixerGroup::Effects), 0.0f);

    // Effects come back at 0 dB, not at the -14 dB the music returns to, so the two switches
    // cannot share one level for on.
    scene.ui->ToggleSfx(false);
    EXPECT_FLOAT_EQ(scene.MixerDb(sound::kSfxLevel), 0.0f);
    EXPECT_FLOAT_EQ(scene.source("ButtonSound").volume, 1.0f);
    EXPECT_EQ(scene.sfxState->text, "On");
    EXPECT_EQ(scene.world.store().GetInt(key::kSfxVolume), 0);
}

TEST(SoundLibrary, ASongChosenWithMusicOffStartsMuted) {
    SoundScene scene;
    scene.Launch();
    scene.ui->ToggleMusic(true);
    // Play must leave the volume that the switch set to 0. Going back to the record's own volume
    // would undo the mute on the source.
    scene.library().Play("RockAndRoll");
    EXPECT_TRUE(scene.source("RockAndRoll").isPlaying());
    EXPECT_FLOAT_EQ(scene.source("RockAndRoll").volume, 0.0f);
}

// The first two numbers are written to the store before the launch; the other four are what the
// mixer and the sources must show after it.
struct SavedLevels {
    int music, sfx;
    float musicDb, sfxDb, songVolume, buttonVolume;
};

class LevelsAtLaunch : public ::testing::TestWithParam<SavedLevels> {};

// Switched off last time means silent from the first frame, before any menu shows its toggles.
TEST_P(LevelsAtLaunch, TheSavedSwitchesAreAppliedWhenTheLibraryIsMade) {
    const SavedLevels c = GetParam();
    SoundScene scene;
    scene.world.store().SetInt(key::kMusicVolume, c.music);
    scene.world.store().SetInt(key::kSfxVolume, c.sfx);
    scene.Launch();
    EXPECT_FLOAT_EQ(scene.MixerDb(sound::kMusicLevel), c.musicDb);
    EXPECT_FLOAT_EQ(scene.MixerDb(sound::kSfxLevel), c.sfxDb);
    EXPECT_FLOAT_EQ(scene.source("Default").volume, c.songVolume);
    EXPECT_FLOAT_EQ(scene.source("ButtonSound").volume, c.buttonVolume);
    // Kept, not overwritten by the wallet's first save.
    EXPECT_EQ(scene.world.store().GetInt(key::kMusicVolume), static_cast<int>(c.musicDb));
}

INSTANTIATE_TEST_SUITE_P(Saved, LevelsAtLaunch,
                         ::testing::Values(SavedLevels{-80, -80, -80.0f, -80.0f, 0.0f, 0.0f},
                                           SavedLevels{-14, 0, -14.0f, 0.0f, 1.0f, 1.0f},
                                           SavedLevels{-80, 0, -80.0f, 0.0f, 0.0f, 1.0f},
                                           // garbage from an old save: on or off by the same rule
                                           SavedLevels{-1000, 77, -80.0f, 0.0f, 0.0f, 1.0f}));

TEST(SoundLibrary, ASongAskedForBeforeItsClipIsMadeStartsOnceTheClipIsIn) {
    SoundScene scene(false);
    scene.world.audio().AddClip(Silence("click", 0.1f));
    scene.Launch();
    scene.library().Play("TheInvisible");
    // This frame runs with the clip still absent, so the request has to be remembered rather than
    // dropped. The next frame after AddClip is the one that starts the song.
    scene.Frame();
    EXPECT_FALSE(scene.source("TheInvisible").isPlaying());
    scene.world.audio().AddClip(Silence("TheInvisible"));
    scene.Frame();
    EXPECT_TRUE(scene.source("TheInvisible").isPlaying());

    // Stopped while waiting: it does not start later.
    scene.library().Play("AwayAndRun");
    // DontPlay must also cancel a request that is still waiting, although the source is not
    // playing yet.
    scene.library().DontPlay("AwayAndRun");
    scene.world.audio().AddClip(Silence("AwayAndRun"));
    scene.Frame();
    EXPECT_FALSE(scene.source("AwayAndRun").isPlaying());
}

TEST(MenuSongs, ChoosingASongStopsTheOthersAndANumberOutsideTheListChangesNothing) {
    SoundScene scene;
    scene.Launch();
    ASSERT_TRUE(PlayMenuSong(scene.library(), 0));
    ASSERT_TRUE(PlayMenuSong(scene.library(), 1));  // "Rock And Roll" while "Assassins" plays
    EXPECT_FALSE(scene.source("Default").isPlaying());
    EXPECT_TRUE(scene.source("RockAndRoll").isPlaying());
    EXPECT_EQ(MenuSongTitle(1), "Rock And Roll");
    // A number leads to two different strings: the title shown to the player and the sound name
    // given to the library. Number 0 is titled "Assassins" but plays the sound "Default".
    EXPECT_EQ(MenuSongSound(3), "DarkGateways");
    // A saved number from a damaged save: no song starts, none stops, no title to write.
    for (int number : {-1, 5, 9, 2147483647}) {
        // The valid numbers are 0 to 4, so 5 is the first one past the end. Title and sound lookup
        // must refuse the same numbers as PlayMenuSong.
        EXPECT_FALSE(PlayMenuSong(scene.library(), number)) << number;
        EXPECT_FALSE(MenuSongTitle(number).has_value()) << number;
        EXPECT_FALSE(MenuSongSound(number).has_value()) << number;
    }
    EXPECT_TRUE(scene.source("RockAndRoll").isPlaying());
}

// ---- music box ----

struct SongCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::function<void(Store&)> save;
    std::vector<bool> present;  // which of the songs have a clip
    int expected;               // -1: none; -2: any song with a clip
};

class MusicBoxStart : public ::testing::TestWithParam<SongCase> {};

TEST_P(MusicBoxStart, PlaysTheSavedSongOrAValidOne) {
    const SongCase& c = GetParam();
    // A saved number that cannot be used may lead to a random pick, so each case runs with five
    // seeds and has to hold for all of them.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        World world{seed};
        c.save(world.store());
        MusicBox* box = nullptr;
        world.Create(Template{"MusicBox", [&](GameObject& root) {
                         root.AddComponent<AudioSource>();
                         box = &root.AddComponent<MusicBox>();
                         // The songs are added while the object is being built, because the box
                         // makes its choice by the end of the first frame. A null entry keeps its
                         // place in the list, so later songs keep their numbers.
                         for (size_t i = 0; i < c.present.size(); ++i)
                             box->songs.push_back(c.present[i] ? Silence("song" + std::to_string(i)) : nullptr);
                     }},
                     {}, Quat::Identity());
        world.Frame(kFrame);
        AudioSource& source = *box->GetComponent<AudioSource>();
        if (c.expected == -1) {
            EXPECT_EQ(box->playingIndex(), -1);
            EXPECT_FALSE(source.isPlaying());
            // With nothing to play the index stays -1, which must not reach the list lookups
            // below.
            continue;
        }
        const int index = box->playingIndex();
        if (c.expected >= 0) {
            EXPECT_EQ(index, c.expected);
        }
        // These two stop the test before the index is used: -1 cast to size_t would read far
        // outside both lists. For an expected -2 they also form the main check, together with the
        // clip being present.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(c.present.size()));
        EXPECT_TRUE(c.present[static_cast<size_t>(index)]);
        EXPECT_EQ(source.clip, box->songs[static_cast<size_t>(index)]);
        EXPECT_TRUE(source.isPlaying());
    }
}

const std::vector<bool> kFive(5, true);

// A missing or unreadable number falls back to song 0, while a number outside the list allows any
// song with a clip. In EmptyEntry the saved song 1 has no clip and only entry 2 does, so the
// answer is 2 for every seed.
INSTANTIATE_TEST_SUITE_P(
    Saved, MusicBoxStart,
    ::testing::Values(SongCase{"Missing", [](Store&) {}, kFive, 0},
                      SongCase{"Three", [](Store& s) { s.SetInt(key::kSong, 3); }, kFive, 3},
                      SongCase{"TextTwo", [](Store& s) { s.SetString(key::kSong, "2"); }, kFive, 2},
                      // the menu's random choice saves 0 to 9 as text while five songs exist
                      SongCase{"TextNine", [](Store& s) { s.SetString(key::kSong, "9"); }, kFive, -2},
                      SongCase{"Negative", [](Store& s) { s.SetInt(key::kSong, -4); }, kFive, -2},
                      SongCase{"Huge", [](Store& s) { s.SetInt(key::kSong, 2147483647); }, kFive, -2},
                      SongCase{"NotANumber", [](Store& s) { s.SetString(key::kSong, "loud"); }, kFive, 0},
                      SongCase{"EmptyEntry", [](Store& s) { s.SetInt(key::kSong, 1); },
                               {false, false, true, false}, 2},
                      SongCase{"NoClips", [](Store& s) { s.SetInt(key::kSong, 1); }, {false, false}, -1},
                      SongCase{"NoSongs", [](Store& s) { s.SetInt(key::kSong, 0); }, {}, -1}),
    [](const ::testing::TestParamInfo<SongCase>& param) { return std::string(param.param.name); });

TEST(MusicBox, TheSongChosenBeforeARestartPlaysAfterIt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_music_box_restart";
    // Clears what an interrupted earlier run may have left, so the song found below can only come
    // from this test.
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / Store::kFileName;
    {
        // The inner block ends the first world before the second opens the same file. No save is
        // called here, so the number must have reached the disk by the time that world is gone.
        World world{1};
        world.OpenStore(file);
        // Song 4 differs from the fallback 0, so finding it again proves that the file was read.
        world.store().SetInt(key::kSong, 4);
    }
    World world{1};
    world.OpenStore(file);
    MusicBox* box = nullptr;
    world.Create(Template{"MusicBox", [&](GameObject& root) {
                     root.AddComponent<AudioSource>();
                     box = &root.AddComponent<MusicBox>();
                     for (int i = 0; i < 5; ++i) box->songs.push_back(Silence("song" + std::to_string(i)));
                 }},
                 {}, Quat::Identity());
    world.Frame(kFrame);
    EXPECT_EQ(box->playingIndex(), 4);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
