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
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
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

jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
wait_for "the JACK server" jack_lsp
