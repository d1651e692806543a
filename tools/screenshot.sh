#!/usr/bin/env bash
# Takes a picture of the running program as a user sees it.
#
#   tools/screenshot.sh [output.png] [mode button] [category tag]
#
# Starts build/sk/source/tonalis under a private X server (Xvfb) with a private HOME, so no
# settings leak in or out, waits for the main window, optionally switches to the page of a mode
# button (its object name, e.g. toolButtonPreference) and the transfer page's category (its tag,
# e.g. PHRASE), and writes the window as a PNG. The simulated instrument holds its demo memory.
# With SCREENSHOT_DATA_FILES set to a folder, its files are put in the private data folder first.
# With SCREENSHOT_PACKAGE set to a package file, the package editor opens it first.
# With SCREENSHOT_CARD set to a memory card's folder (holding MUSICDAT/VORANWAV.DIR), the program
# sees it as a mounted card named "QN4T CARD" and chooses it on the card audio page
# (mode button toolButtonAudioImport).
# With SCREENSHOT_EDITORHOST set to a page name (e.g. fixture), the picture is of
# build/tools/editorhost/editorhost showing that page instead; the mode and category arguments
# are then ignored, SCREENSHOT_TOGGLE names a button the host clicks once after start, and
# what the simulated instrument received is printed after the picture.
# SCREENSHOT_WINDOW takes the window whose title starts with it instead of the main window.
# SCREENSHOT_SCREEN sets the private screen's size (default 1280x800), for windows larger than it.
# SCREENSHOT_ARGS holds further arguments of the program (e.g. --test-controller); with
# SCREENSHOT_ROOT=1 the picture is of the whole private screen, so windows side by side show.
# With SCREENSHOT_ACTIONS set to a shell file, it runs once the main window is up, with DISPLAY set
# to the private server, WINDOW to the main window's id and xdotool at hand, to act as a user
# (click, type, drag); the picture is taken afterwards (of SCREENSHOT_WINDOW, when set).
# Installs Xvfb and xwd (Debian packages xvfb, x11-apps) when they are missing, and xdotool for
# SCREENSHOT_ACTIONS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-screenshot.png}")
mode=${2:-}
category=${3:-}
package=${SCREENSHOT_PACKAGE:+$(realpath -m "$SCREENSHOT_PACKAGE")}
binary="$root/build/sk/source/tonalis"
title="VORAN Tonalis for QN-4T"
editorhost_page=${SCREENSHOT_EDITORHOST:-}
read -r -a arguments <<<"${SCREENSHOT_ARGS:-}"
if [ -n "$editorhost_page" ]; then
    binary="$root/build/tools/editorhost/editorhost"
    title="editorhost: $editorhost_page"
    arguments=("$editorhost_page")
fi
actions=${SCREENSHOT_ACTIONS:+$(realpath "$SCREENSHOT_ACTIONS")}
capture_title=${SCREENSHOT_WINDOW:-$title}
[ -n "$actions" ] || title=$capture_title

if ! command -v Xvfb >/dev/null || ! command -v xwd >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends xvfb x11-apps
fi
if [ -n "$actions" ] && ! command -v xdotool >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends xdotool
fi
[ -x "$binary" ] || { echo "build the program first (./run.sh or cmake --build build)" >&2; exit 1; }

home=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

display=":$((100 + RANDOM % 400))"
Xvfb "$display" -screen 0 "${SCREENSHOT_SCREEN:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
if [ -n "${SCREENSHOT_DATA_FILES:-}" ]; then
    data="$home/Documents/VORAN/LBQ/TonalisQN4T/Data"
    mkdir -p "$data" && cp -p "$SCREENSHOT_DATA_FILES"/* "$data/"
fi
card_volume=""
if [ -n "${SCREENSHOT_CARD:-}" ]; then
    card_volume=$(realpath "$SCREENSHOT_CARD")
    mkdir -p "$home/.config/VORAN/LBQ/TonalisQN4T"
    printf '[General]\nSdCardDirectory=%s\n' "$card_volume" >"$home/.config/VORAN/LBQ/TonalisQN4T/settings.ini"
fi
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime" \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb TONALIS_START_MODE="$mode" TONALIS_START_CATEGORY="$category" \
    TONALIS_OPEN_PACKAGE="$package" TONALIS_CARD_VOLUME="$card_volume" \
    EDITORHOST_TOGGLE="${SCREENSHOT_TOGGLE:-}" \
    "$binary" ${arguments[@]+"${arguments[@]}"} >"$home/out.log" 2>&1 &
pids+=($!)

# The main window carries the product title, followed by " <Disconnected>" without an instrument;
# editorhost's window its name and the page's.
window=""
for _ in $(seq 300); do
    window=$(xwininfo -display "$display" -root -tree 2>/dev/null | grep -F "\"$title" | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no main window appeared" >&2; cat "$home/out.log" >&2; exit 1; }
# The window exists, unmapped, while the program builds its pages; it is shown once start-up ends.
window_id=$(awk '{print $1}' <<<"$window")
for _ in $(seq 600); do
    xwininfo -display "$display" -id "$window_id" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    sleep 0.1
done
sleep 1.5 # the first paint and the page switch
if [ -n "$actions" ]; then
    main_id=$(xwininfo -display "$display" -root -tree | grep -F "\"$title" | head -n 1 | awk '{print $1}')
    DISPLAY="$display" WINDOW="$main_id" bash "$actions"
    window=""
    for _ in $(seq 300); do
        window=$(xwininfo -display "$display" -root -tree 2>/dev/null | grep -F "\"$capture_title" | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window \"$capture_title\" appeared" >&2; cat "$home/out.log" >&2; exit 1; }
    sleep 1
    title=$capture_title
fi
window=$(xwininfo -display "$display" -root -tree | grep -F "\"$title" | head -n 1)
id=$(awk '{print $1}' <<<"$window")
echo "window: $(grep -o '"[^"]*"' <<<"$window" | head -n 1)"
target=(-id "$id")
[ "${SCREENSHOT_ROOT:-}" != 1 ] || target=(-root)

xwd -display "$display" -silent "${target[@]}" >"$home/shot.xwd"
python3 - "$home/shot.xwd" "$out" <<'PY'
# XWD (ZPixmap at depth 24: 32 bits per pixel for a window, 24 for the whole screen) to PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
bits_per_pixel, bytes_per_line, byte_order = fields[11], fields[12], fields[7]
ncolors = fields[19]
pixels = data[header_size + ncolors * 12:]
step = bits_per_pixel // 8
assert step in (3, 4), "expected 24 or 32 bits per pixel"
rows = bytearray()
for y in range(height):
    line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
    rows.append(0)
    for x in range(width):
        pixel = line[step * x:step * x + step]
        rows += bytes((pixel[2], pixel[1], pixel[0])) if byte_order == 0 else pixel[step - 3:]
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
echo "written: $out"
if [ -n "$editorhost_page" ]; then
    echo "the instrument received:"
    cat "$home/out.log"
fi
