#!/usr/bin/env bash
# Copy and paste and the mixer end to end over a real JACK server: xv-module serves the virtual
# module on JACK ports and the program (offscreen) copies, pastes and drags the tone mixer's
# group slider; the driver reads the module's memory back and checks it.
#   copy_paste_e2e.sh <xv-module> <copy_paste_e2e>
set -euo pipefail
xv_module=$1
driver=$2

. "$(dirname "$0")/jack_server.sh" copy_paste_e2e
export QT_QPA_PLATFORM=offscreen

client="xv-copy-$$"
module "$client"

status=0
"$driver" "$client" >"$work/driver.log" 2>&1 || status=$?
cat "$work/driver.log"
[ "$status" = 0 ] || fail "the program failed ($status)"
echo "copy_paste_e2e: passed"
