#include "scenes/gameplay/WayPointArrowModel.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace scenes::gameplay {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

Vec3 flat(Vec3 v) {
    v.y = 0;
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

}  // namespace

Quat WayPointArrowModel::facing(Vec3 pointing, Vec3 toCamera, float leanDegrees) {
    Vec3 f = flat(pointing);
    if (glm::length(f) < 0.5f) f = {0, 0, 1};
    Vec3 c = flat(toCamera);
    float a = glm::radians(leanDegrees);
    Vec3 up = glm::normalize(Vec3(0, std::cos(a), 0) + c * std::sin(a));
    // Keep the pointing direction as seen from above: only the part of it along the face is kept.
    Vec3 along = f - up * glm::dot(f, up);
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : f;
    Vec3 right = glm::cross(up, along);
    return glm::quat_cast(glm::mat3(right, up, along));
}

void WayPointArrowModel::lateUpdate() {
    platform::GameObject* holder = gameObject().parent();
    if (!holder) return;
    // The target the arrow points at, as wayPointArrow finds it: the last active object with the tag.
    std::vector<platform::GameObject*> targets = platform::findGameObjectsWithTag(targetTag);
    platform::GameObject* target = nullptr;
    for (platform::GameObject* t : targets)
        if (!t->destroyed()) target = t;

    const Vec3 at = transform().position();
    platform::Camera* cam = platform::Camera::main();
    Vec3 toCamera = cam ? cam->transform().position() - at : -holder->transform().forward();
    transform().setRotation(facing(holder->transform().forward(), toCamera, lean));

    if (!target) {
        if (distanceBox) distanceBox->gameObject().setActive(false);
        return;
    }
    Vec3 d = target->transform().position() - at;
    placeDistance(at, std::sqrt(d.x * d.x + d.z * d.z));
}

void WayPointArrowModel::placeDistance(const Vec3& arrowAt, float distance) {
    if (!distanceBox || !distanceText) return;
    platform::Camera* cam = platform::Camera::main();
    Vec3 s = cam ? cam->worldToScreenPoint(arrowAt) : Vec3(-1);
    bool onScreen = s.z > 0;
    if (distanceBox->gameObject().activeSelf() != onScreen) distanceBox->gameObject().setActive(onScreen);
    if (!onScreen) return;
    std::string text = platform::ui::metresText(distance);
    if (distanceText->text != text) distanceText->text = text;

    // Screen pixels (y up) to canvas units (y down), then beside the arrow: on the side its tip does not
    // point to, so the label never sits on the head.
    float scale = platform::ui::Canvas::scale();
    Vec2 screen = platform::ui::Canvas::screenSize();
    Vec2 p{s.x / scale, (screen.y - s.y) / scale};
    Vec3 tip = cam->worldToScreenPoint(arrowAt + transform().forward());
    float side = tip.x > s.x + 0.25f * std::abs(tip.y - s.y) ? -1.f : 1.f;
    p.x += side * (distanceBox->sizeDelta.x * 0.5f + 130);
    // Relative to the parent's rectangle, anchored at its top-left corner.
    platform::ui::Rect parent{{0, 0}, platform::ui::Canvas::size()};
    if (platform::GameObject* up = distanceBox->gameObject().parent())
        if (auto* prt = up->getComponent<platform::ui::RectTransform>()) parent = prt->rect();
    distanceBox->anchorMin = distanceBox->anchorMax = {0, 0};
    distanceBox->pivot = {0.5f, 0.5f};
    distanceBox->anchoredPosition = p - parent.min;
}

}  // namespace scenes::gameplay
