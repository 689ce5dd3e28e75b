/*
 * Simulates an engine's scene objects with Bullet and reports triggers, collisions and ray hits
 * back. Components register per object id in an Entry; additions and changes mark it dirty, and
 * flush rebuilds its Proxy objects before the next step or raycast. A step takes in moved
 * transforms, integrates forces itself, lets Bullet solve, writes poses back, then compares
 * touching pairs with the previous step's to send events. Pairs are named by collider serials, not
 * pointers, because callbacks may remove colliders. An entry with a body keeps the rigid one as
 * its first proxy.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Contact points further apart than this are near misses Bullet keeps for later, not touches.
constexpr btScalar TOUCH_DISTANCE = 0.01f;

// Function-local, so the map exists before its first use whatever the order of static
// initialisation. It doesn't own the worlds; PhysicsWorld's constructor and destructor put in and
// take out the pointers.
std::unordered_map<const Engine*, PhysicsWorld*>& worldsByEngine() {
    static std::unordered_map<const Engine*, PhysicsWorld*> worlds;
    return worlds;
}

btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// glm::quat's constructor takes w first and btQuaternion's takes it last, so the identity goes
// over as (0, 0, 0, 1).
btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Compares bytes, so a difference without meaning, such as 0 against -0, also counts as a change;
// that merely costs one more pose refresh.
bool sameMatrix(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0; }

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

}  // namespace

// One Bullet collision object: a static collider, a body (with the collider carrying its mass,
// if any), or a further collider following a body.
struct Proxy {
    // Null for a body without a collider fit to carry its mass; such a proxy takes part in no
    // trigger or collision event, and rays pass it by.
    Collider* collider = nullptr;
    PhysicsBody* body = nullptr;
    // Set on the further colliders of a body, which take their pose from the rigid body after a
    // step and don't count as dynamic.
    bool follower = false;
    // The collider's registration number, or 0 without a collider; numbering starts at 1, so 0
    // names no collider.
    std::uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCompoundShape> offsetShape;
    // Declared after the shapes so that it is destroyed before them, since a Bullet object holds a
    // raw pointer to its shape.
    std::unique_ptr<btCollisionObject> object;
    // The same object seen as a btRigidBody, or null for a plain collision object; the field above
    // owns it.
    btRigidBody* rigid = nullptr;
    // Transform matrix last passed to Bullet. It starts with NaN on the diagonal, which no finite
    // matrix equals, so an unsynced proxy counts as moved.
    glm::mat4 synced{std::nanf("")};
    glm::vec3 scale{1.0f};
    // Pose at the previous step, from which a kinematic body's velocity is worked out. It is kept
    // apart from synced because a raycast updates synced between steps and would otherwise swallow
    // part of the movement.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBeforeStep{0.0f};
    btTransform poseBeforeStep = btTransform::getIdentity();
    // Radius of the sphere that collectSwept moves along the step's path; 0 means no sweep.
    float sweepRadius = 0.0f;

    SceneObject& sceneObject() const { return collider ? collider->sceneObject() : body->sceneObject(); }
    bool dynamicBody() const { return body && !follower && !body->isKinematic(); }
};

namespace {

// Reads the back pointer that rebuild stores in each Bullet object it makes.
Proxy* proxyOf(const btCollisionObject* object) { return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr; }

// Once installed, this replaces Bullet's own group and mask test, which is why that test is
// repeated here. A body with detectCollisions off has mask 0 and so fails it against every
// partner.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const Proxy* pa = proxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const Proxy* pb = proxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (!pa || !pb) return false;
        // Static colliders never meet each other, nor does an object meet itself.
        if (!pa->body && !pb->body) return false;
        // This also keeps a rigid body from colliding with its own followers, which share its
        // pose.
        if (&pa->sceneObject() == &pb->sceneObject()) return false;
        return true;
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    // The base class's group and mask test isn't called, so the collider, its trigger setting and
    // its layer alone decide.
    bool needsCollision(btBroadphaseProxy* p) const override {
        const Proxy* proxy = proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (!proxy || !proxy->collider) return false;
        if (!triggers && proxy->collider->isTrigger()) return false;
        return layerInMask(proxy->collider->sceneObject().layer(), mask);
    }
    LayerMask mask;
    bool triggers;
};

// Every trigger volume a fast body's sweep touches.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const Proxy* self) : self(self) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const Proxy* proxy = proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        return proxy && proxy != self && proxy->collider && proxy->collider->isTrigger() &&
               &proxy->sceneObject() != &self->sceneObject();
    }
    // Returning the unchanged fraction keeps the sweep at full length, so volumes behind the first
    // hit are reported too. If Bullet reports several hits on one volume, collectSwept drops the
    // repeats.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (const Proxy* proxy = proxyOf(result.m_hitCollisionObject)) hits.emplace_back(result.m_hitFraction, proxy);
        return m_closestHitFraction;
    }
    const Proxy* self;
    std::vector<std::pair<btScalar, const Proxy*>> hits;
};

// A touching pair as seen by the collider with the lower serial. The Proxy pointers hold only
// until the next rebuild, so deliver doesn't follow them.
struct ContactInfo {
    const Proxy* first = nullptr;
    const Proxy* second = nullptr;
    Collision seenByFirst;
};

}  // namespace

// Holds the Bullet objects and the bookkeeping behind the public class. The Bullet world takes
// pointers to the configuration, dispatcher, broadphase and solver, so these are declared before
// it and outlive it.
struct PhysicsWorld::Impl {
    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    glm::vec3 gravity;
    std::uint64_t steps = 0;
    std::uint64_t lastSerial = 0;

    // Registered colliders and bodies by object, in order of registration.
    struct Entry {
        // Null when the object has colliders only, which then become static.
        PhysicsBody* body = nullptr;
        std::vector<Collider*> colliders;
        // With a body, the front one is its rigid body; syncFromScene, writeBack and collectSwept
        // rely on that.
        std::vector<std::unique_ptr<Proxy>> proxies;
        bool dirty = true;
    };
    std::map<std::uint64_t, Entry> entries;  // by object id: a stable, creation-ordered walk
    // The same walk, flat, and the entries with a body; remade when entries come or go.
    struct WalkItem {
        std::uint64_t id;
        // Pointers into the entry, good until its proxies are rebuilt; whatever adds, rebuilds or
        // erases entries has to set walkStale.
        Entry* entry;
        Proxy* first;
        const Transform* transform;
    };
    std::vector<WalkItem> walk;
    std::vector<Entry*> bodyWalk;
    bool walkStale = true;

    // Leaves out entries whose proxies haven't been built yet, so a flush should come first.
    // Because a flush makes the walk stale, this has to be called again after one.
    void refreshWalk() {
        if (!walkStale) return;
        walkStale = false;
        walk.clear();
        bodyWalk.clear();
        for (auto& [id, entry] : entries) {
            if (entry.proxies.empty()) continue;
            Proxy* first = entry.proxies.front().get();
            walk.push_back({id, &entry, first, &first->sceneObject().transform()});
            if (entry.body) bodyWalk.push_back(&entry);
        }
    }
    // This map and the next are each other's inverse. A collider gets a new serial at each
    // registration, so a pair key from before its removal can't match it after its return.
    std::unordered_map<const Collider*, std::uint64_t> serials;
    std::unordered_map<std::uint64_t, Collider*> colliderBySerial;
    // Ids and not pointers, so an object whose entry is gone by the time of the flush is just
    // skipped. Repeats are allowed.
    std::vector<std::uint64_t> dirtyObjects;

    // Pairs as of the last step, against which deliver finds what is new and which triggers are
    // over.
    std::set<PairKey> triggerPairs;
    std::set<PairKey> contactPairs;

    Impl(Engine& e, const PhysicsWorldDef& def) : engine(e), gravity(def.gravity) {
        // Gravity stays out of Bullet: integrate adds it per body, so that the useGravity_ setting
        // and drag apply to it.
        world.setGravity(btVector3(0, 0, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // A step then refreshes the bounds of active objects only, so a moved static one needs the
        // updateSingleAabb call in syncFromScene.
        world.setForceUpdateAllAabbs(false);
    }

    // Objects have to leave the Bullet world while it still exists, and the members are destroyed
    // only after this body has run.
    ~Impl() {
        for (auto& [id, entry] : entries) destroyProxies(entry);
    }

    // Makes an entry when the object has none, which is why the walk becomes stale.
    Entry& entryFor(SceneObject& object) {
        walkStale = true;
        return entries[object.id()];
    }

    void markDirty(SceneObject& object) {
        Entry& entry = entryFor(object);
        if (!entry.dirty) {
            entry.dirty = true;
        }
        dirtyObjects.push_back(object.id());
    }

    // The Bullet world keeps raw pointers, so each object is removed from it before clear frees
    // them. Removal also discards Bullet's contacts for the object.
    void destroyProxies(Entry& entry) {
        for (auto& proxy : entry.proxies) {
            if (proxy->rigid) {
                world.removeRigidBody(proxy->rigid);
            } else {
                world.removeCollisionObject(proxy->object.get());
            }
        }
        entry.proxies.clear();
    }

    void flush() {
        if (dirtyObjects.empty()) return;
        // Swapped out first, so that the member list is empty and ready for new ids. Sorting and
        // unique turn {5, 2, 5} into {2, 5}, so each object is rebuilt once, in id order.
        std::vector<std::uint64_t> ids;
        ids.swap(dirtyObjects);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (std::uint64_t id : ids) {
            auto it = entries.find(id);
            if (it == entries.end()) continue;
            rebuild(it->second);
            if (!it->second.body && it->second.colliders.empty()) entries.erase(it);
        }
        walkStale = true;
    }

    // Bakes the scale into the shape, since a Bullet pose carries none. The proxy owns what
    // createShape returns; a null result or a missing collider gives an empty shape, because a
    // Bullet object needs some shape.
    void makeShape(Proxy& proxy, const glm::vec3& scale) {
        proxy.scale = scale;
        proxy.shape.reset(proxy.collider ? proxy.collider->createShape(scale) : nullptr);
        if (!proxy.shape) proxy.shape = std::make_unique<btEmptyShape>();
        proxy.offsetShape.reset();
        const glm::vec3 offset = proxy.collider ? proxy.collider->center() * scale : glm::vec3(0.0f);
        // A Bullet shape sits at its object's origin, so an off-centre collider is wrapped in a
        // compound with one child. With center (0, 1, 0) and scale (2, 2, 2) the child sits at (0,
        // 2, 0). The compound doesn't own the child; proxy.shape does.
        if (offset != glm::vec3(0.0f)) {
            proxy.offsetShape = std::make_unique<btCompoundShape>(false, 1);
            btTransform local;
            local.setIdentity();
            local.setOrigin(toBt(offset));
            proxy.offsetShape->addChildShape(local, proxy.shape.get());
        }
    }

    btCollisionShape* shapeOf(const Proxy& proxy) const {
        return proxy.offsetShape ? static_cast<btCollisionShape*>(proxy.offsetShape.get()) : proxy.shape.get();
    }

    // Leaves out the scale, which makeShape handles, and normalises the rotation because Bullet
    // works with unit quaternions.
    static btTransform poseOf(const Transform& t) {
        btTransform pose;
        pose.setOrigin(toBt(t.position()));
        pose.setRotation(toBt(glm::normalize(t.rotation())));
        return pose;
    }

    // Mask 0 keeps the object in the world, so a body still moves, but PairFilter then rejects its
    // pairs.
    void addToWorld(Proxy& proxy) {
        const bool detect = !proxy.body || proxy.body->detectCollisions();
        const int group = 1;
        const int mask = detect ? -1 : 0;
        if (proxy.rigid) {
            world.addRigidBody(proxy.rigid, group, mask);
        } else {
            world.addCollisionObject(proxy.object.get(), group, mask);
        }
    }

    void setMassProperties(Proxy& proxy) {
        btRigidBody& rigid = *proxy.rigid;
        PhysicsBody& body = *proxy.body;
        // With mass 0 Bullet treats the body as immovable by forces and contacts; its transform
        // alone moves it.
        if (body.isKinematic()) {
            rigid.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // Without a collider the inertia stays zero, which Bullet turns into a zero inverse
            // inertia, so torque leaves the body's spin unchanged.
            if (proxy.collider) shapeOf(proxy)->calculateLocalInertia(body.mass(), inertia);
            rigid.setMassProps(body.mass(), inertia);
        }
        rigid.updateInertiaTensor();
    }

    // Throws away the object's proxies and makes them anew from the present component settings and
    // transform. Serials are kept, so pairs that stay in touch don't count as new afterwards.
    void rebuild(Entry& entry) {
        entry.dirty = false;
        walkStale = true;
        destroyProxies(entry);
        if (entry.colliders.empty() && !entry.body) return;
        SceneObject& object = entry.body ? entry.body->sceneObject() : entry.colliders.front()->sceneObject();
        const Transform& t = object.transform();
        const glm::vec3 scale = t.lossyScale();
        const btTransform pose = poseOf(t);

        // The first solid collider able to carry mass shapes the rigid body, and the others become
        // followers. If there is none, the body moves with an empty shape and default friction and
        // bounce.
        Collider* primary = nullptr;
        if (entry.body) {
            for (Collider* c : entry.colliders) {
                if (!c->isTrigger() && c->canCarryMass()) {
                    primary = c;
                    break;
                }
            }
            auto proxy = std::make_unique<Proxy>();
            proxy->collider = primary;
            proxy->body = entry.body;
            proxy->serial = primary ? serials[primary] : 0;
            makeShape(*proxy, scale);
            btRigidBody::btRigidBodyConstructionInfo info(entry.body->mass(), nullptr, shapeOf(*proxy));
            info.m_startWorldTransform = pose;
            info.m_linearDamping = 0;
            info.m_angularDamping = 0;
            info.m_friction = primary ? primary->friction() : 0.6f;
            info.m_restitution = primary ? primary->bounciness() : 0.0f;
            auto rigid = std::make_unique<btRigidBody>(info);
            proxy->rigid = rigid.get();
            proxy->object = std::move(rigid);
            btRigidBody& r = *proxy->rigid;
            // The Proxy lives on the heap, so this pointer stays right when the unique_ptr moves
            // into the vector.
            r.setUserPointer(proxy.get());
            // Bodies don't fall asleep, so velocities and forces set by code act without waking
            // them first.
            r.setActivationState(DISABLE_DEACTIVATION);
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
            int flags = r.getCollisionFlags();
            if (entry.body->isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (!primary) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            r.setCollisionFlags(flags);
            r.setInterpolationWorldTransform(pose);
            setMassProperties(*proxy);
            if (primary && !entry.body->isKinematic()) {
                // Swept against the world whenever a step moves it more than about its own size.
                btVector3 lo, hi;
                proxy->shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 half = (hi - lo) * 0.5f;
                // The lower limit keeps both values above 0 for flat shapes. Bounds with half
                // sizes 0.5, 0.5 and 0.05 give a motion threshold of 0.025 and a sweep radius of
                // 0.045.
                const btScalar smallest = std::max<btScalar>(std::min({half.x(), half.y(), half.z()}), 1e-3f);
                r.setCcdMotionThreshold(smallest * 0.5f);
                r.setCcdSweptSphereRadius(smallest * 0.9f);
                proxy->sweepRadius = smallest * 0.9f;
            }
            // Carried over from the component, so a rebuild in mid-flight doesn't stop the body.
            r.setLinearVelocity(toBt(entry.body->velocity()));
            r.setAngularVelocity(toBt(entry.body->angularVelocity()));
            proxy->synced = t.localToWorldMatrix();
            proxy->lastPosition = t.position();
            proxy->lastRotation = t.rotation();
            addToWorld(*proxy);
            entry.proxies.push_back(std::move(proxy));
        }
        for (Collider* c : entry.colliders) {
            if (c == primary) continue;
            auto proxy = std::make_unique<Proxy>();
            proxy->collider = c;
            proxy->body = entry.body;
            // Colliders without a body become static objects; those beside a body become kinematic
            // ones that are moved along with it.
            proxy->follower = entry.body != nullptr;
            proxy->serial = serials[c];
            makeShape(*proxy, scale);
            proxy->object = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *proxy->object;
            o.setCollisionShape(shapeOf(*proxy));
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            o.setUserPointer(proxy.get());
            o.setFriction(c->friction());
            o.setRestitution(c->bounciness());
            // Static ones sleep so that Bullet leaves their bounds alone; a move refreshes them.
            o.setActivationState(proxy->follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            int flags = proxy->follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            // A trigger still gets contact points, which collect reads, but the solver doesn't
            // push anything because of them.
            if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setCollisionFlags(flags);
            proxy->synced = t.localToWorldMatrix();
            addToWorld(*proxy);
            entry.proxies.push_back(std::move(proxy));
        }
    }

    // Takes in transforms that code moved since the last look. Inside a step, kinematic bodies
    // also learn their velocity from the movement since the previous step.
    void syncFromScene(float stepSeconds) {
        bool rebuilt = false;
        refreshWalk();
        for (const WalkItem& item : walk) {
            Entry& entry = *item.entry;
            const std::uint64_t id = item.id;
            const Transform& t = *item.transform;
            const glm::mat4& m = t.localToWorldMatrix();
            Proxy& first = *item.first;
            // This comes before the unchanged check below, so a kinematic body that stops moving
            // gets velocity zero. A raycast passes 0 seconds and leaves the velocities alone.
            if (stepSeconds > 0.0f && first.rigid && entry.body->isKinematic()) {
                const glm::vec3 position = t.position();
                const glm::quat rotation = t.rotation();
                entry.body->velocity_ = (position - first.lastPosition) / stepSeconds;
                glm::quat turn = rotation * glm::inverse(first.lastRotation);
                // A quaternion and its negation are the same rotation; the one with w of at least
                // 0 describes the shorter way round.
                if (turn.w < 0.0f) turn = -turn;
                // w is the cosine of half the angle: 0.7071 gives about 1.571 radians, which over
                // a step of 0.02 seconds is about 78.5 radians per second. The clamp keeps
                // rounding from taking w outside the range of acos.
                const float angle = 2.0f * std::acos(std::clamp(turn.w, -1.0f, 1.0f));
                const glm::vec3 axis(turn.x, turn.y, turn.z);
                // The axis shrinks to nothing when there is hardly a turn, so its length is
                // checked before dividing by it.
                const float axisLength = glm::length(axis);
                entry.body->angularVelocity_ =
                    axisLength > 1e-6f ? axis / axisLength * (angle / stepSeconds) : glm::vec3(0.0f);
                first.lastPosition = position;
                first.lastRotation = rotation;
            }
            if (sameMatrix(m, first.synced)) continue;
            const glm::vec3 scale = t.lossyScale();
            // A new scale needs new shapes. first.scale is the one the shape was built with, so
            // small changes add up until they pass the limit.
            if (glm::any(glm::greaterThan(glm::abs(scale - first.scale), glm::vec3(1e-5f)))) {
                entry.dirty = true;
                dirtyObjects.push_back(id);
                rebuilt = true;
                continue;
            }
            const btTransform pose = poseOf(t);
            for (auto& proxy : entry.proxies) {
                proxy->object->setWorldTransform(pose);
                // Bullet works out a kinematic rigid body's velocity from the gap between its
                // interpolation and world transforms during the step. Setting both here would make
                // a moving platform look at rest to what it touches.
                if (!proxy->rigid || !proxy->body->isKinematic()) proxy->object->setInterpolationWorldTransform(pose);
                proxy->synced = m;
                if (proxy->object->isStaticObject()) world.updateSingleAabb(proxy->object.get());
            }
        }
        // Left until after the loop, because a rebuild frees the proxies that the walk points at.
        if (rebuilt) flush();
    }

    // Does the velocity part of the step in place of Bullet, then hands over the result; Bullet
    // still moves the body and resolves its contacts. A dynamic body needs a non-zero mass here.
    void integrate(Proxy& proxy, float dt) {
        PhysicsBody& b = *proxy.body;
        btRigidBody& rigid = *proxy.rigid;
        glm::vec3 v = b.velocity_;
        v += (b.force_ / b.mass_ + b.acceleration_ + (b.useGravity_ ? gravity : glm::vec3(0.0f))) * dt;
        // For a drag of 0 or more, this division slows the motion but can't reverse it, however
        // large the drag: 10 with drag 1 and dt 0.02 becomes about 9.8.
        v *= 1.0f / (1.0f + b.drag_ * dt);

        // World inertia depends on the rotation, which syncFromScene may just have changed.
        rigid.updateInertiaTensor();
        const btVector3 angularImpulse = toBt(b.torque_ * dt + b.angularImpulse_);
        // Torque and angular impulse go through the inertia tensor, while angular acceleration and
        // velocity change act alike on bodies of any mass.
        glm::vec3 w = b.angularVelocity_ + toGlm(rigid.getInvInertiaTensorWorld() * angularImpulse) +
                      b.angularAcceleration_ * dt + b.angularVelocityChange_;
        w *= 1.0f / (1.0f + b.angularDrag_ * dt);
        const float spin = glm::length(w);
        // Scales the vector and so keeps its axis: a spin of 14 with a limit of 7 is halved.
        if (spin > b.maxAngularVelocity_ && spin > 0.0f) w *= b.maxAngularVelocity_ / spin;

        // The gathered input acts for one step; what code adds afterwards counts for the next.
        b.force_ = b.acceleration_ = b.torque_ = b.angularAcceleration_ = b.angularImpulse_ =
            b.angularVelocityChange_ = glm::vec3(0.0f);
        b.velocity_ = v;
        b.angularVelocity_ = w;
        rigid.setLinearVelocity(toBt(v));
        rigid.setAngularVelocity(toBt(w));
    }

    void writeBack(Entry& entry) {
        Proxy& first = *entry.proxies.front();
        // A kinematic body is driven by its transform, so there is nothing to bring back.
        if (!first.rigid || entry.body->isKinematic()) return;
        const btTransform& pose = first.rigid->getWorldTransform();
        Transform& t = entry.body->sceneObject().transform();
        t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        entry.body->velocity_ = toGlm(first.rigid->getLinearVelocity());
        entry.body->angularVelocity_ = toGlm(first.rigid->getAngularVelocity());
        // Read after the transform was set and stored as synced, so the next syncFromScene doesn't
        // take this pose for a move by code.
        const glm::mat4& m = t.localToWorldMatrix();
        first.synced = m;
        for (std::size_t i = 1; i < entry.proxies.size(); ++i) {
            Proxy& follower = *entry.proxies[i];
            // Bullet doesn't move followers, so they take the new pose here, before collectSwept
            // tests overlaps.
            follower.object->setWorldTransform(pose);
            follower.object->setInterpolationWorldTransform(pose);
            follower.synced = m;
        }
    }

    // Puts the lower serial first, so 7 with 3 and 3 with 7 both give {3, 7} and name the same
    // pair.
    static PairKey keyOf(const Proxy& a, const Proxy& b) {
        return a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
    }

    // Sorts the contacts left by the last Bullet step into trigger pairs and collisions. A trigger
    // on either side makes it a trigger pair.
    void collect(std::set<PairKey>& triggers, std::map<PairKey, ContactInfo>& contacts) {
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const int points = manifold->getNumContacts();
            if (points == 0) continue;
            const Proxy* a = proxyOf(manifold->getBody0());
            const Proxy* b = proxyOf(manifold->getBody1());
            if (!a || !b || !a->collider || !b->collider) continue;
            int deepest = -1;
            // Distances are negative in penetration. With 0.02, -0.003 and 0.004, the first is
            // over the limit, the second is taken and the third is less deep, so the second point
            // stands for the contact.
            btScalar depth = TOUCH_DISTANCE;
            for (int p = 0; p < points; ++p) {
                const btScalar d = manifold->getContactPoint(p).getDistance();
                if (d <= depth) {
                    depth = d;
                    deepest = p;
                }
            }
            if (deepest < 0) continue;
            const PairKey key = keyOf(*a, *b);
            if (a->collider->isTrigger() || b->collider->isTrigger()) {
                triggers.insert(key);
                continue;
            }
            // One side must be the rigid proxy of a non-kinematic body; followers don't count.
            // Trigger pairs were taken above without this condition.
            if (!a->dynamicBody() && !b->dynamicBody()) continue;
            // If a pair has several manifolds, the first one read supplies the point and normal.
            if (contacts.count(key)) continue;
            const btManifoldPoint& point = manifold->getContactPoint(deepest);
            ContactInfo info;
            const bool aFirst = a->serial == key.first;
            info.first = aFirst ? a : b;
            info.second = aFirst ? b : a;
            info.seenByFirst.point = toGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normal = toGlm(point.m_normalWorldOnB);
            // Flipped when needed, so that it points towards the pair's first collider.
            info.seenByFirst.normal = aFirst ? normal : -normal;
            // Taken from before the Bullet step, since by now the solver has already changed the
            // velocities at the contact.
            info.seenByFirst.relativeVelocity = info.first->velocityBeforeStep - info.second->velocityBeforeStep;
            contacts.emplace(key, info);
        }
    }

    // Asks Bullet for fresh contacts at the present poses, with the same touch limit as collect,
    // because the step's manifolds were made before the bodies moved.
    bool overlaps(const Proxy& a, const Proxy& b) {
        struct Touch : btCollisionWorld::ContactResultCallback {
            bool touching = false;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (point.getDistance() <= TOUCH_DISTANCE) touching = true;
                return 0;
            }
        } touch;
        world.contactPairTest(a.object.get(), b.object.get(), touch);
        return touch.touching;
    }

    // A fast body can cross a thin trigger volume between two steps; its sweep finds those.
    // Crossed volumes come in the order the body met them (a goal's front pane before its main one).
    using Crossed = std::vector<std::pair<btScalar, PairKey>>;
    void collectSwept(std::set<PairKey>& triggers, Crossed& crossed) {
        for (Entry* entryPointer : bodyWalk) {
            Entry& entry = *entryPointer;
            if (entry.proxies.empty()) continue;
            const Proxy& p = *entry.proxies.front();
            // Leaves out bodies without a mass-carrying collider, kinematic ones, whose radius
            // stays 0, and those with detection off.
            if (!p.rigid || !p.collider || p.sweepRadius <= 0.0f || !entry.body->detectCollisions()) continue;
            const btTransform& from = p.poseBeforeStep;
            const btTransform& to = p.rigid->getWorldTransform();
            // Both sides are squared. The limit is the motion threshold set in rebuild: at 0.025,
            // a move of 0.02 is left to the ordinary contacts and one of 0.5 is swept.
            if ((to.getOrigin() - from.getOrigin()).length2() <= p.rigid->getCcdSquareMotionThreshold()) continue;
            btSphereShape sphere(p.sweepRadius);
            SweepCallback sweep(&p);
            world.convexSweepTest(&sphere, from, to, sweep);
            for (const auto& [fraction, hit] : sweep.hits) {
                const PairKey key = keyOf(p, *hit);
                // One that the body ends inside is entered by the next step's contacts instead.
                if (!triggers.count(key) && !overlaps(p, *hit)) crossed.emplace_back(fraction, key);
            }
        }
        // The fraction tells how far along its path for this step a body was, so 0.2 comes before
        // 0.7 across different bodies too. Ties keep the order of the walk.
        std::stable_sort(crossed.begin(), crossed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Keeps the earliest crossing of each pair. The set is captured by reference because
        // remove_if may copy the lambda, and the copies have to share it.
        std::set<PairKey> seen;
        crossed.erase(std::remove_if(crossed.begin(), crossed.end(), [&](const auto& c) { return !seen.insert(c.second).second; }),
                      crossed.end());
    }

    // Compares this step's pairs with the stored ones and calls the engine in the order exits,
    // enters, crossings, collisions.
    void deliver(const std::set<PairKey>& newTriggers, const Crossed& crossed,
                 const std::map<PairKey, ContactInfo>& newContacts) {
        // With {1,2} and {1,3} stored and {1,3} and {2,4} found now, {1,2} exits and {2,4} enters.
        // set_difference needs sorted input, which std::set gives.
        std::vector<PairKey> exits, enters;
        std::set_difference(triggerPairs.begin(), triggerPairs.end(), newTriggers.begin(), newTriggers.end(),
                            std::back_inserter(exits));
        std::set_difference(newTriggers.begin(), newTriggers.end(), triggerPairs.begin(), triggerPairs.end(),
                            std::back_inserter(enters));
        std::vector<PairKey> touches;
        for (const auto& [key, info] : newContacts) {
            if (!contactPairs.count(key)) touches.push_back(key);
        }
        // Stored before the first callback, so that a collider removed by one has its pairs
        // dropped from the new state by forgetPairs. The loops below run over local lists and
        // parameters, which such a removal doesn't change.
        triggerPairs = newTriggers;
        contactPairs.clear();
        for (const auto& [key, info] : newContacts) contactPairs.insert(key);

        // Callbacks may disable or destroy colliders: each pair is looked up again before use.
        auto colliders = [&](const PairKey& key, Collider*& a, Collider*& b) {
            auto ia = colliderBySerial.find(key.first);
            auto ib = colliderBySerial.find(key.second);
            if (ia == colliderBySerial.end() || ib == colliderBySerial.end()) return false;
            a = ia->second;
            b = ib->second;
            return true;
        };
        Collider* a = nullptr;
        Collider* b = nullptr;
        for (const PairKey& key : exits) {
            if (colliders(key, a, b)) engine.deliverTriggerExit(a->sceneObject(), b->sceneObject(), a, b);
        }
        for (const PairKey& key : enters) {
            if (colliders(key, a, b)) engine.deliverTriggerEnter(a->sceneObject(), b->sceneObject(), a, b);
        }
        // A crossed volume gets its enter and exit together and isn't put into triggerPairs, so
        // the next step sends no further exit for it.
        for (const auto& [fraction, key] : crossed) {
            if (triggerPairs.count(key)) continue;
            if (colliders(key, a, b)) engine.deliverTriggerEnter(a->sceneObject(), b->sceneObject(), a, b);
            if (colliders(key, a, b)) engine.deliverTriggerExit(a->sceneObject(), b->sceneObject(), a, b);
        }
        for (const PairKey& key : touches) {
            if (!colliders(key, a, b)) continue;
            // Serial order makes a the first collider, so point, normal and velocity are as a sees
            // them. The partner comes from the fresh lookup, as an earlier callback may have freed
            // the proxies in ContactInfo.
            Collision seen = newContacts.at(key).seenByFirst;
            seen.other = &b->sceneObject();
            seen.otherCollider = b;
            engine.deliverCollisionEnter(a->sceneObject(), b->sceneObject(), seen, a);
        }
    }

    // Drops a leaving collider's pairs from the stored state, so deliver sends no exit for them
    // later. If the collider is added back while still overlapping, that counts as a new enter.
    void forgetPairs(std::uint64_t serial) {
        auto drop = [serial](std::set<PairKey>& pairs) {
            for (auto it = pairs.begin(); it != pairs.end();) {
                it = (it->first == serial || it->second == serial) ? pairs.erase(it) : std::next(it);
            }
        };
        drop(triggerPairs);
        drop(contactPairs);
    }

    // Pending rebuilds and moved transforms come first, so that Bullet starts from the scene's
    // present state. Events go last, when transforms and velocities already hold the results and
    // callbacks may change the scene.
    void step(float dt) {
        flush();
        syncFromScene(dt);
        // syncFromScene may have rebuilt entries, which leaves bodyWalk out of date.
        refreshWalk();
        for (Entry* entry : bodyWalk) {
            for (auto& proxy : entry->proxies) {
                proxy->velocityBeforeStep = proxy->body ? proxy->body->velocity() : glm::vec3(0.0f);
                proxy->poseBeforeStep = proxy->object->getWorldTransform();
                if (proxy->rigid && proxy->dynamicBody()) integrate(*proxy, dt);
            }
        }
        // With 0 sub-steps allowed, Bullet advances by dt in one go and carries no leftover time
        // to the next call.
        world.stepSimulation(dt, 0, dt);
        // Counted before the events, so a callback that reads stepCount gets a number that
        // includes this step.
        ++steps;
        for (Entry* entry : bodyWalk) {
            if (!entry->proxies.empty()) writeBack(*entry);
        }
        std::set<PairKey> triggers;
        Crossed crossed;
        std::map<PairKey, ContactInfo> contacts;
        collect(triggers, contacts);
        collectSwept(triggers, crossed);
        deliver(triggers, crossed, contacts);
    }

    // Takes in pending changes first, so the ray meets objects where code has just placed them.
    // The direction needn't have unit length; a zero one gives no hit.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask, bool hitTriggers) {
        flush();
        syncFromScene(0.0f);
        const float length = glm::length(direction);
        // Written as negations so that NaN is refused as well.
        if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
        const glm::vec3 dir = direction / length;
        // An unlimited ray ends where the world's bounds do, so the hit fraction stays precise.
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        float far = maxDistance;
        // These bound the stretch of the ray inside the box, narrowed axis by axis; starting enter
        // at 0 rules out what lies behind the origin.
        float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            const float o = origin[axis], d = dir[axis];
            // The ray runs parallel to this axis's two planes, so dividing by d is avoided: it
            // misses if it starts outside them, and otherwise the axis sets no limit.
            if (std::fabs(d) < 1e-12f) {
                if (o < lo[axis] || o > hi[axis]) return std::nullopt;
                continue;
            }
            float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter > leave || leave < 0.0f) return std::nullopt;
        // One unit past the box keeps a hit on its far side within reach. A ray from x = -5 along
        // +x, with bounds from -1 to 1, enters at 4 and leaves at 6, so it ends at 7 even when
        // maxDistance is infinite.
        far = std::min(far, leave + 1.0f);
        const btVector3 from = toBt(origin);
        const btVector3 to = toBt(origin + dir * far);
        RayCallback callback(from, to, mask, hitTriggers);
        world.rayTest(from, to, callback);
        if (!callback.hasHit()) return std::nullopt;
        const Proxy* proxy = proxyOf(callback.m_collisionObject);
        RaycastHit hit;
        hit.point = toGlm(callback.m_hitPointWorld);
        const btVector3 n = callback.m_hitNormalWorld;
        hit.normal = n.length2() > 0 ? toGlm(n.normalized()) : glm::vec3(0.0f);
        // The fraction refers to the shortened ray, so it is multiplied by far and not by
        // maxDistance.
        hit.distance = callback.m_closestHitFraction * far;
        hit.collider = proxy->collider;
        // Null for a static collider.
        hit.body = proxy->body;
        return hit;
    }
};

// Takes in the components that were enabled before the world existed. Their Bullet objects aren't
// made here but by the first step or raycast, through flush.
PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsWorldDef def) : impl_(std::make_unique<Impl>(engine, def)) {
    worldsByEngine()[&engine] = this;
    engine.setPhysicsBackend(this);
    for (PhysicsBody* body : engine.findObjectsOfType<PhysicsBody>()) {
        if (body->isActiveAndEnabled()) add(*body);
    }
    for (Collider* collider : engine.findObjectsOfType<Collider>()) {
        if (collider->isActiveAndEnabled()) add(*collider);
    }
}

// Clears the components' world_ pointers, as they can outlive this world. The Bullet objects go
// afterwards, with impl_.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, entry] : impl_->entries) {
        if (entry.body) entry.body->world_ = nullptr;
        for (Collider* c : entry.colliders) c->world_ = nullptr;
    }
    auto& worlds = worldsByEngine();
    auto it = worlds.find(&impl_->engine);
    // A later world may have taken this engine's place in the map, and its registration has to
    // stay; the same holds for the backend below.
    if (it != worlds.end() && it->second == this) worlds.erase(it);
    if (impl_->engine.physicsBackend() == this) impl_->engine.setPhysicsBackend(nullptr);
}

// Null when no world is registered for the engine.
PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
    auto& worlds = worldsByEngine();
    auto it = worlds.find(&engine);
    return it == worlds.end() ? nullptr : it->second;
}

void PhysicsWorld::step(float seconds) { impl_->step(seconds); }

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask layerMask, bool hitTriggers) {
    return impl_->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

// Takes effect at the next step, when integrate reads it.
void PhysicsWorld::setGravity(const glm::vec3& gravity) { impl_->gravity = gravity; }
Engine& PhysicsWorld::engine() const { return impl_->engine; }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::add(Collider& collider) {
    // Without this check a repeated call would give the collider a second serial and list it
    // twice.
    if (collider.world_ == this) return;
    collider.world_ = this;
    const std::uint64_t serial = ++impl_->lastSerial;
    impl_->serials[&collider] = serial;
    impl_->colliderBySerial[serial] = &collider;
    auto& entry = impl_->entryFor(collider.sceneObject());
    entry.colliders.push_back(&collider);
    // Component order decides which collider carries a body's mass.
    const auto& order = collider.sceneObject().components();
    // Colliders may be added in any order, while rebuild picks the first fitting one. A box listed
    // before a sphere among the components comes first here even if it was added later.
    std::stable_sort(entry.colliders.begin(), entry.colliders.end(), [&](Collider* a, Collider* b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    });
    impl_->markDirty(collider.sceneObject());
}

// Acts at once, where adding waits for the flush. Pairs and serial go first and the collider
// leaves the list, so the rebuild no longer sees it.
void PhysicsWorld::remove(Collider& collider) {
    if (collider.world_ != this) return;
    collider.world_ = nullptr;
    impl_->walkStale = true;
    auto it = impl_->serials.find(&collider);
    if (it != impl_->serials.end()) {
        impl_->forgetPairs(it->second);
        impl_->colliderBySerial.erase(it->second);
        impl_->serials.erase(it);
    }
    auto entryIt = impl_->entries.find(collider.sceneObject().id());
    if (entryIt == impl_->entries.end()) return;
    auto& list = entryIt->second.colliders;
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    // The Bullet object goes now: its user pointer names this collider.
    impl_->rebuild(entryIt->second);
    // An id still waiting in dirtyObjects does no harm, as flush skips those without an entry.
    if (!entryIt->second.body && list.empty()) impl_->entries.erase(entryIt);
}

void PhysicsWorld::add(PhysicsBody& body) {
    if (body.world_ == this) return;
    auto& entry = impl_->entryFor(body.sceneObject());
    // The refused body's world_ isn't set to this world, so a later remove for it does nothing.
    if (entry.body && entry.body != &body) {
        Log::warning("PhysicsBody: object '" + body.sceneObject().name() + "' has a body already; the second one is ignored");
        return;
    }
    body.world_ = this;
    entry.body = &body;
    impl_->markDirty(body.sceneObject());
}

// The object's colliders stay registered; the rebuild turns them into static objects.
void PhysicsWorld::remove(PhysicsBody& body) {
    if (body.world_ != this) return;
    body.world_ = nullptr;
    impl_->walkStale = true;
    auto entryIt = impl_->entries.find(body.sceneObject().id());
    if (entryIt == impl_->entries.end() || entryIt->second.body != &body) return;
    entryIt->second.body = nullptr;
    impl_->rebuild(entryIt->second);
    if (entryIt->second.colliders.empty()) impl_->entries.erase(entryIt);
}

void PhysicsWorld::markDirty(Collider& collider) { impl_->markDirty(collider.sceneObject()); }

void PhysicsWorld::markDirty(PhysicsBody& body) {
    auto it = impl_->entries.find(body.sceneObject().id());
    // Changing the mass in place keeps the body's contacts, which a rebuild would discard. An
    // entry that is already dirty takes the ordinary way, as its rebuild reads the mass anyway.
    if (it != impl_->entries.end() && !it->second.proxies.empty() && !it->second.dirty) {
        Proxy& first = *it->second.proxies.front();
        // A mass change needs no new Bullet object.
        if (first.rigid && first.rigid->isKinematicObject() == body.isKinematic() &&
            (first.rigid->getBroadphaseHandle()->m_collisionFilterMask != 0) == body.detectCollisions()) {
            impl_->setMassProperties(first);
            return;
        }
    }
    impl_->markDirty(body.sceneObject());
}

// Passes a velocity held by the component on to Bullet. Without proxies there is nothing to
// update, as rebuild reads the velocity itself; a kinematic body's velocity comes from its
// movement instead.
void PhysicsWorld::applyVelocity(PhysicsBody& body) {
    auto it = impl_->entries.find(body.sceneObject().id());
    if (it == impl_->entries.end() || it->second.proxies.empty()) return;
    Proxy& first = *it->second.proxies.front();
    if (!first.rigid || body.isKinematic()) return;
    first.rigid->setLinearVelocity(toBt(body.velocity()));
    first.rigid->setAngularVelocity(toBt(body.angularVelocity()));
}

}  // namespace engine
