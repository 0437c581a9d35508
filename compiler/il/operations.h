// IL operations (GEN) and basic blocks (OUD), the opcode property table, and
// the list primitives every phase uses to edit operation lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct Hdi;
struct Iod;

// ---- opcode properties ----------------------------------------------------------

namespace opflag {
inline constexpr std::uint8_t kMarker = 0x80;
inline constexpr std::uint8_t kCompare = 0x40;
inline constexpr std::uint8_t kControl = 0x20;
inline constexpr std::uint8_t kCall = 0x10;
inline constexpr std::uint8_t kBarrier = 0x08;
inline constexpr std::uint8_t kAddress = 0x04;
inline constexpr std::uint8_t kValue = 0x02;
inline constexpr std::uint8_t kEffects = 0x01;
}  // namespace opflag

inline constexpr std::uint16_t kUnusedOpcode = 0xf000;
inline constexpr int kMaxOperands = 7;

struct OpcodeProperty {
    const char* name;
    std::uint16_t opcode;  // kUnusedOpcode for an unused entry
    std::uint8_t flags;
    std::uint8_t count;  // operand count in the low four bits
    std::uint8_t size;   // record size: 32 + 4 * count
};
extern const std::array<OpcodeProperty, 1024> opcode_property_table;
// Eight-character upper-case names of the opcodes 0 to 511.
extern const char* const opcode_upper_names[512];

inline int operand_count(int opcode) { return opcode_property_table[opcode].count & 0x0f; }

// The machine-level conditional moves (movefeq...movefult, movecs...movereq):
// the result keeps its old value when the condition fails, so it is read too.
inline bool is_conditional_move(int opcode) {
    return (opcode >= 731 && opcode <= 738) || opcode == 743 || opcode == 744 || (opcode >= 746 && opcode <= 761);
}

namespace op {
inline constexpr int kAdd = 9;
inline constexpr int kGoto = 152;
inline constexpr int kSid = 176;
inline constexpr int kEfu = 177;
inline constexpr int kFirstMachineOpcode = 512;
inline constexpr int kMachineAdd = 521;
inline constexpr int kMachineSid = 688;
inline constexpr int kMachineEfu = 689;
}  // namespace op

// Gen::flags bits named here.
namespace gen_flag {
// LGH_inline_attr: a call the front end chose for inline expansion.
inline constexpr std::uint32_t kInlineCall = 0x00020000;
// A same-type REAL conversion that rounds its value to the kind, as a store
// into a variable of that kind would (the definition of a REAL register
// variable). It is never a plain move.
inline constexpr std::uint32_t kRoundToKind = 0x20000000;
}  // namespace gen_flag

// ---- records ----------------------------------------------------------------------

// One operation; its operand slots follow the struct (operand_count of its opcode).
struct Gen : Record {
    std::int16_t opcode;
    std::uint8_t vector_length;  // elements of a vector gen; 0 and 1 are scalar
    std::uint32_t flags;
    std::uint32_t id;
    Record** previous;  // the predecessor's link word, or the list head word
    Hdi* extra;         // opcodes 512 and above
    std::uint32_t phase_words[2];
    Record* execution_counts;  // a branch's execution-count record, or null
    Record* annotation;        // a text record (IFN) the dumps print under the operation, or null

    Record** operands() { return tail_of<Record*>(this); }
    Record* const* operands() const { return tail_of<Record*>(this); }
    // Slot i, 1-based as the IL counts them.
    Record*& operand(int i) { return operands()[i - 1]; }
};

// A text record (kind IFN): `length` bytes of text follow the header words.
struct Ifn : Record {
    std::uint16_t unused;
    std::uint16_t length;
    std::uint32_t word;
    char* text() { return tail_of<char>(this); }
    const char* text() const { return tail_of<char>(this); }
};

// Attaches a copy of the text to the operation as its annotation (a text
// record from perm); a later call replaces it.
Ifn* annotate_gen(Gen* operation, const char* text);

// The extra-operand record of a machine-level operation: one word per slot.
struct Hdi : Record {
    std::uint8_t bytes[2];
    std::uint16_t field;
    std::uint32_t* words() { return tail_of<std::uint32_t>(this); }
};

// A basic block. Its operation list runs from the begin marker (held by
// `begin`, which is the list's head word) to the end marker.
struct Oud : Record {
    std::uint32_t other_words[3];
    std::uint32_t label_id;
    std::uint32_t copied_word;
    Oud* previous;
    Record* begin;  // head word of the operation list: the begin marker
    Gen* end;
    Record* region;  // the owning SCR
    std::uint32_t optimizer_word;
    Oud* next_in_region;
    std::uint32_t flags;
    std::int32_t minus_one_words[2];
    Record* predecessors;  // IPD list
    Record* successors;    // ISD list
    std::int16_t successor_count;
    // The front end's: the block's first statement node (DSY); FE3's: the
    // operations it has emitted into the block and the DO-loop descriptor
    // current when the block was made.
    void* first_statement;
    std::uint32_t gen_count;
    Iod* loop;
    // The optimizer's def, ref, dbr and box bit vectors (BVD).
    Record* def;
    Record* ref;
    Record* dbr;
    Record* box;
    // Flow-graph fields of the optimizer.
    std::int16_t predecessor_count;
    std::int32_t depth;      // breadth-first depth from the start block
    Oud* idom;               // immediate dominator
    Record* scratch_link;    // region builders' scratch
    std::int32_t visit_number;

    Gen* begin_marker() const { return static_cast<Gen*>(begin); }
};

// Block flags.
inline constexpr std::uint32_t kOudAlternateEntry = 0x20;  // the prologue of an ENTRY point
inline constexpr std::uint32_t kOudCopiedToSplits = 0x08;  // kept by the blocks split from it
inline constexpr std::uint32_t kOudCallsOther = 0x10;      // calls a procedure
inline constexpr std::uint32_t kOudReturnBlock = 0x40;     // holds the unit's or an ENTRY's return
inline constexpr std::uint32_t kOudCallsRuntime = 0x400;   // calls a run-time routine
inline constexpr std::uint32_t kOudCallsHelper = 0x800;    // calls a helper routine
inline constexpr std::uint32_t kOudNoRegionCopy = 0x400000;

// Targets of a multi-way branch; the targets follow the struct.
struct Btl : Record {
    std::uint16_t count;
    Oud* default_target;
    Oud** targets() { return tail_of<Oud*>(this); }
};

// The targets of the table that are `from`, the default one included; each
// becomes `to` unless `to` is null.
int replace_table_target(Btl* table, const Oud* from, Oud* to);

// The kind of an argument-list entry: an address, a value, an immediate.
namespace esd_entry {
inline constexpr std::uint8_t kReference = 1, kValue = 2, kImmediate = 3;
}
// What the run time does with a referenced entry (its second byte).
namespace esd_use {
inline constexpr std::uint8_t kRead = 1, kWritten = 2, kBoth = 3;
}

// An argument list of a call; its entries follow the struct.
struct EsdEntry {
    std::uint8_t kind;
    std::uint8_t bytes[2];
    std::uint8_t flags;
    Record* operand;
};
struct Esd : Record {
    std::uint8_t nesting_level;
    std::uint16_t argument_count;
    std::uint8_t bytes[3];
    std::uint8_t flags;   // esd_flag bits
    std::uint8_t flags2;
    // Storage layout: the list's kind (1, 2, 4, 5, 7, 8), its area and offset.
    std::uint8_t list_kind;
    std::uint8_t area_kind;
    std::int32_t offset;
    EsdEntry* entries() { return tail_of<EsdEntry>(this); }
};
namespace esd_flag {
inline constexpr std::uint8_t kAreaLaidOut = 0x04, kContinues = 0x08;
}
// The next list of a chained argument list (kinds 2 and 8), or null.
inline Esd* next_in_chain(const Esd* list) {
    bool chained = list->list_kind == 2 || list->list_kind == 8;
    if (!chained || !(list->flags & esd_flag::kContinues) || !list->link || list->link->kind != kind::kEsd)
        return nullptr;
    return static_cast<Esd*>(list->link);
}

// A list whose descriptor keeps its tail (the fifth word of its layout).
struct GenList : Record {
    Gen* tail;
};

// ---- positions ----------------------------------------------------------------------

// Where an operation is linked: after an operation, or at the head of a list
// (a word holding the first operation). Null means unlinked.
class ListPosition {
public:
    ListPosition(std::nullptr_t) {}
    ListPosition(Record* after) : word_(after ? &after->link : nullptr) {}
    ListPosition(Record** head_word) : word_(head_word) {}
    Record** word() const { return word_; }

private:
    Record** word_ = nullptr;
};

// ---- constructors and list primitives ------------------------------------------------

Gen* new_gen(int opcode, ValueTypeCode type, ListPosition after, Record* op1 = nullptr,
             Record* op2 = nullptr, Record* op3 = nullptr, Record* op4 = nullptr,
             Record* op5 = nullptr, Record* op6 = nullptr, Record* op7 = nullptr);
Gen* new_gen_after(int opcode, Gen* after);
Gen* new_gen_at_end(int opcode, GenList* list);
Record* unlink_gen(Gen* operation);
Gen* append_gen(Gen* operation, GenList* list);
Gen* insert_gen_after(Gen* operation, ListPosition position);
void copy_extra_operands(Hdi* copy, const Gen* original, const Hdi* original_record);

// Logical record sizes of an operation and of its extra-operand record.
inline std::uint32_t gen_record_size(int opcode) { return opcode_property_table[opcode].size; }
inline std::uint32_t hdi_record_size(int opcode) { return 12 + 4 * operand_count(opcode); }

bool is_begin_marker(int opcode);
bool is_end_marker(int opcode);
// Machine operations whose slot 1 is an operand they read, not their
// result (which they have none of): push and the jump through a register.
bool reads_slot_one(int opcode);

Oud* new_oud(Oud* after, Record* begin_operand);
// The host bytes every block record has: a label made without the
// optimizer's fields (an unoptimized compile's) ends before its bit vectors.
std::uint32_t oud_head_size();
Oud* clone_oud(Pud* context_unit, Oud* block);
// The same; operands the predicate takes are not rebuilt: the copy holds
// the original's records, for the caller to replace.
using CloneKeepsOperand = bool (*)(const Record* operand);
Oud* clone_oud(Pud* context_unit, Oud* block, CloneKeepsOperand keeps);

}  // namespace rzq::il
