#!/usr/bin/env bash
# A benchmark, not a test: builds Release and prints, for this machine, the CPU
# time of start-up to the first frame and the CPU time per frame in the title
# menu, the story, play and the ranking, from the headless runner with painting
# on, each the least of several runs.
#
#   tools/bench.sh [OTHER_SOURCE_DIR]
#
# With another source tree (an older copy of the game, say) it builds and
# measures that one too, in the same rounds, and prints both with the ratio
# this / other. BENCH_RUNS (default 5) and BENCH_FRAMES (default 600) set the
# rounds and the frames measured per scene, BENCH_JOBS the build's parallel jobs.
#
# A scene's frames are counted by the runner itself (--cpu-frames): the CPU of
# just those frames, which load can only make larger, never smaller. Other work
# on the machine slows a run down (shared caches, a shared core), so the least
# of the runs is the figure, and when most runs lie well above it the row says
# that the machine was too busy to tell.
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

# A runner from before --cpu-frames calls it a bad argument (2) before it
# looks for the script (1). Its scenes are measured as the difference between
# a run of N frames and one of 2N, start-up and all, the least of each length.
declare -A counts_cpu
for tree in $trees; do
  status=0
  "$work/$tree/runner" --cpu-frames 1 --script "$work/no-such-script" >/dev/null 2>&1 || status=$?
  if [ "$status" = 2 ]; then
    counts_cpu[$tree]=no
    echo "the $tree tree's runner cannot count a scene's frames: its scenes are measured by differences" >&2
  else
    counts_cpu[$tree]=yes
  fi
done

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
  printf '%s\nidle %d\n' "${!var}" "$frames" >"$work/$scene.txt"
  printf '%s\nidle %d\n' "${!var}" "$((frames * 2))" >"$work/$scene-twice.txt"
done

# User plus system CPU seconds of one whole runner process.
cpu_seconds() {  # tree, script
  local TIMEFORMAT='%3U %3S' t
  t="$({ time "$work/$1/runner" --root "$work/$1/root" --script "$2" >/dev/null 2>&1; } 2>&1)"
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$t"
}

# CPU microseconds per frame of a scene's last frames, as the runner counts them.
frame_cost() {  # tree, scene
  "$work/$1/runner" --root "$work/$1/root" --script "$work/$2.txt" --cpu-frames "$frames" \
    2>/dev/null | awk -v n="$frames" '/^cpu seconds/ { printf "%.2f\n", $NF * 1e6 / n }'
}

# Rounds alternate the trees so that a busy moment of the machine falls on both.
for ((round = 1; round <= runs; ++round)); do
  echo "round $round of $runs" >&2
  for tree in $trees; do
    cpu_seconds "$tree" "$work/startup.txt" >>"$work/$tree-startup"
    for scene in $scenes; do
      if [ "${counts_cpu[$tree]}" = yes ]; then
        frame_cost "$tree" "$scene" >>"$work/$tree-$scene"
      else
        cpu_seconds "$tree" "$work/$scene.txt" >>"$work/$tree-$scene-once"
        cpu_seconds "$tree" "$work/$scene-twice.txt" >>"$work/$tree-$scene-twice"
      fi
    done
  done
done

# The least and the median of a file's numbers.
least_and_median() {
  sort -g "$1" | awk '{ v[NR] = $1 } END {
    print v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One figure in the unit asked for, or "? WHY" when the runs cannot tell it:
# when the median run lies more than a tenth above the least, most runs were
# slowed by other work and the least may have been too.
figure() {  # tree, file suffix, scale to the unit, unit
  local base="$work/$1-$2" least median
  if [ -f "$base" ]; then
    read -r least median <<<"$(least_and_median "$base")"
    awk -v a="$least" -v m="$median" -v s="$3" -v u="$4" 'BEGIN {
      if (m > a * 1.1) printf "? the least run %.1f %s, the median %.1f %s\n", a * s, u, m * s, u
      else printf "%.1f\n", a * s }'
  else
    # Differences of whole runs: the scene's frames must stand out of how far the
    # runs stray above their least, which start-up dominates, or nothing can be
    # said of them; a difference below that may even come out negative.
    local least1 median1 least2 median2
    read -r least1 median1 <<<"$(least_and_median "$base-once")"
    read -r least2 median2 <<<"$(least_and_median "$base-twice")"
    awk -v a1="$least1" -v m1="$median1" -v a2="$least2" -v m2="$median2" -v n="$frames" \
      'BEGIN { d = a2 - a1; spread = (m1 - a1) + (m2 - a2)
        if (d <= 0) print "? the longer runs cost no more than the shorter ones"
        else if (d <= spread)
          printf "? the longer runs cost %.0f ms more, but the runs stray %.0f ms\n", d * 1e3, spread * 1e3
        else printf "%.1f\n", d * 1e6 / n }'
  fi
}

noisy=0
row() {  # label, unit, file suffix, scale to the unit
  local mine theirs=""
  mine="$(figure this "$3" "$4" "$2")"
  [ -n "$other" ] && theirs="$(figure other "$3" "$4" "$2")"
  awk -v l="$1" -v u="$2" -v a="$mine" -v b="$theirs" -v two="${other:+1}" 'BEGIN {
    shown_a = (a ~ /^\?/) ? "?" : a
    if (!two) printf "%-36s %10s %s\n", l, shown_a, u
    else {
      shown_b = (b ~ /^\?/) ? "?" : b
      ratio = (shown_a == "?" || shown_b == "?" || b + 0 <= 0) ? "?" : sprintf("%.2f", a / b)
      printf "%-36s %10s %-3s %10s %-3s %7s\n", l, shown_a, u, shown_b, u, ratio
    }
    if (a ~ /^\?/) printf "  %stoo noisy to tell: %s\n", two ? "this tree: " : "", substr(a, 3)
    if (b ~ /^\?/) printf "  other tree: too noisy to tell: %s\n", substr(b, 3) }'
  case "$mine $theirs" in *"?"*) noisy=1 ;; esac
}

echo
echo "CPU time (user + system), the least of $runs runs, $frames frames per scene, painting on"
if [ -n "$other" ]; then
  echo "this tree:  $PWD"
  echo "other tree: $other"
  printf '%-36s %14s %14s %7s\n' "" "this tree" "other tree" "ratio"
fi
row "start-up to the first frame" ms startup 1000
for scene in $scenes; do row "$(scene_label "$scene"), per frame" us "$scene" 1; done
if [ "$noisy" = 1 ]; then
  echo "? marks a figure that the machine's other work hid: run again when it is quieter,"
  echo "or with more BENCH_RUNS."
fi
