// Our JSON reader and writer beside RapidJSON (default and full-precision number reading) and
// nlohmann-json, on three documents at three sizes each:
//   scene   a level scene pretty-printed with two-space indentation (objects, short strings, small arrays)
//   floats  a compact array of rows of doubles with 15 to 17 significant digits, some with exponents
//   strings a compact array of records whose strings hold escapes, \u escapes with surrogate pairs
//           and raw UTF-8
// Every reader builds its full tree and destroys it inside the timed loop; every writer writes the
// whole tree compactly into a fresh buffer. The table printed at the end gives MB/s and our ratio
// to each reference (above 1 means we are faster).
#include "RunTable.h"
#include "common/serialization/ZanvoJson.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Zanvo::Common::Serialization::Parsing::ZanvoJson;

// ---------------------------------------------------------------------------------------------
// Documents

void AppendNumber(std::string& out, double v) {
    // The shortest text that reads back to the same double takes at most 24 characters, so 32
    // always suffice and the error code in r goes unread.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// Writes indented JSON straight into out, with no tree behind it. The caller supplies the
// structure: Key or Element before every value inside a container, and one Close for each Open
// with the matching bracket, since nothing here checks either.
struct Pretty {
    std::string out;
    int depth = 0;
    // One flag per open container, true until its first entry is written, plus a bottom flag for
    // the top level. Open and Close move it in step with depth, so its size stays depth + 1.
    std::vector<bool> first{true};

    // Indents by the current depth, so callers must change depth before calling it.
    void NewLine() {
        out.push_back('\n');
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
    // The comma goes at the end of the previous entry's line, before the line break, which is why
    // it can only be written once the next entry is known to exist.
    void Separator() {
        if (!first.back()) out.push_back(',');
        first.back() = false;
        NewLine();
    }
    // Adds no separator of its own, so that after Key the bracket lands on the key's line. Inside
    // an array, Element has to come first.
    void Open(char c) {
        out.push_back(c);
        ++depth;
        first.push_back(true);
    }
    // The depth drops before the line break so that the closing bracket lines up with the line
    // that opened the container. An empty container gets no break and closes as [] or {}.
    void Close(char c) {
        --depth;
        const bool empty = first.back();
        first.pop_back();
        if (!empty) NewLine();
        out.push_back(c);
    }
    // The key is copied without escaping, so it must hold no quotes, backslashes or control
    // characters.
    void Key(const std::string& k) {
        Separator();
        out += '"' + k + "\": ";
    }
    void Element() { Separator(); }
};

// The count is repeated as % 6 where a name is drawn; both must change together.
const char* const COMPONENT_TYPES[] = {"MeshRenderer", "BoxCollider", "StarBehaviour", "BoostRing", "Fan", "SpeedZone"};

// The fixed seed makes repeated runs with the same standard library build the same text. The
// target is a lower bound: size is checked only between top-level groups, so the result overshoots
// by part of a group and the closing brackets.
std::string SceneDocument(std::size_t target) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-500.0, 500.0);
    std::uniform_int_distribution<int> pick(0, 9);
    Pretty p;
    int id = 0;
    // Puts each number on its own line, so a three-value vector spans five lines. Whitespace is
    // therefore a large share of what readers must skip in this shape.
    auto vector = [&](std::initializer_list<double> values) {
        p.Open('[');
        for (double v : values) {
            p.Element();
            AppendNumber(p.out, v);
        }
        p.Close(']');
    };
    // A lambda cannot name itself, so it receives itself as self. The explicit void return type is
    // needed because the recursive call comes before a return type could be deduced.
    auto object = [&](const std::string& name, bool withChildren, auto& self) -> void {
        p.Open('{');
        p.Key("name");
        // The number is taken before the children are written, so ids follow document order:
        // group_0, child_1, child_2, child_3, group_4.
        p.out += '"' + name + "_" + std::to_string(id++) + '"';
        p.Key("tag");
        p.out += pick(rng) < 3 ? "\"tunnelEntry\"" : "\"Untagged\"";
        p.Key("layer");
        p.out += std::to_string(pick(rng));
        p.Key("active");
        p.out += pick(rng) != 0 ? "true" : "false";
        p.Key("transform");
        p.Open('{');
        p.Key("position");
        // A braced list is evaluated left to right, so the three draws fall to the three
        // coordinates in a fixed order.
        vector({coord(rng), coord(rng), coord(rng)});
        p.Key("rotation");
        // Dividing by 500 brings the draws into -1 to 1. The four values are not normalised; only
        // their text matters here.
        vector({coord(rng) / 500, coord(rng) / 500, coord(rng) / 500, 1.0});
        p.Key("scale");
        // The shortest form of 1.0 is 1, so these reach the readers as integer tokens, unlike the
        // numbers in FloatDocument.
        vector({1.0, 1.0, 1.0});
        p.Close('}');
        p.Key("components");
        p.Open('[');
        for (int c = 0; c < 2; ++c) {
            p.Element();
            p.Open('{');
            p.Key("type");
            // Draws 6 to 9 wrap round to 0 to 3, so the first four names come up twice as often as
            // the last two.
            p.out += '"' + std::string(COMPONENT_TYPES[pick(rng) % 6]) + '"';
            p.Key("fields");
            p.Open('{');
            p.Key("strength");
            AppendNumber(p.out, coord(rng));
            p.Key("count");
            p.out += std::to_string(pick(rng) * 17);
            p.Key("mesh");
            p.out += "\"Meshes/Level/piece_" + std::to_string(pick(rng)) + '"';
            p.Key("color");
            vector({0.5, 0.25, 1.0, 1.0});
            p.Key("target");
            p.Open('{');
            p.Key("ref");
            p.out += "\"object_" + std::to_string(pick(rng)) + '"';
            p.Close('}');
            p.Close('}');
            p.Close('}');
        }
        p.Close(']');
        if (withChildren) {
            p.Key("children");
            p.Open('[');
            for (int k = 0; k < 3; ++k) {
                p.Element();
                // Passing false ends the recursion after one level: each group has three children
                // and they have none.
                self("child", false, self);
            }
            p.Close(']');
        }
        p.Close('}');
    };
    p.Open('{');
    p.Key("name");
    p.out += "\"level_1\"";
    p.Key("objects");
    p.Open('[');
    while (p.out.size() < target) {
        p.Element();
        object("group", true, object);
    }
    p.Close(']');
    p.Close('}');
    return p.out;
}

// Builds rows of eight numbers until the text reaches target, so it ends up to one row and a
// bracket longer. The seed is fixed, as in SceneDocument.
std::string FloatDocument(std::size_t target) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-30, 30);
    std::string out = "[";
    while (out.size() < target) {
        // The opening bracket alone makes the size 1, so only the first row goes without a comma.
        if (out.size() > 1) out.push_back(',');
        out.push_back('[');
        for (int i = 0; i < 8; ++i) {
            if (i) out.push_back(',');
            double v = unit(rng) * 1000;
            // Replaces the value drawn above, so the last column of each row spreads over
            // magnitudes from about 1e-30 to 1e30 while the other seven stay within 1000 of zero.
            if (i == 7) v = unit(rng) * std::pow(10.0, scale(rng));  // written with an exponent
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, v);
            const std::string_view number(buf, static_cast<std::size_t>(r.ptr - buf));
            out += number;
            // A whole value such as 512 would print without a point and be read as an integer, so
            // it becomes 512.0. A form such as 1e+22 is already a floating-point token and stays
            // as it is.
            if (number.find_first_of(".e") == std::string_view::npos) out += ".0";  // a double has its point
        }
        out.push_back(']');
    }
    out.push_back(']');
    return out;
}

std::string StringDocument(std::size_t target) {
    std::mt19937 rng(13);
    // The pieces are JSON source text, already escaped: "\\n" here is a backslash and an n in the
    // document. They can be joined in any order without further escaping, and a new piece must be
    // valid inside a JSON string by itself.
    static const char* pieces[] = {"the ", "Volisk ", "flies ", "over ", "the ", "hills", " and ", "rings",
                                   "\\n",  "\\t",     "\\\"",   "\\\\", "\\/",  "\\u00e9", "\\u20ac", "\\ud83d\\ude00",
                                   "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "caf\xc3\xa9 ", "na\xc3\xafve "};
    // Taken from the array, so added pieces join the draw without another edit.
    constexpr int PIECES = sizeof pieces / sizeof *pieces;
    std::uniform_int_distribution<int> pick(0, PIECES - 1);
    std::uniform_int_distribution<int> length(1, 24);
    // Returns a complete JSON string of n random pieces, quotes included.
    auto text = [&](int n) {
        std::string s = "\"";
        for (int i = 0; i < n; ++i) s += pieces[pick(rng)];
        return s + '"';
    };
    std::string out = "[";
    int id = 0;
    while (out.size() < target) {
        if (out.size() > 1) out.push_back(',');
        ++id;
        // The title has two pieces, the body 1 to 24 and each tag one, so short and long strings
        // mix. Authors repeat after 97 records.
        out += "{\"id\":" + std::to_string(id) + ",\"title\":" + text(2) + ",\"body\":" + text(length(rng)) +
               ",\"tags\":[" + text(1) + "," + text(1) + "],\"author\":\"n\\u00e9e " + std::to_string(id % 97) + "\"}";
    }
    out.push_back(']');
    return out;
}

// The two labels point at string literals and need no owner; only text is owned.
struct Document {
    const char* shape;
    const char* size;
    std::string text;
};

// Builds each document on first use and keeps it for the whole process. Map entries do not move
// when others are added, so the returned reference stays valid. Both arguments index the arrays
// below and must be 0 to 2.
const Document& GetDocument(int shape, int size) {
    static std::map<std::pair<int, int>, Document> cache;
    auto it = cache.find({shape, size});
    if (it != cache.end()) return it->second;
    static const char* shapes[] = {"scene", "floats", "strings"};
    static const char* sizes[] = {"10KB", "1MB", "10MB"};
    // Decimal sizes, matching the division by 1e6 in the report.
    static const std::size_t bytes[] = {10'000, 1'000'000, 10'000'000};
    std::string text = shape == 0   ? SceneDocument(bytes[size])
                       : shape == 1 ? FloatDocument(bytes[size])
                                    : StringDocument(bytes[size]);
    return cache.emplace(std::make_pair(shape, size), Document{shapes[shape], sizes[size], std::move(text)})
        .first->second;
}

// ---------------------------------------------------------------------------------------------
// Readers

void Bytes(benchmark::State& state, std::size_t n) {
    // The library divides this total by the elapsed time to give bytes_per_second, the counter
    // RatioReporter reads.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void Parse_Zanvo(benchmark::State& state) {
    // Fetched before the loop, so building the document is never timed.
    const std::string& text = GetDocument(int(state.range(0)), int(state.range(1))).text;
    // The returned tree is a temporary that dies at the end of this statement, which puts its
    // destruction inside the timing.
    for (auto _ : state) benchmark::DoNotOptimize(ZanvoJson::Deserialize(text));
    Bytes(state, text.size());
}

// Parse takes its flags as a template argument, so each number-reading mode is a separate
// instantiation.
template <unsigned FLAGS>
void Parse_Rapid(benchmark::State& state) {
    const std::string& text = GetDocument(int(state.range(0)), int(state.range(1))).text;
    for (auto _ : state) {
        // A new document for each pass; reusing one would hide the cost of allocating and freeing
        // its memory.
        rapidjson::Document doc;
        doc.Parse<FLAGS>(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    Bytes(state, text.size());
}

void Parse_Nlohmann(benchmark::State& state) {
    const std::string& text = GetDocument(int(state.range(0)), int(state.range(1))).text;
    // ordered_json keeps object keys in the order read, where the default json type would sort
    // them.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    Bytes(state, text.size());
}

// ---------------------------------------------------------------------------------------------
// Writers: each writes the tree it read from the same text, compactly.

void Write_Zanvo(benchmark::State& state) {
    const auto tree = ZanvoJson::Deserialize(GetDocument(int(state.range(0)), int(state.range(1))).text);
    // Counts bytes written, not read: the compact output of a scene is much shorter than its
    // indented source, and using the source size would inflate the speed.
    std::size_t n = 0;
    for (auto _ : state) {
        std::string out = ZanvoJson::Serialize(tree);
        n = out.size();
        benchmark::DoNotOptimize(out);
    }
    Bytes(state, n);
}

void Write_Rapid(benchmark::State& state) {
    const std::string& text = GetDocument(int(state.range(0)), int(state.range(1))).text;
    rapidjson::Document doc;
    // Full precision gives the writer correctly rounded doubles; the default mode may miss the
    // last bits and so change the digits to print.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    std::size_t n = 0;
    for (auto _ : state) {
        // Starts empty on every pass, so growing the buffer is part of the measured cost, as it is
        // for the writers that return a string.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        n = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    Bytes(state, n);
}

void Write_Nlohmann(benchmark::State& state) {
    const auto tree = nlohmann::ordered_json::parse(GetDocument(int(state.range(0)), int(state.range(1))).text);
    std::size_t n = 0;
    for (auto _ : state) {
        std::string out = tree.dump();
        n = out.size();
        benchmark::DoNotOptimize(out);
    }
    Bytes(state, n);
}

void Documents(benchmark::internal::Benchmark* b) {
    // These names shape the run name, for example /shape:1/size:2, which DocName parses; change
    // both together.
    b->ArgNames({"shape", "size"});
    for (int shape = 0; shape < 3; ++shape) {
        for (int size = 0; size < 3; ++size) b->Args({shape, size});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Parse_Zanvo)->Apply(Documents);
// Without Name the template argument would be part of the benchmark's name, and Table looks up
// exactly Parse_Rapid and Parse_RapidFull.
BENCHMARK(Parse_Rapid<rapidjson::kParseDefaultFlags>)->Name("Parse_Rapid")->Apply(Documents);
BENCHMARK(Parse_Rapid<rapidjson::kParseFullPrecisionFlag>)->Name("Parse_RapidFull")->Apply(Documents);
BENCHMARK(Parse_Nlohmann)->Apply(Documents);
BENCHMARK(Write_Zanvo)->Apply(Documents);
BENCHMARK(Write_Rapid)->Apply(Documents);
BENCHMARK(Write_Nlohmann)->Apply(Documents);

// Keeps bytes per second by benchmark and document and prints our ratios at the end.
class RatioReporter : public RunTableReporter {
public:
    RatioReporter()
        : RunTableReporter([](const Run& run) -> std::optional<double> {
              // A run without the counter yields no value instead of a zero speed.
              const auto counter = run.counters.find("bytes_per_second");
              if (counter == run.counters.end()) return std::nullopt;
              return counter->second.value / 1e6;
          }) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %9s %9s %9s %9s %7s %7s %7s\n", "read (MB/s)", "ours", "rapid", "rapidfull", "nlohmann",
                    "/rapid", "/full", "/nlo");
        // The order is fixed: ours, rapid, full precision, nlohmann. An empty string holds the
        // place of a missing column.
        Table("Parse_", {"Zanvo", "Rapid", "RapidFull", "Nlohmann"});
        std::printf("\n%-24s %9s %9s %9s %9s %7s %7s %7s\n", "write (MB/s)", "ours", "rapid", "", "nlohmann",
                    "/rapid", "", "/nlo");
        Table("Write_", {"Zanvo", "Rapid", "", "Nlohmann"});
    }

private:
    void Table(const std::string& prefix, const std::vector<std::string>& columns) {
        for (const auto& [doc, byName] : table()) {
            // Zero stands for no result, whether the column is empty or the benchmark did not run.
            auto get = [&](const std::string& c) {
                auto it = byName.find(prefix + c);
                return c.empty() || it == byName.end() ? 0.0 : it->second;
            };
            const double ours = get(columns[0]);
            // Without our own speed there is no ratio to show, so the row is dropped.
            if (ours == 0) continue;
            const double rapid = get(columns[1]), full = get(columns[2]), nlo = get(columns[3]);
            // Columns a run left out (by a filter, or writing has no full-precision mode) stay blank.
            auto speed = [](double v) { return v > 0 ? std::to_string(static_cast<long>(v)) : std::string(); };
            // Divides the unrounded speeds: 600 against 400 gives 1.50.
            auto ratio = [ours](double ref) {
                char text[16] = "";
                if (ref > 0) std::snprintf(text, sizeof text, "%.2f", ours / ref);
                return std::string(text);
            };
            std::printf("%-24s %9s %9s %9s %9s %7s %7s %7s\n", DocName(doc).c_str(), speed(ours).c_str(),
                        speed(rapid).c_str(), speed(full).c_str(), speed(nlo).c_str(), ratio(rapid).c_str(),
                        ratio(full).c_str(), ratio(nlo).c_str());
        }
    }

    // Turns /shape:1/size:2 into "floats 10MB".
    static std::string DocName(const std::string& args) {
        int shape = 0, size = 0;
        std::sscanf(args.c_str(), "/shape:%d/size:%d", &shape, &size);
        const Document& d = GetDocument(shape, size);
        return std::string(d.shape) + " " + d.size;
    }

};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever remains is a mistyped or
    // unknown option and stops the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // Calls the reporter's Finalize after the last benchmark, which prints the ratio tables.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
