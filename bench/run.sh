#!/usr/bin/env bash
# Benchmarks of the release asm16.
#   bench/run.sh N [N...]   one whole run per N on a generated valid source of N body lines,
#                           saving the image: time, lines per second, peak memory; with two or
#                           more N also the growth of the time from one N to the next
#   bench/run.sh --giant    hostile giant inputs: a line of 10^7 characters, 10^6 labels,
#                           10^5 constants, a declaration of exactly the word limit and one over
# Every run must exit 0 with an empty standard error. Standard output goes to /dev/null except
# where a case checks a message.
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

usage() {
  echo "usage: bench/run.sh N [N...] | bench/run.sh --giant" >&2
  exit 2
}

work=$(MakeWorkFolder)
trap 'rm -rf "$work"' EXIT

# The generated source must assemble without a single report: checked once on a small one,
# whose transcript is read, before anything is timed.
CheckGeneratedSource() {
  local folder=$work/check
  mkdir -p "$folder"
  bash "$benchRoot/bench/generate.sh" asm16 2000 >"$folder/bench.asm"
  WriteSavingKeystrokes bench out >"$folder/keys.txt"
  TimedRun "$folder" "$folder/keys.txt" "$folder/stdout.txt"
  RequireCleanRun "generated source check" "$folder"
  if grep -q -i 'error' "$folder/stdout.txt"; then
    echo "FAIL: the generated source gives reports:" >&2
    grep -i -m 5 'error' "$folder/stdout.txt" >&2
    exit 1
  fi
}

# Fails unless outputName.hex in folder is an image of at least minWords words.
CheckImage() {
  local what=$1 file=$2 minWords=$3
  if [ ! -f "$file" ]; then
    echo "FAIL: $what: the image $file was not written" >&2
    exit 1
  fi
  local first words
  first=$(head -n 1 "$file")
  words=$(($(wc -l <"$file") - 1))
  if [ "$first" != "v2.0 raw" ] || [ "$words" -lt "$minWords" ]; then
    echo "FAIL: $what: the image holds $words words, expected at least $minWords" >&2
    exit 1
  fi
}

PrintRun() {
  local label=$1 lines=$2
  awk -v label="$label" -v n="$lines" -v s="$runSeconds" -v kib="$runPeakKiB" \
    -v u="$runUserSeconds" -v y="$runSysSeconds" 'BEGIN {
      printf "%-34s %9.3f s (user %.2f, sys %.2f)", label, s, u, y
      if (n > 0) printf "  %10.0f lines/s", (s > 0 ? n / s : 0)
      printf "  peak %8d KiB", kib
      if (n > 0) printf " (%.0f bytes/line)", kib * 1024 / n
      printf "\n"
    }'
}

RunLines() {
  local lines=$1
  local folder=$work/n$lines
  mkdir -p "$folder"
  bash "$benchRoot/bench/generate.sh" asm16 "$lines" >"$folder/bench.asm"
  WriteSavingKeystrokes bench out >"$folder/keys.txt"
  TimedRun "$folder" "$folder/keys.txt" /dev/null
  RequireCleanRun "$lines lines" "$folder"
  CheckImage "$lines lines" "$folder/out.hex" "$lines"
  PrintRun "$lines lines" "$lines"
  rm -rf "$folder"
}

# Runs one giant case from folder/giant.asm; prints its time and memory.
RunGiant() {
  local label=$1 folder=$2 stdoutFile=$3
  WriteSavingKeystrokes giant out >"$folder/keys.txt"
  TimedRun "$folder" "$folder/keys.txt" "$stdoutFile"
  RequireCleanRun "$label" "$folder"
  PrintRun "$label" 0
}

GiantLongLine() {
  local folder=$work/long_line
  mkdir -p "$folder"
  # One body line of exactly 10^7 characters: a label, an instruction and ~5*10^6 short parts.
  awk 'BEGIN {
    print ".ORG 0x0"
    total = 10000000
    head = "big: ADD a1 b2"
    chunk = ""
    for (i = 0; i < 1000; i++) chunk = chunk " x"
    chunks = int((total - length(head)) / length(chunk))
    printf "%s", head
    for (i = 0; i < chunks; i++) printf "%s", chunk
    for (i = length(head) + chunks * length(chunk); i < total; i++) printf "y"
    printf "\n"
    print "HLT"
    print ".END"
  }' >"$folder/giant.asm"
  local length
  length=$(sed -n 2p "$folder/giant.asm" | tr -d '\n' | wc -c)
  [ "$length" -eq 10000000 ] || { echo "FAIL: the long line has $length characters" >&2; exit 1; }
  RunGiant "a line of 10^7 characters" "$folder" /dev/null
  CheckImage "long line" "$folder/out.hex" 2
  rm -rf "$folder"
}

GiantLabels() {
  local folder=$work/labels
  mkdir -p "$folder"
  awk 'BEGIN {
    n = 1000000
    print ".ORG 0x0"
    for (i = 0; i < n; i++) printf "L%d: JMP [L%d]\n", i, (i * 7919) % n
    print ".END"
  }' >"$folder/giant.asm"
  RunGiant "10^6 labels" "$folder" /dev/null
  CheckImage "labels" "$folder/out.hex" 1000000
  rm -rf "$folder"
}

GiantConstants() {
  local folder=$work/constants
  mkdir -p "$folder"
  awk 'BEGIN {
    n = 100000
    for (i = 0; i < n; i++) printf "C%d: .EQU %d\n", i, i % 256
    print ".ORG 0x0"
    for (i = 0; i < n; i++) printf "ADD a1 C%d\n", (i * 7919) % n
    print ".END"
  }' >"$folder/giant.asm"
  RunGiant "10^5 constants" "$folder" /dev/null
  CheckImage "constants" "$folder/out.hex" 100000
  rm -rf "$folder"
}

# A declaration of `words` words; the one over the limit must be refused with its message.
GiantDeclaration() {
  local words=$1 label=$2 isOver=$3
  local folder=$work/words$words
  mkdir -p "$folder"
  printf '.ORG 0x0\nbig: .WORD * %d\nHLT\n.END\n' "$words" >"$folder/giant.asm"
  if [ "$isOver" = yes ]; then
    RunGiant "$label" "$folder" "$folder/stdout.txt"
    if ! grep -q 'VarSize Error! Array size is out of range!' "$folder/stdout.txt"; then
      echo "FAIL: $label: no out-of-range message" >&2
      exit 1
    fi
    CheckImage "$label" "$folder/out.hex" 1
  else
    RunGiant "$label" "$folder" /dev/null
    CheckImage "$label" "$folder/out.hex" $((words + 1))
  fi
  rm -rf "$folder"
}

[ $# -ge 1 ] || usage
EnsureGnuTime
BuildRelease
if [ "$1" = "--giant" ]; then
  [ $# -eq 1 ] || usage
  echo "asm16 giant inputs ($asm16)"
  GiantLongLine
  GiantLabels
  GiantConstants
  GiantDeclaration 16777216 "a declaration of 16777216 words" no
  GiantDeclaration 16777217 "a declaration of 16777217 words" yes
  echo "All giant inputs exited 0 with an empty standard error."
  exit 0
fi

for n in "$@"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || usage
done
CheckGeneratedSource
echo "asm16 on generated sources ($asm16)"
previousLines=
previousSeconds=
for n in "$@"; do
  RunLines "$n"
  if [ -n "$previousLines" ]; then
    awk -v a="$previousLines" -v b="$n" -v s="$previousSeconds" -v t="$runSeconds" 'BEGIN {
      printf "  growth: %.1fx the lines took %.2fx the time\n", b / a, (s > 0 ? t / s : 0)
    }'
  fi
  previousLines=$n
  previousSeconds=$runSeconds
done
