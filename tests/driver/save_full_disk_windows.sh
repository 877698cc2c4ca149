#!/usr/bin/env bash
# A disk that fills while asm16.exe saves, under Wine: the save says that the file could not be
# written, the old image stays byte for byte, and no new file is left beside it. Wine's drives
# are folders of Linux, so the disk is a small tmpfs, mounted in a mount namespace of this test's
# own (as root, or as the root of a user namespace of its own), which ends with the test. Wine's
# server makes, renames and removes files for its programs, so the program runs under a server
# of the namespace's own: the Wine prefix is seen there through an overlay, which Wine takes for
# another prefix and which keeps that server's changes to it in the namespace. Exits with 77,
# saying why, only where the system refuses the namespace or a mount.
# Usage: save_full_disk_windows.sh <asm16.exe>   (ASM16_EMULATOR names Wine)
set -u
# shellcheck source=tests/support/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh" || exit 1
asm16=$1
kSkipped=77

if [ "${2:-}" != --in-namespace ]; then
  asRoot=()
  [ "$(id -u)" -eq 0 ] || asRoot=(--map-root-user)
  if ! refusal=$(unshare --mount --propagation private "${asRoot[@]}" true 2>&1); then
    echo "no mount namespace: $refusal"
    exit $kSkipped
  fi
  exec unshare --mount --propagation private "${asRoot[@]}" bash "$0" "$asm16" --in-namespace
fi

work=$(MakeWorkFolder) || exit 1
disk=$work/mnt
wineServer=$(dirname "$(command -v "${ASM16_EMULATOR%% *}")")/wineserver
mounts=()
hasOwnServer=false
# Ends the namespace's Wine server, once the overlay gives it one (until then a server found is
# the one of the tests outside), then takes the mounts down, the last first, and the folder.
CleanUp() {
  if $hasOwnServer; then
    "$wineServer" -k 2>/dev/null
    "$wineServer" -w
  fi
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}"; done
  rm -rf "$work"
}
trap CleanUp EXIT

# Mounts a tmpfs of those options on the folder, made first; says why not and exits with 77
# when the system refuses it.
MountTmpfs() {
  local folder=$1 options=$2 refusal
  mkdir -p "$folder" || exit 1
  if ! refusal=$(mount -t tmpfs -o "$options" tmpfs "$folder" 2>&1); then
    echo "tmpfs refused: $refusal"
    exit $kSkipped
  fi
  mounts+=("$folder")
}

prefix=${WINEPREFIX:-$HOME/.wine}
MountTmpfs "$work/layer" size=64m
mkdir "$work/layer/upper" "$work/layer/work" || exit 1
if ! refusal=$(mount -t overlay overlay \
  -o "lowerdir=$prefix,upperdir=$work/layer/upper,workdir=$work/layer/work" "$prefix" 2>&1); then
  echo "overlay refused: $refusal"
  exit $kSkipped
fi
mounts+=("$prefix")
hasOwnServer=true

# A source of 1000 words, whose image (6 bytes a word, with CR LF) outgrows the 4 KiB left.
for ((i = 0; i < 1000; i++)); do echo "SHL a1 b2"; done | sed '1i .ORG 0x100' >"$work/prog.asm"
echo .END >>"$work/prog.asm"
printf 'v2.0 raw\r\n1234\r\nabcd\r\n' >"$work/old.hex"
keysText=$work/keys.txt
WriteSavingKeystrokes prog 'mnt\out' >"$keysText"
keys=$(SystemText "$keysText" "$work/.system") || exit 1
printf '\n\nFile mnt\\out.hex could not be written!\n\n\nPress any key to exit the program.\n' \
  >"$work/ending.txt"
ending=$(SystemText "$work/ending.txt" "$work/.system") || exit 1

failed=0
# Each row: its name, the tmpfs's options, and the bytes of the filler that leaves the room.
while IFS='|' read -r what options fillerSize; do
  MountTmpfs "$disk" "$options"
  cp "$work/old.hex" "$disk/out.hex"
  head -c "$fillerSize" /dev/zero >"$disk/filler" 2>/dev/null
  actualFiller=$(stat -c %s "$disk/filler")

  (cd "$work" && RunAsm16 "$asm16" <"$keys" >"$work/.stdout" 2>"$work/.stderr")
  CheckCleanExit "$what: " $? "$work/.stderr" || failed=1
  if ! cmp -s "$ending" <(tail -c "$(stat -c %s "$ending")" "$work/.stdout"); then
    echo "$what: the run does not end with the failed save's line and the closing pause:"
    tail -c 300 "$work/.stdout" | od -c | tail -n 12
    failed=1
  fi
  if ! cmp -s "$work/old.hex" "$disk/out.hex"; then
    echo "$what: the old image changed:"
    head -c 300 "$disk/out.hex" | od -c | head -n 12
    failed=1
  fi
  if [ "$(stat -c %s "$disk/filler")" != "$actualFiller" ]; then
    echo "$what: the filler changed"
    failed=1
  fi
  files=$(cd "$disk" && ls -A | tr '\n' ' ')
  if [ "$files" != "filler out.hex " ]; then
    echo "$what: the disk holds $files, expected filler out.hex"
    failed=1
  fi
  umount "$disk" || exit 1
  unset 'mounts[-1]'
done <<'ROWS'
the image fills the disk halfway|size=16k|8192
no room for the new file's name|size=16k,nr_inodes=3|4096
ROWS
exit $failed
