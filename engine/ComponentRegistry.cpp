/*
 * Stores component types and makes components from them. The registry's add() passes each type to
 * insert(), which files it by name and by C++ type and reports through fresh whether the fields
 * still have to be registered. Entries are held by unique_ptr and not removed, so pointers to them
 * stay valid as the maps grow.
 */
#include "engine/ComponentRegistry.h"

#include "engine/Log.h"

namespace engine {

const FieldInfo* ComponentType::field(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

std::unique_ptr<Component> ComponentType::create() const {
    std::unique_ptr<Component> c = factory_();
    // The name is set after the factory has run, so typeName() is still empty inside the
    // component's constructor.
    c->typeName_ = name_;
    return c;
}

void ComponentType::addField(FieldInfo field) {
    for (FieldInfo& f : fields_) {
        if (f.name == field.name) {
            // The later field wins but keeps the earlier one's position, so a type can call
            // inherit() and then redefine a base field.
            f = std::move(field);
            return;
        }
    }
    fields_.push_back(std::move(field));
}

ComponentRegistry& ComponentRegistry::global() {
    // Built on the first call, so static RegisterComponent objects can use it whatever the order
    // of static initialisation.
    static ComponentRegistry registry;
    return registry;
}

ComponentType* ComponentRegistry::insert(std::string name, std::type_index type, FrameHookSet frameHooks,
                                         std::function<std::unique_ptr<Component>()> factory, bool& fresh) {
    fresh = false;
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        if (it->second->type() == type) return it->second.get();
        Log::error("Component type name '" + name + "' is taken by another type; the second registration is ignored");
        // The refused type's fields go to a throwaway entry.
        rejected_.push_back(std::make_unique<ComponentType>(name, type, frameHooks, std::move(factory)));
        // This makes add() run registerFields() on the rejected entry, which find() does not see.
        fresh = true;
        return rejected_.back().get();
    }
    fresh = true;
    auto owned = std::make_unique<ComponentType>(name, type, frameHooks, std::move(factory));
    ComponentType* raw = owned.get();
    byName_.emplace(std::move(name), std::move(owned));
    // emplace keeps an existing entry: a type registered as "A" and then "B" is found by both
    // names, but by type only as "A".
    byType_.emplace(type, raw);
    return raw;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    const ComponentType* type = find(name);
    return type ? type->create() : nullptr;
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : byName_) names.push_back(name);
    return names;
}

}  // namespace engine
