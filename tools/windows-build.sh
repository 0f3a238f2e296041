# Sourced by the scripts that run the Windows executable: builds it, the
# native tree first, since that makes the tables the executable embeds.
source tools/build-preset.sh
fw_build_windows_app() {
  tools/ensure-deps.sh
  for preset in native windows; do
    fw_build_preset "$preset"
  done
}
