#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/FieldKind.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// One field a scene file may set on a component type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // For arrays, the kind of the elements.
    FieldKind elementKind = FieldKind::Int;
    // Reads the value into the component; with a null component it only checks the value.
    // Returns false after BindContext::fail.
    std::function<bool(Component*, const JsonNode&, BindContext&)> bind;
};

// A registered component type: its name, how to make one, the frame hooks it overrides and its
// fields.
class ComponentType {
public:
    ComponentType(std::string name, std::type_index type, FrameHookSet frameHooks,
                  std::function<std::unique_ptr<Component>()> factory)
        : name_(std::move(name)), type_(type), frameHooks_(frameHooks), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    FrameHookSet frameHooks() const { return frameHooks_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    std::unique_ptr<Component> create() const;

    // Adds a field, replacing one of the same name.
    void addField(FieldInfo field);

private:
    std::string name_;
    std::type_index type_;
    FrameHookSet frameHooks_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
};

// The fields of component type T, as its registerFields() declares them:
//
//     class Mover : public engine::Component {
//     public:
//         float speed = 1.0f;
//         engine::Transform* target = nullptr;
//         static void registerFields(engine::FieldList<Mover>& f) {
//             f.field("speed", &Mover::speed);
//             f.field("target", &Mover::target);
//         }
//     };
template <class T> class FieldList {
public:
    explicit FieldList(ComponentType& type) : type_(type) {}

    // A data member (of T or of a base of T).
    template <class M, class U> FieldList& field(std::string name, M U::*member) {
        static_assert(std::is_base_of_v<U, T>, "the member must belong to the component type or a base");
        using Codec = FieldCodec<M>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = Codec::kind;
        if constexpr (Codec::kind == FieldKind::Array) info.elementKind = Codec::elementKind;
        info.bind = [member](Component* target, const JsonNode& node, BindContext& ctx) {
            if (!target) {
                M scratch{};
                return Codec::read(node, scratch, ctx);
            }
            return Codec::read(node, static_cast<T*>(target)->*member, ctx);
        };
        type_.addField(std::move(info));
        return *this;
    }

    // A value handed to a setter, for fields that are not plain members.
    template <class V> FieldList& setter(std::string name, std::function<void(T&, const V&)> set) {
        using Codec = FieldCodec<V>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = Codec::kind;
        if constexpr (Codec::kind == FieldKind::Array) info.elementKind = Codec::elementKind;
        info.bind = [set = std::move(set)](Component* target, const JsonNode& node, BindContext& ctx) {
            V value{};
            if (!Codec::read(node, value, ctx)) return false;
            if (target) set(*static_cast<T*>(target), value);
            return true;
        };
        type_.addField(std::move(info));
        return *this;
    }

    // The fields a base class registers for itself.
    template <class Base> FieldList& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        FieldList<Base> base(type_);
        Base::registerFields(base);
        return *this;
    }

private:
    template <class> friend class FieldList;
    ComponentType& type_;
};

template <class F> struct RegisterFieldsOwner;
template <class B> struct RegisterFieldsOwner<void (*)(FieldList<B>&)> {
    using type = B;
};

// Component types by name. Scene files name types and fields; code that must not include a
// type's header creates it by name (SceneObject::addComponent("MusicController")).
//
// Register each type once before scenes load, typically from one function per library:
//     void registerLevelComponents(engine::ComponentRegistry& r) { r.add<Mover>("Mover"); ... }
// add<T> calls T::registerFields(FieldList<T>&) when T has one (or its base's, when only a
// base has one), and notes which frame hooks T overrides for the components it makes.
class ComponentRegistry {
public:
    // The registry the engine uses.
    static ComponentRegistry& global();

    // Registers T under name (once; later calls return the same type).
    template <class T> ComponentType& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_default_constructible_v<T>, "registered components are made without arguments");
        bool fresh = false;
        ComponentType* type = insert(std::move(name), typeid(T), overriddenFrameHooks<T>(),
                                     [] { return std::unique_ptr<Component>(new T()); }, fresh);
        if (!fresh) return *type;
        // A type without registerFields of its own takes its base's.
        if constexpr (requires { &T::registerFields; }) {
            using Owner = typename RegisterFieldsOwner<decltype(&T::registerFields)>::type;
            static_assert(std::is_base_of_v<Owner, T>);
            FieldList<Owner> fields(*type);
            T::registerFields(fields);
        }
        return *type;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // Null for an unknown name.
    std::unique_ptr<Component> create(std::string_view name) const;
    std::vector<std::string> typeNames() const;

private:
    // Registering a name again with the same type changes nothing (loaded files keep pointing at
    // its fields); another type under a taken name is refused (error in the log).
    ComponentType* insert(std::string name, std::type_index type, FrameHookSet frameHooks,
                          std::function<std::unique_ptr<Component>()> factory, bool& fresh);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
    std::vector<std::unique_ptr<ComponentType>> rejected_;
};

// Registers T when this object is constructed; handy in tests and in the program's own files.
// (A static one in a library file that nothing else references is dropped by the linker.)
template <class T> struct RegisterComponent {
    explicit RegisterComponent(const char* name) { ComponentRegistry::global().add<T>(name); }
};

}  // namespace engine
