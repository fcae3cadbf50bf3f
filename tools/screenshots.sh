#!/usr/bin/env bash
# Retakes the README's screenshots from the game itself, run headless: the
# menus and the story from tools/screenshots/tour.txt, pluto in play from the
# checked-in way to the first play frame followed by tour_play.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
virello_install_packages
virello_configure build
cmake --build build -j"$(virello_jobs)" --target virello-headless assets
runner="$PWD/build/tools/headless/virello-headless"
out="$PWD/tools/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each run plays in a fresh scratch folder with links to the generated assets,
# so no data file of a real run, nor of the other run, is seen or touched.
take() {  # script
  local root
  root="$(mktemp -d -p "$work")"
  for folder in 背景 画像 アニメ 音楽 効果音; do ln -s "$PWD/build/run/$folder" "$root/$folder"; done
  (cd "$out" && "$runner" --root "$root" --script "$1")
}
take "$out/tour.txt"
cat tools/scripts/to_first_play_frame.txt "$out/tour_play.txt" >"$work/play.txt"
take "$work/play.txt"
echo "screenshots written to tools/screenshots/"
