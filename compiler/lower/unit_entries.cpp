// A unit's entry prologues: the compile-option call of a main program, the
// prologue of each entry point and the entry selector.

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "lower/allocation.h"
#include "lower/call_checks.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/io_define_files.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/undefined_checks.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

// Bits of the compile-option word.
namespace copt {
inline constexpr std::uint32_t kLanguageLevel = 0x3;     // 1 -X6, 2 -X7, 3 -X9
inline constexpr std::uint32_t kFixedDialect = 0x4;      // -Xf6, -Xf7
inline constexpr std::uint32_t kAU = 0x8;
inline constexpr std::uint32_t kAE = 0x10;
inline constexpr std::uint32_t kStandardCheck = 0x20;    // -v95s, -v9
inline constexpr std::uint32_t kBufferSize = 0x80;       // the second argument is the file buffer size
inline constexpr std::uint32_t kTrapDivide = 0x100;
inline constexpr std::uint32_t kTrapInvalid = 0x200;
inline constexpr std::uint32_t kTrapOverflow = 0x400;
inline constexpr std::uint32_t kTrapUnderflow = 0x800;
inline constexpr std::uint32_t kFastLibrary = 0x4000;
inline constexpr std::uint32_t kNoTrap = 0x100000;       // -NRnotrap
inline constexpr std::uint32_t kNoRecovery = 0x200000;   // -NRnorecoveryvalue
inline constexpr std::uint32_t kOtherProcessor = 0x400000;
}  // namespace copt

const driver::OptionBlock* unit_options(const Pud* unit) {
    if (unit && unit->option_block) return static_cast<const driver::OptionBlock*>(unit->option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

il::Aad* make_argument_list(Record* const* values, int count) {
    il::Aad* list = il::new_perm_record<il::Aad>(fe3_kind::kArgumentList);
    Record** tail = &list->words[0];
    for (int i = 0; i < count; ++i) {
        auto* item = il::new_perm_record<il::Aae>(fe3_kind::kArgumentItem);
        item->value = values[i];
        item->position = static_cast<std::uint16_t>(i + 1);
        item->type = static_cast<std::uint8_t>(values[i]->type);
        *tail = item;
        tail = &item->link;
    }
    list->count = static_cast<std::uint16_t>(count);
    add_argument_list(list);
    return list;
}

}  // namespace

Cnt* integer_constant(int type, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    return front::make_constant(type, 0, w);
}

Cnt* address_zero() {
    LoweringState& s = lowering_state();
    if (s.addr.zero) return s.addr.zero;
    return integer_constant(s.addr64 ? il::type::kI8 : il::type::kI4, 0);
}

std::uint32_t compile_option_word(const driver::OptionBlock& o) {
    std::uint32_t w = 0;
    switch (o.language_level) {
        case '6': w |= 1; break;
        case '7': w |= 2; break;
        case '9': w |= 3; break;
        default: break;
    }
    if (o.source_dialect == 'F') w |= copt::kFixedDialect;
    if (o.a_U) w |= copt::kAU;
    if (o.a_E) w |= copt::kAE;
    if (o.f95_standard_level == 3 || o.f95_standard_level == 4) w |= copt::kStandardCheck;
    if (o.io_block_size > 0) w |= copt::kBufferSize;
    const std::uint32_t traps[4] = {copt::kTrapDivide, copt::kTrapInvalid, copt::kTrapOverflow, copt::kTrapUnderflow};
    const char letters[4] = {'d', 'i', 'o', 'u'};
    for (char c : o.trap_letters)
        for (int k = 0; k < 4; ++k)
            if (c == letters[k]) w |= traps[k];
    if (o.fastlib) w |= copt::kFastLibrary;
    if (!o.trap_on_error) w |= copt::kNoTrap;
    if (!o.recovery_value) w |= copt::kNoRecovery;
    if (o.target_processor[1] != 13 && o.target_processor[1] != 15) w |= copt::kOtherProcessor;
    return w;
}

void emit_runtime_start_call(Pud* unit) {
    LoweringState& s = lowering_state();
    if (s.managed_target) return;
    const driver::OptionBlock* o = unit_options(unit);
    std::uint32_t word = o ? compile_option_word(*o) : 0;
    const int integer = s.addr64 ? il::type::kI8 : il::type::kI4;
    Cnt* values[4] = {
        front::make_constant(s.addr64 ? il::type::kL8 : il::type::kL4, 0, &word),
        integer_constant(integer, o ? static_cast<std::int64_t>(o->io_block_size) : 0),
        integer_constant(integer, 0),
        integer_constant(integer, 0),
    };
    // The run time reads its arguments through their addresses.
    for (Cnt* c : values) c->flags |= il::cnt_flag::kMemory;
    Record* items[4] = {values[0], values[1], values[2], values[3]};
    IlTemplate t{};
    t.opcode = opc::kCalll;
    t.operand[1] = front::note_service_routine(service::kCompileOptions, 3);
    t.operand[2] = make_argument_list(items, 4);
    emit_il(t);
}

void emit_entry_selector(int index, Oud* target) {
    LoweringState& s = lowering_state();
    if (!s.entry_selector) s.entry_selector = new_address_temporary();
    IlTemplate t{};
    t.operand[0] = s.entry_selector;
    if (s.entry_selector_by_index) {
        t.opcode = opc::kMove;
        t.operand[1] = integer_constant(s.address_type, index);
    } else {
        t.opcode = ctl_opc::kAddr;
        t.operand[1] = target;
    }
    emit_il(t);
}

namespace {

bool is_character_type(int type) { return type == il::type::kChar || type == il::type::kNchar; }

bool numeric_logical_or_derived(int type) {
    return (type >= il::type::kI1 && type <= il::type::kL4) || type == il::type::kL2 || type == il::type::kL8 ||
           type == il::type::kStruct;
}

// A dummy whose binding and sizes are built: a dummy procedure; a POINTER
// or ALLOCATABLE one of a numeric, LOGICAL, CHARACTER or derived type;
// or one of a scalar numeric, LOGICAL, CHARACTER or derived type, a scalar
// or an array of explicit shape, assumed size or assumed shape.
bool dummy_form_built(const Var* v) {
    constexpr std::uint32_t kNeedsSetUp = 0x40 | 0x1000 | 0x1000000;  // ALLOCATABLE, procedure, POINTER
    if (!v || v->kind != il::kind::kVar) return false;
    // A dummy procedure is bound as an address slot holding the procedure's address.
    if ((v->flags2 & kNeedsSetUp) == scan::kVar2DummyProcedure) return !(v->shape_flags & scan::kShapeArray);
    // The caller's descriptor: the entity's shape is read from it.
    if (is_storage_dummy(v))
        return numeric_logical_or_derived(v->type) || (v->type == il::type::kChar && v->descriptor);
    if (v->flags2 & kNeedsSetUp) return false;
    if (!entry_sizes_built(v)) return false;
    if (is_character_type(v->type)) return v->type == il::type::kChar && v->descriptor;
    return numeric_logical_or_derived(v->type);
}

void check_dummy_forms(const front::Der* dummies) {
    for (const front::Der* d = dummies; d; d = d->next)
        if (d->object && !dummy_form_built(static_cast<const Var*>(d->object))) lowering_error(fe3_error::kNotBuilt);
}

// The prologue code of one entry's dummies and result: the GET operations
// of the dummies (the address slots only where the frame does not place
// them, or under the dynamic policy), then their bounds and lengths.
void emit_dummy_and_result_prologue(const front::Der* dummies, Var* result, const il::Spl* name) {
    LoweringState& s = lowering_state();
    const Pud* unit = lowering_unit();
    emit_entry_interface_check(dummies, result, name);
    emit_dummy_prologue(dummies, (unit && unit->entries) || s.dynamic_policy, result);
    note_stand_in_descriptors(dummies);
    emit_local_descriptor_setup();
    emit_block_descriptor_addresses();
    evaluate_entry_sizes(dummies, result);
    emit_default_initialisations(dummies);
    if (result) emit_result_prologue(result);
    emit_local_fill(unit, dummies);
    emit_entry_argument_check(dummies, result, name);
    emit_define_files(unit);
}

}  // namespace

il::Sed* entry_of_block(const Oud* label) {
    Pud* unit = lowering_unit();
    for (il::Sed* e = unit ? unit->entries : nullptr; e; e = static_cast<il::Sed*>(e->link))
        if (e->block == label) return e;
    return nullptr;
}

void emit_entry_prologue(il::Sed* entry) {
    LoweringState& s = lowering_state();
    Pud* unit = lowering_unit();
    int index = 1;
    for (il::Sed* e = unit->entries; e && e != entry; e = static_cast<il::Sed*>(e->link)) ++index;
    s.current_block->flags |= il::kOudAlternateEntry;
    emit_dummy_and_result_prologue(entry->dummies, entry->result, entry->name);
    if (s.openmp) omp_entry_prologue(unit);
    emit_entry_selector(index, entry->entry_label);
    ensure_block_efu();
}

void emit_indirect_goto() {
    LoweringState& s = lowering_state();
    Pud* unit = lowering_unit();
    if (!s.entry_selector) lowering_error(fe3_error::kOperandForm);
    IlTemplate t{};
    if (s.entry_selector_by_index) {
        int n = 1;
        for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) ++n;
        auto* table = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * static_cast<std::size_t>(n));
        table->count = static_cast<std::uint16_t>(n);
        table->default_target = unit->exit_block;
        table->targets()[0] = unit->exit_block;
        int k = 1;
        for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) table->targets()[k++] = e->entry_label;
        t.opcode = opc::kGotbl;
        t.operand[0] = table;
        t.operand[1] = s.entry_selector;
        t.operand[2] = integer_constant(s.address_type, n);
    } else {
        t.opcode = ctl_opc::kGoext;
        t.operand[0] = s.entry_selector;
    }
    emit_il(t);
}

void fe3_unit_entries() {
    Pud* unit = lowering_unit();
    if (!unit) return;
    if (unit->unit_kind == 1) emit_runtime_start_call(unit);
    // The unit's POINTER and ALLOCATABLE locals get their descriptor objects.
    for (Record* r = unit->variables; r; r = r->link)
        if (r->kind == il::kind::kVar) give_descriptor(*unit, *static_cast<Var*>(r));
    bind_block_descriptors(unit);
    check_dummy_forms(unit->dummy_list);
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) check_dummy_forms(e->dummies);
    prepare_dummy_bindings(unit);
    clear_stand_in_descriptors();
    // A host's OPTIONAL POINTER and ALLOCATABLE dummies are read through stand-ins of this unit.
    for (const Pud* host = unit->parent; host; host = host->parent) {
        note_stand_in_descriptors(host->dummy_list);
        for (const il::Sed* e = host->entries; e; e = static_cast<const il::Sed*>(e->link)) note_stand_in_descriptors(e->dummies);
    }
    wrap_entry_sizes(unit);
    prepare_result_binding(unit);
    emit_dummy_and_result_prologue(unit->dummy_list, unit->result, unit->name);
    // The body refers to the temporaries the prologues compute.
    unwrap_all_holders();
    // The ENTRY prologues stand at their ENTRY statements, each ending with its selector.
    if (unit->entries) emit_entry_selector(0, unit->exit_block);
}

}  // namespace rzq::lower
