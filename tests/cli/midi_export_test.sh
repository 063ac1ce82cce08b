#!/usr/bin/env bash
# Exports a single patch as .syx and .mid and checks the .mid with file(1) and Python's mido:
# a format-0 Standard MIDI File of one track whose exclusive events are the .syx's messages.
set -euo pipefail
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c 2004 /dev/zero >"$dir/patch.xvt"
"$cli" convert "$dir/patch.xvt" "$dir/patch.syx" >/dev/null
"$cli" convert "$dir/patch.xvt" "$dir/patch.mid" >/dev/null
file "$dir/patch.mid" | grep -q "Standard MIDI data (format 0) using 1 track"
/usr/bin/python3 - "$dir/patch.mid" "$dir/patch.syx" <<'PY'
import sys, mido
midi = mido.MidiFile(sys.argv[1])
assert midi.type == 0 and len(midi.tracks) == 1, (midi.type, len(midi.tracks))
events = [m for m in midi.tracks[0] if m.type == 'sysex']
syx = open(sys.argv[2], 'rb').read()
messages = [b'\xf0' + part + b'\xf7' for part in syx[1:-1].split(b'\xf7\xf0')]
assert len(events) == len(messages) == 97, (len(events), len(messages))
for e, m in zip(events, messages):
    assert bytes([0xF0] + list(e.data) + [0xF7]) == m
assert sum(m.time for m in midi.tracks[0]) > 0  # spaced, not all at once
print("ok:", len(events), "exclusive events")
PY
