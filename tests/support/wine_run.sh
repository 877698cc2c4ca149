#!/usr/bin/env bash
# Runs a unit test program of the Windows build under Wine, with RunUnderWine (session.sh),
# which starts it again when Wine ends before the program has begun: the command line given,
# its standard error joined to its standard output, where ctest takes both. Exits with the
# program's last status.
# Usage: wine_run.sh <wine> <program> [<argument>...]
set -u
# shellcheck source=tests/support/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh" || exit 1
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
RunUnderWine "$@" >"$output" 2>&1
status=$?
cat "$output"
exit "$status"
