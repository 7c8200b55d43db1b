// Icons of the shop screens, drawn by code (see icons.h).
#include "render/icons.h"

namespace render {

void AddShopIcons(std::vector<IconDef>& out) {
    (void)out;
}

}  // namespace render
