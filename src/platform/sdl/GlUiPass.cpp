/*
 * Puts a prebuilt list of UI triangles on screen in window pixels. Shapes, pictures and glyphs
 * share one shader, which picks its branch by a mode number carried in the vertices. init creates
 * the GL objects and must succeed before draw. Each draw sends the whole vertex array at once,
 * then walks the batches in order, changing the atlas between draw calls. The atlas texture and
 * its size persist between draws, so texels from an earlier list stay usable until a list arrives
 * with another atlas size.
 */
#include "platform/sdl/GlUiPass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace platform::sdl {

namespace {

using render::UiVertex;

// vPixel carries the position before projection, so the fragment shader compares it with the clip
// rectangle in the same top-left pixel space. With the clip in the vertices, quads with different
// clips can share a draw call.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aStyle;
layout(location = 5) in vec4 aClip;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vStyle;
out vec4 vClip;
out vec2 vPixel;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vStyle = aStyle;
    vClip = aClip;
    vPixel = aPos;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Modes: 0 rounded box (signed distance, one pixel of anti-aliasing), 1 picture (tinted texels), 2 glyph
// (the atlas's alpha is the coverage), 3 ring. Pixels outside the quad's clip rectangle get no coverage.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vStyle;
in vec4 vClip;
in vec2 vPixel;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    vec4 c = vColor;
    float mode = vStyle.y;
    if (mode < 0.5) {
        float r = vStyle.x;
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (mode < 1.5) {
        c *= t;
    } else if (mode < 2.5) {
        c.a *= t.a;
    } else {
        float d = abs(length(vShape.xy) - vShape.z) - vStyle.x * 0.5;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    vec2 inside = step(vClip.xy, vPixel) * step(vPixel, vClip.zw);
    c.a *= inside.x * inside.y;
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

}  // namespace

GlUiPass::~GlUiPass() {
    if (atlas) glDeleteTextures(1, &atlas);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool GlUiPass::init() {
    if (!shader.build("ui", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // glVertexAttribPointer records the buffer bound at that moment, so vbo is bound first. Each
    // call reads consecutive floats starting at the named field, so the field order of UiVertex
    // must match the shader: the mode follows radius.
    auto attrib = [](int index, int count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, x));
    attrib(1, 2, offsetof(UiVertex, u));
    attrib(2, 4, offsetof(UiVertex, r));
    attrib(3, 4, offsetof(UiVertex, lx));
    attrib(4, 2, offsetof(UiVertex, radius));
    attrib(5, 4, offsetof(UiVertex, cx0));
    glBindVertexArray(0);
    glGenTextures(1, &atlas);
    return true;
}

int GlUiPass::draw(const render::UiList& list) {
    if (list.atlasSize != atlasSize) {
        // Sized on first use; blank until the uploads fill it.
        atlasSize = list.atlasSize;
        // The cast makes the product a size_t before it can overflow an int; a side of 1024 takes
        // 4,194,304 bytes.
        std::vector<unsigned char> zero(size_t(atlasSize) * atlasSize * 4, 0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize, atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     zero.data());
        // Only level 0 exists and GL's default minifying filter expects mipmaps, so without this
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that an opaque target stays opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader.use();
    shader.set("uProj", glm::ortho(0.f, float(list.width), float(list.height), 0.f, -1.f, 1.f));
    shader.setInt("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int calls = 0;
    for (const render::UiBatch& b : list.batches) {
        // Uploads come before the count test because later batches may sample what an empty one
        // brings. GL keeps command order, so earlier batches still show the texels they were drawn
        // with.
        for (const render::AtlasUpload& u : b.uploads)
            glTexSubImage2D(GL_TEXTURE_2D, 0, u.x, u.y, u.width, u.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            u.rgba.data());
        if (b.count == 0) continue;
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++calls;
    }
    glBindVertexArray(0);
    // glClear leaves depth untouched while the mask is off, so later passes need it back on.
    glDepthMask(GL_TRUE);
    return calls;
}

}  // namespace platform::sdl
