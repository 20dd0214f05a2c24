#!/usr/bin/env bash
# Starts Merkwerk; without a display it starts under Xvfb and says so.
set -euo pipefail
exe="$1"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe"
fi
echo "Kein Bildschirm gefunden: Merkwerk startet unter Xvfb (virtueller Bildschirm :99)."
Xvfb :99 -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  [ -e /tmp/.X11-unix/X99 ] && break
  sleep 0.1
done
DISPLAY=:99 "$exe"
