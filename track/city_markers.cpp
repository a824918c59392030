/*
 * Turns the distance left to the next city into banner alerts and level changes. OnFrame advances
 * the level-change timer, then checks the announcement marks, the arrival and the level-change
 * point, in that order. Message texts pass through Filled, which puts in the names and numbers, to
 * Alert, which does nothing without a banner. ChangeLevel acts on the track generator and the
 * obstacle pacing, each only if present.
 */
#include "track/city_markers.h"

#include <string>

#include "common/alert_banner.h"
#include "common/dev_keys.h"
#include "platform/required.h"
#include "platform/world.h"
#include "track/chunk_spawn_test.h"
#include "track/obstacle_handler.h"

namespace qv {

namespace {
constexpr float kDelayCap = 15;
constexpr float kLevelChangeGap = 10;  // seconds before the level may change again
constexpr float kAnnounceAt[] = {100, 50, 20};

void Alert(const Behaviour& asking, const std::string& text, const Color& colour) {
    if (AlertBanner* banner = Required(asking, AlertBanner::instance(asking.world()), "AlertText (the alert banner)"))
        banner->NewAlert(text, colour);
}
// The banner's text of wordId with "{city}" (and "{distance}") filled in.
std::string Filled(std::string text, const std::string& city, const std::string& distance) {
    // Replaces only the first occurrence of each placeholder; one that the text lacks is skipped,
    // so a wording may leave out the distance.
    for (const auto& [name, value] : {std::pair<std::string_view, const std::string&>{"{city}", city},
                                      std::pair<std::string_view, const std::string&>{"{distance}", distance}})
        if (const size_t at = text.find(name); at != std::string::npos) text.replace(at, name.size(), value);
    return text;
}
}  // namespace

std::string CityMarkers::CityAhead(const std::string& city, int distance) const {
    const std::string english = city + " in " + std::to_string(distance) + "km";
    const AlertBanner* banner = AlertBanner::instance(world()).get();
    if (!banner) return english;
    return Filled(banner->Worded("CityAheadID", "{city} in {distance}km"), city, std::to_string(distance));
}

std::string CityMarkers::CityWelcome(const std::string& city) const {
    const AlertBanner* banner = AlertBanner::instance(world()).get();
    if (!banner) return "Welcome to " + city + "!";
    return Filled(banner->Worded("CityWelcomeID", "Welcome to {city}!"), city, std::string());
}

const std::string& CityMarkers::CityName(int index) const {
    static const std::string kNoName;
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index. With 3 names, index 4 gives name 1.
    if (cityNames.messages.empty() || index < 0) return kNoName;
    return cityNames.messages[static_cast<size_t>(index) % cityNames.messages.size()];
}

void CityMarkers::OnFrame() {
    if (delayTimer < kDelayCap) delayTimer += world().time().deltaTime();

    for (float at : kAnnounceAt) {
        if (distanceToNextCity == at) {
            // The distance stays put for several frames: the text is made once for it.
            if (announcedCity_ != nextCity || announcedDistance_ != at) {
                announcement_ = CityAhead(CityName(nextCity), static_cast<int>(at));
                announcedCity_ = nextCity;
                announcedDistance_ = at;
            }
            // Sent again on every frame the distance rests on a mark; only building the text is
            // saved.
            Alert(*this, announcement_, messageColour);
        }
    }
    // The welcome must read the name before nextCity moves on. Resetting the distance to 150 keeps
    // the next frame from welcoming again.
    if (distanceToNextCity <= 0) {
        Alert(*this, CityWelcome(CityName(nextCity)), messageColour);
        distanceToNextCity = kCityDistance;
        nextCity += 1;
        citiesReached += 1;
    }
    ChunkSpawnTest* generator = Required(*this, ChunkSpawnTest::instance(world()), "ChunkSpawnTest (the track generator)");
    // The distance can equal maxChunks for many frames. ChangeLevel zeroes delayTimer, so the
    // frames that follow fail the gap test instead of skipping through the levels.
    if (generator && distanceToNextCity == static_cast<float>(generator->maxChunks) &&
        delayTimer > kLevelChangeGap)
        ChangeLevel();
    if (world().input().GetKeyDown(dev_key::kChangeLevel)) ChangeLevel();
}

void CityMarkers::ChangeLevel() {
    delayTimer = 0;
    // With 3 level sets the level runs 0, 1, 2, 0; with none it stays 0.
    if (ChunkSpawnTest* generator = Required(*this, ChunkSpawnTest::instance(world()), "ChunkSpawnTest (the track generator)"))
        generator->level = generator->level + 1 < static_cast<int>(generator->levelSets.size()) ? generator->level + 1 : 0;
    if (ObstacleHandler* handler = Required(*this, ObstacleHandler::instance(world()), "ObstacleHandler (the obstacle pacing)")) handler->CityChanged();
}

}  // namespace qv
