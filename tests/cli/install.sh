#!/usr/bin/env bash
# cmake --install into a fresh prefix: the FHS layout (bin/, share/pillion assets, desktop entry, icons in
# several sizes, AppStream metadata that appstreamcli accepts), and the installed binary runs from there with
# its own share/pillion: --version names the version, the commit and that folder; a headless mission ride runs.
# Exits 77 (skipped) without appstreamcli.
set -u
bin=$1
build=$(dirname "$bin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; shift; printf '%s\n' "$@"; fail=1; }
command -v appstreamcli >/dev/null || { echo "skipped: needs appstreamcli (package appstream)"; exit 77; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

prefix="$work/usr"
if ! out=$(cmake --install "$build" --prefix "$prefix" 2>&1); then bad "cmake --install" "$out"; exit 1; fi

id=org.pillion.Pillion
for f in bin/pillion share/pillion/sounds/engine_idle.wav share/pillion/sounds/menu_music.ogg \
         share/pillion/promo/catalogue.json \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
    [[ -s "$prefix/$f" ]] || bad "installed: $f is missing"
done
[[ -x "$prefix/bin/pillion" ]] || bad "bin/pillion is not executable"
for size in 16 32 48 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' \
          "$png" 2>/dev/null)
    [[ "$got" == "$size $size" ]] || bad "icon ${size}x${size}: $png is '${got:-missing}'"
done
((fail)) || ok "FHS layout under the prefix"

if out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1); then ok "appstreamcli validate-tree"
else bad "appstreamcli validate-tree" "$out"; fi

version=$("$prefix/bin/pillion" --version 2>&1)
if [[ "$version" =~ ^pillion\ [0-9]+\.[0-9]+.*\(commit\ [0-9a-f]{7,}[^\)]*\) ]] &&
   grep -qxF "assets: $prefix/share/pillion" <<<"$version"; then ok "--version: ${version//$'\n'/ | }"
else bad "--version names the version, the commit and the installed assets" "$version"; fi

# A mission ride of 600 frames from the installed copy, away from the build tree.
if out=$(cd "$work" && "$prefix/bin/pillion" --headless --level 1 --autopilot --frames 600 --data-dir "$work/data" 2>&1)
then ok "installed binary rides mission 1 headless for 600 frames"
else bad "installed binary, headless mission 1 (exit $?)" "$out"; fi
exit $fail
