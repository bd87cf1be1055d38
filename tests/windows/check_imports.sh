#!/usr/bin/env bash
# check_imports.sh OBJDUMP PROGRAM.exe: the program imports only DLLs that every Windows has, so
# that the .exe runs on its own, with no runtime libraries beside it.
set -euo pipefail
objdump=$1 exe=$2
allowed=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll oleacc.dll ole32.dll oleaut32.dll shell32.dll user32.dll "
imports=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || { echo "no import table found in $exe" >&2; exit 1; }
status=0
for dll in $imports; do
  if [[ "$allowed" == *" $dll "* ]]; then
    echo "imports $dll"
  else
    echo "imports $dll, which Windows does not ship" >&2
    status=1
  fi
done
exit $status
