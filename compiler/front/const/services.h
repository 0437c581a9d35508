// Small services of the front-end constants: real literal bit patterns,
// intrinsic subroutine names, generated names, namelist items, type
// comparison, and the helper and service routine records.
#pragma once

#include <cstdint>

#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::front {

// The bit pattern of a decimal real literal at kind 4, 5 or 6 (REAL(4),
// REAL(8), REAL(16)) in buffer: 1 exact or rounded, 2 overflow (the
// largest finite value), 3 underflow (the smallest positive subnormal).
int real_literal_bits(std::uint8_t* buffer, const char* text, int length, int kind);

// The code of an intrinsic or service subroutine name, or 0; check mode 1
// keeps only the codes the unit's options allow.
int intrinsic_subroutine_code(const il::Spl* name, int check_mode, int intrup);

// A name record "_" six digits "_" from the context's generated-name
// counter, which is then raised.
il::Spl* make_generated_name();
std::uint32_t& generated_name_counter();

// VID (kind 138): an entity's namelist item record, made on first use;
// null outside a compilation (no compiler context).
inline constexpr std::uint8_t kVidKind = 138;
struct Vid {
    Vid* next;
    std::uint8_t kind;           // kVidKind
    std::uint8_t level;
    const void* related;
    il::Var* entity;
};
Vid* get_namelist_item(const void* related, il::Var* entity);

// 0 when the two derived-type definitions (or names) are equal, else 1.
int trees_equal(const void* a, const void* b);

// IND (kind 7) and LBD (kind 8) records on the compile unit's routine list:
// an IND's key is its routine code, its type byte the type code; an LBD's
// key its service code.
il::Ind* note_helper_routine(int code, int type);
il::Lbd* note_service_routine(int code, int mode);

}  // namespace rzq::front
