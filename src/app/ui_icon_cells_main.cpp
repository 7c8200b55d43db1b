// The UI atlas's icon cells, painted at build time with the game's icon code, for the browser's
// data package: the page copies them into its atlas instead of painting them at every start.
// Usage: throng_ui_icon_cells FONT OUT_FILE
#include <cstdio>
#include <fstream>
#include <vector>

#include "render/ui_atlas.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: throng_ui_icon_cells FONT OUT_FILE\n");
        return 2;
    }
    render::UiAtlas atlas;
    atlas.Build(argv[1]);
    const std::vector<uint8_t> cells = atlas.IconCells();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(cells.data()), static_cast<std::streamsize>(cells.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "throng_ui_icon_cells: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
