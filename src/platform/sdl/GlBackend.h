// GlBackend: draws a DrawList with OpenGL 3.3 core / GLES 3.0. Uploads each prepared mesh once per version
// and drops it when its mesh is gone; one shader for every 3D draw (built twice: with the atlas read for
// textured meshes and without it for the rest), lit per vertex and fogged per pixel; back
// faces culled; uniforms set only where they change from one draw to the next. The texture atlas is one
// texture, uploaded with its mip levels when its version is new (once, as a rule) and bound for the whole
// pass. An instanced item is one instanced call, its copies' placements read per instance from one buffer
// uploaded each frame.
//
// On a software rasteriser (llvmpipe) the draws go in batches with at most one drawing while the next is
// binned (see pace()), which bounds the driver's memory; where showing a frame waits until it is drawn, the
// scene is also sent on to the driver's threads every few thousand triangles; and the atlas is read from its
// nearest mip level rather than blended from two (trilinear filtering on a GPU).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/TextureAtlas.h"
#include "platform/sdl/GlUiPass.h"
#include "platform/sdl/ShaderProgram.h"

namespace platform::sdl {

class GlBackend : public render::RenderBackend {
public:
    GlBackend() = default;
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Builds the shaders (a GL context must be current); false if it does not compile.
    bool init();
    void draw(const render::DrawList& list, int width, int height) override;
    // Whether showing a frame waits until it is drawn (a window on screen; not SDL's offscreen driver).
    void setSwapWaits(bool waits) { swapWaits = waits; }
    int drawUi(const render::UiList& list) override { return ui.draw(list); }
    const Stats& stats() const override { return frameStats; }
    // Meshes held on the device.
    size_t meshesHeld() const { return gpuMeshes.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        int version = -1;
        unsigned vao = 0, vbo = 0, ebo = 0;
        bool textured = false;  // has texture coordinates: drawn by the program that reads the atlas
    };
    // The scene shader built with the atlas read (1) and without it (0), and its uniform locations.
    struct SceneProgram {
        ShaderProgram shader;
        int uModel = -1, uViewProj = -1, uNormalMat = -1, uColor = -1, uShade = -1, uSunDir = -1,
            uSunColor = -1, uAmbient = -1, uFogColor = -1, uFog = -1, uEye = -1;
    };

    GpuMesh* upload(const render::DrawItem& d);
    void release(GpuMesh& g);
    void uploadAtlas(render::TextureAtlas& atlas);
    void submit(const render::DrawList& list, size_t begin, size_t end);
    void drawInstanced(const render::DrawItem& d);
    void pace(int triangles);
    void endPacing();

    SceneProgram programs[2];
    GlUiPass ui;
    std::unordered_map<unsigned, GpuMesh> gpuMeshes;  // by PreparedMesh id
    std::vector<int> counts;                          // one multi-draw's index ranges
    std::vector<const void*> offsets;
    unsigned atlasTexture = 0;
    std::unique_ptr<render::TextureAtlas> fallbackAtlas;
    int atlasVersion = -1;
    unsigned placementVbo = 0;  // the frame's instanced copies (DrawList::placements)
    Stats frameStats;
    long frameCounter = 0;
    bool mirrored = false;  // the view turns winding round
    // Submission in batches (see pace): triangles queued since the last batch and since the last flush, and
    // the fence ending the batch.
    bool software = false;  // llvmpipe or another software rasteriser
    bool swapWaits = true;
    int batchLimit = 0;  // 0: not paced
    int batchTriangles = 0;
    int unflushedTriangles = 0;
    void* batchFence = nullptr;
};

}  // namespace platform::sdl
