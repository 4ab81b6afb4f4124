# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the Windows tests: a throwaway Wine of their own.
#
#   wine_start DIR    makes a fresh Wine prefix in DIR/wine and exports WINEPREFIX; its
#                     log goes to DIR/wine.log
#   wine_stop         ends the prefix's Wine server and with it every program still running
#
# Wine's own messages are left out (WINEDEBUG), so that the programs' output stands alone.

wine_start() {
  export WINEPREFIX="$1/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  # No Mono or Gecko: the programs need neither, and asking for them would wait for a
  # download that never comes.
  # The server stays until wine_stop: otherwise each test's program would wait for a new
  # one, seconds every time.
  wineserver --persistent >>"$1/wine.log" 2>&1 || return 1
  wineboot --init >>"$1/wine.log" 2>&1
}

wine_stop() {
  [[ -n ${WINEPREFIX:-} ]] || return 0
  wineserver --kill 2>/dev/null || true
  wineserver --wait 2>/dev/null || true
}
