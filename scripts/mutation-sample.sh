#!/usr/bin/env bash
# Applies the one-line mutations of mutation-sample.list one at a time to a
# copy of the source tree, rebuilds what the mutation's tests need, runs
# those tests, and says for each whether a test failed (killed) or none did
# (survived). The working tree is never written to: the copy and its build
# live in their own folder (build-mutation unless told otherwise).
#
#   scripts/mutation-sample.sh [-n] [-l LIST] [-w DIR] [-j BUILD_JOBS] [-t TEST_JOBS] [ID...]
#
# -n only says where each mutation would apply, building nothing.
# Configure and build the project once first (`make build`): the copy's
# build uses the packages that installs. Exit status: 0 when every mutation
# that applied was killed, 1 when one survived or did not build, 2 when the
# unmutated copy already fails its tests.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)
list=$here/mutation-sample.list
work=$root/build-mutation
build_jobs=4
test_jobs=6
window=60          # how far from its line a mutation's text may have moved
test_timeout=300
dry_run=0

while getopts "nl:w:j:t:h" opt; do
    case $opt in
    n) dry_run=1 ;;
    l) list=$(realpath "$OPTARG") ;;
    w) work=$(realpath -m "$OPTARG") ;;
    j) build_jobs=$OPTARG ;;
    t) test_jobs=$OPTARG ;;
    h) sed -n '2,14s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) exit 64 ;;
    esac
done
shift $((OPTIND - 1))
only=("$@")

tree=$work/tree
bld=$work/build
logs=$work/logs
mkdir -p "$tree" "$logs"

# --- The copy: the working tree's files as they are now, committed or not.
# Files are copied only when their content differs, so the copy's build
# stays incremental from one run to the next.
sync_tree() {
    local wanted f
    wanted=$(mktemp)
    (cd "$root" && git ls-files -co --exclude-standard -z) | tr '\0' '\n' | sort >"$wanted"
    while IFS= read -r f; do
        [[ -f $root/$f ]] || continue
        if ! cmp -s "$root/$f" "$tree/$f"; then
            mkdir -p "$(dirname "$tree/$f")"
            cp "$root/$f" "$tree/$f"
        fi
    done <"$wanted"
    # Files gone from the working tree go from the copy too.
    (cd "$tree" && find . -type f | sed 's|^\./||' | sort) | comm -13 "$wanted" - |
        while IFS= read -r f; do rm -f "$tree/$f"; done
    rm -f "$wanted"
}

# --- The list: records of "key: value" lines, a blank line between them.
ids=() files=() lines=() froms=() tos=() selects=()
read_list() {
    local id="" file="" line="" from="" to="" select="" key value raw have_to=0
    flush() {
        if [[ -n $id ]]; then
            if [[ -z $file || -z $line || -z $from || $have_to -eq 0 || -z $select ]]; then
                echo "mutation-sample: record '$id' needs file, line, from, to and ctest" >&2
                exit 64
            fi
            ids+=("$id") files+=("$file") lines+=("$line") froms+=("$from") tos+=("$to") selects+=("$select")
        fi
        id="" file="" line="" from="" to="" select="" have_to=0
    }
    while IFS= read -r raw || [[ -n $raw ]]; do
        [[ $raw =~ ^[[:space:]]*# ]] && continue
        if [[ -z ${raw//[[:space:]]/} ]]; then flush; continue; fi
        key=${raw%%:*}
        value=${raw#*:}
        value=${value#"${value%%[![:space:]]*}"}
        case $key in
        id) id=$value ;;
        file) file=$value ;;
        line) line=$value ;;
        from) from=$value ;;
        to) to=$value; have_to=1 ;;
        ctest) select=$value ;;
        what) ;;
        *) echo "mutation-sample: unknown key '$key' in $list" >&2; exit 64 ;;
        esac
    done <"$list"
    flush
}

# The line of `file` that holds `from` nearest to `hint`, within the window.
locate() {
    MUT_FROM=$2 awk -v hint="$3" -v window="$window" '
        index($0, ENVIRON["MUT_FROM"]) {
            d = NR - hint; if (d < 0) d = -d
            if (d <= window && (best == "" || d < bestd)) { best = NR; bestd = d }
        }
        END { if (best != "") print best }' "$1"
}

# Replaces the first `from` on line `at` of `file` by `to`.
mutate() {
    local tmp
    tmp=$(mktemp "$1.XXXXXX")
    MUT_FROM=$3 MUT_TO=$4 awk -v at="$2" '
        NR == at {
            i = index($0, ENVIRON["MUT_FROM"])
            $0 = substr($0, 1, i - 1) ENVIRON["MUT_TO"] substr($0, i + length(ENVIRON["MUT_FROM"]))
        }
        { print }' "$1" >"$tmp" && cat "$tmp" >"$1"
    rm -f "$tmp"
}

# The copy's mutated file goes back to the working tree's version whatever
# ends the run. Copied anew (not with its old time) so the build sees it.
mutated=""
restore() {
    if [[ -n $mutated ]]; then
        cp "$root/$mutated" "$tree/$mutated"
        mutated=""
    fi
}
trap 'restore' EXIT
trap 'restore; exit 130' INT TERM

build_all() {
    cmake --build "$bld" -j "$build_jobs" >"$1" 2>&1
}

# The build targets of the tests a selection picks: their programs' names.
targets_of() {
    # shellcheck disable=SC2086
    (cd "$bld" && ctest -N -V $1) | sed -n 's/^[0-9]*: Test command: \([^ ]*\).*/\1/p' |
        grep "^$bld/" | xargs -r -n1 basename | sort -u
}

build_for() {
    local t
    mapfile -t t < <(targets_of "$1")
    if ((${#t[@]} == 0)); then
        echo "no tests match: $1" >"$2"
        return 1
    fi
    cmake --build "$bld" -j "$build_jobs" --target "${t[@]}" >"$2" 2>&1
}

run_tests() {
    # shellcheck disable=SC2086
    (cd "$bld" && QT_QPA_PLATFORM=offscreen ctest -j "$test_jobs" --timeout "$test_timeout" \
        --stop-on-failure --output-on-failure $1) >>"$2" 2>&1
}

# Up to three names of tests that failed, from ctest's summary.
failed_names() {
    sed -n '/The following tests FAILED:/,$p' "$1" | sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' |
        awk '!seen[$0]++' | head -3 | paste -sd' ' -
}

selected() {
    ((${#only[@]} == 0)) && return 0
    local o
    for o in "${only[@]}"; do [[ $o == "$1" ]] && return 0; done
    return 1
}

read_list
if ((dry_run)); then
    for i in "${!ids[@]}"; do
        selected "${ids[$i]}" || continue
        at=""
        [[ -f $root/${files[$i]} ]] && at=$(locate "$root/${files[$i]}" "${froms[$i]}" "${lines[$i]}")
        if [[ -n $at ]]; then
            printf '%-15s %-26s %s\n' "applies" "${ids[$i]}" "${files[$i]}:$at"
        else
            printf '%-15s %-26s %s\n' "not applicable" "${ids[$i]}" "${files[$i]}:${lines[$i]}"
        fi
    done
    exit 0
fi
sync_tree
if [[ ! -f $bld/CMakeCache.txt ]]; then
    cmake -S "$tree" -B "$bld" -G Ninja -DCMAKE_UNITY_BUILD=ON -DCMAKE_BUILD_TYPE=Release \
        >"$logs/configure.log" 2>&1 || { echo "configure failed: $logs/configure.log"; exit 2; }
fi
echo "building the unmodified copy in $bld ..."
build_all "$logs/baseline.log" || { echo "the unmodified copy does not build: $logs/baseline.log"; exit 2; }

# Every selection must pass before any mutation counts.
mapfile -t selections < <(for i in "${!ids[@]}"; do selected "${ids[$i]}" && echo "${selects[$i]}"; done | sort -u)
for s in "${selections[@]}"; do
    if ! run_tests "$s" "$logs/baseline.log"; then
        echo "the unmodified copy fails its tests ($s): $logs/baseline.log"
        exit 2
    fi
done

killed=0 survived=0 inapplicable=0 unbuilt=0 tried=0
for i in "${!ids[@]}"; do
    id=${ids[$i]} file=${files[$i]}
    selected "$id" || continue
    log=$logs/$id.log
    : >"$log"
    place="$file:${lines[$i]}"
    at=""
    [[ -f $tree/$file ]] && at=$(locate "$tree/$file" "${froms[$i]}" "${lines[$i]}")
    if [[ -z $at ]]; then
        printf '%-15s %-26s %s\n' "not applicable" "$id" "$place (text not found near the line)"
        inapplicable=$((inapplicable + 1))
        continue
    fi
    place="$file:$at"
    tried=$((tried + 1))
    mutated=$file
    mutate "$tree/$file" "$at" "${froms[$i]}" "${tos[$i]}"
    if ! build_for "${selects[$i]}" "$log"; then
        printf '%-15s %-26s %s\n' "did not build" "$id" "$place"
        unbuilt=$((unbuilt + 1))
    elif run_tests "${selects[$i]}" "$log"; then
        printf '%-15s %-26s %s\n' "SURVIVED" "$id" "$place"
        survived=$((survived + 1))
    else
        printf '%-15s %-26s %s  by %s\n' "killed" "$id" "$place" "$(failed_names "$log")"
        killed=$((killed + 1))
    fi
    restore
done

echo "total: $((tried + inapplicable)) mutations, $killed killed, $survived survived," \
    "$unbuilt did not build, $inapplicable not applicable (logs in $logs)"
((survived == 0 && unbuilt == 0))
