#!/usr/bin/env bash
# Fills a corpus folder with the .asm sources of the end-to-end cases and of examples/,
# each under a name made from its path, so the fuzzer starts from real programs.
# Usage: fuzz/seed_corpus.sh <corpus folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$1
mkdir -p "$corpus"
count=0
while IFS= read -r -d '' source; do
  relative=${source#"$root"/}
  cp "$source" "$corpus/seed_${relative//\//_}"
  count=$((count + 1))
done < <(find "$root/tests/e2e" "$root/examples" -name '*.asm' -type f -print0 2>/dev/null)
echo "Seed corpus: $count sources in $corpus"
