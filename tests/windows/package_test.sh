#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The zip as cpack packs it: both programs, README.txt and LICENSE.txt with their lines
# ended by CR LF, and nothing of the Linux build's.
#
#   package_test.sh BUILD-DIR
set -euo pipefail

build=$(realpath "$1")
root=$(mktemp -d /tmp/tomerack-package.XXXXXX)
trap 'rm -rf "$root"' EXIT

fail() {
  echo "FAIL (package): $*" >&2
  exit 1
}

(cd "$root" && cpack --config "$build/CPackConfig.cmake" -B "$root/out" >"$root/cpack.log") ||
  fail "cpack: $(tail -n 3 "$root/cpack.log")"
zip=$(ls "$root"/out/*.zip)
mkdir "$root/unpacked"
(cd "$root/unpacked" && unzip -q "$zip")
listed=$(cd "$root/unpacked" && find . -type f -printf '%f\n' | sort | xargs)
[[ $listed == "LICENSE.txt README.txt quirdex.exe tomerack.exe" ]] || fail "the zip holds $listed"
for text in README.txt LICENSE.txt; do
  file="$(find "$root/unpacked" -name "$text")"
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  ((lines > 0 && crlf == lines)) || fail "$text has $crlf of $lines lines ended by CR LF"
done
grep -qF 'tomerack.exe /?' "$(find "$root/unpacked" -name README.txt)" ||
  fail "README.txt does not say how to start"
echo "ok: package"
