#!/bin/sh
# Regenerates the pictures in docs/pictures/ from the place screenshot tests: each of the eight kinds of
# place behind the missions' stops, mission 13's waiting group and the motorbike, at their fixed poses, at
# half size.
# Usage: tools/docs-pictures.sh [BUILD_DIR]   (default build/debug, built with scripts/test)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
SDL_VIDEODRIVER=offscreen "$build/tests/pillion_tests" --gtest_filter='PlaceScreenshot.*' >/dev/null
mkdir -p "$root/docs/pictures"
for f in "$build"/tests/screenshots/*-small.png; do
    case $(basename "$f") in
        place-*|mission13-group-*|motorbike-side-*) cp "$f" "$root/docs/pictures/$(basename "$f" | sed 's/-small//')" ;;
    esac
done
ls -l "$root/docs/pictures"
