// Zeroed records for FE1: from a work area of the compiler context, or
// kept by the arena itself where FE1 runs without a context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "driver/base/context.h"

namespace rzq::scan {

// A zeroed, 8-byte aligned record from a work area of the compiler context.
void* work_area_record(driver::WorkArea* area, std::size_t size);

// Zeroed records: from a work area of the compiler context when the arena
// is given one (they live as long as the area), else kept by the arena.
class RecordArena {
public:
    RecordArena() = default;
    explicit RecordArena(driver::WorkArea* area) : area_(area) {}
    template <class T>
    T* make(std::uint8_t kind, std::size_t extra = 0) {
        T* r = static_cast<T*>(raw(sizeof(T) + extra));
        r->kind = kind;
        return r;
    }
    void* raw(std::size_t size) {
        ++count_;
        if (area_) return work_area_record(area_, size);
        blocks_.emplace_back(new unsigned char[size]());
        return blocks_.back().get();
    }
    // The records the arena keeps itself; a work area is emptied by its owner.
    void clear() {
        blocks_.clear();
        count_ = 0;
    }
    std::size_t count() const { return count_; }
    driver::WorkArea* area() const { return area_; }

private:
    driver::WorkArea* area_ = nullptr;
    std::size_t count_ = 0;
    std::deque<std::unique_ptr<unsigned char[]>> blocks_;
};

}  // namespace rzq::scan
