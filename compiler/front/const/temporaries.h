// Compiler temporaries, their array records, descriptor objects, and the
// value runs of constant objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::front {

inline constexpr int kMaxRank = scan::kMaxRank;   // the dimensions a declaration takes

// Array records of a temporary (bound and size words: constants, or the
// components of a descriptor object).
inline constexpr std::uint8_t kArdKind = 26;
// Each opens with a pointer-sized word so that its kind byte lies where a
// Record's does: they travel as IL operands.
struct Uld {
    union {
        std::uint32_t rank;
        void* rank_word;
    };
    std::uint8_t kind;                    // il::kind::kUld
    il::Record* bounds[kMaxRank][2];      // lower, upper
};
struct Szd {
    il::Record* count;                    // element count
    std::uint8_t kind;                    // il::kind::kSzd
    std::uint16_t rank;
    il::Record* extents[kMaxRank];
};
struct Sfd {
    union {
        std::uint32_t rank;
        void* rank_word;
    };
    std::uint8_t kind;                    // il::kind::kSfd
    il::Record* multipliers[kMaxRank];    // element size times the earlier extents
};
static_assert(offsetof(Uld, kind) == offsetof(il::Record, kind));
static_assert(offsetof(Szd, kind) == offsetof(il::Record, kind));
static_assert(offsetof(Sfd, kind) == offsetof(il::Record, kind));
struct Ard {
    il::Ted* type;
    std::uint8_t kind;                    // kArdKind
    il::Record* total_size;               // bytes
    Sfd* sfd;
    Szd* szd;
    Uld* uld;
    std::uint16_t rank;
};

// Logical sizes of the records.
inline constexpr std::uint32_t kVarRecordSize = 84;
inline constexpr std::uint32_t kArdRecordSize = 36;
inline std::uint32_t uld_record_size(int rank) { return 8 + 8 * static_cast<std::uint32_t>(rank); }
inline std::uint32_t szd_record_size(int rank) { return 12 + 4 * static_cast<std::uint32_t>(rank); }
inline std::uint32_t sfd_record_size(int rank) { return 8 + 4 * static_cast<std::uint32_t>(rank); }

// Flags of a temporary: numbered (0x0001, 0x0002 and 0x2000) and array.
inline constexpr std::uint32_t kTemporaryNumbered = 0x0001 | 0x0002 | 0x2000;
inline constexpr std::uint32_t kTemporaryArray = 0x0008;
// A descriptor object (second flag word).
inline constexpr std::uint32_t kVar2DescriptorObject = 0x100000;
// A group member (a component of a word record).
inline constexpr std::uint32_t kVarGroupMember = 0x04000000;
// Storage class of a temporary.
inline constexpr std::uint8_t kStorageFortLocal = 8;
inline constexpr std::uint8_t kStorageAuto = 5;

// A numbered compiler variable; for codes 17 to 19 the size operand (a
// constant) and the alignment select the type descriptor. Chain mode 1
// pushes it on the current unit's variable list.
il::Var* make_temporary(il::Var** out, int type, int rank, int chain_mode, Cnt* size,
                        int record_size, int alignment);

// An anonymous derived type of n address-sized components, a variable of
// it, and its n component variables (offsets from first_offset).
il::Var* make_word_record_temporary(int count, int chain_mode, std::int32_t first_offset);

// The descriptor object of an entity: 3 + 4 * rank words (one more with
// extra), 2 for a scalar; an array's components are tied to its records.
il::Var* make_array_descriptor(il::Var* entity, int chain_mode, std::int32_t first_offset, int extra,
                               int initial_value_mode);
// The n-th (from 1) component of a word record.
il::Var* word_record_component(const il::Var* record, int n);

// The temporaries' type descriptors, newest first, and the variable counter.
il::Ted*& temporary_types();
std::uint32_t& variable_counter();

// The unit temporaries are made for; set_current_unit returns the one before.
il::Pud* set_current_unit(il::Pud* unit);
il::Pud* current_unit();

// Makes temporaries for the unit until the scope ends, however it ends.
class CurrentUnitScope {
public:
    explicit CurrentUnitScope(il::Pud* unit) : saved_(set_current_unit(unit)) {}
    ~CurrentUnitScope() { set_current_unit(saved_); }
    CurrentUnitScope(const CurrentUnitScope&) = delete;
    CurrentUnitScope& operator=(const CurrentUnitScope&) = delete;

private:
    il::Pud* saved_;
};

Ard* array_of(const il::Var* v);
inline int rank_of(const il::Var* v) { return array_of(v) ? array_of(v)->rank : 0; }

// ICD runs of a constant object.
using scan::ValueItem;
ValueItem* make_value_run(const Cnt* count, const void* value);

// The INTEGER type of bounds, counts and sizes: INTEGER(8) under 64-bit
// addressing, INTEGER(4) otherwise.
int bound_type();
Cnt* bound_constant(std::int64_t v);
// The value of an INTEGER constant of any kind.
std::int64_t integer_value(const Cnt* c);

}  // namespace rzq::front
