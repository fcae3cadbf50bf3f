#!/usr/bin/env bash
# Builds the game and its stand-in assets, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
virello_install_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(virello_jobs)" --target virello assets
cd build/run
exec ../virello
