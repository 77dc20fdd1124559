// The shipped city of the gameplay scene: streets, blocks, props and the physics world they live in.
#pragma once

#include <cstddef>

namespace platform {
class Scene;
struct Mesh;
}  // namespace platform

namespace scenes::city {

// Adds the city (road network, merged static geometry and colliders, the physics world) to the scene.
void build(platform::Scene& scene);

struct Box;
struct CityTextures;
// A building of the city's look: the street-level storey and the ones above in one of the facade styles
// (`index` picks it, the same every run), darker at the foot, a textured flat roof inside a low parapet. `b`
// is in the frame the mesh is drawn in, y up from the street.
void addBuilding(platform::Mesh& m, const Box& b, std::size_t index, const CityTextures& t);

}  // namespace scenes::city
