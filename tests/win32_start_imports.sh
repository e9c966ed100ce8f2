#!/usr/bin/env bash
# What TARVO.EXE has the system load before its first line runs: none of the
# libraries most runs never use. The shell's and the file dialog's are
# loaded when first called; shell32 alone costs every start some 5 ms under
# Wine.
#   win32_start_imports.sh OBJDUMP PROGRAM.EXE
set -euo pipefail
imports=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort -u)
[[ -n $imports ]] || { echo "win32_start_imports: no import table read from $2" >&2; exit 1; }
echo "imports: $(tr '\n' ' ' <<<"$imports")"
for late in SHELL32.DLL COMDLG32.DLL SHLWAPI.DLL OLE32.DLL COMCTL32.DLL; do
  if grep -qx "$late" <<<"$imports"; then
    echo "win32_start_imports: $2 imports $late at start" >&2
    exit 1
  fi
done
