#!/usr/bin/env bash
# Installs the Debian packages Quorvex builds and runs with, then configures and builds.
#   scripts/setup.sh              everything, into build/
#   scripts/setup.sh --sanitize   the Qt-free core and its tests with ASan+UBSan, into build-asan/
#   scripts/setup.sh --fuzz       the libFuzzer harnesses (clang, ASan+UBSan), into build-fuzz/
#   scripts/setup.sh --package    only what the Debian package holds, into build/ (scripts/package.sh)
# Warnings are errors when CI is set, except in the fuzzing build: its compiler is clang, and
# its job is to find faults at run time, not to police warnings the GCC builds already check.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  libzip-dev zlib1g-dev nlohmann-json3-dev libfmt-dev libgmp-dev libutf8proc-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth
  python3
  # the desktop files, the icon and the Debian package: made, validated, unpacked and checked
  librsvg2-bin desktop-file-utils appstream shared-mime-info dpkg-dev file binutils
)
# Only the fuzzing build is compiled with clang.
if [ "${1:-}" = --fuzz ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_dir=build
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
build_args=()
werror="${CI:-}"
case "${1:-}" in
  --sanitize)
    build_dir=build-asan
    # Line tables are all a sanitizer's report needs, and cost less to compile than full
    # debug information.
    cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" -DQUORVEX_SANITIZE=ON
                -DQUORVEX_CORE_ONLY=ON)
    ;;
  --fuzz)
    build_dir=build-fuzz
    cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUORVEX_FUZZ=ON
                -DQUORVEX_CORE_ONLY=ON)
    build_args=(--target fuzz)
    werror=
    ;;
  --package)
    build_args=(--target quorvex quorvex-cli quorvex_icons)
    ;;
esac
[ -n "$werror" ] && cmake_args+=(-DQUORVEX_WERROR=ON)

cmake -S . -B "$build_dir" "${cmake_args[@]}"
cmake --build "$build_dir" -j "$(nproc)" "${build_args[@]}"
