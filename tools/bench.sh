#!/usr/bin/env bash
# A benchmark, not a test: builds Release and prints, for this machine, the CPU
# time of start-up to the first frame and the CPU time per frame in the title
# menu, the story, play and the ranking, from the headless runner with painting
# on, each the median of several runs.
#
#   tools/bench.sh [OTHER_SOURCE_DIR]
#
# With another source tree (an older copy of the game, say) it builds and
# measures that one too, in the same rounds, and prints both with the ratio
# this / other. BENCH_RUNS (default 5) and BENCH_FRAMES (default 600) set the
# rounds and the frames measured per scene, BENCH_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
virello_install_packages
runs="${BENCH_RUNS:-5}"
frames="${BENCH_FRAMES:-600}"
other="${1:-}"
if [ -n "$other" ]; then
  other="$(cd "$other" && pwd)"
  [ "$other" = "$PWD" ] && other=""
fi

build_tree() {  # source folder, build folder
  echo "building $1 (Release) in $2" >&2
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$2" -j"${BENCH_JOBS:-$(virello_jobs)}" --target virello-headless assets >/dev/null
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
trees="this"
build_tree "$PWD" "$PWD/build-bench"
# Each tree plays in a scratch folder holding links to its own generated assets,
# so no data file of a real run is touched.
setup_root() {  # name, build folder
  mkdir -p "$work/$1/root"
  for entry in "$2"/run/*; do ln -s "$entry" "$work/$1/root/"; done
  ln -s "$2/tools/headless/virello-headless" "$work/$1/runner"
}
setup_root this "$PWD/build-bench"
if [ -n "$other" ]; then
  build_tree "$other" "$PWD/build-bench-other"
  setup_root other "$PWD/build-bench-other"
  trees="this other"
fi

# What reaches each scene from power-on, with the scene then left idle.
to_title="idle 285"
to_story="idle 285
keys RETURN
idle 1
keys RETURN
idle 60"
to_play="$(cat tools/scripts/to_first_play_frame.txt)
idle 30"
to_ranking="idle 285
keys DOWN
idle 1
keys RETURN
idle 232"
scenes="title story play ranking"
scene_label() {
  case "$1" in
    title) echo "title menu" ;;
    story) echo "story" ;;
    play) echo "play (ball on the paddle)" ;;
    ranking) echo "ranking" ;;
  esac
}

printf 'idle 1\n' >"$work/startup.txt"
for scene in $scenes; do
  var="to_$scene"
  printf '%s\nidle %d\n' "${!var}" "$frames" >"$work/$scene-1.txt"
  printf '%s\nidle %d\n' "${!var}" "$((frames * 2))" >"$work/$scene-2.txt"
done

# User plus system CPU seconds of one runner process.
cpu_seconds() {  # tree, script
  local TIMEFORMAT='%3U %3S' t
  t="$({ time "$work/$1/runner" --root "$work/$1/root" --script "$2" >/dev/null 2>&1; } 2>&1)"
  awk '{ printf "%.3f", $1 + $2 }' <<<"$t"
}

# Rounds alternate the trees so that a busy moment of the machine falls on both.
for ((round = 1; round <= runs; ++round)); do
  echo "round $round of $runs" >&2
  for tree in $trees; do
    cpu_seconds "$tree" "$work/startup.txt" >>"$work/$tree-startup"
    echo >>"$work/$tree-startup"
    for scene in $scenes; do
      one="$(cpu_seconds "$tree" "$work/$scene-1.txt")"
      two="$(cpu_seconds "$tree" "$work/$scene-2.txt")"
      # The extra frames of the longer run, per frame, in microseconds.
      awk -v a="$one" -v b="$two" -v n="$frames" 'BEGIN { printf "%.1f\n", (b - a) * 1e6 / n }' \
        >>"$work/$tree-$scene"
    done
  done
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

row() {  # label, unit, scale, file suffix
  local mine theirs
  mine="$(median "$work/this-$4")"
  if [ -n "$other" ]; then
    theirs="$(median "$work/other-$4")"
    awk -v l="$1" -v u="$2" -v s="$3" -v a="$mine" -v b="$theirs" 'BEGIN {
      printf "%-36s %10.1f %-3s %10.1f %-3s %7s\n", l, a * s, u, b * s, u,
        (b > 0 ? sprintf("%.2f", a / b) : "-") }'
  else
    awk -v l="$1" -v u="$2" -v s="$3" -v a="$mine" 'BEGIN { printf "%-36s %10.1f %-3s\n", l, a * s, u }'
  fi
}

echo
echo "CPU time (user + system), median of $runs runs, $frames frames per scene, painting on"
if [ -n "$other" ]; then
  echo "this tree:  $PWD"
  echo "other tree: $other"
  printf '%-36s %14s %14s %7s\n' "" "this tree" "other tree" "ratio"
fi
row "start-up to the first frame" ms 1000 startup
for scene in $scenes; do row "$(scene_label "$scene"), per frame" "us" 1 "$scene"; done
