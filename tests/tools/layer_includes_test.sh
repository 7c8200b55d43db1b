#!/usr/bin/env bash
# The build itself refuses an upward include: with a layer's include root (as its library compiles),
# a header of that layer or a lower one is found and one of an upper layer is not.
# Usage: layer_includes_test.sh CXX LAYER_INCLUDE_ROOT
set -euo pipefail
cxx="$1"
root="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
compiles() {  # layer, header
  printf '#include "%s"\n' "$2" | "$cxx" -std=c++20 -fsyntax-only -I "$root/$1" -x c++ - 2>/dev/null
}
compiles engine engine/math.h || fail "the engine does not see its own headers"
compiles arena crowd/health.h || fail "the arena does not see the crowd's headers"
compiles ui ui/ui_layout.h || fail "the UI does not see its own layout records"
for c in "engine arena/player.h" "engine frame/game_manager.h" "crowd persistence/player_account.h" \
         "frame arena/stage_progress_manager.h" "frame services/events_manager.h" "ui content/main_scene.h"; do
  read -r layer header <<<"$c"
  if compiles "$layer" "$header"; then fail "$layer compiles with #include \"$header\""; fi
done
echo "layer include roots: lower headers found, upper ones refused"
