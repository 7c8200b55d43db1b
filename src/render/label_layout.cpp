/*
 * Finds a shift for each label that keeps it clear of obstacles and other labels, and hides labels
 * that find no room. Solve gathers the labels into groups, sorts the groups and places them
 * greedily: what is placed stays put, and later labels have to fit around it. Place searches
 * outwards from a starting shift and asks Fits about each candidate, which checks it against the
 * placed_ list that Solve fills as it goes. So the order of the groups, and of the labels in the
 * input, decides who gets room.
 */
#include "render/label_layout.h"

#include <algorithm>
#include <array>

namespace render {

namespace {

// Nudges in steps of the label's own size: up first (labels stand above their crowd), then down
// and sideways, at most three steps away so a label stays beside what it names.
struct Step {
    float x, y;
};
// The order is the preference: Place tries all eight directions on one ring before it goes to the
// next, so a near place wins over a far one.
constexpr std::array<Step, 8> kDirections{
    {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
constexpr int kRings = 3;
constexpr int kFirstRings = 8;  // the player's count goes further to clear the HUD
// A label of 100 by 20 moves 55 sideways or 11 up or down per ring.
constexpr float kStepOfSize = 0.55f;
constexpr float kGap = 2;  // pixels kept between two labels

engine::Rect Shifted(const engine::Rect& r, engine::Vector2 s) {
    return {r.x + s.x, r.y + s.y, r.width, r.height};
}

bool Inside(const engine::Rect& r, const engine::Rect& screen) {
    return r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.x + screen.width &&
           r.y + r.height <= screen.y + screen.height;
}

}  // namespace

bool RectsOverlap(const engine::Rect& a, const engine::Rect& b) {
    // Rectangles that only touch, or overlap by no more than this, count as apart. Without it,
    // rounding could reject labels set exactly side by side.
    constexpr float kSliver = 0.01f;
    return a.x + a.width - kSliver > b.x && b.x + b.width - kSliver > a.x && a.y + a.height - kSliver > b.y &&
           b.y + b.height - kSliver > a.y;
}

bool LabelLayout::Fits(const engine::Rect& r, const std::vector<engine::Rect>& obstacles, bool inside,
                       const engine::Rect& screen) const {
    if (inside && !Inside(r, screen)) return false;
    // The gap applies to placed labels only; obstacles are tested with the bare rectangle and may
    // be touched.
    const engine::Rect padded{r.x - kGap, r.y - kGap, r.width + 2 * kGap, r.height + 2 * kGap};
    for (const engine::Rect& p : placed_)
        if (RectsOverlap(padded, p)) return false;
    for (const engine::Rect& o : obstacles)
        if (RectsOverlap(r, o)) return false;
    return true;
}

// Tries base first, then the rings around it. shift is written only on success.
bool LabelLayout::Place(const LayoutLabel& label, engine::Vector2 base,
                        const std::vector<engine::Rect>& obstacles, bool inside, const engine::Rect& screen,
                        engine::Vector2& shift) const {
    if (Fits(Shifted(label.rect, base), obstacles, inside, screen)) {
        shift = base;
        return true;
    }
    const float sx = label.rect.width * kStepOfSize, sy = label.rect.height * kStepOfSize;
    for (int ring = 1; ring <= (inside ? kFirstRings : kRings); ++ring) {
        const float k = static_cast<float>(ring);
        for (const Step& d : kDirections) {
            const engine::Vector2 s{base.x + d.x * sx * k, base.y + d.y * sy * k};
            if (Fits(Shifted(label.rect, s), obstacles, inside, screen)) {
                shift = s;
                return true;
            }
        }
    }
    return false;
}

void LabelLayout::Solve(std::vector<LayoutLabel>& labels, const std::vector<engine::Rect>& obstacles,
                        const engine::Rect& screen) {
    groups_.clear();
    placed_.clear();
    for (LayoutLabel& l : labels) {
        l.shown = false;
        l.shift = {};
        auto g =
            std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) { return x.id == l.group; });
        if (g == groups_.end())
            groups_.push_back({l.group, l.priority, l.distance});
        else
            *g = {g->id, std::max(g->priority, l.priority), std::min(g->distance, l.distance)};
    }
    // std::sort does not keep the order of equal items, so the id, unique in this list, settles
    // ties and the same input gives the same layout.
    std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.id < b.id;
    });
    for (size_t gi = 0; gi < groups_.size(); ++gi) {
        const bool first = gi == 0;
        bool led = false;
        engine::Vector2 groupShift{};
        for (LayoutLabel& l : labels) {
            if (l.group != groups_[gi].id) continue;
            engine::Vector2 shift{};
            // The first label of the group in input order leads. The others start from its shift,
            // so the group moves together.
            if (!led) {
                led = true;
                if (!Place(l, {}, obstacles, first, screen, shift)) {
                    if (!first) break;  // the group's leader has no room: the whole group waits
                    // The player's count is always shown: on screen, over the HUD if it must.
                    const engine::Rect r = l.rect;
                    // std::clamp needs its lower limit not to exceed the upper one, which the
                    // inner max ensures for a label wider than the screen. With a screen from 0 to
                    // 100, a label at 90 of width 30 gets a shift of -20.
                    shift.x =
                        std::clamp(r.x, screen.x, std::max(screen.x, screen.x + screen.width - r.width)) -
                        r.x;
                    shift.y =
                        std::clamp(r.y, screen.y, std::max(screen.y, screen.y + screen.height - r.height)) -
                        r.y;
                }
                groupShift = shift;
            } else if (!Place(l, groupShift, obstacles, false, screen, shift)) {
                // A follower without room stays hidden alone; the rest of the group is still
                // tried.
                continue;
            }
            l.shift = shift;
            l.shown = true;
            placed_.push_back(Shifted(l.rect, shift));
        }
    }
}

}  // namespace render
