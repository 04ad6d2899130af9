#!/usr/bin/env bash
# Start-up time: from process start to the main window's first frame, with 10 configured services
# under lazy loading, beside a bare GTK 4 window program built the same way (-O2, the same
# compiler and gtkmm) in the same run. Target: VornKavo under 1.8x the bare window on a quiet
# machine, under 2x at load. Then where VornKavo's time goes: the median time from exec to the end
# of each phase of its start-up, the process's CPU time by then, and the shared libraries loaded by
# the first frame. Pin both programs to the same cores for steadier figures (taskset -c 6,7 ...).
# Both are timed twice: on the display as it is, and with GTK told the display has no OpenGL
# (GDK_DEBUG=gl-disable). Where OpenGL runs in software, setting it up is most of the bare window's
# time, and the second pair shows the ratio as it is where the bare window is fast.
# Usage: bench/startup-time.sh [build-dir] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}

# One run: appends "<phase> <ms since exec> <CPU ms>" lines to $2, the first frame last.
time_one() {
  local start
  start=$(date +%s%6N)
  VORN_BENCH_FIRST_FRAME=1 "$1" 2>/dev/null | awk -v start="$start" '
    /^phase / { name = $4; for (i = 5; i <= NF; i++) name = name " " $i
                printf "%s\t%d\t%d\n", name, ($2 - start) / 1000, $3 / 1000 }
    /^libraries / { printf "libraries\t%d\t0\n", $2 }
    /^first-frame / { printf "first frame\t%d\t0\n", ($2 - start) / 1000 }' >>"$2"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Runs a program (after one run that warms the page cache) and leaves its runs' lines in $2.
measure() {
  time_one "$1" /dev/null
  : >"$2"
  for _ in $(seq 1 "$runs"); do time_one "$1" "$2"; done
}

# The median of each phase over the runs, in the order the phases came.
phases() {
  awk -F'\t' '
    function median(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    $1 == "first frame" || $1 == "libraries" { next }
    !($1 in wall) { order[++count] = $1 }
    { wall[$1] = wall[$1] " " $2; cpu[$1] = cpu[$1] " " $3 }
    END {
      printf "  %-22s %9s %9s\n", "phase ends", "ms (exec)", "CPU ms"
      for (i = 1; i <= count; i++) printf "  %-22s %9d %9d\n", order[i], median(wall[order[i]]), median(cpu[order[i]])
    }' "$1"
}

first_frame() { awk -F'\t' '$1 == "first frame" {print $2}' "$1" | median; }

# Times both programs in the environment as it is, and prints the figures under the heading $1.
compare() {
  measure "$VORN_BENCH_WORK/bare-gtk-window" "$VORN_BENCH_WORK/bare.txt"
  measure "$build/bin/vornkavo-app" "$VORN_BENCH_WORK/app.txt"
  bare=$(first_frame "$VORN_BENCH_WORK/bare.txt")
  app=$(first_frame "$VORN_BENCH_WORK/app.txt")
  echo "$1 (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  echo "bare GTK 4 window: ${bare} ms (median of $runs)"
  echo "VornKavo, 10 services, lazy loading: ${app} ms (median of $runs)"
  awk -v a="$app" -v b="$bare" 'BEGIN {printf "ratio: %.2fx (target: under 1.8x quiet, under 2x at load)\n", a / b}'
  echo "VornKavo's start-up, medians:"
  phases "$VORN_BENCH_WORK/app.txt"
  echo "  shared libraries at the first frame: $(awk -F'\t' '$1 == "libraries" {print $2}' \
    "$VORN_BENCH_WORK/app.txt" | median)"
}

if [[ -n "${VORN_BENCH_WORK:-}" ]]; then
  # Inside the session bus and the display: time both programs, with and without OpenGL.
  compare "On the display as it is"
  echo
  GDK_DEBUG=gl-disable compare "Without OpenGL (GDK_DEBUG=gl-disable)"
  exit 0
fi

"$root/scripts/build" "$build" --target vornkavo vornkavo-app >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -o "$work/bare-gtk-window" "$root/bench/startup/BareGtkWindow.cpp" \
  $(pkg-config --cflags --libs gtkmm-4.0)

# A private home: the store with 10 services (added by the command-line program), settings, caches.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
store=$XDG_DATA_HOME/Quillmere/VornKavo
for i in $(seq 1 10); do
  "$build/bin/vornkavo" --store-dir "$store" add "http://127.0.0.1:9/service$i" --name "Service $i" >/dev/null
done
# WebKit's sandbox cannot start as root; only benchmarks and tests ever run that way.
if [[ $(id -u) -eq 0 ]]; then export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1; fi

# One session bus and, without a desktop, one virtual display for every run of both programs:
# the script runs itself again inside them.
wrap=()
[[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && wrap+=(dbus-run-session --)
[[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && wrap+=(xvfb-run -a -s "-screen 0 1600x1000x24")
VORN_BENCH_WORK=$work "${wrap[@]}" "$0" "$build" "$runs"
