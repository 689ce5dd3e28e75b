/*
 * Turns parsed JSON nodes into field values and words the error when a node does not fit. The
 * readers check the kind of the node first, then its size or range, and report through the
 * BindContext, handing its result back to the caller. The quaternion and colour readers collect
 * their numbers with readFloats into a local array and write their output last, so a failed read
 * leaves the caller's value as it was. References are looked up through the context, and an id
 * that finds nothing is reported separately by missingReference.
 */
#include "engine/FieldCodec.h"

#include <cmath>

namespace engine {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Vec4: return "vec4";
    case FieldKind::Quaternion: return "quaternion";
    case FieldKind::Colour: return "colour";
    case FieldKind::Array: return "array";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::TransformRef: return "transform reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Template: return "template";
    case FieldKind::Asset: return "asset";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

namespace fieldcodec {

bool wrongKind(const JsonNode& node, const char* expected, BindContext& ctx) {
    return ctx.fail(node, std::string("wrong kind of value: expected ") + expected + ", got " + node.typeDescription());
}

bool readNumber(const JsonNode& node, double& out, BindContext& ctx) {
    if (!node.isNumber()) return wrongKind(node, "a number", ctx);
    out = node.asDouble();
    return true;
}

bool readInteger(const JsonNode& node, long long min, long long max, long long& out, BindContext& ctx) {
    if (!node.isInteger()) return wrongKind(node, "an integer", ctx);
    // Both bounds are inclusive: with 0 to 255, 255 passes and 256 fails. An Unsigned node is
    // refused before its integer member is read, whatever max is.
    if (node.type == JsonNode::Type::Unsigned || node.integer < min || node.integer > max)
        return ctx.fail(node, "integer out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    out = node.integer;
    return true;
}

// The array must hold exactly count items. Items are written as they are read, so when the third
// is not a number the first two are already in out.
bool readFloats(const JsonNode& node, float* out, int count, BindContext& ctx, const char* expected) {
    if (!node.isArray() || node.items.size() != static_cast<std::size_t>(count)) return wrongKind(node, expected, ctx);
    for (int i = 0; i < count; ++i) {
        const JsonNode& item = node.items[static_cast<std::size_t>(i)];
        if (!item.isNumber()) return wrongKind(item, "a number", ctx);
        out[i] = static_cast<float>(item.asDouble());
    }
    return true;
}

bool readQuaternion(const JsonNode& node, glm::quat& out, BindContext& ctx) {
    const char* expected = "[x, y, z] Euler degrees or [x, y, z, w]";
    if (!node.isArray()) return wrongKind(node, expected, ctx);
    float v[4] = {0, 0, 0, 1};
    if (node.items.size() == 3) {
        if (!readFloats(node, v, 3, ctx, expected)) return false;
        out = Transform::fromEuler({v[0], v[1], v[2]});
        return true;
    }
    // Every length but 3 ends here, and readFloats refuses all but 4.
    if (!readFloats(node, v, 4, ctx, expected)) return false;
    // The constructor is given w first, though the data has it last.
    glm::quat q(v[3], v[0], v[1], v[2]);
    float length = glm::length(q);
    // Written as a negated comparison so that NaN fails too. [0, 0, 0, 2] has length 2 and becomes
    // [0, 0, 0, 1].
    if (!(length > 1e-6f) || !std::isfinite(length)) return ctx.fail(node, "a rotation needs a non-zero quaternion");
    out = q / length;
    return true;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool readColour(const JsonNode& node, Colour& out, BindContext& ctx) {
    const char* expected = "[r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"";
    if (node.isString()) {
        const std::string& s = node.string;
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.fail(node, std::string("bad colour: expected ") + expected);
        float channels[4] = {1, 1, 1, 1};
        // The length check above guarantees whole pairs, so s[i + 1] exists. "#FF8000" gives 255,
        // 128 and 0, so about 1, 0.502 and 0; alpha keeps its 1.
        for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return ctx.fail(node, std::string("bad colour: expected ") + expected);
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Colour(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    if (!node.isArray() || (node.items.size() != 3 && node.items.size() != 4)) return wrongKind(node, expected, ctx);
    float v[4] = {1, 1, 1, 1};
    if (!readFloats(node, v, static_cast<int>(node.items.size()), ctx, expected)) return false;
    out = Colour(v[0], v[1], v[2], v[3]);
    return true;
}

bool readEnumName(const JsonNode& node, const std::string& names, BindContext& ctx) {
    return ctx.fail(node, "bad enum name '" + node.string + "' (expected one of " + names + ")");
}

// Null succeeds with present false. While the context is checking, an id gives present true but
// target stays untouched.
bool readReference(const JsonNode& node, BindContext& ctx, BindContext::Target& target, bool& present) {
    present = false;
    if (node.isNull()) return true;
    if (!node.isString()) return wrongKind(node, "the id of an object or component, or null", ctx);
    present = true;
    if (!ctx.checking()) target = ctx.resolve(node.string);
    return true;
}

void missingReference(const JsonNode& node, BindContext& ctx, const char* what) {
    ctx.missing(node, std::string("missing reference: no ") + what + " with id '" + node.string + "' in this file");
}

Transform* transformOf(SceneObject* object) { return object ? &object->transform() : nullptr; }

}  // namespace fieldcodec
}  // namespace engine
