#!/usr/bin/env bash
# The patch librarian end to end over a real JACK server: xv-module serves the virtual module
# on JACK ports; the program (offscreen) adds the module's temporary patch to a new patch
# library, chooses another patch, sends the library item back with "Send Whole Patch", and
# reads the temporary patch back from the module, which must equal the item byte for byte.
#   library_e2e.sh <xv-module> <library_e2e>
set -euo pipefail
xv_module=$1
driver=$2

. "$(dirname "$0")/jack_server.sh" library_e2e
export QT_QPA_PLATFORM=offscreen

client="xv-lib-$$"
module "$client"
"$driver" "$client" >"$work/driver.log" 2>&1 || fail "the program failed"
cat "$work/driver.log"
echo "library_e2e: passed"
