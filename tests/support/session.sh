# shellcheck shell=bash
# What the shell scripts that run asm16 share (the end-to-end cases, the example check and the
# benchmarks): a temporary folder to run in, the check of how a run ended, and the keystrokes
# of a whole session that saves its image. Source it; it defines functions only. The caller
# owns its exit trap, and a check returns a status and never exits.

# Prints the path of a new empty temporary folder. The caller removes it in the exit trap it
# owns:  work=$(MakeWorkFolder) || exit 1;  trap 'rm -rf "$work"' EXIT
MakeWorkFolder() {
  mktemp -d -t asm16.XXXXXXXX
}

# Returns 0 when a run exited with status 0 and left its standard error empty (the sanitizers
# report there); otherwise prints what is wrong, each line after the prefix given (a case name
# and ": ", or nothing), and returns 1.
CheckCleanExit() {
  local prefix=$1 status=$2 stderrFile=$3
  local result=0
  if [ "$status" -ne 0 ]; then
    echo "${prefix}exit status $status, expected 0"
    result=1
  fi
  if [ -s "$stderrFile" ]; then
    echo "${prefix}standard error is not empty:"
    head -c 4000 "$stderrFile"
    result=1
  fi
  return $result
}

# Prints the keystrokes of a whole session that saves its image: the source name; 13 Enters for
# the seven listing pauses, each of which reads two characters (the first pause's first one is
# the end of the source name's line, so it takes one Enter and each of the six next two); "y"
# to save; the output name; and one Enter for the closing pause, which likewise takes the end
# of the output name's line first. Both names are typed without their extensions.
WriteSavingKeystrokes() {
  local sourceName=$1 outputName=$2
  printf '%s\n' "$sourceName"
  printf '\n%.0s' {1..13}
  printf 'y\n%s\n\n' "$outputName"
}
