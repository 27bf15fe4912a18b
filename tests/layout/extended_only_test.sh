#!/usr/bin/env bash
# The game's formulas must compute in Extended, never in long double: on machines whose long
# double is not the x87 format (64-bit ARM's is 113 bits wide) a long double step rounds
# differently, and the software type would only see its result (the compiler takes 2.0L * x
# with either type). So outside the implementations of Extended (src/numerics/numbers.* and
# soft_extended.*) no code of src/ names long double or writes a long double literal (2.0L,
# 0x1p63L). Prints each offending line and fails when there is one.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"

pattern='long double|\b[0-9][0-9a-fA-Fx.p+-]*L\b'
offending=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.hpp' |
  grep -vE '^src/numerics/(numbers|soft_extended)\.(hpp|cpp):' |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
if [ -n "$offending" ]; then
  echo "long double outside the extended type (write Extended(2), Extended(12.5) instead):" >&2
  echo "$offending" >&2
  exit 1
fi
