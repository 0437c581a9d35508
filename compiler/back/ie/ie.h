// Instruction expansion (the back-end phase "IE  "): the phase driver, its
// switches and effective settings, and the services through which every
// expansion handler builds machine-level gens.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "il/constants.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "back/frames.h"
#include "driver/base/option_block.h"

namespace rzq::back::ie {

using il::Cnt;
using il::Ctd;
using il::Gen;
using il::Lgs;
using il::Oud;
using il::Prg;
using il::Pud;
using il::Record;
using il::Std;
using il::ValueTypeCode;
using il::Var;

// ---- machine opcodes ---------------------------------------------------------------
namespace mop {
inline constexpr int kLoad = 513, kStore = 514, kAddr = 517, kMove = 520, kAdd = 521, kSub = 522,
                     kMult = 523, kDiv = 524, kSubwb = 527, kAddwc = 543, kSll = 544, kSrl = 545,
                     kSra = 548, kConv = 555, kTrans = 558, kAnd = 560, kOr = 561, kExor = 562,
                     kLcmp = 589, kFcmpi = 590, kCall = 608, kBlt = 615, kBle = 616, kBeq = 617,
                     kBge = 618, kBgt = 619, kBne = 620, kEntry = 640, kCmp = 641, kReturn = 650,
                     kGetGotBase = 653, kBltucc = 656, kBleucc = 657, kBgeucc = 658, kBgtucc = 659,
                     kGoto = 664, kJmp = 666, kBltcc = 672, kBlecc = 673, kBeqcc = 674, kBgecc = 675,
                     kBgtcc = 676, kBnecc = 677, kSid = 688, kEfu = 689, kOvcr = 690, kCvcr = 691,
                     kCont = 693, kAsmst = 696, kPush = 697, kRor = 699, kRol = 700, kUmin = 730,
                     kVload = 769, kVstore = 770, kVlcp = 772, kVstx = 773, kVmove = 776, kVconv = 811, kVtrans = 814,
                     kVcallpe = 864;
}  // namespace mop

// Internal-error codes of instruction expansion (module 0x84).
namespace err {
inline constexpr std::uint32_t kInvalidType = 0x840000, kTypeError = 0x840001, kBoundaryKind = 0x840002,
                               kIllegalBoundaryType = 0x840005, kWiden64 = 0x840006,
                               kNotFloating = 0x840007, kFloatingConstant = 0x840009,
                               kGeneral = 0x84000a, kCallCount = 0x84000b, kPairTypes = 0x84000c,
                               kNotConstant = 0x84000d, kWidenDestination = 0x84000e,
                               kNotLpe = 0x840011, kAreaKind = 0x840014, kConstantWord = 0x840015,
                               kRegisterAddress = 0x840019, kUnsupported = 0x84001a,
                               kSameTypes = 0x840027, kPairRegister = 0x840029,
                               kMaskType = 0x840030, kConvertSource = 0x840056,
                               kBadConstant = 0x840063, kZeroAlignment = 0x840065,
                               kTrackerMissing = 0x840069, kManagedAddress = 0x840107,
                               kLevelDistance = 0x8401f5, kRegisterArgument = 0x84025b,
                               kRealQuadRegister = 0x84007d, kRegisterByReference = 0x840004,
                               kEsdItem = 0x840100, kEsdItemKind = 0x840200, kCallResult = 0x8400bf,
                               kCallArguments = 0x8400c4, kCallee = 0x840120,
                               kTableIndex = 0x84002e, kBranchType = 0x840035,
                               kCompareOpcode = 0x840025, kCompareType = 0x84016d,
                               kCharCompareOpcode = 0x840042, kGetOpcode = 0x840066,
                               kConstantSource = 0x8400f1;
}  // namespace err

// Internal error of instruction expansion: the phase-name line, the code, the end.
[[noreturn]] void ie_error(std::uint32_t code);

// ---- switches (-z ie=) -----------------------------------------------------------------
struct IeSwitches {
    std::uint8_t c_value = 0, d = 0, e = 0, f = 1, h = 1, j = 0, l = 0, m_value = 0, o = 0, p = 0,
                 s = 0, u = 1, v = 1, w = 0, x = 0, y = 1;
    std::uint8_t fast = 1, shift = 0, at_dnint = 0;
    std::uint8_t abs = 0, bceq = 0, cmove8 = 0, f_scmov = 0, f_indexa = 0, f_scan = 0, f_verify = 0,
                 ibset = 0, ibclr = 0, mod = 0, mod2 = 0, old_utof = 0, old_fcmp = 0, farg = 0,
                 fstore = 0;
    std::uint8_t fcomi = 0, f2i = 1, new_pic = 1, uinteger = 0, msil = 0, dnint64 = 0, dnint = 0,
                 dint = 0;
    std::uint8_t imovecc = 0, fmovecc = 0;  // the given value plus 1; 0: not given
};
IeSwitches& ie_switches();
void reset_ie_switches();

void IE_parse_options(const char* text);
void IE_parse_x_word(const char* word);
void IE_parse_at_word(const char* word);

// ---- effective settings ------------------------------------------------------------------
// Capability bits of ie_type_caps.
namespace cap {
inline constexpr std::uint32_t kSigned = 0x2, kFloating = 0x20, kShiftAdd = 0x800, kHalves = 0x1000;
}

struct IeSettings {
    bool managed = false;
    bool wide_addresses = false;
    bool words64 = false;
    bool split = false;
    ValueTypeCode address_const_type = il::type::kU4;
    bool imovecc = false, fmovecc = false;
    int sse2_level = 0;
    bool mathlib = false, sse2_math = false;
    int opt_level = 0;
    bool imagebase = false, eval = false, pic = false;
    // The option block has no frame switches yet: frame-pointer operands are refused.
    bool frame_operands = false;
    int short_disp_low = -128, short_disp_high = 127;
    std::uint32_t type_caps[il::type::kCount] = {};
    ValueTypeCode compute_type[il::type::kCount] = {};
    const std::uint8_t* arg_slot_size = nullptr;
    const std::uint8_t* push_words = nullptr;
    // Bytes from the frame base to the first incoming argument word.
    std::int32_t incoming_argument_base = 8;
    // "lib5" of the obe word: a hidden-result function pops its pointer itself.
    bool lib5 = false;
    // Entry tracing and its trace variable; the option block has no such
    // switch yet, so they stay off and empty.
    bool entry_trace = false;
    Record* trace_variable = nullptr;
    // CHARACTER data moved like other data; the option block has no such byte yet.
    bool plain_character_move = false;
};
IeSettings& ie_settings();

void IE_prepare_phase();
void IE_prepare_unit(Pud* unit);
bool IE_same_value_class(ValueTypeCode a, ValueTypeCode b);
std::uint32_t caps_of(ValueTypeCode type);
// The address type (U4, or U8 with 64-bit addresses).
ValueTypeCode address_type();

// ---- phase state ---------------------------------------------------------------------------
struct ScratchEntry {
    ScratchEntry* next;
    bool busy;
    ValueTypeCode type;
    Var* variable;
};

struct IeState {
    Pud* unit = nullptr;
    const driver::OptionBlock* unit_options = nullptr;
    Oud* block = nullptr;
    Gen* current_gen = nullptr;
    Gen* scratch_gen = nullptr;
    Gen* insert_point = nullptr;
    std::int32_t emitted_count = 0;
    Record* block_label = nullptr;
    Cnt* return_pop = nullptr;
    Record* fast_arg_gens = nullptr;  // GPL chain
    Record* return_value = nullptr;   // the function value's holder until RETURN
    Record* current_callee = nullptr; // the callee of the call being expanded
    ValueTypeCode forced_type = 0;
    bool mark_next_call = false;
    // Per unit.
    Prg* cc_int = nullptr;
    Prg* cc_float = nullptr;
    Record* got_base = nullptr;
    Var* cw_var = nullptr;
    ScratchEntry* scratch = nullptr;
    // Per phase: the static area base variables (areas 7, 9, 20), per block their registers.
    Var* static_base_vars[3] = {};
    Record* static_base_cache[3] = {};
};
IeState& ie_state();

// ---- the phase -------------------------------------------------------------------------------
void IE_phase();
void IE_split_block(Gen* at);
void IE_expand_entry_block(Pud* unit, Oud* block);
void IE_return_pop_count(Pud* unit, Oud* block);
bool IE_hidden_result(const Record* result);
// The call of the run time's entry trace (kind 1 main program, 2 otherwise).
void IE_entry_trace_call(int kind);
void IE_patch_fast_arg_area(Pud* unit);

using Handler = void (*)(Gen* gen);
extern Handler ie_handler_table[512];
// Fills the table with the handlers built so far; IE_phase fills an empty one.
void IE_init_handler_table();
void IE_unsupported_opcode(Gen* gen);
// The handlers of arithmetic, logical, shift, select and bit operations; the
// cost cache of multiplication by a constant, emptied at phase start.
void IE_install_arithmetic_handlers(Handler* table);
// The handlers of the vector operations (machine opcode = IL opcode + 512).
void IE_install_vector_handlers(Handler* table);
void IE_clear_mult_cache();

// ---- construction (gens, temporaries) -------------------------------------------------------
Gen* IE_Gen(int count, int opcode, Record* o1 = nullptr, Record* o2 = nullptr, Record* o3 = nullptr,
            Record* o4 = nullptr, Record* o5 = nullptr, Record* o6 = nullptr, Record* o7 = nullptr);
ValueTypeCode IE_gen_type(int opcode, ValueTypeCode candidate);
bool IE_same_operation(int machine_opcode);
void IE_clear_operand_marks(Gen* gen);
Record* IE_CreateTemp(ValueTypeCode type);
Record* IE_NewPrg(ValueTypeCode type);
Ctd* IE_CreateCTD(ValueTypeCode type, Record* first, Record* second);
Ctd* IE_CreateDerivedPair(Record* first, Record* second);
Var* IE_ScratchVar(ValueTypeCode type);
Var* IE_new_scratch_var(ValueTypeCode type, std::int32_t offset);
Var* IE_new_frame_temp(Pud* unit, ValueTypeCode type);
void IE_reset_scratch_vars();
void IE_release_scratch_vars();
void IE_trim_scratch_vars();
Record* IE_AreaBase(int area_kind);
Prg* IE_CondCode(ValueTypeCode type = 0);
void IE_make_static_base_vars();
void IE_reset_static_bases();
Record* IE_get_static_base(const Var* v);
void IE_set_static_base(const Var* v, Record* value);
Oud* IE_NewBlock(Gen* chain);

// Frame slots come from the frame code's allocate_frame_slot.
using back::allocate_frame_slot;

// ---- operands, constants, storage references -----------------------------------------------
bool IE_isRegister(const Record* op);
bool IE_isImmediate(const Record* op);
bool IE_isConstant(const Record* op);
bool IE_fitsBits(int count, const Record* op);
extern bool IE_value_failed;
std::int32_t IE_GetValue(const Record* op);
Cnt* IE_CreateCNT(ValueTypeCode type, std::int32_t value);
Cnt* IE_ConstantWord(const Cnt* constant, int n);
void IE_LoadConst(Record* reg, Cnt* constant);
Lgs* IE_CreateLGS(int kind, std::int32_t offset, Record* base, Record* index, Record* second,
                  ValueTypeCode type);
Lgs* IE_CreateBXD(std::int32_t offset, Record* base, Record* index, Record* second, ValueTypeCode type);
Lgs* IE_CreateAXD(std::int32_t offset, Record* base, Record* index, ValueTypeCode type);
Lgs* IE_CreateAXDSized(std::int32_t offset, Record* base, Record* size, ValueTypeCode type);
// A BXD whose size and second operand are PRG values.
Lgs* IE_CreateBXDPair(std::int32_t offset, Record* base, Record* size, Record* second, ValueTypeCode type);
// Lgs::flag_byte of references with a size and a second operand.
inline constexpr std::uint8_t kSizedPair = 0x04 | 0x10;
Lgs* IE_CreateBXDScaled(std::int32_t offset, Record* base, Record* index, Record* second, int scale,
                        ValueTypeCode type);
Lgs* IE_CreateAXDScaled(std::int32_t offset, Record* base, Record* index, int scale, ValueTypeCode type);
void IE_Move(Record* destination, Record* source);
void IE_LoadReg(Record* reg, Record* source);
// The value itself when it is a register operand, else loaded into a new slot
// of its type by IE_LoadReg, which loads memory under the type of the
// instruction being expanded (IE_LoadTyped).
Record* IE_InRegister(Record* v);
// The value itself when it is a register operand, else loaded into a new slot
// of its type; memory is loaded under the value's own type, whatever the
// instruction being expanded.
Record* IE_InRegisterOwnType(Record* v);
void IE_ConvertMove(Record* destination, Record* source);
void IE_ConvertInteger(Record* destination, Record* source);
void IE_LoadTyped(Record* reg, Record* memory);
void IE_StoreTyped(Record* memory, Record* reg);
inline void IE_StoreReg(Record* memory, Record* reg) { IE_StoreTyped(memory, reg); }
void IE_LoadAddress(Record* reg, Record* object);
// Vector loads and stores of one memory operand (the opcode follows the IL gen).
void IE_GenVectorLoad(Record* destination, Record* memory, Record* o3, Record* o4);
void IE_GenVectorStore(Record* memory, Record* source, Record* o3, Record* o4);

// ---- integer builders ------------------------------------------------------------------------
void IE_GenAdd(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenSub(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenShiftLeft(ValueTypeCode type, Record* destination, Record* a, Record* count);
void IE_GenIntNegate(ValueTypeCode type, Record* destination, Record* a);
void IE_GenNegate(ValueTypeCode type, Record* destination, Record* a);
void IE_GenAnd(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenOr(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenNot(ValueTypeCode type, Record* destination, Record* a);
void IE_GenShiftRightLogical(ValueTypeCode type, Record* destination, Record* value, Record* count);
void IE_GenShiftRightArith(ValueTypeCode type, Record* destination, Record* value, Record* count);
// Split-mode 8-byte right shifts.
void IE_ShiftRight64Logical(Record* destination, Record* value, Record* count);
void IE_ShiftRight64Arith(Record* destination, Record* value, Record* count);
Gen* IE_BranchLE(ValueTypeCode type, Oud* target, Record* x, Record* y);
Gen* IE_BranchLT(ValueTypeCode type, Oud* target, Record* x, Record* y);
Gen* IE_BranchGE(ValueTypeCode type, Oud* target, Record* x, Record* y);
Gen* IE_BranchGT(ValueTypeCode type, Oud* target, Record* x, Record* y);
Gen* IE_BranchEQ(ValueTypeCode type, Oud* target, Record* x, Record* y);
Gen* IE_BranchNE(ValueTypeCode type, Oud* target, Record* x, Record* y);

// ---- calls -------------------------------------------------------------------------------------
Record* IE_Helper(std::uint32_t code);
Record* IE_Service(std::int32_t code);
// Value lists end at the first null.
il::Aad* IE_ArgsByReference(Record* result, ValueTypeCode type, std::initializer_list<Record*> values);
il::Aad* IE_ArgsByValue(Record* result, std::initializer_list<Record*> values);
il::Aad* IE_ArgsInRegisters(std::initializer_list<Record*> values);
il::Aad* IE_NewArgList(std::initializer_list<Record*> values);
Record* IE_quad_arg(Record* value);
// The address of an argument into the register: absolute for static objects.
void IE_ArgAddress(Record* reg, Record* object);
void IE_CallRoutine(int count, Record* result, Record* routine, il::Aad* args);
Cnt* IE_CallPopCount(Record* result, Record* routine, const il::Aad* args);
// Callee-pops conventions: the one test of the IL records.
using il::is_stdcall_kind;
// The value of a GPL item (kind 12).
inline Record*& gpl_value(Record* item) { return *reinterpret_cast<Record**>(item + 1); }
Record* new_gpl(Record* value);

// ---- addressing and host frames ----------------------------------------------------------------
namespace parts {
inline constexpr std::uint32_t kAdcBase = 0x1, kIndex = 0x2, kManaged = 0x8;
}
struct AddressParts {
    std::uint32_t flags = 0;
    Record* base = nullptr;
    Record* index = nullptr;
    int scale = 0;
    std::int32_t displacement = 0;
};
AddressParts IE_SplitAddress(Record* operand);
void IE_LoadBaseAddress(Record* reg, AddressParts& parts, Record* operand);
bool IE_UseStaticBase(Record* reg, Record* operand);
il::Adc* IE_CreateADC(std::int32_t offset, Record* entity);
int IE_GetOperandBoundary(const Record* operand);
int IE_GetBoundary(int alignment, int boundary, int type);
// The offset and area of an entity (VAR, CNT, ...).
std::int32_t entity_offset(const Record* entity);
int entity_area(const Record* entity);

// The `__fdivflag` entity of the outermost host (a VAR of that name).
Var* IE_FindFdivflag();

Record* IE_HostFrame(const Var* v);
// The base of the arguments of the host whose frame is at frame: the frame,
// or under the host's aligned-stack prologue the base it keeps in its header.
Record* IE_HostArgumentBase(const Var* v, Record* frame);
// Whether a procedure passed as an actual argument is an internal procedure
// that needs its host's frame: it is passed as a bound entry.
bool IE_PassesLink(const Record* r);
// The static link the procedure expects when called from the current unit.
Record* IE_LinkFor(const Pud* procedure);
// The storage slot record of a value; storage layout keeps none, so an internal error.
Record* IE_find_slot(Record* value);
Record* IE_find_host_entry(const Var* v);
std::int32_t IE_host_slot_offset(const Var* v);
void IE_store_static_link(Pud* unit, Var* link_argument);
void IE_clear_prg_marks(Pud* unit);

// ---- loads, stores, moves -----------------------------------------------------------------------
void IE_Load(ValueTypeCode type, Record* destination, Record* source);
void IE_Store(ValueTypeCode type, Record* destination, Record* source);
void IE_LoadPair(ValueTypeCode type, Record* destination, Record* source, const AddressParts& parts);
void IE_StorePair(ValueTypeCode type, Record* destination, Record* source, const AddressParts& parts);
void IE_LoadConstant(Record* reg, Record* constant);
void IE_Convert(Record* destination, ValueTypeCode destination_type, Record* source, ValueTypeCode source_type);
void IE_TransferSameSize(Record* destination, Record* source);
void IE_WidenToInteger8(Record* destination, Record* source);
void ie_load(Gen* gen);
void ie_store(Gen* gen);
void ie_move(Gen* gen);
void ie_addr(Gen* gen);
void ie_strlpe(Gen* gen);
void ie_strpr(Gen* gen);

// ---- entry, results, return ------------------------------------------------------------------
// The element (1 first, 2 second) a GET or PUT of a two-element value names; 0 for the whole.
int gen_element_mode(const Gen* gen);
void IE_install_entry_handlers(Handler* table);

// ---- procedure calls --------------------------------------------------------------------------
bool IE_CalleePopsArgs(const il::Aad* aad);
// The internal procedures a call passes, each with the bound entry taken
// for it (rzv_xabe: a run-time slot that loads the frame of the host this
// call sees into ecx and jumps to the procedure), which the call passes in
// its place.
struct BoundEntry {
    const il::Aae* item;
    Record* entry;
};
std::vector<BoundEntry> IE_TakeBoundEntries(const il::Aad* aad);
// After the call: the entries back (rzv_xdbe of the first gives back all).
void IE_GiveBoundEntries(const std::vector<BoundEntry>& entries);
// Pushes or stores the argument words of the list (a hidden result first
// when the target needs one; a bound entry in place of its procedure).
Record* IE_SetArgs(Record* hidden_result_target, il::Aad* aad, const std::vector<BoundEntry>& bound = {});
void IE_SetESD(il::Esd* esd, bool nested);
void IE_ExpandCall(Gen* gen);
void IE_GenCall(ValueTypeCode type, Record* result, Record* callee, Record* arguments);
// An external procedure imported from a DLL: its symbol is the import-table
// entry that holds its address.
bool IE_ImportedProcedure(const Record* r);
// The import-table entry of such a procedure, as a memory operand.
Lgs* IE_ImportEntry(Record* erd);
void IE_GenAllocaProbe(Record* result, Record* callee, Record* size);

// ---- branches -----------------------------------------------------------------------------------
void IE_install_branch_handlers(Handler* table);
// The unit's entry blocks: each alternate entry's, then the main entry's.
il::Btl* IE_EntryTargets();

// ---- floating compare-and-branch ----------------------------------------------------------------
// Relations: 0 LE, 1 LT, 2 GE, 3 GT, 4 EQ, 5 NE, 6 NLT, 7 NLE, 8 NGE, 9 NGT; answers the last branch.
Gen* IE_FBranch(int relation, ValueTypeCode type, Oud* target, Record* x, Record* y);

// ---- compares ------------------------------------------------------------------------------------
void IE_install_compare_handlers(Handler* table);
void IE_GenExor(ValueTypeCode type, Record* destination, Record* a, Record* b);
// A 0/1 (or any unsigned or logical value of at most 4 bytes) widened to an 8-byte destination.
void IE_ZeroExtendTo8(Record* destination, Record* source);
void IE_SetEqual(ValueTypeCode type, Record* result, Record* a, Record* b);
void IE_SetNotEqual(ValueTypeCode type, Record* result, Record* a, Record* b);
// The relation is the opcode of the gen being expanded.
void IE_SetFloatCompare(ValueTypeCode type, Record* result, Record* a, Record* b);
// CHARACTER operands a and b of the same known length (above 0) compared by
// the string instruction: the unsigned condition code of a against b.
Prg* IE_CompareStrings(Record* a, Record* b, std::int32_t length);
// The run-time comparison of CHARACTER operands of any lengths (blank
// padded): an INTEGER(4) below, at or above 0 as a is below, equal to or
// above b.
Record* IE_CallCharacterCompare(Record* a, Record* b);

// ---- run-time argument blocks -----------------------------------------------------------------
il::Aad* IE_MakeRuntimeArgs(Record* result, std::initializer_list<Record*> values);
// Lays the entries out from the start offset of the outgoing area; records the block's size.
bool IE_LayOutArgs(il::Aad* aad, std::int32_t start);
void IE_StoreArgWord(Record* value, std::int32_t offset);
ValueTypeCode IE_WidenedArgType(ValueTypeCode type);
void IE_PushResultAddress(il::Aad* args, Record* address);

// ---- block moves ---------------------------------------------------------------------------------
void IE_MoveBlock(Record* destination, Record* source);
void IE_MoveBlockByCall(Record* destination, Record* source);
// One string move (`cmove`) of `length` bytes in units of 1, 2 or 4 bytes.
void IE_MoveBlockString(Record* destination, Record* source, std::int32_t length);
void IE_MoveCharacterPadded(Record* destination, Record* source, Record* destination_length, Record* source_length);
// Stores the blank byte into count bytes from the base address up.
void IE_FillBlanks(Record* base, Record* blank, Record* count);
void ie_cmove(Gen* gen);

// ---- slot lifetimes ----------------------------------------------------------------------------
void IE_check_block_temps(Oud* first, Oud* stop);
void IE_split_wide_values(Pud* unit);
void IE_wide_prgs_to_memory(Pud* unit);

// ---- unit finishing ------------------------------------------------------------------------------
void IE_finish_unit(Pud* unit);
bool IE_operand_unchanged(const Record* value, Gen* definition, Gen* use);
void IE_two_address_form(Gen* gen);
void IE_float_moves_as_integer(Pud* unit);

// ---- whole-value moves through memory, the 8-byte left shift and the clamp at zero ------------------
void IE_MoveQuad(Record* destination, Record* source);
void IE_MaxWithZero(Record* destination, Record* source);
void IE_RealBitsToInt(Record* destination, Record* source);
void IE_IntBitsToReal(Record* destination, Record* source);
void IE_ShiftLeft64(ValueTypeCode type, Record* destination, Record* a, Record* count);

// ---- small record helpers --------------------------------------------------------------------------
inline bool is_kind(const Record* r, int k) { return r && r->kind == k; }
// Register byte, mark byte, flags byte and use count of STD and PRG values.
std::uint8_t& value_register(Record* v);
std::uint8_t& value_mark(Record* v);
std::uint8_t& value_flags(Record* v);
std::int16_t& value_uses(Record* v);
inline constexpr std::uint8_t kNoRegister = 255;
inline constexpr std::uint8_t kMarkSeen = 0x10;
inline constexpr std::uint8_t kPinned = 0x40;
// Gen flags word bits.
inline constexpr std::uint32_t kGenVisited = 0x4000000;
inline constexpr std::uint32_t kLoadCopiedFlags = 0x8;                      // kept by a load
inline constexpr std::uint32_t kDivideCopiedFlags = 0xa;                    // kept by a div
inline constexpr std::uint32_t kCallCopiedFlags = 0x800000 | 0x1000000 | 0x80000;  // kept by a call
// Flag byte of a machine gen's operand record.
namespace attr {
inline constexpr std::uint8_t kHelperKind = 0x08;     // a call of a helper routine of kind 521-524
inline constexpr std::uint8_t kFloatCompare = 0x20;   // an ordered floating compare
inline constexpr std::uint8_t kMarkedCall = 0x80;     // a call that gets a REAL(16) argument's address
}  // namespace attr
// Gen flags word: the element mode of GET and PUT operations.
inline constexpr std::uint32_t kGenElementMode = 0x300;
// Mark byte bit of a value that carries a function's result to RETURN.
inline constexpr std::uint8_t kFunctionResult = 0x08;
// Aad::words: the ESDs of the items appended after the arguments.
inline constexpr int kAadAppendedValues = 2, kAadAppendedReferences = 3;
// Aad::bytes[0]: an argument list laid out in the outgoing area.
inline constexpr std::uint8_t kAadLaidOut = 0x01;
// Aae::flags.
inline constexpr std::uint8_t kByValue = 0x01;
inline constexpr std::uint8_t kDoubleWidth = 0x04;  // passed in a temporary of twice its width
// PRG mark byte bit that units start cleared.
inline constexpr std::uint8_t kPrgMark = 0x02;

}  // namespace rzq::back::ie
