// Icons of the hud screens, drawn by code (see icons.h).
#include "render/icons.h"

namespace render {

void AddHudIcons(std::vector<IconDef>& out) {
    (void)out;
}

}  // namespace render
