#!/usr/bin/env bash
# tools/make-models writes exactly the committed data/models/, and twice the same bytes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
make="$here/../../tools/make-models"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$make" --check "$here/../../data/models"
"$make" "$tmp/a"
"$make" "$tmp/b"
cmp -s <(cat "$tmp"/a/*.glb) <(cat "$tmp"/b/*.glb) || { echo "FAIL: two runs differ" >&2; exit 1; }
# A changed file is named.
cp "$tmp"/a/*.glb "$tmp/b/"
printf 'x' >>"$tmp/b/plain.glb"
if out="$("$make" --check "$tmp/b")"; then echo "FAIL: a changed model passed" >&2; exit 1; fi
grep -q "plain.glb" <<<"$out" || { echo "FAIL: the changed model is not named: $out" >&2; exit 1; }
echo "ok"
