# Sourced by the tests that start an installed `kestrin`: closes its dialog
# with the close box, as a window manager would, and checks that the program
# then ends promptly with status 0; exits the test with a reason otherwise.
#   close_dialog_and_expect_success CLOSE_WINDOW PID
close_dialog_and_expect_success() {
  local close_window=$1 pid=$2
  if ! "$close_window" "$pid" Kestrin 20; then
    kill "$pid" 2>/dev/null || true
    echo "the installed dialog did not show or would not close" >&2
    exit 1
  fi
  # The dialog must end the program promptly once closed.
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the installed kestrin did not end when its dialog was closed" >&2
    exit 1
  fi
  local status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the installed kestrin ended with status $status" >&2
    exit 1
  fi
}
