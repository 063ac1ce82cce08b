#!/usr/bin/env bash
# The window program end to end over a real JACK server: xv-module serves the virtual module
# on JACK ports, the program (offscreen) chooses a patch in the patch bank window and moves a
# tone's cutoff slider ("patch"), or chooses a rhythm set in the rhythm bank window and moves a
# key's level in the rhythm tone parameters window ("rhythm"), or chooses a performance, a patch
# for part 3, moves part 3's level and drags its upper key ("perform"), then reads the block
# back from the module; or ("effects") chooses "17 STEREO DELAY" in the MFX window and moves its
# feedback, then reads the whole MFX block back, and moves EQ 3's high gain in the system window;
# xv-module's own log must show the data set stored at the edited address.
#   patch_editor_e2e.sh <xv-module> <patch_editor_e2e> [patch|rhythm|perform|effects]
set -euo pipefail
xv_module=$1
driver=$2
mode=${3:-patch}

. "$(dirname "$0")/jack_server.sh" "${mode}_editor_e2e"
export QT_QPA_PLATFORM=offscreen

client="xv-e2e-$$"
"$xv_module" --api jack --verbose --name "$client" >"$work/module.log" 2>&1 &
module_pid=$!
pids+=($module_pid)
wait_for "xv-module's ports" sh -c "jack_lsp | grep -q '$client.*:out'"

status=0
"$driver" "$client" "$mode" >"$work/driver.log" 2>&1 || status=$?
cat "$work/driver.log"
if [ "$status" != 0 ]; then
  echo "${mode}_editor_e2e: the program failed ($status)"; cat "$work/module.log"; exit 1
fi
address=$(sed -n 's/^edit .* bytes at //p' "$work/driver.log")
bytes=$(sed -n 's/^edit .* with \([0-9]*\) bytes at .*/\1/p' "$work/driver.log")
[ -n "$address" ] && [ -n "$bytes" ] || { echo "${mode}_editor_e2e: no edit reported"; exit 1; }
kill -TERM "$module_pid"
wait "$module_pid" || true
# The module stored the edit's data set at the edited address of the temporary item.
if ! grep -q "DT1 $address $bytes bytes" "$work/module.log"; then
  echo "${mode}_editor_e2e: xv-module did not store a data set at $address"
  cat "$work/module.log"
  exit 1
fi
echo "${mode}_editor_e2e: passed"
