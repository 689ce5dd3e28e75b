/*
 * Chooses at compile time how a field's C++ type is read from one JSON value. Each codec pairs a
 * kind tag with a static read that returns false when the value is refused. Scalars and vectors of
 * floats are tested and converted by the fieldcodec functions, while std::vector and Ref recurse
 * into the codec of what they hold. The pointer and asset codecs first validate the node, then
 * stop if ctx.checking() is set, and otherwise resolve the target. An id that resolves to nothing
 * is reported but still counts as a successful read.
 */
#pragma once

#include "engine/Asset.h"
#include "engine/BindContext.h"
#include "engine/Colour.h"
#include "engine/FieldKind.h"
#include "engine/JsonNode.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/TemplateRef.h"

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// How a field's C++ type is read from a JSON value. Every supported type has a specialisation;
// a member of another type does not compile as a field.
template <class V, class Enable = void> struct FieldCodec;

namespace fieldcodec {
bool readNumber(const JsonNode& node, double& out, BindContext& ctx);
bool readInteger(const JsonNode& node, long long min, long long max, long long& out, BindContext& ctx);
bool readFloats(const JsonNode& node, float* out, int count, BindContext& ctx, const char* expected);
bool readQuaternion(const JsonNode& node, glm::quat& out, BindContext& ctx);
bool readColour(const JsonNode& node, Colour& out, BindContext& ctx);
// Called once no enumerator has matched; its result becomes the result of the enum codec's read.
bool readEnumName(const JsonNode& node, const std::string& names, BindContext& ctx);
// Codecs return this result straight from read, so it has to be false for the field to count as
// refused.
bool wrongKind(const JsonNode& node, const char* expected, BindContext& ctx);
// Reference by id: null or a string id; fills target when not checking.
bool readReference(const JsonNode& node, BindContext& ctx, BindContext::Target& target, bool& present);
// Returns nothing because a missing target does not fail the read: the caller leaves the field
// null and reports success.
void missingReference(const JsonNode& node, BindContext& ctx, const char* what);
Transform* transformOf(SceneObject* object);
}  // namespace fieldcodec

// Covers the character types too, since they are integral: a char field takes a JSON number, not a
// one-letter string.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static bool read(const JsonNode& node, V& out, BindContext& ctx) {
        long long value = 0;
        // The limits of V become the accepted range, for example 0 to 255 for std::uint8_t. The
        // upper limit is capped because readInteger works in long long: the maximum of a 64-bit
        // unsigned type, 18446744073709551615, would turn into -1 when cast and leave an empty
        // range, so 9223372036854775807 is passed instead.
        if (!fieldcodec::readInteger(node, static_cast<long long>(std::numeric_limits<V>::min()),
                                     static_cast<long long>(std::min<unsigned long long>(
                                         std::numeric_limits<V>::max(), std::numeric_limits<long long>::max())),
                                     value, ctx))
            return false;
        out = static_cast<V>(value);
        return true;
    }
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static constexpr FieldKind kind = FieldKind::Float;
    static bool read(const JsonNode& node, V& out, BindContext& ctx) {
        double value = 0;
        if (!fieldcodec::readNumber(node, value, ctx)) return false;
        // Numbers arrive as double, so a float field holds the nearest float to what the file
        // says.
        out = static_cast<V>(value);
        return true;
    }
};

template <> struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool read(const JsonNode& node, bool& out, BindContext& ctx) {
        if (!node.isBool()) return fieldcodec::wrongKind(node, "true or false", ctx);
        out = node.boolean;
        return true;
    }
};

template <> struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static bool read(const JsonNode& node, std::string& out, BindContext& ctx) {
        if (!node.isString()) return fieldcodec::wrongKind(node, "a string", ctx);
        out = node.string;
        return true;
    }
};

// Enumerations are described with BOOST_DESCRIBE_ENUM next to their definition and bound by
// enumerator name.
template <class V> struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static_assert(boost::describe::has_describe_enumerators<V>::value,
                  "describe the enumeration with BOOST_DESCRIBE_ENUM to use it as a field");
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool read(const JsonNode& node, V& out, BindContext& ctx) {
        if (!node.isString()) return fieldcodec::wrongKind(node, "an enumerator name", ctx);
        bool found = false;
        std::string names;
        // mp_for_each cannot stop early, so the list of names is built even when a match has been
        // found. For enumerators Low and High it ends as "Low, High", ready for the message if
        // neither fits. The comparison is exact, so "low" does not match Low.
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<V>>([&](auto d) {
            if (!found && node.string == d.name) {
                out = d.value;
                found = true;
            }
            if (!names.empty()) names += ", ";
            names += d.name;
        });
        // The short circuit keeps readEnumName, and whatever it reports, out of a successful read.
        return found || fieldcodec::readEnumName(node, names, ctx);
    }
};

template <> struct FieldCodec<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static bool read(const JsonNode& node, glm::vec2& out, BindContext& ctx) {
        // Passes the address of the first component and relies on glm storing x and y as adjacent
        // floats; the count must match the vector's size, or the write would run past it. The 3
        // and 4 component codecs work the same way.
        return fieldcodec::readFloats(node, &out.x, 2, ctx, "an array of 2 numbers");
    }
};
template <> struct FieldCodec<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static bool read(const JsonNode& node, glm::vec3& out, BindContext& ctx) {
        return fieldcodec::readFloats(node, &out.x, 3, ctx, "an array of 3 numbers");
    }
};
template <> struct FieldCodec<glm::vec4> {
    static constexpr FieldKind kind = FieldKind::Vec4;
    static bool read(const JsonNode& node, glm::vec4& out, BindContext& ctx) {
        return fieldcodec::readFloats(node, &out.x, 4, ctx, "an array of 4 numbers");
    }
};
template <> struct FieldCodec<glm::quat> {
    static constexpr FieldKind kind = FieldKind::Quaternion;
    static bool read(const JsonNode& node, glm::quat& out, BindContext& ctx) {
        return fieldcodec::readQuaternion(node, out, ctx);
    }
};
template <> struct FieldCodec<Colour> {
    static constexpr FieldKind kind = FieldKind::Colour;
    static bool read(const JsonNode& node, Colour& out, BindContext& ctx) { return fieldcodec::readColour(node, out, ctx); }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::Array;
    // Describes one level only: for a vector of vectors this is Array, and the inner element kind
    // has to be asked of the inner codec.
    static constexpr FieldKind elementKind = FieldCodec<E>::kind;
    static bool read(const JsonNode& node, std::vector<E>& out, BindContext& ctx) {
        if (!node.isArray()) return fieldcodec::wrongKind(node, "an array", ctx);
        // Elements are collected in a local vector, so a refusal part way leaves the field as it
        // was: if the third of five elements fails, the first two are discarded with it. An empty
        // JSON array succeeds and empties the field.
        std::vector<E> values(node.items.size());
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            // Read into a separate variable because std::vector<bool> hands out proxies, which
            // cannot bind to the bool& that read takes.
            E element{};
            if (!FieldCodec<E>::read(node.items[i], element, ctx)) return false;
            values[i] = std::move(element);
        }
        out = std::move(values);
        return true;
    }
};

template <> struct FieldCodec<SceneObject*> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static bool read(const JsonNode& node, SceneObject*& out, BindContext& ctx) {
        BindContext::Target target;
        bool present = false;
        if (!fieldcodec::readReference(node, ctx, target, present)) return false;
        // While checking, target has not been filled, so the field must be left alone and no
        // missing target may be reported.
        if (ctx.checking()) return true;
        out = target.object;
        // A null in the file gives present = false and quietly clears the field; an id that finds
        // no object also clears it, but is reported.
        if (present && !out) fieldcodec::missingReference(node, ctx, "object");
        return true;
    }
};

template <> struct FieldCodec<Transform*> {
    static constexpr FieldKind kind = FieldKind::TransformRef;
    static bool read(const JsonNode& node, Transform*& out, BindContext& ctx) {
        BindContext::Target target;
        bool present = false;
        if (!fieldcodec::readReference(node, ctx, target, present)) return false;
        if (ctx.checking()) return true;
        // An id may name a component as well as an object, yet only target.object is used here, so
        // the transform comes from whatever object readReference put there.
        out = fieldcodec::transformOf(target.object);
        if (present && !out) fieldcodec::missingReference(node, ctx, "object");
        return true;
    }
};

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static bool read(const JsonNode& node, C*& out, BindContext& ctx) {
        BindContext::Target target;
        bool present = false;
        if (!fieldcodec::readReference(node, ctx, target, present)) return false;
        if (ctx.checking()) return true;
        out = nullptr;
        // An id that names a component must name one of type C: the cast gives null for another
        // type, and the object is not searched instead. Only when the target has no component is
        // the object asked for its C.
        if (target.component) {
            out = dynamic_cast<C*>(target.component);
        } else if (target.object) {
            out = target.object->template getComponent<C>();
        }
        if (present && !out) fieldcodec::missingReference(node, ctx, "component of the field's type");
        return true;
    }
};

// A weak reference reads like the plain pointer it guards.
template <class T> struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = FieldCodec<T*>::kind;
    static bool read(const JsonNode& node, Ref<T>& out, BindContext& ctx) {
        // Stays null when the inner read is only checking, so out then becomes an empty Ref.
        // Otherwise building the Ref from the pointer also takes hold of the target's life flag,
        // which is what lets it turn null later.
        T* target = nullptr;
        if (!FieldCodec<T*>::read(node, target, ctx)) return false;
        out = Ref<T>(target);
        return true;
    }
};

template <> struct FieldCodec<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::Template;
    static bool read(const JsonNode& node, TemplateRef& out, BindContext& ctx) {
        if (node.isNull()) {
            out = {};
            return true;
        }
        if (!node.isString()) return fieldcodec::wrongKind(node, "a template name or null", ctx);
        // There is no checking() test before this call, so loadTemplate runs in both modes and has
        // to handle the difference itself.
        return ctx.loadTemplate(node, node.string, out);
    }
};

template <class T> struct FieldCodec<Asset<T>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static bool read(const JsonNode& node, Asset<T>& out, BindContext& ctx) {
        if (node.isNull()) {
            out = {};
            return true;
        }
        if (!node.isString()) return fieldcodec::wrongKind(node, "a resource path or null", ctx);
        // Comes before the checking() test so that a bad path is refused in a checking pass too,
        // without loading the asset.
        if (!ctx.checkAssetPath(node, node.string)) return false;
        if (ctx.checking()) return true;
        // The cast is unchecked: it is valid only because the asset is requested under the kind of
        // the same T. A null asset does not fail the read.
        out = Asset<T>(node.string, std::static_pointer_cast<T>(ctx.asset(assetKind<T>(), node.string)));
        return true;
    }
};

}  // namespace engine
