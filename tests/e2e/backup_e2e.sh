#!/usr/bin/env bash
# Backup and restore over real MIDI ports: quillon-cli against xv-module on a JACK server.
#   backup_e2e.sh <quillon-cli> <xv-module> <make_images>
# - a backup of everything from a module with a known memory equals that memory byte for byte;
# - a restore of it into a blank module verifies every item and leaves the two memories equal,
#   and jack_midi_dump (an independent program) sees well-formed data sets in the order sent;
# - a module that loses answers still gives the same backup, one request at a time or four;
# - a restore of one patch to a user location backs up what it replaces, and restoring that
#   backup undoes it;
# - a module that damages what it receives makes the restore fail, naming what differs;
# - a module switched off in the middle makes the backup fail in bounded time, naming the item;
# - a 16-part module is never asked for parts 17-32.
set -euo pipefail
cli=$1
xv_module=$2
make_images=$3
. "$(dirname "$0")/jack_server.sh" backup_e2e

# A software module on a virtual port needs no DIN-cable pacing; a short gap keeps JACK's
# buffers from overflowing.
fast=(--api jack --gap 3 --baud 0)
wide=(--window 8)  # requests asked ahead

"$make_images" 7 "$work/user.dat" "$work/buffer.dat"
module xv-a --load "$work/user.dat" --load "$work/buffer.dat"
module xv-b

# 1. Everything, out of a module whose memory is known.
"$cli" backup "${fast[@]}" "${wide[@]}" --port xv-a --what all --out "$work/all.syx" --quiet \
  >"$work/backup-a.log" 2>&1 || fail "backup of xv-a failed"
"$cli" convert "$work/all.syx" "$work/back.xv5" >/dev/null
"$cli" convert "$work/all.syx" "$work/back.xvb" >/dev/null
cmp "$work/back.xv5" "$work/user.dat" || fail "the backup's user data differs from the module's"
cmp "$work/back.xvb" "$work/buffer.dat" || fail "the backup's temporary area differs"
# (Only part 17's patch common is asked, to learn how many parts the module has.)
if grep -E "^RQ1 (10 00 3[0-9A-F]|1[5-8] )" "$work/xv-a.log" | grep -v "^RQ1 15 00 00 00 size 79:" \
    >/dev/null; then
  fail "a 16-part module was asked for parts 17-32"
fi

# 2. Into a blank module, verified, with an independent recorder on the wire.
stdbuf -oL jack_midi_dump -a recorder >"$work/dump.log" 2>&1 &
pids+=($!)
wait_for "the recorder" sh -c "jack_lsp | grep -q '^recorder:'"
"$cli" restore "$work/all.syx" "${fast[@]}" "${wide[@]}" --port xv-b --no-backup --quiet \
  >"$work/restore-b.log" 2>&1 &
restore_pid=$!
wait_for "quillon-cli's output" sh -c "jack_lsp | grep -q '^quillon-cli.*out'"
jack_connect "$(jack_lsp | grep '^quillon-cli.*out' | head -n 1)" recorder:input
wait "$restore_pid" || fail "the restore into xv-b was not verified"
grep -q "^All [0-9]* of [0-9]* items verified" "$work/restore-b.log" || fail "no verdict"
"$cli" backup "${fast[@]}" "${wide[@]}" --port xv-b --what all --out "$work/b.syx" --quiet \
  >"$work/backup-b.log" 2>&1 || fail "backup of xv-b failed"
cmp "$work/all.syx" "$work/b.syx" || fail "the restored module differs from the first"
settled "$work/dump.log"
/usr/bin/python3 - "$work/dump.log" "$work/all.syx" <<'PY' || fail "the recorder saw other bytes"
import re, sys
# jack_midi_dump prints an event a line: "<time>: 0xf0 0x41 ..." (or without 0x).
stream = []
for line in open(sys.argv[1]):
    _, _, rest = line.partition(':')
    stream += [int(h, 16) for h in re.findall(r'(?:0x)?([0-9a-fA-F]{2})\b', rest)]
messages, current = [], None
for b in stream:
    if b == 0xF0:
        current = [b]
    elif current is not None:
        current.append(b)
        if b == 0xF7:
            messages.append(bytes(current))
            current = None
data_sets = [m for m in messages if len(m) > 5 and m[5] == 0x12]
for m in data_sets:
    assert m[:5] == bytes([0xF0, 0x41, 0x10, 0x00, 0x10]), m[:6].hex()
    assert (-sum(m[6:-2])) % 128 == m[-2], 'bad checksum ' + m.hex()
syx = open(sys.argv[2], 'rb').read()
sent = [b'\xf0' + p + b'\xf7' for p in syx[1:-1].split(b'\xf7\xf0')]
# The first pass goes out in the file's order (what differed may be sent again after it; a
# recorder on a busy server may miss an event, never reorder or change one).
position = {m: i for i, m in enumerate(sent)}
last = -1
for m in data_sets:
    assert m in position, 'a data set that was not sent: ' + m[:12].hex()
    if position[m] < last:
        break  # the data sets sent again
    last = position[m]
assert len(data_sets) >= 0.95 * len(sent), (len(data_sets), len(sent))
print('recorder: %d data sets of %d, in the order sent' % (len(data_sets), len(sent)))
PY

# 3. A module that loses answers gives the same backup, with one request at a time and four
# (a software module answers at once: a short time-out and a few more retries).
module xv-c --load "$work/user.dat" --drop 0.05 --seed 1
"$cli" backup "${fast[@]}" "${wide[@]}" --port xv-a --what rhythms --out "$work/rhythms.xbr" \
  --quiet >"$work/backup-rhythms.log" 2>&1 || fail "backup of the rhythm sets failed"
for window in 1 4; do
  "$cli" backup "${fast[@]}" --port xv-c --what rhythms --out "$work/c$window.xbr" \
    --window "$window" --timeout 300 --retries 5 --quiet >"$work/backup-c$window.log" 2>&1 \
    || fail "backup with lost answers failed ($window)"
  cmp "$work/rhythms.xbr" "$work/c$window.xbr" || fail "lost answers changed the backup ($window)"
done

# 4. One patch to user patch 5, backed up first; the backup undoes it.
"$cli" backup "${fast[@]}" "${wide[@]}" --port xv-b --what patches --out "$work/before.xbt" --quiet \
  >"$work/patches-1.log" 2>&1 || fail "backup of the patches failed"
head -c 2004 /dev/zero >"$work/blank.xvt"
"$cli" restore "$work/blank.xvt" "${fast[@]}" "${wide[@]}" --port xv-b --to-user 5 --data-dir "$work" \
  >"$work/to-user.log" 2>&1 || fail "restore to user patch 5 failed"
undo=$(sed -n 's/^Backup: \([^ ]*\) .*/\1/p' "$work/to-user.log")
[ -f "$undo" ] || fail "no backup file was named"
"$cli" restore "$undo" "${fast[@]}" "${wide[@]}" --port xv-b --no-backup >"$work/undo.log" 2>&1 \
  || fail "the undo was not verified"
"$cli" backup "${fast[@]}" "${wide[@]}" --port xv-b --what patches --out "$work/after.xbt" --quiet \
  >"$work/patches-2.log" 2>&1 || fail "backup of the patches failed"
cmp "$work/before.xbt" "$work/after.xbt" || fail "the undo did not bring user patch 5 back"

# 5. A module that damages what it receives: the restore fails and names what differs.
module xv-d --corrupt 0.02 --seed 3
if "$cli" restore "$work/before.xbt" "${fast[@]}" "${wide[@]}" --port xv-d --no-backup --repair 0 \
    --timeout 300 >"$work/restore-d.log" 2>&1; then
  fail "a restore into a module that damaged data was called verified"
fi
grep -q " differs at " "$work/restore-d.log" || fail "the damaged items were not named"

# 6. A module switched off in the middle: the backup fails within its time-outs, naming the item.
# (Killed, not stopped: a stopped JACK client stalls the whole server, which no cable does.)
module xv-e --load "$work/user.dat"
module_pid=${pids[-1]}
"$cli" backup "${fast[@]}" "${wide[@]}" --port xv-e --what patches --out "$work/e.xbt" \
  >"$work/backup-e.log" 2>&1 &
backup_pid=$!
wait_for "the patch requests" grep -q "^RQ1 30 0[1-9A-F]" "$work/xv-e.log"
kill -KILL "$module_pid"
start=$(date +%s)
if wait "$backup_pid"; then fail "the backup of a module switched off succeeded"; fi
took=$(( $(date +%s) - start ))
[ "$took" -le 15 ] || fail "the backup took $took s to give up"
grep -q "No answer from the module: .*(User Patch: [0-9]*" "$work/backup-e.log" \
  || fail "the item that got no answer was not named"
[ ! -e "$work/e.xbt" ] || fail "a partial backup was written without --partial"
echo "backup_e2e: passed"
