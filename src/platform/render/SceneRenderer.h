// SceneRenderer: the platform side of drawing a frame. Walks the active objects of an engine once into a
// DrawList through the main camera: every enabled MeshRenderer, cell by cell, culled against the view frustum
// and against the fog's end, far cells swapped for their mesh's stand-in, opaque draws sorted front to back
// (those that lie under the rest, the ground, after them) and see-through ones back to front; the copies of
// an instanced mesh in cells of ground too, the visible ones in one instanced item. Knows no graphics API:
// the GL backend and the null backend both consume what it builds.
//
// Motion: snapshot() records each drawn object's world pose once per simulation frame; build(alpha) blends
// the previous and the latest pose, so motion stays smooth when drawn frames and simulation frames differ.
// A motorbike's parts lean with it, and its children named "...Wheel" turn with its speed ("Front..." ones
// steer too).
//
// Beside the scene's meshes: the sky dome (when the scene's lighting asks for one), drawn last of the opaque
// items, inside the far plane round the eye; and a soft spot on the ground for every BlobShadow, blended with
// the see-through items.
#pragma once

#include <unordered_map>

#include "platform/Weak.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshCache.h"
#include "platform/render/SkyDome.h"

namespace platform {
class Engine;
class GameObject;
class MotorbikeController;
}  // namespace platform

namespace platform::render {

class SceneRenderer {
public:
    // CPU time of the latest build, milliseconds.
    struct Timing {
        double walkMs = 0, cullMs = 0;
    };

    // Records the poses of this simulation frame (the engine's render phase).
    void snapshot(Engine& engine);
    // Fills `list` with what the main camera sees. alpha: 0 = the previous
    // simulation frame's poses, 1 = the latest.
    void build(Engine& engine, float alpha, DrawList& list);

    MeshCache& meshes() { return cache; }
    const Timing& timing() const { return times; }

private:
    struct Pose {
        std::weak_ptr<const bool> token;  // the object's life token, not held: handles to it must expire
        Vec3 prevPos{0}, pos{0};
        Quat prevRot{1, 0, 0, 0}, rot{1, 0, 0, 0};
        long frame = -1;
    };
    struct Bike {
        std::weak_ptr<const bool> token;
        float wheelAngle = 0;
        Mat4 lean{1};
        float steer = 0;
    };
    // An instanced mesh's copies grouped by cells of ground, built once per list of placements.
    struct InstanceCells {
        std::weak_ptr<const std::vector<Mat4>> owner;
        const PreparedMesh* mesh = nullptr;
        int meshVersion = -1;
        std::vector<Placement> placements;  // cell by cell
        struct Cell {
            int first = 0, count = 0;  // range in `placements`
            Bounds bounds;             // of the copies' geometry, in the object's frame
        };
        std::vector<Cell> cells;
    };
    struct Candidate {
        const PreparedMesh* mesh;
        const PreparedMesh* far;
        std::shared_ptr<Mesh> source, farSource;
        Mat4 model;
        Material material;
        float farDistance;
        bool transparent;
        const InstanceCells* instances;
        bool underlay;
        float drawDistance;
    };

    Mat4 worldMatrix(GameObject& o, float alpha) const;
    Mat4 shadowMatrix(GameObject& o, const class BlobShadow& s, float alpha, const Vec3& sunDirection) const;
    void addShadows(DrawList& list);
    void addSky(float farClip, DrawList& list);
    const InstanceCells& instanceCells(const std::shared_ptr<const std::vector<Mat4>>& placements,
                                       const PreparedMesh& mesh);
    // Whether a box of the object's frame can be seen: in the frustum and nearer than the fog's end (counted
    // in the list's stats when not); `distance` is the eye's to its centre.
    bool visible(const Bounds& b, const Candidate& c, float scale, float& distance, DrawList& list) const;
    void cull(const Candidate& c, int object, DrawList& list) const;
    void cullInstances(const Candidate& c, int object, DrawList& list) const;
    // Turns the opaque copies of one mesh range and material into one instanced item.
    void mergeCopies(DrawList& list);
    // Records where `o` stands this frame (and where it stood the frame before), once a frame.
    void pose(GameObject& o);

    MeshCache cache;
    SkyDome sky;
    std::shared_ptr<Mesh> spot;  // this frame's blob shadows, each a quad showing the atlas's soft spot
    struct Shadow {
        Mat4 model;
        float darkness;
    };
    std::vector<Shadow> shadows;
    std::unordered_map<const GameObject*, Pose> poses;
    std::unordered_map<const GameObject*, Bike> bikes;
    std::unordered_map<const std::vector<Mat4>*, InstanceCells> instanced;
    std::vector<Candidate> candidates;
    std::vector<float> nearest;  // per candidate: its nearest drawn cell
    Vec4 frustum[6];
    Vec3 eye{0};
    float fogEnd = 0;
    long snapshotFrame = 0;
    long builds = 0;
    Timing times;
};

}  // namespace platform::render
