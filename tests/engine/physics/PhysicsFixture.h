/*
 * Shared ground for the physics tests: a fresh engine and world for each test, short builders for
 * balls and boxes, and a component that logs what its object hears. A test builds objects,
 * attaches a Recorder where callbacks matter, calls steps, then compares summary or the single
 * events.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest {

// Length of one physics step in seconds. A frame of this length runs one step, so frames and steps
// can be counted alike.
constexpr float STEP = 0.025f;

// Writes every trigger and contact callback its object hears, with the physics step it came in.
class Recorder : public engine::Component {
public:
    struct Event {
        std::string what;  // "enter", "exit" or "contact"
        std::string other;
        std::uint64_t step;
        // Filled for contacts only; trigger events carry a default one.
        engine::Collision collision;
    };
    std::vector<Event> events;

    // Drops step and collision details, so a test can compare the order of callbacks as plain text
    // such as "enter Zone".
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.what + " " + e.other);
        return out;
    }

protected:
    void onTriggerEnter(const engine::TriggerEvent& e) override { add("enter", e.other, {}); }
    void onTriggerExit(const engine::TriggerEvent& e) override { add("exit", e.other, {}); }
    void onCollisionEnter(const engine::Collision& c) override { add("contact", c.other, c); }

private:
    void add(const char* what, engine::SceneObject* other, const engine::Collision& c) {
        auto* world = engine::PhysicsWorld::of(engine());
        // The current step is already counted when callbacks run, so the first step is recorded as
        // 1. A missing other object is written as "?" and a missing world as step 0, so that
        // recording itself can't crash.
        events.push_back({what, other ? other->name() : "?", world ? world->stepCount() : 0, c});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Must stay below engine: members are built in order and destroyed in reverse, so the world is
    // made on a living engine and goes before it.
    engine::PhysicsWorld world{engine};

    engine::SceneObject& object(const std::string& name, const glm::vec3& position, int layer = 0) {
        engine::SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }

    // Gravity is off unless asked for, so that a test's numbers come only from what it sets
    // itself.
    engine::PhysicsBody& ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                              bool gravity = false) {
        engine::SceneObject& o = object(name, position);
        o.addComponent<engine::SphereCollider>()->setRadius(radius);
        auto* body = o.addComponent<engine::PhysicsBody>();
        body->setUseGravity(gravity);
        return *body;
    }

    engine::BoxCollider& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                             bool trigger = false, int layer = 0) {
        engine::SceneObject& o = object(name, position, layer);
        auto* box = o.addComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setTrigger(trigger);
        return *box;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(STEP);
    }
};

}  // namespace physicstest
