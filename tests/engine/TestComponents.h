/*
 * Two components for the engine tests to hang on objects. One exposes fields of many kinds under
 * their own names, so that a scene file can set them; the other turns its lifecycle calls into
 * text lines in one journal shared by the whole process. registerTestComponents() enters both in
 * the global registry, under the names a scene gives as "type", and has to run before such a scene
 * is loaded. Nothing here empties the journal, so a test that compares it must clear it first.
 */
#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

#include <boost/describe/enum.hpp>

#include <string>
#include <vector>

namespace enginetest {

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
// Boost.Describe knows just the names listed here, so a new medal has to be added on both lines.
BOOST_DESCRIBE_ENUM(Medal, None, Bronze, Silver, Gold)

// A component with one field of every kind a scene file can set.
class Everything : public engine::Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    Medal medal = Medal::None;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 bounds{0.0f};
    // glm's constructor takes w first, so this is the identity turn.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Colour tint;
    std::vector<int> numbers;
    std::vector<engine::SceneObject*> targets;
    engine::SceneObject* target = nullptr;
    engine::Transform* pivot = nullptr;
    Everything* partner = nullptr;
    engine::TemplateRef spawn;
    engine::TextureAsset texture;

    static void registerFields(engine::FieldList<Everything>& f) {
        f.field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("flag", &Everything::flag)
            .field("label", &Everything::label)
            .field("medal", &Everything::medal)
            .field("size", &Everything::size)
            .field("offset", &Everything::offset)
            .field("bounds", &Everything::bounds)
            .field("turn", &Everything::turn)
            .field("tint", &Everything::tint)
            .field("numbers", &Everything::numbers)
            .field("targets", &Everything::targets)
            .field("target", &Everything::target)
            .field("pivot", &Everything::pivot)
            .field("partner", &Everything::partner)
            .field("spawn", &Everything::spawn)
            .field("texture", &Everything::texture);
    }
};

// Writes every hook it hears to a shared journal as "<name>.<hook>".
class Recorder : public engine::Component {
public:
    // Held in a function so that it is built on first use, and returned by reference so that a
    // test can clear it.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }
    std::string label = "r";
    // What the partner's field held when this one's awake() ran.
    int partnerCountAtAwake = -1;
    Everything* partner = nullptr;

    static void registerFields(engine::FieldList<Recorder>& f) {
        f.field("label", &Recorder::label).field("partner", &Recorder::partner);
    }

protected:
    void note(const char* hook) { journal().push_back(label + "." + hook); }
    void awake() override {
        // Stays -1 without a partner, which a test can tell apart from a partner whose count was
        // still 0.
        if (partner) partnerCountAtAwake = partner->count;
        note("awake");
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void onSceneLoaded() override { note("loaded"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
    // One hook gives two different lines: with the default label, true writes "r.pause" and false
    // "r.resume".
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
};

inline void registerTestComponents() {
    auto& r = engine::ComponentRegistry::global();
    r.add<Everything>("Everything");
    r.add<Recorder>("Recorder");
}

}  // namespace enginetest
