#!/usr/bin/env bash
# Assembles every example program in a fresh temporary folder, with typed input that saves
# its image, and checks that the image holds exactly "v2.0 raw" and then the words that the
# "; words:" comments of the program's lines list, in order. Every line between ".ORG" and
# ".END" must carry such a comment. The console may show no line with "Error", "ERROR" or
# "not a recognized"; standard error stays empty and the exit status is 0. On Windows
# (tests/support/session.sh) the image is expected with CR LF line breaks, while the keystrokes
# keep their LF, as in a file made on Linux: its text mode reads both as the same keys.
set -u
# shellcheck source=tests/support/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh" || exit 1
asm16=$1
examples=$2
work=$(MakeWorkFolder) || exit 1
trap 'rm -rf "$work"' EXIT
shopt -s nullglob

# The words listed by the comments, one a line, after the image's first line.
ExpectedImage() {
  echo "v2.0 raw"
  sed -n 's/^[^;#].*; words:\(.*\)$/\1/p' "$1" | tr -s ' \t' '\n\n' | sed '/^$/d'
}

# Body lines (between ".ORG" and ".END", comment lines aside) that list no words.
LinesWithoutWords() {
  awk '/^\.ORG/ { body = 1; next } /^\.END/ { body = 0 }
       body && !/^[;#]/ && !/; words:/ { print FILENAME ":" FNR ": " $0 }' "$1"
}

failed=0
sources=("$examples"/*.asm)
if [ ${#sources[@]} -eq 0 ]; then
  echo "no example programs in $examples"
  exit 1
fi
for source in "${sources[@]}"; do
  name=$(basename "$source" .asm)
  run="$work/$name"
  mkdir "$run"
  cp "$source" "$run/"
  WriteSavingKeystrokes "$name" "$name" >"$run/.stdin"
  (cd "$run" && RunAsm16 "$asm16" <.stdin >.stdout 2>.stderr)
  CheckCleanExit "$name: " $? "$run/.stderr" || failed=1
  if grep -n -E 'Error|ERROR|not a recognized' "$run/.stdout"; then
    echo "$name: the console reports errors (lines above)"
    failed=1
  fi
  missing=$(LinesWithoutWords "$source")
  if [ -n "$missing" ]; then
    echo "$name: body lines without a '; words:' comment:"
    echo "$missing"
    failed=1
  fi
  ExpectedImage "$source" >"$run/.expected"
  expected=$(SystemText "$run/.expected" "$run/.system") || exit 1
  if [ ! -f "$run/$name.hex" ]; then
    echo "$name: $name.hex was not written"
    failed=1
  elif ! cmp -s "$expected" "$run/$name.hex"; then
    echo "$name: $name.hex differs from the words of the comments:"
    diff -u "$expected" "$run/$name.hex" | head -n 40
    failed=1
  else
    echo "$name: $(($(wc -l <"$run/$name.hex") - 1)) words as listed"
  fi
done
exit $failed
