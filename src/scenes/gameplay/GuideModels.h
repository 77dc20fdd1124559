// GuideModels: the meshes that guide the rider, built in code like the rest of the scene: the waypoint arrow
// over the motorbike and the chevron painted on the road along the route.
#pragma once

#include <memory>

#include "platform/Math.h"

namespace platform {
struct Mesh;
}

namespace scenes::gameplay {

// Arrow colours: the head and the shaft differ, so the way it points reads even when it is small.
inline const platform::Color kArrowHead = platform::Color::rgb(1.0f, 0.86f, 0.1f);
inline const platform::Color kArrowShaft = platform::Color::rgb(1.0f, 0.5f, 0.05f);

// A chunky flat arrow pointing along +Z in the XZ plane, 1.7 long, 1.1 wide at the head, 0.16 thick, centred
// on the origin, with a dark rim just behind it (-Y) so it stands out against sky and walls alike.
std::shared_ptr<platform::Mesh> wayPointArrowMesh();

// One chevron (a flat "V" pointing along +Z) lying on the road, `width` across and `length` long, white; the
// ribbon tints and fades it.
void addChevron(platform::Mesh& mesh, const platform::Vec3& centre, platform::Vec2 direction, float width,
                float length, const platform::Color& color);

}  // namespace scenes::gameplay
