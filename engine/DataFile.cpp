/*
 * Parses JSON text into a tree of JsonNode values that each carry their byte offset, and turns
 * offsets into lines and columns for error messages. DataFile::parse() stores the text, indexes
 * its line starts and runs nlohmann's SAX parser over it. The parser reports tokens without their
 * place, so TrackingIterator shares a cursor with TreeBuilder, which works back from it to where
 * the token began. This relies on each callback coming before the next token is read. The first
 * fault stops the parse and becomes the DataError.
 */
#include "engine/DataFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

std::string DataError::message() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    out += ": ";
    out += what;
    return out;
}

namespace {

// Walks the text for nlohmann's lexer and leaves behind how far it has read, so that the SAX
// callbacks can tell where each token ends.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Copies share the cursor pointer, so the position stays visible to the builder even when the
    // parser advances its own copy.
    TrackingIterator(const char* p, const char** cursor) : p_(p), cursor_(cursor) {}
    reference operator*() const { return *p_; }
    TrackingIterator& operator++() {
        ++p_;
        *cursor_ = p_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& other) const { return p_ == other.p_; }
    bool operator!=(const TrackingIterator& other) const { return p_ != other.p_; }

private:
    const char* p_;
    const char** cursor_;
};

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    TreeBuilder(const std::string& text, const char** cursor, JsonNode& root)
        : text_(text), cursor_(cursor), root_(root) {}

    bool null() override { return value(JsonNode::Type::Null, literalStart(4)); }
    bool boolean(bool v) override {
        JsonNode* n = value(JsonNode::Type::Bool, literalStart(v ? 4 : 5));
        if (n) n->boolean = v;
        return n;
    }
    bool number_integer(number_integer_t v) override {
        JsonNode* n = value(JsonNode::Type::Integer, numberStart());
        if (n) {
            n->integer = v;
            n->number = static_cast<double>(v);
        }
        return n;
    }
    bool number_unsigned(number_unsigned_t v) override {
        JsonNode* n = value(JsonNode::Type::Unsigned, numberStart());
        if (n) {
            n->unsignedInteger = v;
            // nlohmann reports non-negative integers as unsigned. Those that fit are retyped, so 5
            // and -5 are both Integer; 9223372036854775808 is one too large and stays Unsigned.
            if (v <= static_cast<std::uint64_t>(INT64_MAX)) {
                n->type = JsonNode::Type::Integer;
                n->integer = static_cast<std::int64_t>(v);
            }
            n->number = static_cast<double>(v);
        }
        return n;
    }
    bool number_float(number_float_t v, const string_t&) override {
        JsonNode* n = value(JsonNode::Type::Float, numberStart());
        // Integers too large for 64 bits also arrive here, with only the double to hold them.
        if (n) n->number = v;
        return n;
    }
    bool string(string_t& v) override {
        JsonNode* n = value(JsonNode::Type::String, stringStart());
        if (n) n->string = std::move(v);
        return n;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonNode::Type::Object); }
    bool key(string_t& k) override {
        JsonNode& object = *stack_.back();
        std::size_t start = stringStart();
        for (const auto& m : object.members) {
            // Refused at the second key's offset, since a lookup by name could otherwise find only
            // one of the two values.
            if (m.key == k) return fail(start, "duplicate key '" + k + "'");
        }
        // The member goes in with an empty value, which place() fills when the next value or
        // container arrives.
        object.members.push_back(JsonNode::Member{std::move(k), start, JsonNode{}});
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(JsonNode::Type::Array); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        std::string what = ex.what();
        // Starting the search at "column" skips any earlier ": ". The example is cut to "syntax
        // error ...", because errorAt() supplies the place itself. If "column" is not found, the
        // whole message stays.
        auto colon = what.find(": ", what.find("column"));
        if (colon != std::string::npos) what = what.substr(colon + 2);
        // The position counts the characters read, including the offending one, so 5 means offset
        // 4.
        return fail(position > 0 ? position - 1 : 0, "malformed JSON: " + what);
    }

    bool failed = false;
    std::size_t errorOffset = 0;
    std::string errorWhat;

private:
    std::size_t end() const { return static_cast<std::size_t>(*cursor_ - text_.data()); }
    std::size_t literalStart(std::size_t length) const { return end() - length; }
    std::size_t stringStart() const {
        // The closing quote was the last character read; the opening one is the first quote
        // before it that no backslash escapes.
        std::size_t i = end() - 1;
        while (i > 0) {
            --i;
            if (text_[i] != '"') continue;
            // An odd number of backslashes means the quote belongs to the string's content. In
            // "a\"b" the inner quote has one before it and is passed over; the search then reaches
            // the opening quote, which has none.
            std::size_t backslashes = 0;
            for (std::size_t j = i; j > 0 && text_[j - 1] == '\\'; --j) ++backslashes;
            if (backslashes % 2 == 0) return i;
        }
        return 0;
    }
    // In [12] the cursor is at 4 when the number is reported: the first loop steps back over the
    // bracket to 3, the second over the digits to 1. A number that ends the text has no such extra
    // character, and the first loop does nothing.
    std::size_t numberStart() const {
        // The lexer reads one character past a number.
        std::size_t i = end();
        while (i > 0 && !isNumberChar(text_[i - 1])) --i;
        while (i > 0 && isNumberChar(text_[i - 1])) --i;
        return i;
    }

    // Returning false from a callback makes the parser stop. Only the first fault is kept, so a
    // later one cannot hide the cause.
    bool fail(std::size_t offset, std::string what) {
        if (!failed) {
            failed = true;
            errorOffset = offset;
            errorWhat = std::move(what);
        }
        return false;
    }

    // Chooses where a new value goes: the root when no container is open, a new item in an open
    // array, or the value of the member key() added last. For {"a":[1]} the object becomes the
    // root, the array the value of a, and 1 the array's first item.
    JsonNode* place(JsonNode::Type type, std::size_t offset) {
        JsonNode* node;
        if (stack_.empty()) {
            node = &root_;
        } else if (stack_.back()->type == JsonNode::Type::Array) {
            stack_.back()->items.emplace_back();
            node = &stack_.back()->items.back();
        } else {
            node = &stack_.back()->members.back().value;
        }
        node->type = type;
        node->offset = offset;
        return node;
    }
    JsonNode* value(JsonNode::Type type, std::size_t offset) { return place(type, offset); }
    bool open(JsonNode::Type type) {
        // The opening bracket is the last character read. The depth is checked before place(), so
        // a refused container adds no node.
        std::size_t offset = end() - 1;
        if (static_cast<int>(stack_.size()) >= DataFile::MAX_DEPTH)
            return fail(offset, "nesting deeper than " + std::to_string(DataFile::MAX_DEPTH) + " levels");
        stack_.push_back(place(type, offset));
        return true;
    }

    const std::string& text_;
    const char** cursor_;
    JsonNode& root_;
    // The open containers, outermost first. The pointers lead into the parents' vectors and stay
    // valid because only the innermost container grows; its own children have been popped by then.
    std::vector<JsonNode*> stack_;
};

}  // namespace

std::shared_ptr<const DataFile> DataFile::parse(std::string path, std::string text, DataError& error) {
    auto file = std::make_shared<DataFile>();
    file->path_ = std::move(path);
    file->text_ = std::move(text);
    // The builder subtracts this buffer's address from the cursor, so the text must already be in
    // its final place and stay unchanged during the parse.
    const std::string& t = file->text_;
    // Filled before the first check that can fail, because errorAt() needs it. For "a\nbc" the
    // starts are 0 and 2.
    file->lineStarts_.push_back(0);
    for (std::size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i + 1)) file->lineStarts_.push_back(i + 1);
    // The JSON reader takes a NUL for the end of the text and would not see what follows it.
    if (const std::size_t nul = t.find('\0'); nul != std::string::npos) {
        error = file->errorAt(nul, "a NUL byte is not allowed in JSON");
        return nullptr;
    }
    const char* cursor = t.data();
    TreeBuilder builder(t, &cursor, file->root_);
    TrackingIterator first(t.data(), &cursor), last(t.data() + t.size(), &cursor);
    // The two flags demand that nothing but whitespace follows the value, and refuse comments.
    bool ok = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, false);
    if (!ok || builder.failed) {
        error = file->errorAt(builder.failed ? builder.errorOffset : t.size(),
                              builder.failed ? builder.errorWhat : "malformed JSON");
        return nullptr;
    }
    return file;
}

void DataFile::lineColumn(std::size_t offset, int& line, int& column) const {
    // The end of the text is itself a valid place, used for faults such as input that stops too
    // early.
    if (offset > text_.size()) offset = text_.size();
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    line = static_cast<int>(next - lineStarts_.begin());
    column = static_cast<int>(offset - *(next - 1)) + 1;
}

DataError DataFile::errorAt(std::size_t offset, std::string what) const {
    DataError e;
    e.file = path_;
    lineColumn(offset, e.line, e.column);
    e.what = std::move(what);
    return e;
}

}  // namespace engine
