#!/bin/sh
# setup.sh -- installs what is missing, builds, then plays the game or runs every test
#   ./setup.sh play   build in Release and start the game (reads data/ under this folder)
#   ./setup.sh test   build and run the whole suite, then again under AddressSanitizer
#                     and UndefinedBehaviorSanitizer
set -eu
cd "$(dirname "$0")"

packages="g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libjpeg-dev libfontconfig-dev libgtest-dev nlohmann-json3-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  as_root=""
  [ "$(id -u)" -eq 0 ] || as_root="sudo"
  $as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
play)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORTANE_TESTS=OFF >/dev/null
  cmake --build build -j "$jobs" --target vortane
  exec ./build/vortane
  ;;
test)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$jobs"
  (cd build && ctest --output-on-failure -j "$jobs")
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORTANE_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
  (cd build-asan && ctest --output-on-failure -j "$jobs")
  ;;
*)
  echo "usage: ./setup.sh play | ./setup.sh test" >&2
  exit 2
  ;;
esac
