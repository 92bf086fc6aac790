# Sourced by the measuring scripts: starts a private X server (Xvfb) with one
# screen of the given size, and points DISPLAY at it and the settings and
# runtime folders into a work folder, so that nothing of the user's is read.
#   start_private_x WIDTHxHEIGHTxDEPTH WORK_FOLDER
# Sets xpid (the caller stops the server when done).
start_private_x() {
  local screen=$1 work=$2
  # The server picks a free display itself and names it once it is ready.
  unset QT_QPA_PLATFORM
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
