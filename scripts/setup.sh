#!/usr/bin/env bash
# Installs the cross toolchain and builds the mingw-w64 dependencies (zlib, libpng,
# wxWidgets 3.2 MSW static, GoogleTest) into a cache folder outside the source tree.
# A second run on the same machine only checks and returns.
# Prints nothing but progress on stderr; the prefix is written to stdout at the end.
set -euo pipefail

PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools cmake make wine wine64 xvfb xauth imagemagick gettext
          dpkg-dev xz-utils bzip2 ca-certificates)

DEP_VERSIONS="wx=3.2.2 zlib=1.2.13 png=1.6.39 gtest=1.12.1 flags=4"
CACHE_ROOT=${KVDLG1_CACHE:-$HOME/.cache/kvdlg1}
KEY=$(printf '%s' "$DEP_VERSIONS" | sha1sum | cut -c1-12)
PREFIX=$CACHE_ROOT/deps-$KEY
JOBS=$(nproc)
HERE=$(cd "$(dirname "$0")" && pwd)

log() { printf '[setup] %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
}

# Source packages come from the same Debian mirror as the machine's binary packages.
add_source_list() {
  local list=/etc/apt/sources.list.d/kvdlg1-debian-src.sources
  [ -f "$list" ] && return 0
  local uri
  uri=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | awk '{print $2}')
  [ -n "$uri" ] || uri=$(grep -h -m1 -o 'http[^ ]*debian/\?' /etc/apt/sources.list 2>/dev/null | head -1)
  [ -n "$uri" ] || { log "no Debian mirror found in the apt sources"; exit 1; }
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  log "adding deb-src for $uri $suite"
  as_root tee "$list" >/dev/null <<X
Types: deb-src
URIs: $uri
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
X
  as_root apt-get update -qq
}

fetch_sources() {
  local dir=$CACHE_ROOT/src
  mkdir -p "$dir"
  if [ ! -f "$dir/.fetched" ]; then
    add_source_list
    log "downloading source packages"
    (cd "$dir" && apt-get source --download-only wxwidgets3.2 zlib libpng1.6 googletest >&2)
    touch "$dir/.fetched"
  fi
}

# Unpacks the upstream tarball of a source package into a fresh build folder.
unpack() {
  local pattern=$1 dest=$2
  rm -rf "$dest"; mkdir -p "$dest"
  local tarball
  tarball=$(ls "$CACHE_ROOT"/src/$pattern | head -1)
  tar -xf "$tarball" -C "$dest" --strip-components=1
}

build_zlib() {
  [ -f "$PREFIX/lib/libz.a" ] && return 0
  log "building zlib"
  local b=$CACHE_ROOT/build/zlib; unpack 'zlib_*.orig.tar.*' "$b"
  (cd "$b" && CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
     RANLIB=x86_64-w64-mingw32-ranlib ./configure --static --prefix="$PREFIX" >&2 && make -j"$JOBS" install >&2)
}

build_png() {
  [ -f "$PREFIX/lib/libpng.a" ] && return 0
  log "building libpng"
  local b=$CACHE_ROOT/build/png; unpack 'libpng1.6_*.orig.tar.*' "$b"
  (cd "$b" && ./configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix --prefix="$PREFIX" \
     --disable-shared --enable-static CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" >&2 \
   && make -j"$JOBS" install >&2)
}

build_wx() {
  [ -x "$PREFIX/bin/wx-config" ] && return 0
  log "building wxWidgets (a few minutes)"
  local b=$CACHE_ROOT/build/wx; unpack 'wxwidgets3.2_*.orig.tar.*' "$b"
  mkdir -p "$b/out"
  (cd "$b/out" && ../configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
     CXX=x86_64-w64-mingw32-g++-posix --prefix="$PREFIX" --disable-shared --enable-unicode --with-msw \
     --with-libpng=sys --with-zlib=sys --without-libjpeg --without-libtiff --without-expat \
     --without-liblzma --without-libcurl --disable-xrc --disable-html --disable-webview --disable-stc \
     --disable-richtext --disable-aui --disable-propgrid --disable-ribbon --disable-mediactrl \
     --disable-webrequest --disable-sound --disable-joystick --disable-svg --without-opengl \
     --disable-debug_info CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" >&2 \
   && make -j"$JOBS" >/dev/null && make install >/dev/null)
}

build_gtest() {
  [ -f "$PREFIX/lib/libgtest.a" ] && return 0
  log "building GoogleTest"
  local b=$CACHE_ROOT/build/gtest; unpack 'googletest_*.orig.tar.*' "$b"
  cmake -S "$b" -B "$b/out" -DCMAKE_TOOLCHAIN_FILE="$HERE/../cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF -DCMAKE_CXX_FLAGS="-static" >&2
  cmake --build "$b/out" -j"$JOBS" >&2
  cmake --install "$b/out" >&2
}

# The library gives the toolkit a timer implementation of its own; the base class
# is declared in a header that the toolkit does not install.
install_private_headers() {
  local header=$PREFIX/include/wx-3.2/wx/private/timer.h
  [ -f "$header" ] && return 0
  local tarball dir
  tarball=$(ls "$CACHE_ROOT"/src/wxwidgets3.2_*.orig.tar.* | head -1)
  dir=$(mktemp -d)
  tar -xf "$tarball" -C "$dir" --strip-components=1 --wildcards '*/include/wx/private/timer.h'
  mkdir -p "$(dirname "$header")"
  cp "$dir/include/wx/private/timer.h" "$header"
  rm -rf "$dir"
}

install_packages
if [ ! -f "$PREFIX/.complete" ]; then
  fetch_sources
  mkdir -p "$PREFIX"
  build_zlib
  build_png
  build_wx
  build_gtest
  rm -rf "$CACHE_ROOT/build"
  touch "$PREFIX/.complete"
fi
install_private_headers
echo "$PREFIX"
