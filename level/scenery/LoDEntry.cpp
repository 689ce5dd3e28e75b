/*
 * Reads one detail entry from a scene file's JSON object, key by key, and then derives the squared
 * distances. A value of the wrong kind or an unknown key fails the whole read.
 */
#include "level/scenery/LoDEntry.h"

namespace engine {

bool FieldCodec<level::LoDEntry>::read(const JsonNode& node, level::LoDEntry& out, BindContext& ctx) {
    if (!node.isObject()) return fieldcodec::wrongKind(node, "a detail entry {\"object\", \"minDistance\", \"maxDistance\"}", ctx);
    for (const JsonNode::Member& member : node.members) {
        if (member.key == "object") {
            if (!FieldCodec<SceneObject*>::read(member.value, out.object, ctx)) return false;
        } else if (member.key == "minDistance") {
            if (!FieldCodec<float>::read(member.value, out.minDistance, ctx)) return false;
        } else if (member.key == "maxDistance") {
            if (!FieldCodec<float>::read(member.value, out.maxDistance, ctx)) return false;
        } else {
            return ctx.fail(member.value, "unknown key '" + member.key +
                                              "' in a detail entry (expected object, minDistance, maxDistance)");
        }
    }
    // Done after the loop because keys may come in any order; a key left out keeps the value
    // already in out.
    out.computeSquares();
    return true;
}

}  // namespace engine
