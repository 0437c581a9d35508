// Frames of procedures: frame slots for the later passes, the frame-pointer
// decision, and the frame pass that code output runs before it writes a
// unit: each procedure's register-use set, its frame description, the
// rewriting of frame-relative operands, the prologue and epilogues as
// explicit machine gens, static links and short left shifts.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Gen;
struct Var;
}  // namespace rzq::il

namespace rzq::driver {
struct OptionBlock;
}

namespace rzq::back {

// Register-use set bits besides the registers themselves.
namespace use_bit {
inline constexpr int kEbpUsed = 63;       // ebp as an ordinary register
inline constexpr int kFrameVariable = 62; // the frame-pointer variable as an operand
}  // namespace use_bit

// Slot type of the 12-byte, 4-aligned slot of an 80-bit extended value.
inline constexpr int kExtendedSlotType = 112;

// A new (negative) frame offset for a slot of the type; type 0: the current
// frame offset; a type without storage: internal error 0xf10002 and -1.
std::int32_t allocate_frame_slot(il::Pud* unit, int type);
// Message 8641 when the slot would take the frame past 0x80000000 bytes.
void check_frame_slot_limit(const il::Pud* unit, std::uint64_t size, std::uint64_t alignment);

bool host_frame_required(const il::Pud* unit);
// The frame-pointer omission test. With ask_only the probe test does not
// keep its answer for the unit.
bool can_omit_frame_pointer(il::Pud* unit, bool ask_only = false);
bool needs_frame_pointer(il::Pud* unit);
// Whether the unit gets the aligned-stack prologue: ebx is then the frame
// register of the locals and ebp keeps the arguments, so register
// allocation may give neither to a value.
bool align_stack(const il::Pud* unit);
// The probe test of a unit's prologue.
bool unit_needs_probe(il::Pud* unit, bool ask_only);
// The frame's argument base: the offset of the first incoming argument word
// above the frame base, 8, or 0 for target code 'F'.
int frame_argument_base(const il::Pud* unit);
// The unit's own option block, else the current one (null without a
// compiler context).
const driver::OptionBlock* options_of(const il::Pud* unit);

// The header block of a procedure that has a host or contained procedures:
// the static link lies in it, and its locals start below it.
inline constexpr std::int32_t kNestedHeaderBlock = 32;
// The static link's offset from the frame base: the host's frame base.
inline constexpr std::int32_t kStaticLinkOffset = -16;
// Under the aligned-stack prologue a procedure with contained procedures
// keeps its argument base (ebp) at this offset from its frame base (ebx):
// the static link it hands them is ebx.
inline constexpr std::int32_t kArgumentBaseOffset = -20;

// The frame description of one procedure.
struct FrameDescription {
    bool frame_pointer = false;
    bool saves_ebx = false;
    bool ebp_ordinary = false;
    bool saves_edi = false;
    bool saves_esi = false;
    bool pushes_ebp = false;
    int saved_count = 0;
    int last_pushed = 0;
    std::int32_t extent = 0;
    std::int32_t local_area = 0;
    std::int32_t pad = 0;          // e: 1 to 16
    std::int32_t header_pad = 0;
    std::int32_t header_bytes = 0; // H
    std::int32_t header_block = 0; // B
    std::int32_t distance = 0;     // D
    bool has_call = false;
    std::int32_t adjustment = 0;   // A
    bool has_children = false;
    bool has_host = false;
    bool variables_moved = false;  // the frame VARs' offsets already follow the header
};
// The frame description of a unit from its register-use set.
FrameDescription describe_frame(il::Pud* unit, std::uint64_t register_use);

// The switches of the "palo" option word.
struct PaloSwitches {
    bool leave = false;
    bool align_stack = false;
};
PaloSwitches& palo_switches();
void palo_options(const char* word);

// The registers the procedure's gens name (bit n: register n) and the two marks.
std::uint64_t scan_register_use(const il::Pud* unit);

// Lays out the frames of every procedure of the current compile unit.
void frame_pass();
// The register-use set that the frame pass computed for the unit (0 before).
std::uint64_t procedure_register_use(const il::Pud* unit);
// The frame description that the frame pass made for the unit (null before).
const FrameDescription* procedure_frame(const il::Pud* unit);
// The offset from the frame base at which the unit's code reaches one of its
// variables (its own frame slots moved below the frame header).
std::int32_t frame_variable_offset(const il::Pud* unit, const il::Var* v);
// Forgets the sets (a new compile unit).
void reset_frame_pass();

// Sets the primary and secondary register of every operand of the gen to -1.
void clear_operand_registers(il::Gen* gen);
void clear_unit_operand_registers(il::Pud* unit);

}  // namespace rzq::back
