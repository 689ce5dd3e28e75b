#pragma once

namespace engine {

// What a registered component field holds, as a scene file gives it.
enum class FieldKind {
    Int,           // a JSON integer
    Float,         // any JSON number
    Bool,          // true or false
    String,        // a JSON string
    Enum,          // the name of an enumerator, as a string
    Vec2,          // [x, y]
    Vec3,          // [x, y, z]
    Vec4,          // [x, y, z, w]
    Quaternion,    // [x, y, z] Euler degrees, or [x, y, z, w]
    Colour,        // [r, g, b] or [r, g, b, a], channels 0..1, or "#RRGGBB" / "#RRGGBBAA"
    Array,         // a JSON array of one of the other kinds
    ObjectRef,     // the id of an object (or component) in the same file, or null
    TransformRef,  // the same, bound to the object's transform
    ComponentRef,  // the id of a component, or of an object that has one of the type
    Template,      // an object template's name, or null
    Asset          // a resource path inside the data folder, or null
};

const char* fieldKindName(FieldKind kind);

}  // namespace engine
