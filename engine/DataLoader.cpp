/*
 * Reads scene and template files into definitions, checking them before objects are made from
 * them. Text is parsed into a DataFile, then checkObject() walks the JSON tree recursively, fills
 * ObjectDefs and passes values through the field codecs with a CheckContext, which turns a fault
 * into an error with its place. A template named on the way is loaded through the same functions
 * and kept in templates_, while inProgress_ holds the names still being checked. The definitions
 * point into the JSON tree, so a scene or template also holds the DataFile it came from.
 */
#include "engine/DataLoader.h"

#include "engine/BindContext.h"
#include "engine/ComponentRegistry.h"
#include "engine/DataFolder.h"
#include "engine/FieldCodec.h"

#include <initializer_list>

namespace engine {

// Checks values without making anything: faults become the file's error.
class CheckContext : public BindContext {
public:
    CheckContext(DataLoader& loader, const DataFile& file, DataError& error)
        : loader_(loader), file_(file), error_(error) {}

    // Put before each message passed to fail(). It stays set until changed, so checkObject()
    // clears it before it reports faults that do not belong to a single value.
    std::string prefix;

    bool checking() const override { return true; }
    // The result is false every time, so a check can report and leave in one statement; functions
    // that return a pointer add ", nullptr".
    bool fail(const JsonNode& at, const std::string& what) override {
        error_ = file_.errorAt(at.offset, prefix + what);
        return false;
    }
    void missing(const JsonNode&, const std::string&) override {}
    Target resolve(const std::string&) override { return {}; }
    // A missing template is no fault here: the reference keeps the name with no template behind
    // it. A template that exists but is bad fails the check, with the template's own place in the
    // error and the place of use added to the text.
    bool loadTemplate(const JsonNode& at, const std::string& name, TemplateRef& out) override {
        std::string reason;
        if (!DataFolder::isSafeRelativePath(name, reason)) return fail(at, reason);
        DataError inner;
        bool missing = false;
        auto t = loader_.loadTemplate(name, inner, missing);
        if (!t && !missing) {
            int line = 0, column = 0;
            file_.lineColumn(at.offset, line, column);
            error_ = inner;
            error_.what += " (template '" + name + "' used at " + file_.path() + ":" + std::to_string(line) + ":" +
                           std::to_string(column) + ")";
            return false;
        }
        out = TemplateRef(name, t);
        return true;
    }
    bool checkAssetPath(const JsonNode& at, const std::string& path) override {
        std::string reason;
        return DataFolder::isSafeRelativePath(path, reason) || fail(at, reason);
    }
    std::shared_ptr<void> asset(std::type_index, const std::string&) override { return nullptr; }

private:
    DataLoader& loader_;
    const DataFile& file_;
    DataError& error_;
};

namespace {

// Stops at the first key that is not allowed and puts the error at the key itself rather than at
// its value.
bool onlyKeys(const JsonNode& node, std::initializer_list<const char*> allowed, const char* where, const DataFile& file,
              DataError& error) {
    for (const auto& m : node.members) {
        bool known = false;
        for (const char* a : allowed) known = known || m.key == a;
        if (!known) {
            error = file.errorAt(m.keyOffset, "unknown key '" + m.key + "' in " + where);
            return false;
        }
    }
    return true;
}

// The id is optional, and without one the id parameter is left as it was. The set is shared by the
// objects and components of one file, so an object and a component cannot have the same id either.
bool addId(const DataFile& file, const JsonNode& owner, std::string& id, std::set<std::string>& ids, DataError& error) {
    const JsonNode* node = owner.find("id");
    if (!node) return true;
    if (!node->isString() || node->string.empty()) {
        error = file.errorAt(node->offset, "an id must be a non-empty string");
        return false;
    }
    if (!ids.insert(node->string).second) {
        error = file.errorAt(node->offset, "duplicate id '" + node->string + "'");
        return false;
    }
    id = node->string;
    return true;
}

}  // namespace

// The missing flag is set for an absent file; one that is refused, unreadable or not strict JSON
// leaves it false. Line and column 0 go with an error that has no place in the text.
std::shared_ptr<const DataFile> DataLoader::readFile(const std::string& path, DataError& error, bool& missing) {
    missing = false;
    std::string text, reason;
    if (!folder_.read(path, text, reason)) {
        missing = reason == "no such file";
        error = DataError{path, 0, 0, reason};
        return nullptr;
    }
    return DataFile::parse(path, std::move(text), error);
}

// Fills def from one entry and calls itself for the children. On failure def may be half filled,
// so callers throw it away. The nodes and field values kept in def are pointers into the file's
// tree and are valid as long as the file lives.
bool DataLoader::checkObject(const DataFile& file, const JsonNode& node, ObjectDef& def, std::set<std::string>& ids,
                             DataError& error) {
    CheckContext ctx(*this, file, error);
    if (!node.isObject()) return ctx.fail(node, "an object entry must be a JSON object, got " + std::string(node.typeDescription()));
    def.node = &node;
    if (!onlyKeys(node, {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components",
                         "children", "template"},
                  "an object entry", file, error))
        return false;
    if (!addId(file, node, def.id, ids, error)) return false;

    if (const JsonNode* t = node.find("template")) {
        if (!t->isString()) return ctx.fail(*t, "wrong kind of value for 'template': expected a template name, got " +
                                                    std::string(t->typeDescription()));
        std::string reason;
        if (!DataFolder::isSafeRelativePath(t->string, reason)) return ctx.fail(*t, reason);
        // Must come before loadTemplate(), which would hand back the unfinished template from
        // templates_. If "a" has a child made from "b" and "b" has one made from "a", checking "b"
        // finds "a" in inProgress_ and stops.
        if (inProgress_.count(t->string)) return ctx.fail(*t, "template '" + t->string + "' contains itself");
        DataError inner;
        bool missing = false;
        def.instanceOf = loadTemplate(t->string, inner, missing);
        def.templateName = t->string;
        if (!def.instanceOf) {
            // A missing template is reported where it is named; a bad one keeps the error from its
            // own file.
            if (missing) return ctx.fail(*t, "template '" + t->string + "' not found (templates/" + t->string + ".json)");
            error = inner;
            return false;
        }
    }

    // An absent key leaves the optional empty, so "not given" stays distinct from a value that was
    // given, even an empty one.
    auto text = [&](const char* key, std::optional<std::string>& out) {
        const JsonNode* n = node.find(key);
        if (!n) return true;
        ctx.prefix = std::string("'") + key + "': ";
        std::string value;
        if (!FieldCodec<std::string>::read(*n, value, ctx)) return false;
        out = value;
        return true;
    };
    if (!text("name", def.name) || !text("tag", def.tag)) return false;
    if (const JsonNode* n = node.find("layer")) {
        ctx.prefix = "'layer': ";
        int layer = 0;
        if (!FieldCodec<int>::read(*n, layer, ctx)) return false;
        // The prefix is still set here, so 40 gives "'layer': a layer is 0..31, got 40".
        if (layer < 0 || layer > 31) return ctx.fail(*n, "a layer is 0..31, got " + std::to_string(layer));
        def.layer = layer;
    }
    if (const JsonNode* n = node.find("active")) {
        ctx.prefix = "'active': ";
        bool active = true;
        if (!FieldCodec<bool>::read(*n, active, ctx)) return false;
        def.active = active;
    }
    auto vec = [&](const char* key, std::optional<glm::vec3>& out) {
        const JsonNode* n = node.find(key);
        if (!n) return true;
        ctx.prefix = std::string("'") + key + "': ";
        glm::vec3 v{};
        if (!FieldCodec<glm::vec3>::read(*n, v, ctx)) return false;
        out = v;
        return true;
    };
    if (!vec("position", def.position) || !vec("scale", def.scale)) return false;
    if (const JsonNode* n = node.find("rotation")) {
        ctx.prefix = "'rotation': ";
        glm::quat q{};
        if (!FieldCodec<glm::quat>::read(*n, q, ctx)) return false;
        def.rotation = q;
    }
    // Without this, a later fault such as "'components' must be an array" would begin with the
    // prefix of the last value read.
    ctx.prefix.clear();

    if (const JsonNode* list = node.find("components")) {
        if (!list->isArray()) return ctx.fail(*list, "'components' must be an array, got " + std::string(list->typeDescription()));
        for (const JsonNode& entry : list->items) {
            if (!entry.isObject())
                return ctx.fail(entry, "a component entry must be a JSON object, got " + std::string(entry.typeDescription()));
            if (!onlyKeys(entry, {"type", "id", "enabled", "fields"}, "a component entry", file, error)) return false;
            ComponentDef c;
            c.node = &entry;
            const JsonNode* type = entry.find("type");
            if (!type) return ctx.fail(entry, "a component entry needs a \"type\"");
            if (!type->isString()) return ctx.fail(*type, "wrong kind of value for 'type': expected a type name, got " +
                                                            std::string(type->typeDescription()));
            c.type = registry_.find(type->string);
            if (!c.type) return ctx.fail(*type, "unknown component type '" + type->string + "'");
            if (!addId(file, entry, c.id, ids, error)) return false;
            if (const JsonNode* e = entry.find("enabled")) {
                ctx.prefix = "'enabled': ";
                bool enabled = true;
                if (!FieldCodec<bool>::read(*e, enabled, ctx)) return false;
                c.enabled = enabled;
                ctx.prefix.clear();
            }
            if (const JsonNode* fields = entry.find("fields")) {
                if (!fields->isObject())
                    return ctx.fail(*fields, "'fields' must be a JSON object, got " + std::string(fields->typeDescription()));
                for (const auto& m : fields->members) {
                    const FieldInfo* f = c.type->field(m.key);
                    if (!f) {
                        error = file.errorAt(m.keyOffset,
                                             "unknown field '" + m.key + "' of component type '" + c.type->name() + "'");
                        return false;
                    }
                    ctx.prefix = "field '" + m.key + "' of '" + c.type->name() + "': ";
                    // There is no component yet, so bind() gets a null target and the checking
                    // context. The pair kept afterwards saves a second lookup of the field by
                    // name.
                    if (!f->bind(nullptr, m.value, ctx)) return false;
                    c.fields.emplace_back(f, &m.value);
                }
                ctx.prefix.clear();
            }
            def.components.push_back(std::move(c));
        }
    }

    if (const JsonNode* list = node.find("children")) {
        if (!list->isArray()) return ctx.fail(*list, "'children' must be an array, got " + std::string(list->typeDescription()));
        for (const JsonNode& child : list->items) {
            ObjectDef c;
            if (!checkObject(file, child, c, ids, error)) return false;
            def.children.push_back(std::move(c));
        }
    }
    return true;
}

// The "objects" key is required but may hold an empty array, which gives a scene without objects.
// One fault drops the whole scene. The scene's name is left for loadScene() to set, as just a path
// is known here.
std::shared_ptr<const SceneData> DataLoader::parseScene(std::string path, std::string text, DataError& error) {
    auto file = DataFile::parse(std::move(path), std::move(text), error);
    if (!file) return nullptr;
    const JsonNode& root = file->root();
    CheckContext ctx(*this, *file, error);
    if (!root.isObject()) return ctx.fail(root, "a scene file must be a JSON object"), nullptr;
    if (!onlyKeys(root, {"objects"}, "a scene file", *file, error)) return nullptr;
    const JsonNode* objects = root.find("objects");
    if (!objects) return ctx.fail(root, "a scene file needs \"objects\""), nullptr;
    if (!objects->isArray()) return ctx.fail(*objects, "'objects' must be an array"), nullptr;
    auto scene = std::make_shared<SceneData>();
    scene->file = file;
    std::set<std::string> ids;
    for (const JsonNode& o : objects->items) {
        ObjectDef def;
        if (!checkObject(*file, o, def, ids, error)) return nullptr;
        scene->objects.push_back(std::move(def));
    }
    return scene;
}

std::shared_ptr<const SceneData> DataLoader::loadScene(std::string_view name, DataError& error) {
    std::string reason;
    std::string path = "scenes/" + std::string(name) + ".json";
    // Tested on the bare name, so that a leading slash is caught too, which "scenes/" in front
    // would hide.
    if (!DataFolder::isSafeRelativePath(name, reason)) {
        error = DataError{path, 0, 0, reason};
        return nullptr;
    }
    std::string text;
    if (!folder_.read(path, text, reason)) {
        error = DataError{path, 0, 0, reason == "no such file" ? "scene '" + std::string(name) + "' not found" : reason};
        return nullptr;
    }
    auto scene = parseScene(path, std::move(text), error);
    // The cast is allowed because parseScene() made the object as a non-const SceneData.
    if (scene) std::const_pointer_cast<SceneData>(scene)->name = std::string(name);
    return scene;
}

// A kept template is returned without reading the file again, even one whose own check is still
// running. On failure the missing flag tells an absent file from a bad one.
std::shared_ptr<const ObjectTemplate> DataLoader::loadTemplate(std::string_view name, DataError& error, bool& missing) {
    missing = false;
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    std::string path = "templates/" + std::string(name) + ".json";
    std::string reason;
    if (!DataFolder::isSafeRelativePath(name, reason)) {
        error = DataError{path, 0, 0, reason};
        return nullptr;
    }
    auto file = readFile(path, error, missing);
    if (!file) {
        if (missing) error.what = "template '" + std::string(name) + "' not found";
        return nullptr;
    }
    const JsonNode& root = file->root();
    CheckContext ctx(*this, *file, error);
    if (!root.isObject()) return ctx.fail(root, "a template file must be a JSON object"), nullptr;
    if (!onlyKeys(root, {"object"}, "a template file", *file, error)) return nullptr;
    const JsonNode* object = root.find("object");
    if (!object) return ctx.fail(root, "a template file needs \"object\""), nullptr;

    // Registered before its own entries are checked, so that a field of the template may name
    // the template itself (a spawner of its own kind).
    auto t = std::make_shared<ObjectTemplate>();
    t->name = std::string(name);
    t->file = file;
    std::string key(name);
    templates_[key] = t;
    inProgress_.insert(key);
    // A fresh set for each template, so its ids cannot clash with those of the file that uses it.
    std::set<std::string> ids;
    bool ok = checkObject(*file, *object, t->root, ids, error);
    inProgress_.erase(key);
    if (!ok) {
        // Forgets the failed template, so the next request reads the file again.
        templates_.erase(key);
        return nullptr;
    }
    return t;
}

// A use count of 1 means the map alone holds the template. Names are visited once, in order: if
// "b" holds "a", then "a" still counts 2 when it is visited and can go at the next call, after "b"
// has gone.
std::size_t DataLoader::unloadUnused() {
    std::size_t removed = 0;
    for (auto it = templates_.begin(); it != templates_.end();) {
        if (it->second.use_count() == 1) {
            it = templates_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace engine
