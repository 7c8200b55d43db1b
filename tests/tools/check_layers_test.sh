#!/usr/bin/env bash
# tools/check-layers on small trees: a clean one passes; each kind of wrong include is named as
# `file:line: layer -> layer` with exit 1; and the checkout itself is clean.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../../tools/check-layers"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree() {  # a fresh tree with one file per layer pair that is allowed
  rm -rf "$tmp/src" && mkdir -p "$tmp/src"/{engine,crowd,arena,render,platform/desktop,platform/web,app}
  printf '#pragma once\n#include <string>\n' >"$tmp/src/engine/math.h"
  printf '#include "engine/math.h"\n#include "math.h"\n' >"$tmp/src/engine/math.cpp"
  printf '#include "engine/math.h"\n' >"$tmp/src/crowd/health.h"
  printf '#include "crowd/health.h"\n#include "engine/math.h"\n' >"$tmp/src/arena/player.h"
  printf '#include "arena/player.h"\n#include <stb_truetype.h>\n' >"$tmp/src/render/scene.cpp"
  printf '#include <SDL2/SDL.h>\n#include "render/scene.cpp"\n' >"$tmp/src/platform/desktop/window.cpp"
  printf '#include <emscripten/html5.h>\n' >"$tmp/src/platform/web/page.cpp"
  printf '#include "platform/desktop/window.cpp"\n#include <emscripten.h>\n' >"$tmp/src/app/main.cpp"
}

tree
out="$("$check" "$tmp/src")" || fail "a clean tree fails: $out"
[ -z "$out" ] || fail "a clean tree prints: $out"

# planted line -> the expected report
cases=(
  "engine/math.h|#include \"arena/player.h\"|engine/math.h:3: engine -> arena"
  "crowd/health.h|#include \"../arena/player.h\"|crowd/health.h:2: crowd -> arena"
  "crowd/health.h|#include <app/main.cpp>|crowd/health.h:2: crowd -> app"
  "render/scene.cpp|#include <SDL2/SDL_video.h>|render/scene.cpp:3: render -> SDL"
  "arena/player.h|#include <emscripten.h>|arena/player.h:3: arena -> emscripten"
  "platform/web/page.cpp|#include \"platform/desktop/window.cpp\"|platform/web/page.cpp:2: platform/web -> platform/desktop"
  "arena/player.h|float a = std::sin(t);|arena/player.h:3: std::sin"
  "engine/math.cpp|return std::atan2 (y, x) + cosf(x);|engine/math.cpp:3: std::atan2"
  "crowd/health.h|x = exp(2);|crowd/health.h:2: exp"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  tree
  printf '%s\n' "$line" >>"$tmp/src/$file"
  set +e
  out="$("$check" "$tmp/src")"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "$file with '$line' exits $rc, not 1"
  [ "$out" = "$want" ] || fail "$file with '$line' prints '$out', not '$want'"
done

out="$("$check")" || fail "the checkout has upward includes:
$out"
echo "check-layers: clean tree, ${#cases[@]} planted faults, the checkout: all as expected"
