# Waiting for a window of the program under X. Source it.
# Prints the id of the first shown window whose name matches; waits up to $2 seconds.
wait_window() {
  local i found
  for ((i = 0; i < $2 * 10; i++)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found" && return 0
    sleep 0.1
  done
  return 1
}
