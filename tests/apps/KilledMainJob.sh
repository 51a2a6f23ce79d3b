#!/usr/bin/env bash
# The app's main job killed at random moments on one app data folder: after every kill each stored JSON file
# is whole (the old or the new version, never a part), nothing was set aside as unreadable, and a last run
# resumes and ends cleanly.
#   KilledMainJob.sh <orlind> <script> <kills>
set -u
orlind=$1
script=$2
kills=${3:-10}
# The runs after the first one start as later starts do (the intro title was shown): their own script.
again=${4:-$script}
work=$(mktemp -d /tmp/orlind-killed-job-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
data=$work/app-data
run() { "$orlind" --dt 0.02 --app-data "$data" --script "${1:-$script}" >"$work/out.txt" 2>&1; }

fail() {
    echo "kill $1: $2"
    cat "$work/out.txt"
    exit 1
}

# Every stored JSON file parses whole; analytics lines are whole lines.
check() {
    local f
    while IFS= read -r -d '' f; do
        jq -e . "$f" >/dev/null 2>&1 || fail "$1" "'$f' is not whole: $(head -c 300 "$f")"
    done < <(find "$data" -type f -name '*.json' -print0)
    if [ -f "$data/analytics.jsonl" ] && ! jq -e . "$data/analytics.jsonl" >/dev/null 2>&1; then
        fail "$1" "analytics.jsonl holds a broken line"
    fi
    if find "$data" -name '*.unreadable*' | grep -q .; then
        fail "$1" "a stored file was set aside: $(find "$data" -name '*.unreadable*')"
    fi
}

# One whole run first, so that every file has an old version; its length spreads the kills over the job.
start=$(date +%s%N)
run || fail 0 "the first run failed"
length=$((($(date +%s%N) - start) / 1000000))
for ((i = 1; i <= kills; i++)); do
    "$orlind" --dt 0.02 --app-data "$data" --script "$again" >"$work/out.txt" 2>&1 &
    pid=$!
    moment=$((RANDOM % (length + 1)))
    sleep "$((moment / 1000)).$(printf '%03d' $((moment % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check "$i"
done
run "$again" || fail last "the run after the kills failed"
grep -q 'Opened title: lantern-walk' "$work/out.txt" || fail last "the title did not open"
if grep -qE '\[(error|exception)\]|unreadable|is not JSON' "$work/out.txt"; then
    fail last "the run after the kills logged a fault"
fi
check last
echo "$kills kills over runs of ${length} ms: every stored file whole, the last run resumed"
