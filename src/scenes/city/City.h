// The shipped city of the gameplay scene: streets, blocks, props and the physics world they live in.
#pragma once

namespace platform {
class Scene;
}

namespace scenes::city {

// Adds the city (road network, merged static geometry and colliders, the physics world) to the scene.
void build(platform::Scene& scene);

}  // namespace scenes::city
