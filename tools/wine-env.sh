# Sourced by every script that runs Wine: a private prefix inside the build
# tree (never ~/.wine), created on first use and reused after.
fw_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${FW_WINEPREFIX:-$fw_root/build/wine-prefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Bump when fw_configure_wine_prefix changes: existing prefixes then get the
# new settings without being created anew.
fw_wine_prefix_version=2

fw_configure_wine_prefix() {
  # A virtual desktop: without a window manager, hiding or destroying a
  # window otherwise stalls, and it gives a taskbar with a notification area.
  DISPLAY= wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  DISPLAY= wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  # Wine has no Georgia and would draw the window title in a wide sans face
  # that runs into the subtitle; the condensed DejaVu serif comes closest to
  # Georgia's width.
  DISPLAY= wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v Georgia /d 'DejaVu Serif Condensed' /f >/dev/null 2>&1
}

fw_ensure_wine_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    marker="$WINEPREFIX/.fernwhistle-ready"
    if [ "$(cat "$marker" 2>/dev/null)" != "$fw_wine_prefix_version" ]; then
      if [ ! -f "$marker" ]; then
        rm -rf "$WINEPREFIX"
        DISPLAY= wineboot --init >/dev/null 2>&1 || true
      fi
      fw_configure_wine_prefix
      wineserver -w
      echo "$fw_wine_prefix_version" >"$marker"
    fi
  ) 9>"$WINEPREFIX.lock"
}
