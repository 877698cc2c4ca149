#!/usr/bin/env bash
# Runs one end-to-end case: asm16 in a fresh temporary folder holding the case's .asm files,
# standard input from the case's stdin.txt. The console transcript must equal
# expected_stdout.txt; when expected.hex is there, exactly one .hex file must be written and
# equal it, otherwise none may be; standard error stays empty and the exit status is 0.
set -u
asm16=$1
caseDir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for f in "$caseDir"/*.asm; do cp "$f" "$work/"; done
cd "$work" || exit 1

input=/dev/null
expectedStdout=$caseDir/expected_stdout.txt
# Older cases name their files input and stdout.
[ -f "$caseDir/input" ] && input=$caseDir/input
[ -f "$caseDir/stdin.txt" ] && input=$caseDir/stdin.txt
[ -f "$caseDir/stdout" ] && expectedStdout=$caseDir/stdout

"$asm16" <"$input" >"$work/.stdout" 2>"$work/.stderr"
status=$?
failed=0
if [ "$status" -ne 0 ]; then
  echo "exit status $status, expected 0"
  failed=1
fi
if [ -s "$work/.stderr" ]; then
  echo "standard error is not empty:"
  head -c 4000 "$work/.stderr"
  failed=1
fi
if ! cmp -s "$expectedStdout" "$work/.stdout"; then
  echo "console transcript differs from $expectedStdout:"
  diff -u "$expectedStdout" "$work/.stdout" | head -n 60
  failed=1
fi

written=("$work"/*.hex)
expectedHex=("$caseDir"/*.hex)
if [ -f "$caseDir/expected.hex" ]; then
  if [ ${#written[@]} -ne 1 ]; then
    echo "expected one .hex file to be written, found ${#written[@]}"
    failed=1
  elif ! cmp -s "$caseDir/expected.hex" "${written[0]}"; then
    echo "$(basename "${written[0]}") differs from expected.hex:"
    diff -u "$caseDir/expected.hex" "${written[0]}" | head -n 30
    failed=1
  fi
else
  # Older cases keep each expected image under the name it is written to.
  for expected in "${expectedHex[@]}"; do
    name=$(basename "$expected")
    if [ ! -f "$work/$name" ]; then
      echo "$name was not written"
      failed=1
    elif ! cmp -s "$expected" "$work/$name"; then
      echo "$name differs:"
      diff -u "$expected" "$work/$name" | head -n 30
      failed=1
    fi
  done
  if [ ${#expectedHex[@]} -eq 0 ] && [ ${#written[@]} -ne 0 ]; then
    echo "no .hex file was expected, but $(basename "${written[0]}") was written"
    failed=1
  fi
fi
exit $failed
