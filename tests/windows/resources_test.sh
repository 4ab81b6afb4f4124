#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The resources of both programs read back from the built files: the spine icon at 16 to
# 256 pixels, the version of the build, the manifest; tomerack.exe a program of the
# Windows subsystem, quirdex.exe one of the console.
#
#   resources_test.sh TOMERACK.EXE QUIRDEX.EXE VERSION
set -euo pipefail

tomerack=$1
quirdex=$2
version=$3
root=$(mktemp -d /tmp/tomerack-resources.XXXXXX)
trap 'rm -rf "$root"' EXIT

fail() {
  echo "FAIL (resources): $*" >&2
  exit 1
}

subsystem() {
  objdump -p "$1" | awk '$1 == "Subsystem" { print $3, $4 }'
}

[[ $(subsystem "$tomerack") == "(Windows GUI)" ]] || fail "tomerack.exe is not of the Windows subsystem"
[[ $(subsystem "$quirdex") == "(Windows CUI)" ]] || fail "quirdex.exe is not of the console subsystem"

for program in "$tomerack" "$quirdex"; do
  name=$(basename "$program")
  wrestool -x --type=group_icon "$program" >"$root/$name.ico" || fail "$name has no icon"
  sides=$(icotool -l "$root/$name.ico" | grep -o 'width=[0-9]*' | cut -d= -f2 | sort -n | xargs)
  [[ $sides == "16 24 32 48 64 128 256" ]] || fail "$name's icon has the sides $sides"
  # Each picture a PNG of 32-bit RGBA pixels (the colour type in its header, 6), as
  # Windows documents a PNG in an icon.
  mkdir "$root/$name.pictures"
  icotool -x -o "$root/$name.pictures" "$root/$name.ico" || fail "$name's icon cannot be read"
  depths=$(icotool -l "$root/$name.ico" | grep -o 'bit-depth=[0-9]*' | cut -d= -f2 | sort -u | xargs)
  types=$(for picture in "$root/$name.pictures"/*.png; do
    od -An -tu1 -j25 -N1 "$picture"
  done | sort -u | xargs)
  [[ $depths == 32 && $types == 6 ]] || fail "$name's icon has depths $depths, PNG colour types $types"

  wrestool -x --raw --type=16 "$program" >"$root/$name.version" || fail "$name has no version"
  iconv -f UTF-16LE -t UTF-8 "$root/$name.version" 2>/dev/null | tr -d '\0' >"$root/$name.words" || true
  grep -qaF "$version" "$root/$name.words" || fail "$name's version is not $version"
  grep -qaF "$name" "$root/$name.words" || fail "$name's version does not name $name"

  wrestool -x --raw --type=24 "$program" >"$root/$name.manifest" || fail "$name has no manifest"
  for setting in '>PerMonitorV2<' '<longPathAware' '>UTF-8<' 'Microsoft.Windows.Common-Controls' \
    "version=\"$version.0\""; do
    grep -qF "$setting" "$root/$name.manifest" || fail "$name's manifest lacks $setting"
  done
done
echo "ok: resources"
