#include "platform/sdl/OffscreenTarget.h"

#include <epoxy/gl.h>

namespace platform::sdl {

namespace {

// One triangle over the whole window, its corners from the vertex index (no vertex buffer).
const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uScene, vUv);
}
)";

}  // namespace

OffscreenTarget::~OffscreenTarget() {
    release();
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool OffscreenTarget::init() {
    if (!stretch.build("stretch", kVertex, kFragment)) return false;
    stretch.use();
    stretch.setInt("uScene", 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao);
    return true;
}

void OffscreenTarget::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    w = h = 0;
}

void OffscreenTarget::begin(int width, int height) {
    if (width != w || height != h || !framebuffer) {
        // A software rasteriser frees the old target only once the frames drawing into it are done: without
        // waiting, two sizes were held at once at each step of the scale (12.6 MB at 95 % and 90 %, the
        // largest share of the driver's memory in a windowed ride). The scale steps a few times a minute.
        if (framebuffer) glFinish();
        release();
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        w = width;
        h = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void OffscreenTarget::finish(int windowW, int windowH) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    // Every pixel of the window is written: neither its colour nor its depth needs clearing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretch.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace platform::sdl
