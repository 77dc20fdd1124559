// RenderBackend: what consumes a DrawList. The GL backend (platform/sdl) draws it; the null backend records
// it, so what the renderer decides is testable without a display.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/UiList.h"

namespace platform::render {

class RenderBackend {
public:
    // What the latest draw sent.
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
        int meshesUploaded = 0;  // meshes sent to the device in this frame (first sight or a new version)
        int atlasUploads = 0;    // the texture atlas sent in this frame (first sight or a new version)
    };

    virtual ~RenderBackend() = default;
    // Clears to the list's sky colour and draws its items into a picture of width x height pixels.
    virtual void draw(const DrawList& list, int width, int height) = 0;
    // Blends the UI over what is drawn, at the list's size; returns the draw calls it took.
    virtual int drawUi(const UiList& list) = 0;
    virtual const Stats& stats() const = 0;
};

}  // namespace platform::render
