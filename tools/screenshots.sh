#!/usr/bin/env bash
# Retakes the README's screenshots from the game itself, run headless.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
virello_install_packages
cmake -S . -B build >/dev/null
cmake --build build -j"$(virello_jobs)" --target virello-headless assets
out="$PWD/tools/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A scratch folder with the generated assets, so no data file of a real run is touched.
for folder in 背景 画像 アニメ 音楽 効果音; do ln -s "$PWD/build/run/$folder" "$work/$folder"; done
cd "$out"
"$OLDPWD/build/tools/headless/virello-headless" --root "$work" --script tour.txt
echo "screenshots written to tools/screenshots/"
