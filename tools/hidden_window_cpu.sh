#!/bin/bash
# CPU use of the game window while shown, hidden (unmapped) and shown again, under a private Xvfb
# display. Needs Xvfb, xdotool and bc. 100 ticks/s is one core.
#   tools/hidden_window_cpu.sh build/throng 77
set -u
bin=$1
d=${2:-77}
Xvfb :$d -screen 0 800x1200x24 >/dev/null 2>&1 &
xpid=$!
sleep 1
DISPLAY=:$d "$bin" --demo --seed 7 --size 540x960 --data-dir "$(mktemp -d)" >/dev/null 2>&1 &
gpid=$!
sleep 3
ticks() { awk '{print $14+$15}' /proc/$gpid/stat; }
cpu() {
    local a b
    a=$(ticks)
    sleep 5
    b=$(ticks)
    echo "scale=1; ($b-$a)/5" | bc
}
echo "shown:       $(cpu) ticks/s"
w=$(DISPLAY=:$d xdotool search --pid $gpid | head -1)
DISPLAY=:$d xdotool windowunmap "$w"
sleep 1
echo "hidden:      $(cpu) ticks/s"
DISPLAY=:$d xdotool windowmap "$w"
sleep 1
echo "shown again: $(cpu) ticks/s"
kill $gpid
wait $gpid 2>/dev/null
kill $xpid
wait $xpid 2>/dev/null
