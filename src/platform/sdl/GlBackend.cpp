#include "platform/sdl/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/Mesh.h"
#include "platform/render/TextureAtlas.h"

namespace platform::sdl {

namespace {

// A software rasteriser (llvmpipe) draws nothing of a frame until it is flushed, and in an X window it
// flushes at the swap and waits there until the frame is drawn before showing it: its threads sat idle while
// the frame was submitted, and the CPU while they drew. Where the swap waits, the scene is flushed every this
// many triangles (without waiting), so that they draw the near city while the rest is sent, at native scale
// or into the offscreen target alike: in an X window on two cores mission 6 was faster in each of seven
// alternating pairs at native scale (38.5 against 42.9 fps in the quietest) and in each of four at the
// adaptive scale (49.8 against 62.5). Where nothing waits (SDL's offscreen driver) one frame's drawing
// overlaps the next one's submission anyway, and the flushes only cost a little.
constexpr int kFlushTriangles = 8000;

// It also bins every triangle of a submission into screen tiles before drawing any, at a few hundred bytes
// per triangle: the whole city unculled held tens of megabytes. Sent in batches of this size, with at most
// one batch drawing while the next is binned, that stays bounded. A culled frame of the city (20-40k
// triangles) fits in one batch. Smaller batches made the CPU wait for the rasteriser every few thousand
// triangles, which halved the frame rate on two cores. A GPU needs no such pacing.
constexpr int kBatchTriangles = 96000;

bool softwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = name ? name : "";
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("swrast") != std::string::npos;
}

// Lighting per vertex: faces are flat and the sun is directional, so a face's light is the same at every
// pixel of it. The fog factor too is worked out at the vertices, from their distance to the eye, and
// interpolated (clamped at each pixel, so that a triangle across the fog's start fades right): a triangle's
// distances in between come out a little long, by under a metre where the fog begins for the city's 64 m
// ground tiles, a fraction of a percent of fog. At every pixel instead, the length of an interpolated
// eye-to-vertex vector cost a tenth of a two-core frame. A textured mesh's pixels read the atlas once; an
// untextured mesh (the sky, vehicles, figures) is drawn by the same shader built without the read, which on a
// software rasteriser is the dearest part of a pixel: no branch, a handful of operations. A repeating texture
// wraps in its tile (Mesh::tiles), read with the gradients of the unwrapped coordinates so that the wrap
// leaves no seam of the smallest mip level; the atlas's padding continues each repeating tile round its edges
// for the filter.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aTile;  // the tile's corner and size; the whole atlas where nothing repeats
// An instanced copy's placement in its object, read per instance; when a mesh is drawn once, the identity
// as the attributes' constant value.
layout(location = 8) in mat4 aPlacement;
layout(location = 12) in mat3 aPlacementNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec2 uShade;  // x: 1 lit, 0 unlit; y: 1 fogged, 0 not
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFog;  // fog factor = distance * x + y
out vec4 vColor;
out float vFog;
out vec2 vUv;
flat out vec4 vTile;
void main() {
    vUv = aUv;
    vTile = aTile;
    vec4 w = uModel * (aPlacement * vec4(aPos, 1.0));
    vec4 base = aColor * uColor;
    float diffuse = max(dot(normalize(uNormalMat * (aPlacementNormal * aNormal)), -uSunDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uSunColor * diffuse);
    vColor = vec4(mix(base.rgb, lit, uShade.x), base.a);
    vFog = (length(w.xyz - uEye) * uFog.x + uFog.y) * uShade.y;
    gl_Position = uViewProj * w;
}
)";

// TEXTURED is defined to 1 or 0 in front of this.
const char* kFragment = R"(
in vec4 vColor;
in float vFog;
in vec2 vUv;
flat in vec4 vTile;
uniform sampler2D uAtlas;
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;
void main() {
#if TEXTURED
    vec2 uv = vTile.xy + fract(vUv) * vTile.zw;
    vec4 c = textureGrad(uAtlas, uv, dFdx(vUv) * vTile.zw, dFdy(vUv) * vTile.zw) * vColor;
#else
    vec4 c = vColor;
#endif
    oColor = vec4(mix(c.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), c.a);
}
)";

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

struct PackedVertex {
    Vec3 position;
    std::int8_t normal[4];
    std::uint8_t color[4];
    Vec2 uv;                // atlas coordinates, or repeats of the tile
    std::uint16_t tile[4];  // the tile's corner and size in the atlas, normalised
};
static_assert(sizeof(PackedVertex) == 36);
static_assert(sizeof(render::Placement) == 25 * sizeof(float));

constexpr unsigned kPlacement = 8, kPlacementNormal = 12;  // attribute locations (4 and 3 columns)

}  // namespace

GlBackend::~GlBackend() {
    endPacing();
    for (auto& [k, g] : gpuMeshes) release(g);
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    if (placementVbo) glDeleteBuffers(1, &placementVbo);
}

bool GlBackend::init() {
    for (int textured = 0; textured < 2; ++textured) {
        SceneProgram& p = programs[textured];
        const std::string fragment =
            std::string("#define TEXTURED ") + (textured ? "1" : "0") + "\n" + kFragment;
        if (!p.shader.build(textured ? "scene" : "scene, untextured", kVertex, fragment)) return false;
        p.uModel = p.shader.uniform("uModel");
        p.uViewProj = p.shader.uniform("uViewProj");
        p.uNormalMat = p.shader.uniform("uNormalMat");
        p.uColor = p.shader.uniform("uColor");
        p.uShade = p.shader.uniform("uShade");
        p.uSunDir = p.shader.uniform("uSunDir");
        p.uSunColor = p.shader.uniform("uSunColor");
        p.uAmbient = p.shader.uniform("uAmbient");
        p.uFogColor = p.shader.uniform("uFogColor");
        p.uFog = p.shader.uniform("uFog");
        p.uEye = p.shader.uniform("uEye");
        p.shader.use();
        if (textured) glUniform1i(p.shader.uniform("uAtlas"), 0);
    }
    glUseProgram(0);
    if (!ui.init()) return false;
    software = softwareRasteriser();
    batchLimit = software ? kBatchTriangles : 0;
    // What a mesh drawn once reads for its placement: the identity.
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttrib4f(kPlacement + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f,
                         c == 3 ? 1.f : 0.f);
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttrib3f(kPlacementNormal + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f);
    glGenBuffers(1, &placementVbo);
    return true;
}

void GlBackend::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    g.vao = g.vbo = g.ebo = 0;
}

GlBackend::GpuMesh* GlBackend::upload(const render::DrawItem& d) {
    const render::PreparedMesh& p = *d.mesh;
    GpuMesh& g = gpuMeshes[p.id];
    if (g.version == p.version && g.vao) return &g;
    Mesh& m = *d.source;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Interleaved in slices through a small staging buffer: the city's vertices are not held a third time
    // (the mesh, the driver and a full-size staging copy) at the peak of the first frame. Normals and colours
    // go as normalised bytes.
    constexpr size_t kSlice = 8192;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.positions.size() * sizeof(PackedVertex)), nullptr,
                 GL_STATIC_DRAW);
    std::vector<PackedVertex> data;
    data.reserve(kSlice);
    auto snorm = [](float v) { return std::int8_t(std::lround(std::clamp(v, -1.f, 1.f) * 127.f)); };
    auto unorm = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    auto unorm16 = [](float v) { return std::uint16_t(std::lround(std::clamp(v, 0.f, 1.f) * 65535.f)); };
    const UvRect whole = UvRect::wholeAtlas();
    for (size_t start = 0; start < m.positions.size(); start += kSlice) {
        data.clear();
        for (size_t i = start; i < std::min(start + kSlice, m.positions.size()); ++i) {
            Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
            Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1);
            Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
            const UvRect& t = i < m.tiles.size() ? m.tiles[i] : whole;
            const Vec2 size = t.max - t.min;
            data.push_back({m.positions[i],
                            {snorm(n.x), snorm(n.y), snorm(n.z), 0},
                            {unorm(c.x), unorm(c.y), unorm(c.z), unorm(c.w)},
                            uv,
                            {unorm16(t.min.x), unorm16(t.min.y), unorm16(size.x), unorm16(size.y)}});
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(start * sizeof(PackedVertex)),
                        GLsizeiptr(data.size() * sizeof(PackedVertex)), data.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(p.indices.size() * sizeof(std::uint32_t)),
                 p.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, tile)));
    glBindVertexArray(0);
    g.textured = !m.uvs.empty();
    if (m.releaseAfterUpload) {
        // The device holds them now; the city's copies were the largest part of the game's own memory.
        std::vector<Vec3>().swap(m.normals);
        std::vector<Vec4>().swap(m.colors);
        std::vector<Vec2>().swap(m.uvs);
        std::vector<UvRect>().swap(m.tiles);
    }
    g.owner = p.owner;
    g.version = p.version;
    ++frameStats.meshesUploaded;
    return &g;
}

void GlBackend::uploadAtlas(render::TextureAtlas& atlas) {
    if (atlasTexture && atlas.version() == atlasVersion) return;
    if (!atlasTexture) glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    const std::vector<render::Image>& levels = atlas.levels();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t l = 0; l < levels.size(); ++l)
        glTexImage2D(GL_TEXTURE_2D, GLint(l), GL_RGBA8, levels[l].width, levels[l].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[l].rgba.data());
    // The levels the atlas made, no more (smaller ones would mix tiles); no anisotropic filtering, which a
    // software rasteriser pays for in every pixel. There the texture is also read from the one nearest level
    // rather than blended from two: the city's pixels are nearly all textured, and the blend cost a tenth of
    // a two-core frame (the step between levels shows only as a faint line far down a street).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The driver holds its copy now.
    atlas.releasePixels();
    atlasVersion = atlas.version();
    ++frameStats.atlasUploads;
}

void GlBackend::submit(const render::DrawList& list, size_t begin, size_t end) {
    const render::DrawItem* last = nullptr;
    const SceneProgram* program = nullptr;
    unsigned boundVao = 0;
    int cullState = -1;  // -1 unknown, 0 off, 1 on
    GLenum front = 0;
    for (size_t i = begin, next = begin; i < end; i = next) {
        const render::DrawItem& d = list.items[i];
        // The run of this object's cells that follows goes in one call.
        counts.clear();
        offsets.clear();
        int triangles = 0;
        for (next = i; next < end && (next == i || list.continues(next)); ++next) {
            const render::DrawItem& c = list.items[next];
            counts.push_back(c.count);
            offsets.push_back(reinterpret_cast<const void*>(size_t(c.first) * sizeof(std::uint32_t)));
            triangles += c.count / 3;
        }
        int uploads = frameStats.meshesUploaded;
        GpuMesh* g = upload(d);
        if (uploads != frameStats.meshesUploaded) boundVao = 0;  // the upload left no array bound
        if (!triangles) continue;
        if (program != &programs[g->textured]) {
            program = &programs[g->textured];
            program->shader.use();
            last = nullptr;  // this program's own uniforms are set afresh
        }
        const SceneProgram& p = *program;
        if (!last || last->model != d.model) {
            glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(d.model));
            glm::mat3 normalMat = normalMatrix(d.model);
            glUniformMatrix3fv(p.uNormalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
            // A mirroring placement (or view) turns the winding round: "front" keeps meaning the lit side.
            bool flip = (glm::determinant(glm::mat3(d.model)) < 0) != mirrored;
            GLenum want = flip ? GL_CW : GL_CCW;
            if (want != front) glFrontFace(front = want);
        }
        if (!last || last->material != d.material) {
            const Color& c = d.material.color;
            glUniform4f(p.uColor, c.r, c.g, c.b, c.a);
            glUniform2f(p.uShade, d.material.unlit ? 0.f : 1.f, d.material.fogged ? 1.f : 0.f);
            int wantCull = d.material.twoSided ? 0 : 1;
            if (wantCull != cullState) {
                (wantCull ? glEnable : glDisable)(GL_CULL_FACE);
                cullState = wantCull;
            }
        }
        if (g->vao != boundVao) glBindVertexArray(boundVao = g->vao);
        if (d.instanceCount) {
            triangles *= d.instanceCount;
            pace(triangles);
            drawInstanced(d);
        } else {
            pace(triangles);
            if (counts.size() == 1)
                glDrawElements(GL_TRIANGLES, counts[0], GL_UNSIGNED_INT, offsets[0]);
            else
                glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                                    GLsizei(counts.size()));
        }
        ++frameStats.drawCalls;
        frameStats.triangles += triangles;
        last = &d;
    }
    glBindVertexArray(0);
}

void GlBackend::drawInstanced(const render::DrawItem& d) {
    // The copies' placements are per-instance attributes of the mesh's array for this one call.
    glBindBuffer(GL_ARRAY_BUFFER, placementVbo);
    const GLsizei stride = sizeof(render::Placement);
    const size_t base = size_t(d.firstInstance) * sizeof(render::Placement);
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kPlacement + c);
        glVertexAttribPointer(kPlacement + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
        glVertexAttribDivisor(kPlacement + c, 1);
    }
    for (unsigned c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(kPlacementNormal + c);
        glVertexAttribPointer(kPlacementNormal + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + (16 + c * 3) * sizeof(float)));
        glVertexAttribDivisor(kPlacementNormal + c, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(size_t(d.first) * sizeof(std::uint32_t)),
                            d.instanceCount);
    for (unsigned c = 0; c < 4; ++c) glDisableVertexAttribArray(kPlacement + c);
    for (unsigned c = 0; c < 3; ++c) glDisableVertexAttribArray(kPlacementNormal + c);
}

void GlBackend::pace(int triangles) {
    if (!batchLimit) return;
    if (swapWaits && unflushedTriangles >= kFlushTriangles) {
        glFlush();
        unflushedTriangles = 0;
    }
    unflushedTriangles += triangles;
    batchTriangles += triangles;
    if (batchTriangles < batchLimit) return;
    batchTriangles = triangles;
    unflushedTriangles = triangles;
    // Sends the batch queued so far to be drawn, then waits for the one before it (maybe the last frame's):
    // the driver's tile bins hold two batches at most, and its threads always have one to draw. The order of
    // drawing, so the picture, is unchanged.
    auto previous = static_cast<GLsync>(batchFence);
    batchFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (previous) {
        while (glClientWaitSync(previous, 0, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(previous);
    }
}

void GlBackend::endPacing() {
    if (batchFence) glDeleteSync(static_cast<GLsync>(batchFence));
    batchFence = nullptr;
    batchTriangles = 0;
}

void GlBackend::draw(const render::DrawList& list, int width, int height) {
    frameStats = {};
    unflushedTriangles = 0;  // the last frame's swap sent everything
    ++frameCounter;
    glViewport(0, 0, width, height);
    glClearColor(list.clear.r, list.clear.g, list.clear.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!list.hasCamera) return;

    const SceneLighting& l = list.lighting;
    // A list made without an atlas still samples white.
    if (!list.atlas && !fallbackAtlas) fallbackAtlas = std::make_unique<render::TextureAtlas>();
    uploadAtlas(list.atlas ? *list.atlas : *fallbackAtlas);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    const Vec3 sun = glm::normalize(l.sunDirection);
    const float range = std::max(l.fogEnd - l.fogStart, 0.001f);
    for (const SceneProgram& p : programs) {
        p.shader.use();
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(list.viewProj));
        glUniform3fv(p.uSunDir, 1, glm::value_ptr(sun));
        glUniform3fv(p.uSunColor, 1, glm::value_ptr(rgb(l.sunColor)));
        glUniform3fv(p.uAmbient, 1, glm::value_ptr(rgb(l.ambient)));
        glUniform3fv(p.uFogColor, 1, glm::value_ptr(rgb(l.fogColor)));
        glUniform2f(p.uFog, 1.f / range, -l.fogStart / range);
        glUniform3fv(p.uEye, 1, glm::value_ptr(list.eye));
    }
    mirrored = glm::determinant(glm::mat3(list.view)) < 0;
    if (!list.placements.empty()) {
        // This frame's visible copies, all instanced calls' in one upload.
        glBindBuffer(GL_ARRAY_BUFFER, placementVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.placements.size() * sizeof(render::Placement)),
                     list.placements.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    submit(list, 0, list.opaqueCount);
    // See-through things last, without writing depth.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    submit(list, list.opaqueCount, list.items.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (frameCounter % 120 == 0)
        for (auto it = gpuMeshes.begin(); it != gpuMeshes.end();) {
            if (it->second.owner.expired()) {
                release(it->second);
                it = gpuMeshes.erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace platform::sdl
