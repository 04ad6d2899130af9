#!/usr/bin/env bash
# Start-up time: from process start to the main window's first frame, with 10 configured services
# under lazy loading, beside a bare GTK 4 window program built the same way (-O2, the same
# compiler and gtkmm) in the same run. Target: VornKavo under 2x the bare window.
# Usage: bench/startup-time.sh [build-dir] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-7}

# Milliseconds from just before exec to the first frame the program reports.
time_one() {
  local start end
  start=$(date +%s%6N)
  end=$(VORN_BENCH_FIRST_FRAME=1 "$@" 2>/dev/null | sed -n 's/^first-frame //p')
  echo $(( (end - start) / 1000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

measure() {
  local out=$VORN_BENCH_WORK/times.txt
  : >"$out"
  time_one "$@" >/dev/null  # warm the page cache
  for _ in $(seq 1 "$runs"); do time_one "$@" >>"$out"; done
  median <"$out"
}

if [[ -n "${VORN_BENCH_WORK:-}" ]]; then
  # Inside the session bus and the display: time both programs.
  bare=$(measure "$VORN_BENCH_WORK/bare-gtk-window")
  app=$(measure "$build/bin/vornkavo-app")
  echo "bare GTK 4 window: ${bare} ms (median of $runs)"
  echo "VornKavo, 10 services, lazy loading: ${app} ms (median of $runs)"
  awk -v a="$app" -v b="$bare" 'BEGIN {printf "ratio: %.2fx (target: under 2x)\n", a / b}'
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
