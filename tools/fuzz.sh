#!/bin/sh
# fuzz.sh -- builds one fuzz target with clang's libFuzzer and the address and undefined-
# behaviour checkers, and runs it for a while over its corpus.
#
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is a tests/fuzz/<TARGET>_fuzz.cpp: stage, save, settings, script, bmp, png, jpeg,
# tga, dds or wave. New inputs that reach new code go to build-fuzz/corpus/TARGET (the
# committed corpus, tests/fuzz/corpus/TARGET, is only read); a crash leaves its input in
# build-fuzz/findings/. Needs clang and libclang-rt-14-dev.
#
# The picture decoders' libraries (zlib, libpng, libjpeg) are built from source with the same
# coverage, so the fuzzer sees inside them: tools/fuzz-libs.sh fetches and builds them once in
# VORTANE_FUZZ_LIBS (default build-fuzz/libs). VORTANE_FUZZ_LIBS=system links the system's
# uninstrumented ones instead, in build-fuzz-system. docs/fuzzing.md has the details.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
if [ ! -f "$root/tests/fuzz/${target}_fuzz.cpp" ]; then
    echo "fuzz.sh: no target '$target' in tests/fuzz" >&2
    exit 2
fi

libs=${VORTANE_FUZZ_LIBS:-$build/libs}
if [ "$libs" = system ]; then
    build=$root/build-fuzz-system
    codecs=
else
    "$root/tools/fuzz-libs.sh" "$libs"
    codecs=$(cd "$libs" && pwd)
fi

flags="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$root/tests/fuzz/coverage-ignore.txt"
launcher=
command -v ccache >/dev/null && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ $launcher -DVORTANE_FUZZ=ON -DVORTANE_SANITIZE=ON -DVORTANE_TESTS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DVORTANE_CODEC_PREFIX="$codecs" >/dev/null
cmake --build "$build" -j2 --target "vortane-fuzz-$target"

mkdir -p "$build/corpus/$target" "$build/findings"
export LSAN_OPTIONS="suppressions=$root/tests/fuzz/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Pictures of up to 16 Mpixel are allowed, so a single input may take some memory.
exec "$build/tests/fuzz/vortane-fuzz-$target" -max_total_time="$seconds" -rss_limit_mb=2560 -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$@" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target"
