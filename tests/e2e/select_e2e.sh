#!/usr/bin/env bash
# Choosing sounds on xv-module over a real JACK server, as an editor or a keyboard does: the
# setup's patch and performance select, bank select with program change; a user sound must
# arrive in the temporary area whole, a factory sound must name it.
#   select_e2e.sh <xv-module> <select_client>
set -euo pipefail
xv_module=$1
client=$2

. "$(dirname "$0")/jack_server.sh" select_e2e

name="xv-select-$$"
"$xv_module" --api jack --verbose --name "$name" >"$work/module.log" 2>&1 &
module_pid=$!
pids+=($module_pid)
wait_for "xv-module's ports" sh -c "jack_lsp | grep -q '$name.*:out'"

status=0
"$client" --api jack --module "$name" >"$work/client.log" 2>&1 || status=$?
cat "$work/client.log"
if [ "$status" != 0 ]; then
  echo "select_e2e: a choice did not reach the temporary area ($status)"
  cat "$work/module.log"
  exit 1
fi
kill -TERM "$module_pid"
wait "$module_pid" || true
echo "select_e2e: passed"
