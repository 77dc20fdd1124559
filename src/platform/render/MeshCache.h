// MeshCache: the PreparedMesh of every mesh the renderer has seen, rebuilt when the mesh's version changes
// and dropped once the mesh is gone. Large meshes (the merged city: many triangles, or wider than two cells)
// and meshes with a far stand-in are cut into square cells of ground; a mesh and its stand-in are cut on the
// same grid, so a cell has its far version.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/render/DrawList.h"

namespace platform::render {

class MeshCache {
public:
    static constexpr float kCellSize = 64.f;        // metres, side of a cell of ground
    static constexpr size_t kCellTriangles = 4096;  // meshes above this are cut into cells

    // The prepared form of `mesh`, or nullptr for an empty one. `cells`: cut into cells whatever its size.
    const PreparedMesh* prepare(const std::shared_ptr<Mesh>& mesh, bool cells = false);
    // Forgets meshes that are gone; returns how many.
    int collect();
    // Prepared meshes rebuilt since the last call (first sight or a new version).
    int takeRebuilt();
    size_t size() const { return entries.size(); }

private:
    void build(PreparedMesh& p, const Mesh& m, bool cells);

    std::unordered_map<const Mesh*, std::unique_ptr<PreparedMesh>> entries;
    unsigned nextId = 1;
    int rebuilt = 0;
};

}  // namespace platform::render
