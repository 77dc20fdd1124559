/*
 * Copies each draw item into a record and counts calls, triangles and atlas uploads, starting
 * afresh with each list; only the frame count and the last atlas version carry over.
 */
#include "platform/render/NullBackend.h"

#include <algorithm>

#include "platform/render/TextureAtlas.h"

namespace platform::render {

void NullBackend::draw(const DrawList& list, int w, int h) {
    width = w;
    height = h;
    ++frameCount;
    recorded.clear();
    last = {};
    if (list.atlas && list.atlas->version() != atlasVersion) {
        atlasVersion = list.atlas->version();
        ++last.atlasUploads;
    }
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& d = list.items[i];
        // An instance count of 0 means one plain copy: 300 indices give 100 triangles, and 500
        // with five instances.
        const int triangles = d.count / 3 * std::max(d.instanceCount, 1);
        recorded.push_back(
            {d.mesh->id, d.pass, d.distance, triangles, d.material, Vec3(d.model[3]), d.instanceCount});
        last.drawCalls += !list.continues(i);
        last.triangles += triangles;
    }
}

int NullBackend::drawUi(const UiList& list) {
    lastUi = {};
    lastUi.drawCalls = list.drawCalls();
    // Painter::push writes six vertices for each quad.
    lastUi.quads = int(list.vertices.size() / 6);
    for (const UiBatch& b : list.batches)
        for (const AtlasUpload& u : b.uploads) {
            ++lastUi.uploads;
            lastUi.uploadedTexels += long(u.width) * u.height;
        }
    return lastUi.drawCalls;
}

}  // namespace platform::render
