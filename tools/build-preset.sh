# Sourced by the scripts that build: fw_build_preset PRESET [BUILD ARGUMENTS]
# configures the preset quietly (a configured tree is only checked), then
# builds it with the arguments given.
fw_build_preset() {
  local preset="$1"
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" "$@"
}
