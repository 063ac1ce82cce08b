# Sourced by the end-to-end tests: a JACK server of their own (dummy driver, so no sound card is
# needed), a work folder, and a cleanup that stops everything they started.
#   . jack_server.sh <test name>
set -euo pipefail
e2e_name=$1

for tool in jackd jack_midi_dump jack_connect jack_lsp; do
  if ! command -v "$tool" >/dev/null; then
    echo "$e2e_name: $tool is missing (scripts/setup installs jackd2)" >&2
    exit 1
  fi
done

work=${E2E_KEEP:-$(mktemp -d)}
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
  # The clients first, then the server once it has seen them go: a server stopped while it
  # still holds a client that has gone waits seconds for it.
  local i
  for ((i = ${#pids[@]} - 1; i >= 1; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  for _ in $(seq 30); do
    [ "$(jack_lsp 2>/dev/null | grep -vc '^system:')" = 0 ] && break
    sleep 0.1
  done
  kill "${pids[0]}" 2>/dev/null || true
  wait "${pids[0]}" 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # wait_for <what> <command...>
  local what=$1; shift
  for _ in $(seq 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "$e2e_name: timed out waiting for $what" >&2
  return 1
}

# Not real-time (-r: the tests run where real-time scheduling is not granted), so on a busy
# machine a client may be woken late. A client that has not finished its cycle when the next one
# starts misses it, and the MIDI events of that cycle are lost to it: with 256 frames (5 ms) a
# build running beside the tests cost about 4 % of the messages. A period of 2048 frames (43 ms)
# leaves a late client that much more time (no loss seen under the same load); what it adds to
# each answer's way is small beside the time-outs. (The synchronous mode, -S, loses nothing to a
# late client but stalls the whole server when one is killed, as the tests do.)
# E2E_JACK_PERIOD chooses another period, e.g. 256 to see the tests through a lossy server.
settled() {  # settled <file>: waits until a recorder's log has stopped growing (30 s at most)
  local size=-1
  for _ in $(seq 60); do
    local now
    now=$(stat -c %s "$1" 2>/dev/null || echo 0)
    [ "$now" = "$size" ] && return 0
    size=$now
    sleep 0.5
  done
}

jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p "${E2E_JACK_PERIOD:-2048}" \
  >"$work/jackd.log" 2>&1 &
pids+=($!)
wait_for "the JACK server" jack_lsp
