#!/usr/bin/env bash
# End to end over a real JACK server: xv-module serves the virtual module on JACK ports, a
# client asks it for the temporary patch common through the system port adapter and must receive
# the 79 bytes; jack_midi_dump, an independent program, records the client's output, and the
# bytes it saw must be the bytes the client says it sent.
#   jack_e2e.sh <xv-module> <rtmidi_client>
set -euo pipefail
xv_module=$1
client=$2

. "$(dirname "$0")/jack_server.sh" jack_e2e

"$xv_module" --api jack --verbose >"$work/module.log" 2>&1 &
module_pid=$!
pids+=($module_pid)
wait_for "xv-module's ports" sh -c "jack_lsp | grep -q 'xv-module.*:out'"
# Both on one JACK client: a second client of the same program may never be run by the server
# when another program's client leaves while it opens, and then its port passes nothing.
jack_lsp | grep -qx 'xv-module:in' && jack_lsp | grep -qx 'xv-module:out' \
  || { echo "jack_e2e: xv-module's ports are not both on its one client"; jack_lsp; exit 1; }

stdbuf -oL jack_midi_dump -a recorder >"$work/dump.log" 2>&1 &
pids+=($!)
wait_for "the recorder" sh -c "jack_lsp | grep -q '^recorder:'"

"$client" --api jack --ready "$work/ready" --go "$work/go" >"$work/client.log" 2>&1 &
client_pid=$!
wait_for "the client's ports" test -e "$work/ready"
out_port=$(jack_lsp | grep '^quillon-test.*:quillon-test out$' | head -n 1)
jack_connect "$out_port" recorder:input
touch "$work/go"
status=0
wait "$client_pid" || status=$?
cat "$work/client.log"
if [ "$status" != 0 ]; then
  echo "jack_e2e: the client failed ($status)"; cat "$work/module.log" "$work/jackd.log"; exit 1
fi

# What the client sent, as the recorder saw it: "0xf0 0x41 ..." or "f0 41 ..." on its lines.
# The recorder writes from a thread of its own: it is given time to catch up.
sent=$(sed -n 's/^sent: //p' "$work/client.log")
seen_bytes() {
  sed 's/^[^:]*://' "$work/dump.log" | grep -oiE '(0x)?[0-9a-f]{2}' | sed 's/^0x//I' | tr 'a-f' 'A-F' | tr '\n' ' ' | sed 's/ $//' || true
}
recorded() { [[ " $(seen_bytes) " == *" $sent "* ]]; }
wait_for "the recorder" recorded || true
seen=$(seen_bytes)
echo "recorder: $(tr '\n' ' ' <"$work/dump.log")"
if [[ " $seen " != *" $sent "* ]]; then
  echo "jack_e2e: the recorder did not see the bytes the client sent"
  echo "  sent: $sent"
  echo "  seen: $seen"
  exit 1
fi
# xv-module quits cleanly on SIGTERM.
kill -TERM "$module_pid"
wait "$module_pid"
# (It answers each request it receives; the client asks again only when an answer is lost.)
asked=$(sed -n 's/^asked: //p' "$work/client.log")
grep -qE "messages, [1-9][0-9]* answered" "$work/module.log" || { cat "$work/module.log"; exit 1; }
[ "$asked" = 1 ] || echo "jack_e2e: the request was asked $asked times (answers were lost)"
echo "jack_e2e: passed"
