// GlUiPass: draws a UiList with OpenGL: one shader, one vertex buffer and the UI atlas texture, into which
// each batch's uploads are copied before its quads are drawn; one draw call per batch.
#pragma once

#include "platform/render/UiList.h"
#include "platform/sdl/ShaderProgram.h"

namespace platform::sdl {

class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Builds the shader and the atlas texture (a GL context must be current); false if it does not compile.
    bool init();
    // Blends the list over the bound framebuffer; returns the draw calls made.
    int draw(const render::UiList& list);

private:
    ShaderProgram shader;
    unsigned vao = 0, vbo = 0, atlas = 0;
    int atlasSize = 0;
};

}  // namespace platform::sdl
