#!/usr/bin/env bash
# Runs one end-to-end case: asm16 in a fresh temporary folder holding the case's .asm files,
# standard input from the case's "input" file. The console transcript must equal "stdout",
# each expected .hex file must equal the one written, no other .hex may appear, standard error
# stays empty and the exit status is 0.
set -u
asm16=$1
caseDir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for f in "$caseDir"/*.asm; do cp "$f" "$work/"; done
cd "$work" || exit 1
input=/dev/null
[ -f "$caseDir/input" ] && input="$caseDir/input"
"$asm16" <"$input" >"$work/.stdout" 2>"$work/.stderr"
status=$?
failed=0
if [ "$status" -ne 0 ]; then echo "exit status $status, expected 0"; failed=1; fi
if [ -s "$work/.stderr" ]; then echo "standard error is not empty:"; head -c 2000 "$work/.stderr"; failed=1; fi
if ! cmp -s "$caseDir/stdout" "$work/.stdout"; then
  echo "console transcript differs from $caseDir/stdout:"
  diff "$caseDir/stdout" "$work/.stdout" | head -n 40
  failed=1
fi
for expected in "$caseDir"/*.hex; do
  name=$(basename "$expected")
  if [ ! -f "$work/$name" ]; then echo "$name was not written"; failed=1; continue; fi
  if ! cmp -s "$expected" "$work/$name"; then
    echo "$name differs:"; diff "$expected" "$work/$name" | head -n 20; failed=1
  fi
done
for written in "$work"/*.hex; do
  name=$(basename "$written")
  if [ ! -f "$caseDir/$name" ]; then echo "unexpected file $name was written"; failed=1; fi
done
exit $failed
