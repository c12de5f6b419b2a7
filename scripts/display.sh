# shellcheck shell=bash
# Sourced by the shell scripts that need a private display (the end-to-end tests, demo.sh,
# measure.sh): display.py starts and stops it, as for the Python tests; this only runs it.
#
#   display_start [--server NAME] [--screen WxHxD] [--wm NAME]
#                         starts a display (Xvfb, 800x600x24 by default; with a window manager
#                         such as openbox when asked) and exports its environment (DISPLAY);
#                         $display_server_pid is the server, for a test that takes it away
#   wait_until SECS CMD   runs CMD every 0.1 s until it succeeds, for at most SECS seconds
#   stop_gracefully PID   SIGTERM (the program closes its window and quits), then waits for it
#   display_stop          stops the display started here; stop the programs on it first, or
#                         they may hang in their X teardown

display_py="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/display.py"
display_pid=""
display_server_pid=""

display_start() {
    local dir fd word name value ready=""
    dir=$(mktemp -d)
    mkfifo "$dir/out"
    python3 "$display_py" serve "$@" >"$dir/out" &
    display_pid=$!
    # Opening waits for display.py, which keeps writing until it is ready or has failed.
    exec {fd}<"$dir/out"
    rm -rf "$dir"
    while read -r -u "$fd" word name value; do
        case $word in
        set) export "$name=$value" ;;
        unset) unset "$name" ;;
        server) display_server_pid=$name ;;
        ready)
            ready=1
            break
            ;;
        esac
    done
    exec {fd}<&-
    if [ -z "$ready" ]; then
        wait "$display_pid" 2>/dev/null || true
        display_pid=""
        echo "no display started ($*)" >&2
        return 1
    fi
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_until() {
    local tries=$(($1 * 10))
    shift
    for ((; tries > 0; tries--)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

stop_gracefully() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null || return 0
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

display_stop() {
    [ -n "$display_pid" ] || return 0
    kill -TERM "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=""
    display_server_pid=""
}

# For test scripts:
#   fail MESSAGE...       prints "FAIL: MESSAGE" on stderr and exits 1
#   display_session [ARGS]
#                         a fresh folder in $work and a started display (display_start ARGS);
#                         at exit the program whose pid is in $app_pid is stopped, then the
#                         display, and $work is removed
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

app_pid=""
work=""

display_session_end() {
    [ -n "$app_pid" ] && stop_gracefully "$app_pid"
    display_stop
    [ -n "$work" ] && rm -rf "$work"
}

display_session() {
    work=$(mktemp -d)
    trap display_session_end EXIT
    display_start "$@"
}
