// Type records (TED): the standard records of a run, CHARACTER records
// shared by length object, derived-type and managed records, and the notes
// of symbol entries whose size is not yet constant (DPF).
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::scan {

inline constexpr std::uint8_t kTypeAddress = 29;

struct TypeTables {
    // standard records, by type code (null where the run has none)
    il::Ted* standard[32] = {};
    il::Ted* chain = nullptr;         // the compile unit's type list, in table order
    il::Ted* character = nullptr;     // CHARACTER records with a length object
    il::Ted* plain_character = nullptr;
    il::Ted* derived = nullptr;
    il::Ted* further = nullptr;       // appended to the chain at the end of FE1
    bool extended = false;               // the chain holds the other lists
    AddressSizes* sizes = nullptr;       // DPM
    il::Ted* get(int code) const { return code >= 0 && code < 32 ? standard[code] : nullptr; }
};

// Whether the front-end constant service has a compile unit to intern
// constants in.
bool constants_available();

// The value of an INTEGER(1)-INTEGER(8) constant node: 1 with *value, else 0.
int integer_constant_value(const void* node, std::int64_t* value);
// The interned INTEGER constant of the type code (1-4); null when the value
// does not fit it or no constants can be made.
il::Cnt* make_integer_constant(int type, std::int64_t value);
// The INTEGER value an expression chain folds to (a silent trial of the
// constant folder): 1 with *value; 0 when it is not an INTEGER constant.
int constant_chain_value(const Dex* chain, std::int64_t* value);

// Makes the DPM and the standard records; wide: 64-bit mode; extra_kinds:
// the unsigned and address records (managed target or developer flag u).
// The DPM's constants (INTEGER(8) 0-32, and the address-size ones: the
// compile unit's INTEGER(4) constants, or the INTEGER(8) ones when wide) are
// the records' size constants. They are made only with make_constants and
// a compile unit; otherwise they stay null (size_bytes holds the size).
void setup_standard_types(TypeTables& tables, RecordArena& arena, bool wide, bool extra_kinds,
                          bool make_constants = false);
// The size and alignment of a standard type (wide: 64-bit mode); false for
// a code that has no standard record.
bool standard_type_layout(int code, bool wide, std::uint32_t* size, std::int16_t* alignment);
// The DPM slot of a byte count (0, 1, 2, 4, 8, 16, 32), or -1.
int address_size_slot(std::uint32_t bytes);

// FE1's end: the standard chain goes on with the CHARACTER records that have
// a length object, the derived-type records and the further records, in
// this order. Returns the chain.
il::Ted* extend_type_chain(TypeTables& tables);

// CHARACTER (17) with a length object shares a record of the same object;
// 18 takes the DDT as object; 252-255 are managed; other codes give null.
il::Ted* make_type_record(TypeTables& tables, RecordArena& arena, int code, const void* object);

// Marks the entry's attributes (64 length, 32 bounds not constant) and lists
// the note in info: at the head with head set, else at the tail with the
// statement that made it.
SizeNote* note_nonconstant_size(RecordArena& arena, UnitInfo& info, il::Var& symbol,
                                int mode, bool head, const StatementNode* statement);

}  // namespace rzq::scan
