// The register control-flow graph of one procedure and register class:
// where variables live, and the live range records of its blocks.
#pragma once

#include <cstdint>

#include "back/ra/newra/containers.h"

namespace rzq::back::ra::newra {

// Where a variable lives: a register or a memory place.
struct rlocation : RaObject {
    int kind;  // 1 register, 2 memory
    std::int64_t value;
};
namespace location_kind {
inline constexpr int kRegister = 1;
inline constexpr int kMemory = 2;
}  // namespace location_kind
rlocation* rlocation_new(RaContext* context, int kind, std::int64_t value);
int rlocation_equals(const RaObject* a, const RaObject* b);
inline bool rlocation_is_hard_register(const rlocation* l) {
    return l->kind == location_kind::kRegister && l->value < 8;
}

struct rbasicblock;
// The live range record of one block: five sets over the procedure's variables.
struct rliverange : RaObject {
    rbasicblock* block;
    rvarset* live_in;
    rvarset* live_out;
    rvarset* def;
    rvarset* use;
    rvarset* dead;
};
rliverange* rliverange_new(RaContext* context, rbasicblock* block, std::uint32_t bits, const RaVariableTable* table);
void rliverange_destroy(RaObject* self);

}  // namespace rzq::back::ra::newra
