#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install the Debian packages the build needs (only those
# missing, and only then refresh the package lists), then configure and build.
# Usage: scripts/setup.sh BUILD_DIR BUILD_TYPE [extra cmake arguments...]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-image-formats-plugins
          qt6-multimedia-dev libgif-dev libzstd-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core fonts-dejavu-extra fonts-liberation qt6-translations-l10n
          desktop-file-utils clang-format libsndfile1-dev libaubio-dev libfftw3-dev libqm-dsp-dev libfontconfig-dev gdb tzdata
          dpkg-dev fakeroot lintian appstream man-db xvfb xauth openbox x11-utils)

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
ensure_packages "${packages[@]}"

build_dir=$1
build_type=$2
shift 2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
