/*
 * Turns a ghost's path into text and back, and finds the placement at a given moment. The parser
 * accepts only complete lines in time order, and the lookup relies on that order for its binary
 * search.
 */
#include "daily/ghost_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/number_text.h"

namespace qv {

namespace {

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// Moves at forward only on success. Infinity and NaN are refused, since they would break the time
// order and the blending.
template <class Number>
bool ReadNumber(const char*& at, const char* end, Number& out) {
    while (at < end && *at == ' ') ++at;
    const auto [next, status] = FromChars(at, end, out);
    if (status != std::errc() || !std::isfinite(out)) return false;
    at = next;
    return true;
}

}  // namespace

std::string GhostPathText(const std::vector<GhostPlacement>& path) {
    std::string text;
    char line[256];
    for (const GhostPlacement& p : path) {
        // 17 digits bring a double back exactly, as 9 do for a float.
        std::snprintf(line, sizeof line, "%.17g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", p.seconds, p.position.x,
                      p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
        text += line;
    }
    return text;
}

bool ParseGhostPath(const std::string& text, std::vector<GhostPlacement>& path, std::string& error) {
    path.clear();
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        const char* lineEnd = std::find(at, end, '\n');
        if (lineEnd == end) return Fail(error, "ghost path ends inside a line");
        GhostPlacement p;
        float* floats[] = {&p.position.x, &p.position.y, &p.position.z, &p.rotation.x,
                           &p.rotation.y, &p.rotation.z, &p.rotation.w};
        bool read = ReadNumber(at, lineEnd, p.seconds);
        for (float* f : floats) read = read && ReadNumber(at, lineEnd, *f);
        // Reading must stop exactly at the line's end, so a ninth number or a trailing space is
        // refused too.
        if (!read || at != lineEnd)
            return Fail(error, "ghost path line " + std::to_string(path.size() + 1) + " is not 8 numbers");
        // Equal times pass; only a step backwards is refused.
        if (!path.empty() && p.seconds < path.back().seconds)
            return Fail(error, "ghost path goes back in time at line " + std::to_string(path.size() + 1));
        path.push_back(p);
        at = lineEnd + 1;
    }
    if (path.empty()) return Fail(error, "ghost path is empty");
    return true;
}

GhostPlacement GhostPlacementAt(const std::vector<GhostPlacement>& path, double seconds) {
    if (path.empty()) return {};
    // Finds the first frame later than seconds. Among frames with equal times the last one
    // therefore becomes a, and a moment before the first frame gives the first placement.
    const auto after = std::upper_bound(path.begin(), path.end(), seconds,
                                        [](double s, const GhostPlacement& p) { return s < p.seconds; });
    if (after == path.begin()) return path.front();
    if (after == path.end()) return path.back();
    const GhostPlacement& a = *(after - 1);
    const GhostPlacement& b = *after;
    const double span = b.seconds - a.seconds;
    // With frames at 1.0 and 1.5 s, a lookup at 1.2 gives t = 0.2 / 0.5 = 0.4; at exactly 1.0 it
    // gives 0, that frame's own placement.
    const float t = span > 0 ? static_cast<float>((seconds - a.seconds) / span) : 1.0f;
    return {seconds, Lerp(a.position, b.position, t), Slerp(a.rotation, b.rotation, t)};
}

}  // namespace qv
