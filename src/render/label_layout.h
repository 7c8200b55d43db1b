// Lays out the labels over the 3D view each frame so no two overlap and the HUD never covers them.
// Labels come in groups (one crowd's power, "+N" and name tag); a group moves as one, led by its
// first label. Groups are placed by priority, then nearest first: each tries its own spot, then
// small nudges around it; a label with no free spot is hidden. The first group (the player's) is
// always shown and kept on screen, off the HUD when any nudge allows it.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace render {

struct LayoutLabel {
    engine::Rect rect;   // where it would be drawn without a nudge
    int group = 0;       // labels of one group move together; the first in the list leads
    int priority = 0;    // higher groups go first (a group takes its highest)
    float distance = 0;  // then nearer groups first
    // Results.
    engine::Vector2 shift{};
    bool shown = false;
};

// Rects meet when they share more than a sliver; touching edges do not count.
bool RectsOverlap(const engine::Rect& a, const engine::Rect& b);

class LabelLayout {
public:
    // `obstacles`: screen rects no label may cover (HUD panels, the joystick); `screen`: the
    // first group stays inside it.
    void Solve(std::vector<LayoutLabel>& labels, const std::vector<engine::Rect>& obstacles,
               const engine::Rect& screen);

private:
    struct Group {
        int id, priority;
        float distance;
    };
    bool Fits(const engine::Rect& r, const std::vector<engine::Rect>& obstacles, bool inside,
              const engine::Rect& screen) const;
    // The first nudge of `label` that fits (true), searching around `base`.
    bool Place(const LayoutLabel& label, engine::Vector2 base, const std::vector<engine::Rect>& obstacles,
               bool inside, const engine::Rect& screen, engine::Vector2& shift) const;

    std::vector<Group> groups_;
    std::vector<engine::Rect> placed_;
};

}  // namespace render
