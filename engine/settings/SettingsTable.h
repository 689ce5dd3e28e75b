#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The settings held in memory, looked up by any string view without building a string. Built
// to stay flat at 100k keys: a probe slot holds part of the key's hash and where its record is,
// and a record holds the key's characters right after its kind and value, so a lookup touches
// about two cache lines. Records of deleted or replaced keys are reclaimed when they make up
// half of the records.
class SettingsTable {
public:
    enum class Kind : std::uint8_t { Int, Float, String, Dead };

    // What a key holds, for one read; text is valid until the table changes.
    struct Item {
        Kind kind;
        int intValue;
        float floatValue;
        const std::string* text;
    };

    SettingsTable() = default;

    // False when the key is missing.
    bool find(std::string_view key, Item& item) const;
    bool contains(std::string_view key) const;
    std::size_t size() const { return live_; }

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void erase(std::string_view key);
    void clear();

    // Calls f(key, item) for every key, in no particular order.
    template <typename F>
    void forEach(F&& f) const {
        for (std::size_t at = 0; at < records_.size(); at = next(at)) {
            const Header h = header(at);
            if (h.kind == Kind::Dead) continue;
            f(std::string_view(records_.data() + at + sizeof(Header), h.keyLength), item(h));
        }
    }

private:
    struct Header {
        std::uint32_t keyLength;
        Kind kind;
        union {
            int intValue;
            float floatValue;
            std::uint32_t text;  // index into texts_
        };
    };
    struct Slot {
        std::uint32_t tag;  // the high half of the key's hash
        std::uint32_t ref;  // EMPTY, GONE or the record's offset + FIRST_RECORD
    };
    static constexpr std::uint32_t EMPTY = 0;
    static constexpr std::uint32_t GONE = 1;
    static constexpr std::uint32_t FIRST_RECORD = 2;

    static std::uint64_t hash(std::string_view key);
    Header header(std::size_t at) const;
    void store(std::size_t at, const Header& h);
    std::size_t next(std::size_t at) const;
    Item item(const Header& h) const;
    // The slot holding the key, or npos; free gets the first slot the key could be put in.
    std::size_t locate(std::string_view key, std::uint64_t h, std::size_t* free) const;
    // The record of the key, made (as an int 0) when missing.
    std::size_t recordFor(std::string_view key);
    void releaseText(Header& h);
    void rebuild(std::size_t slotCount);

    std::vector<Slot> slots_;
    std::vector<char> records_;
    std::vector<std::string> texts_;
    std::vector<std::uint32_t> freeTexts_;
    std::size_t live_ = 0;
    std::size_t gone_ = 0;       // tombstone slots
    std::size_t deadBytes_ = 0;  // bytes of dead records
};

}  // namespace engine
