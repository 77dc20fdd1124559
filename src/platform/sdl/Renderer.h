// Renderer: the 3D pass. Walks the active objects of the running engine and draws, through the main camera,
// every MeshRenderer (flat and vertex colours, one directional light, ambient, distance fog), the motorbike
// with its lean and turning wheels, walking figures with swinging limbs, and a column of light with a ring on
// every active task target (tag "Destination"). Meshes are uploaded once per Mesh version and dropped when the
// last renderer lets go of them.
//
// Interpolation: snapshot() records each drawn object's world pose once per simulation frame; draw(alpha)
// blends the previous and the latest pose, so motion stays smooth when frames and display refreshes differ.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Weak.h"
#include "platform/sdl/ShaderProgram.h"

namespace platform {
class Camera;
class GameObject;
class MotorbikeController;
class Animator;
struct Mesh;
struct SceneLighting;
}  // namespace platform

namespace platform::sdl {

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
        int meshesUploaded = 0;  // uploads this frame (first sight or a new version)
        int culled = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool init();
    // Records the poses of this simulation frame (called from the engine's render phase).
    void snapshot();
    // Clears and draws the 3D scene into a framebuffer of this size. alpha: 0 = previous frame's poses, 1 = latest.
    void draw(int width, int height, float alpha);
    const Stats& stats() const { return frameStats; }
    // GPU meshes currently held.
    size_t meshesHeld() const { return gpuMeshes.size(); }

private:
    // A run of a mesh's indices covering one patch of ground, culled on its own.
    struct Chunk {
        int first = 0, count = 0;  // index range
        Vec3 center{0};
        float radius = 0;
    };
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        int version = -1;
        std::vector<Chunk> chunks;  // one for small meshes; merged city meshes are split by area
    };
    struct Pose {
        std::weak_ptr<const bool> token;
        Vec3 prevPos{0}, pos{0};
        Quat prevRot{1, 0, 0, 0}, rot{1, 0, 0, 0};
        long frame = -1;
    };
    struct BikeState {
        std::weak_ptr<const bool> token;
        float wheelAngle = 0;
    };
    struct Draw {
        GpuMesh* mesh;
        const Chunk* chunk;
        Mat4 model;
        Color color;
        bool unlit;
    };

    GpuMesh* upload(const std::shared_ptr<Mesh>& mesh);
    void release(GpuMesh& g);
    Mat4 worldMatrix(GameObject& o, float alpha);
    bool visible(const Chunk& c, const Mat4& model) const;
    void submit(GpuMesh* mesh, const Mat4& model, const Color& color, bool unlit, bool transparent);
    void flushDraws(std::vector<Draw>& list);
    void pace(int triangles);
    void endPacing();
    void updateBike(GameObject& bike, MotorbikeController& c);
    Mat4 bikeLean(GameObject& bike, MotorbikeController& c);
    void drawBuiltinBike(const Mat4& frame, float wheelAngle, float steer, const Color& paint);
    void drawFigure(const Mat4& frame, const Color& shirt, float swing, bool seated);
    void drawMarker(const Vec3& base);

    ShaderProgram shader;
    std::unordered_map<const Mesh*, GpuMesh> gpuMeshes;
    std::unordered_map<const GameObject*, Pose> poses;
    std::unordered_map<const GameObject*, BikeState> bikes;
    std::shared_ptr<Mesh> unitBox, unitSphere, wheel, column, ring;
    std::vector<Draw> opaque, transparent;
    Mat4 viewProj{1};
    Vec3 eye{0};
    Vec4 frustum[6];
    Stats frameStats;
    long snapshotFrame = 0;
    long frameCounter = 0;
    double markerClock = 0;
    // Submission in batches (see pace): triangles queued since the last batch, and the fence ending that batch.
    int batchLimit = 0;  // 0: not paced
    int batchTriangles = 0;
    void* batchFence = nullptr;
};

}  // namespace platform::sdl
