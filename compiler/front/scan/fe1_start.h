// FE1's start and end in the compiler context: its five work areas, the
// compile unit's records, the address mode and the default calling
// convention of the run.
#pragma once

#include <cstdint>

#include "il/unit_records.h"
#include "front/const/symbols.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

// FE1's work areas among the context's. The permanent, statement-item and
// expression areas keep their records for the later phases; the scope and
// statement-local areas are emptied when FE1 ends.
inline constexpr int kFe1PermanentArea = 1;        // CUD, SIB, SPL, VAR, DPD, TED, PUD; the constants
inline constexpr int kFe1ItemArea = 0;             // statement items, DPL, DPM, DPF, kind 214
inline constexpr int kFe1ScopeArea = 3;            // scope tables, entries, frames, the global PUD
inline constexpr int kFe1ExpressionArea = 2;
inline constexpr int kFe1StatementLocalArea = 4;   // emptied after each declaration too

void open_fe1_areas();
// Permanent, statement-item and expression areas keep their records (mode
// 1); the scope and statement-local areas are emptied (mode 3).
void close_fe1_areas();
// After an intrinsic type declaration or a PARAMETER statement.
void renew_statement_local_area();
// The statement codes after whose handler the statement-local area is renewed.
bool renews_statement_local_area(std::uint8_t code);

// A #ident line's text (GPL), at the head of the compile unit's list.
struct IdentRecord {
    IdentRecord* next;
    std::uint8_t kind;          // il::kind::kGpl
    il::Spl* text;           // the character constant's value, as written
};

// The compile unit as FE1 makes it: the IL's CUD first, so that the
// context's compile unit is both, then what the front end keeps in it.
// FE1's units are the IL's: chained from `cud.first_unit` (the global PUD
// until the first unit's replaces it) through their link words.
struct FrontCompileUnit {
    il::Cud cud;
    il::Spl* source_name;        // the source file's name record
    PhaseRecord* phase_record;      // kind 214
    il::Pud* last_unit;      // the unit chained last
    il::Ted* types;              // the type chain, once FE1 has ended
    StatementNode* first_statement; // the compilation's statements (SIB), chained through `next`
    StatementNode* last_statement;
    IdentRecord* idents;            // #ident texts, newest first
};

// The name the compile unit is made for: the context's source-file record,
// or the record it names when its redirect flag is set; without a record,
// the context's source name.
void source_file_name(const char** name, std::uint32_t* length);

// The CUD (the context's compile unit), the kind-214 record, its DPL and the
// global PUD as the compile unit's first unit, the standard constants, the
// phase number 110001 and the source file's name record. The areas are open.
FrontCompileUnit* start_compile_unit();
// A unit's PUD: the first replaces the global PUD, later ones follow the
// previous unit's; its DPL gets the kind-214 record.
void chain_compile_unit(FrontCompileUnit& cu, il::Pud& unit);

// Address mode (1 32-bit, 2 64-bit) and the value type code of the
// address-size integer, from the option block's 64-bit byte (0 or 1; any
// other value is internal error 1999).
struct AddressMode {
    std::uint8_t mode;
    std::uint8_t integer_code;
};
AddressMode address_mode_of(std::uint8_t sixty_four);

// The run's default calling convention: with the override byte 1 the
// fixed one (10 managed, 4 otherwise), else by the calling-convention
// option 0-7 (above 7 internal error 1999).
std::uint8_t default_calling_convention(std::uint8_t override_byte, bool managed, std::uint8_t option);

}  // namespace rzq::scan
