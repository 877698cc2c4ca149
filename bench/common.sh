# shellcheck shell=bash disable=SC2034
# Shared by run.sh and compare.sh: the release build, GNU time and one timed run of asm16,
# over what every script that runs asm16 shares (tests/support/session.sh: the temporary
# folder, the check of a run's end, the keystrokes of a saving session). Source it; it defines
# functions and variables only.

benchRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Absolute, since a run starts the program from a folder of its own.
buildDir=$(realpath -m "${ASM16_BUILD_DIR:-$benchRoot/build}")
asm16=$buildDir/asm16
# shellcheck source=tests/support/session.sh
source "$benchRoot/tests/support/session.sh"

# Builds the release asm16; an existing build folder is switched to Release.
BuildRelease() {
  if ! command -v cmake >/dev/null 2>&1 || ! command -v g++ >/dev/null 2>&1; then
    InstallPackages cmake make g++
  fi
  cmake -S "$benchRoot" -B "$buildDir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$buildDir" -j "$(nproc)" --target asm16 >/dev/null
}

InstallPackages() {
  echo "Installing: $*"
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y "$@" >/dev/null
}

EnsureGnuTime() {
  [ -x /usr/bin/time ] || InstallPackages time
}

# Runs a command in folder $1, standard input from file $2, standard output to file $3 and
# standard error to $1/stderr.txt. Sets runSeconds (wall clock), runPeakKiB (peak resident
# memory), runUserSeconds, runSysSeconds and runStatus.
TimedCommand() {
  local folder=$1 input=$2 stdoutFile=$3
  shift 3
  local timeFile=$folder/time.txt
  local start end
  start=$EPOCHREALTIME
  set +e
  (cd "$folder" && /usr/bin/time -f '%M %U %S' -o "$timeFile" "$@" <"$input" >"$stdoutFile" \
    2>"$folder/stderr.txt")
  runStatus=$?
  set -e
  end=$EPOCHREALTIME
  runSeconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  read -r runPeakKiB runUserSeconds runSysSeconds < <(tail -n 1 "$timeFile")
}

# One timed run of asm16 in folder $1 on the keystrokes in file $2, standard output to $3.
TimedRun() {
  TimedCommand "$1" "$2" "$3" "$asm16"
}

# Fails the script unless the last TimedRun in folder exited 0 with an empty standard error.
RequireCleanRun() {
  local what=$1 folder=$2
  CheckCleanExit "FAIL: $what: " "$runStatus" "$folder/stderr.txt" >&2 || exit 1
}
