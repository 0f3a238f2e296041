# Sourced by the scripts that need a display of their own:
# fw_start_private_display FILE starts Xvfb, which picks a free display
# number itself and writes it to FILE (so parallel runs never collide),
# waits for it, exports DISPLAY and leaves the server's pid in
# fw_display_pid for the caller to stop.
fw_start_private_display() {
  local number_file="$1"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  fw_display_pid=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  [ -s "$number_file" ] || { echo "Xvfb did not report a display" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$number_file")"
}
