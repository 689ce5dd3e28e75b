#pragma once

#include "engine/DataError.h"
#include "engine/JsonNode.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A data file's text and its JSON tree, read strictly (no comments, no trailing commas, no
// duplicate keys, at most MAX_DEPTH levels of nesting) with the place of every value kept.
class DataFile {
public:
    static constexpr int MAX_DEPTH = 128;

    // Null with error set when the text is not strict JSON.
    static std::shared_ptr<const DataFile> parse(std::string path, std::string text, DataError& error);

    const std::string& path() const { return path_; }
    const std::string& text() const { return text_; }
    const JsonNode& root() const { return root_; }

    // 1-based line and column of a byte offset.
    void lineColumn(std::size_t offset, int& line, int& column) const;
    DataError errorAt(std::size_t offset, std::string what) const;

private:
    std::string path_;
    std::string text_;
    // Offset at which each line begins, so that finding a place does not rescan the text.
    std::vector<std::size_t> lineStarts_;
    JsonNode root_;
};

}  // namespace engine
