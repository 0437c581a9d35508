// The FE3 phase: work areas, the compilation-unit driver with the walk over
// its program units, and the per-unit driver with the statement loop.
#include <optional>
#include <unordered_set>
#include "lower/reference_checks.h"
#include "lower/fe3.h"

#include <cstring>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/const/assembly.h"
#include "front/const/records.h"
#include "il/memory_pool.h"
#include "lower/call_services.h"
#include "lower/constant_objects.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/requests.h"
#include "lower/result_shapes.h"
#include "lower/statements.h"
#include "lower/unit_finish.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kPhaseNumber = 130001;
constexpr std::uint32_t kBlockExit = 0x40;
constexpr std::uint32_t kBlockClearCount = 0x200;
constexpr std::uint32_t kLoopExitBlock = 0x08;

LoweringContext g_lowering_context;

il::Cud* compile_unit() {
    return driver::g_context ? driver::ctx().compile_unit : nullptr;
}

const driver::OptionBlock* options_of(const Pud* unit) {
    if (unit && unit->option_block) return static_cast<const driver::OptionBlock*>(unit->option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

void* zeroed_from(int area, std::uint32_t size) {
    if (driver::g_context) {
        driver::WorkArea* a = driver::ctx().areas[area];
        if (a && driver::work_area_is_open(a)) {
            void* p = driver::work_area_alloc_aligned(a, size);
            std::memset(p, 0, size);
            return p;
        }
    }
    void* p = il::alloc_perm(size);
    std::memset(p, 0, size);
    return p;
}

Record* new_scratch_record(std::uint8_t kind, std::uint32_t size) {
    auto* r = static_cast<Record*>(statement_scratch_alloc(size < sizeof(Record) ? sizeof(Record) : size));
    r->kind = kind;
    return r;
}

ConstantSet constant_set(int type) {
    auto make = [type](std::uint32_t v) {
        std::uint32_t w[2] = {v, 0};
        return front::make_constant(type, 0, w);
    };
    return {make(0), make(1), make(2), make(4), make(8), make(16), make(32)};
}

Cnt* real_zero(int type) {
    std::uint32_t w[4] = {};
    return front::make_constant(type, 0, w);
}

// A unit that reaches THREADPRIVATE storage (its hosts', a used module's)
// keeps the calling thread's copies though it has no directive of its own.
bool reaches_threadprivate(const Pud* unit) {
    for (const Pud* u = unit; u; u = u->parent)
        for (const il::CommonBlock* b = u->common_blocks; b; b = b->next)
            if (scan::holds_threadprivate(b)) return true;
    return false;
}

// The unit's lowering state from its options, the per-unit driver's first step.
void set_unit_state(Pud* unit) {
    LoweringState& s = lowering_state();
    clear_unit_state();
    clear_held_values();
    forget_pre_lowered_actuals();
    clear_held_vectors();
    const driver::OptionBlock* o = options_of(unit);
    std::uint32_t one = 1;
    s.int2_one = front::make_constant(il::type::kI2, 0, &one);
    s.int4 = constant_set(il::type::kI4);
    s.int8 = constant_set(il::type::kI8);
    s.real4_zero = real_zero(il::type::kR4);
    s.real8_zero = real_zero(il::type::kR8);
    s.real16_zero = real_zero(il::type::kR16);
    s.managed_target = o ? o->managed_target : 0;
    s.openmp = unit && ((unit->info && (unit->info->flags & scan::kInfoHasOpenMp)) || reaches_threadprivate(unit)) ? 1 : 0;
    s.addr64 = o && o->address_mode != 0;
    s.entry_selector_by_index = lowering_context().dispatch_option != 1;
    if (s.addr64) {
        s.unit_data_table = 1;
        s.unsigned_address_type = il::type::kU8;
        s.address_type = il::type::kI8;
        s.pointer_type = il::type::kI8;
        s.address_size = 8;
        s.addr = s.int8;
    } else {
        s.unit_data_table = lowering_context().dispatch_option != 1;
        s.unsigned_address_type = il::type::kU4;
        s.address_type = il::type::kI4;
        s.pointer_type = s.managed_target ? il::type::kP4 : il::type::kI4;
        s.address_size = 4;
        s.addr = s.int4;
    }
    if (o) {
        s.check_undefined = o->undefined_check;
        s.check_args = o->argument_check;
        s.check_extents = o->shape_check;
        s.check_subscripts_option = o->subscript_check;
        s.check_pointers = o->extended_undefined_check;
        s.check_mode = s.check_undefined || s.check_args || s.check_extents || s.check_subscripts_option ||
                       s.check_pointers;
        s.subscript_check_only = s.check_mode && s.check_subscripts_option && !s.check_undefined && !s.check_args &&
                                 !s.check_extents && !s.check_pointers;
        s.language_level = o->language_level;
        s.optimize_none = o->optimization_level == 0;
        s.dynamic_policy = s.check_mode || s.optimize_none;
    }
    s.zero_based_tables = 1;
    s.release_through_alternate = 1;
    s.constant_bound_results = !s.managed_target;
    s.array_temporaries = nullptr;
    s.region_shapes = nullptr;
    s.current_loop = static_cast<il::Iod*>(unit->root_iod);
    s.current_block = unit->first_block;
}

// A module or block data unit without statements: an entry block and an
// exit block with a RETURN.
void make_empty_unit_blocks(Pud* unit) {
    LoweringState& s = lowering_state();
    Oud* entry = nullptr;
    Oud* exit = nullptr;
    front::make_label(&entry, 1);
    front::make_label(&exit, 1);
    entry->flags |= 0x20;
    exit->flags |= kBlockExit;
    entry->link = exit;
    exit->previous = entry;
    unit->first_block = entry;
    unit->last_block = exit;
    unit->exit_block = exit;
    unit->return_block = exit;
    s.current_block = entry;
    s.insertion_point = nullptr;
    emit_statement_sid(nullptr);
    ensure_block_efu();
    s.current_block = exit;
    s.insertion_point = nullptr;
    emit_statement_sid(nullptr);
    IlTemplate ret{};
    ret.opcode = opc::kReturn;
    emit_il(ret);
    ensure_block_efu();
    auto* loop = il::new_perm_record<il::Iod>(il::kind::kIod);
    loop->operands[0] = entry;
    loop->operands[1] = exit;
    unit->root_iod = loop;
}

}  // namespace

LoweringContext& lowering_context() { return g_lowering_context; }

void* statement_scratch_alloc(std::uint32_t size) { return zeroed_from(kStatementScratchArea, size); }

void fe3_run() {
    if (!il::il_pools().temp) il::create_il_pools();
    driver::CompilerContext& c = driver::ctx();
    driver::open_work_area(c.areas[kUnitRecordArea], 0, 2, driver::kBlockArea);
    driver::open_work_area(c.areas[kIlArea], 0, 3, driver::kPageArea);
    driver::open_work_area(c.areas[kTypeReferenceArea], 0, 2, driver::kBlockArea);
    driver::open_work_area(c.areas[kStatementScratchArea], 0, 3, driver::kBlockArea);
    driver::open_work_area(c.areas[kSmallScratchArea], 0, 3, driver::kPageArea);
    c.frontend_phase_number = kPhaseNumber;
    lowering_state() = LoweringState{};
    forget_kept_result_forms();
    il::Cud* saved = c.compile_unit;
    fe3_lower_compile_unit();
    c.compile_unit = saved;
    driver::close_work_area(c.areas[kUnitRecordArea], 1);
    driver::close_work_area(c.areas[kIlArea], 1);
    driver::close_work_area(c.areas[kTypeReferenceArea], 3);
    driver::close_work_area(c.areas[kStatementScratchArea], 3);
    driver::close_work_area(c.areas[kSmallScratchArea], 3);
}

void fe3_lower_compile_unit() {
    LoweringState& s = lowering_state();
    il::Cud* cud = compile_unit();
    if (!cud) return;
    Pud* first = cud->first_unit;
    if (!first) return;
    omp_reset();
    // The managed target's unit preparation is not built yet.
    if (options_of(first) && options_of(first)->managed_target) lowering_error(fe3_error::kNotBuilt);
    s.cud_scratch_record = new_scratch_record(231, 36);
    const driver::OptionBlock* o = options_of(first);
    if (o && (o->undefined_check || o->argument_check || o->shape_check || o->subscript_check ||
              o->extended_undefined_check)) {
        s.check_context_root = s.check_context = new_scratch_record(237, 20);
        if (o->shape_check) {
            auto* root = il::new_perm_record<RequestLevel>(fe3_kind::kRequestLevel);
            root->depth = 1;
            s.request_level_root = s.request_level = root;
        }
    }
    // The shared qualifiers of the real and the imaginary part. These
    // temporaries belong to the compile unit, on no unit's variable list:
    // they are named, never stored into.
    std::optional<front::CurrentUnitScope> scope(std::in_place, first);
    Var* part = nullptr;
    front::make_temporary(&part, il::type::kR4, 0, 0, nullptr, front::kVarRecordSize, 0);
    auto* real = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
    real->object = part;
    front::make_temporary(&part, il::type::kR4, 0, 0, nullptr, front::kVarRecordSize, 0);
    auto* imaginary = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
    imaginary->object = part;
    s.complex_real_part = real;
    s.complex_imag_part = imaginary;
    Var* address = nullptr;
    front::make_temporary(&address, o && o->address_mode ? il::type::kI8 : il::type::kI4, 0, 0, nullptr,
                          front::kVarRecordSize, 0);
    address->flags1 |= 0x200000;
    s.unit_address_temp = address;
    s.cud_region_record = new_region_record();
    s.cud_list_a_head = s.cud_list_a_tail = new_scratch_record(229, 20);
    scope.reset();
    // FE1 leaves the contained units in the unit's nesting tree only.
    if (driver::ctx().current_unit) link_contained_units(driver::ctx().current_unit->scope);
    fe3_lower_unit_tree(first);
    clean_external_list(cud);
}

// Counts the units linked to a host, so that a walk can tell when its
// host's list may have changed under it.
static std::uint64_t& contained_links() {
    static std::uint64_t links = 0;
    return links;
}

void link_contained_units(const scan::UnitScopeNode* node) {
    auto* host = node ? static_cast<Pud*>(node->descriptor) : nullptr;
    // The host's list as last read: its members and its end.
    std::unordered_set<const Pud*> listed;
    Pud** tail = nullptr;
    auto read_list = [&] {
        listed.clear();
        tail = &host->first_child;
        for (; *tail; tail = reinterpret_cast<Pud**>(&(*tail)->link)) listed.insert(*tail);
    };
    if (host) read_list();
    for (const scan::UnitScopeNode* c = node ? node->contained : nullptr; c; c = c->next) {
        auto* u = static_cast<Pud*>(c->descriptor);
        if (host && u && u != host && !listed.count(u)) {
            u->link = nullptr;
            u->parent = host;
            while (*tail) tail = reinterpret_cast<Pud**>(&(*tail)->link);
            *tail = u;
            listed.insert(u);
            ++contained_links();
        }
        const std::uint64_t before = contained_links();
        link_contained_units(c);
        if (host && contained_links() != before) read_list();
    }
}

void clean_external_list(il::Cud* cud) {
    const LoweringContext& lc = lowering_context();
    auto dropped = [&](const Record* r) {
        if (r->kind == il::kind::kInd) {
            std::uint32_t k = static_cast<const il::Ind*>(r)->key;
            return k == 284 || (k >= 287 && k <= 291);
        }
        if (r->kind == il::kind::kLbd) {
            std::int32_t k = static_cast<const il::Lbd*>(r)->key;
            return (k >= 814 && k <= 816) || (k == 821 && !lc.keep_routine_821);
        }
        return false;
    };
    bool removed = true;
    while (removed) {
        removed = false;
        for (Record** at = &cud->routine_list; *at; at = &(*at)->link) {
            if (dropped(*at)) {
                *at = (*at)->link;
                removed = true;
                break;
            }
        }
    }
}

void fe3_lower_unit_tree(Pud* first) {
    for (Pud* u = first; u; u = static_cast<Pud*>(u->link)) {
        {
            const front::CurrentUnitScope scope(u);
            fe3_lower_unit();
        }
        if (u->first_child) fe3_lower_unit_tree(u->first_child);
    }
}

void make_unit_blocks(Pud* unit, scan::StatementItem* first, scan::StatementItem* last) {
    Oud* entry = static_cast<Oud*>(unit->entry_label);
    Oud* exit = static_cast<Oud*>(unit->exit_label);
    if (!entry) front::make_label(&entry, 0);
    if (!exit) front::make_label(&exit, 0);
    entry->flags |= 0x20;
    exit->flags |= kBlockExit;
    Oud* body = nullptr;
    front::make_label(&body, 1);
    if (last) last->next = nullptr;
    // FE1 keeps no item for the END statement: the body ends with one (an
    // empty unit's body is that item alone).
    if (!last || last->code != stmt::kEnd) {
        auto* end = static_cast<scan::StatementItem*>(statement_scratch_alloc(sizeof(scan::StatementItem)));
        end->kind = scan::kStatementItemKind;
        end->code = stmt::kEnd;
        end->statement = const_cast<scan::StatementNode*>(unit->last_statement);
        if (last) last->next = end;
        else first = end;
    }
    body->first_statement = first;
    entry->link = body;
    body->previous = entry;
    body->link = exit;
    exit->previous = body;
    exit->link = nullptr;
    unit->first_block = entry;
    unit->last_block = exit;
    unit->exit_block = exit;
    unit->return_block = exit;
}

void fe3_lower_unit() {
    LoweringState& s = lowering_state();
    Pud* unit = front::current_unit();
    if (!unit) return;
    if (!unit->first_block) {
        scan::StatementItem* first = nullptr;
        scan::StatementItem* last = nullptr;
        if (unit_statement_range(unit, &first, &last) && first) make_unit_blocks(unit, first, last);
        // A procedure or main program without statements still enters and returns.
        else if (unit->unit_kind != 7 && unit->unit_kind != 2) make_unit_blocks(unit, nullptr, nullptr);
    }
    set_unit_state(unit);
    if (const driver::OptionBlock* o = options_of(unit); o && o->debug_info_level != 0)
        initialise_named_constant_slots(unit);
    if (!unit->first_block) {
        if (lowering_context().dispatch_option == 1) return;
        if (unit->unit_kind == 7 || unit->unit_kind == 2) make_empty_unit_blocks(unit);
        return;
    }
    s.current_statement = nullptr;
    if (auto* body = static_cast<Oud*>(unit->first_block->link))
        collect_assigned_formats(unit, static_cast<scan::StatementItem*>(body->first_statement));
    if (s.openmp || unit->threadprivate) omp_outline_regions(unit);
    if (auto* body = static_cast<Oud*>(unit->first_block->link)) {
        collect_label_positions(static_cast<scan::StatementItem*>(body->first_statement));
        collect_assigned_labels(static_cast<scan::StatementItem*>(body->first_statement));
    }
    // Entry points and prologues go into the first block.
    s.insertion_point = last_block_gen(s.current_block);
    // Blocks the prologue starts (its loops and tests) carry the unit's
    // header statement, as the temporaries placed in them need.
    s.statement_line_record = unit->first_statement;
    if (!s.insertion_point) emit_statement_sid(unit->first_statement);
    fe3_unit_entries();
    omp_region_prologue(unit);
    ensure_block_efu();
    // The statements' blocks follow the blocks the prologue's loops and tests made.
    for (Oud* b = static_cast<Oud*>(s.current_block->link); b; b = static_cast<Oud*>(s.current_block->link)) {
        s.current_block = b;
        s.insertion_point = last_block_gen(b);
        forget_checked_entities();
        if (b->flags & kBlockClearCount) b->gen_count = 0;
        if ((b->flags & kLoopExitBlock) && s.current_loop && s.current_loop->operands[1] == b)
            s.current_loop = s.current_loop->parent;
        if (b->flags & kBlockExit) {
            s.current_statement = nullptr;
            if (!unit->exit_block) unit->exit_block = b;
            if (s.openmp) omp_unit_exit(unit);
            fe3_lower_unit_exit();
        } else {
            auto* statement = static_cast<scan::StatementItem*>(b->first_statement);
            if (!statement) lowering_error(fe3_error::kNoStatement);
            for (; statement; statement = statement->next) {
                s.current_statement = reinterpret_cast<Record*>(statement);
                const void* line = statement->statement;
                s.current_line = line;
                if (place_labels_before(statement)) {
                    s.statement_line_record = line;
                    emit_statement_sid(line);
                } else if (s.current_block->gen_count > lowering_context().block_limit) {
                    s.statement_line_record = line;
                    fe3_start_block();
                } else if (s.omp_new_block) {
                    s.statement_line_record = line;
                    fe3_start_block();
                    s.omp_new_block = 0;
                } else {
                    emit_statement_sid(line);
                }
                s.saved_insertion_point = s.insertion_point;
                s.saved_block = s.current_block;
                s.io_statement = 0;
                s.statement_line_record = line;
                if (statement->statement) s.current_position = statement->statement->position.head.line;
                if (statement->code == stmt::kAssignment) {
                    const bool atomic = s.atomic_pending;
                    if (atomic) omp_atomic_begin();
                    fe3_lower_assignment();
                    if (atomic) omp_atomic_end();
                    s.atomic_pending = 0;
                    if (s.entity_actions) fe3_flush_entity_list(2);
                    s.entity_actions = nullptr;
                    if (s.pending_releases) fe3_free_pending_temporaries(2);
                    s.pending_releases = nullptr;
                } else {
                    // A region's unit combines its reductions before it ends.
                    if (statement->code == stmt::kEnd) omp_region_epilogue(unit);
                    fe3_dispatch_statement();
                }
            }
        }
        Gen* last = last_block_gen(s.current_block);
        if (!last) s.omp_new_block = 0;
        if (!last || last->opcode != opc::kEfu) ensure_block_efu();
    }
    unit->last_block = s.current_block;
    if (s.openmp) {
        // Before the renaming takes the constructs' FENCEs away.
        confine_goto_tables(unit);
        omp_rename_private_references(unit);
    }
    bind_managed_calls();
}

}  // namespace rzq::lower
