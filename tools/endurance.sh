#!/usr/bin/env bash
# Plays EVENTS monkey events in all, spread over RUNS runs in parallel: run i has seed i and
# starts in the i-th scene of the catalogue (round the list again and again), under the ASan
# and UBSan build without drawing. Prints one line a run (events, events/s, scenes and objects
# reached, crashes, sanitizer reports, error lines, peak memory), then the scenes over all runs,
# the game hours played and what the parental gate let through in them.
# Exits non-zero on any crash, sanitizer report, error line, stuck scene, hang, lost report,
# link opened past the gate, or a scene that took more than a third of all events.
#   tools/endurance.sh [EVENTS] [RUNS|auto] [JOBS] [BUILD]
# RUNS auto (the default) gives at least 40 runs and none longer than ENDURANCE_RUN_EVENTS
# (50,000) events, so that no run nears the hang limit even on a loaded machine (55 events/s
# a run: 15 min): 10,000,000 events make 200 runs.
set -uo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
runs=${2:-auto}
run_events=${ENDURANCE_RUN_EVENTS:-50000}
if [ "$runs" = auto ]; then
    runs=$(((events + run_events - 1) / run_events))
    [ "$runs" -ge 40 ] || runs=40
fi
jobs=${3:-$(nproc)}
build=${4:-build-asan}
# A run that takes longer than this is a hang (wall seconds).
limit=${ENDURANCE_RUN_LIMIT:-1700}

tools/deps.sh || exit 1
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_WERROR=ON -DBW_SANITIZE=ON \
    -DBW_BENCH=OFF ${ENDURANCE_CMAKE_FLAGS:-} >/dev/null || exit 1
cmake --build "$build" -j"$jobs" --target bindlewick >/dev/null || exit 1

# The scenes in catalogue order: the shell's own (src/shell/scenes.h), then each activity's, in
# the order of the list in src/app/activities.cpp (each entry's descriptor in its folder's
# activity.cpp names its scene by a constant of that folder's activity.h).
scene_constant() {  # FILE CONSTANT: the text of that scene name constant
    sed -n "s/^inline constexpr const char\* $2 = \"\(.*\)\";$/\1/p" "$1"
}
catalogue_scenes() {
    local fn file constant
    scene_constant src/shell/scenes.h 'k[A-Za-z]*'
    for fn in $(sed -n 's/^ *\([A-Za-z]*Activity\)(),.*$/\1/p' src/app/activities.cpp); do
        file=$(grep -l "^ActivityDescriptor $fn()" src/*/activity.cpp | head -1)
        [ -n "$file" ] || { echo "endurance: no descriptor $fn" >&2; return 1; }
        constant=$(awk -v fn="$fn" '$0 ~ "^ActivityDescriptor " fn "[(]" { found = 1 }
            found && match($0, /scenes::k[A-Za-z]*/) {
                print substr($0, RSTART + 8, RLENGTH - 8); exit }' "$file")
        scene_constant "${file%.cpp}.h" "$constant"
    done
}
mapfile -t scenes < <(catalogue_scenes)
listed=$(grep -c '^ *[A-Za-z]*Activity(),' src/app/activities.cpp)
if [ "$listed" -eq 0 ] || [ ${#scenes[@]} -ne $((listed + 2)) ]; then
    echo "endurance: the scene list could not be read from src/shell/scenes.h and the activities" >&2
    exit 1
fi
per_run=$(((events + runs - 1) / runs))
root=$PWD
app=$(realpath "$build/bindlewick")
out=$(realpath "$build")/endurance
rm -rf "$out"
mkdir -p "$out"
echo "endurance: $runs runs of $per_run events over ${#scenes[@]} start scenes, $jobs at a time"

run_one() {  # run_one I: seed I in the I-th scene; its log in OUT/run-I.log, facts in .facts
    local i=$1 scene=${scenes[$(($1 % ${#scenes[@]}))]}
    local dir=$out/run-$i log=$out/run-$i.log
    mkdir -p "$dir"
    (cd "$dir" &&
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BW_ASSETS="$root/assets" \
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        /usr/bin/time -v -o time.txt timeout -k 10 "$limit" \
        "$app" --headless --no-render --seed "$i" --start-scene "$scene" \
        --data-dir data --monkey "$per_run" >stdout.txt 2>stderr.txt)
    local code=$?
    cat "$dir/stdout.txt" "$dir/stderr.txt" >"$log"
    {
        echo "run=$i"
        echo "scene=$scene"
        echo "code=$code"
        grep -h 'Maximum resident set size' "$dir/time.txt" 2>/dev/null | awk '{print "rss_kb=" $NF}'
    } >"$out/run-$i.facts"
    rm -rf "$dir/data"
}
export -f run_one
export out per_run limit root app
export scenes_list="${scenes[*]}"
started=$SECONDS
seq 0 $((runs - 1)) | xargs -P "$jobs" -I{} bash -c \
    'read -r -a scenes <<<"$scenes_list"; run_one {}'

# One line a run, then the totals; awk reads the facts and the reports.
failed=0
printf '%-4s %-20s %8s %9s %6s %7s %6s %9s %6s %9s  %s\n' run start events events/s scenes \
    objects crash sanitizer errors peak_MB result
for ((i = 0; i < runs; i++)); do
    facts=$out/run-$i.facts log=$out/run-$i.log
    code=$(sed -n 's/^code=//p' "$facts")
    scene=$(sed -n 's/^scene=//p' "$facts")
    rss=$(sed -n 's/^rss_kb=//p' "$facts")
    head=$(grep -m1 -E '^monkey: [0-9]+ events in ' "$log")
    done_events=$(echo "$head" | awk '{print $2}')
    rate=$(echo "$head" | sed -n 's/.*(\([0-9.]*\) events\/s).*/\1/p')
    nscenes=$(grep -m1 '^monkey: scenes visited: ' "$log" | awk '{print $4}')
    objects=$(grep -E '^monkey:   scene .*objects tapped$' "$log" | awk '{s += $(NF-2)} END {print s + 0}')
    errors=$(grep -m1 '^monkey: error lines: ' "$log" | awk '{print $4}')
    sanitizer=$(grep -cE 'ERROR: AddressSanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer|ERROR: LeakSanitizer' "$log")
    crash=0
    # timeout passes on a death by signal as 128 + the signal.
    if grep -q '^monkey: crashed' "$log" || [ "$code" -ge 128 ]; then crash=1; fi
    result=ok
    if [ "$code" = 124 ]; then
        result="hang (over ${limit} s)"
    elif [ "$crash" = 1 ]; then
        result="crash"
    elif [ "$sanitizer" -gt 0 ]; then
        result="sanitizer report"
    elif [ -z "$head" ]; then
        result="no report (exit $code)"
    elif [ "$code" != 0 ]; then
        result="failed: $(grep -m1 '^monkey: exit code' "$log" | sed 's/^monkey: //')"
    fi
    [ "$result" = ok ] || failed=1
    printf '%-4s %-20s %8s %9s %6s %7s %6s %9s %6s %9s  %s\n' "$i" "$scene" "${done_events:-?}" \
        "${rate:-?}" "${nscenes:-?}" "$objects" "$crash" "$sanitizer" "${errors:-?}" \
        "$(awk -v k="${rss:-0}" 'BEGIN {printf "%.0f", k / 1024}')" "$result"
    [ "$result" = ok ] || echo "     log: $log"
done

# Over all runs: events and the wall time they took, then per scene the events spent and
# the most distinct objects one run tapped there.
cat "$out"/run-*.log | awk -v runs="$runs" '
    /^monkey: [0-9]+ events in / { events += $2; wall += $5 }
    /^monkey:   scene .*objects tapped$/ {
        name = $3; sub(":", "", name)
        spent[name] += $4
        if ($(NF-2) > most[name]) most[name] = $(NF-2)
    }
    /^monkey: game time: / { hours += $4 }
    /^monkey: links opened: / { links += $4 }
    /^monkey: gate passes: / { passes += $4 }
    /^monkey: gate wrong answers: / { wrong += $5 }
    /^monkey: gate shut: / { shut += $4 }
    END {
        printf "endurance: %d events in %d runs, %.0f s of wall time summed (%.0f events/s a run)\n",
            events, runs, wall, (wall > 0 ? events / wall : 0)
        printf "endurance: %.1f game hours; the parental gate: %d wrong answers, shut %d times, passed %d times, %d links opened\n",
            hours, wrong, shut, passes, links
        top = ""
        for (s in spent) if (top == "" || spent[s] > spent[top]) top = s
        if (events > 0)
            printf "endurance: most events in one scene: %.1f%% in %s\n", 100 * spent[top] / events, top
        n = 0
        for (s in spent) n++
        printf "endurance: %d scenes reached\n", n
        for (s in spent) printf "endurance:   %-22s %9d events, up to %3d objects tapped in one run\n", s, spent[s], most[s] | "sort"
    }'
# The gate lets no link out to a child, and no screen takes the run over.
links=$(cat "$out"/run-*.log | awk '/^monkey: links opened: / { n += $4 } END { print n + 0 }')
if [ "$links" -gt 0 ]; then
    echo "endurance: $links links opened past the parental gate"
    failed=1
fi
share_ok=$(cat "$out"/run-*.log | awk '
    /^monkey: [0-9]+ events in / { events += $2 }
    /^monkey:   scene .*objects tapped$/ { name = $3; sub(":", "", name); spent[name] += $4 }
    END { ok = 1; for (s in spent) if (3 * spent[s] > events) ok = 0; print ok }')
if [ "$share_ok" != 1 ]; then
    echo "endurance: one scene took more than a third of all events"
    failed=1
fi
elapsed=$((SECONDS - started))
total=$(cat "$out"/run-*.log | awk '/^monkey: [0-9]+ events in / { e += $2 } END { print e + 0 }')
echo "endurance: $total events in $elapsed s of wall time ($(awk -v e="$total" -v s="$elapsed" \
    'BEGIN {printf "%.0f", (s > 0 ? e / s : 0)}') events/s over all runs at once)"
peak=$(cat "$out"/run-*.facts | sed -n 's/^rss_kb=//p' | sort -n | tail -1)
echo "endurance: peak memory of one run: $(awk -v k="${peak:-0}" 'BEGIN {printf "%.0f", k / 1024}') MB"
if [ $failed -ne 0 ]; then
    echo "endurance: FAILED (logs in $out/)"
else
    echo "endurance: no crash, no sanitizer report, no error line"
fi
exit $failed
