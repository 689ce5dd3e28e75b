/*
 * Turns object definitions into live objects in two phases. build() and buildAll() create objects
 * and components, note their ids and queue the field values; finish() then binds the queued values
 * and activates the components. Each file's entries, and each template instance, get a scope of
 * their own for ids. While finish() binds, current_ names the binding in progress, and the
 * BindContext methods called back from it use that to find the scope and the place for messages.
 */
#include "engine/SceneBuilder.h"

#include "engine/ComponentRegistry.h"
#include "engine/DataFolder.h"
#include "engine/DataLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

SceneBuilder::SceneBuilder(Engine& engine, DataLoader& loader) : engine_(engine), loader_(loader) {
    // A count, so that several builders can hold activation at the same time; finish() takes this
    // one back.
    ++engine_.activationHold_;
}

SceneBuilder::~SceneBuilder() {
    // Without this, a builder dropped early would leave the engine's hold raised.
    if (!finished_) finish();
}

SceneObject* SceneBuilder::build(const ObjectDef& def, const DataFile& file, Transform* parent) {
    // Scopes sit on the heap because bindings keep pointers to them while scopes_ grows. The
    // definition and the file are only pointed to as well, so both must outlive finish().
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->file = &file;
    return buildIn(def, parent, *scopes_.back());
}

std::vector<SceneObject*> SceneBuilder::buildAll(const std::vector<ObjectDef>& defs, const DataFile& file) {
    scopes_.push_back(std::make_unique<Scope>());
    Scope& scope = *scopes_.back();
    scope.file = &file;
    std::vector<SceneObject*> roots;
    roots.reserve(defs.size());
    // The roots share one scope, so an entry can refer to ids under another root.
    for (const ObjectDef& s : defs) roots.push_back(buildIn(s, nullptr, scope));
    return roots;
}

SceneObject* SceneBuilder::buildIn(const ObjectDef& def, Transform* parent, Scope& scope) {
    SceneObject* object;
    if (def.instanceOf) {
        const ObjectTemplate& t = *def.instanceOf;
        scopes_.push_back(std::make_unique<Scope>());
        Scope& inner = *scopes_.back();
        inner.file = t.file.get();
        // The template's root is built first in its own scope, then the instance's values are laid
        // over the same object below. Two instances of one template therefore keep their equal ids
        // apart.
        object = buildIn(t.root, parent, inner);
    } else {
        object = &engine_.createObject(def.name.value_or("Object"), parent);
        // Only here, as a template's root was already recorded by the inner call; a second entry
        // would activate it twice.
        created_.push_back(object);
    }
    if (def.name) object->setName(*def.name);
    if (def.tag) object->setTag(*def.tag);
    if (def.layer) object->setLayer(*def.layer);
    if (def.active) object->setActive(*def.active);
    Transform& tr = object->transform();
    if (def.position) tr.setLocalPosition(*def.position);
    if (def.rotation) tr.setLocalRotation(*def.rotation);
    if (def.scale) tr.setLocalScale(*def.scale);
    // The instance's id goes into the outer scope, where the file that places it can refer to it.
    // A null component marks the object itself as the target.
    if (!def.id.empty()) scope.ids[def.id] = Target{object, nullptr};
    addComponents(*object, def.components, scope, def.instanceOf != nullptr);
    for (const ObjectDef& child : def.children) buildIn(child, &tr, scope);
    return object;
}

void SceneBuilder::addComponents(SceneObject& object, const std::vector<ComponentDef>& defs, Scope& scope,
                                 bool overrideExisting) {
    // On a template instance, an entry of a type the template already has sets that
    // component's fields instead of adding another.
    std::vector<Component*> existing;
    if (overrideExisting) existing = object.components();
    for (const ComponentDef& c : defs) {
        Component* component = nullptr;
        for (Component*& e : existing) {
            if (e && e->typeName() == c.type->name()) {
                component = e;
                // Each existing component is matched once: with two entries of a type the template
                // has once, the first overrides and the second adds.
                e = nullptr;
                break;
            }
        }
        if (!component) component = object.attachComponent(c.type->create(), typeid(void), c.type->frameHooks());
        if (c.enabled) component->enabled_ = *c.enabled;
        if (!c.id.empty()) scope.ids[c.id] = Target{&object, component};
        // An instance's values are queued after its template's, so on the same field the override
        // is bound last and wins. Each value keeps its own scope and resolves ids in the file it
        // came from.
        for (const auto& [field, value] : c.fields) bindings_.push_back(Binding{component, field, value, &scope, &c.type->name()});
    }
}

void SceneBuilder::finish() {
    if (finished_) return;
    finished_ = true;
    // Binding waits until everything is built, so a field can refer to an entry further down the
    // file.
    for (const Binding& b : bindings_) {
        current_ = &b;
        b.field->bind(b.component, *b.value, *this);
    }
    current_ = nullptr;
    --engine_.activationHold_;
    for (SceneObject* o : created_) {
        // Hooks of earlier objects may have destroyed or deactivated this one.
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        std::vector<Component*> components = o->components();
        for (Component* c : components) {
            // Checked again for each component, since the previous one's hook may have switched
            // the object off.
            if (o->activeInHierarchy()) engine_.activate(*c);
        }
    }
}

std::string SceneBuilder::place(const JsonNode& at) const {
    if (!current_) return {};
    int line = 0, column = 0;
    // Gives a prefix such as "a.json:12:5: field 'speed' of 'Mover': ", with the position worked
    // out from the node's offset.
    current_->scope->file->lineColumn(at.offset, line, column);
    return current_->scope->file->path() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": field '" +
           current_->field->name + "' of '" + *current_->typeName + "': ";
}

bool SceneBuilder::fail(const JsonNode& at, const std::string& what) {
    // Files are checked before they are built; this is only reached when that check and the
    // binding disagree.
    Log::error(place(at) + what);
    return false;
}

void SceneBuilder::missing(const JsonNode& at, const std::string& what) { Log::error(place(at) + what); }

BindContext::Target SceneBuilder::resolve(const std::string& id) {
    if (!current_) return {};
    auto it = current_->scope->ids.find(id);
    return it == current_->scope->ids.end() ? Target{} : it->second;
}

bool SceneBuilder::loadTemplate(const JsonNode& at, const std::string& name, TemplateRef& out) {
    DataError error;
    bool missingFile = false;
    auto t = loader_.loadTemplate(name, error, missingFile);
    if (!t) {
        // A file that isn't there is reported at the field that names it; other load errors carry
        // their own message. Either way the field keeps the name with a null template, and true
        // lets binding go on.
        if (missingFile) {
            missing(at, "missing reference: template '" + name + "' not found");
        } else {
            Log::error(error.message());
        }
        out = TemplateRef(name, nullptr);
        return true;
    }
    out = TemplateRef(name, t);
    return true;
}

bool SceneBuilder::checkAssetPath(const JsonNode& at, const std::string& path) {
    std::string reason;
    if (DataFolder::isSafeRelativePath(path, reason)) return true;
    return fail(at, reason);
}

std::shared_ptr<void> SceneBuilder::asset(std::type_index kind, const std::string& path) {
    return engine_.resources().load(kind, path);
}

}  // namespace engine
