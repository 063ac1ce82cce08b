#!/usr/bin/env bash
# End to end over a real JACK server: xv-module serves the virtual module on JACK ports, a
# client asks it for the temporary patch common through the RtMidi adapter and must receive
# the 79 bytes; jack_midi_dump, an independent program, records the client's output, and the
# bytes it saw must be the bytes the client says it sent.
#   jack_e2e.sh <xv-module> <rtmidi_client>
set -euo pipefail
xv_module=$1
client=$2

for tool in jackd jack_midi_dump jack_connect jack_lsp; do
  if ! command -v "$tool" >/dev/null; then
    echo "jack_e2e: $tool is missing (scripts/setup installs jackd2)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
# JACK keeps a registry of servers in shared memory with a few slots; servers that were killed
# leave theirs taken. With no server running, the registry is stale and can go.
if ! pgrep -x jackd >/dev/null && ! pgrep -x jackdbus >/dev/null; then
  rm -f /dev/shm/jack-shm-registry /dev/shm/jack_sem.*quillon-e2e* 2>/dev/null || true
fi
export JACK_DEFAULT_SERVER="quillon-e2e-$$"
export JACK_NO_AUDIO_RESERVATION=1
# libjack's own threads are not ours to check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # wait_for <what> <command...>
  local what=$1; shift
  for _ in $(seq 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "jack_e2e: timed out waiting for $what" >&2
  return 1
}

jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
wait_for "the JACK server" jack_lsp

"$xv_module" --api jack --verbose >"$work/module.log" 2>&1 &
module_pid=$!
pids+=($module_pid)
wait_for "xv-module's ports" sh -c "jack_lsp | grep -q 'xv-module.*:out'"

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
sleep 0.5
cat "$work/client.log"
if [ "$status" != 0 ]; then
  echo "jack_e2e: the client failed ($status)"; cat "$work/module.log" "$work/jackd.log"; exit 1
fi

# What the client sent, as the recorder saw it: "0xf0 0x41 ..." or "f0 41 ..." on its lines.
sent=$(sed -n 's/^sent: //p' "$work/client.log")
seen=$(sed 's/^[^:]*://' "$work/dump.log" | grep -oiE '(0x)?[0-9a-f]{2}' | sed 's/^0x//I' | tr 'a-f' 'A-F' | tr '\n' ' ' | sed 's/ $//')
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
grep -q "messages, 1 answered" "$work/module.log" || { cat "$work/module.log"; exit 1; }
echo "jack_e2e: passed"
