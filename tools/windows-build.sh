# Sourced by the scripts that run the Windows executable: builds it, the
# native tree first, since that makes the tables the executable embeds.
fw_build_windows_app() {
  tools/ensure-deps.sh
  for preset in native windows; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
  done
}
