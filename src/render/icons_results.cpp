// Icons of the results screens, drawn by code (see icons.h).
#include "render/icons.h"

namespace render {

void AddResultsIcons(std::vector<IconDef>& out) {
    (void)out;
}

}  // namespace render
