#!/usr/bin/env bash
# Packs the sample titles (samples/titles/ID) and top banners (samples/banners/ID) into the storage paths
# that their bundle documents name, and writes each bundle's real size into its document. Run it after
# changing a sample folder; the sample-bundle test fails until then. ORLIND names the executable
# (default: build/apps/orlind).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
orlind=${ORLIND:-$root/build/apps/orlind}
docs=$root/samples/cloud/documents/environments/prod
storage=$root/samples/cloud/storage
for doc in "$docs"/assetbundles/*.json "$docs"/topbanners/*.json; do
  id=$(basename "$doc" .json)
  folder=""
  for candidate in "$root/samples/titles/$id" "$root/samples/banners/$id"; do
    [ -d "$candidate" ] && folder=$candidate
  done
  if [ -z "$folder" ]; then
    echo "pack-samples: no folder for $id" >&2
    exit 1
  fi
  for path in $(grep -o '"gs://[^"]*"' "$doc" | tr -d '"'); do
    file=$storage/${path#gs://}
    "$orlind" pack "$folder" "$file"
    size=$(stat -c %s "$file")
    # The size follows the path in each entry of the document.
    awk -v p="\"$path\"" -v s="$size" '
      index($0, p) { found = 1 }
      found && /"sizeBytes":/ { sub(/"sizeBytes": *[0-9]+/, "\"sizeBytes\": " s); found = 0 }
      { print }' "$doc" > "$doc.tmp"
    mv "$doc.tmp" "$doc"
  done
done
