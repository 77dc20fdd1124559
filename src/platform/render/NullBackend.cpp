#include "platform/render/NullBackend.h"

namespace platform::render {

void NullBackend::draw(const DrawList& list, int w, int h) {
    width = w;
    height = h;
    ++frameCount;
    recorded.clear();
    last = {};
    for (const DrawItem& d : list.items) {
        recorded.push_back({d.mesh->id, d.pass, d.distance, d.count / 3, d.material, Vec3(d.model[3])});
        ++last.drawCalls;
        last.triangles += d.count / 3;
    }
}

}  // namespace platform::render
