// An in-place selection sort of a linked list by a signed 32-bit key,
// smallest first: the largest key of the unsorted prefix moves to the head
// of the sorted tail, the first of equal keys first, so that equal keys end
// in the reverse of their former order.
#include <cstdint>
#include <limits>

#include "front/sema/signatures.h"

namespace rzq::sema {

void sort_list_ascending(void** head, std::int32_t (*key)(const void*)) {
    auto next_of = [](void* e) -> void** { return static_cast<void**>(e); };
    void* sorted = nullptr;   // the sorted tail
    while (*head != sorted) {
        void** best_link = nullptr;
        std::int64_t best = std::numeric_limits<std::int32_t>::min();
        for (void** link = head; *link != sorted; link = next_of(*link)) {
            const std::int32_t k = key(*link);
            if (k > best) {
                best = k;
                best_link = link;
            }
        }
        if (!best_link) break;
        void* e = *best_link;
        *best_link = *next_of(e);
        // Insert e at the end of the prefix, directly before the sorted tail.
        void** end = head;
        while (*end != sorted) end = next_of(*end);
        *next_of(e) = sorted;
        *end = e;
        sorted = e;
    }
}

}  // namespace rzq::sema
