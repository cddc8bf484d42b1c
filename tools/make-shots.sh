#!/bin/sh
# make-shots.sh -- the pictures of the README and docs/pictures.md: screenshots taken by the replay runner on a
# showcase stage, and the status panel drawn by the game's own routine
#   tools/make-shots.sh [BUILD_DIR]     (default build); writes docs/*.png
set -eu
cd "$(dirname "$0")/.."
replay="${1:-build}/vortane-replay"
contactsheet="${1:-build}/vortane-contactsheet"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for f in data/*; do ln -s "$PWD/$f" "$data/"; done
rm -f "$data"/stage*.dat "$data"/save.dat
cp tests/fixtures/showcase/stage*.dat "$data/"
mkdir -p docs

# The title menu, with the cursor moved to CONTINUE.
printf '40 -\n10 Down\n20 -\n' | "$replay" --data "$data" --shot 60:docs/title.png -

# Stage 1 of the showcase: every kind of object. Play starts at frame 108. A walker on a
# hazard blasts at once; Z flips gravity; after landing on the ceiling the player walks
# left onto the switch (the gates turn) and on into the hazard under the key.
printf '108 -\n1 Z\n110 -\n300 Left\n' | "$replay" --data "$data" --stage 1 \
  --shot 107:docs/play-gravity-down.png \
  --shot 126:docs/flip-squeeze.png --shot 185:docs/play-gravity-up.png -
printf '108 -\n200 Left\n200 -\n' | "$replay" --data "$data" --stage 1 --state /dev/null \
  --shot 118:docs/blast.png --shot 148:docs/gate-turn.png --shot 231:docs/miss.png -

# The last stage cleared: the stage-clear picture, then the ending's pan.
printf '108 -\n20 Right\n2000 -\n' | "$replay" --data "$data" --stage 50 \
  --shot 126:docs/stage-clear.png --shot 900:docs/ending.png -

# The status panel with 3 of 5 keys, 7 flips, the meter at 99.9 and ultimate at 50.
"$contactsheet" data "$data/sheet.png" --panel docs/status-panel.png
