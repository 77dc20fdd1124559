/*
 * Mirrors scene objects into a Bullet world and carries the results back. Objects reach the world
 * through syncObjects(), which makes an entry for each solid object or body and one for each
 * trigger collider. advance() then cuts frame time into fixed steps. In each step the listeners
 * run first, preStep() copies the scene's changes to Bullet, Bullet simulates, postStep() writes
 * poses and velocities back, and trigger events go out last. The entries link the two sides; the
 * queries at the end read the same world and shift coordinates by the origin.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace platform {

namespace {

// The enabled world of an engine.
struct EnabledWorld {
    PhysicsWorld* world = nullptr;
};

// Kept as engine state rather than in a world, so that worlds of one engine draw from the same
// counter.
struct StepListenerIds {
    int last = 0;
};

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
// The component order differs between the two types: Bullet's constructor takes w last, while
// Quat's constructor takes it first.
btQuaternion bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat quat(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// The absolute value is needed because q and -q are the same rotation. The dot product is the
// cosine of half the angle between them, so 0.999999 lets through about 0.16 degrees. The slack
// keeps rounding from passing for a move made by game code.
bool samePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    return glm::length(a - b) < 1e-3f && std::abs(glm::dot(qa, qb)) > 0.999999f;
}

// A Static entry is an object with a solid collider and no RigidBody, a Body entry is an object
// with a RigidBody, and a Trigger entry stands for a single trigger collider. One object can
// therefore have one solid entry and several trigger entries.
enum class Kind { Static, Body, Trigger };

constexpr float kExitMargin = 0.06f;  // metres a visitor must clear a trigger by to have left it

}  // namespace

// Owns the Bullet world and the entries that tie it to the scene. Bullet keeps raw pointers to
// shapes and collision objects, so an entry has to be taken out of the world before its Bullet
// objects are replaced or freed.
struct PhysicsWorld::Impl {
    struct Entry {
        Kind kind = Kind::Static;
        // Taken from a counter that is not wound back, so pairs remembered from the last step
        // cannot be mistaken for those of a newer entry at the same address.
        std::uint64_t id = 0;
        GameObject* object = nullptr;
        // Expires with the object. Where the object may have gone unnoticed, test this before
        // following `object`.
        std::weak_ptr<const bool> token;
        Collider* trigger = nullptr;  // for Kind::Trigger: the collider this ghost stands for
        // Bullet does not own shapes, so the entry does. Members are destroyed in reverse order,
        // which lets the collision object go before the compound and boxes it was built on.
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btBoxShape>> boxes;
        std::unique_ptr<btCollisionObject> collisionObject;  // btRigidBody, btGhostObject or a static object
        // Triggers: the box grown by kExitMargin, never in the world, that a visitor must leave to have left.
        std::unique_ptr<btCompoundShape> probeCompound;
        std::unique_ptr<btBoxShape> probeBox;
        std::unique_ptr<btCollisionObject> exitProbe;
        // Hash of the scaled boxes the shape was built from; a different value means that the
        // shape must be rebuilt.
        std::size_t shapeSignature = 0;
        std::size_t componentCount = 0;  // of the object when the shape was built
        Vec3 scale{1, 1, 1};
        bool inWorld = false;
        bool kinematic = false;
        // The pose that the scene and Bullet last agreed on, in scene coordinates. If the
        // transform differs from it at the next preStep(), something other than the simulation
        // moved the object.
        Vec3 lastPosition{0, 0, 0};
        Quat lastRotation{1, 0, 0, 0};
        // The velocity last exchanged with the RigidBody component, used in the same way to notice
        // that game code has set a new one.
        Vec3 lastVelocity{0, 0, 0};

        // Valid for Kind::Body alone: the cast is unchecked, and the other kinds hold other Bullet
        // types.
        btRigidBody* body() const { return static_cast<btRigidBody*>(collisionObject.get()); }
    };

    // The order of these members matters. The world is built from pointers to the four parts it is
    // given, so they must be constructed before it and outlive it. The entries come later still
    // and are thus destroyed before the world.
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostCallback;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // Keyed by the object (static, body) or the trigger collider; an object's entries go when the engine
    // reports it destroyed, so a reused address never meets a stale entry.
    std::map<const void*, std::unique_ptr<Entry>> entries;
    // Objects that got a component since the last look (the engine reports additions); components are only
    // ever added, so nothing else needs a second look (most of a scene has no collider at all).
    std::vector<std::pair<GameObject*, std::weak_ptr<const bool>>> dirty;
    bool fullScan = true;  // on enable: the scenes were built while nobody was listening
    std::uint64_t nextId = 1;
    // Pairs of trigger id and body id that were touching after the last step. Being sorted, the
    // pairs of one trigger lie next to each other, which collectEnters() uses.
    std::set<std::pair<std::uint64_t, std::uint64_t>> previousPairs;
    std::map<int, std::function<void(float)>> stepListeners;
    // Scene position that is Bullet's zero point. It is subtracted on the way in and added on the
    // way out: with an origin of 1000, an object at x = 1005 sits at 5 in Bullet, where floats are
    // finer.
    Vec3 origin{0, 0, 0};

    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, 4.4 MB made up front; a
    // ride has a few dozen touching pairs at once. Past the pools Bullet allocates as it goes.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Without this callback Bullet does not tell ghost objects about their overlapping pairs, and
    // no trigger would ever see a visitor.
    Impl() { broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback); }
    ~Impl() {
        for (auto& [key, e] : entries) removeFromWorld(*e);
    }

    btTransform toBullet(const Transform& t) const {
        return btTransform(bt(t.rotation()), bt(t.position() - origin));
    }

    // The flag makes repeated calls harmless, so callers need not ask first. The entry and its
    // shape stay, ready for addToWorld().
    void removeFromWorld(Entry& e) {
        if (!e.inWorld) return;
        if (e.kind == Kind::Body)
            world.removeRigidBody(e.body());
        else
            world.removeCollisionObject(e.collisionObject.get());
        e.inWorld = false;
    }

    // The same test as in solidColliders(), but it stops at the first match and builds no list,
    // since preStep() asks it through wantsWorld() in every step.
    static bool hasSolidCollider(const GameObject& o) {
        for (auto& c : o.components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger && col->enabled())
                return true;
        return false;
    }

    static std::vector<Collider*> solidColliders(const GameObject& o) {
        std::vector<Collider*> out;
        for (Collider* c : o.getComponents<Collider>())
            if (!c->isTrigger && c->enabled()) out.push_back(c);
        return out;
    }

    // Hashes the scaled values, not the raw ones, because the boxes are made from those: a size of
    // 2 at scale 1 and a size of 1 at scale 2 give the same box and the same hash. The order of
    // the colliders counts too.
    static std::size_t signature(const std::vector<Collider*>& colliders, const Vec3& scale) {
        std::size_t h = colliders.size();
        auto mix = [&](float f) { h = h * 1000003u ^ std::hash<float>{}(f); };
        for (Collider* c : colliders)
            for (int i = 0; i < 3; ++i) {
                mix(c->center[i] * scale[i]);
                mix(c->size[i] * scale[i]);
            }
        return h;
    }

    // The old shapes are freed here while the old collision object still points at them. The entry
    // must therefore be out of the world, and the caller must put a new collision object in place
    // afterwards, as buildSolid() and buildTrigger() do.
    void buildShape(Entry& e, const std::vector<Collider*>& colliders, const Vec3& scale) {
        // `true` asks for a bounding box tree over the children, which pushOut() uses to find the
        // few boxes near a point.
        e.compound = std::make_unique<btCompoundShape>(true, int(colliders.size()));
        e.boxes.clear();
        for (Collider* c : colliders) {
            // Bullet wants positive half extents, so mirrored scales are made positive: size 4 at
            // scale -0.5 gives 1. The next line keeps flat boxes from having no thickness; a size
            // of 0 becomes 0.02 across.
            Vec3 half = glm::abs(c->size * scale) * 0.5f;
            half = glm::max(half, Vec3(0.01f));
            auto box = std::make_unique<btBoxShape>(bt(half));
            btTransform local;
            local.setIdentity();
            // The Bullet transform carries no scale, so the offset of the box has to be scaled
            // here.
            local.setOrigin(bt(c->center * scale));
            e.compound->addChildShape(local, box.get());
            e.boxes.push_back(std::move(box));
        }
    }

    // Creates the Bullet object of a static or body entry from the object's colliders as they are now.
    void buildSolid(Entry& e, const std::vector<Collider*>& colliders) {
        // An entry that was in the world goes back in at the end. A new one stays out until
        // preStep() decides that it belongs there.
        bool wasIn = e.inWorld;
        removeFromWorld(e);
        Vec3 scale = e.object->transform().lossyScale();
        buildShape(e, colliders, scale);
        e.shapeSignature = signature(colliders, scale);
        e.componentCount = e.object->components().size();
        e.scale = scale;
        if (e.kind == Kind::Body) {
            auto* rb = e.object->getComponent<RigidBody>();
            e.kinematic = rb->isKinematic();
            // Bullet takes a mass of 0 for an immovable body, so a dynamic one gets at least a
            // tiny mass.
            btScalar mass = e.kinematic ? 0 : std::max(rb->mass, 0.001f);
            btVector3 inertia(0, 0, 0);
            if (mass > 0) e.compound->calculateLocalInertia(mass, inertia);
            // There is no motion state; preStep() and postStep() copy poses themselves.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.compound.get(), inertia);
            info.m_startWorldTransform = toBullet(e.object->transform());
            auto body = std::make_unique<btRigidBody>(info);
            // The body never falls asleep, so a velocity or pose written by game code takes effect
            // without waking it first.
            body->setActivationState(DISABLE_DEACTIVATION);
            if (e.kinematic)
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // The queries and collectEnters() find their way back to the entry through this
            // pointer. It stays good because the map holds entries by unique_ptr, so they do not
            // move in memory.
            body->setUserPointer(&e);
            e.collisionObject = std::move(body);
        } else {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(e.compound.get());
            object->setWorldTransform(toBullet(e.object->transform()));
            object->setUserPointer(&e);
            e.collisionObject = std::move(object);
        }
        if (wasIn) addToWorld(e);
    }

    // Leaves the entry out of the world, unlike buildSolid(). preStep() adds it in the same pass,
    // as it tests `inWorld` after the rebuild.
    void buildTrigger(Entry& e) {
        e.componentCount = e.object->components().size();
        removeFromWorld(e);
        Vec3 scale = e.object->transform().lossyScale();
        buildShape(e, {e.trigger}, scale);
        e.shapeSignature = signature({e.trigger}, scale);
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(e.compound.get());
        // Visitors pass through the ghost: overlaps are recorded, but nothing is pushed apart.
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ghost->setWorldTransform(toBullet(e.object->transform()));
        ghost->setUserPointer(&e);
        e.collisionObject = std::move(ghost);

        // The same half extents as in buildShape(), plus the margin on every side: a box of size 2
        // has a half extent of 1 and its probe 1.06. The two must keep the same minimum, or the
        // probe would no longer enclose the trigger evenly.
        Vec3 half = glm::max(glm::abs(e.trigger->size * scale) * 0.5f, Vec3(0.01f)) + Vec3(kExitMargin);
        e.probeBox = std::make_unique<btBoxShape>(bt(half));
        e.probeCompound = std::make_unique<btCompoundShape>(true, 1);
        btTransform local;
        local.setIdentity();
        local.setOrigin(bt(e.trigger->center * scale));
        e.probeCompound->addChildShape(local, e.probeBox.get());
        // Gets no transform here; collectEnters() copies the ghost's onto it before each use.
        e.exitProbe = std::make_unique<btCollisionObject>();
        e.exitProbe->setCollisionShape(e.probeCompound.get());
    }

    void addToWorld(Entry& e) {
        if (e.inWorld) return;
        const Transform& t = e.object->transform();
        // The object may have moved while its entry was out of the world, so the pose is read
        // afresh and recorded as agreed. Otherwise the next preStep() would take the difference
        // for a move and stop the body.
        e.lastPosition = t.position();
        e.lastRotation = t.rotation();
        e.collisionObject->setWorldTransform(toBullet(t));
        switch (e.kind) {
            case Kind::Body: {
                auto* rb = e.object->getComponent<RigidBody>();
                btRigidBody* body = e.body();
                // Bullet works out a kinematic body's velocity from the gap between its
                // interpolation and world transforms. Making them equal keeps a placement from
                // counting as a fast movement.
                body->setInterpolationWorldTransform(body->getWorldTransform());
                body->setLinearVelocity(e.kinematic ? btVector3(0, 0, 0) : bt(rb->velocity));
                body->setAngularVelocity(e.kinematic ? btVector3(0, 0, 0) : bt(rb->angularVelocity));
                e.lastVelocity = rb->velocity;
                // A kinematic body is placed, not pushed: pairing it with the static city (or another placed
                // body) would only cost contact tests, many a step for a street full of them.
                if (e.kinematic)
                    world.addRigidBody(body, btBroadphaseProxy::KinematicFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                           btBroadphaseProxy::KinematicFilter);
                else
                    world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                break;
            }
            case Kind::Static:
                // Static objects are not paired with each other, since neither of the two could
                // ever move in response.
                world.addCollisionObject(e.collisionObject.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                break;
            case Kind::Trigger:
                // Bullet pairs two objects when each one's mask admits the other's group. A
                // trigger admits dynamic and kinematic bodies, but neither static geometry nor
                // other triggers.
                world.addCollisionObject(
                    e.collisionObject.get(), btBroadphaseProxy::SensorTrigger,
                    btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter);
                break;
        }
        e.inWorld = true;
    }

    // Switches the existing body instead of building a new one. It has to leave the world and come
    // back, because addToWorld() chooses the collision groups by `e.kinematic`, which must be set
    // before that call.
    void setKinematic(Entry& e, bool on) {
        btRigidBody* body = e.body();
        bool wasIn = e.inWorld;
        removeFromWorld(e);
        auto* rb = e.object->getComponent<RigidBody>();
        if (on) {
            body->setMassProps(0, btVector3(0, 0, 0));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            // The component is cleared along with the Bullet body, so no old speed returns when
            // the body becomes dynamic again.
            rb->velocity = Vec3(0);
            rb->angularVelocity = Vec3(0);
        } else {
            btScalar mass = std::max(rb->mass, 0.001f);
            btVector3 inertia(0, 0, 0);
            e.compound->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        // Recomputes the world-space inertia from the local values that setMassProps() has just
        // changed.
        body->updateInertiaTensor();
        body->setActivationState(DISABLE_DEACTIVATION);
        e.kinematic = on;
        if (wasIn) addToWorld(e);
    }

    // Decides membership from the scene's present state, so hiding an object or disabling its
    // collider takes effect at the next step without any notice. A body without an enabled solid
    // collider stays out, as it would have no shape to collide with.
    bool wantsWorld(const Entry& e) const {
        if (!e.object->activeInHierarchy()) return false;
        switch (e.kind) {
            case Kind::Trigger:
                return e.trigger->enabled();
            case Kind::Body: {
                auto* rb = e.object->getComponent<RigidBody>();
                return rb && rb->enabled() && hasSolidCollider(*e.object);
            }
            case Kind::Static:
                return hasSolidCollider(*e.object);
        }
        return false;
    }

    // Out of the world first, then erased: erasing frees the Bullet object, to which the world
    // would otherwise keep a pointer. An unknown key does nothing, so callers may pass any
    // address.
    void drop(const void* key) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        removeFromWorld(*it->second);
        entries.erase(it);
    }

    // The object is going: its body or static entry and its triggers leave the world.
    void dropObject(const GameObject& o) {
        drop(&o);
        for (auto& c : o.components())
            if (dynamic_cast<const Collider*>(c.get())) drop(c.get());
    }

    void markDirty(GameObject& o) {
        // Looks at the last item only. A duplicate further back costs a second look but does no
        // harm, because discover() does not make an entry twice.
        if (!dirty.empty() && dirty.back().first == &o) return;  // a builder adds many in a row
        dirty.emplace_back(&o, o.lifeToken());
    }

    // Entries of the object that no longer fit it: a trigger collider made solid, a body added (or its kind
    // otherwise changed). They are built afresh by discover().
    void dropStale(GameObject& o) {
        for (Collider* c : o.getComponents<Collider>())
            if (!c->isTrigger) drop(c);
        // True when having a RigidBody and being a Body entry disagree, in either direction.
        if (auto it = entries.find(&o); it != entries.end())
            if ((o.getComponent<RigidBody>() != nullptr) != (it->second->kind == Kind::Body)) drop(&o);
    }

    // The key must be new. With a key already present, emplace() would discard the new entry and
    // the returned reference would dangle; discover() checks before both of its calls. The caller
    // must then build the collision object, which addToWorld() uses without a test.
    Entry& makeEntry(const void* key, Kind kind, GameObject* o) {
        auto e = std::make_unique<Entry>();
        e->kind = kind;
        e->id = nextId++;
        e->object = o;
        e->token = o->lifeToken();
        Entry& ref = *e;
        entries.emplace(key, std::move(e));
        return ref;
    }

    // Makes the entries an object still lacks and can be called repeatedly. It does not rebuild a
    // solid entry that exists: when a component has been added to such an object, this adds new
    // triggers, and preStep() notices the changed component count and reads the solid colliders
    // again.
    void discover(GameObject* o) {
        if (o->destroyed()) return;
        dropStale(*o);
        if (auto it = entries.find(o);
            it != entries.end() && it->second->componentCount == o->components().size())
            return;  // nothing added since its shape was built

        auto colliders = o->getComponents<Collider>();
        bool hasBody = o->getComponent<RigidBody>() != nullptr;
        if (colliders.empty() && !hasBody) return;
        bool hasSolid = false;
        for (Collider* c : colliders) {
            if (!c->isTrigger) {
                hasSolid = true;
                continue;
            }
            if (entries.count(c)) continue;
            Entry& e = makeEntry(c, Kind::Trigger, o);
            e.trigger = c;
            buildTrigger(e);
        }
        // A RigidBody gets its entry even without any solid collider. Its compound is empty then,
        // and wantsWorld() keeps it out until there is one.
        if ((hasSolid || hasBody) && !entries.count(o)) {
            Entry& e = makeEntry(o, hasBody ? Kind::Body : Kind::Static, o);
            buildSolid(e, solidColliders(*o));
        }
    }

    // Brings the world in line with the scene before a step: membership, shapes, flags, poses, velocities.
    void preStep() {
        // Collected for later, because discover() adds and removes entries, which must not happen
        // while this loop walks the map.
        std::vector<GameObject*> madeSolid;
        for (auto& [key, ptr] : entries) {
            Entry& e = *ptr;
            if (e.kind == Kind::Trigger && !e.trigger->isTrigger) {
                removeFromWorld(e);
                madeSolid.push_back(e.object);
                continue;
            }
            bool want = wantsWorld(e);
            // The entry is kept, so an object that is shown again rejoins without building its
            // shape anew.
            if (!want) {
                removeFromWorld(e);
                continue;
            }
            const Transform& t = e.object->transform();
            Vec3 scale = t.lossyScale();
            if (e.kind == Kind::Trigger) {
                // A trigger's scaled box is compared in every step, so resizing the collider takes
                // effect without further notice.
                if (signature({e.trigger}, scale) != e.shapeSignature) buildTrigger(e);
            } else if (e.kind == Kind::Body || e.object->components().size() != e.componentCount ||
                       scale != e.scale) {
                // Static geometry (the city: thousands of boxes) is only re-read when its object changes
                // shape.
                auto solids = solidColliders(*e.object);
                // Reached by every active body in each step, but the rebuild happens only if the
                // boxes really differ. A component that is not a collider changes the count and
                // leaves the signature as it was.
                if (signature(solids, scale) != e.shapeSignature) buildSolid(e, solids);
                e.componentCount = e.object->components().size();
                e.scale = scale;
            }
            if (!e.inWorld) {
                addToWorld(e);
                // addToWorld() has just copied the pose and velocity, so nothing is left to
                // compare.
                continue;
            }
            Vec3 p = t.position();
            Quat q = t.rotation();
            bool moved = !samePose(p, q, e.lastPosition, e.lastRotation);
            if (e.kind == Kind::Body) {
                auto* rb = e.object->getComponent<RigidBody>();
                // Must come before the branch below, which relies on `e.kinematic` being up to
                // date.
                if (rb->isKinematic() != e.kinematic) setKinematic(e, rb->isKinematic());
                btRigidBody* body = e.body();
                if (e.kinematic) {
                    // Game code places a kinematic body; Bullet only carries it.
                    body->setWorldTransform(toBullet(t));
                    body->setInterpolationWorldTransform(body->getWorldTransform());
                } else {
                    // A dynamic body moved by game code counts as teleported and comes to rest, on
                    // both sides. A velocity set together with the move is thus lost.
                    // `lastVelocity` is cleared as well, so the test below does not fire.
                    if (moved) {
                        body->setWorldTransform(toBullet(t));
                        body->setInterpolationWorldTransform(body->getWorldTransform());
                        body->setLinearVelocity(btVector3(0, 0, 0));
                        body->setAngularVelocity(btVector3(0, 0, 0));
                        body->clearForces();
                        rb->velocity = Vec3(0);
                        rb->angularVelocity = Vec3(0);
                        e.lastVelocity = Vec3(0);
                    }
                    // Writes the velocity only when game code has changed it; otherwise Bullet's
                    // own value carries on undisturbed.
                    if (glm::length(rb->velocity - e.lastVelocity) > 1e-5f)
                        body->setLinearVelocity(bt(rb->velocity));
                }
                e.lastPosition = p;
                e.lastRotation = q;
            } else if (moved) {
                e.collisionObject->setWorldTransform(toBullet(t));
                // Moves the object's bounding box in the broadphase too, so that pair finding and
                // ray tests look for it at the new place.
                world.updateSingleAabb(e.collisionObject.get());
                e.lastPosition = p;
                e.lastRotation = q;
            }
        }
        if (madeSolid.empty()) return;
        // discover() drops the old trigger entry through dropStale() and makes a static or body
        // entry in its place if the object has none.
        for (GameObject* o : madeSolid) discover(o);
        preStep();  // the new static entries join before this step
    }

    // Copies the outcome of the step to dynamic bodies. Kinematic ones are left out, as their pose
    // belongs to game code.
    void postStep() {
        for (auto& [key, ptr] : entries) {
            Entry& e = *ptr;
            if (!e.inWorld || e.kind != Kind::Body || e.kinematic) continue;
            btRigidBody* body = e.body();
            const btTransform& x = body->getWorldTransform();
            Vec3 p = vec(x.getOrigin()) + origin;
            Quat q = quat(x.getRotation());
            e.object->transform().setPositionAndRotation(p, q);
            // Read back from the transform instead of keeping p and q: what it returns can differ
            // by rounding from what was set, and preStep() compares with what it returns.
            e.lastPosition = e.object->transform().position();
            e.lastRotation = e.object->transform().rotation();
            auto* rb = e.object->getComponent<RigidBody>();
            rb->velocity = vec(body->getLinearVelocity());
            rb->angularVelocity = vec(body->getAngularVelocity());
            e.lastVelocity = rb->velocity;
        }
    }

    // Bullet also reports points of shapes that are near but still apart, with a positive
    // distance. Only a distance of 0 or less counts as touching here.
    struct TouchTest : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0) touching = true;
            return 0;
        }
    };

    // One visit to report. It holds copies instead of entries, because handlers may destroy
    // objects and with them their entries. The two pointers may be followed only while both tokens
    // are alive.
    struct Enter {
        std::weak_ptr<const bool> triggerToken, otherToken;
        GameObject* trigger;
        GameObject* other;
    };

    // Collects this step's trigger pairs, keeps them for the next step, and returns the ones that are new.
    std::vector<Enter> collectEnters() {
        std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
        std::vector<Enter> enters;
        // Finds the body for a remembered id. An id missing here belongs to a body that has left
        // the world; its pair is forgotten, so coming back counts as a new visit.
        std::map<std::uint64_t, Entry*> bodies;
        for (auto& [key, ptr] : entries)
            if (ptr->kind == Kind::Body && ptr->inWorld) bodies[ptr->id] = ptr.get();
        auto touching = [&](btCollisionObject* a, btCollisionObject* b) {
            TouchTest test;
            world.contactPairTest(a, b, test);
            return test.touching;
        };
        for (auto& [key, ptr] : entries) {
            Entry& e = *ptr;
            if (e.kind != Kind::Trigger || !e.inWorld) continue;
            auto* ghost = static_cast<btGhostObject*>(e.collisionObject.get());
            // A visitor inside stays inside until it clears the grown box: a body resting on the edge, its
            // contact coming and going by a hair, is one visit, not one a step.
            e.exitProbe->setWorldTransform(ghost->getWorldTransform());
            // Starting from id 0 finds the trigger's first pair, as real ids begin at 1. With
            // pairs (7,3), (7,9) and (8,2), trigger 7 sees the first two and stops at the third.
            for (auto it = previousPairs.lower_bound({e.id, 0});
                 it != previousPairs.end() && it->first == e.id; ++it) {
                auto b = bodies.find(it->second);
                if (b == bodies.end() || b->second->object == e.object) continue;
                if (touching(e.exitProbe.get(), b->second->collisionObject.get())) pairs.insert(*it);
            }
            for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
                btCollisionObject* otherObject = ghost->getOverlappingObject(i);
                auto* other = static_cast<Entry*>(otherObject->getUserPointer());
                // A body does not set off a trigger on its own object.
                if (!other || other->kind != Kind::Body || other->object == e.object) continue;
                auto pair = std::make_pair(e.id, other->id);
                // A pair in `previousPairs` but not in `pairs` failed the exit probe just now. Its
                // visitor is leaving, so it must not be reported as entering.
                if (pairs.count(pair) || previousPairs.count(pair))
                    continue;  // one entry per pair, however many contacts
                // The ghost's list comes from overlapping bounding boxes, which is too coarse for
                // a turned box, so the real shapes are tested here.
                if (!touching(ghost, otherObject)) continue;
                pairs.insert(pair);
                enters.push_back({e.token, other->token, e.object, other->object});
            }
        }
        // Replaces the old set even for pairs that gave no event. Whatever was not carried over
        // has ended its visit, without an event of its own.
        previousPairs = std::move(pairs);
        return enters;
    }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

// Covers a world destroyed without onDisable(): the observer's callbacks capture this object and
// must not outlive it. `engine` is null if the world was never enabled.
PhysicsWorld::~PhysicsWorld() {
    if (engine) {
        if (engine->state<EnabledWorld>().world == this) engine->state<EnabledWorld>().world = nullptr;
        if (observerId) engine->stopObserving(observerId);
    }
}

// A world covers its own scene and the persistent scene, so objects of other loaded scenes do not
// enter it.
bool PhysicsWorld::simulates(const GameObject& o) const {
    const Scene& s = o.scene();
    return &s == &gameObject().scene() || &s == &Engine::current().persistentScene();
}

PhysicsWorld* PhysicsWorld::current() {
    return Engine::exists() ? Engine::current().state<EnabledWorld>().world : nullptr;
}

void PhysicsWorld::onEnable() {
    impl->origin = origin;
    impl->world.setGravity(bt(gravity));
    engine = &Engine::current();
    // The world enabled last becomes the current one. onDisable() clears the slot only if it still
    // names this world, so a late disable does not unseat a successor.
    engine->state<EnabledWorld>().world = this;
    // Time left over from before a pause is dropped, not caught up.
    accumulator = 0;
    impl->fullScan = true;
    observerId = Engine::current().observeObjects({
        [this](Component& c) {
            if (simulates(c.gameObject())) impl->markDirty(c.gameObject());
        },
        [this](GameObject& o) { impl->dropObject(o); },
    });
    systemId = Engine::current().addSystem(Engine::Phase::Physics,
                                           [this] { advance(Engine::current().time().deltaTime); });
}

// The entries are kept for a later enable. With the observer gone they can go stale, which is why
// onEnable() asks for a full scan.
void PhysicsWorld::onDisable() {
    if (systemId) Engine::current().removeSystem(systemId);
    systemId = 0;
    if (observerId) Engine::current().stopObserving(observerId);
    observerId = 0;
    impl->dirty.clear();
    if (engine && engine->state<EnabledWorld>().world == this) engine->state<EnabledWorld>().world = nullptr;
}

void PhysicsWorld::onDestroy() {
    for (auto& [key, e] : impl->entries) impl->removeFromWorld(*e);
    impl->entries.clear();
}

void PhysicsWorld::syncObjects() {
    if (impl->fullScan) {
        // What happened while nobody listened: objects gone, objects built.
        impl->fullScan = false;
        impl->dirty.clear();
        // Dead entries go before the scenes are visited, because a new object may sit at a freed
        // address and would be taken for the old one. The token is tested first, since `object`
        // may be followed only while it is alive.
        std::erase_if(impl->entries, [&](auto& kv) {
            Impl::Entry& e = *kv.second;
            if (!e.token.expired() && !e.object->destroyed()) return false;
            impl->removeFromWorld(e);
            return true;
        });
        auto visit = [&](Scene& scene) {
            for (auto& o : scene.objects()) impl->discover(o.get());
        };
        visit(gameObject().scene());
        Scene& kept = Engine::current().persistentScene();
        // If this world lives in the persistent scene itself, that scene has already been visited.
        if (&kept != &gameObject().scene()) visit(kept);
        return;
    }
    // The list is taken over whole, so an object marked during the loop waits for the next call
    // instead of disturbing the iteration. Objects that have gone since being marked are skipped
    // by their token.
    auto dirty = std::move(impl->dirty);
    impl->dirty.clear();
    for (auto& [o, token] : dirty)
        if (!token.expired()) impl->discover(o);
}

void PhysicsWorld::advance(double scaledDelta) {
    syncObjects();
    if (scaledDelta <= 0) return;
    // After a long frame the backlog is capped and the rest of the time is lost, so slow frames
    // cannot pile up more and more steps.
    accumulator = std::min(accumulator + scaledDelta, kMaxCatchUp);
    // Runs whole steps and carries the rest over: 2.5 steps' worth of time runs two and keeps half
    // a step. The small tolerance stops rounding from delaying a step that is due.
    while (accumulator >= kStep - 1e-9) {
        accumulator -= kStep;
        stepOnce();
    }
}

void PhysicsWorld::stepOnce() {
    impl->origin = origin;
    impl->world.setGravity(bt(gravity));
    // Runs over a copy, so a listener may add or remove listeners; one removed during the pass can
    // still be called in it. Listeners come before preStep(), which lets the velocities and poses
    // they set count in this very step.
    for (auto& [id, listener] : std::map(impl->stepListeners)) listener(float(kStep));
    impl->preStep();
    // With 0 substeps Bullet advances once by exactly the time given, without dividing or
    // interpolating it; advance() has already done the dividing.
    impl->world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
    impl->postStep();
    ++steps;
    // Game code reacts here and may hide, move or destroy anything: only tokens are trusted from now on.
    for (auto& enter : impl->collectEnters()) {
        if (enter.triggerToken.expired() || enter.otherToken.expired()) continue;
        if (!enter.trigger->activeInHierarchy()) continue;
        Collider* otherCollider = nullptr;
        // The first enabled solid collider stands for the whole body. If an earlier handler has
        // disabled them all, this visit goes unreported.
        for (Collider* c : enter.other->getComponents<Collider>())
            if (!c->isTrigger && c->enabled()) {
                otherCollider = c;
                break;
            }
        if (!otherCollider) continue;
        std::vector<Component*> targets;
        // A copy of the list, because a handler may add components to the trigger and so
        // invalidate an iteration over the original.
        for (auto& c : enter.trigger->components()) targets.push_back(c.get());
        for (Component* c : targets) {
            // Tested again before each call, since the handler before may have destroyed either
            // object.
            if (enter.triggerToken.expired() || enter.otherToken.expired()) break;
            if (c->isActiveAndEnabled()) c->onTriggerEnter(*otherCollider);
        }
    }
}

// Listeners are called in the order they were added, since ids rise and the map is sorted by them.
// The first id is 1, which leaves 0 free to mean none.
int PhysicsWorld::addStepListener(std::function<void(float)> listener) {
    // Ids are unique across the engine's worlds, so a stale id held for a world that has gone never names
    // another's listener.
    int id = ++Engine::current().state<StepListenerIds>().last;
    impl->stepListeners[id] = std::move(listener);
    return id;
}

void PhysicsWorld::removeStepListener(int id) {
    impl->stepListeners.erase(id);
}

PhysicsWorld::RayHit PhysicsWorld::raycast(const Vec3& from, const Vec3& to) const {
    btVector3 a = bt(from - origin), b = bt(to - origin);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    // Triggers do not stop a ray; static geometry and bodies do.
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger;
    impl->world.rayTest(a, b, cb);
    RayHit hit;
    // A miss returns the RayHit with its default values.
    if (!cb.hasHit()) return hit;
    hit.hit = true;
    hit.point = vec(cb.m_hitPointWorld) + origin;
    hit.normal = vec(cb.m_hitNormalWorld);
    hit.distance = glm::length(hit.point - from);
    if (auto* e = static_cast<Impl::Entry*>(cb.m_collisionObject->getUserPointer())) hit.object = e->object;
    return hit;
}

PhysicsWorld::RayHit PhysicsWorld::sphereCast(const Vec3& from, const Vec3& to, float radius,
                                              float skipThinnerThan) const {
    // Skips the children of compound shapes that are thin posts; Bullet names the child in the shape info.
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        float thin;
        Callback(const btVector3& a, const btVector3& b, float thinBelow)
            : ClosestConvexResultCallback(a, b), thin(thinBelow) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            if (thin > 0 && r.m_localShapeInfo) {
                const btCollisionShape* shape = r.m_hitCollisionObject->getCollisionShape();
                if (shape->isCompound()) {
                    auto* compound = static_cast<const btCompoundShape*>(shape);
                    int child = r.m_localShapeInfo->m_triangleIndex;
                    if (child >= 0 && child < compound->getNumChildShapes()) {
                        const btCollisionShape* c = compound->getChildShape(child);
                        if (c->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                            btVector3 half = static_cast<const btBoxShape*>(c)->getHalfExtentsWithMargin();
                            // Width and depth are measured along the box's own axes and the height
                            // is ignored. With a limit of 0.3, a post of 0.2 by 0.2 is passed,
                            // while a wall of 0.2 by 4 still stops the sphere. Returning without
                            // calling the base class leaves the closest hit as it was, so things
                            // behind the post can still be found.
                            if (2 * half.x() < thin && 2 * half.z() < thin) return 1;
                        }
                    }
                }
            }
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    RayHit hit;
    btVector3 a = bt(from - origin), b = bt(to - origin);
    // A sweep shorter than about 0.00001 has no usable direction and counts as a miss.
    if ((b - a).length2() < 1e-10f) return hit;
    btSphereShape sphere(radius);
    btTransform ta, tb;
    ta.setIdentity();
    tb.setIdentity();
    ta.setOrigin(a);
    tb.setOrigin(b);
    Callback cb(a, b, skipThinnerThan);
    cb.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    // The sweep meets static geometry alone; bodies and triggers do not block it.
    cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
    impl->world.convexSweepTest(&sphere, ta, tb, cb);
    if (!cb.hasHit()) return hit;
    hit.hit = true;
    hit.distance = glm::length(to - from) * float(cb.m_closestHitFraction);
    // This is the centre of the sphere when it touches, not the point of contact: a sweep of
    // length 10 stopped at fraction 0.25 gives the place 2.5 along the line.
    hit.point = from + (to - from) * float(cb.m_closestHitFraction);
    hit.normal = vec(cb.m_hitNormalWorld);
    if (auto* e = static_cast<Impl::Entry*>(cb.m_hitCollisionObject->getUserPointer()))
        hit.object = e->object;
    return hit;
}

Vec3 PhysicsWorld::pushOut(const Vec3& centre, float radius) const {
    // Sphere against the boxes of the static objects, worked out here: Bullet's contact test would build a
    // collision algorithm for every child of the city's compound on each call.
    btVector3 c = bt(centre - origin);
    btVector3 push(0, 0, 0);
    auto againstBox = [&](const btTransform& frame, const btBoxShape& box) {
        // In the box's own frame its sides follow the axes, so clamping each coordinate gives the
        // nearest point of the box.
        btVector3 local = frame.invXform(c);
        btVector3 half = box.getHalfExtentsWithMargin();
        btVector3 closest(std::clamp(local.x(), -half.x(), half.x()),
                          std::clamp(local.y(), -half.y(), half.y()),
                          std::clamp(local.z(), -half.z(), half.z()));
        btVector3 d = local - closest;
        float dist = float(d.length());
        if (dist >= radius) return;
        btVector3 step;
        if (dist > 1e-5f) {
            // Pushes by what is missing to the radius: with a half extent of 1, a centre at local
            // x = 1.3 and a radius of 0.5, the distance is 0.3 and the push 0.2. The division
            // needs the lower bound tested above.
            step = d / dist * (radius - dist);
        } else {  // the centre is inside: out through the nearest face
            int axis = 0;
            float best = 1e30f;
            for (int i = 0; i < 3; ++i) {
                float depth = float(half[i] - std::abs(local[i]));
                if (depth < best) {
                    best = depth;
                    axis = i;
                }
            }
            step.setZero();
            // Out to the face and then a full radius beyond: at local x = 0.8 in a half extent of
            // 1, with a radius of 0.5, the push is 0.2 + 0.5 = 0.7.
            step[axis] = (local[axis] >= 0 ? 1 : -1) * (best + radius);
        }
        // A push is a direction, so it is rotated back to the world but not shifted.
        step = frame.getBasis() * step;
        // Keeps the larger push on each axis instead of adding them up. Two boxes that form one
        // flat wall and each ask for 0.2 then move the sphere by 0.2, not 0.4.
        for (int i = 0; i < 3; ++i)
            if (std::abs(step[i]) > std::abs(push[i])) push[i] = step[i];
    };
    for (const auto& [key, e] : impl->entries) {
        if (e->kind != Kind::Static || !e->inWorld) continue;
        const btTransform& world = e->collisionObject->getWorldTransform();
        const btCollisionShape* shape = e->collisionObject->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            againstBox(world, *static_cast<const btBoxShape*>(shape));
            continue;
        }
        if (!shape->isCompound()) continue;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        auto visit = [&](int i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (child->getShapeType() == BOX_SHAPE_PROXYTYPE)
                againstBox(world * compound->getChildTransform(i), *static_cast<const btBoxShape*>(child));
        };
        if (const btDbvt* tree = compound->getDynamicAabbTree()) {
            struct Collect : btDbvt::ICollide {
                std::vector<int> hits;
                void Process(const btDbvtNode* leaf) override { hits.push_back(leaf->dataAsInt); }
            } collect;
            btVector3 local = world.invXform(c);
            // The tree is in the compound's frame, so the centre is brought there too. The search
            // volume is a cube around the sphere and may find boxes it misses; againstBox() sorts
            // those out by distance.
            btDbvtVolume volume = btDbvtVolume::FromCR(local, radius);
            tree->collideTV(tree->m_root, volume, collect);
            for (int i : collect.hits) visit(i);
        } else {
            for (int i = 0; i < compound->getNumChildShapes(); ++i) visit(i);
        }
    }
    return vec(push);
}

// The pointer is borrowed and does not last: buildSolid() replaces the body when its shape
// changes, so it should be fetched anew rather than stored.
void* PhysicsWorld::bulletBody(const GameObject& object) const {
    auto it = impl->entries.find(&object);
    if (it == impl->entries.end() || it->second->kind != Kind::Body || !it->second->inWorld) return nullptr;
    if (it->second->token.expired()) return nullptr;
    return it->second->body();
}

// Brings a move made by game code to Bullet at once instead of at the next step, and brings a body
// to rest. An object without an entry is left alone.
void PhysicsWorld::teleport(GameObject& object) {
    auto it = impl->entries.find(&object);
    if (it == impl->entries.end()) return;
    Impl::Entry& e = *it->second;
    const Transform& t = object.transform();
    e.collisionObject->setWorldTransform(impl->toBullet(t));
    if (e.kind == Kind::Body) {
        btRigidBody* body = e.body();
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        auto* rb = object.getComponent<RigidBody>();
        rb->velocity = Vec3(0);
        rb->angularVelocity = Vec3(0);
        e.lastVelocity = Vec3(0);
    }
    // Recording the pose as agreed keeps the next preStep() from taking it for another move, so a
    // velocity set after this call survives.
    e.lastPosition = t.position();
    e.lastRotation = t.rotation();
}

int PhysicsWorld::bodiesInWorld() const {
    int n = 0;
    // Counts every entry in the world, static objects and triggers included.
    for (auto& [key, e] : impl->entries) n += e->inWorld;
    return n;
}

}  // namespace platform
