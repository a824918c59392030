#pragma once
// The run's journey from city to city: counts the chunks (called "km") to the
// next city, announces it at 100, 50 and 20, welcomes the player on arrival,
// and changes the level fifteen units before the city so the new look begins
// about where the city is reached.

#include "common/alert_text_messages.h"
#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class CityMarkers : public Behaviour {
public:
    static const Ref<CityMarkers>& instance(const World& world) { return InstancesOf(world).Get<CityMarkers>(); }

    // Units (chunks) left to the next city; whole numbers only. Lowered by the
    // track generator for every chunk it removes.
    float distanceToNextCity = 150;
    // City names in the order they are reached; after the last one the list starts again.
    AlertTextMessages cityNames;
    // Index into cityNames.messages of the next city; only grows.
    int nextCity = 0;
    // Shadow colour of every announcement.
    Color messageColour{0.2f, 0.8f, 1, 1};
    // Seconds since the last level change, counted up to 15 only.
    float delayTimer = 0;

    // Tallies for the run report (not read by the game).
    int citiesReached = 0;

    // Creation: registers the instance.
    void OnCreate() override { InstancesOf(world()).Set<CityMarkers>(this); }
    // Start-up: the first city of the list is next.
    void OnStart() override { nextCity = 0; }
    // Per frame: announcements, arrival, level change, development key B.
    void OnFrame() override;

    // Switches the generator to the next level set (wrapping), arms the boss
    // and narrows the obstacle spacing.
    void ChangeLevel();

    // Name of the city at an index of the journey; the list repeats past its end.
    const std::string& CityName(int index) const;

    static constexpr float kCityDistance = 150;

private:
    // The announcements in the player's language: "Dune in 50km", "Welcome to Dune!".
    std::string CityAhead(const std::string& city, int distance) const;
    std::string CityWelcome(const std::string& city) const;

    // The last announcement made, for the city and distance it names.
    std::string announcement_;
    int announcedCity_ = -1;
    float announcedDistance_ = -1;
};

}  // namespace qv
