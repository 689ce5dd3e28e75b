/*
 * Gives the engine's field binding a reader for each catalogue type by specialising FieldCodec.
 * The id readers hand over to NamedEnumCodec, which looks up the name. The entry readers pair JSON
 * keys with struct fields and hand them to readObject, which calls FieldCodec again for each
 * value. A false result stops the reading at once and travels up to the caller.
 */
#pragma once

// How the catalogue types are read from scene and template files. The reference ids are read by
// their described names like any enumeration, but a bad one is reported as "not a volisk
// reference id" instead of with a list of a hundred names; catalogue entries are JSON objects
// whose members carry the entry's field names.

#include "game/trophy/TrophyReferenceId.h"
#include "game/trophy/TrophyStaticData.h"
#include "game/upgrade/UpgradeReferenceId.h"
#include "game/upgrade/UpgradeStaticData.h"
#include "game/volisk/VoliskDataEntry.h"
#include "game/volisk/VoliskReferenceId.h"

#include "engine/EnumNames.h"
#include "engine/FieldCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace game::fieldcodecs {

// The caller supplies the phrase for error messages, article included, because it is placed
// straight after "is not": a wrong name foo gives "foo" is not a volisk reference id.
template <class E> struct NamedEnumCodec {
    static constexpr engine::FieldKind kind = engine::FieldKind::Enum;
    static bool read(const engine::JsonNode& node, E& out, engine::BindContext& ctx, const char* expected) {
        if (!node.isString()) return engine::fieldcodec::wrongKind(node, expected, ctx);
        const std::optional<E> value = engine::enumFromName<E>(node.string);
        if (!value) return ctx.fail(node, "\"" + node.string + "\" is not " + expected);
        // Written only after the lookup succeeds, so a failed read leaves the target as it was.
        out = *value;
        return true;
    }
};

// Holds a plain pointer into the entry being read, so it must not outlive that entry. Here it
// lives only for the readObject call.
template <class V> struct Member {
    const char* name;
    V* target;
};
// Lets the compiler deduce the field's type, which in turn picks the FieldCodec that reads it.
template <class V> Member<V> member(const char* name, V& target) { return {name, &target}; }

// Reads an object member by member into the given targets; an unknown member refuses the file.
template <class... V>
bool readObject(const engine::JsonNode& node, engine::BindContext& ctx, const char* what, Member<V>... members) {
    if (!node.isObject()) return engine::fieldcodec::wrongKind(node, what, ctx);
    // Walks the members present in the file, not the expected ones. A field the file leaves out is
    // no error and keeps the value it had in the target.
    for (const engine::JsonNode::Member& m : node.members) {
        // The fold below tries the names in order, and known keeps it from testing further names
        // after a match. ok then holds the result of that one read.
        bool known = false;
        bool ok = true;
        ((!known && m.key == members.name
              ? (known = true, ok = engine::FieldCodec<V>::read(m.value, *members.target, ctx))
              : false),
         ...);
        // Tested before ok, which is still true when no name matched and would let a misspelt key
        // pass.
        if (!known) return ctx.fail(m.value, "\"" + m.key + "\" is not a field of " + what);
        // Members read before the failing one have already been written, so a false result can
        // leave the entry partly filled.
        if (!ok) return false;
    }
    return true;
}

}  // namespace game::fieldcodecs

namespace engine {

// Specialisations must be in the engine's namespace and visible before the first use of the codec
// for that type, so code that binds these types has to include this header first.
template <> struct FieldCodec<game::VoliskReferenceId> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool read(const JsonNode& node, game::VoliskReferenceId& out, BindContext& ctx) {
        return game::fieldcodecs::NamedEnumCodec<game::VoliskReferenceId>::read(node, out, ctx,
                                                                      "a volisk reference id");
    }
};

// Differs from the volisk version only in the enum searched and the phrase reported.
template <> struct FieldCodec<game::TrophyReferenceId> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool read(const JsonNode& node, game::TrophyReferenceId& out, BindContext& ctx) {
        return game::fieldcodecs::NamedEnumCodec<game::TrophyReferenceId>::read(node, out, ctx,
                                                                      "a trophy reference id");
    }
};

template <> struct FieldCodec<game::UpgradeReferenceId> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool read(const JsonNode& node, game::UpgradeReferenceId& out, BindContext& ctx) {
        return game::fieldcodecs::NamedEnumCodec<game::UpgradeReferenceId>::read(node, out, ctx,
                                                                      "an upgrade reference id");
    }
};

// Catalogue entries: the engine has no kind for an object of fields, so they report Array.
template <> struct FieldCodec<game::VoliskDataEntry> {
    static constexpr FieldKind kind = FieldKind::Array;
    static bool read(const JsonNode& node, game::VoliskDataEntry& out, BindContext& ctx) {
        using game::fieldcodecs::member;
        // The strings are the file format, apart from the C++ names: renaming a struct field needs
        // no change to the data, but changing a string makes existing files fail as having an
        // unknown field.
        return game::fieldcodecs::readObject(
            node, ctx, "a volisk entry", member("name", out.name), member("id", out.id),
            member("specialText", out.specialText), member("description", out.description),
            member("mesh", out.mesh), member("shadowMesh", out.shadowMesh), member("material", out.material),
            member("priceCategory", out.priceCategory), member("textureName", out.textureName),
            member("isNew", out.isNew));
    }
};

template <> struct FieldCodec<game::TrophyStaticData> {
    static constexpr FieldKind kind = FieldKind::Array;
    static bool read(const JsonNode& node, game::TrophyStaticData& out, BindContext& ctx) {
        using game::fieldcodecs::member;
        // A new field must be listed here as well as in the struct, or a file that sets it is
        // refused.
        return game::fieldcodecs::readObject(node, ctx, "a trophy entry", member("name", out.name),
                                             member("id", out.id), member("specialText", out.specialText),
                                             member("description", out.description), member("texture", out.texture),
                                             member("progressToUnlockAt", out.progressToUnlockAt));
    }
};

template <> struct FieldCodec<game::UpgradeStaticData> {
    static constexpr FieldKind kind = FieldKind::Array;
    static bool read(const JsonNode& node, game::UpgradeStaticData& out, BindContext& ctx) {
        using game::fieldcodecs::member;
        // The id is called refId here, unlike in the other two entries. An upgrade written with id
        // is refused with "id" is not a field of an upgrade entry.
        return game::fieldcodecs::readObject(
            node, ctx, "an upgrade entry", member("name", out.name), member("refId", out.refId),
            member("description", out.description), member("levelCosts", out.levelCosts),
            member("levelTextures", out.levelTextures), member("wallPaperFilename", out.wallPaperFilename),
            member("isNew", out.isNew));
    }
};

}  // namespace engine
