#!/usr/bin/env bash
# Compare and the check against the module end to end over a real JACK server: xv-module serves
# the virtual module on JACK ports and the program (offscreen) drives Compare and the check; it
# runs jack_midi_dump itself on its own output while Compare switches.
#   compare_check_e2e.sh <xv-module> <compare_check_e2e> <quillon-cli>
set -euo pipefail
xv_module=$1
driver=$2
cli=$3

. "$(dirname "$0")/jack_server.sh" compare_check_e2e
export QT_QPA_PLATFORM=offscreen

client="xv-e2e-$$"
"$xv_module" --api jack --verbose --name "$client" >"$work/module.log" 2>&1 &
pids+=($!)
wait_for "xv-module's ports" sh -c "jack_lsp | grep -q '$client.*:out'"

status=0
"$driver" "$client" "$cli" >"$work/driver.log" 2>&1 || status=$?
cat "$work/driver.log"
if [ "$status" != 0 ]; then
  echo "compare_check_e2e: failed ($status)"; tail -n 40 "$work/module.log"; exit 1
fi
echo "compare_check_e2e: passed"
