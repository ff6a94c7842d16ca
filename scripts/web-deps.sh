#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages, static, for wasm32, into
# build-web/sysroot. Sources come through a private apt configuration (deb-src entries made from
# this machine's own Debian sources) and stay cached in build-web/apt and build-web/src; a library
# already installed into the sysroot is not built again.
#   bash scripts/web-deps.sh [BUILD_DIR]      (default build-web, JOBS=N for make's jobs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$root/build-web}")"
jobs="${JOBS:-$(nproc)}"
apt_dir="$out/apt"
src="$out/src"
sysroot="$out/sysroot"
deps="$out/deps"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" \
  "$src" "$sysroot/include" "$sysroot/lib" "$deps"

# /usr/bin/node here may not be Debian's: point it at Debian's node modules, or optimised links
# fail on a missing module.
export NODE_PATH=/usr/share/nodejs

# --- sources ---------------------------------------------------------------------------------
# deb-src entries for bookworm main on the mirrors this machine already uses.
write_sources() {
  local list="$apt_dir/sources.list" uris=()
  : >"$list"
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    while read -r uri; do uris+=("$uri"); done < <(
      awk '/^URIs:/ {for (i = 2; i <= NF; i++) print $i}' /etc/apt/sources.list.d/*.sources |
        grep -v -e security -e '^$' | sort -u)
  fi
  if [ -f /etc/apt/sources.list ]; then
    while read -r uri; do uris+=("$uri"); done < <(
      awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) {print $i; break}}' \
        /etc/apt/sources.list | sort -u)
  fi
  if [ ${#uris[@]} -eq 0 ]; then
    echo "web-deps: no Debian mirror found in /etc/apt to take the source packages from" >&2
    exit 1
  fi
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg signed=""
  [ -f "$keyring" ] && signed="[signed-by=$keyring] "
  for uri in "${uris[@]}"; do echo "deb-src $signed$uri bookworm main" >>"$list"; done
}
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")

# Source package name, and the folder name it unpacks to (a glob).
packages=(zlib libpng1.6 libogg libvorbis libjpeg-turbo freetype libzstd pugixml box2d libsdl2
  libsdl2-image libsdl2-mixer libsdl2-ttf)
fetch_sources() {
  local need=()
  for p in "${packages[@]}"; do [ -f "$src/$p.unpacked" ] || need+=("$p"); done
  [ ${#need[@]} -eq 0 ] && return
  write_sources
  if [ ! -f "$apt_dir/updated" ]; then
    apt-get "${apt_opts[@]}" update -qq
    touch "$apt_dir/updated"
  fi
  for p in "${need[@]}"; do
    rm -rf "$src/$p"
    mkdir -p "$src/$p"
    (cd "$src/$p" && apt-get "${apt_opts[@]}" source -qq "$p" >/dev/null)
    touch "$src/$p.unpacked"
  done
}

# The unpacked source tree of package $1.
tree() {
  find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# --- builds ----------------------------------------------------------------------------------
cflags="-O2"
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot"
  -DCMAKE_FIND_ROOT_PATH="$sysroot" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$cflags"
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
# check_type_size finds nothing under this toolchain: wasm32's sizes, given.
type_sizes=(-DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 -DINT32_SIZE=4 -DUINT32_SIZE=4
  -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8
  -DSIZE_T=4 -DUNSIGNED_LONG=4)
for v in INT16_SIZE UINT16_SIZE U_INT16_SIZE INT32_SIZE UINT32_SIZE U_INT32_SIZE INT64_SIZE \
  SHORT_SIZE INT_SIZE LONG_SIZE LONG_LONG_SIZE SIZE_T UNSIGNED_LONG; do
  type_sizes+=("-DHAVE_$v=TRUE")
done

# A library's configure checks answered ahead (cmake/web-seeds/NAME.cmake, see web-seeds.sh),
# when they were written for this very toolchain; otherwise the checks run.
toolchain="$(emcc --version | head -n1)"
seed_of() {  # name
  local seed="$root/cmake/web-seeds/$1.cmake"
  [ -f "$seed" ] && grep -qxF "# toolchain: $toolchain" "$seed" && echo "-C$seed"
  return 0
}

cmake_lib() {  # name source-dir [cmake args...]
  local name=$1 dir=$2
  shift 2
  local b="$deps/$name" seed
  seed="$(seed_of "$name")"
  emcmake cmake ${seed:+"$seed"} -S "$dir" -B "$b" "${cmake_common[@]}" "$@" >"$b.log" 2>&1 ||
    { tail -30 "$b.log"; exit 1; }
  cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
}

built() { [ -f "$deps/$1.done" ]; }

build_zlib() {
  local d b="$deps/zlib"
  d="$(tree zlib)"
  rm -rf "$b" && cp -a "$d" "$b"
  (cd "$b" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$sysroot" &&
    emmake make -j"$jobs" libz.a && emmake make install) >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
}

build_libpng() {
  cmake_lib libpng "$(tree libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$sysroot" -DM_LIBRARY=""
}

build_libogg() {
  cmake_lib libogg "$(tree libogg)" "${type_sizes[@]}" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_libvorbis() {
  cmake_lib libvorbis "$(tree libvorbis)" -DOgg_ROOT="$sysroot" -DBUILD_TESTING=OFF
}

build_libjpeg() {
  cmake_lib libjpeg "$(tree libjpeg-turbo)" "${type_sizes[@]}" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$sysroot/lib" \
    -DCMAKE_INSTALL_INCLUDEDIR="$sysroot/include"
}

build_freetype() {
  cmake_lib freetype "$(tree freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$sysroot"
}

build_zstd() {
  cmake_lib zstd "$(tree libzstd)/build/cmake" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
    -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
}

build_pugixml() {
  cmake_lib pugixml "$(tree pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}

build_box2d() {
  cmake_lib box2d "$(tree box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

build_sdl2() {
  cmake_lib sdl2 "$(tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF
}

build_sdl2_image() {
  cmake_lib sdl2_image "$(tree libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_BACKEND_STB=OFF -DZLIB_ROOT="$sysroot" -DPNG_ROOT="$sysroot" -DJPEG_ROOT="$sysroot"
}

build_sdl2_mixer() {
  cmake_lib sdl2_mixer "$(tree libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
    -DOgg_ROOT="$sysroot" -DVorbis_ROOT="$sysroot"
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$(tree libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DFreetype_ROOT="$sysroot" -DFREETYPE_DIR="$sysroot"
}

# Headers-only libraries come from the Debian packages of this machine.
copy_headers() {
  mkdir -p "$sysroot/include"
  [ -d "$sysroot/include/nlohmann" ] || cp -a /usr/include/nlohmann "$sysroot/include/"
  [ -d "$sysroot/include/stb" ] || cp -a /usr/include/stb "$sysroot/include/"
}

build_in_turn() {  # libraries, one after another
  for lib in "$@"; do
    built "$lib" && continue
    local start=$SECONDS
    "build_$lib"
    touch "$deps/$lib.done"
    echo "web-deps: $lib built in $((SECONDS - start)) s"
  done
}

# Much of a library's build is its configure step, one check after another, each a run of the
# toolchain: independent chains go side by side, SDL2 (the longest) beside all the rest.
in_parallel() {  # each argument: a list of libraries built in turn
  local pids=() chain
  for chain in "$@"; do
    # shellcheck disable=SC2086
    build_in_turn $chain &
    pids+=($!)
  done
  local failed=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" = 0 ] || { echo "web-deps: a library did not build (logs in $deps)" >&2; exit 1; }
}

fetch_sources
copy_headers
in_parallel "sdl2" "zlib libpng libjpeg freetype" "libogg libvorbis zstd pugixml box2d"
in_parallel "sdl2_image" "sdl2_mixer" "sdl2_ttf"
