#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/TextureAtlas.h"

namespace platform::render {

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

constexpr float kWheelRadius = 0.33f;

// Distances are positive: their IEEE bits order as the numbers do.
std::uint32_t orderedBits(float distance) {
    std::uint32_t bits = 0;
    float d = std::max(distance, 0.f);
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

void SceneRenderer::pose(GameObject& o) {
    Pose& p = poses[&o];
    bool same = p.token.lock() == o.lifeToken();
    if (same && p.frame == snapshotFrame) return;  // met already this frame, through another component
    Vec3 pos = o.transform().position();
    Quat rot = o.transform().rotation();
    if (same && p.frame == snapshotFrame - 1) {
        p.prevPos = p.pos;
        p.prevRot = p.rot;
    } else {
        p.prevPos = pos;
        p.prevRot = rot;
    }
    p.token = o.lifeToken();
    p.pos = pos;
    p.rot = rot;
    p.frame = snapshotFrame;
}

void SceneRenderer::snapshot(Engine& engine) {
    ++snapshotFrame;
    const float dt = float(engine.time().deltaTime);
    // Only what draws or looks: the lists of the engine's components, not a walk of every object.
    for (MotorbikeController* bike : engine.firstComponentsOfType<MotorbikeController>()) {
        GameObject* o = &bike->gameObject();
        if (!o->activeInHierarchy()) continue;
        Bike& b = bikes[o];
        if (b.token.lock() != o->lifeToken()) b = Bike{o->lifeToken()};
        b.wheelAngle = std::fmod(b.wheelAngle + bike->forwardSpeed() * dt / kWheelRadius, 2 * float(M_PI));
        pose(*o);
    }
    for (MeshRenderer* mr : engine.firstComponentsOfType<MeshRenderer>())
        if (mr->gameObject().activeInHierarchy()) pose(mr->gameObject());
    for (Camera* c : engine.firstComponentsOfType<Camera>())
        if (c->gameObject().activeInHierarchy()) pose(c->gameObject());
    if (snapshotFrame % 120 == 0) {
        std::erase_if(poses, [](auto& e) { return e.second.token.expired(); });
        std::erase_if(bikes, [](auto& e) { return e.second.token.expired(); });
    }
}

Mat4 SceneRenderer::worldMatrix(GameObject& o, float alpha) const {
    Mat4 m = o.transform().localToWorld();
    if (alpha >= 1) return m;
    auto it = poses.find(&o);
    if (it == poses.end() || it->second.frame != snapshotFrame || it->second.token.lock() != o.lifeToken())
        return m;
    const Pose& p = it->second;
    // A jump (a mission placing the bike, a camera cut) is shown at once, not swept across the screen.
    if (glm::length(p.pos - p.prevPos) > 8.f) return m;
    Mat4 latest = glm::translate(Mat4(1), p.pos) * glm::mat4_cast(p.rot);
    Mat4 blended = glm::translate(Mat4(1), glm::mix(p.prevPos, p.pos, alpha)) *
                   glm::mat4_cast(glm::slerp(p.prevRot, p.rot, alpha));
    return blended * glm::inverse(latest) * m;
}

void SceneRenderer::build(Engine& engine, float alpha, DrawList& list) {
    auto t0 = Clock::now();
    ++builds;
    list.clearItems();
    candidates.clear();
    shadows.clear();
    list.lighting = engine.activeScene() ? engine.activeScene()->lighting : SceneLighting{};
    list.atlas = &engine.state<TextureAtlas>();
    Camera* cam = Camera::main();
    list.clear = cam ? cam->clearColor : list.lighting.sky;
    list.hasCamera = cam != nullptr;
    if (!cam) {
        times = {msSince(t0), 0};
        return;
    }

    // The camera's own view, moved from its latest pose to the blended one: the camera decides its
    // conventions.
    GameObject& camObject = cam->gameObject();
    Mat4 latest = camObject.transform().localToWorld();
    Mat4 blended = worldMatrix(camObject, alpha);
    list.view = cam->viewMatrix() * latest * glm::inverse(blended);
    list.projection = cam->projectionMatrix();
    list.viewProj = list.projection * list.view;
    list.eye = eye = Vec3(blended[3]);
    const SceneLighting& l = list.lighting;
    fogEnd = l.fogEnd > 0 && l.fogEnd >= l.fogStart ? l.fogEnd : 0;
    Mat4 t = glm::transpose(list.viewProj);
    frustum[0] = t[3] + t[0];
    frustum[1] = t[3] - t[0];
    frustum[2] = t[3] + t[1];
    frustum[3] = t[3] - t[1];
    frustum[4] = t[3] + t[2];
    frustum[5] = t[3] - t[2];
    for (Vec4& p : frustum) p /= glm::length(Vec3(p));

    // This frame's bikes: lean (applied in the bike's frame) and steering angle.
    std::unordered_map<const GameObject*, Bike*> riding;
    for (MotorbikeController* c : engine.firstComponentsOfType<MotorbikeController>()) {
        GameObject* o = &c->gameObject();
        if (!o->activeInHierarchy()) continue;
        Bike& b = bikes[o];
        if (b.token.lock() != o->lifeToken()) b = Bike{o->lifeToken()};
        // The kit leans its body part itself; a bike without one gets the lean here.
        b.lean = c->body ? Mat4(1) : glm::mat4_cast(eulerDegrees(0, 0, -c->lean()));
        b.steer =
            glm::radians(c->steerAmount * MotorbikeController::steerLockDegrees(std::abs(c->forwardSpeed())));
        riding[o] = &b;
    }

    for (BlobShadow* s : engine.firstComponentsOfType<BlobShadow>()) {
        GameObject* o = &s->gameObject();
        if (o->activeInHierarchy() && s->enabled())
            shadows.push_back(
                {shadowMatrix(*o, *s, alpha, l.sunDirection), std::clamp(s->darkness, 0.f, 1.f)});
    }
    for (MeshRenderer* mr : engine.firstComponentsOfType<MeshRenderer>()) {
        GameObject* o = &mr->gameObject();
        if (!o->activeInHierarchy() || !mr->enabled() || !mr->mesh) continue;
        // The nearest enclosing bike, if any.
        GameObject* bikeObject = nullptr;
        for (GameObject* a = o; a && !bikeObject; a = a->parent())
            if (riding.count(a)) bikeObject = a;
        Mat4 m = worldMatrix(*o, alpha);
        if (bikeObject) {
            // Parts of a bike lean with it: world = bikeWorld * lean * (bike-local placement).
            const Bike& b = *riding[bikeObject];
            Mat4 bw = worldMatrix(*bikeObject, alpha);
            m = bw * b.lean * glm::inverse(bw) * m;
            const auto* kit = bikeObject->getComponent<MotorbikeController>();
            bool front = o == kit->frontWheel.get();
            if (bikeObject != o && (front || o == kit->rearWheel.get())) {
                if (front) m = m * glm::rotate(Mat4(1), b.steer, Vec3(0, 1, 0));
                m = m * glm::rotate(Mat4(1), b.wheelAngle, Vec3(1, 0, 0));
            }
        }
        const bool far = mr->farMesh != nullptr && !mr->instances;
        const PreparedMesh* p = cache.prepare(mr->mesh, far);
        if (!p) continue;
        Material mat{mr->color, mr->unlit, mr->fogged, mr->twoSided};
        const InstanceCells* copies = mr->instances ? &instanceCells(mr->instances, *p) : nullptr;
        if (copies && copies->placements.empty()) continue;
        candidates.push_back({p, far ? cache.prepare(mr->farMesh, true) : nullptr, mr->mesh, mr->farMesh, m,
                              mat, mr->farDistance, mr->transparent || mr->color.a < 0.999f, copies,
                              mr->underlay, mr->drawDistance});
    }
    times.walkMs = msSince(t0);

    auto t1 = Clock::now();
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].instances)
            cullInstances(candidates[i], int(i), list);
        else
            cull(candidates[i], int(i), list);
    addShadows(list);
    // Opaque front to back, so nearer surfaces hide the pixels behind them before those are shaded: object by
    // object from the nearest, and each object's cells from its nearest, so that they go in one draw call;
    // what lies under the rest (the ground) after it, whose pixels under roads, pavements and walls are then
    // never shaded. See-through ones back to front, as blending needs.
    auto split = std::stable_partition(list.items.begin(), list.items.end(),
                                       [](const DrawItem& d) { return d.pass == Pass::Opaque; });
    list.opaqueCount = size_t(split - list.items.begin());
    nearest.assign(candidates.size(), 1e30f);
    for (auto it = list.items.begin(); it != split; ++it)
        nearest[size_t(it->object)] = std::min(nearest[size_t(it->object)], it->distance);
    for (auto it = list.items.begin(); it != split; ++it)
        it->sortKey =
            (std::uint64_t(orderedBits(nearest[size_t(it->object)])) << 32) | orderedBits(it->distance);
    std::sort(list.items.begin(), split, [](const DrawItem& a, const DrawItem& b) {
        return a.underlay != b.underlay             ? b.underlay
               : a.sortKey >> 32 != b.sortKey >> 32 ? a.sortKey < b.sortKey
               : a.object != b.object               ? a.object < b.object
                                                    : a.sortKey < b.sortKey;
    });
    std::sort(split, list.items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.sortKey < b.sortKey; });
    mergeCopies(list);
    if (l.skyDome) addSky(cam->farClip, list);
    times.cullMs = msSince(t1);
    if (builds % 120 == 0) {
        cache.collect();
        std::erase_if(instanced, [](auto& e) { return e.second.owner.expired(); });
    }
}

void SceneRenderer::mergeCopies(DrawList& list) {
    // Opaque copies of one mesh at different places (the street's cars of a model, the walkers' heads and
    // limbs) go as one instanced call at the nearest one's place in the order: each call costs the driver
    // far more than its few hundred triangles do. A mirrored copy keeps its own call (its winding turns).
    struct Group {
        size_t lead;                  // the first item, at whose place in the order the copies are drawn
        std::vector<size_t> members;  // every item of the group, the lead first
    };
    std::vector<Group> groups;
    std::vector<int> groupOf(list.opaqueCount, -1);
    for (size_t i = 0; i < list.opaqueCount; ++i) {
        const DrawItem& d = list.items[i];
        if (d.instanceCount || glm::determinant(glm::mat3(d.model)) <= 0) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& e) {
            const DrawItem& lead = list.items[e.lead];
            return lead.mesh == d.mesh && lead.first == d.first && lead.count == d.count &&
                   lead.underlay == d.underlay && lead.material == d.material;
        });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{i, {}});
        g->members.push_back(i);
        groupOf[i] = int(g - groups.begin());
    }
    auto merged = [&](int g) { return g >= 0 && groups[size_t(g)].members.size() > 1; };
    if (std::none_of(groups.begin(), groups.end(), [](const Group& g) { return g.members.size() > 1; }))
        return;
    // The lead comes first among its members, so its copies' places are read before any item moves.
    size_t kept = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        int g = i < list.opaqueCount ? groupOf[i] : -1;
        if (merged(g)) {
            const Group& group = groups[size_t(g)];
            if (group.lead != i) continue;  // drawn with the group's lead
            DrawItem& d = list.items[i];
            d.firstInstance = int(list.placements.size());
            d.instanceCount = int(group.members.size());
            for (size_t m : group.members) {
                const Mat4& model = list.items[m].model;
                list.placements.push_back({model, normalMatrix(model)});
            }
            d.model = Mat4(1);
            list.stats.instances += d.instanceCount;
        }
        if (kept != i) list.items[kept] = std::move(list.items[i]);
        ++kept;
    }
    size_t removed = list.items.size() - kept;
    list.items.resize(kept);
    list.opaqueCount -= removed;
}

const SceneRenderer::InstanceCells& SceneRenderer::instanceCells(
    const std::shared_ptr<const std::vector<Mat4>>& placements, const PreparedMesh& mesh) {
    InstanceCells& cells = instanced[placements.get()];
    if (cells.owner.lock() == placements && cells.mesh == &mesh && cells.meshVersion == mesh.version)
        return cells;
    cells = InstanceCells{};
    cells.owner = placements;
    cells.mesh = &mesh;
    cells.meshVersion = mesh.version;
    Bounds shape{Vec3(1e30f), Vec3(-1e30f)};
    for (const PreparedMesh::Cell& c : mesh.cells) {
        shape.min = glm::min(shape.min, c.bounds.min);
        shape.max = glm::max(shape.max, c.bounds.max);
    }
    // Cells keyed as a merged mesh's are, by where each copy's origin stands.
    std::map<std::int64_t, std::vector<const Mat4*>> byCell;
    for (const Mat4& m : *placements) {
        auto cx = static_cast<std::int32_t>(std::floor(m[3].x / MeshCache::kCellSize));
        auto cz = static_cast<std::int32_t>(std::floor(m[3].z / MeshCache::kCellSize));
        byCell[(std::int64_t(cx) << 32) | std::uint32_t(cz)].push_back(&m);
    }
    for (auto& [key, members] : byCell) {
        InstanceCells::Cell cell;
        cell.first = int(cells.placements.size());
        cell.count = int(members.size());
        cell.bounds = {Vec3(1e30f), Vec3(-1e30f)};
        for (const Mat4* m : members) {
            cells.placements.push_back({*m, normalMatrix(*m)});
            for (int corner = 0; corner < 8; ++corner) {
                Vec3 p(corner & 1 ? shape.max.x : shape.min.x, corner & 2 ? shape.max.y : shape.min.y,
                       corner & 4 ? shape.max.z : shape.min.z);
                Vec3 w = Vec3(*m * Vec4(p, 1));
                cell.bounds.min = glm::min(cell.bounds.min, w);
                cell.bounds.max = glm::max(cell.bounds.max, w);
            }
        }
        cells.cells.push_back(cell);
    }
    return cells;
}

bool SceneRenderer::visible(const Bounds& b, const Candidate& c, float scale, float& distance,
                            DrawList& list) const {
    ++list.stats.cellsConsidered;
    Vec3 centre = Vec3(c.model * Vec4(b.center(), 1));
    float r = b.radius() * scale;
    for (const Vec4& pl : frustum)
        if (glm::dot(Vec3(pl), centre) + pl.w < -r) {
            ++list.stats.culledByFrustum;
            return false;
        }
    distance = glm::length(centre - eye);
    // Wholly inside the fog's end: the picture there is the fog colour whether drawn or not.
    if (c.material.fogged && fogEnd > 0 && distance - r > fogEnd) {
        ++list.stats.culledByFog;
        return false;
    }
    if (c.drawDistance > 0 && distance - r > c.drawDistance) {
        ++list.stats.culledByDistance;
        return false;
    }
    return true;
}

void SceneRenderer::cullInstances(const Candidate& c, int object, DrawList& list) const {
    const float scale = largestScale(c.model);
    DrawItem d;
    d.firstInstance = int(list.placements.size());
    d.distance = 1e30f;
    for (const InstanceCells::Cell& cell : c.instances->cells) {
        float distance = 0;
        if (!visible(cell.bounds, c, scale, distance, list)) continue;
        d.distance = std::min(d.distance, distance);
        list.placements.insert(list.placements.end(), c.instances->placements.begin() + cell.first,
                               c.instances->placements.begin() + cell.first + cell.count);
    }
    d.instanceCount = int(list.placements.size()) - d.firstInstance;
    if (!d.instanceCount) return;
    d.mesh = c.mesh;
    d.source = c.source;
    d.first = 0;
    d.count = int(c.mesh->indices.size());
    d.model = c.model;
    d.material = c.material;
    d.pass = c.transparent ? Pass::Transparent : Pass::Opaque;
    d.underlay = c.underlay && !c.transparent;
    d.object = object;
    d.sortKey = c.transparent ? std::uint64_t(~orderedBits(d.distance)) : 0;
    list.stats.instances += d.instanceCount;
    list.stats.triangles += long(d.count / 3) * d.instanceCount;
    list.items.push_back(std::move(d));
}

Mat4 SceneRenderer::shadowMatrix(GameObject& o, const BlobShadow& s, float alpha,
                                 const Vec3& sunDirection) const {
    const Mat4 m = worldMatrix(o, alpha);
    Vec3 forward(m[2].x, 0, m[2].z);
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, 1);
    const Vec3 right(forward.z, 0, -forward.x);  // up x forward: the placement keeps the quad's winding
    // Shifted the way the light travels, further the lower the sun.
    const Vec3 sun = glm::normalize(sunDirection);
    Vec2 across(sun.x, sun.z);
    const float spread = glm::length(across);
    Vec3 shift(0);
    if (spread > 1e-4f) {
        const float reach =
            std::min(spread / std::max(-sun.y, 0.25f), 2.f) * 0.15f * std::max(s.radius, s.length);
        across = across / spread * reach;
        shift = {across.x, 0, across.y};
    }
    // Just above the kerb stones, so the spot shows on the pavement as on the road.
    const Vec3 at = Vec3(m[3]) + shift + Vec3(0, 0.085f, 0);
    Mat4 out(1);
    out[0] = Vec4(right * s.radius, 0);
    out[1] = Vec4(0, 1, 0, 0);
    out[2] = Vec4(forward * s.length, 0);
    out[3] = Vec4(at, 1);
    return out;
}

void SceneRenderer::addShadows(DrawList& list) {
    if (!list.atlas) return;
    // All the spots in one mesh, rebuilt each frame in world space: one draw call however many there are.
    if (!spot) spot = std::make_shared<Mesh>();
    spot->clear();
    const UvRect uv = list.atlas->tile(TextureAtlas::kSoftSpot);
    const Vec3 corners[4] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    for (const Shadow& s : shadows) {
        if (fogEnd > 0 && glm::length(Vec3(s.model[3]) - eye) > fogEnd) continue;
        Vec3 at[4];
        for (int k = 0; k < 4; ++k) at[k] = Vec3(s.model * Vec4(corners[k], 1));
        const Color c = Color::rgb(0, 0, 0, s.darkness);
        spot->addQuad(at, {c, c, c, c}, uv);
    }
    const PreparedMesh* p = cache.prepare(spot);
    if (!p) return;
    DrawItem d;
    d.mesh = p;
    d.source = spot;
    d.first = 0;
    d.count = int(p->indices.size());
    d.material = {Color::rgb(1, 1, 1), true, true, false};
    d.pass = Pass::Transparent;
    d.object = int(candidates.size());
    // Flat on the ground under everything else that is see-through: blended first.
    d.sortKey = 0;
    list.stats.triangles += d.count / 3;
    list.items.push_back(std::move(d));
}

void SceneRenderer::addSky(float farClip, DrawList& list) {
    const std::shared_ptr<Mesh>& mesh = sky.mesh(list.lighting);
    const PreparedMesh* p = cache.prepare(mesh);
    if (!p) return;
    // Inside the far plane round the eye; last of the opaque items, so the city in front of it hides most
    // of its pixels before they are shaded.
    const float radius = farClip * 0.98f;
    DrawItem d;
    d.mesh = p;
    d.source = mesh;
    d.first = 0;
    d.count = int(p->indices.size());
    d.model = glm::scale(glm::translate(Mat4(1), eye), Vec3(radius));
    d.material = {Color::rgb(1, 1, 1), true, false, false};
    d.pass = Pass::Opaque;
    d.distance = radius;
    d.object = int(candidates.size()) + 1;
    d.sortKey = ~std::uint64_t(0);
    list.stats.triangles += d.count / 3;
    list.items.insert(list.items.begin() + std::ptrdiff_t(list.opaqueCount), std::move(d));
    ++list.opaqueCount;
}

void SceneRenderer::cull(const Candidate& c, int object, DrawList& list) const {
    const Mat4& model = c.model;
    const float scale = largestScale(model);
    for (const PreparedMesh::Cell& cell : c.mesh->cells) {
        float distance = 0;
        if (!visible(cell.bounds, c, scale, distance, list)) continue;
        const float r = cell.bounds.radius() * scale;
        DrawItem d;
        d.mesh = c.mesh;
        d.source = c.source;
        d.first = cell.first;
        d.count = cell.count;
        if (c.far && distance - r > c.farDistance)
            if (const PreparedMesh::Cell* standIn = c.far->cell(cell.key)) {
                d.mesh = c.far;
                d.source = c.farSource;
                d.first = standIn->first;
                d.count = standIn->count;
                ++list.stats.farStandIns;
            }
        d.model = model;
        d.material = c.material;
        d.pass = c.transparent ? Pass::Transparent : Pass::Opaque;
        d.underlay = c.underlay && !c.transparent;
        d.distance = distance;
        d.object = object;
        // Opaque keys are set once every cell is culled (they need the object's nearest cell).
        d.sortKey = c.transparent ? std::uint64_t(~orderedBits(distance)) : 0;
        list.stats.triangles += d.count / 3;
        list.items.push_back(std::move(d));
    }
}

}  // namespace platform::render
