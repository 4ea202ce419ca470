#!/usr/bin/env bash
# Builds Orchard for the browser into build-web/site/ (index.html, orchard.js, orchard.wasm,
# orchard.data): installs Debian's emscripten and what goes with it, builds SDL2, SDL2_ttf,
# SDL2_image, SDL2_mixer, FreeType, libpng, zlib and SQLite for WebAssembly from Debian's source
# packages into a prefix kept between runs (build-web/deps, or $ORCHARD_WEB_DEPS), cuts the fonts
# down to the characters the game shows, then builds the game.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve the site on http://127.0.0.1:8027/ (--port N)
#   scripts/web.sh --test     build, then run the tests under Node and the browser test
# Safe to run again: a library already in the prefix is not built again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=false test=false port=8027
while (($#)); do
  case "$1" in
    --serve) serve=true ;;
    --test) test=true ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--serve [--port N]] [--test]" >&2; exit 2 ;;
  esac
  shift
done

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root, or install sudo, to install packages" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt-get may hold the lock for a while (an unattended upgrade, a second build).
apt_retry() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    "${as_root[@]}" apt-get -q "$@" && return 0
    echo "apt-get $1 failed; trying again in 15 s" >&2
    sleep 15
  done
  return 1
}

# The source packages come from the same mirror as the binary ones.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian's source packages to apt (/etc/apt/sources.list.d/orchard-deb-src.sources)"
  "${as_root[@]}" tee /etc/apt/sources.list.d/orchard-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt_retry update
fi

packages() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@"; }
mapfile -t wanted < <(packages scripts/debian-packages.txt scripts/debian-web-packages.txt)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt_retry update
  apt_retry install -y --no-install-recommends "${missing[@]}"
fi

# Debian pairs emscripten with clang 14, whose libc++ 13 lacks parts of C++20; clang 16 and its
# linker build the game as it is (cmake/Web.cmake supplies the two library pieces missing).
export EM_LLVM_ADD_VERSION=16 EM_CLANG_ADD_VERSION=16
export NODE_PATH=/usr/share/nodejs
web=$root/build-web
deps=${ORCHARD_WEB_DEPS:-$web/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
# The C library and libc++ come built in Debian's package (by clang 14, the same headers): they
# link with clang 16's objects as they are, and emscripten 3.1.6's own sources do not build
# with clang 16, so the packaged, frozen cache is used as it stands.
prefix=$deps/prefix
# Four jobs leave room on a shared machine; CI gives all it has.
jobs=${ORCHARD_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
[[ -n ${ORCHARD_WEB_JOBS:-} ]] || ((jobs <= 4)) || jobs=4
mkdir -p "$deps/src" "$prefix"

# Fetches a Debian source package once; prints its folder.
source_of() {
  local pkg=$1 dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -n1)
  if [[ -z $dir ]]; then
    (cd "$deps/src" && apt-get source -q "$pkg" >/dev/null 2>"$deps/src/$pkg.log") || {
      cat "$deps/src/$pkg.log" >&2
      exit 1
    }
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -n1)
  fi
  echo "$dir"
}

cmake_dep() {
  local name=$1 pkg=$2 stem=$3
  shift 3
  [[ -f $deps/$name.done ]] && return 0
  echo "Building $name for WebAssembly from Debian's $pkg"
  local src
  src=$(source_of "$pkg" "$stem")
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$deps/$name.log" 2>&1 ||
    { tail -40 "$deps/$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/$name.log" 2>&1 || { tail -40 "$deps/$name.log" >&2; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/$name.log" 2>&1 || { tail -40 "$deps/$name.log" >&2; exit 1; }
  touch "$deps/$name.done"
}

# Debian's zlib source leaves out the Windows files its CMake list names: its own configure.
if [[ ! -f $deps/zlib.done ]]; then
  echo "Building zlib for WebAssembly from Debian's zlib"
  src=$(source_of zlib zlib)
  rm -rf "$deps/build/zlib"
  mkdir -p "$deps/build"
  cp -r "$src" "$deps/build/zlib"
  (cd "$deps/build/zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
    emmake make install) >"$deps/zlib.log" 2>&1 || { tail -40 "$deps/zlib.log" >&2; exit 1; }
  touch "$deps/zlib.done"
fi
cmake_dep libpng libpng1.6 libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=OFF
# The colour emoji font keeps its faces as PNG pictures, which FreeType reads through libpng.
cmake_dep freetype freetype freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_dep sdl2 libsdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_dep sdl2_ttf libsdl2-ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
cmake_dep sdl2_image libsdl2-image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# The game's sounds are made by its own code: no codec is needed.
cmake_dep sdl2_mixer libsdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON

if [[ ! -f $deps/sqlite3.done ]]; then
  echo "Building SQLite for WebAssembly from Debian's sqlite3"
  src=$(source_of sqlite3 sqlite3)
  # The amalgamation is made by the source tree's own tools, on this machine.
  if [[ ! -f $src/sqlite3.c ]]; then
    (cd "$src" && { [[ -f Makefile ]] || ./configure >"$deps/sqlite3.log" 2>&1; } && make sqlite3.c >>"$deps/sqlite3.log" 2>&1) ||
      { tail -40 "$deps/sqlite3.log" >&2; exit 1; }
  fi
  mkdir -p "$deps/build/sqlite3" "$prefix/include" "$prefix/lib"
  # One thread, no extensions to load: the browser has neither.
  emcc -O2 -c "$src/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DQS=0 >>"$deps/sqlite3.log" 2>&1 || { tail -40 "$deps/sqlite3.log" >&2; exit 1; }
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
  touch "$deps/sqlite3.done"
fi

# The fonts, cut down to what the game can show (web/subset-fonts.py says how).
fonts=$web/fonts
/usr/bin/python3 web/subset-fonts.py --out "$fonts" --sources src assets

emcmake cmake -S . -B "$web/orchard" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORCHARD_WERROR=ON \
  -DORCHARD_BENCHMARKS=OFF -DORCHARD_TEST_ONLY= -DORCHARD_WEB_PREFIX="$prefix" -DORCHARD_WEB_FONTS="$fonts" \
  --no-warn-unused-cli >/dev/null
cmake --build "$web/orchard" -j "$jobs"

site=$web/site
mkdir -p "$site"
cp "$web/orchard"/orchard.{js,wasm,data} "$site/"
cp web/index.html web/orchard.css "$site/"
sed -e "s/@WASM_BYTES@/$(stat -c %s "$site/orchard.wasm")/" -e "s/@DATA_BYTES@/$(stat -c %s "$site/orchard.data")/" \
  web/orchard-page.js >"$site/orchard-page.js"
cp packaging/icons/io.github.orchardgame.Orchard.svg "$site/icon.svg"
ls -l "$site"

if $test; then
  bash tests/web/run.sh "$web"
fi
if $serve; then
  echo "Orchard on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
