#!/bin/sh
# setup.sh -- installs what is missing, builds, then plays the game or runs every test
#   ./setup.sh play   build the game in Release and start it (reads data/ under this folder)
#   ./setup.sh test   build everything and run the whole suite; check that the replay runner
#                     built for x86-64-v3 plays every stage solution exactly as the default
#                     build does; then run the suite again under AddressSanitizer and
#                     UndefinedBehaviorSanitizer
set -eu
cd "$(dirname "$0")"

# Debian packages, one group per need; add a package to the group that needs it.
play_packages="g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libjpeg-dev libfontconfig-dev"
test_packages="libgtest-dev nlohmann-json3-dev xvfb xauth desktop-file-utils appstream xdotool x11-utils dpkg-dev file"

usage() {
  echo "usage: ./setup.sh play | ./setup.sh test" >&2
  exit 2
}

# Installs the packages not yet installed: as root directly, otherwise through sudo; with
# neither, says what is missing and how to install it, and stops.
install_missing() {
  missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then
    as_root=""
  elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
  else
    echo "Missing packages:$missing" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  su -c 'apt-get update && apt-get install -y$missing'" >&2
    exit 1
  fi
  echo "Installing:$missing"
  $as_root apt-get update -qq
  # sudo resets the environment, so the setting goes through env.
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

# Configures a build folder with every option the command depends on, so nothing left in
# the folder's cache by another command (tests off, sanitizers on) carries over.
configure() {
  folder=$1
  shift
  cmake -S . -B "$folder" -DVORTANE_SANITIZE=OFF -DVORTANE_TESTS=ON -DVORTANE_WERROR=ON \
    -DCMAKE_CXX_FLAGS= "$@" >/dev/null
}

# The suite runs under a virtual display of its own, so the test that starts the real
# window never skips for want of one (the others need no display).
run_suite() {
  (cd "$1" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --no-tests=error -j "$jobs")
}

jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
play)
  install_missing $play_packages
  # No warnings as errors here: a newer compiler's new warning must not stop a player.
  configure build -DCMAKE_BUILD_TYPE=Release -DVORTANE_TESTS=OFF -DVORTANE_WERROR=OFF
  cmake --build build -j "$jobs" --target vortane
  echo "The replay runner and the content tools (see README): cmake --build build"
  exec ./build/vortane
  ;;
test)
  install_missing $play_packages $test_packages
  configure build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$jobs"
  run_suite build
  # The same game built for another instruction set must give the same trajectories.
  configure build-v3 -DCMAKE_BUILD_TYPE=Release -DVORTANE_TESTS=OFF -DCMAKE_CXX_FLAGS=-march=x86-64-v3
  cmake --build build-v3 -j "$jobs" --target vortane-replay
  tests/march-check.sh build/vortane-replay build-v3/vortane-replay
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DVORTANE_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
  run_suite build-asan
  ;;
*)
  usage
  ;;
esac
