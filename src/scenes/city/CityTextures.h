// CityTextures: the city's surfaces painted in code as tiles of the engine's texture atlas — asphalt,
// pavement slabs, kerb stones, grass, road paint, flat roofs and facades in several styles (an upper tile of
// two storeys and a ground-floor tile of doors and shop fronts each) — with the size in metres each tile
// covers where it is laid. Registering is cheap and idempotent; the painting runs when the window first
// uploads the atlas.
#pragma once

#include <array>

#include "platform/Mesh.h"
#include "platform/render/TextureAtlas.h"

namespace scenes::city {

struct FacadeStyle {
    platform::UvRect upper, ground;        // two storeys of windows; the street-level storey
    platform::Vec2 upperSize, groundSize;  // metres across and up that one tile covers
    float tint = 1;  // how much of the building's own colour the wall takes (1: all, 0: the tile's own)
};

struct CityTextures {
    static constexpr int kFacadeStyles = 5;
    static constexpr int kRoofs = 3;
    static constexpr float kGroundFloor = 3.75f;  // metres: the street-level storey of every facade

    platform::UvRect asphalt, pavement, kerb, grass, paint;
    platform::Vec2 asphaltSize, pavementSize, kerbSize, grassSize;
    std::array<platform::UvRect, kRoofs> roofs;
    platform::Vec2 roofSize;
    std::array<FacadeStyle, kFacadeStyles> facades;
};

// Registers the city's tiles in `atlas` (once; later calls find them) and returns where they lie.
CityTextures cityTextures(platform::render::TextureAtlas& atlas);

}  // namespace scenes::city
