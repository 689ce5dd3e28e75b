#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

namespace engine {

// A small open-addressed map from a dynamic type to a pointer offset, for componentCast: the
// keys are type_info addresses, hashed by a multiply into a power-of-two table, so a lookup is
// a few loads where a std::unordered_map spent most of a cast on its modulo.
class TypeOffsetTable {
public:
    // False when the type has no answer yet.
    bool find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (slots_ == nullptr) return false;
        for (std::size_t i = slotOf(type);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.type == type) {
                offset = s.offset;
                return true;
            }
            if (s.type == nullptr) return false;
        }
    }

    void insert(const std::type_info* type, std::ptrdiff_t offset) {
        // At most half full, so a search soon meets an empty slot.
        if ((count_ + 1) * 2 > capacity()) grow();
        place(type, offset);
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };

    std::size_t capacity() const { return slots_ ? mask_ + 1 : 0; }
    std::size_t slotOf(const std::type_info* type) const {
        const auto key = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    void place(const std::type_info* type, std::ptrdiff_t offset) {
        std::size_t i = slotOf(type);
        while (slots_[i].type != nullptr && slots_[i].type != type) i = (i + 1) & mask_;
        if (slots_[i].type == nullptr) ++count_;
        slots_[i] = {type, offset};
    }
    void grow() {
        const std::size_t oldCapacity = capacity();
        std::unique_ptr<Slot[]> old = std::move(slots_);
        const std::size_t newCapacity = oldCapacity == 0 ? 64 : oldCapacity * 2;
        slots_ = std::make_unique<Slot[]>(newCapacity);
        mask_ = newCapacity - 1;
        count_ = 0;
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].type != nullptr) place(old[i].type, old[i].offset);
        }
    }

    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
