# Sourced by the end-to-end tests: a JACK server of their own (dummy driver, so no sound card is
# needed), a work folder, a cleanup that stops everything they started, and what they share:
# wait_for, settled, fail, and module (starts the xv-module named by $xv_module).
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

fail() {  # fail <what>: says what went wrong with the end of every log of the work folder
  echo "$e2e_name: $*" >&2
  for f in "$work"/*.log; do echo "--- $f"; tail -n 30 "$f"; done >&2
  exit 1
}

module() {  # module <name> [options...]: starts $xv_module as JACK client <name>
  local name=$1; shift
  "$xv_module" --api jack --name "$name" --verbose "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  wait_for "$name's ports" sh -c "jack_lsp | grep -q '^$name.*:out'"
}

# Not real-time (-r: the tests run where real-time scheduling is not granted), so on a busy
# machine a client may be woken late. A client that has not finished its cycle when the next one
# starts misses it, and the MIDI events of that cycle are lost to it: with 256 frames (5 ms) a
# build running beside the tests cost about 4 % of the messages. A period of 512 frames (11 ms)
# leaves a late client more time, and what is lost is asked again or repaired by the read-back.
# Every request and its answer take about three periods, so a longer period makes the long tests
# slower in proportion (2048 frames: backup_e2e 640 s against 215 s at 512, on a loaded machine).
# (The synchronous mode, -S, loses nothing to a late client but stalls the whole server when one
# is killed, as the tests do.)
# E2E_JACK_PERIOD chooses another period, e.g. 256 to see the tests through a lossy server.
# Two tests may start their servers at once (ctest runs two end-to-end tests side by side), so
# the registry is looked at and the server started under a lock: JACK keeps a registry of
# servers in shared memory with a few slots, and servers that were killed leave theirs taken.
# With no server running, the registry is stale and can go; with one starting, it must stay.
exec {jack_lock}>"${TMPDIR:-/tmp}/quillon-e2e-jack.lock"
flock "$jack_lock"
if ! pgrep -x jackd >/dev/null && ! pgrep -x jackdbus >/dev/null; then
  rm -f /dev/shm/jack-shm-registry /dev/shm/jack_sem.*quillon-e2e* 2>/dev/null || true
fi
jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p "${E2E_JACK_PERIOD:-512}" \
  >"$work/jackd.log" 2>&1 {jack_lock}>&- &
pids+=($!)
wait_for "the JACK server" jack_lsp
flock -u "$jack_lock"
exec {jack_lock}>&-
