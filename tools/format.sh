#!/usr/bin/env bash
# Formats the C++ sources in src, tests and bench with clang-format and the repository's
# .clang-format, or checks that they are formatted.
#   tools/format.sh           rewrite the files that are not formatted
#   tools/format.sh --check   change nothing; show what is not formatted and fail if anything is
# CLANG_FORMAT names another binary. Other versions than 14 (Debian 12's, which CI uses) lay
# out some lines differently, so format with 14 what CI is to accept.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
"") ;;
--check) check=1 ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

clang_format=${CLANG_FORMAT:-clang-format}
if ! version=$("$clang_format" --version 2>/dev/null); then
    echo "format: $clang_format not found (Debian: apt-get install clang-format)" >&2
    exit 2
fi
[[ $version == *" version 14."* ]] || echo "format: warning: $version; CI checks with clang-format 14" >&2

# The sources git tracks and the new ones it does not ignore, so build folders stay out.
patterns=('src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}" | sort -u)
else
    mapfile -t listed < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
files=()
for f in "${listed[@]}"; do
    [ -f "$f" ] && files+=("$f") # a tracked file deleted in the working tree is skipped
done

if [ "$check" -eq 0 ]; then
    "$clang_format" -i -- "${files[@]}"
    exit 0
fi

unformatted=()
for f in "${files[@]}"; do
    if ! "$clang_format" -- "$f" | cmp -s - "$f"; then
        unformatted+=("$f")
        "$clang_format" -- "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | head -n 40 || true
    fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo >&2
    echo "format: ${#unformatted[@]} of ${#files[@]} files are not formatted:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "Run tools/format.sh to format them, then commit the result." >&2
    exit 1
fi
echo "format: all ${#files[@]} C++ files are formatted"
