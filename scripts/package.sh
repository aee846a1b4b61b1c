#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds what the package holds and packs
# it as build/quorvex_<version>_amd64.deb, ready for `apt install ./build/quorvex_...deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --package
(cd build && cpack -G DEB)
