#!/usr/bin/env python3
"""Turns the headless stage lines of a balance run into a CSV, a table per band of levels and charts.

Usage: balance_report.py OUT_DIR SEED...
Reads OUT_DIR/raw/seed_<SEED>.jsonl (the JSON lines of `throng --headless`), writes OUT_DIR/stages.csv,
OUT_DIR/bands.csv, OUT_DIR/report.txt and the PNG charts, and prints the table on stdout.

Money: "reward" is what the results screens paid, "money" the balance after them. Upgrades are bought
on the start screen, between the previous stage's balance and this stage's match, so a stage spent
previous money + reward - money (from the second stage of a seed on; a "spent" field wins if present).
"""

import csv
import json
import os
import subprocess
import sys

BAND = 20

# Known columns first, in the order of the stage line; anything newer follows in order of appearance.
KNOWN_COLUMNS = [
    "stage", "level", "section", "result", "seconds", "frames", "kills", "place", "neutrals", "power",
    "bot_power", "rating", "money", "reward", "upgrades_speed", "upgrades_radius", "upgrades_start",
]


def flatten(line, prefix=""):
    flat = {}
    for key, value in line.items():
        name = prefix + key
        if isinstance(value, dict):
            flat.update(flatten(value, name + "_"))
        elif isinstance(value, bool):
            flat[name] = "true" if value else "false"
        else:
            flat[name] = value
    return flat


def read_seed(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for text in f:
            text = text.strip()
            if not text:
                continue
            try:
                line = json.loads(text)
            except json.JSONDecodeError:
                continue  # a line cut short by a failed run
            if isinstance(line, dict) and "stage" in line and "result" in line:
                rows.append(flatten(line))
    return rows


def number(row, key):
    value = row.get(key)
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return value
    return None


def target_flag(first, rate):
    """Where a band of levels starting at `first` leaves the target curve, or an empty string."""
    if first == 1:
        return "below 70 %" if rate < 70 else ""
    if rate < 25:
        return "below 25 %"
    if rate > 75:
        return "above 75 %" + (" and 80 %" if first > 40 and rate > 80 else "")
    return ""


def band_table(rows):
    bands = {}
    for row in rows:
        level = number(row, "level")
        if level is None:
            continue
        band = (max(int(level), 1) - 1) // BAND
        played, won = bands.get(band, (0, 0))
        bands[band] = (played + 1, won + (1 if row.get("result") == "win" else 0))
    table = []
    for band in sorted(bands):
        played, won = bands[band]
        first = band * BAND + 1
        rate = 100.0 * won / played
        table.append({"first": first, "last": first + BAND - 1, "stages": played, "wins": won,
                      "rate": rate, "flag": target_flag(first, rate)})
    return table


def money_by_band(rows_by_seed):
    """Per band: (earned, spent), or None when the run has no money fields."""
    if not any(number(r, "reward") is not None for rows in rows_by_seed.values() for r in rows):
        return None
    result = {}
    for rows in rows_by_seed.values():
        previous = None
        for row in rows:
            level, reward, money = number(row, "level"), number(row, "reward"), number(row, "money")
            if level is None:
                continue
            band = (max(int(level), 1) - 1) // BAND
            earned, spent = result.get(band, (0, 0))
            earned += reward or 0
            if number(row, "spent") is not None:
                spent += number(row, "spent")
            elif previous is not None and reward is not None and money is not None:
                spent += max(previous + reward - money, 0)
            result[band] = (earned, spent)
            previous = money
    return result


def mean_by_stage(rows, keys):
    """Per stage number: the mean of each key over the seeds that have it."""
    sums = {}
    for row in rows:
        stage = number(row, "stage")
        if stage is None:
            continue
        entry = sums.setdefault(int(stage), {k: [0.0, 0] for k in keys})
        for k in keys:
            v = number(row, k)
            if v is not None:
                entry[k][0] += v
                entry[k][1] += 1
    out = []
    for stage in sorted(sums):
        values = [sums[stage][k][0] / sums[stage][k][1] if sums[stage][k][1] else None for k in keys]
        out.append((stage, values))
    return out


def write_dat(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        for fields in lines:
            f.write(" ".join("NaN" if v is None else str(v) for v in fields) + "\n")


PLOT_HEAD = """set terminal {terminal} size 1000,600 font ",11"
set output "{png}"
set grid ytics
set key top right
"""


def gnuplot(out_dir, name, script, terminal):
    """Runs one gnuplot script in OUT_DIR (file names in scripts are relative, never user text)."""
    path = os.path.join(out_dir, name + ".gp")
    with open(path, "w", encoding="utf-8") as f:
        f.write(PLOT_HEAD.format(terminal=terminal, png=name + ".png") + script)
    done = subprocess.run(["gnuplot", name + ".gp"], cwd=out_dir, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        raise RuntimeError("gnuplot failed on " + name + ".gp")


def pick_terminal():
    done = subprocess.run(["gnuplot", "-e", "set terminal"], capture_output=True, text=True)
    return "pngcairo" if "pngcairo" in done.stdout + done.stderr else "png"


def draw(out_dir, rows, rows_by_seed, table, money, seeds):
    terminal = pick_terminal()
    charts = []

    write_dat(os.path.join(out_dir, "winrate.dat"),
              [(t["first"], "{}-{}".format(t["first"], t["last"]), round(t["rate"], 1)) for t in table])
    last = table[-1]["last"] if table else BAND
    gnuplot(out_dir, "winrate", f"""set title "Win rate per band of {BAND} levels ({len(seeds)} seeds)"
set xlabel "levels"
set ylabel "won (%)"
set yrange [0:100]
set xrange [0:{last}]
set style fill solid 0.6 border -1
set boxwidth {BAND * 0.8}
set xtics rotate by -45 ({", ".join('"{}-{}" {}'.format(t["first"], t["last"], t["first"] + BAND / 2) for t in table[::2])})
set object 1 rect from {BAND},25 to {last},75 fc rgb "#2e8b57" fillstyle transparent solid 0.12 noborder behind
set arrow 1 from 0,70 to {BAND},70 nohead front lc rgb "#1b5e20" lw 3
set label 1 "at least 70 %" at {BAND * 0.5},66 center front tc rgb "#1b5e20"
set label 2 "25 % to 75 %" at {last},77 right front tc rgb "#1b5e20"
plot "winrate.dat" using ($1+{BAND / 2}):3 with boxes lc rgb "#3b6fb6" title "won", \\
     "" using ($1+{BAND / 2}):3:(sprintf("%d", $3)) with labels offset 0,0.7 notitle, \\
     NaN with lines lc rgb "#2e8b57" lw 8 title "target"
""", terminal)
    charts.append("winrate.png")

    if money is not None:
        write_dat(os.path.join(out_dir, "money.dat"),
                  [(b * BAND + 1, money[b][0], money[b][1]) for b in sorted(money)])
        gnuplot(out_dir, "money", f"""set title "Money per band of {BAND} levels (all seeds)"
set xlabel "levels (first of the band)"
set ylabel "money"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.7 border -1
set xtics rotate by -45
plot "money.dat" using 2:xtic(1) title "earned" lc rgb "#d4a017", \\
     "" using 3 title "spent" lc rgb "#b03a2e"
""", terminal)
        charts.append("money.png")

    upgrade_keys = sorted({k for r in rows for k in r if k.startswith("upgrades_")})
    if upgrade_keys:
        means = mean_by_stage(rows, upgrade_keys)
        write_dat(os.path.join(out_dir, "upgrades.dat"), [(s,) + tuple(v) for s, v in means])
        lines = ", \\\n     ".join(
            '"upgrades.dat" using 1:{} with lines lw 2 title "{}"'.format(i + 2, k[len("upgrades_"):])
            for i, k in enumerate(upgrade_keys))
        gnuplot(out_dir, "upgrades", f"""set title "Upgrade levels over stages (mean of {len(seeds)} seeds)"
set xlabel "stage"
set ylabel "upgrade level"
set key top left
plot {lines}
""", terminal)
        charts.append("upgrades.png")

    # Every seed's stage as a point: the player's power after a win, the strongest bot's whenever one
    # is left (a beaten crowd reads 0 or 1 and would only pile up at the foot of the log scale).
    write_dat(os.path.join(out_dir, "power.dat"),
              [(number(r, "stage"), number(r, "power") if r.get("result") == "win" else None,
                number(r, "bot_power") or None) for r in rows])
    has_bot = any(number(r, "bot_power") is not None for r in rows)
    bot_line = (', \\\n     "" using 1:3 with points pt 7 ps 0.35 lc rgb "#b03a2e" title "strongest bot"'
                if has_bot else "")
    gnuplot(out_dir, "power", f"""set title "Power at the end of each stage ({len(seeds)} seeds)"
set xlabel "stage"
set ylabel "power"
set logscale y
set key top left
plot "power.dat" using 1:2 with points pt 7 ps 0.35 lc rgb "#3b6fb6" title "player (won)"{bot_line}
""", terminal)
    charts.append("power.png")
    return charts


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: balance_report.py OUT_DIR SEED...\n")
        return 2
    out_dir, seeds = argv[1], argv[2:]
    rows_by_seed = {}
    for seed in seeds:
        path = os.path.join(out_dir, "raw", "seed_{}.jsonl".format(seed))
        rows_by_seed[seed] = read_seed(path) if os.path.exists(path) else []
    rows = [dict(r, seed=int(s)) for s, seed_rows in rows_by_seed.items() for r in seed_rows]

    columns = ["seed"] + KNOWN_COLUMNS
    for row in rows:
        for key in row:
            if key not in columns:
                columns.append(key)
    with open(os.path.join(out_dir, "stages.csv"), "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=columns, restval="", lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)

    table = band_table(rows)
    money = money_by_band(rows_by_seed)
    with open(os.path.join(out_dir, "bands.csv"), "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(["first_level", "last_level", "stages", "wins", "win_percent", "earned", "spent",
                         "off_target"])
        for t in table:
            band = (t["first"] - 1) // BAND
            earned, spent = money.get(band, ("", "")) if money is not None else ("", "")
            writer.writerow([t["first"], t["last"], t["stages"], t["wins"], round(t["rate"], 1), earned, spent,
                             t["flag"]])

    report = ["{:>9}  {:>6}  {:>5}  {:>6}  {}".format("levels", "stages", "wins", "win %", "target")]
    for t in table:
        report.append("{:>9}  {:>6}  {:>5}  {:>6.1f}  {}".format(
            "{}-{}".format(t["first"], t["last"]), t["stages"], t["wins"], t["rate"], t["flag"] or "ok"))
    off = [t for t in table if t["flag"]]
    wins = sum(t["wins"] for t in table)
    report.append("")
    report.append("{} stages over {} seeds, {} won ({:.1f} %); {} of {} bands off target".format(
        len(rows), len(seeds), wins, 100.0 * wins / len(rows) if rows else 0.0, len(off), len(table)))
    charts = draw(out_dir, rows, rows_by_seed, table, money, seeds) if rows else []
    report.append("charts: " + (", ".join(charts) if charts else "none (no stages)"))
    text = "\n".join(report) + "\n"
    with open(os.path.join(out_dir, "report.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
