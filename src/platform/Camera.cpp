#include "platform/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

float Camera::aspect() {
    Vec2 s = ui::Canvas::screenSize();
    return s.x / s.y;
}

Mat4 Camera::viewMatrix() const {
    // Cameras look along their +Z and show their +X on the right, as the city's data was laid out (a rider
    // facing +Z has +X on the right hand). GL looks down -Z: flipping Z alone mirrors the view, so the
    // renderer turns its front-face winding round for it.
    Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation()) *
                 glm::scale(Mat4(1), Vec3(1, 1, -1));
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    Vec2 size = ui::Canvas::screenSize();
    Vec2 ndc{screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1};
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return transform().position() + transform().right() * (ndc.x * w) + transform().up() * (ndc.y * h) +
               transform().forward() * screen.z;
    }
    Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec4 nearP = inv * Vec4(ndc, -1, 1);
    Vec4 farP = inv * Vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    Vec3 dir = glm::normalize(b - a);
    float along = glm::dot(dir, transform().forward());
    return transform().position() + dir * (along > 1e-6f ? screen.z / along : screen.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
    Vec2 size = ui::Canvas::screenSize();
    Vec3 ndc = Vec3(clip) / (clip.w != 0 ? clip.w : 1);
    float z = glm::dot(world - transform().position(), transform().forward());
    return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, z};
}

namespace {
// Every camera of an engine that is awake, in the order they woke.
struct Cameras {
    std::vector<Camera*> all;
};
}  // namespace

void Camera::awake() {
    Engine::current().state<Cameras>().all.push_back(this);
}

void Camera::onDestroy() {
    std::erase(Engine::current().state<Cameras>().all, this);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Engine::current().state<Cameras>().all)
        if (c->enabled() && c->gameObject().activeInHierarchy() && (!best || c->depth > best->depth))
            best = c;
    return best;
}

}  // namespace platform
