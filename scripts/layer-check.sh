#!/usr/bin/env bash
# Checks that includes run one way (app -> engine -> host, the executables above all three) and that no two
# folders include each other, directly or round a loop. With no argument it checks the source tree; otherwise
# the tree rooted at the folder given. Exits 1 naming each upward include and each folder loop.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

mapfile -t files < <(find platform engine app apps \( -name '*.cpp' -o -name '*.hpp' \) 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || { echo "layer check: no sources under $PWD" >&2; exit 1; }

# One line per include that names a file of the tree: "UP file name" for an upward one, "EDGE dir dir" for
# one that crosses folders. Includes resolve as the build does: "engine/...", "app/..." and "apps/..." from
# the root, a bare name beside the including file, any other path from platform/.
scan=$(grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" | awk -v known="$(printf '%s\n' "${files[@]}")" '
  function dir(p) { sub(/\/[^\/]*$/, "", p); return p }
  function layer(p) { return p ~ /^platform\// ? 0 : p ~ /^engine\// ? 1 : p ~ /^app\// ? 2 : 3 }
  BEGIN { n = split(known, list, "\n"); for (i = 1; i <= n; i++) exists[list[i]] = 1 }
  {
    file = substr($0, 1, index($0, ":") - 1)
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*$/, "", name)
    if (name ~ /^(engine|app|apps)\//) target = name
    else if (name ~ /\//) target = "platform/" name
    else target = dir(file) "/" name
    if (!(target in exists)) next
    if (layer(target) > layer(file)) print "UP", file, name
    if (dir(target) != dir(file)) print "EDGE", dir(file), dir(target)
  }')

status=0
upward=$(awk '$1 == "UP" { print "  " $2 " includes " $3 }' <<<"$scan")
if [ -n "$upward" ]; then
  echo "layer check: includes run up a layer (app -> engine -> platform only):" >&2
  echo "$upward" >&2
  status=1
fi
edges=$(awk '$1 == "EDGE" { print $2, $3 }' <<<"$scan" | sort -u)
# tsort names the folders of each loop it finds on standard error.
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null); then
  echo "layer check: folders include each other (each loop below):" >&2
  sed -e 's/^tsort: -: input contains a loop:$/  loop:/' -e 's/^tsort: /    /' <<<"$loops" >&2
  status=1
fi
[ $status -eq 0 ] && echo "layer check: $(wc -l <<<"$edges") folder dependencies, one way, no loops"
exit $status
