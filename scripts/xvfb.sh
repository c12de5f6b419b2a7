# Sourced by the scripts that run SwitchDemo without a desktop: a private Xvfb and a polite stop.
#
#   xvfb_start [SCREEN]   starts Xvfb on a free display and exports DISPLAY; SCREEN is
#                         WIDTHxHEIGHTxDEPTH, 800x600x24 by default
#   stop_gracefully PID   SIGTERM (the program closes its window and quits), then waits for it
#   xvfb_stop             stops the Xvfb started here; stop the programs on it first, or they
#                         may hang in their X teardown

xvfb_pid=""

xvfb_start() {
    local numfile screen=${1:-800x600x24}
    numfile=$(mktemp)
    # -displayfd: Xvfb picks a free display number itself and writes it once it is ready.
    # -noreset: a program that starts after another one left need not wait for a reset.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
    xvfb_pid=$!
    local i
    for i in $(seq 100); do
        [ -s "$numfile" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$numfile" ]; then
        rm -f "$numfile"
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(tr -d '\n' <"$numfile")"
    rm -f "$numfile"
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

xvfb_stop() {
    [ -n "$xvfb_pid" ] || return 0
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# For test scripts:
#   fail MESSAGE...       prints "FAIL: MESSAGE" on stderr and exits 1
#   xvfb_session [SCREEN] a fresh folder in $work and a started Xvfb; at exit the program whose
#                         pid is in $app_pid is stopped, then Xvfb, and $work is removed
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

app_pid=""
work=""

xvfb_session_end() {
    [ -n "$app_pid" ] && stop_gracefully "$app_pid"
    xvfb_stop
    [ -n "$work" ] && rm -rf "$work"
}

xvfb_session() {
    work=$(mktemp -d)
    trap xvfb_session_end EXIT
    xvfb_start "$@"
}
