#!/usr/bin/env bash
# Runs one end-to-end case: asm16 in a fresh temporary folder holding the case's .asm files,
# standard input from the case's stdin.txt. The console transcript must equal
# expected_stdout.txt; each .hex file of the case is an image expected under that name, and no
# other .hex file may be written. Standard error stays empty and the exit status is 0. On
# Windows (tests/support/session.sh) the keystrokes are typed and the transcript and images
# expected with CR LF line breaks, as its console hands over Enter and as it writes each line.
set -u
# shellcheck source=tests/support/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh" || exit 1
asm16=$1
caseDir=$2
work=$(MakeWorkFolder) || exit 1
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for f in "$caseDir"/*.asm; do cp "$f" "$work/"; done
cd "$work" || exit 1

keys=$(SystemText "$caseDir/stdin.txt" "$work/.system") || exit 1
transcript=$(SystemText "$caseDir/expected_stdout.txt" "$work/.system") || exit 1

failed=0
RunAsm16 "$asm16" <"$keys" >"$work/.stdout" 2>"$work/.stderr"
CheckCleanExit "" $? "$work/.stderr" || failed=1
if ! cmp -s "$transcript" "$work/.stdout"; then
  echo "console transcript differs from expected_stdout.txt:"
  diff -u "$transcript" "$work/.stdout" | head -n 60
  failed=1
fi
for image in "$caseDir"/*.hex; do
  name=$(basename "$image")
  expected=$(SystemText "$image" "$work/.system") || exit 1
  if [ ! -f "$work/$name" ]; then
    echo "$name was not written"
    failed=1
  elif ! cmp -s "$expected" "$work/$name"; then
    echo "$name differs:"
    diff -u "$expected" "$work/$name" | head -n 30
    failed=1
  fi
done
for written in "$work"/*.hex; do
  name=$(basename "$written")
  if [ ! -f "$caseDir/$name" ]; then
    echo "$name was written, but the case expects no such file"
    failed=1
  fi
done
exit $failed
