#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) on the program code and the platform
# layer of a configured build. clang knows no CP932 execution charset, so the
# compile commands are given to it without the charset and GCC-only flags.
# With --windows, the Windows-only code (platform/win32/, platform/win32ui/,
# tarvo-win32/) of a mingw-w64 cross build instead: clang reads it as the
# x86_64-w64-mingw32 target with the cross compiler's own C++ headers.
# Usage: scripts/tidy.sh BUILD_DIR | scripts/tidy.sh --windows WINDOWS_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
windows=
if [[ ${1:-} == --windows ]]; then
  windows=1
  shift
fi
build=${1:?usage: tidy.sh [--windows] BUILD_DIR}
[[ -f $build/compile_commands.json ]] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
cxx_headers=
if [[ -n $windows ]]; then
  cxx_headers=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include/c++
  [[ -d $cxx_headers ]] || { echo "tidy: no mingw-w64 C++ headers at $cxx_headers" >&2; exit 2; }
fi
python3 - "$build/compile_commands.json" "$db/compile_commands.json" "$cxx_headers" <<'PY'
import json, os, shlex, sys
drop = ("-fexec-charset=", "-Wno-restrict")
entries = json.load(open(sys.argv[1]))
headers = sys.argv[3]
for e in entries:
    words = shlex.split(e["command"])
    if headers:
        # CMake hands the include folders over in a response file.
        expanded = []
        for w in words[1:]:
            if w.startswith("@"):
                expanded += shlex.split(open(os.path.join(e["directory"], w[1:])).read())
            else:
                expanded.append(w)
        words = ["clang++", "--target=x86_64-w64-mingw32", "-nostdinc++", "-isystem", headers,
                 "-isystem", headers + "/x86_64-w64-mingw32", "-isystem", headers + "/backward"] + expanded
    e["command"] = shlex.join(w for w in words if not w.startswith(drop))
json.dump(entries, open(sys.argv[2], "w"))
PY
if [[ -n $windows ]]; then
  mapfile -t sources < <(git ls-files 'platform/win32/*.cpp' 'platform/win32ui/*.cpp' 'tarvo-win32/*.cpp')
else
  mapfile -t sources < <(git ls-files 'app/*.cpp' 'setfile/*.cpp' 'generate/*.cpp' 'editor/*.cpp' 'platform/*.cpp' |
    grep -v -e '^platform/win32' -e '^platform/win32ui')
fi
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$db" --quiet 2>/dev/null | tee "$db/out.txt" | grep -E "^/.*(warning|error):" || true
if grep -qE "^/.*(warning|error):" "$db/out.txt"; then
  echo "tidy: findings above" >&2
  exit 1
fi
echo "tidy: ${#sources[@]} files clean"
