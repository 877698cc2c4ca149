# shellcheck shell=bash
# What the shell scripts that run asm16 share (the end-to-end cases, the example check and the
# benchmarks): a temporary folder to run in, the start of a run (and of any test program under
# Wine), the line breaks of the build's system, the check of how a run ended, and the
# keystrokes of a whole session that saves its image. Source it; it defines functions only.
# The caller owns its exit trap, and a check returns a status and never exits.
#
# Two variables, set by CMake for the tests of a Windows build, tell what the build's program
# needs: ASM16_EMULATOR, the command that runs it (Wine, for a build made on Linux; its words
# are split at blanks), and ASM16_LINE_BREAK=crlf, lines that end in CR LF on its console and
# in its images. Unset, the program runs itself and its lines end in LF.

# Prints the path of a new empty temporary folder. The caller removes it in the exit trap it
# owns:  work=$(MakeWorkFolder) || exit 1;  trap 'rm -rf "$work"' EXIT
MakeWorkFolder() {
  mktemp -d -t asm16.XXXXXXXX
}

# Runs the asm16 named by $1, through ASM16_EMULATOR when that is set (with RunUnderWine), with
# the standard streams that the caller redirects: its output and errors to files.
RunAsm16() {
  local emulator=()
  read -r -a emulator <<<"${ASM16_EMULATOR:-}"
  if [ ${#emulator[@]} -eq 0 ]; then
    "$1"
  else
    RunUnderWine "${emulator[@]}" "$1"
  fi
}

# Runs the command given, Wine and a program, whose standard output and error the caller
# redirects to files; and once more, twice at most, when Wine ended with a failure before
# anything was written there. Now and then, with many programs starting at once, Wine ends a
# start so, in a few hundredths of a second and without a word; a program of this project
# writes before it fails (GoogleTest's first line, asm16's first prompt), so the failure is
# Wine's. Each restart is added to the file that ASM16_WINE_RESTARTS names, if set. Returns the
# last status.
RunUnderWine() {
  local attempt status started
  for attempt in 1 2 3; do
    started=$(date +%s%N)
    "$@"
    status=$?
    if [ "$status" -eq 0 ] || [ -s /dev/stdout ] || [ -s /dev/stderr ] || [ "$attempt" -eq 3 ]; then
      return "$status"
    fi
    [ -z "${ASM16_WINE_RESTARTS:-}" ] ||
      echo "Wine ended with status $status after $((($(date +%s%N) - started) / 1000000)) ms" \
        "before anything was written: started again ($*)" >>"$ASM16_WINE_RESTARTS"
  done
}

# Prints the path of the text file $1 as the program of this build reads and writes it: with
# ASM16_LINE_BREAK=crlf a copy in the folder $2 (made when missing), under the same name, with
# each LF as CR LF and every other byte as it is; otherwise the file itself.
SystemText() {
  local file=$1 folder=$2
  if [ "${ASM16_LINE_BREAK:-}" != crlf ]; then
    echo "$file"
    return 0
  fi
  local copy
  copy="$folder/$(basename "$file")"
  mkdir -p "$folder" && sed -z 's/\n/\r\n/g' "$file" >"$copy" && echo "$copy"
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
