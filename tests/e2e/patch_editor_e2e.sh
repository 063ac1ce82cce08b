#!/usr/bin/env bash
# The window program end to end over a real JACK server: xv-module serves the virtual module
# on JACK ports, the program (offscreen) chooses a patch in the patch bank window, moves a
# tone's cutoff slider and reads the tone back from the module; xv-module's own log must show
# the data set stored at the cutoff's address.
#   patch_editor_e2e.sh <xv-module> <patch_editor_e2e>
set -euo pipefail
xv_module=$1
driver=$2

for tool in jackd jack_lsp; do
  if ! command -v "$tool" >/dev/null; then
    echo "patch_editor_e2e: $tool is missing (scripts/setup installs jackd2)" >&2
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
export QT_QPA_PLATFORM=offscreen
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
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "patch_editor_e2e: timed out waiting for $what" >&2
  return 1
}

jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
wait_for "the JACK server" jack_lsp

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
