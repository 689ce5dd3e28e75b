// BSON encoding and decoding of a scene-like document with our codec beside libbson.
#include "common/serialization/Bson.h"

#include <benchmark/benchmark.h>
#include <bson/bson.h>

#include <random>
#include <string>

namespace {

using namespace Zanvo::Common::Serialization;

// Builds a list value with one double per number, the form in which the scene holds its vectors
// and colours.
Value Vec(std::initializer_list<double> xs) {
    ValueList list;
    for (double x : xs) list.emplace_back(x);
    return Value(std::move(list));
}

// Objects with transforms, components with fields and children, about 1 MB as BSON.
const ValueMap& Scene() {
    // Built on the first call and kept for the rest of the process. The benchmarks fetch it before
    // their timing loops, so building it is not measured.
    static const ValueMap scene = [] {
        // The fixed seed gives the same document in each run of one build, so that figures from
        // different runs can be compared.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> coord(-500.0, 500.0);
        std::uniform_int_distribution<int> pick(0, 9);
        static const char* types[] = {"MeshRenderer", "BoxCollider", "StarBehaviour", "BoostRing", "Fan", "SpeedZone"};
        int id = 0;
        // Makes one object without children. The counter id is shared by all calls, so the first
        // group is group_0 with child_1 to child_3, and the next group is group_4.
        auto object = [&](const char* name) {
            ValueMap o;
            o.Set("name", Value(std::string(name) + "_" + std::to_string(id++)));
            o.Set("tag", Value(pick(rng) < 3 ? "tunnelEntry" : "Untagged"));
            o.Set("layer", Value(std::int32_t(pick(rng))));
            o.Set("active", Value(pick(rng) != 0));
            // The counter was already raised for the name, so group_0 gets 1 as its first byte.
            // The cast keeps the low eight bits, and the guids repeat after 256 objects.
            o.Set("guid", Value(Guid{{static_cast<std::uint8_t>(id), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}));
            ValueMap transform;
            transform.Set("position", Vec({coord(rng), coord(rng), coord(rng)}));
            transform.Set("rotation", Vec({coord(rng) / 500, coord(rng) / 500, coord(rng) / 500, 1.0}));
            transform.Set("scale", Vec({1.0, 1.0, 1.0}));
            o.Set("transform", Value(std::move(transform)));
            ValueList components;
            for (int c = 0; c < 2; ++c) {
                ValueMap fields;
                fields.Set("strength", Value(coord(rng)));
                // Kept as a 64-bit value although it is at most 153, so that the document has
                // Int64 elements beside the Int32 layer.
                fields.Set("count", Value(std::int64_t(pick(rng) * 17)));
                fields.Set("mesh", Value("Meshes/Level/piece_" + std::to_string(pick(rng))));
                fields.Set("color", Vec({0.5, 0.25, 1.0, 1.0}));
                fields.Set("target", Value(ValueMap{{"ref", Value("object_" + std::to_string(pick(rng)))}}));
                // pick gives 0 to 9, so after % 6 the first four types come up twice as often as
                // the last two.
                components.push_back(Value(ValueMap{{"type", Value(types[pick(rng) % 6])}, {"fields", Value(std::move(fields))}}));
            }
            o.Set("components", Value(std::move(components)));
            return o;
        };
        ValueList objects;
        // 800 groups with three children each make 3200 objects and 6400 components, nested deep
        // enough to exercise the recursion of both codecs.
        for (int i = 0; i < 800; ++i) {
            ValueMap parent = object("group");
            ValueList children;
            for (int k = 0; k < 3; ++k) children.push_back(Value(object("child")));
            parent.Set("children", Value(std::move(children)));
            objects.push_back(Value(std::move(parent)));
        }
        return ValueMap{{"name", Value("level_1")}, {"objects", Value(std::move(objects))}};
    }();
    return scene;
}

// The scene encoded once by our codec. All decoding benchmarks read these same bytes, and their
// size is the basis of every throughput figure here.
const Bytes& SceneBytes() {
    static const Bytes bytes = [] {
        Bytes b;
        Bson::WriteDocument(Scene(), b);
        return b;
    }();
    return bytes;
}

// Declared ahead because maps and values call each other: a value that is a map comes back here
// for its elements.
void AppendLibbson(bson_t* b, const ValueMap& map);

// Appends one element to b, choosing libbson's call by the value's kind. Keys and strings are
// passed with their lengths, so they need no terminating zero.
void AppendLibbsonValue(bson_t* b, const char* key, int keyLength, const Value& v) {
    switch (v.kind()) {
        case ValueKind::None: bson_append_null(b, key, keyLength); break;
        case ValueKind::Bool: bson_append_bool(b, key, keyLength, v.As<bool>()); break;
        case ValueKind::Int32: bson_append_int32(b, key, keyLength, v.As<std::int32_t>()); break;
        case ValueKind::Int64: bson_append_int64(b, key, keyLength, v.As<std::int64_t>()); break;
        case ValueKind::Double: bson_append_double(b, key, keyLength, v.As<double>()); break;
        case ValueKind::String:
            bson_append_utf8(b, key, keyLength, v.AsString().data(), static_cast<int>(v.AsString().size()));
            break;
        case ValueKind::Guid: {
            // The mixed-endian order must match the one in ReadLibbsonValue, or a guid would come
            // back with its bytes rearranged.
            const auto bytes = v.As<Guid>().ToMixedEndian();
            bson_append_binary(b, key, keyLength, BSON_SUBTYPE_UUID, bytes.data(), 16);
            break;
        }
        case ValueKind::Map: {
            // The child writes into its parent's buffer, so the parent must not be appended to
            // until the matching end call has closed the child and fixed its length.
            bson_t child;
            bson_append_document_begin(b, key, keyLength, &child);
            AppendLibbson(&child, v.AsMap());
            bson_append_document_end(b, &child);
            break;
        }
        case ValueKind::List: {
            bson_t child;
            bson_append_array_begin(b, key, keyLength, &child);
            // Room for the ten digits of the largest 32-bit index and the terminating zero.
            char name[16];
            for (std::size_t i = 0; i < v.AsList().size(); ++i) {
                const char* k;
                // A BSON array is a document keyed "0", "1" and so on, so element 12 gets the key
                // "12" and n is 2. k may point to a constant string of libbson instead of name,
                // which is why k is the one passed on.
                const std::size_t n = bson_uint32_to_string(static_cast<std::uint32_t>(i), &k, name, sizeof name);
                AppendLibbsonValue(&child, k, static_cast<int>(n), v.AsList()[i]);
            }
            bson_append_array_end(b, &child);
            break;
        }
        // A kind without a case adds no element. The scene consists of strings, numbers, booleans,
        // guids, maps and lists, which are handled above.
        default: break;
    }
}

void AppendLibbson(bson_t* b, const ValueMap& map) {
    for (const auto& e : map) AppendLibbsonValue(b, e.key.data(), static_cast<int>(e.key.size()), e.value);
}

// libbson's reader building the same tree as ours.
void ReadLibbson(bson_iter_t* it, ValueMap& map);
// Like ReadLibbson but keeps only the values: the array's keys are ignored and the order of the
// elements gives the indices.
void ReadLibbsonList(bson_iter_t* it, ValueList& list);

// Converts the element the iterator stands on, so bson_iter_next must have succeeded first.
// Documents and arrays are read to their end through a child iterator, which leaves the caller's
// iterator in place.
Value ReadLibbsonValue(bson_iter_t* it) {
    switch (bson_iter_type(it)) {
        case BSON_TYPE_NULL: return Value();
        case BSON_TYPE_BOOL: return Value(bson_iter_bool(it));
        case BSON_TYPE_INT32: return Value(bson_iter_int32(it));
        case BSON_TYPE_INT64: return Value(bson_iter_int64(it));
        case BSON_TYPE_DOUBLE: return Value(bson_iter_double(it));
        case BSON_TYPE_UTF8: {
            std::uint32_t length;
            // s points into the document's own bytes; the string copies them by length, so zeros
            // inside the text survive and the tree does not depend on the buffer.
            const char* s = bson_iter_utf8(it, &length);
            return Value(std::string(s, length));
        }
        case BSON_TYPE_BINARY: {
            bson_subtype_t subtype;
            std::uint32_t length;
            const std::uint8_t* data;
            bson_iter_binary(it, &subtype, &length, &data);
            // FromMixedEndian gets no length, so the 16 bytes are checked here. Other binary data
            // is copied as plain bytes.
            if (subtype == BSON_SUBTYPE_UUID && length == 16) return Value(Guid::FromMixedEndian(data));
            return Value(Bytes(data, data + length));
        }
        case BSON_TYPE_DOCUMENT: {
            bson_iter_t child;
            bson_iter_recurse(it, &child);
            ValueMap map;
            ReadLibbson(&child, map);
            return Value(std::move(map));
        }
        case BSON_TYPE_ARRAY: {
            bson_iter_t child;
            bson_iter_recurse(it, &child);
            ValueList list;
            ReadLibbsonList(&child, list);
            return Value(std::move(list));
        }
        // A type without a case becomes an empty value, the same as null, so its key still appears
        // in the map.
        default: return Value();
    }
}

// The iterator starts before the first element, so next comes before each read. It also returns
// false on damaged data, which ends the map early without an error.
void ReadLibbson(bson_iter_t* it, ValueMap& map) {
    while (bson_iter_next(it)) map.Set(std::string_view(bson_iter_key(it), bson_iter_key_len(it)), ReadLibbsonValue(it));
}

void ReadLibbsonList(bson_iter_t* it, ValueList& list) {
    while (bson_iter_next(it)) list.push_back(ReadLibbsonValue(it));
}

// libbson's own traversal: every element visited and its value read, nothing built.
std::size_t WalkLibbson(bson_iter_t* it) {
    // The total means nothing in itself. It makes the result depend on the values read, so that
    // the compiler cannot drop the reads.
    std::size_t sum = 0;
    while (bson_iter_next(it)) {
        switch (bson_iter_type(it)) {
            case BSON_TYPE_DOCUMENT:
            case BSON_TYPE_ARRAY: {
                bson_iter_t child;
                bson_iter_recurse(it, &child);
                sum += WalkLibbson(&child);
                break;
            }
            case BSON_TYPE_UTF8: {
                std::uint32_t length;
                sum += static_cast<std::size_t>(bson_iter_utf8(it, &length)[0]) + length;
                break;
            }
            case BSON_TYPE_DOUBLE: sum += static_cast<std::size_t>(bson_iter_double(it)); break;
            case BSON_TYPE_INT32: sum += static_cast<std::size_t>(bson_iter_int32(it)); break;
            case BSON_TYPE_INT64: sum += static_cast<std::size_t>(bson_iter_int64(it)); break;
            case BSON_TYPE_BOOL: sum += bson_iter_bool(it); break;
            // Other types, such as the guids' binary data, count as one without their value being
            // fetched.
            default: ++sum; break;
        }
    }
    return sum;
}

void BM_Encode_Zanvo(benchmark::State& state) {
    const ValueMap& scene = Scene();
    for (auto _ : state) {
        // A new buffer in each iteration, so its growth and release are part of the measured time.
        Bytes out;
        Bson::WriteDocument(scene, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SceneBytes().size()));
}

void BM_Encode_Libbson(benchmark::State& state) {
    const ValueMap& scene = Scene();
    for (auto _ : state) {
        // As in the benchmark of our codec, the buffer is created, grown and freed inside the
        // timed loop, which keeps the two comparable.
        bson_t b;
        bson_init(&b);
        AppendLibbson(&b, scene);
        benchmark::DoNotOptimize(bson_get_data(&b));
        bson_destroy(&b);
    }
    // Credited with the size of our encoding, not with libbson's own length, so the ratio of the
    // two encoding rates is simply the ratio of their times.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SceneBytes().size()));
}

void BM_Decode_Zanvo(benchmark::State& state) {
    const Bytes& bytes = SceneBytes();
    // The tree returned is a temporary, so destroying it is timed along with building it.
    for (auto _ : state) benchmark::DoNotOptimize(Bson::ReadDocument(bytes.data(), bytes.size(), false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Decode_Libbson_SameTree(benchmark::State& state) {
    const Bytes& bytes = SceneBytes();
    for (auto _ : state) {
        bson_t doc;
        // doc only refers to the bytes, without copying them, and therefore needs no bson_destroy.
        // The static buffer outlives it.
        bson_init_static(&doc, bytes.data(), bytes.size());
        bson_iter_t it;
        bson_iter_init(&it, &doc);
        ValueMap map;
        ReadLibbson(&it, map);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Sets a floor for reading with libbson: what BM_Decode_Libbson_SameTree takes beyond this goes
// mostly into building and freeing the tree.
void BM_Decode_Libbson_WalkOnly(benchmark::State& state) {
    const Bytes& bytes = SceneBytes();
    for (auto _ : state) {
        bson_t doc;
        bson_init_static(&doc, bytes.data(), bytes.size());
        bson_iter_t it;
        bson_iter_init(&it, &doc);
        benchmark::DoNotOptimize(WalkLibbson(&it));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_Encode_Zanvo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_Libbson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Zanvo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Libbson_SameTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Libbson_WalkOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
