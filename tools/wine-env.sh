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
fw_wine_prefix_version=3

fw_configure_wine_prefix() {
  # A virtual desktop: without a window manager, hiding or destroying a
  # window otherwise stalls, and it gives a taskbar with a notification area.
  DISPLAY= wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  DISPLAY= wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  # The window's faces (fontDefs in src/ui/main_win32.cpp): Wine has
  # neither Segoe UI nor Georgia and would fall back to DejaVu,
  # whose wider letters clip the Spanish button texts and the first column
  # title. Of Debian's fonts, measured under Wine by average advance
  # (lowercase and space, weighted by English letter frequency; Segoe UI
  # 0.443 em, Georgia 0.446 em): Carlito (0.408) is the widest that fits
  # every text of the window, draws what it measures and has every glyph
  # the texts use; Lato and Cantarell (0.439) cut "Adjusted gross income
  # (USD)" by 2 pixels, Liberation Sans (0.441) by 9, PT Sans (0.431)
  # draws up to 6 pixels narrower than it measures, Cabin (0.419) lacks
  # the minus sign. Charis SIL (0.447) is the serif closest to Georgia.
  local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  DISPLAY= wine reg add "$key" /v 'Segoe UI' /d 'Carlito' /f >/dev/null 2>&1
  DISPLAY= wine reg add "$key" /v Georgia /d 'Charis SIL' /f >/dev/null 2>&1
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
