#!/bin/sh
# fuzz-libs.sh -- builds zlib, libpng and libjpeg-turbo from Debian's source packages with the
# fuzzer's coverage and AddressSanitizer, so the picture targets see inside the decoders.
#
#   tools/fuzz-libs.sh DIR
#
# Fetches the sources into DIR/src with `apt-get source` (needs a deb-src line; see
# docs/fuzzing.md), builds static libraries into DIR/build and installs them under DIR
# (DIR/lib, DIR/include, DIR/lib/pkgconfig). Nothing lands in the game's tree. A library
# already installed in DIR is left as it is; remove DIR/lib to build them all again.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: tools/fuzz-libs.sh DIR" >&2
    exit 2
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
mkdir -p "$dir/src" "$dir/build"

# The coverage flags match the ones tools/fuzz.sh gives the game's own code. The decoders'
# vector code is left out (libjpeg-turbo's SIMD is assembly, which neither the sanitizer nor
# the fuzzer can see); the plain C paths it stands for are what gets fuzzed.
cflags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link"
export CC=clang CFLAGS="$cflags" LDFLAGS="-fsanitize=address"
jobs=${FUZZ_LIBS_JOBS:-2}

# Unpacks the newest version of a source package that the mirrors still serve (a security
# update's index may name files the mirror no longer has) and prints its folder.
fetch() {
    package=$1
    found=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$2-*" | head -n 1)
    if [ -n "$found" ]; then
        echo "$found"
        return
    fi
    versions=$(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V -u)
    if [ -z "$versions" ]; then
        echo "fuzz-libs.sh: apt knows no source package '$package': add a deb-src entry and run apt-get update" \
             "(docs/fuzzing.md), or fuzz over the system's libraries with VORTANE_FUZZ_LIBS=system" >&2
        exit 1
    fi
    for version in $versions; do
        if (cd "$dir/src" && apt-get source -q "$package=$version" >"$dir/src/$package.log" 2>&1); then
            find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$2-*" | head -n 1
            return
        fi
    done
    echo "fuzz-libs.sh: could not fetch the source of '$package' (see $dir/src/$package.log)" >&2
    exit 1
}

if [ ! -f "$dir/lib/libz.a" ]; then
    source=$(fetch zlib zlib) || exit 1
    rm -rf "$dir/build/zlib" && cp -r "$source" "$dir/build/zlib"
    (cd "$dir/build/zlib" && ./configure --static --prefix="$dir" && make -j"$jobs" libz.a && make install) \
        >"$dir/build/zlib.log" 2>&1 || { echo "fuzz-libs.sh: zlib failed, see $dir/build/zlib.log" >&2; exit 1; }
fi

if [ ! -f "$dir/lib/libpng16.a" ]; then
    source=$(fetch libpng1.6 libpng1.6) || exit 1
    rm -rf "$dir/build/libpng" && mkdir -p "$dir/build/libpng"
    (cd "$dir/build/libpng" && "$source/configure" --prefix="$dir" --disable-shared --enable-static \
        CPPFLAGS="-I$dir/include" LDFLAGS="$LDFLAGS -L$dir/lib" && make -j"$jobs" && make install) \
        >"$dir/build/libpng.log" 2>&1 || { echo "fuzz-libs.sh: libpng failed, see $dir/build/libpng.log" >&2; exit 1; }
fi

if [ ! -f "$dir/lib/libjpeg.a" ]; then
    source=$(fetch libjpeg-turbo libjpeg-turbo) || exit 1
    rm -rf "$dir/build/libjpeg" && mkdir -p "$dir/build/libjpeg"
    (cd "$dir/build/libjpeg" && cmake -S "$source" -B . -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang \
        -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$dir" -DCMAKE_INSTALL_LIBDIR="$dir/lib" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF &&
        cmake --build . -j"$jobs" && cmake --install .) \
        >"$dir/build/libjpeg.log" 2>&1 || { echo "fuzz-libs.sh: libjpeg-turbo failed, see $dir/build/libjpeg.log" >&2; exit 1; }
fi
echo "fuzz-libs.sh: zlib, libpng and libjpeg with fuzzing flags in $dir"
