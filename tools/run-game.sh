#!/usr/bin/env bash
# Starts the game: in a window when a display is present, otherwise a headless demo match.
set -euo pipefail
bin="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "run: no display found, playing a headless demo match"
exec "$bin" --headless --demo "$@"
