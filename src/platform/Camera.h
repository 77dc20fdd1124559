// Camera: a view into the scene. The active camera with the highest depth draws.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float depth = 0;
    Color clearColor = Color::rgb(0.55f, 0.72f, 0.92f);

    // Aspect ratio (width / height) of the screen the camera draws to.
    static float aspect();
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // Screen pixel point (x right, y up from the bottom-left, z distance from the camera) to world space.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // World point to screen pixels (x right, y up from the bottom-left, z distance in front of the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;

    // The active camera that draws (highest depth; of equal ones, the first made), or nullptr. Cameras are
    // known to their engine from awake to destruction, so this never walks the scene.
    static Camera* main();

    void awake() override;
    void onDestroy() override;
};

}  // namespace platform
