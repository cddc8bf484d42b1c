#!/bin/sh
# prove-stages.sh -- the solver's proofs for the stages: each stage's fewest actions and flips,
# and the necessity checks of tests/fixtures/necessity/stageNN.txt, recomputed on today's files
#   tools/prove-stages.sh [-b BUILD_DIR] [-s SECONDS] [STAGE...]   (default build, 1800, 1 to 50)
#   tools/prove-stages.sh -p      only redraw docs/stages-proof.md, no search (after a merge)
# Writes each stage's line into tests/fixtures/necessity/minima.txt and its verdicts back into
# its stageNN.txt, then redraws docs/stages-proof.md from both. Long: run it outside CI,
# one stage or a few at a time while designing; SECONDS caps each search's processor time.
# The page's part from the marker line below on is written by hand and kept as it is.
set -eu
cd "$(dirname "$0")/.."
build=build
seconds=1800
page_only=no
while getopts b:s:p option; do
  case $option in
  b) build=$OPTARG ;;
  s) seconds=$OPTARG ;;
  p) page_only=yes ;;
  *) echo "usage: tools/prove-stages.sh [-b BUILD_DIR] [-s SECONDS] [-p] [STAGE...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
solve="$build/vortane-solve"
stages=${*:-$(seq 1 50)}
folder=tests/fixtures/necessity
minima=$folder/minima.txt
page=docs/stages-proof.md
marker='<!-- Written by hand from here on: tools/prove-stages.sh keeps this part as it is. -->'
mkdir -p "$folder"
touch "$minima"
if [ "$page_only" = yes ]; then
  stages=
else
  [ -x "$solve" ] || { echo "no $solve: cmake --build $build --target vortane-solve" >&2; exit 2; }
fi

for stage in $stages; do
  nn=$(printf %02d "$stage")
  hash=$("$solve" --stage "$stage" --stage-hash)
  line=$("$solve" --stage "$stage" --prove --budget 1000000000 --seconds "$seconds" || true)
  echo "$line"
  grep -v "^stage $nn " "$minima" > "$minima.new" || true
  echo "$line  stage file $hash" >> "$minima.new"
  sort "$minima.new" > "$minima"
  rm -f "$minima.new"
  if [ -f "$folder/stage$nn.txt" ]; then
    "$solve" --stage "$stage" --necessity-dir "$folder" --budget 1000000000 --seconds "$seconds" || true
  fi
done

# The page the designers read: the hand-written part below the marker survives the redraw.
kept=$(mktemp)
if [ -f "$page" ] && grep -qxF "$marker" "$page"; then
  awk -v marker="$marker" 'found || $0 == marker { found = 1; print }' "$page" > "$kept"
else
  { echo "$marker"; echo; echo "## Notes"; echo; } > "$kept"
fi
{
  echo "# The stages, proven by the solver"
  echo
  echo "Written by \`tools/prove-stages.sh\` (see docs/solver.md for what a proof here means and"
  echo "what it does not). \"proven\": the searches for the fewest actions and for the fewest"
  echo "flips each reached their first clear, cheapest first, within the time given; anything"
  echo "else is only a bound. The processor time is of one core."
  echo
  echo "| stage | fewest actions | fewest flips | states | processor s | states/s | minimum | stage file |"
  echo "|---|---|---|---|---|---|---|---|"
  sed -n 's/^stage \([0-9]*\)  actions \([0-9]*\)  flips \([0-9]*\)  states \([0-9]*\)  cpu \([0-9.]*\) s  states\/s \([0-9]*\)  \(.*\)  stage file \(.*\)$/| \1 | \2 | \3 | \4 | \5 | \6 | \7 | \8 |/p;
          s/^stage \([0-9]*\)  no minimum: \(.*\)  states \([0-9]*\)  cpu \([0-9.]*\) s  states\/s \([0-9]*\)  stage file \(.*\)$/| \1 | | | \3 | \4 | \5 | not proven: \2 | \6 |/p' "$minima"
  echo
  echo "## Necessity checks"
  echo
  echo "Each line: what was taken from the stage, and the verdict of the search for any clear"
  echo "without it. Only \"exhausted: no clear\" is a proof."
  echo
  for f in "$folder"/stage*.txt; do
    [ -f "$f" ] || continue
    nn=$(basename "$f" .txt | sed 's/stage//')
    grep '^without' "$f" | sed "s/^/- stage $nn: /; s/; stage file .*//"
  done
  echo
  cat "$kept"
} > "$page.new"
mv "$page.new" "$page"
rm -f "$kept"
if [ "$page_only" = yes ]; then
  echo "wrote $page"
else
  echo "wrote $minima, $folder/stageNN.txt and $page"
fi
