// Variables and the small value and list records: VAR, STD, PRG, CTD, SPL,
// IOD, AAD, VTD, the helper-routine finders and the copy map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "il/records.h"

namespace rzq::il {

struct Ted;
struct Pud;
struct Gen;

// A name's spelling. The front end's lookup spelling keeps its as-written
// twin in the link word (null when it is itself as written).
struct Spl : Record {
    std::uint16_t length;  // without the terminating NUL
    std::uint16_t upper;
    char* text() { return tail_of<char>(this); }
    const char* text() const { return tail_of<char>(this); }
    Spl* twin() const { return static_cast<Spl*>(link); }
};

// Two spellings of the same text (false when either is missing).
inline bool same_spelling(const Spl* a, const Spl* b) {
    return a && b && a->length == b->length && std::memcmp(a->text(), b->text(), a->length) == 0;
}

namespace storage_class {
inline constexpr std::uint8_t kExtrCom = 1;
inline constexpr std::uint8_t kExtrRef = 2;
inline constexpr std::uint8_t kStatic = 3;
inline constexpr std::uint8_t kStaticSav = 4;
inline constexpr std::uint8_t kAuto = 5;
inline constexpr std::uint8_t kDynamic = 6;
inline constexpr std::uint8_t kDummy = 7;
inline constexpr std::uint8_t kFortLocal = 8;
}  // namespace storage_class
const char* storage_class_name(int code);  // null for codes without a name

namespace area_kind {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kInstakUnder4k = 1;
inline constexpr std::uint8_t kInstak = 2;
inline constexpr std::uint8_t kOutstak = 3;
inline constexpr std::uint8_t kAuto = 4;
inline constexpr std::uint8_t kDynamic = 5;
inline constexpr std::uint8_t kStaticUnder4k = 6;
inline constexpr std::uint8_t kStatic = 7;
inline constexpr std::uint8_t kStaticNonbase = 8;
inline constexpr std::uint8_t kStaticUnix = 9;
inline constexpr std::uint8_t kEcm = 10;
inline constexpr std::uint8_t kCommon = 11;
inline constexpr std::uint8_t kScom = 12;
inline constexpr std::uint8_t kVsu = 13;
inline constexpr std::uint8_t kDynamicae = 14;
inline constexpr std::uint8_t kDarg = 15;
inline constexpr std::uint8_t kModule = 16;
inline constexpr std::uint8_t kConst = 17;
inline constexpr std::uint8_t kExtinit = 18;
inline constexpr std::uint8_t kExtref = 19;
inline constexpr std::uint8_t kStaticConst = 20;
inline constexpr std::uint8_t kStaticInitial = 21;
inline constexpr std::uint8_t kSp = 31;
inline constexpr std::uint8_t kFp = 32;
inline constexpr std::uint8_t kGotBase = 33;
inline constexpr std::uint8_t kCw = 34;
}  // namespace area_kind
const char* area_kind_name(int code);  // null for codes without a name

namespace var_flag {
inline constexpr std::uint32_t kBase1 = 0x0001;
inline constexpr std::uint32_t kBase2 = 0x0002;
inline constexpr std::uint32_t kA = 0x0800;
inline constexpr std::uint32_t kNumbered = 0x2000;
inline constexpr std::uint32_t kRegisterHomed = 0x4000;  // kept in a register the entry block stores
inline constexpr std::uint32_t kP = 0x8000;
inline constexpr std::uint32_t kT = 0x00010000;
inline constexpr std::uint32_t kEx = 0x08000000;
inline constexpr std::uint32_t kIm = 0x10000000;
// Attributes the optimizer reads.
inline constexpr std::uint32_t kNeverTracked = 0x0010;
inline constexpr std::uint32_t kAssociationUntracked = 0x0100;
inline constexpr std::uint32_t kEquivalenceMember = 0x0400;
inline constexpr std::uint32_t kRegisterCandidate = kP;
inline constexpr std::uint32_t kExposure = kT;
inline constexpr std::uint32_t kVolatile = 0x00020000;
inline constexpr std::uint32_t kTarget = 0x00040000;
inline constexpr std::uint32_t kAdref = 0x00080000;
inline constexpr std::uint32_t kValue = 0x00100000;
inline constexpr std::uint32_t kCommon = 0x00200000;
inline constexpr std::uint32_t kIndirectCommon = 0x00400000;
inline constexpr std::uint32_t kComplexUnsafe = 0x00800000;
inline constexpr std::uint32_t kByname = 0x01000000;
inline constexpr std::uint32_t kResultInMemory = 0x0008;
inline constexpr std::uint32_t kStaticBase = 0x0040;         // set on the static area's base, cleared on frame temporaries
inline constexpr std::uint32_t kSecondAllocation = 0x02000000;
inline constexpr std::uint32_t kNoHiddenLength = 0x1000;  // a CHARACTER dummy passed without its length
}  // namespace var_flag
inline constexpr std::uint8_t kVarByteFlagRegister = 0x04;  // kept in a register
inline constexpr std::uint8_t kVarByteFlagMade = 0x08;

struct Var : Record {
    std::uint8_t unused_byte;
    std::uint8_t alignment;
    std::int16_t coordinate_id;
    std::uint8_t cleared_byte;
    std::uint8_t flag_byte;  // 0x01 "/v", 0x02 "/c", 0x04 in a register, 0x08 made by new_var
    std::uint8_t area_kind;
    std::uint8_t nesting_level;
    std::uint32_t other_words[2];
    union {
        Spl* spelling;
        std::uint32_t number;  // when the numbered flag is set
    } name;
    Ted* descriptor;
    std::uint32_t other_word;
    Record** operand_pair;  // numbered variables: shown after " => ("
    std::uint32_t more_words[3];
    std::uint8_t storage_class;
    std::uint8_t class_bytes[3];
    std::uint32_t flags;
    Record* attributes;  // the front end's DPD
    std::uint8_t fe_flag_byte;  // 0x01 "/equ", 0x02 "/com"
    std::uint32_t fe_words[4];
    // Storage layout: the offset within the area, the layout marks, and the
    // COMMON or module record of an area-11 variable.
    std::int32_t offset;
    std::uint16_t layout_flags;  // var_layout bits
    Record* storage_group;
    // Instruction expansion.
    std::uint8_t boundary;        // explicit boundary, 0 for none
    std::uint8_t attribute_byte;  // var_attribute bits
    std::uint32_t flags2;         // var_flag2 bits; the front end's second flag word
    // The front end's fields (its symbol entries are VARs too).
    std::uint32_t flags1, flags3;          // the front end's first and third flag words
    const void* common_block;              // the front end's COM the entity is placed in
    std::uint8_t shape_flags;              // the front end's shape flags
    Record* array_descriptor;              // ARD of an array temporary or constant object
    Record* value_list;                    // a constant object's ICD runs
    Var* companion;                        // the descriptor object of an array entity
};

// Layout marks of a VAR: what storage layout sets, and the front end's
// booleans that it reads.
namespace var_layout {
inline constexpr std::uint16_t kOffsetAssigned = 0x0001;
inline constexpr std::uint16_t kNeedsNoStorage = 0x0002;
inline constexpr std::uint16_t kInitialised = 0x0004;
inline constexpr std::uint16_t kGroupMember = 0x0008;
inline constexpr std::uint16_t kWideAlignment = 0x0010;  // one size class up
inline constexpr std::uint16_t kSmallFrame = 0x0020;
inline constexpr std::uint16_t kFixedOffset = 0x0040;
inline constexpr std::uint16_t kNamedByInit = 0x0080;    // named by an initialisation
inline constexpr std::uint16_t kArray = 0x0100;
inline constexpr std::uint16_t kByValue = 0x0400;        // a dummy passed by value
}  // namespace var_layout

// A namelist, FORMAT or VID record placed in a static area.
struct StaticRecord : Record {
    std::uint8_t area_kind;
    std::int32_t offset;
};

namespace var_attribute {
inline constexpr std::uint8_t kCopiedToReferences = 0x01;
inline constexpr std::uint8_t kNoVectorTemporary = 0x02;
inline constexpr std::uint8_t kAllocated = 0x04;
inline constexpr std::uint8_t kMadeByExpansion = 0x08;
}  // namespace var_attribute
namespace var_flag2 {
inline constexpr std::uint32_t kBased = 0x1;         // contributes no offset of its own to an address
inline constexpr std::uint32_t kHeldAtSymbol = 0x2;  // storage reached through a pointer at its symbol
inline constexpr std::uint32_t kHostAssociated = 0x100;
inline constexpr std::uint32_t kStaticLinkInFrame = 0x8000000;
inline constexpr std::uint32_t kAllocatable = 0x40;
inline constexpr std::uint32_t kOptional = 0x80000;
inline constexpr std::uint32_t kPointer = 0x1000000;
// Either bit: the storage is reached through a descriptor, which the
// variable's own offset places (never the data); a function result so
// held is returned through memory.
inline constexpr std::uint32_t kDescriptorHeld = kPointer | kAllocatable;
}  // namespace var_flag2

struct Std : Record {  // link: the defining operation
    std::uint8_t attribute;
    std::uint8_t unused_byte;
    std::int16_t use_count;
    std::uint8_t flags1;  // bit 0x01 is copied with the value
    std::uint8_t flags2;  // bits 0x80, 0x40, 0x10 are copied with the value
    std::uint32_t word;

    Gen* definition() const { return reinterpret_cast<Gen*>(link); }
};

namespace prg_flag {
inline constexpr std::uint8_t kR = 0x10;
inline constexpr std::uint8_t kNamed = 0x20;
inline constexpr std::uint8_t kHasRegister = 0x40;
}  // namespace prg_flag

struct Prg : Record {
    std::uint8_t register_number;
    std::uint8_t unused_byte;
    std::int16_t coordinate_id;
    std::uint8_t unused_byte2;
    std::uint8_t flags;
    Spl* name;
};

struct Ctd : Record {  // link: the defining operation
    std::uint32_t words[2];
    Record* first;
    Record* second;
};

struct Iod : Record {  // link: the next sibling
    Iod* parent;
    Iod* first_child;
    Record* operands[6];
    std::uint32_t not_root;  // 0 only in the tree's root
    std::uint32_t lowering_words[16];
    Record* region;  // the optimizer's SCR made from the loop
};
// A loop descriptor's blocks (operands) and words (lowering_words) that the
// optimizer sets on the loops it makes.
namespace iod_slot {
inline constexpr int kInitialBlock = 0, kTopBlock = 1, kLastBlock = 2, kVariable = 3, kCounter = 4, kStatement = 5;
inline constexpr int kFlagWord = 0, kLoopKind = 1, kDepth = 2;
// What the loop transformations did to the loop: the transform bits
// (iod_done), the attribute word (iod_attribute) and the unroll count.
inline constexpr int kDone = 3, kAttributes = 4, kUnrollCount = 5;
}  // namespace iod_slot
namespace iod_flag {
inline constexpr std::uint32_t kRotated = 0x40;  // its top test became a bottom test
}  // namespace iod_flag
namespace iod_kind {
inline constexpr std::uint32_t kDoWhile = 1;          // a DO WHILE, or a DO without loop control
inline constexpr std::uint32_t kCountedDo = 3;        // a DO loop with loop control
inline constexpr std::uint32_t kOptimizer = 4;        // made by the optimizer
inline constexpr std::uint32_t kNoMessage = 7;        // gets no loop message and no prefetch
inline constexpr std::uint32_t kArrayStatement = 8;   // made by the lowering (array statements, implied DOs)
}  // namespace iod_kind
namespace iod_done {
inline constexpr std::uint32_t kUnrolled = 0x01, kTiled = 0x02, kPipelined = 0x04, kFused = 0x08, kSplit = 0x10,
                               kIndexExchanged = 0x20, kRotationReversed = 0x40, kUnswitched = 0x80;
}  // namespace iod_done
namespace iod_attribute {
inline constexpr std::uint32_t kFullyUnrolled = 0x1000;
}  // namespace iod_attribute

struct Aad : Record {
    std::uint8_t field;  // 4 when made
    std::uint8_t bytes[3];
    std::uint16_t count;
    Record* words[8];  // [0] the AAE chain, [1] the register list (GPL chain), [2] the appended
                       // by-value items and [3] the appended reference items (ESDs)
    std::uint32_t argument_bytes;  // bytes the caller passes
    std::uint16_t offset_count;    // a dummy list: the argument words before its hidden ones
};

// One argument of an argument list (kind AAE); link: the next one.
struct Aae : Record {
    Record* value;
    std::uint8_t use;    // 1 read, 2 written
    std::uint8_t flags;  // 0x01 by value
    std::uint16_t position;
};

struct Vtd : Record {  // the type byte holds the sub-kind
    Record* words[11];
};

// Helper-routine records on the compile unit's routine list.
struct Ind : Record {
    std::uint32_t words[5];
    std::uint32_t key;
};
struct Lbd : Record {
    std::uint32_t words[5];
    std::int32_t key;  // compared as signed 16-bit
};

struct CopyMapEntry {
    CopyMapEntry* next;
    Record* old_record;
    Record* new_record;
};
struct CopyMap {
    CopyMapEntry* head = nullptr;
};

// ---- variables --------------------------------------------------------------------
Var* new_var(Ted* descriptor, const char* name);
Var* add_pud_var(Pud* unit, Ted* descriptor, const char* name);
Var* new_area_base_var(Pud* unit, std::uint8_t area_kind);
Var* pud_fp_var(Pud* unit);
Var* pud_sp_var(Pud* unit);
bool is_auto_var(const Var* variable);
int var_storage_group(const Var* variable);
Var* copy_var(const Var* variable, Pud* unit);
Prg* copy_prg(const Prg* prg, Pud* unit);
// A copy of a COMMON block at the end of UNIT's list, as if the unit
// declared it: each member a copy of its variable at the unit's level,
// laid out again. With no_initial_values the copy gives none of the
// block's data (the original's unit gives them).
struct CommonBlock;
CommonBlock* copy_common_block(const CommonBlock* block, Pud* unit, bool no_initial_values);

// ---- value records ----------------------------------------------------------------
Std* new_std(ValueTypeCode type);
Prg* new_prg(ValueTypeCode type, Pud* unit);
Ctd* new_ctd(ValueTypeCode type, Record* first, Record* second);
Std* map_std(Std* old_value, CopyMap* map);
Ctd* map_ctd(Ctd* old_value, CopyMap* map);
Record* find_mapped_std(const CopyMap* map, const Record* old_value);
// The map entry's new record, or null.
Record* find_mapped(const CopyMap* map, const Record* old_record);

// ---- spellings and loop records -------------------------------------------------
Spl* make_spelling(const char* text);
char* copy_spelling_text(char* buffer, const Spl* spelling);
Iod* next_iod(int mode, Iod* node);
using IodOperandMap = Record* (*)(Record* operand, Pud* context);
Iod* copy_iod_tree(const Iod* node, Pud* context, IodOperandMap map);
Aad* new_aad(Pud* unit);
Vtd* new_vtd(std::uint8_t sub_kind, Pud* unit);

// ---- helper-routine records -----------------------------------------------------
Ind* find_or_add_ind(std::uint32_t key);
Lbd* find_or_add_lbd(std::int32_t key);

}  // namespace rzq::il
