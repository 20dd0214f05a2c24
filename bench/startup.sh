#!/usr/bin/env bash
# Start-up of a user with years of data (100,000 history entries, 2,000
# reminders, 5,000 contacts, a calendar of 5,000 events) against an empty
# user: both users are made with the program's own writers (bench_makeuser),
# then the real program is started under Xvfb, the two users alternately, and
# two moments are taken: the first window (the main window "Merkwerk" or the
# notepad "Notizblock", whichever the user left open) mapped on the screen,
# and that window painted with its content (the first drawing the X DAMAGE
# extension reports, firstpaint.py). A window is mapped when the program
# shows it, which may be long before it can paint: the painted window is what
# the user sees.
# Prints the medians and their ratios.
# usage: bench/startup.sh <build folder> [runs per user, default 5]
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
runs="${2:-5}"
exe="$build/src/app/merkwerk"
[ -x "$exe" ] || exe="$(find "$build" -name merkwerk -type f -perm -u+x | head -n 1)"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Installed mode keeps its data under $XDG_DATA_HOME; a start without a user
# list makes the user "Default" with the data folder "data/" and signs it in.
# Every start begins that way (a signed-out user would meet the login window).
for user in large empty; do
  mkdir -p "$work/$user/home" "$work/$user/share/Valdrix Software/Merkwerk/data"
done
"$build/bench/bench_makeuser" "$work/large/share/Valdrix Software/Merkwerk/data" 100000 2000 5000 5000
echo "large user: $(du -sh "$work/large/share/Valdrix Software/Merkwerk/data" | cut -f1)" \
  "($(ls "$work/large/share/Valdrix Software/Merkwerk/data" | tr '\n' ' '))"

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 600); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=":$(head -n 1 "$work/display")"
for _ in $(seq 1 600); do
  DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

# Milliseconds from the start of the program to its first window mapped and
# painted, each with the processor time the program had used by then.
start_once() {
  local user="$1"
  local t0 t1 pid watcher
  local app="$work/$user/share/Valdrix Software/Merkwerk"
  rm -f "$app/users.mwk" "$app/handle.mwk" "$app/data/active.mwk" "$work/pid" "$work/paint"
  timeout 120 python3 "$here/firstpaint.py" "$display" "$work/pid" >"$work/paint" &
  watcher=$!
  until grep -q ready "$work/paint" 2>/dev/null; do sleep 0.01; done
  t0=$(date +%s%N)
  HOME="$work/$user/home" XDG_DATA_HOME="$work/$user/share" DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>&1 &
  pid=$!
  echo "$pid" >"$work/pid"
  until DISPLAY="$display" xdotool search --onlyvisible --name '^(Merkwerk|Notizblock)$' >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before it showed a window" >&2
      exit 1
    fi
  done
  t1=$(date +%s%N)
  # The processor time the program used up to then (user + system, in clock
  # ticks): on a shared machine the wall-clock time mostly measures the others.
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)
  wait "$watcher"
  local painted painted_cpu
  read -r painted painted_cpu < <(tail -n 1 "$work/paint")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( (t1 - t0) / 1000000 )) $(( ticks * 1000 / $(getconf CLK_TCK) ))" \
    "$(( painted - t0 / 1000000 )) $painted_cpu"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One start each first: file caches and the settings file.
start_once large >/dev/null
start_once empty >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A col
for _ in $(seq 1 "$runs"); do
  for user in large empty; do
    read -r wall cpu pwall pcpu < <(start_once "$user")
    col[$user.mapped]+="$wall "
    col[$user.mapped_cpu]+="$cpu "
    col[$user.painted]+="$pwall "
    col[$user.painted_cpu]+="$pcpu "
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
for what in mapped painted; do
  for kind in "" _cpu; do
    l=$(printf '%s\n' ${col[large.$what$kind]} | median)
    e=$(printf '%s\n' ${col[empty.$what$kind]} | median)
    label="window $what, $([ -z "$kind" ] && echo "wall clock" || echo "processor time")"
    echo "$label: large ${col[large.$what$kind]}ms (median $l), empty ${col[empty.$what$kind]}ms (median $e)"
    awk -v l="$l" -v e="$e" -v t="$label" 'BEGIN {printf "  ratio large/empty, %s: %.2f (goal <= 1.5)\n", t, l / e}'
  done
done
