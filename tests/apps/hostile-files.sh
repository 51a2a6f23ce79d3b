#!/usr/bin/env bash
# Hostile stored files, options and title folders against the orlind executable. Each row puts one hostile
# input in place, runs orlind and checks that it is refused or bounded with its message (never a hang, an
# abort or a crash), that a run goes on to its end, and that the next start is clean. Prints one line a row.
#   bash hostile-files.sh ORLIND SOURCE_DIR
set -u
orlind=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d /tmp/orlind-hostile-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# run OUT STATUS ARGS...: runs orlind with a time limit, output to OUT; false when the status differs.
run() {
    local out=$1 status=$2
    shift 2
    timeout 60 "$orlind" "$@" >"$out" 2>&1 </dev/null
    local got=$?
    if [ "$got" != "$status" ]; then
        echo "FAILED orlind $*: status $got (expected $status):" && tail -5 "$out"
        failures=$((failures + 1))
        return 1
    fi
}

# row NAME MESSAGE OUT: the row passed when OUT holds MESSAGE; reports it.
row() {
    if grep -qF -- "$2" "$3"; then
        printf '%-44s refused or bounded: %s\n' "$1" "$2"
    else
        echo "FAILED $1: no '$2' in:" && tail -8 "$3"
        failures=$((failures + 1))
    fi
}
fail() {
    echo "FAILED $1: $2"
    failures=$((failures + 1))
}

# A start that must run on to its end, and a next start with nothing to report about the input.
start() { run "$1" 0 --dt 0.05 --frames 40 --app-data "$2"; }
clean_start() {
    if ! start "$work/next.txt" "$1" || grep -qE "$2" "$work/next.txt"; then
        fail "$3" "the next start is not clean" && grep -E "$2" "$work/next.txt" | head -3
    fi
}

# The preferences file: huge (sparse, 6 GB), a named pipe, a link to /dev/zero. Each is set aside.
for kind in huge pipe zero; do
    data=$work/prefs-$kind
    mkdir -p "$data"
    case $kind in
    huge) truncate -s 6G "$data/prefs.json" ;;
    pipe) mkfifo "$data/prefs.json" ;;
    zero) ln -s /dev/zero "$data/prefs.json" ;;
    esac
    if start "$work/out.txt" "$data"; then
        row "prefs.json: $kind" "is unreadable; it was kept as '$data/prefs.json.unreadable'" "$work/out.txt"
        clean_start "$data" "preferences file" "prefs.json: $kind"
    fi
done

# The cloud folder's files: a huge cloud.json (the local bucket is used) and a huge users.json (refused).
cp -r "$source_dir/samples/cloud" "$work/cloud"
truncate -s 1G "$work/cloud/cloud.json"
run "$work/out.txt" 0 --dt 0.05 --frames 40 --app-data "$work/cloud-data" --cloud "$work/cloud" &&
    row "cloud.json: 1 GB" "cloud.json is not readable (it is larger than 65536 bytes)" "$work/out.txt"
truncate -s 2G "$work/cloud/users.json"
echo "a long enough password" | timeout 60 "$orlind" cloud add-user --email ann@example.com --cloud "$work/cloud" >"$work/out.txt" 2>&1
[ $? = 1 ] || fail "users.json: 2 GB" "add-user did not fail with status 1"
row "users.json: 2 GB" "is larger than 16777216 bytes." "$work/out.txt"

# Downloads cut by a kill are removed at the next start.
data=$work/parts
mkdir -p "$data/bundle-cache/lantern-walk"
head -c 1000000 /dev/zero >"$data/bundle-cache/lantern-walk/0123456789abcdef0123456789abcdef.part-Ab12Cd"
start "$work/out.txt" "$data" && row "a download cut by a kill" "Removed 1 unfinished download" "$work/out.txt"
clean_start "$data" "unfinished download" "a download cut by a kill"

# A relative app data folder: the second run opens the title from the bundle cache the first run filled,
# without asking the cloud for the bundle (the start-up's cover downloads run beside it, as far as each run
# gets, so the loopback server's count is no measure here).
mkdir -p "$work/cwd"
printf 'open "lantern-walk"\nexpect page "Cover"\nexit back\n' >"$work/open.txt"
printf 'wait 5\nexpect title "content-app-introduction"\nexit back\n' | cat - "$work/open.txt" >"$work/first-open.txt"
cd "$work/cwd" || exit 1
if run "$work/first.txt" 0 --dt 0.05 --app-data relative --script "$work/first-open.txt" &&
    run "$work/out.txt" 0 --dt 0.05 --app-data ./relative/ --script "$work/open.txt"; then
    row "--app-data relative (second run)" "lantern-walk-bundle-android resolving asset bundle from URI: gs://" \
        "$work/out.txt"
    ! grep -q "lantern-walk-bundle-android resolving asset bundle from URI: http" "$work/out.txt" ||
        fail "--app-data relative (second run)" "the bundle was downloaded again"
fi
cd - >/dev/null || exit 1

# --dt below its bound.
run "$work/out.txt" 2 --dt 1e-9 --frames 1 && row "--dt 1e-9" "--dt needs a step from 0.0001 to 10 seconds" "$work/out.txt"

# A title whose page is named like a scene of the app.
mkdir -p "$work/titles/preload"
cp "$source_dir/samples/titles/lantern-walk/"*.scene.json "$work/titles/preload/"
mv "$work/titles/preload/Cover.scene.json" "$work/titles/preload/Preload.scene.json"
run "$work/out.txt" 1 play "$work/titles/preload" &&
    row "a page named \"Preload\"" "names a scene \"Preload\" after a scene of the app; it is not opened." \
        "$work/out.txt"

# Packing: a scene of white space, a file name that is not UTF-8, a folder where the bundle should go.
mkdir -p "$work/titles/white"
cp "$source_dir/samples/titles/lantern-walk/"*.scene.json "$work/titles/white/"
head -c 33554432 /dev/zero | tr '\0' ' ' >>"$work/titles/white/Pond.scene.json"
run "$work/out.txt" 1 pack "$work/titles/white" "$work/white.bundle" &&
    row "a scene of 32 MiB of white space" "more than 100 times its compressed size" "$work/out.txt"
mkdir -p "$work/titles/odd"
cp "$source_dir/samples/titles/lantern-walk/"*.scene.json "$work/titles/odd/"
printf 'x' >"$work/titles/odd/$(printf 'caf\351').png"
run "$work/out.txt" 1 pack "$work/titles/odd" "$work/odd.bundle" &&
    row "pack: a file name not UTF-8" "whose name is not UTF-8 text" "$work/out.txt"
mkdir -p "$work/taken.bundle"
run "$work/out.txt" 1 pack "$source_dir/samples/titles/lantern-walk" "$work/taken.bundle" &&
    row "pack: onto a folder" "Cannot store '$work/taken.bundle': it is a folder" "$work/out.txt"

if [ $failures -ne 0 ]; then
    echo "$failures hostile inputs were not handled"
    exit 1
fi
echo "every hostile input was refused or bounded"
