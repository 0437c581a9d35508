// A unit's entry prologues: the compile-option call of a main program, the
// prologue of each entry point and the entry selector.
#include <cstring>

#include "driver/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/decl/declaration_records.h"
#include "front/scan/symbols.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"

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
    LoweringState& s = lowering_state();
    Pud* unit = lowering_unit();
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
    if (s.arg_list_tail) s.arg_list_tail->link = list;
    else if (unit) unit->aads = list;
    s.arg_list_tail = list;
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
    if (!s.entry_selector) {
        Var* v = nullptr;
        front::make_temporary(&v, s.address_type, 0, 1, nullptr, front::kVarRecordSize, 0);
        s.entry_selector = v;
    }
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

// An array specification whose bounds are all constant.
bool constant_shape(const Var* v) {
    const auto* a = scan::attributes_of(v);
    const auto* spec = a ? static_cast<const decl::ArraySpec*>(a->dimension) : nullptr;
    if (!spec || (spec->shape & (decl::kShapeAssumedShape | decl::kShapeAssumedSize)) ||
        (spec->shape2 & decl::kShapeDeferred))
        return false;
    return spec->extents && !spec->extents->not_constant;
}

// An explicit-shape or assumed-size array whose bounds are constants or
// variables: nothing to evaluate at entry, the body uses the bounds as they
// stand. A bound expression needs its holder, so it is not one.
bool bounds_as_they_stand(const Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || (spec->shape & decl::kShapeAssumedShape) || (spec->shape2 & decl::kShapeDeferred)) return false;
    const bool assumed_size = spec->shape & decl::kShapeAssumedSize;
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        if (!plain_bounds(spec, static_cast<int>(d))) return false;
        const bool has_upper = spec->bounds && spec->bounds->upper(static_cast<int>(d));
        if (!(assumed_size && d + 1 == spec->rank) && !has_upper) return false;
    }
    return true;
}

// A dummy the back end binds without prologue code: no bound or length to
// compute, no descriptor, neither procedure, POINTER nor ALLOCATABLE. An
// array of variable bounds reached through its incoming address qualifies
// only in a unit of one entry, where that address has one position.
bool plain_dummy(const Var* v) {
    constexpr std::uint32_t kNeedsSetUp = 0x40 | 0x1000 | 0x1000000;  // ALLOCATABLE, procedure, POINTER
    if (!v || v->kind != il::kind::kVar || (v->flags2 & kNeedsSetUp)) return false;
    if ((v->shape_flags & scan::kShapeArray) && !constant_shape(v)) {
        const Pud* unit = lowering_unit();
        if (!unit || unit->entries || !bounds_as_they_stand(v)) return false;
    }
    if (is_character_type(v->type))
        return v->descriptor && v->descriptor->size && v->descriptor->size->kind == il::kind::kCnt;
    return (v->type >= il::type::kI1 && v->type <= il::type::kL4) || v->type == il::type::kL2 ||
           v->type == il::type::kL8;
}

bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t constant_value(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

// An entry-time value kept for the body in an address-size temporary.
Record* entry_value(Record* value) {
    if (value->kind != il::kind::kStd) return value;
    Var* temporary = nullptr;
    front::make_temporary(&temporary, lowering_state().address_type, 0, 1, nullptr, front::kVarRecordSize, 0);
    emit_il_move(0, temporary, value);
    return temporary;
}

// The extent of dimension d of an array whose bounds stand as they are.
Record* dimension_extent(const decl::ArraySpec* spec, int d) {
    const int at = lowering_state().address_type;
    Record* lower = lower_bound_of(spec, d);
    Record* upper = upper_bound_of(spec, d);
    if (is_constant(lower) && constant_value(lower) == 1) return upper;
    if (is_constant(lower) && is_constant(upper))
        return integer_constant(at, constant_value(upper) - constant_value(lower) + 1);
    if (is_constant(lower)) return emit_index_op(opc::kAdd, integer_constant(at, 1 - constant_value(lower)), upper);
    if (is_constant(upper)) return emit_index_op(opc::kSub, integer_constant(at, constant_value(upper) + 1), lower);
    return emit_index_op(opc::kAdd, emit_index_op(opc::kSub, upper, lower), integer_constant(at, 1));
}

// The stride multipliers FE2 left open: the element length, then each
// dimension's multiplier times its extent, computed once at entry.
void evaluate_multipliers(const Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec->strides || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(front::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    const int at = lowering_state().address_type;
    if (!v->descriptor || !is_constant(v->descriptor->size)) lowering_error(fe3_error::kNotBuilt);
    Record* multiplier = integer_constant(at, constant_value(v->descriptor->size));
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        if (d > 0) {
            Record* extent = dimension_extent(spec, static_cast<int>(d - 1));
            if (is_constant(extent) && is_constant(multiplier))
                multiplier = integer_constant(at, constant_value(extent) * constant_value(multiplier));
            else
                multiplier = entry_value(emit_index_op(opc::kMult, extent, multiplier));
        }
        if (!spec->strides->strides[d]) spec->strides->strides[d] = multiplier;
        else multiplier = static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]));
    }
}

// The prologue code of one entry's dummies and result; the forms whose
// binding needs the GET operations stop with an internal error. Under the
// dynamic policy a plain dummy is still bound by the back end directly, as
// its copy-in set-up is not built yet.
void emit_dummy_and_result_prologue(const front::Der* dummies, Var* result) {
    for (const front::Der* d = dummies; d; d = d->next) {
        if (!d->object) continue;  // an alternate return
        const auto* v = static_cast<const Var*>(d->object);
        if (!plain_dummy(v)) lowering_error(fe3_error::kNotBuilt);
        if ((v->shape_flags & scan::kShapeArray) && !constant_shape(v)) evaluate_multipliers(v);
    }
    if (Var* r = result) {
        if ((r->shape_flags & scan::kShapeArray) || is_character_type(r->type) || r->type == il::type::kStruct ||
            (r->flags2 & (0x40 | 0x1000000)))
            lowering_error(fe3_error::kNotBuilt);
    }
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
    emit_dummy_and_result_prologue(entry->dummies, entry->result);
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

// The back end's argument list of a unit of one entry: each data dummy is
// reached through an address slot that the frame places on its argument.
void bind_dummy_addresses(Pud* unit) {
    if (unit->dummies) return;
    // The dummies of a unit with ENTRY points need the entries' own
    // bindings, which are not built yet: stop rather than give them storage.
    if (unit->entries) {
        auto has_data_dummy = [](const front::Der* list) {
            for (const front::Der* d = list; d; d = d->next)
                if (d->object) return true;
            return false;
        };
        if (has_data_dummy(unit->dummy_list)) lowering_error(fe3_error::kNotBuilt);
        for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
            if (has_data_dummy(e->dummies)) lowering_error(fe3_error::kNotBuilt);
        return;
    }
    il::DummyArgument** tail = &unit->dummies;
    for (const front::Der* d = unit->dummy_list; d; d = d->next) {
        if (!d->object) continue;  // an alternate return passes no argument
        auto* v = static_cast<Var*>(d->object);
        if (v->companion) lowering_error(fe3_error::kNotBuilt);
        Var* slot = nullptr;
        front::make_temporary(&slot, lowering_state().pointer_type, 0, 1, nullptr, front::kVarRecordSize, 0);
        v->companion = slot;
        v->storage_class = il::storage_class::kDummy;
        auto* argument = static_cast<il::DummyArgument*>(il::alloc_perm(sizeof(il::DummyArgument)));
        std::memset(static_cast<void*>(argument), 0, sizeof(il::DummyArgument));
        argument->address = slot;
        *tail = argument;
        tail = &argument->next;
    }
}

void fe3_unit_entries() {
    Pud* unit = lowering_unit();
    if (!unit) return;
    if (unit->unit_kind == 1) emit_runtime_start_call(unit);
    // Bound first: the prologue's bounds and strides read dummies too.
    bind_dummy_addresses(unit);
    emit_dummy_and_result_prologue(unit->dummy_list, unit->result);
    // The ENTRY prologues stand at their ENTRY statements, each ending with its selector.
    if (unit->entries) emit_entry_selector(0, unit->exit_block);
}

}  // namespace rzq::lower
