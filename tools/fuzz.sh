#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer:
#
#   tools/fuzz.sh TARGET SECONDS [LIBFUZZER_FLAG...]
#
# TARGET is a tests/fuzz/TARGET_fuzz.cpp (settings, ranking, png, script...).
# The run starts from a copy of tests/fuzz/corpus/TARGET/ in build-fuzz/corpus/
# (kept between runs; the checked-in corpus is never written), and a crash is
# saved in build-fuzz/artifacts/TARGET/. Exits non-zero when the run found a
# fault. Extra flags go to libFuzzer after the defaults, so they win
# (e.g. -max_len=4096, -fork=2 -ignore_crashes=1).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [LIBFUZZER_FLAG...]" >&2
  echo "targets: $(cd tests/fuzz && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||' | tr '\n' ' ')" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2
if [ ! -f "tests/fuzz/${target}_fuzz.cpp" ]; then
  echo "fuzz.sh: no tests/fuzz/${target}_fuzz.cpp" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: libFuzzer comes with clang; install clang first" >&2
  exit 2
fi

. tools/deps.sh
virello_install_packages
jobs="$(virello_jobs)"
build="$root/build-fuzz"
mkdir -p "$build"
# Several targets may fuzz at once; their builds of the shared folder take turns.
(
  flock 9
  cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIRELLO_FUZZ=ON >/dev/null
  cmake --build "$build" -j"$jobs" --target "${target}_fuzz"
) 9>"$build/.build-lock"

# Absolute paths throughout: the targets work inside a folder of their own.
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
log="$build/logs/$target.log"
mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
if [ -d "tests/fuzz/corpus/$target" ]; then
  cp -n "tests/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
fi
flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=128
       -print_final_stats=1 -artifact_prefix="$artifacts/")
[ -f "tests/fuzz/$target.dict" ] && flags+=(-dict="$root/tests/fuzz/$target.dict")
# libvorbisfile 1.3.7 leaks the headers of a damaged chained file whose open fails,
# a few kilobytes each time, beyond our reach (the fuzz support names them for the
# leak checker). Over twenty minutes that adds up past the memory limit, so the
# Ogg targets fuzz in a child process that libFuzzer restarts every few minutes.
case "$target" in ogg_*) flags+=(-fork=1) ;; esac

saved_before="$(find "$artifacts" -type f | wc -l)"
set +e
ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
TZ=UTC SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
  "$build/tests/fuzz/${target}_fuzz" "${flags[@]}" "$@" "$corpus" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

# libFuzzer's last "#N" status line (or its "Done N runs") counts the inputs run.
runs="$(grep -oE '^(#[0-9]+|Done [0-9]+ runs)' "$log" | grep -oE '[0-9]+' | tail -n 1 || true)"
# With -ignore_crashes libFuzzer goes on past a fault and ends well; the inputs
# it saved still tell.
saved=$(($(find "$artifacts" -type f | wc -l) - saved_before))
if [ "$status" -eq 0 ] && [ "$saved" -gt 0 ]; then
  echo "fuzz.sh: $target: $saved faulting inputs saved in $artifacts/ over ${runs:-0} inputs" >&2
  exit 1
fi
if [ "$status" -eq 0 ]; then
  echo "fuzz.sh: $target: ${runs:-0} inputs in ${seconds}s, no fault found"
else
  echo "fuzz.sh: $target: fault found after about ${runs:-0} inputs (exit $status);" \
    "reproducer in $artifacts/, log in $log" >&2
fi
exit "$status"
