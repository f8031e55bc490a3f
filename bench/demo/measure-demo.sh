#!/usr/bin/env bash
# What the whole game process costs for the headless demo: a one-minute free-for-all with six
# computer players on the embedded server. Prints the CPU seconds (user + system), the peak
# resident memory, the kills the game printed and the CPU spent per simulated second.
#
#   bench/demo/measure-demo.sh [path/to/brawlfield] [extra game options...]
#
# Extra options go to the game as they stand, e.g. --unpaced or --seed 3.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-$here/../../build/bin/brawlfield}"
shift || true
simulated_seconds=60
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

if [[ ! -x "$game" ]]; then
  echo "no game at $game (build it first, or pass its path)" >&2
  exit 2
fi

# The child's own resource use, read when it is reaped (user s, system s, peak RSS KiB, wall s).
python3 - "$out/usage" "$out/log" "$game" --headless --demo --seconds "$simulated_seconds" "$@" <<'PY'
import os, sys, time
usage_path, log_path, *command = sys.argv[1:]
start = time.monotonic()
with open(log_path, "wb") as log:
    pid = os.fork()
    if pid == 0:
        os.dup2(log.fileno(), 1)
        os.dup2(log.fileno(), 2)
        os.execv(command[0], command)
    _, status, rusage = os.wait4(pid, 0)
wall = time.monotonic() - start
with open(usage_path, "w") as f:
    f.write(f"{rusage.ru_utime} {rusage.ru_stime} {rusage.ru_maxrss} {wall} {os.waitstatus_to_exitcode(status)}\n")
PY

read -r user sys rss_kib wall code <"$out/usage"
kills="$(grep -c 'kill: ' "$out/log" || true)"
awk -v u="$user" -v s="$sys" -v r="$rss_kib" -v w="$wall" -v k="$kills" -v c="$code" -v t="$simulated_seconds" 'BEGIN {
  cpu = u + s
  printf "exit code            %d\n", c
  printf "wall time            %.1f s\n", w
  printf "CPU (user + system)  %.2f s (%.2f + %.2f)\n", cpu, u, s
  printf "CPU per game second  %.1f ms (%.1f%% of one core)\n", cpu / t * 1000, cpu / t * 100
  printf "peak RSS             %.1f MiB\n", r / 1024
  printf "kills printed        %d\n", k
}'
grep -o 'computer players: .*' "$out/log" | tail -1 || true
echo "final table:"
awk '/^name +kills/ { table = 1 } table && /^\[/ { exit } table' "$out/log"
