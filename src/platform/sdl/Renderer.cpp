/*
 * Draws the 3D scene through OpenGL, blending poses between the last two snapshots. snapshot()
 * records world poses and turns bike wheels; it expects one call per simulation step. draw() then
 * sets up the camera and frustum, walks the active objects and queues their visible mesh patches
 * through upload() and submit(), and finally flushes the opaque list before the transparent one.
 * Poses, bike states and GPU meshes are cached by raw address, so each entry also holds a weak
 * owner or token that exposes a reused address. A current GL context is needed from init() through
 * destruction.
 */
#include "platform/sdl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/bike/MotorbikeController.h"

namespace platform::sdl {

namespace {

// Used both as the drawn size of the built-in wheels and to turn distance into rotation, so they
// roll without slipping: 0.33 m travelled is a turn of 1 radian.
constexpr float kWheelRadius = 0.33f;
constexpr size_t kChunkTriangles = 4096;  // meshes above this are split into patches of ground
constexpr float kChunkSize = 90.f;        // metres, side of a patch
// A software rasteriser (llvmpipe) bins every triangle of a submission into screen tiles before drawing any, at
// a few hundred bytes per triangle: a whole city view held tens of megabytes. Sent in batches of this size, with
// at most one batch drawing while the next is binned, that stays at a few megabytes. A GPU needs no such pacing.
constexpr int kBatchTriangles = 8000;

// Needs a current context. If the renderer string is unavailable the name is empty and the answer
// is false, which leaves pacing off.
bool softwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = name ? name : "";
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("swrast") != std::string::npos;
}

// The attribute locations must match the layout written by upload(): position, normal and colour,
// as 3, 3 and 4 floats.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Fog grows linearly from uFog.x to uFog.y: with 100 and 300, a point 200 away is half fog. The
// max() avoids dividing by zero when both distances are equal. Unlit surfaces skip the sun and
// ambient terms but still fade into the fog, and fog leaves alpha alone.
const char* kFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
uniform float uUnlit;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 base = vColor * uColor;
    vec3 n = normalize(vNormal);
    // Two-sided: faces seen from behind are lit as their front (meshes built in code vary in winding).
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uSunDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uSunColor * diffuse);
    vec3 c = mix(lit, base.rgb, uUnlit);
    float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, f), base.a);
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A stable colour per name, so each passenger keeps its shirt between frames and runs.
Color shirtFor(const std::string& name) {
    static const Color palette[] = {Color::rgb(0.85f, 0.2f, 0.2f),  Color::rgb(0.2f, 0.5f, 0.85f),
                                    Color::rgb(0.2f, 0.7f, 0.35f),  Color::rgb(0.9f, 0.6f, 0.15f),
                                    Color::rgb(0.6f, 0.3f, 0.75f),  Color::rgb(0.95f, 0.85f, 0.3f)};
    return palette[std::hash<std::string>{}(name) % 6];
}

// Counts the object itself as well as its descendants, and ignores whether a renderer is enabled
// or its object active. A hidden mesh therefore still suppresses the built-in bike or figure.
bool hasMeshBelow(const GameObject& o) {
    if (o.getComponent<MeshRenderer>()) return true;
    for (GameObject* c : o.children())
        if (hasMeshBelow(*c)) return true;
    return false;
}

// Built with radius 1 and length 1 so that drawBuiltinBike can scale it directly to a width and a
// radius.
std::shared_ptr<Mesh> makeWheel() {
    auto m = std::make_shared<Mesh>();
    Mesh tyre, spoke;
    tyre.addCylinder({0, -0.5f, 0}, 1.f, 1.f, Color::rgb(0.08f, 0.08f, 0.09f), 18);
    spoke.addBox({0, 0, 0}, {1.5f, 1.05f, 0.22f}, Color::rgb(0.75f, 0.75f, 0.78f));
    spoke.addBox({0, 0, 0}, {0.22f, 1.05f, 1.5f}, Color::rgb(0.75f, 0.75f, 0.78f));
    // Axis +Y -> axis +X: the wheel turns about the bike's sideways axis.
    Mat4 toX = glm::rotate(Mat4(1), float(M_PI) / 2, Vec3(0, 0, 1));
    m->append(tyre, toX);
    m->append(spoke, toX);
    return m;
}

// An open tube of radius 1 and height 1 whose alpha fades from 0.55 at the foot to 0 at the top.
// Even vertices are the bottom edge and odd ones the top, so segment 0 uses 0,1,2 and 1,3,2. The
// loop runs to i == seg, repeating the first pair to close the tube.
std::shared_ptr<Mesh> makeColumn() {
    auto m = std::make_shared<Mesh>();
    const int seg = 20;
    for (int i = 0; i <= seg; ++i) {
        float a = 2.f * float(M_PI) * float(i) / seg;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        m->positions.push_back(n);
        m->positions.push_back(n + Vec3(0, 1, 0));
        m->normals.push_back(n);
        m->normals.push_back(n);
        m->colors.push_back({1, 1, 1, 0.55f});
        m->colors.push_back({1, 1, 1, 0.0f});
    }
    for (int i = 0; i < seg; ++i) {
        std::uint32_t a = 2 * i;
        for (std::uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) m->indices.push_back(k);
    }
    return m;
}

// A flat band in the XZ plane from radius 0.8 to 1, indexed like the column. Scaling by r gives a
// band 0.2 * r wide.
std::shared_ptr<Mesh> makeRing() {
    auto m = std::make_shared<Mesh>();
    const int seg = 32;
    for (int i = 0; i <= seg; ++i) {
        float a = 2.f * float(M_PI) * float(i) / seg;
        Vec3 d{std::cos(a), 0, std::sin(a)};
        m->positions.push_back(d * 0.8f);
        m->positions.push_back(d);
        m->normals.push_back({0, 1, 0});
        m->normals.push_back({0, 1, 0});
        m->colors.push_back({1, 1, 1, 0.9f});
        m->colors.push_back({1, 1, 1, 0.9f});
    }
    for (int i = 0; i < seg; ++i) {
        std::uint32_t a = 2 * i;
        for (std::uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) m->indices.push_back(k);
    }
    return m;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    endPacing();
    for (auto& [k, g] : gpuMeshes) release(g);
}

// When the shader fails to build, the built-in meshes stay unmade and false is returned. The
// software check queries GL, so the context must already be current.
bool Renderer::init() {
    if (!shader.build("scene", kVertex, kFragment)) return false;
    batchLimit = softwareRasteriser() ? kBatchTriangles : 0;
    unitBox = Mesh::box({1, 1, 1});
    unitSphere = std::make_shared<Mesh>();
    unitSphere->addSphere({0, 0, 0}, 1, Color{}, 12);
    wheel = makeWheel();
    column = makeColumn();
    ring = makeRing();
    return true;
}

// Zeroing the names makes a second release harmless and tells upload() to create fresh objects.
void Renderer::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    g.vao = g.vbo = g.ebo = 0;
}

// Returns the GPU copy of a mesh, rebuilding it only when the owner or version changed, and null
// for an empty mesh, which submit() ignores. Queued draws point into g.chunks, which a rebuild
// clears, so a mesh's version must not change between its submit() and the flush.
Renderer::GpuMesh* Renderer::upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
    GpuMesh& g = gpuMeshes[mesh.get()];
    if (g.owner.expired() || g.owner.lock() != mesh) {
        // A new mesh, or a new one at the address of a freed one.
        g.owner = mesh;
        // Forces the version test below to fail: a new mesh may carry the same version number as
        // the old one at this address, and its data would otherwise never be sent. The GL objects
        // are reused.
        g.version = -1;
    }
    if (g.version == mesh->version && g.vao) return &g;
    const Mesh& m = *mesh;
    std::vector<float> data;
    data.reserve(m.positions.size() * 10);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        // Short normal or colour lists are filled in with an upward normal and opaque white, so
        // every vertex has its full 10 floats.
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w});
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    // The driver keeps its own copy: ours goes before the index lists are built, not to hold the city twice over.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    data = {};
    // Indices past the vertex list would read outside the buffer: drop such triangles. Large meshes (the merged
    // city) are sorted into square patches of ground so that what lies outside the view is not sent at all.
    auto n = static_cast<std::uint32_t>(m.positions.size());
    std::vector<std::uint32_t> idx;
    idx.reserve(m.indices.size());
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> patches;
    size_t triangles = m.indices.size() / 3;
    // The bound t + 2 < size skips an incomplete triangle at the end of the list.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        std::pair<int, int> cell{0, 0};
        if (triangles > kChunkTriangles) {
            Vec3 mid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.f;
            // The triangle's centroid picks the cell, in the mesh's own space. Floor, not
            // truncation, keeps the cells around zero the same size: x = -10, z = 100 gives cell
            // (-1, 1), where truncation would put x = -10 in cell 0.
            cell = {int(std::floor(mid.x / kChunkSize)), int(std::floor(mid.z / kChunkSize))};
        }
        auto& list = patches[cell];
        list.insert(list.end(), {a, b, c});
    }
    g.chunks.clear();
    for (auto& [cell, list] : patches) {
        Chunk ch;
        ch.first = static_cast<int>(idx.size());
        ch.count = static_cast<int>(list.size());
        // The sphere encloses the box around the patch's real vertices, not the 90 m cell, so
        // triangles that reach over a cell's edge are still covered. A patch exists only once a
        // triangle was added, so lo and hi always get real values.
        Vec3 lo(1e30f), hi(-1e30f);
        for (std::uint32_t i : list) {
            lo = glm::min(lo, m.positions[i]);
            hi = glm::max(hi, m.positions[i]);
        }
        ch.center = (lo + hi) * 0.5f;
        ch.radius = glm::length(hi - lo) * 0.5f;
        idx.insert(idx.end(), list.begin(), list.end());
        list = {};
        g.chunks.push_back(ch);
    }
    // The vertex array must be bound first because it stores the index buffer binding. The
    // attribute pointers below read from the buffer bound to GL_ARRAY_BUFFER, which is still g.vbo
    // from the vertex upload.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // Stays 0 if every triangle was dropped, and submit() then skips the mesh.
    g.indexCount = static_cast<int>(idx.size());
    g.version = mesh->version;
    ++frameStats.meshesUploaded;
    return &g;
}

// --- poses -------------------------------------------------------------------------------------------------------

void Renderer::snapshot() {
    ++snapshotFrame;
    for (GameObject* o : Engine::current().allObjects()) {
        if (!o->activeInHierarchy()) continue;
        bool tracked = o->getComponent<MeshRenderer>() || o->getComponent<Camera>() ||
                       o->getComponent<MotorbikeController>() || o->getComponent<Animator>() ||
                       o->tag == "Destination";
        if (!tracked) continue;
        if (auto* c = o->getComponent<MotorbikeController>()) updateBike(*o, *c);
        Pose& p = poses[o];
        // The token comparison tells the recorded object from a later one allocated at the same
        // address.
        bool same = !p.token.expired() && p.token.lock() == o->lifeToken();
        Vec3 pos = o->transform().position();
        Quat rot = o->transform().rotation();
        // Blending needs a pose from the snapshot just before this one. A new object, or one that
        // was inactive in between, starts with both poses equal and so does not slide in from an
        // old place.
        if (same && p.frame == snapshotFrame - 1) {
            p.prevPos = p.pos;
            p.prevRot = p.rot;
        } else {
            p.prevPos = pos;
            p.prevRot = rot;
        }
        p.token = o->lifeToken();
        p.pos = pos;
        p.rot = rot;
        p.frame = snapshotFrame;
    }
    // Occasional cleanup is enough, since readers check the token before they use an entry.
    if (snapshotFrame % 120 == 0) {
        std::erase_if(poses, [](auto& e) { return e.second.token.expired(); });
        std::erase_if(bikes, [](auto& e) { return e.second.token.expired(); });
    }
}

// Returns the object's matrix at a point between its last two snapshots, where alpha 0 is the
// previous and 1 the latest. Objects without a pose in the current snapshot use their present
// matrix.
Mat4 Renderer::worldMatrix(GameObject& o, float alpha) {
    Mat4 m = o.transform().localToWorld();
    if (alpha >= 1) return m;
    auto it = poses.find(&o);
    if (it == poses.end() || it->second.frame != snapshotFrame || it->second.token.lock() != o.lifeToken()) return m;
    const Pose& p = it->second;
    // A jump (a mission placing the bike, a camera cut) is shown at once, not swept across the screen.
    if (glm::length(p.pos - p.prevPos) > 8.f) return m;
    Mat4 latest = glm::translate(Mat4(1), p.pos) * glm::mat4_cast(p.rot);
    Mat4 blended = glm::translate(Mat4(1), glm::mix(p.prevPos, p.pos, alpha)) *
                   glm::mat4_cast(glm::slerp(p.prevRot, p.rot, alpha));
    // Applies only the difference between the blended and latest pose, which preserves the scale
    // held in m. With x going from 2 to 4 and alpha 0.25, the blend is at 2.5 and the object is
    // shifted by -1.5.
    return blended * glm::inverse(latest) * m;
}

// --- drawing ------------------------------------------------------------------------------------------------------

bool Renderer::visible(const Chunk& g, const Mat4& model) const {
    // Tests a bounding sphere against the frustum planes in world space. The radius grows by the
    // longest model axis, so uneven scaling cannot make it too small: the marker column, scaled
    // 1.6 by 40 by 1.6, uses 40. A patch near a corner may be kept although it is outside.
    Vec3 c = Vec3(model * Vec4(g.center, 1));
    float s = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    float r = g.radius * s;
    for (const Vec4& pl : frustum)
        if (glm::dot(Vec3(pl), c) + pl.w < -r) return false;
    return true;
}

// Only queues; nothing reaches GL until flushDraws(). The frustum must already be set for this
// frame. The caller chooses the list, as alpha is not examined here.
void Renderer::submit(GpuMesh* mesh, const Mat4& model, const Color& color, bool unlit, bool transparentPass) {
    if (!mesh || !mesh->indexCount) return;
    for (const Chunk& c : mesh->chunks) {
        if (!visible(c, model)) {
            ++frameStats.culled;
            continue;
        }
        (transparentPass ? transparent : opaque).push_back({mesh, &c, model, color, unlit});
    }
}

// Draws and empties a list. The shader must be in use with its per-frame uniforms set.
void Renderer::flushDraws(std::vector<Draw>& list) {
    const Draw* last = nullptr;
    for (const Draw& d : list) {
        // Patches of one mesh follow each other with the same placement and material: set those once.
        bool same = last && last->mesh == d.mesh && last->model == d.model && last->color == d.color &&
                    last->unlit == d.unlit;
        if (!same) {
            shader.set("uModel", d.model);
            // The inverse transpose keeps normals perpendicular to their surfaces under uneven
            // scale; the fragment shader restores their length.
            shader.set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
            shader.set("uColor", Vec4(d.color.r, d.color.g, d.color.b, d.color.a));
            shader.set("uUnlit", d.unlit ? 1.f : 0.f);
            if (!last || last->mesh != d.mesh) glBindVertexArray(d.mesh->vao);
        }
        pace(d.chunk->count / 3);
        // GL takes the start as a byte offset: first = 300 becomes 1200.
        glDrawElements(GL_TRIANGLES, d.chunk->count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(d.chunk->first) * sizeof(std::uint32_t)));
        ++frameStats.drawCalls;
        frameStats.triangles += d.chunk->count / 3;
        last = &d;
    }
    glBindVertexArray(0);
    list.clear();
}

// Called before each draw with that draw's triangle count. A limit of 0 turns pacing off.
void Renderer::pace(int triangles) {
    if (!batchLimit) return;
    batchTriangles += triangles;
    if (batchTriangles < batchLimit) return;
    // The draw that crosses the limit belongs to the next batch. With 7000 queued and 2000
    // arriving, the fence goes after the 7000 and counting restarts at 2000.
    batchTriangles = triangles;
    // Sends the batch queued so far to be drawn, then waits for the one before it (maybe the last frame's): the
    // driver's tile bins hold two batches at most, and its threads always have one to draw. The order of
    // drawing, so the picture, is unchanged.
    auto previous = static_cast<GLsync>(batchFence);
    batchFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (previous) {
        // Each wait lasts at most one second and is repeated on timeout; any other result,
        // including a failed wait, ends the loop.
        while (glClientWaitSync(previous, 0, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(previous);
    }
}

void Renderer::endPacing() {
    if (batchFence) glDeleteSync(static_cast<GLsync>(batchFence));
    batchFence = nullptr;
    batchTriangles = 0;
}

void Renderer::updateBike(GameObject& bike, MotorbikeController& c) {
    BikeState& s = bikes[&bike];
    // A new entry, or one left by a freed bike at this address, starts with its wheels at angle 0.
    if (s.token.lock() != bike.lifeToken()) s = BikeState{bike.lifeToken()};
    float dt = float(Engine::current().time().deltaTime);
    // Wrapping to one turn stops the angle growing until float precision makes the rotation jerky.
    // Reversing gives negative angles, which rotate just as well.
    s.wheelAngle = std::fmod(s.wheelAngle + c.forwardSpeed() * dt / kWheelRadius, 2 * float(M_PI));
}

Mat4 Renderer::bikeLean(GameObject& bike, MotorbikeController& c) {
    // The kit leans its "Body" child itself; a bike without one gets the lean here.
    if (bike.findChild("Body")) return Mat4(1);
    return glm::mat4_cast(eulerDegrees(0, 0, -c.lean()));
}

// Works in a bike frame with +Z forward, Y up and the ground at y = 0. The hubs sit at height r so
// that the tyres touch the ground.
void Renderer::drawBuiltinBike(const Mat4& f, float wheelAngle, float steer, const Color& paint) {
    auto box = [&](Vec3 c, Vec3 size, Color col) {
        submit(upload(unitBox), f * glm::translate(Mat4(1), c) * glm::scale(Mat4(1), size), col, false, false);
    };
    const float r = kWheelRadius;
    Mat4 spin = glm::rotate(Mat4(1), wheelAngle, Vec3(1, 0, 0));
    Mat4 rear = glm::translate(Mat4(1), {0, r, -0.72f}) * spin * glm::scale(Mat4(1), {0.12f, r, r});
    Mat4 steerM = glm::rotate(Mat4(1), steer, Vec3(0, 1, 0));
    // Read right to left: size the wheel, spin it on its axle, steer it, then move it to the hub.
    // Steering outside the spin turns the axle too.
    Mat4 front = glm::translate(Mat4(1), {0, r, 0.72f}) * steerM * spin * glm::scale(Mat4(1), {0.12f, r, r});
    submit(upload(wheel), f * rear, Color{}, false, false);
    submit(upload(wheel), f * front, Color{}, false, false);
    box({0, 0.55f, 0.0f}, {0.3f, 0.32f, 1.1f}, paint);                          // body
    box({0, 0.78f, 0.25f}, {0.34f, 0.22f, 0.45f}, paint);                       // tank
    box({0, 0.8f, -0.3f}, {0.3f, 0.1f, 0.6f}, Color::rgb(0.1f, 0.1f, 0.1f));    // seat
    box({0, 0.5f, -0.35f}, {0.18f, 0.14f, 0.5f}, Color::rgb(0.5f, 0.5f, 0.55f)); // exhaust side
    // Fork, handlebar and headlamp share this steered frame, so they turn together about a
    // vertical line at z = 0.62.
    Mat4 fork = f * glm::translate(Mat4(1), {0, 0, 0.62f}) * steerM;
    submit(upload(unitBox), fork * glm::translate(Mat4(1), {0, 0.68f, 0.02f}) * glm::scale(Mat4(1), {0.08f, 0.7f, 0.08f}),
           Color::rgb(0.6f, 0.6f, 0.62f), false, false);
    submit(upload(unitBox), fork * glm::translate(Mat4(1), {0, 1.02f, -0.02f}) * glm::scale(Mat4(1), {0.7f, 0.05f, 0.05f}),
           Color::rgb(0.15f, 0.15f, 0.15f), false, false);
    submit(upload(unitBox), fork * glm::translate(Mat4(1), {0, 0.9f, 0.08f}) * glm::scale(Mat4(1), {0.2f, 0.14f, 0.06f}),
           Color::rgb(1.0f, 0.95f, 0.7f), true, false);
}

// The frame's origin is at the feet: the legs hang 0.88 from pivots at 0.9. Swing runs from -1 to
// 1, and each arm moves against the leg on its own side; at 1 the first leg is at 0.6 radians and
// the first arm at -0.5. Seated limbs ignore swing and point forward at fixed negative angles.
void Renderer::drawFigure(const Mat4& frame, const Color& shirt, float swing, bool seated) {
    // Seated, the hips rest on the saddle instead of standing on the ground.
    const Mat4 f = seated ? frame * glm::translate(Mat4(1), {0, -0.12f, 0}) : frame;
    auto limb = [&](Vec3 pivot, float angle, Vec3 size, Color col) {
        // A limb hangs down from its pivot and swings about the sideways axis.
        Mat4 m = f * glm::translate(Mat4(1), pivot) * glm::rotate(Mat4(1), angle, Vec3(1, 0, 0)) *
                 glm::translate(Mat4(1), {0, -size.y * 0.5f, 0}) * glm::scale(Mat4(1), size);
        submit(upload(unitBox), m, col, false, false);
    };
    const Color skin = Color::rgb(0.93f, 0.75f, 0.6f), pants = Color::rgb(0.18f, 0.22f, 0.35f);
    float legA = seated ? -1.35f : swing * 0.6f;
    float legB = seated ? -1.35f : -swing * 0.6f;
    limb({-0.1f, 0.9f, 0}, legA, {0.16f, 0.88f, 0.18f}, pants);
    limb({0.1f, 0.9f, 0}, legB, {0.16f, 0.88f, 0.18f}, pants);
    submit(upload(unitBox), f * glm::translate(Mat4(1), {0, 1.2f, 0}) * glm::scale(Mat4(1), {0.42f, 0.62f, 0.24f}),
           shirt, false, false);
    float armA = seated ? -0.9f : -swing * 0.5f, armB = seated ? -0.9f : swing * 0.5f;
    limb({-0.28f, 1.48f, 0}, armA, {0.12f, 0.6f, 0.14f}, shirt);
    limb({0.28f, 1.48f, 0}, armB, {0.12f, 0.6f, 0.14f}, shirt);
    submit(upload(unitSphere), f * glm::translate(Mat4(1), {0, 1.67f, 0}) * glm::scale(Mat4(1), Vec3(0.14f)), skin,
           false, false);
}

void Renderer::drawMarker(const Vec3& base) {
    // Maps the sine to 0..1, so the ring's radius runs from 2.2 to 2.5 and its alpha factor from
    // 0.6 to 1. The clock is unscaled time, so the pulse does not follow the game's time scale.
    float pulse = 0.5f + 0.5f * float(std::sin(markerClock * 3.0));
    Color gold = Color::rgb(1.0f, 0.82f, 0.2f);
    submit(upload(column), glm::translate(Mat4(1), base) * glm::scale(Mat4(1), {1.6f, 40.f, 1.6f}), gold, true, true);
    float r = 2.2f + 0.3f * pulse;
    // The small lift keeps the ring from flickering against ground at the same height.
    submit(upload(ring), glm::translate(Mat4(1), base + Vec3(0, 0.08f, 0)) * glm::scale(Mat4(1), {r, 1, r}),
           Color::rgb(1.0f, 0.9f, 0.3f, 0.6f + 0.4f * pulse), true, true);
}

void Renderer::draw(int width, int height, float alpha) {
    frameStats = {};
    ++frameCounter;
    Engine& engine = Engine::current();
    markerClock = engine.time().unscaledTime;
    SceneLighting lighting;
    if (Scene* s = engine.activeScene()) lighting = s->lighting;

    glViewport(0, 0, width, height);
    Camera* cam = Camera::main();
    Color clear = cam ? cam->clearColor : lighting.sky;
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear obeys the depth mask, so with writes off the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    // The camera's own view, moved from its latest pose to the blended one: the camera decides its conventions.
    GameObject& camObject = cam->gameObject();
    Mat4 latest = camObject.transform().localToWorld();
    Mat4 blended = worldMatrix(camObject, alpha);
    // A world point is taken into the blended camera's frame, placed the same way relative to the
    // latest one, then passed to the camera's own view matrix. When both poses agree the two
    // factors cancel.
    Mat4 view = cam->viewMatrix() * latest * glm::inverse(blended);
    eye = Vec3(blended[3]);
    viewProj = cam->projectionMatrix() * view;
    // A mirroring view turns every triangle's winding round: keep "front facing" meaning the same.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);
    // After transposing, t[i] is row i of the matrix, and row 3 plus or minus another row gives a
    // clip plane facing inwards. Normalising makes the plane test yield true distances, which
    // visible() compares with a radius.
    Mat4 t = glm::transpose(viewProj);
    frustum[0] = t[3] + t[0];
    frustum[1] = t[3] - t[0];
    frustum[2] = t[3] + t[1];
    frustum[3] = t[3] - t[1];
    frustum[4] = t[3] + t[2];
    frustum[5] = t[3] - t[2];
    for (Vec4& p : frustum) p /= glm::length(Vec3(p));

    // Per bike: its lean (applied in the bike's frame), wheel turn and steering angle.
    std::unordered_map<const GameObject*, Mat4> leanOf;
    std::unordered_map<const GameObject*, float> wheelOf, steerOf;
    // Bikes are gathered in a pass of their own because a child may come before its bike in this
    // list.
    std::vector<GameObject*> objects = engine.allObjects();
    for (GameObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->getComponent<MotorbikeController>();
        if (!c) continue;
        leanOf[o] = bikeLean(*o, *c);
        auto it = bikes.find(o);
        wheelOf[o] = it != bikes.end() ? it->second.wheelAngle : 0.f;
        // steerAmount scales a steering lock that depends on speed, taken without sign so
        // reversing uses the same lock.
        steerOf[o] = glm::radians(c->steerAmount * MotorbikeController::steerLockDegrees(std::abs(c->forwardSpeed())));
    }

    for (GameObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        // The nearest enclosing bike, if any.
        GameObject* bike = nullptr;
        for (GameObject* a = o; a && !bike; a = a->parent())
            if (leanOf.count(a)) bike = a;
        // Parts of a bike drawn here lean with it: world = bikeWorld * lean * (bike-local placement).
        auto place = [&](GameObject& obj) {
            Mat4 w = worldMatrix(obj, alpha);
            if (!bike) return w;
            Mat4 bw = worldMatrix(*bike, alpha);
            // Moves the part into the bike's frame, leans it there and moves it back. For the bike
            // itself this reduces to bw * lean.
            return bw * leanOf[bike] * glm::inverse(bw) * w;
        };

        if (auto* mr = o->getComponent<MeshRenderer>(); mr && mr->enabled() && mr->mesh) {
            Mat4 m = place(*o);
            // Object names drive this: a part under a bike spins if its name contains "Wheel" and
            // also steers if it contains "Front". Matching is case-sensitive. Multiplying on the
            // right turns the part about its own origin and axes.
            if (bike && bike != o && o->name.find("Wheel") != std::string::npos) {
                if (o->name.find("Front") != std::string::npos)
                    m = m * glm::rotate(Mat4(1), steerOf[bike], Vec3(0, 1, 0));
                m = m * glm::rotate(Mat4(1), wheelOf[bike], Vec3(1, 0, 0));
            }
            // Only the renderer's colour decides the pass; alpha in the mesh's vertex colours does
            // not.
            bool see = mr->color.a < 0.999f;
            submit(upload(mr->mesh), m, mr->color, mr->unlit, see);
        }
        if (auto* c = o->getComponent<MotorbikeController>(); c && !hasMeshBelow(*o)) {
            Mat4 m = place(*o);
            drawBuiltinBike(m, wheelOf[o], steerOf[o], Color::rgb(0.85f, 0.12f, 0.1f));
            drawFigure(m * glm::translate(Mat4(1), {0, 0.0f, -0.15f}), Color::rgb(0.2f, 0.25f, 0.3f), 0, true);
        }
        if (auto* a = o->getComponent<Animator>(); a && a->enabled() && !hasMeshBelow(*o)) {
            // A standing figure gets swing 0, and one anywhere below a bike is drawn seated.
            float swing = a->walking() ? std::sin(a->walkCycle()) : 0.f;
            drawFigure(place(*o), shirtFor(o->name), swing, bike != nullptr);
        }
        // Only the position is used, so the marker stays upright whatever the object's rotation or
        // scale.
        if (o->tag == "Destination") drawMarker(Vec3(worldMatrix(*o, alpha)[3]));
    }

    shader.use();
    shader.set("uViewProj", viewProj);
    shader.set("uSunDir", glm::normalize(lighting.sunDirection));
    shader.set("uSunColor", rgb(lighting.sunColor));
    shader.set("uAmbient", rgb(lighting.ambient));
    shader.set("uFogColor", rgb(lighting.fogColor));
    shader.set("uFog", Vec2(lighting.fogStart, lighting.fogEnd));
    shader.set("uEye", eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides are drawn, which the shader's flipping of back-face normals relies on.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    flushDraws(opaque);
    // See-through things last, farthest first, without writing depth.
    std::sort(transparent.begin(), transparent.end(), [&](const Draw& a, const Draw& b) {
        // Distance is measured to each model's origin, not to the centre of its patch.
        return glm::length(Vec3(a.model[3]) - eye) > glm::length(Vec3(b.model[3]) - eye);
    });
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where
    // the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing stays on, so opaque objects still hide what is behind them.
    glDepthMask(GL_FALSE);
    flushDraws(transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Runs after both flushes, when no queued draw points at a cached mesh any more.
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
