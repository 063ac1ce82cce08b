#!/usr/bin/env bash
# The window program end to end over a real JACK server: xv-module serves the virtual module
# on JACK ports, the program (offscreen) chooses a patch in the patch bank window, moves a
# tone's cutoff slider and reads the tone back from the module; xv-module's own log must show
# the data set stored at the cutoff's address.
#   patch_editor_e2e.sh <xv-module> <patch_editor_e2e>
set -euo pipefail
xv_module=$1
driver=$2

. "$(dirname "$0")/jack_server.sh" patch_editor_e2e
export QT_QPA_PLATFORM=offscreen

client="xv-e2e-$$"
"$xv_module" --api jack --verbose --name "$client" >"$work/module.log" 2>&1 &
module_pid=$!
pids+=($module_pid)
wait_for "xv-module's ports" sh -c "jack_lsp | grep -q '$client.*:out'"

status=0
"$driver" "$client" >"$work/driver.log" 2>&1 || status=$?
cat "$work/driver.log"
if [ "$status" != 0 ]; then
  echo "patch_editor_e2e: the program failed ($status)"; cat "$work/module.log"; exit 1
fi
address=$(sed -n 's/^cutoff of tone 1 set to [0-9]* at //p' "$work/driver.log")
[ -n "$address" ] || { echo "patch_editor_e2e: no edit reported"; exit 1; }
kill -TERM "$module_pid"
wait "$module_pid" || true
# The module stored the one-byte data set at the cutoff's address of the temporary patch.
if ! grep -q "DT1 $address 1 bytes" "$work/module.log"; then
  echo "patch_editor_e2e: xv-module did not store a data set at $address"
  cat "$work/module.log"
  exit 1
fi
echo "patch_editor_e2e: passed"
