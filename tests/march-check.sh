#!/bin/sh
# march-check.sh -- two builds of the replay runner play every stage solution to the same end
#   tests/march-check.sh DEFAULT_RUNNER OTHER_RUNNER
# The other runner is built for another instruction set (x86-64-v3, with fused
# multiply-add in the hardware). Each solution is played by both; their final states,
# events included, must be identical byte for byte, and the default one must have ended
# normally. Nothing is compared with stored values, so new solutions are checked as they come.
set -eu
cd "$(dirname "$0")/.."
default_runner=$1
other_runner=$2

# Code for x86-64-v3 cannot run without AVX2 and FMA; there is then nothing to compare.
if ! grep -qw avx2 /proc/cpuinfo || ! grep -qw fma /proc/cpuinfo; then
  echo "march-check: skipped, this processor cannot run x86-64-v3 code"
  exit 0
fi

work=$(mktemp -d /tmp/vortane-march-XXXXXX)
trap 'rm -rf "$work"' EXIT
played=0
failed=0
for solution in tests/fixtures/solutions/stage*.txt; do
  [ -e "$solution" ] || continue
  name=$(basename "$solution" .txt)
  stage=$(echo "$name" | sed 's/^stage0*//')
  for build in default other; do
    if [ "$build" = default ]; then runner=$default_runner; else runner=$other_runner; fi
    if ! "$runner" --data data --stage "$stage" --until clear --state "$work/$name.$build.json" \
        "$solution" >/dev/null 2>"$work/$name.$build.err"; then
      echo "march-check: $name: the $build runner failed: $(head -n 3 "$work/$name.$build.err")"
      failed=$((failed + 1))
      continue 2
    fi
  done
  if [ ! -s "$work/$name.default.json" ]; then
    echo "march-check: $name: no final state written"
    failed=$((failed + 1))
  elif ! cmp -s "$work/$name.default.json" "$work/$name.other.json"; then
    echo "march-check: $name ends differently when built for x86-64-v3:"
    diff "$work/$name.default.json" "$work/$name.other.json" | head -n 20
    failed=$((failed + 1))
  fi
  played=$((played + 1))
done
if [ "$played" -eq 0 ]; then
  echo "march-check: no stage solutions found under tests/fixtures/solutions"
  exit 1
fi
echo "march-check: $played solutions played by both builds, $failed differ or fail"
[ "$failed" -eq 0 ]
