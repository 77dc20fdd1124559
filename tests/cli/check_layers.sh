#!/usr/bin/env bash
# scripts/check-layers on a planted tree: each wrong-way include is reported with its file and line and fails
# the check; the includes the layers allow pass.
set -u
tests=$2
check="$tests/../scripts/check-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# file | include line | reported (1) or allowed (0)
cases='mission/Timer.h|#include <SDL.h>|1
mission/Timer.cpp|#include <sqlite3.h>|1
frontend/Menu.cpp|#include "platform/sdl/Window.h"|1
ads/Ad.cpp|#include "app/Game.h"|1
promo/Promo.cpp|#include "scenes/CityScene.h"|1
scenes/City.cpp|  #  include <btBulletDynamicsCommon.h>|1
platform/Engine.cpp|#include "mission/Timer.h"|1
platform/Engine.h|#include <curl/curl.h>|1
platform/Prefs.h|#include <nlohmann/json.hpp>|1
platform/Log.cpp|#include "platform/sdl/Window.h"|1
platform/sdl/Window.h|#include <epoxy/gl.h>|1
platform/sdl/Window.cpp|#include "frontend/Menu.h"|1
mission/Timer.cpp|#include "platform/Engine.h"|0
mission/Level.cpp|#include "frontend/Menu.h"|0
scenes/City.cpp|#include "mission/Timer.h"|0
promo/Promo.cpp|#include <nlohmann/json.hpp>|0
platform/Prefs.cpp|#include <sqlite3.h>|0
platform/Http.cpp|#include <curl/curl.h>|0
platform/Math.h|#include <glm/glm.hpp>|0
platform/sdl/Window.cpp|#include <SDL.h>|0
platform/sdl/Window.cpp|#include "platform/Engine.h"|0
app/Game.cpp|#include "platform/sdl/Window.h"|0'

while IFS='|' read -r file text reported; do
    rm -rf "$work/src"
    mkdir -p "$work/src/$(dirname "$file")"
    printf '// planted\n%s\n' "$text" >"$work/src/$file"
    out=$(bash "$check" "$work/src" 2>&1)
    rc=$?
    if ((reported)); then
        if ((rc == 1)) && grep -qF "src/$file:2: " <<<"$out"; then echo "ok   reported: $file: $text"
        else echo "FAIL not reported (exit $rc): $file: $text"; echo "$out"; fail=1; fi
    else
        if ((rc == 0)); then echo "ok   allowed: $file: $text"
        else echo "FAIL refused (exit $rc): $file: $text"; echo "$out"; fail=1; fi
    fi
done <<<"$cases"
exit $fail
