// The front end's constant nodes: CNT records interned once per value and
// type for the compile unit, the cache of common constants, label records,
// the program-unit walk, constant objects and the constant-expression entry.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "il/constants.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::front {

struct Dex;
struct Vid;

using il::Cnt;

// Flag bits of a front-end constant node.
namespace fe_cnt_flag {
inline constexpr std::uint8_t kMarked = 0x01;
inline constexpr std::uint8_t kRealPart = 0x04;
inline constexpr std::uint8_t kImaginaryPart = 0x08;
}  // namespace fe_cnt_flag

// Logical size of a node's head; the value follows it.
inline constexpr std::uint32_t kConstantHeadSize = 32;

// DER: one cell of a list of records (the constant table's buckets, back
// links, ENTRY dummies, generic specifics, ...), naming its record.
inline constexpr std::uint8_t kDerKind = 169;
struct Der {
    Der* next;
    std::uint8_t kind;          // kDerKind
    void* object;
    std::uint32_t group = 0;    // a generic's specifics: the USE-given list they came in, 0 for the unit's own
};

inline constexpr std::uint32_t kConstantTableBuckets = 1023;
struct FrontConstantTable {
    std::uint32_t header[2];
    Der* buckets[kConstantTableBuckets];
};

struct CommonConstants {
    Cnt* i4_zero;
    Cnt* i2_one;
    Cnt* i4_one;
    Cnt* i4_two;
    Cnt* i4_four;
    Cnt* i4_eight;
    Cnt* i4_sixteen;
    Cnt* i4_thirty_two;
    Cnt* r4_zero;
    Cnt* r8_zero;
    Cnt* r16_zero;
};

// The compile unit's constant state: its table, common constants and
// constant objects (the CUD and the first unit's front-end record do not
// hold these fields yet). The lists of nodes are the CUD's per-type lists.
struct UnitConstantState {
    il::Cud* compile_unit;
    FrontConstantTable table;
    CommonConstants common;
    il::Var* constant_objects;  // newest first, linked through `link`
    // The namelist items made for the unit's entities, by entity.
    std::unordered_map<const il::Var*, Vid*> namelist_items;
};

// Starts an empty state for the compile unit; the front end calls it when it
// makes the CUD. unit_constants() starts one itself when the context's
// compile unit is not the one the state belongs to.
void start_unit_constants(il::Cud* compile_unit);
UnitConstantState& unit_constants();

// The work area that constant nodes and label records come from.
inline constexpr int kGeneralArea = 1;

// Zeroed bytes from the general work area.
void* alloc_general(std::uint32_t size);

// Alignment byte of a node of the type (CHARACTER: by length).
std::uint8_t constant_alignment(int type, std::uint32_t char_length);

// value: in the layout of the node's value field; for CHARACTER, national
// and typeless constants the length word followed by the text; for COMPLEX
// the real part's bytes followed by the imaginary part's.
Cnt* make_constant(int type, int marked, const void* value);

// The interned node or null. list_head: the per-type list to chain on (null
// when the type is not interned); previous: for LOGICAL, the node after which
// a new one belongs (null: at the head); bucket: the table bucket (null for
// LOGICAL and uninterned types).
Cnt* find_constant(Cnt*** list_head, Cnt** previous, int type, const void* value, int marked,
                   Der*** bucket);

// 0 when equal, else the sign of the first differing byte (unsigned).
int compare_bytes(const void* a, const void* b, std::uint32_t count);

// A node of `size` logical bytes from the general work area, with the value
// bytes (size - 32 of them) copied from value (zeros when value is null).
Cnt* alloc_constant_node(int type, std::uint32_t size, const void* value);

void make_common_constants();

// A label record (OUD); mode 1 a label of the user's program, any other mode
// a compiler label (flag 0x200).
inline constexpr std::uint32_t kCompilerLabelFlag = 0x200;
il::Oud* make_label(il::Oud** out, int mode);
// The next number the label counter gives (the counter belongs to the
// context in the end; it lives here until the context holds it).
std::int32_t& label_counter();
// Host bytes of a short and of a full label record.
std::uint32_t short_label_size();
std::uint32_t full_label_size();

// mode 1: contained units before their host; other modes: hosts first.
il::Pud* next_program_unit(int mode, il::Pud* unit);

il::Var* make_constant_object(int type, int rank, Cnt* size, int alignment,
                              const il::Record* model);

int evaluate_constant_expression(Dex* first, Dex** next, void** result, const void* position);

}  // namespace rzq::front
