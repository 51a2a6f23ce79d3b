#!/usr/bin/env bash
# Kills `orlind run` at random moments while favourites change, KILLS times. After every kill the two offline
# catalogue files hold the same titles, and the next start, offline, opens the favourite from the cache.
#   bash offline-pair-kills.sh ORLIND [KILLS]
set -u
orlind=$(realpath "$1")
kills=${2:-5}
work=$(mktemp -d /tmp/orlind-kills-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
data=$work/app-data

# The favourite whose bundle is cached; it stays a favourite throughout. The first start plays the intro title.
# Back on the details screen the run waits for its screenshots, which the offline starts show from the cache.
printf 'wait 5\nexpect title "content-app-introduction"\nexit back\nopen "lantern-walk"\nexpect page "Cover"\nexit back\nwait 1\nfavourite "lantern-walk"\n' >"$work/setup.txt"
if ! timeout 120 "$orlind" --dt 0.05 --app-data "$data" --script "$work/setup.txt" >"$work/setup.out" 2>&1; then
    echo "the first run failed:" && tail -5 "$work/setup.out"
    exit 1
fi
# Other titles become favourites and stop being ones, without end: every change rewrites both files.
{
    echo 'wait 1'
    for _ in $(seq 2000); do
        printf 'favourite "moon-garden"\nfavourite "red-boots-in-the-rain"\nunfavourite "moon-garden"\n'
        printf 'wait 1f\nunfavourite "red-boots-in-the-rain"\n'
    done
} >"$work/changes.txt"
printf 'open "lantern-walk"\nexit back\n' >"$work/offline.txt"

ids() { grep -o '"Id": "[^"]*"' "$1" 2>/dev/null | sort; }
failures=0
between=0
for kill in $(seq "$kills"); do
    "$orlind" --dt 0.05 --app-data "$data" --script "$work/changes.txt" >"$work/run.out" 2>&1 &
    pid=$!
    # 0.2 to 2.2 seconds in: the start, the catalogue's load and then changes, a few hundred of them.
    sleep "$((RANDOM % 3)).$((RANDOM % 10))$((RANDOM % 10))" 2>/dev/null
    sleep 0.2
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -e "$data/Favorites.json.next" ] && between=$((between + 1))
    if ! timeout 120 "$orlind" --offline --dt 0.05 --app-data "$data" --script "$work/offline.txt" \
        >"$work/offline.out" 2>&1 ||
        ! grep -q "Opened title: lantern-walk" "$work/offline.out" ||
        grep -qE '\[(error|exception)\]' "$work/offline.out"; then
        echo "kill $kill: the next start did not open the favourite offline:"
        grep -E '\[(error|exception)\]|Catalogue|Opened|line' "$work/offline.out" | head -5
        failures=$((failures + 1))
    elif [ "$(ids "$data/Favorites.json")" != "$(ids "$data/FavoritesContentMetaData.json")" ]; then
        echo "kill $kill: the offline files do not hold the same titles:"
        ids "$data/Favorites.json" | tr '\n' ' ' && echo && ids "$data/FavoritesContentMetaData.json" | tr '\n' ' '
        echo
        failures=$((failures + 1))
    fi
done
echo "$kills kills, $between of them with a write of the pair half done, $failures inconsistent starts"
[ "$failures" -eq 0 ]
