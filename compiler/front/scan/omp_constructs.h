// OpenMP construct records, as the OpenMP directive parser builds them.
#pragma once

#include <cstdint>

#include "front/const/constant_nodes.h"

namespace rzq::scan {

// Directive kinds (1 parallel to 29 endworkshare).
namespace omp_kind {
inline constexpr std::uint8_t kParallel = 1, kEndSingle = 12, kCritical = 15, kEndCritical = 16, kBarrier = 17,
                              kAtomic = 18, kFlush = 19, kEndWorkshare = 29;
}  // namespace omp_kind

// The clause lists are chains of DER cells naming an entity (VAR) or a
// COMMON block (COM); the REDUCTION lists are a chain of cells naming such
// lists.
struct OmpConstruct {
    OmpConstruct* next;
    std::uint8_t kind;               // omp_kind
    front::Der* private_list;        // COPYPRIVATE for kind 12; a name for kinds 15 and 18
    front::Der* shared;
    front::Der* firstprivate;
    front::Der* lastprivate;
    front::Der* copyin;
    front::Der* reductions;
};

}  // namespace rzq::scan
