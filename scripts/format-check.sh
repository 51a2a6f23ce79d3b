#!/usr/bin/env bash
# Checks that the C++ sources match the project's .clang-format. With no arguments it checks every tracked
# .cpp and .hpp file; otherwise the files given. Exits 1 on a difference, naming the files.
set -euo pipefail
cd "$(dirname "$0")/.."
pinned=14
formatter=${CLANG_FORMAT:-clang-format-$pinned}
command -v "$formatter" >/dev/null 2>&1 || formatter=clang-format
if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "format check: clang-format $pinned is not installed (Debian package clang-format)" >&2
  exit 1
fi
version=$("$formatter" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ $# -gt 0 ]; then
  files=("$@")
else
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
  else
    mapfile -t files < <(find platform engine app apps tests bench -name '*.cpp' -o -name '*.hpp' | sort)
  fi
fi
bad=()
for f in "${files[@]}"; do
  if ! "$formatter" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format check: ${#bad[@]} file(s) differ from .clang-format as clang-format $pinned formats them" >&2
  [ "$version" != "$pinned" ] && echo "format check: this check ran clang-format $version, not $pinned; a different formatter may disagree" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "format check: run '$formatter -i FILE' on them" >&2
  exit 1
fi
echo "format check: ${#files[@]} files match .clang-format (clang-format $version)"
