#!/usr/bin/env bash
# Builds the fuzz target with clang in build-fuzz/, seeds its corpus from the repository's
# sources and fuzzes for the given number of seconds. Fails when the fuzzer reports or leaves
# any finding (crash, leak, undefined behaviour, timeout, out-of-memory).
# Usage: fuzz/run.sh <seconds> [more libFuzzer options, e.g. -jobs=8 -workers=8]
# ASM16_FUZZ_BUILD names another build folder, so that two runs can go side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
shift || true
build=${ASM16_FUZZ_BUILD:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DASM16_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  >/dev/null
cmake --build "$build" --target asm16_fuzz -j "$(nproc)"

corpus=$build/corpus
findings=$build/findings
rm -rf "$findings"
mkdir -p "$corpus" "$findings"
"$root/fuzz/seed_corpus.sh" "$corpus"

cd "$build"
# On a loaded machine the sanitizer's periodic return of freed memory to the system (madvise)
# can stall for seconds, which the fuzzer then reports as a timeout of the assembler.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1"
status=0
"$build/asm16_fuzz" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$findings/" -dict="$root/fuzz/asm16.dict" -print_final_stats=1 "$@" || status=$?

if [ -n "$(ls -A "$findings")" ]; then
  echo "The fuzzer left findings in $findings:"
  ls -l "$findings"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "The fuzzer ended with status $status."
  exit 1
fi
echo "The fuzzer found nothing in $seconds s."
