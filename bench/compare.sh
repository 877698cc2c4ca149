#!/usr/bin/env bash
# bench/compare.sh N: times the release asm16 on a generated source of N body lines against
# 64tass on a 65816 source of the same shape, in 5 interleaved pairs, and prints the median
# ratio of their times (asm16 / 64tass). Fails unless both exit 0 every time and asm16 wrote
# its image. Installs 64tass (Debian package 64tass) when it is missing.
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

pairs=5
lines=${1:-}
if ! [[ "$lines" =~ ^[1-9][0-9]*$ ]] || [ $# -ne 1 ]; then
  echo "usage: bench/compare.sh N" >&2
  exit 2
fi

EnsureGnuTime
command -v 64tass >/dev/null 2>&1 || InstallPackages 64tass
BuildRelease

work=$(MakeWorkFolder)
trap 'rm -rf "$work"' EXIT
bash "$benchRoot/bench/generate.sh" asm16 "$lines" >"$work/bench.asm"
bash "$benchRoot/bench/generate.sh" 65816 "$lines" >"$work/bench.s"
WriteSavingKeystrokes bench out >"$work/keys.txt"

# One timed 64tass run, measured as asm16 is; sets tassSeconds and tassPeakKiB.
TimedTass() {
  TimedCommand "$work" /dev/null "$work/tass.out" \
    64tass --long-address -Wno-wrap-pc -q -b -o /dev/null bench.s
  if [ "$runStatus" -ne 0 ]; then
    echo "FAIL: 64tass exited with status $runStatus:" >&2
    head -n 20 "$work/tass.out" "$work/stderr.txt" >&2
    exit 1
  fi
  tassSeconds=$runSeconds
  tassPeakKiB=$runPeakKiB
}

echo "asm16 ($asm16) against $(64tass --version | head -n 1), $lines lines, $pairs pairs"
ratios=()
for pair in $(seq 1 "$pairs"); do
  rm -f "$work/out.hex"
  TimedRun "$work" "$work/keys.txt" /dev/null
  RequireCleanRun "pair $pair" "$work"
  if [ ! -s "$work/out.hex" ]; then
    echo "FAIL: pair $pair: asm16 did not write its image" >&2
    exit 1
  fi
  asmSeconds=$runSeconds
  asmPeakKiB=$runPeakKiB
  TimedTass
  ratio=$(awk -v a="$asmSeconds" -v b="$tassSeconds" 'BEGIN { printf "%.3f", a / b }')
  ratios+=("$ratio")
  echo "pair $pair: asm16 $asmSeconds s (peak $asmPeakKiB KiB)," \
    "64tass $tassSeconds s (peak $tassPeakKiB KiB), ratio $ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')
echo "median ratio asm16/64tass: $median"
