#include "scenes/gameplay/GroupSpacing.h"

#include "platform/GameObject.h"

namespace scenes::gameplay {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

void GroupSpacing::lateUpdate() {
    struct Shown {
        GameObject* figure;
        GameObject* body;
        Vec2 at, offset;
    };
    std::vector<Shown> shown;
    for (GameObject* f : figures) {
        if (!f->activeInHierarchy()) continue;
        GameObject* body = nullptr;
        for (GameObject* c : f->children())
            if (c->name == "Figure") body = c;
        if (!body) continue;
        const Vec3 p = f->transform().position();
        shown.push_back({f, body, {p.x, p.z}, Vec2(0)});
    }
    // A few rounds of pushing pairs apart settle a row of three; figures at the same point part sideways
    // (across the first one's facing), in list order, so the result is the same every frame.
    for (int round = 0; round < 4; ++round)
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                Vec2 d = (shown[j].at + shown[j].offset) - (shown[i].at + shown[i].offset);
                float len = glm::length(d);
                if (len >= kApart) continue;
                if (len < 1e-3f) {
                    const Vec3 r = shown[i].figure->transform().right();
                    d = {r.x, r.z};
                    len = 0;
                } else {
                    d /= len;
                }
                const Vec2 push = d * ((kApart - len) * 0.5f);
                shown[i].offset -= push;
                shown[j].offset += push;
            }
    for (const Shown& s : shown) {
        // The offset in the figure's own frame: its body is a direct child.
        const Vec3 local = glm::inverse(s.figure->transform().rotation()) * Vec3(s.offset.x, 0, s.offset.y);
        Vec3& p = s.body->transform().localPosition;
        p.x = local.x;
        p.z = local.z;
    }
}

}  // namespace scenes::gameplay
