/*
 * Keeps typed values under string keys in an open-addressing hash table whose records lie one
 * after another in a single byte vector. A lookup hashes the key, probes the slots and follows a
 * slot's offset to the record; string values sit apart in texts_, named by index. The setters find
 * or add a record and rewrite its header, while erasing leaves a dead record and a tombstone slot.
 * A rebuild copies the live records and refills the slots, so offsets and slot numbers hold only
 * until the next one.
 */
#include "engine/settings/SettingsTable.h"

#include <cstring>
#include <functional>
#include <utility>

namespace engine {

namespace {
constexpr std::size_t npos = static_cast<std::size_t>(-1);
constexpr std::size_t MIN_SLOTS = 16;
}  // namespace

std::uint64_t SettingsTable::hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

SettingsTable::Header SettingsTable::header(std::size_t at) const {
    Header h;
    std::memcpy(&h, records_.data() + at, sizeof h);
    return h;
}

void SettingsTable::store(std::size_t at, const Header& h) { std::memcpy(records_.data() + at, &h, sizeof h); }

// Rounds header plus key up to the header's alignment: with a 12-byte header aligned to 4, a
// 5-character key needs 17 bytes and the next record starts 20 further on. recordFor and rebuild
// repeat this rounding and must change with it.
std::size_t SettingsTable::next(std::size_t at) const {
    const std::size_t size = sizeof(Header) + header(at).keyLength;
    return at + (size + alignof(Header) - 1) / alignof(Header) * alignof(Header);
}

SettingsTable::Item SettingsTable::item(const Header& h) const {
    switch (h.kind) {
        case Kind::Int: return {Kind::Int, h.intValue, 0.0f, nullptr};
        case Kind::Float: return {Kind::Float, 0, h.floatValue, nullptr};
        case Kind::String: return {Kind::String, 0, 0.0f, &texts_[h.text]};
        case Kind::Dead: break;
    }
    return {Kind::Dead, 0, 0.0f, nullptr};
}

// Linear probing that ends only at a match or an EMPTY slot, so the table must never be full;
// recordFor sees to that. The slot count is a power of two, which lets the mask stand in for a
// modulo.
std::size_t SettingsTable::locate(std::string_view key, std::uint64_t h, std::size_t* free) const {
    if (free) *free = npos;
    if (slots_.empty()) return npos;
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        const Slot s = slots_[i];
        if (s.ref == EMPTY) {
            if (free && *free == npos) *free = i;
            return npos;
        }
        // A tombstone can be reused but does not end the search: the key may lie behind it, placed
        // there while this slot was taken.
        if (s.ref == GONE) {
            if (free && *free == npos) *free = i;
            continue;
        }
        if (s.tag != tag) continue;
        const std::size_t at = s.ref - FIRST_RECORD;
        std::uint32_t length;
        std::memcpy(&length, records_.data() + at, sizeof length);
        if (length == key.size() && std::memcmp(records_.data() + at + sizeof(Header), key.data(), key.size()) == 0) {
            return i;
        }
    }
}

bool SettingsTable::find(std::string_view key, Item& out) const {
    const std::size_t slot = locate(key, hash(key), nullptr);
    if (slot == npos) return false;
    out = item(header(slots_[slot].ref - FIRST_RECORD));
    return true;
}

bool SettingsTable::contains(std::string_view key) const { return locate(key, hash(key), nullptr) != npos; }

std::size_t SettingsTable::recordFor(std::string_view key) {
    const std::uint64_t h = hash(key);
    std::size_t free;
    const std::size_t slot = locate(key, h, &free);
    if (slot != npos) return slots_[slot].ref - FIRST_RECORD;
    // Keep at least half of the slots empty, so that probes stay short.
    if ((live_ + gone_ + 1) * 2 > slots_.size()) {
        // With 16 slots, a ninth key gives 9 * 2 = 18 > 16 and the count doubles to 32. With 3
        // live keys and 5 tombstones the same test fires, but 16 slots suffice and the rebuild
        // just drops the tombstones.
        std::size_t count = MIN_SLOTS;
        while (count < (live_ + 1) * 2 + 2) count *= 2;
        rebuild(count);
        // The rebuild laid out the slots anew, so the free one is looked up again.
        locate(key, h, &free);
    }
    const std::size_t at = records_.size();
    records_.resize(at + (sizeof(Header) + key.size() + alignof(Header) - 1) / alignof(Header) * alignof(Header));
    Header fresh{};
    fresh.keyLength = static_cast<std::uint32_t>(key.size());
    fresh.kind = Kind::Int;
    fresh.intValue = 0;
    store(at, fresh);
    std::memcpy(records_.data() + at + sizeof(Header), key.data(), key.size());
    if (slots_[free].ref == GONE) --gone_;
    slots_[free] = Slot{static_cast<std::uint32_t>(h >> 32), static_cast<std::uint32_t>(at + FIRST_RECORD)};
    ++live_;
    return at;
}

// Gives back the string's memory and offers its index for reuse. The entry stays in texts_, since
// removing it would shift the indexes other records hold.
void SettingsTable::releaseText(Header& h) {
    if (h.kind != Kind::String) return;
    texts_[h.text].clear();
    texts_[h.text].shrink_to_fit();
    freeTexts_.push_back(h.text);
}

void SettingsTable::setInt(std::string_view key, int value) {
    const std::size_t at = recordFor(key);
    Header h = header(at);
    releaseText(h);
    h.kind = Kind::Int;
    h.intValue = value;
    store(at, h);
}

void SettingsTable::setFloat(std::string_view key, float value) {
    const std::size_t at = recordFor(key);
    Header h = header(at);
    releaseText(h);
    h.kind = Kind::Float;
    h.floatValue = value;
    store(at, h);
}

void SettingsTable::setString(std::string_view key, std::string_view value) {
    const std::size_t at = recordFor(key);
    Header h = header(at);
    if (h.kind != Kind::String) {
        if (freeTexts_.empty()) {
            texts_.emplace_back();
            h.text = static_cast<std::uint32_t>(texts_.size() - 1);
        } else {
            h.text = freeTexts_.back();
            freeTexts_.pop_back();
        }
        h.kind = Kind::String;
    }
    texts_[h.text].assign(value);
    store(at, h);
}

void SettingsTable::erase(std::string_view key) {
    const std::size_t slot = locate(key, hash(key), nullptr);
    if (slot == npos) return;
    const std::size_t at = slots_[slot].ref - FIRST_RECORD;
    Header h = header(at);
    releaseText(h);
    // The dead record keeps its key length, which next needs to step over it.
    h.kind = Kind::Dead;
    store(at, h);
    deadBytes_ += next(at) - at;
    slots_[slot].ref = GONE;
    --live_;
    ++gone_;
    // With three records of 20 bytes, the first erase gives 20 * 2 = 40, not above 60; the second
    // gives 80 and rebuilds.
    if (deadBytes_ * 2 > records_.size()) {
        std::size_t count = MIN_SLOTS;
        while (count < live_ * 2 + 2) count *= 2;
        rebuild(count);
    }
}

void SettingsTable::clear() {
    slots_.clear();
    records_.clear();
    texts_.clear();
    freeTexts_.clear();
    live_ = gone_ = deadBytes_ = 0;
}

void SettingsTable::rebuild(std::size_t slotCount) {
    std::vector<char> old;
    old.swap(records_);
    records_.reserve(old.size() - deadBytes_);
    std::vector<Slot>(slotCount, Slot{0, EMPTY}).swap(slots_);
    const std::size_t mask = slotCount - 1;
    for (std::size_t at = 0; at < old.size();) {
        Header h;
        std::memcpy(&h, old.data() + at, sizeof h);
        const std::size_t size =
            (sizeof(Header) + h.keyLength + alignof(Header) - 1) / alignof(Header) * alignof(Header);
        if (h.kind != Kind::Dead) {
            const std::size_t to = records_.size();
            records_.insert(records_.end(), old.data() + at, old.data() + at + size);
            // The hash is computed again because no record keeps it; text indexes travel unchanged
            // inside the copied header.
            const std::uint64_t k = hash(std::string_view(old.data() + at + sizeof(Header), h.keyLength));
            std::size_t i = static_cast<std::size_t>(k) & mask;
            while (slots_[i].ref != EMPTY) i = (i + 1) & mask;
            slots_[i] = Slot{static_cast<std::uint32_t>(k >> 32), static_cast<std::uint32_t>(to + FIRST_RECORD)};
        }
        at += size;
    }
    gone_ = 0;
    deadBytes_ = 0;
}

}  // namespace engine
