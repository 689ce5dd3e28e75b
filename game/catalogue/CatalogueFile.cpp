/*
 * Fills a component's fields from a JSON file in two passes over the same parsed data. The first
 * checks each field with no target, the second writes to the component, so a file refused by the
 * check leaves the component untouched. Both passes go through bindAll, with a CatalogueBinder
 * that reports errors and supplies templates and assets.
 */
#include "game/catalogue/CatalogueFile.h"

#include "engine/BindContext.h"
#include "engine/ComponentRegistry.h"
#include "engine/DataFile.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

namespace {

// Keeps references to the engine and the file, so both must outlive it.
class CatalogueBinder : public engine::BindContext {
public:
    CatalogueBinder(engine::Engine& engine, const engine::DataFile& file, bool checking)
        : engine_(engine), file_(file), checking_(checking) {}

    bool checking() const override { return checking_; }

    // Only the first failure is logged. It returns false so that a reader can report and stop in
    // one statement.
    bool fail(const engine::JsonNode& at, const std::string& what) override {
        if (!failed_) engine::Log::error(file_.errorAt(at.offset, what).message());
        failed_ = true;
        return false;
    }

    // Logs without marking a failure, so binding goes on.
    void missing(const engine::JsonNode& at, const std::string& what) override {
        engine::Log::error(file_.errorAt(at.offset, what).message());
    }

    Target resolve(const std::string&) override { return {}; }

    bool loadTemplate(const engine::JsonNode& at, const std::string& name, engine::TemplateRef& out) override {
        // The check pass loads nothing and leaves out unset, so a missing template shows up only
        // in the second pass.
        if (checking_) return true;
        out = engine_.loadTemplate(name);
        if (!out) missing(at, "missing reference: template '" + name + "' not found");
        // A template that is not found is reported, but the field counts as bound with an empty
        // reference.
        return true;
    }

    bool checkAssetPath(const engine::JsonNode& at, const std::string& path) override {
        std::string reason;
        if (engine::DataFolder::isSafeRelativePath(path, reason)) return true;
        return fail(at, reason);
    }

    std::shared_ptr<void> asset(std::type_index kind, const std::string& path) override {
        return engine_.resources().load(kind, path);
    }

private:
    engine::Engine& engine_;
    const engine::DataFile& file_;
    bool checking_;
    bool failed_ = false;
};

// The target is null in the check pass. The first unknown or unreadable field ends the loop, and
// fields the file does not mention are not touched.
bool bindAll(engine::Component* target, const engine::ComponentType& type, const engine::DataFile& file,
             CatalogueBinder& binder) {
    const engine::JsonNode& root = file.root();
    if (!root.isObject()) return binder.fail(root, "a catalogue file holds one object of fields");
    for (const engine::JsonNode::Member& m : root.members) {
        const engine::FieldInfo* field = type.field(m.key);
        if (!field) return binder.fail(m.value, "unknown field '" + m.key + "' of component type '" + type.name() + "'");
        if (!field->bind(target, m.value, binder)) return false;
    }
    return true;
}

}  // namespace

bool bindCatalogueFile(engine::Component& component, const std::string& path) {
    engine::Engine& engine = component.engine();
    // The registered type supplies the table of fields, so the names in the file are looked up
    // without code for each component.
    const engine::ComponentType* type = engine.registry().find(component.typeName());
    if (!type) {
        engine::Log::error("Cannot read " + path + ": the component is not a registered type");
        return false;
    }
    std::string text;
    std::string reason;
    if (!engine.dataFolder().read(path, text, reason)) {
        engine::Log::error(path + ": " + reason);
        return false;
    }
    engine::DataError error;
    const std::shared_ptr<const engine::DataFile> file = engine::DataFile::parse(path, std::move(text), error);
    if (!file) {
        engine::Log::error(error.message());
        return false;
    }
    CatalogueBinder check(engine, *file, true);
    if (!bindAll(nullptr, *type, *file, check)) return false;
    // A fresh binder, with checking off and its own failure state. Should this pass fail, fields
    // bound before the failure keep their new values.
    CatalogueBinder bind(engine, *file, false);
    return bindAll(&component, *type, *file, bind);
}

}  // namespace game
