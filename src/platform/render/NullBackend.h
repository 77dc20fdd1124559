// NullBackend: a RenderBackend that draws nothing and records what it was given, item by item in the order a
// real backend submits it; its stats count draw calls as the GL backend makes them (runs of one object's
// cells go in one call, a UI batch in one call). It keeps the texture atlas's bookkeeping as the GL backend
// does (an upload counted when it sees a new version) without painting its pixels.
#pragma once

#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform::render {

class NullBackend : public RenderBackend {
public:
    struct Call {
        unsigned mesh = 0;  // PreparedMesh id
        Pass pass = Pass::Opaque;
        float distance = 0;
        int triangles = 0;
        Material material;
        Vec3 position{0};   // where the drawn model's origin stands in the world
        int instances = 0;  // copies drawn by an instanced call (0: not instanced)
    };

    // What the latest UI list held.
    struct UiStats {
        int drawCalls = 0;
        int quads = 0;
        int uploads = 0;  // atlas regions copied before its quads
        long uploadedTexels = 0;
    };

    void draw(const DrawList& list, int width, int height) override;
    int drawUi(const UiList& list) override;
    const Stats& stats() const override { return last; }
    const UiStats& uiStats() const { return lastUi; }

    const std::vector<Call>& calls() const { return recorded; }
    int frames() const { return frameCount; }
    int width = 0, height = 0;
    int atlasVersion = -1;  // the atlas version last "uploaded"

private:
    std::vector<Call> recorded;
    Stats last;
    UiStats lastUi;
    int frameCount = 0;
};

}  // namespace platform::render
