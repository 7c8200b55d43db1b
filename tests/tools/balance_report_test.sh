#!/usr/bin/env bash
# The balance report on a tiny run: CSV header and rows, the table, the charts, and a failed run's exit.
# Usage: balance_report_test.sh THRONG_BINARY
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
report="$here/../../tools/balance-report"
throng="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$report" --stages 5 --seeds 2 --out "$tmp/out" --throng "$throng" >"$tmp/stdout" 2>"$tmp/stderr" \
  || { cat "$tmp/stderr" >&2; fail "the report failed on a good run"; }

header="$(head -n 1 "$tmp/out/stages.csv")"
case "$header" in
  seed,stage,level,section,result,seconds,frames,kills,place,neutrals,power,bot_power,*) ;;
  *) fail "unexpected CSV header: $header" ;;
esac
rows=$(( $(wc -l <"$tmp/out/stages.csv") - 1 ))
[ "$rows" -eq 10 ] || fail "expected 10 stage rows (5 stages x 2 seeds), got $rows"
for seed in 1 2; do
  n=$(grep -c "^$seed," "$tmp/out/stages.csv" || true)
  [ "$n" -eq 5 ] || fail "seed $seed has $n rows"
done
# Every row has as many fields as the header: fields a build does not print are left empty.
awk -F, -v want="$(awk -F, 'NR == 1 { print NF }' "$tmp/out/stages.csv")" \
  'NF != want { exit 1 }' "$tmp/out/stages.csv" || fail "a row's field count differs from the header's"

for png in winrate power; do
  f="$tmp/out/$png.png"
  [ -s "$f" ] || fail "missing chart $png.png"
  [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')" = "89504e47" ] || fail "$png.png is not a PNG"
done
grep -q "levels  stages   wins   win %" "$tmp/stdout" || fail "no band table on stdout"
grep -Eq "^ +1-20 +10 +[0-9]+ " "$tmp/stdout" || fail "no row for levels 1-20: $(cat "$tmp/stdout")"

# A build with the economy: nested upgrades become columns, money earned and spent is drawn. The
# second stage spent 100 + 50 - 30 = 120 on the start screen.
cat >"$tmp/economy" <<'STUB'
#!/bin/sh
echo '{"stage":1,"level":1,"section":0,"result":"win","power":20,"bot_power":0,"money":100,"reward":100,"upgrades":{"speed":0,"radius":0,"start":0}}'
echo '{"stage":2,"level":2,"section":0,"result":"fail","power":1,"bot_power":40,"money":30,"reward":50,"upgrades":{"speed":1,"radius":2,"start":0}}'
echo '{"stage":3,"level":41,"section":1,"result":"win","power":90,"bot_power":0,"money":30,"reward":0,"upgrades":{"speed":1,"radius":2,"start":0}}'
echo '{"stage":4,"level":42,"section":1,"result":"win","power":95,"bot_power":0,"money":30,"reward":0,"upgrades":{"speed":1,"radius":2,"start":0}}'
echo '{"stages":4,"wins":3,"money_earned":150}'
STUB
chmod +x "$tmp/economy"
"$report" --stages 2 --seeds 1 --out "$tmp/eco" --throng "$tmp/economy" >"$tmp/eco_stdout" 2>&1 \
  || { cat "$tmp/eco_stdout" >&2; fail "the report failed on an economy build"; }
python3 - "$tmp/eco" <<'PY' || fail "economy columns"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1] + "/stages.csv")))
assert len(rows) == 4, rows
assert [r["upgrades_radius"] for r in rows] == ["0", "2", "2", "2"], rows
assert rows[1]["bot_power"] == "40" and rows[0]["kills"] == "", rows
bands = list(csv.DictReader(open(sys.argv[1] + "/bands.csv")))
assert [(b["first_level"], b["stages"], b["wins"]) for b in bands] == [("1", "2", "1"), ("41", "2", "2")], bands
assert (bands[0]["earned"], bands[0]["spent"], bands[0]["win_percent"]) == ("150", "120", "50.0"), bands
assert bands[0]["off_target"] == "below 70 %", bands
assert bands[1]["off_target"] == "above 75 % and 80 %", bands
PY
grep -q "41-60.*above 75 %" "$tmp/eco_stdout" || fail "the table does not flag levels 41-60"
for png in money upgrades; do [ -s "$tmp/eco/$png.png" ] || fail "missing chart $png.png"; done

# A game binary that fails must fail the report.
printf '#!/bin/sh\necho "{\\"stage\\":1,\\"level\\":1,\\"result\\":\\"win\\"}"\nexit 3\n' >"$tmp/broken"
chmod +x "$tmp/broken"
if "$report" --stages 1 --seeds 1 --out "$tmp/broken_out" --throng "$tmp/broken" >/dev/null 2>&1; then
  fail "a failing game run was reported as success"
fi
# Bad arguments are refused before anything runs.
if "$report" --stages 0 --out "$tmp/x" --throng "$throng" >/dev/null 2>&1; then fail "--stages 0 accepted"; fi
[ ! -e "$tmp/x" ] || fail "a refused run wrote files"
echo "balance report: ok"
