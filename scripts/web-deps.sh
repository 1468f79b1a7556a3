#!/usr/bin/env bash
# Builds the libraries the browser build links (Bullet, FreeType, SDL2, SDL2_ttf, and GoogleTest for the
# tests that run on both builds) as static WebAssembly
# libraries from Debian's own source packages, once: the result is kept in build/web/deps/ under a folder
# named by the Debian versions it was built from, so a new Debian version builds afresh and an unchanged one
# is reused. Prints the folder (the install prefix) on its last line.
#
# Needs a deb-src entry for the machine's Debian sources; scripts/web.sh sets one up.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${ORBIT_JOBS:-6}"
packages=(bullet freetype libsdl2 libsdl2-ttf googletest)

source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -1
}

key=""
for package in "${packages[@]}"; do
  version="$(source_version "$package")"
  if [ -z "$version" ]; then
    echo "web-deps: no source package '$package' (is a deb-src entry set up and apt-get update run?)" >&2
    exit 1
  fi
  key+="$package=$version "
done
digest="$(printf '%s' "$key" | sha256sum | cut -c1-12)"
deps="$root/build/web/deps"
prefix="$deps/debian-$digest"
if [ -f "$prefix/built" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building ${key}into $prefix" >&2
rm -rf "$prefix" "$deps/work-$digest"
work="$deps/work-$digest"
mkdir -p "$work" "$prefix/lib" "$prefix/include"
cd "$work"
for package in "${packages[@]}"; do
  version="$(source_version "$package")"
  apt-get source -qq "$package=$version" >&2
done

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
optimise=(-O2)
# Only what the game links: the host's own libraries and pkg-config files must never be picked up.
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_INSTALL_PREFIX=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix" "-DCMAKE_PREFIX_PATH=$prefix")
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

# Bullet: collision, dynamics and linear maths in float precision, each compiled as its one combined source.
bullet="$(echo bullet-*/)"
for part in LinearMath BulletCollision BulletDynamics; do
  em++ "${optimise[@]}" -w -I"$bullet/src" -c "$bullet/src/bt${part}All.cpp" -o "bt$part.o" >&2
  emar rcs "$prefix/lib/lib$part.a" "bt$part.o"
done
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

gtest="$(echo googletest-*/)/googletest"
for part in gtest-all gtest_main; do
  em++ "${optimise[@]}" -fexceptions -w -I"$gtest/include" -I"$gtest" -c "$gtest/src/$part.cc" -o "$part.o" >&2
done
emar rcs "$prefix/lib/libgtest.a" gtest-all.o
emar rcs "$prefix/lib/libgtest_main.a" gtest_main.o
cp -r "$gtest/include/gtest" "$prefix/include/"

freetype="$(echo freetype-*/)"
emcmake cmake -S "$freetype" -B freetype-build "${cmake_common[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >&2
cmake --build freetype-build -j "$jobs" >&2
cmake --install freetype-build >&2

sdl="$(echo libsdl2-2*/)"
emcmake cmake -S "$sdl" -B sdl-build "${cmake_common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF >&2
cmake --build sdl-build -j "$jobs" >&2
cmake --install sdl-build >&2

ttf="$(echo libsdl2-ttf-*/)"
emcmake cmake -S "$ttf" -B ttf-build "${cmake_common[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF "-DSDL2_DIR=$prefix/lib/cmake/SDL2" "-DFREETYPE_LIBRARY=$prefix/lib/libfreetype.a" \
  "-DFREETYPE_INCLUDE_DIRS=$prefix/include/freetype2" >&2
cmake --build ttf-build -j "$jobs" >&2
cmake --install ttf-build >&2

printf '%s\n' $key >"$prefix/versions.txt"
touch "$prefix/built"
cd "$root"
rm -rf "$work"
echo "$prefix"
