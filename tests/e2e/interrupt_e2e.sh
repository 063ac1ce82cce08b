#!/usr/bin/env bash
# Backup and restore when the world gets in the way: quillon-cli against xv-module on a JACK
# server, with Ctrl+C (SIGINT) delivered at a named stage, a module killed in the middle, and
# files that are damaged or write one block twice.
#   interrupt_e2e.sh <quillon-cli> <xv-module> <make_images>
# - Ctrl+C while "Sending" stops after the data set on its way, says what was not sent, reads
#   nothing back and exits 1;
# - Ctrl+C while "Reading back" exits 1 and calls the items not read back "not checked";
# - a module killed while "Reading back" ends the restore within its time-outs, naming the
#   block that got no answer; killed while "Sending", nothing is called verified;
# - Ctrl+C during backup --partial writes only the items that arrived whole, names the rest,
#   and restoring that file changes nothing else on a module;
# - a file with two data sets for the same bytes leaves the later ones on the module;
# - a damaged data set for this module is named as damaged and the restore exits 1;
# - a split-key patch restored into a four-tone user patch is undone by its backup file, which
#   holds the split keys it overwrote; a .syx that writes the temporary area says so first.
# Every wait is for an output line, bounded and generous: a loaded machine is slow, not wrong.
set -euo pipefail
cli=$1
xv_module=$2
make_images=$3
. "$(dirname "$0")/jack_server.sh" interrupt_e2e

# wait_line <file> <extended regex> <what> [pid]: waits (up to 3 minutes) for a line of a log;
# fails at once when the process it comes from has ended without writing it.
wait_line() {
  local file=$1 pattern=$2 what=$3 pid=${4:-}
  for _ in $(seq 1800); do
    if grep -Eq "$pattern" "$file" 2>/dev/null; then return 0; fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      grep -Eq "$pattern" "$file" 2>/dev/null && return 0
      fail "the command ended before $what"
    fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# finish <pid> <seconds> <what>: sets `status` to the exit status of a command that must end
# within a bound, and `took` to the seconds it took.
finish() {
  local pid=$1 limit=$2 what=$3 start
  start=$(date +%s)
  while kill -0 "$pid" 2>/dev/null; do
    if [ $(( $(date +%s) - start )) -gt "$limit" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      fail "$what did not end within $limit s"
    fi
    sleep 0.1
  done
  took=$(( $(date +%s) - start ))
  status=0
  wait "$pid" || status=$?
}

fast=(--api jack --gap 3 --baud 0)

"$make_images" 7 "$work/user.dat" "$work/buffer.dat"
"$make_images" 8 "$work/user2.dat" "$work/buffer2.dat"
module xv-a --load "$work/user.dat" --load "$work/buffer.dat"
"$cli" backup "${fast[@]}" --window 8 --port xv-a --what all --out "$work/all.syx" --quiet \
  >"$work/backup-a.log" 2>&1 || fail "backup of xv-a failed"
total=$("$cli" info "$work/all.syx" | sed -n 's/.*exclusive file, \([0-9]*\) messages/\1/p')

# 1. Ctrl+C while sending: the rest is not sent and nothing is read back.
module xv-b
"$cli" restore "$work/all.syx" --api jack --gap 5 --baud 0 --port xv-b --no-backup \
  >"$work/send-stop.log" 2>&1 &
cli_pid=$!
wait_line "$work/send-stop.log" "^Sending [1-9][0-9]*%" "the sending to pass 5 %" "$cli_pid"
kill -INT "$cli_pid"
finish "$cli_pid" 20 "a restore stopped while sending"
[ "$status" = 1 ] || fail "a restore stopped while sending exited $status"
grep -q "^Stopped. Not sent: [0-9,]* messages" "$work/send-stop.log" \
  || fail "a stopped restore did not say what was not sent"
grep -q "^Nothing was read back" "$work/send-stop.log" || fail "no word of the read-back"
if grep -q "Reading back\|items verified" "$work/send-stop.log"; then
  fail "a restore stopped while sending went on to read back"
fi
received=$(grep -c "^DT1 " "$work/xv-b.log" || true)
[ "$received" -lt "$total" ] || fail "all $total data sets reached the module after Ctrl+C"
if grep -q "^RQ1 [234]" "$work/xv-b.log"; then fail "the module was asked for user data"; fi

# 2. Ctrl+C while reading back: what was not read back is not checked, and the exit says so.
module xv-c
"$cli" restore "$work/all.syx" "${fast[@]}" --window 1 --port xv-c --no-backup \
  >"$work/read-stop.log" 2>&1 &
cli_pid=$!
wait_line "$work/read-stop.log" "^Reading back [1-9][0-9]*%" "the read-back to pass 5 %" "$cli_pid"
kill -INT "$cli_pid"
finish "$cli_pid" 20 "a restore stopped while reading back"
[ "$status" = 1 ] || fail "a restore stopped while reading back exited $status"
grep -q "^Not checked: .*User Patch: [0-9-]*" "$work/read-stop.log" \
  || fail "the items not read back were not named"
grep -q "^Stopped: [0-9]* items not checked" "$work/read-stop.log" || fail "no word of the stop"
if grep -q "^All [0-9]* of\|blocks again" "$work/read-stop.log"; then
  fail "a stopped read-back was called verified or repaired"
fi

# 3. The module killed while reading back: the restore ends within its time-outs.
module xv-d
module_pid=${pids[-1]}
"$cli" restore "$work/all.syx" "${fast[@]}" --window 8 --port xv-d --no-backup \
  >"$work/gone.log" 2>&1 &
cli_pid=$!
wait_line "$work/gone.log" "^Reading back [1-9][0-9]*%" "the read-back to pass 5 %" "$cli_pid"
kill -KILL "$module_pid"
{ wait "$module_pid"; } 2>/dev/null || true
finish "$cli_pid" 30 "a restore from a module that went away"
[ "$status" = 1 ] || fail "a restore from a module that went away exited $status"
grep -q "no answer from the module since [0-9A-F ]* (.*): the read-back ended" "$work/gone.log" \
  || fail "the block that got no answer was not named"
echo "interrupt_e2e: the read-back ended $took s after the module went away"
if grep -q "^All [0-9]* of" "$work/gone.log"; then fail "a module that went away was verified"; fi

# The module killed while sending: the rest goes nowhere, and nothing is called verified.
module xv-g
module_pid=${pids[-1]}
"$cli" restore "$work/all.syx" --api jack --gap 5 --baud 0 --window 8 --port xv-g --no-backup \
  >"$work/gone-sending.log" 2>&1 &
cli_pid=$!
wait_line "$work/gone-sending.log" "^Sending [1-9][0-9]*%" "the sending to pass 5 %" "$cli_pid"
kill -KILL "$module_pid"
{ wait "$module_pid"; } 2>/dev/null || true
finish "$cli_pid" 90 "a restore to a module that went away while sending"
[ "$status" = 1 ] || fail "a restore to a module that went away while sending exited $status"
grep -q "^0 of [0-9]* items verified" "$work/gone-sending.log" \
  || fail "items were called verified by a module that had gone"

# 4. Ctrl+C during a partial backup: only whole items go into the file, the rest is named,
# and restoring it into another module changes nothing the backup did not hold.
"$cli" backup "${fast[@]}" --window 1 --port xv-a --what all --out "$work/part.syx" --partial \
  >"$work/partial.log" 2>&1 &
cli_pid=$!
wait_line "$work/partial.log" "^All User Data [1-9][0-9]*%" "the backup to pass 5 %" "$cli_pid"
kill -INT "$cli_pid"
finish "$cli_pid" 20 "a partial backup stopped"
[ "$status" = 1 ] || fail "a partial backup that was stopped exited $status"
[ -f "$work/part.syx" ] || fail "the partial backup wrote no file"
grep -q "not in it (they did not arrive whole): .*User Patch: [0-9]*-128.*System" \
  "$work/partial.log" || fail "the partial backup did not name what is missing"
part=$("$cli" info "$work/part.syx" | sed -n 's/.*exclusive file, \([0-9]*\) messages/\1/p')
[ "$part" -gt 0 ] && [ "$part" -lt "$total" ] || fail "the partial backup holds $part of $total"
module xv-e --load "$work/user2.dat"
"$cli" restore "$work/part.syx" "${fast[@]}" --window 8 --port xv-e --no-backup \
  >"$work/restore-part.log" 2>&1 || fail "the partial backup was not restored"
"$cli" backup "${fast[@]}" --window 8 --port xv-e --what user --out "$work/e.xv5" --quiet \
  >"$work/backup-e.log" 2>&1 || fail "backup of xv-e failed"
/usr/bin/python3 - "$work/e.xv5" "$work/user.dat" "$work/user2.dat" <<'PY' \
  || fail "restoring a partial backup wrote what the backup did not hold"
import sys
now, first, second = (open(p, 'rb').read() for p in sys.argv[1:])
# Every byte is what the backup carried or what the module had; the module had other bytes
# than the backup in most places, so both must show.
assert all(n in (a, b) for n, a, b in zip(now, first, second)), 'bytes of neither'
kept = sum(1 for n, a, b in zip(now, first, second) if n == b != a)
took = sum(1 for n, a, b in zip(now, first, second) if n == a != b)
assert kept > 0 and took > 0, (kept, took)
print('partial restore: %d bytes from the backup, %d kept' % (took, kept))
PY

# Exclusive files built by hand: "quillon-cli dt1" frames a data set as hex.
syx() {  # syx <file> <address> <data...>: appends a data set
  local out=$1; shift
  "$cli" dt1 "$@" | /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read()))' >>"$out"
}
name() {  # the 12 name bytes of a word, as hex
  /usr/bin/python3 -c 'import sys; print(" ".join("%02X" % b for b in sys.argv[1].ljust(12).encode()))' "$1"
}

# 5. Two data sets for the temporary patch's name: the module keeps the later one, verified.
module xv-f
: >"$work/twice.syx"
syx "$work/twice.syx" 1F000000 $(name FIRST)
syx "$work/twice.syx" 1F000000 $(name SECOND)
"$cli" restore "$work/twice.syx" "${fast[@]}" --port xv-f --no-backup >"$work/twice.log" 2>&1 \
  || fail "a file that writes one name twice was not verified"
grep -q "^All 1 of 1 items verified" "$work/twice.log" || fail "no verdict for the name"
# The notice that the temporary area is written comes before the sending.
notice=$(grep -n "also writes the temporary area" "$work/twice.log" | cut -d: -f1)
sending=$(grep -n "^Sending" "$work/twice.log" | head -n 1 | cut -d: -f1)
[ -n "$notice" ] && [ "$notice" -lt "$sending" ] || fail "no notice of the temporary area first"
"$cli" backup "${fast[@]}" --port xv-f --what temporary --out "$work/f.syx" --quiet \
  >"$work/backup-f.log" 2>&1 || fail "backup of xv-f failed"
/usr/bin/python3 - "$work/f.syx" <<'PY' || fail "the module does not hold the later name"
import sys
data = open(sys.argv[1], 'rb').read()
start = data.index(bytes([0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x00, 0x00]))
assert data[start + 10:start + 22] == b'SECOND      ', data[start + 10:start + 22]
PY

# 6. A damaged data set for this module: named as damaged, and the exit says so.
: >"$work/damaged.syx"
syx "$work/damaged.syx" 1F000000 $(name GOOD)
"$cli" dt1 1F00000C 05 | /usr/bin/python3 -c '
import sys
m = bytearray.fromhex(sys.stdin.read())
m[-2] = (m[-2] + 1) % 128  # a wrong checksum
sys.stdout.buffer.write(m)' >>"$work/damaged.syx"
if "$cli" restore "$work/damaged.syx" "${fast[@]}" --port xv-f --no-backup \
    >"$work/damaged.log" 2>&1; then
  fail "a restore of a damaged file exited 0"
fi
grep -q "damaged: message 2: .*checksum" "$work/damaged.log" || fail "the damage was not named"
grep -q "^All 1 of 1 items verified" "$work/damaged.log" || fail "the good data set was not sent"
if grep -q "not this module's data" "$work/damaged.log"; then
  fail "damaged data was called someone else's"
fi

# 7. A split-key patch into a four-tone user patch (every patch of a blank module has four
# tones): the undo file holds the split keys too, and restoring it undoes the restore.
"$cli" backup "${fast[@]}" --port xv-f --what patches --out "$work/f-before.xbt" --quiet \
  >"$work/patches-f1.log" 2>&1 || fail "backup of the patches failed"
/usr/bin/python3 -c '
import sys
patch = bytearray(2004)
patch[13] = 1  # split keys
patch[500:2004] = bytes((i * 7) % 128 for i in range(1504))
open(sys.argv[1], "wb").write(patch)' "$work/split.xvt"
"$cli" restore "$work/split.xvt" "${fast[@]}" --port xv-f --to-user 5 --data-dir "$work" \
  >"$work/split.log" 2>&1 || fail "the split-key patch was not restored"
undo=$(sed -n 's/^Backup: \([^ ]*\) .*/\1/p' "$work/split.log")
[ -f "$undo" ] || fail "no backup file was named"
blocks=$("$cli" info "$undo" | sed -n 's/.*exclusive file, \([0-9]*\) messages/\1/p')
[ "$blocks" = 97 ] || fail "the undo file holds $blocks blocks, not 9 + 88 split keys"
"$cli" restore "$undo" "${fast[@]}" --port xv-f --no-backup >"$work/undo.log" 2>&1 \
  || fail "the undo was not verified"
"$cli" backup "${fast[@]}" --port xv-f --what patches --out "$work/f-after.xbt" --quiet \
  >"$work/patches-f2.log" 2>&1 || fail "backup of the patches failed"
cmp "$work/f-before.xbt" "$work/f-after.xbt" || fail "the undo did not bring user patch 5 back"
echo "interrupt_e2e: passed"
