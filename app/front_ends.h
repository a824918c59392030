#pragma once
// Picks the session's front end: headless, or the window when this build has one.

#include <functional>
#include <memory>
#include <string>

namespace qv {

class World;
class FrontEnd;
class StartupTrace;
struct Options;

// The headless front end, or the window; nullptr with error when it cannot open.
std::unique_ptr<FrontEnd> OpenFrontEnd(World& world, const Options& options, StartupTrace& trace,
                                       std::string& error);
// The window's chores before each frame: the songs, rendered only once the first frame is on
// screen (on two cores the rendering would take one from that frame). A song asked for
// earlier starts when it is in. Headless runs have none.
std::function<void()> SongChores(World& world, const Options& options);

}  // namespace qv
