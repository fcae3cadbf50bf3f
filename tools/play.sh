#!/usr/bin/env bash
# Builds the game and its stand-in assets in build/ (with the flags test.sh
# uses, so neither rebuilds what the other built), then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
virello_install_packages
virello_configure build
cmake --build build -j"$(virello_jobs)" --target virello assets
cd build/run
exec ../virello
