#!/usr/bin/env bash
# A memory card's names end to end over a real JACK server: xv-module serves the virtual module
# with a patch card in CD-C (named by a name file made here: 128 names, each with a category),
# and the program (offscreen) fetches the card's names with "Receive Card Patch Bank Names".
# The driver checks the name file the program writes and the bank window's rows.
#   card_names_e2e.sh <xv-module> <card_names_e2e>
set -euo pipefail
xv_module=$1
driver=$2

. "$(dirname "$0")/jack_server.sh" card_names_e2e
export QT_QPA_PLATFORM=offscreen

# Records of 12 name bytes and a category byte (1-38).
mkdir -p "$work/card/ExtCards"
card="$work/card/ExtCards/Card3Pch.nam"
for ((i = 0; i < 128; i++)); do
  printf 'Card Pad %03d' "$((i + 1))"
  printf "\\$(printf %03o $((i % 38 + 1)))"
done >"$card"
[ "$(stat -c %s "$card")" = 1664 ] || fail "the card's name file is not 1,664 bytes"

client="xv-card-$$"
module "$client" --cards "$work/card"

status=0
"$driver" "$client" "$card" >"$work/driver.log" 2>&1 || status=$?
cat "$work/driver.log"
[ "$status" = 0 ] || fail "the program failed ($status)"
echo "card_names_e2e: passed"
