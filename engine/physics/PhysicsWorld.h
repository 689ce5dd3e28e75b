#pragma once

#include "engine/PhysicsBackend.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

#include <glm/vec3.hpp>

#include <limits>
#include <memory>
#include <optional>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Engine;
class PhysicsBody;

struct PhysicsWorldDef {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

// The Bullet world behind an engine's physics steps. Making one attaches it to the engine (as
// its physics backend) and takes in the colliders and bodies that already exist; later ones
// join when they are enabled and leave when disabled. Make it after the engine and drop it
// before the engine.
//
// Each step: code-moved transforms are taken in, forces, gravity and drag change the
// velocities, Bullet finds contacts, solves them and moves the bodies (swept, for fast ones),
// the bodies' transforms are written back, and then trigger enter/exit and first-contact
// callbacks reach the components of both objects, in a fixed order. A collider that is disabled
// or destroyed inside a trigger volume leaves it without an exit callback.
class PhysicsWorld final : public PhysicsBackend {
public:
    explicit PhysicsWorld(Engine& engine, PhysicsWorldDef def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world attached to this engine, or null.
    static PhysicsWorld* of(const Engine& engine);

    void step(float seconds) override;

    // The nearest collider along the ray whose object's layer is in layerMask, trigger volumes
    // included unless hitTriggers is false. direction need not be unit length (a zero one hits
    // nothing); an infinite maxDistance reaches across the whole world.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = ALL_LAYERS, bool hitTriggers = true);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = ALL_LAYERS, bool hitTriggers = true) {
        return raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
    }

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    Engine& engine() const;
    // Number of steps run, for tests and tools.
    std::uint64_t stepCount() const;
    // The Bullet world itself, for a benchmark that copies it into plain Bullet.
    btDiscreteDynamicsWorld& bulletWorld();

private:
    friend class Collider;
    friend class PhysicsBody;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(PhysicsBody& body);
    void remove(PhysicsBody& body);
    // A collider's shape or a body's set-up changed: rebuilt before the next step or ray cast.
    void markDirty(Collider& collider);
    void markDirty(PhysicsBody& body);
    void applyVelocity(PhysicsBody& body);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
