// SkyDome: the sky drawn as geometry round the eye — a sphere whose colour runs from the fog colour at the
// horizon to the zenith colour overhead (and stays hazy below the horizon), and the sun: a bright disc with a
// glow fading into the sky round it, where the scene's light comes from. Colours are baked into the vertices,
// so the sky costs what any unlit, unfogged mesh costs, and distant things fading into the fog meet the
// horizon in the same colour. The mesh is a unit sphere (the renderer scales it inside the far plane) and is
// rebuilt only when the lighting's sky changes.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace platform {
struct Mesh;
}

namespace platform::render {

class SkyDome {
public:
    // The sky's colour looking along the unit direction `d` (the sun left out).
    static Color colorAt(const SceneLighting& lighting, Vec3 d);
    // The unit-sphere mesh for this lighting, built again only when its sky changed.
    const std::shared_ptr<Mesh>& mesh(const SceneLighting& lighting);

private:
    std::shared_ptr<Mesh> built;
    Color zenith, horizon, sun;
    Vec3 sunDirection{0};
};

}  // namespace platform::render
