#!/usr/bin/env bash
# Runs a window test program on a virtual X display under a real window manager (openbox): there
# windows become active as on a desktop, and the shortcut rules of top-level and tool windows
# apply as users meet them.
set -euo pipefail
program=$1
shift
exec xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # The window manager is there once it has named itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    status=0
    QT_QPA_PLATFORM=xcb "$@" || status=$?
    kill "$wm" 2>/dev/null || true
    exit "$status"' bash "$program" "$@"
