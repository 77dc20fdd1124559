/*
 * Turns meshes into index lists grouped by ground cell and keeps them until the mesh changes.
 * prepare() finds or creates the entry and calls build() when the versions differ; build() sorts
 * triangles into cells, and cell() later finds one by key. Entries hold their mesh weakly, so
 * collect() has to be called to drop those whose mesh is gone.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Mesh.h"

namespace platform::render {

const PreparedMesh::Cell* PreparedMesh::cell(std::int64_t key) const {
    // Cells are kept in key order.
    auto it = std::lower_bound(cells.begin(), cells.end(), key,
                               [](const Cell& c, std::int64_t k) { return c.key < k; });
    // The pointer leads into `cells`, so it does not survive the next build of this mesh.
    return it != cells.end() && it->key == key ? &*it : nullptr;
}

void DrawList::clearItems() {
    items.clear();
    opaqueCount = 0;
    placements.clear();
    stats = {};
}

bool DrawList::continues(size_t i) const {
    // The first item after the opaque ones starts a new run even if it matches its predecessor.
    if (i == 0 || i >= items.size() || i == opaqueCount) return false;
    const DrawItem& a = items[i - 1];
    const DrawItem& b = items[i];
    return a.mesh == b.mesh && a.object == b.object && a.material == b.material && !a.instanceCount &&
           !b.instanceCount;
}

const PreparedMesh* MeshCache::prepare(const std::shared_ptr<Mesh>& mesh, bool cells) {
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
    auto& slot = entries[mesh.get()];
    if (!slot || slot->owner.lock() != mesh) {
        // A new mesh, or a new one at the address of a freed one.
        slot = std::make_unique<PreparedMesh>();
        slot->owner = mesh;
        slot->id = nextId++;
    }
    // `cells` counts only when a build happens: asking again with another value leaves an
    // unchanged mesh cut as it was.
    if (slot->version != mesh->version) {
        build(*slot, *mesh, cells);
        slot->version = mesh->version;
        ++rebuilt;
    }
    return slot.get();
}

void MeshCache::build(PreparedMesh& p, const Mesh& m, bool cells) {
    // Indices past the vertex list would read outside the buffer: such triangles are dropped.
    const auto n = static_cast<std::uint32_t>(m.positions.size());
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& v : m.positions) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const bool cut =
        cells || m.indices.size() / 3 > kCellTriangles || std::max(hi.x - lo.x, hi.z - lo.z) > 2 * kCellSize;
    // An ordered map, so cells come out sorted by key, which the binary search in cell() depends
    // on.
    std::map<std::int64_t, std::vector<std::uint32_t>> byCell;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        std::int64_t key = 0;
        if (cut) {
            Vec3 mid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.f;
            auto cx = static_cast<std::int32_t>(std::floor(mid.x / kCellSize));
            auto cz = static_cast<std::int32_t>(std::floor(mid.z / kCellSize));
            // cx fills the upper 32 bits; cz goes through unsigned so that a negative value does
            // not spill into them. A centre at x = -10, z = 70 gives cx = -1, cz = 1.
            key = (std::int64_t(cx) << 32) | std::uint32_t(cz);
        }
        auto& list = byCell[key];
        list.insert(list.end(), {a, b, c});
    }
    p.indices.clear();
    p.cells.clear();
    for (auto& [key, list] : byCell) {
        PreparedMesh::Cell cell;
        cell.key = key;
        cell.first = static_cast<int>(p.indices.size());
        cell.count = static_cast<int>(list.size());
        Vec3 lo(1e30f), hi(-1e30f);
        for (std::uint32_t i : list) {
            lo = glm::min(lo, m.positions[i]);
            hi = glm::max(hi, m.positions[i]);
        }
        // Triangles are assigned by their centre, so the bounds come from the actual vertices and
        // may reach beyond the cell's square.
        cell.bounds = {lo, hi};
        p.indices.insert(p.indices.end(), list.begin(), list.end());
        p.cells.push_back(cell);
    }
}

int MeshCache::collect() {
    return static_cast<int>(std::erase_if(entries, [](auto& e) { return e.second->owner.expired(); }));
}

int MeshCache::takeRebuilt() {
    int r = rebuilt;
    rebuilt = 0;
    return r;
}

}  // namespace platform::render
