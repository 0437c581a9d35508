// The FE2 phase driver: its work areas, the set-up, the two passes over the
// units of the compile group in host-first order, and the areas closed by
// outcome.
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"
#include "front/sema/define_files.h"
#include "front/sema/data_statements.h"
#include "front/sema/equivalence.h"
#include "front/sema/fe2.h"
#include "front/sema/inline_selection.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/ocl.h"
#include "front/sema/procedure_interfaces.h"
#include "front/sema/procedure_references.h"
#include "front/sema/signatures.h"
#include "front/sema/type_promotion.h"
#include "front/sema/xref_lists.h"
#include "front/sema/expression_analysis.h"

namespace rzq::sema {

namespace {

constexpr int kAreaCount = 6;
// The six areas in closing order: statement-and-entity, reference, list,
// page scratch, expression nodes, block scratch.
constexpr int kAreasInClosingOrder[kAreaCount] = {1, kReferenceArea, kFe2ListArea, kFe2PageArea, 2, kFe2BlockArea};

const driver::OptionBlock* options_of(const il::Pud& u) {
    if (u.option_block) return static_cast<const driver::OptionBlock*>(u.option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

void make_current(il::Pud& u) {
    FrontEndState& f = front_end_state();
    f.current_unit = &u;
    f.current_options = options_of(u);
}

// The last node of the unit's argument list, or null.
void* last_argument(const il::Pud& u) {
    front::Der* d = u.dummy_list;
    while (d && d->next) d = d->next;
    return d;
}

// A module, a PURE or ELEMENTAL unit, a unit with contained procedures,
// module use or automatic objects is not promoted by the entity digit:
// 2050 at its header, then the bits are off for it and the later units of
// the group (each has its own copy of the options), so a module's object
// and its module file keep one kind.
void check_first_promotion(il::Pud& u) {
    driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    if (u.option_block && o && o->managed_target)
        o = static_cast<driver::OptionBlock*>(const_cast<void*>(u.option_block));
    const std::uint32_t word = promotion_word(u) | (o ? o->autodbl_mask : 0);
    if (!u.info || !(word & kPromoteAny)) return;
    if (!entity_promotion_refused(u)) return;
    Fe2UnitState& s = fe2_unit_state();
    const void* saved = s.fe2_position;
    s.fe2_position = u.first_statement;
    fe2_diagnose_entity(2050, nullptr);
    s.fe2_position = saved;
    if (o) o->autodbl_mask &= ~kPromoteAny;
    if (o && o->managed_target) return;
    for (il::Pud* p = &u; p; p = next_program_unit(p, 0))
        if (p->option_block)
            static_cast<driver::OptionBlock*>(const_cast<void*>(p->option_block))->autodbl_mask &= ~kPromoteAny;
}

// The walk's deferred messages (2018), each at its own position.
void issue_deferred_messages() {
    Fe2UnitState& s = fe2_unit_state();
    const void* saved = s.fe2_position;
    for (DeferredMessage* m = s.deferred_messages; m; m = m->next) {
        s.fe2_position = m->position;
        fe2_diagnose_entity(2018, m->entity);
    }
    s.fe2_position = saved;
}

void set_mode_flags(const il::Pud& u) {
    const driver::OptionBlock* o = options_of(u);
    Fe2UnitState& s = fe2_unit_state();
    if (o && o->address_mode == 1) s.fe2_mode_flags |= kModeAddress64;
}

il::Ted* promotion_type(int code, int size, int alignment) {
    auto* t = fe2_arena().make<il::Ted>(il::kind::kTed);
    t->type = static_cast<std::uint8_t>(code);
    t->alignment = static_cast<std::int16_t>(alignment);
    t->size_bytes = static_cast<std::uint32_t>(size);
    t->size = decl::make_integer_constant((fe2_unit_state().fe2_mode_flags & kModeAddress64) ? 4 : 3, size);
    return t;
}

il::Spl* make_name(const char* text, std::uint16_t length, std::size_t room) {
    void* p = fe2_arena().raw(sizeof(il::Spl) + room + 1);
    auto* n = static_cast<il::Spl*>(p);
    n->length = length;
    std::memcpy(n->text(), text, length);
    n->text()[length] = '\0';
    return n;
}

// The group kept for cross-unit expansion (external inlining asked), then
// the inline candidates under the group's first unit's options. The kept
// groups' records are not restored for a second pass, so the selection
// runs here for external inlining too: over the group's own units.
void run_inline_steps() {
    il::Cud* r = compile_group();
    il::Pud* first = r ? r->first_unit : nullptr;
    const driver::OptionBlock* o = first ? options_of(*first) : nullptr;
    if (!o || o->inline_switch != 1 || (!o->inline_internal && !o->inline_external)) return;
    make_current(*first);
    if (o->inline_external) keep_group_for_inlining();
    make_current(*first);
    select_inline_candidates();
}

}  // namespace

il::Cud* compile_group() {
    if (!driver::g_context || !driver::ctx().compile_unit) return nullptr;
    return driver::ctx().compile_unit;
}

bool is_contained_procedure(const il::Pud& u) {
    return u.unit_kind == 3 || u.unit_kind == 4 || u.unit_kind == 8 || u.unit_kind == 9;
}

il::Pud* next_program_unit(il::Pud* u, int mode) {
    if (mode != 0) driver::report_fatal_error(101, 2903);
    if (!u) {
        il::Cud* r = compile_group();
        return r ? r->first_unit : nullptr;
    }
    if (u->first_child) return u->first_child;
    for (il::Pud* p = u; p; p = p->parent) {
        if (p->link) return static_cast<il::Pud*>(p->link);
        if (!p->parent) break;
    }
    return nullptr;
}

void fe2_open_work_areas() {
    driver::CompilerContext& c = driver::ctx();
    driver::open_work_area(c.areas[1], 0, 4, driver::kBlockArea);
    driver::open_work_area(c.areas[kReferenceArea], 0, 4, driver::kBlockArea);
    driver::open_work_area(c.areas[kFe2PageArea], 0, 3, driver::kPageArea);
    driver::open_work_area(c.areas[2], 0, 1, driver::kPageArea);
    driver::open_work_area(c.areas[kFe2BlockArea], 0, 3, driver::kBlockArea);
    driver::open_work_area(c.areas[kFe2ListArea], 0, 3, driver::kBlockArea);
    // What FE2 completes stays for FE3 with FE1's records.
    fe2_arena() = scan::RecordArena(c.areas[1]);
    // The notes of the last group lived in its closed areas, and the new
    // group's CUD may have the same address.
    clear_internal_functions();
    forget_external_references();
}

void fe2_close_work_areas(int outcome) {
    driver::CompilerContext& c = driver::ctx();
    for (int i = 0; i < kAreaCount; ++i) {
        const int area = kAreasInClosingOrder[i];
        bool keep = false;
        if (outcome == 0) keep = i < 2;
        else if (outcome == 1) keep = i < 3;
        else if (outcome == 3 || outcome == 4) keep = i < 1;
        // FE1's expression nodes stay with its statements for FE3 (the unit's
        // end releases them).
        if (area == 2 && (outcome == 0 || outcome == 1 || outcome == 3 || outcome == 4)) keep = true;
        driver::close_work_area(c.areas[area], keep ? 1 : 3);
    }
    fe2_arena() = scan::RecordArena();
}

void rewrite_option_names(OptionName* list) {
    for (OptionName* n = list; n; n = n->next) {
        for (std::uint16_t i = 0; i < n->length; ++i)
            if (n->text[i] == '%') n->text[i] = '.';
        int last = -1;
        for (int i = 1; i < n->length; ++i)
            if (n->text[i] == '.') last = i;
        if (last < 0) continue;
        auto* copy = static_cast<char*>(fe2_arena().raw(static_cast<std::size_t>(n->length) + 2));
        std::memcpy(copy, n->text, static_cast<std::size_t>(last));
        copy[last] = ':';
        copy[last + 1] = ':';
        std::memcpy(copy + last + 2, n->text + last + 1, static_cast<std::size_t>(n->length - last - 1));
        copy[n->length + 1] = '\0';
        n->text = copy;
        n->length = static_cast<std::uint16_t>(n->length + 1);
    }
}

void fe2_setup() {
    driver::CompilerContext& c = driver::ctx();
    c.frontend_phase_number = kFe2PhaseNumber;
    FrontEndState& f = front_end_state();
    f.global_check_lists[0] = f.global_check_lists[1] = nullptr;
    f.construct_arguments = nullptr;
    il::Cud* r = compile_group();
    il::Pud* first = r ? r->first_unit : nullptr;
    if (first) make_current(*first);
    Fe2UnitState& s = fe2_unit_state();
    s.fe2_message_gate &= ~(kGateSilent | kGateFolded);
    if (fe2_mode() != 1 || !first) return;
    set_mode_flags(*first);
    const bool wide = (s.fe2_mode_flags & kModeAddress64) != 0;
    const int codes[10] = {2, 3, 15, 16, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 10; ++i) {
        std::uint32_t size = 0;
        std::int16_t alignment = 0;
        scan::standard_type_layout(codes[i], wide, &size, &alignment);
        f.promotion_types[i] = promotion_type(codes[i], static_cast<int>(size), alignment);
    }
    type_signatures() = nullptr;
    f.name_buffer = make_name("", 0, 268);
    f.mask_name = make_name("MASK", 4, 4);
    resolve_procedure_names(*first);
    fe2_set_current_statement(first->first_statement);
    if (const driver::OptionBlock* o = options_of(*first))
        rewrite_option_names(static_cast<OptionName*>(const_cast<void*>(o->listed_names)));
}

void fe2_set_default_convention() {
    driver::CompilerContext& c = driver::ctx();
    const driver::OptionBlock* o = c.current_options;
    const std::uint8_t byte = o ? o->default_calling_convention : 0;
    constexpr std::uint8_t kCodes[8] = {4, 8, 0, 6, 7, 4, 1, 4};
    if (byte < 8) fe2_unit_state().fe2_default_convention = kCodes[byte];
}

void fe2_settle_interface_array_marks() {}

void prepare_unit_procedure(il::Pud& u) {
    clear_fe2_unit_state();
    Fe2UnitState& s = fe2_unit_state();
    s.fe2_position = u.first_statement;
    constexpr std::uint32_t kStackBytes = sizeof(void*) * kConstructStackEntries;
    driver::WorkArea* pages = driver::g_context ? driver::ctx().areas[kFe2PageArea] : nullptr;
    if (pages && driver::work_area_is_open(pages)) {
        s.construct_stack = static_cast<void**>(driver::work_area_alloc_aligned(pages, kStackBytes));
        std::memset(static_cast<void*>(s.construct_stack), 0, kStackBytes);
    } else {
        s.construct_stack = static_cast<void**>(fe2_arena().raw(kStackBytes));
    }
    s.construct_depth = 0;
    s.argument_list_tail = last_argument(u);
    associate_entry_results(u);
    // Statement functions IMPLICIT NONE left without a type: 2018 at each definition.
    for (auto* f = u.info ? static_cast<scan::StatementFunction*>(u.info->statement_functions) : nullptr; f;
         f = f->next) {
        if (f->type) continue;
        s.fe2_position = f->statement;
        fe2_diagnose_entity(2018, f->name);
        f->flags |= scan::kStatementFunctionUntyped;
    }
    s.fe2_position = u.first_statement;
}

void associate_storage(il::Pud& u) { associate_unit_storage(u); }

void fe2_run() {
    fe2_open_work_areas();
    clear_fe2_unit_state();
    fe2_setup();
    if (fe2_mode() == 2) {
        fe2_close_work_areas(driver::ctx().unit_level < driver::kLevelSerious ? 0 : 4);
        return;
    }
    if (fe2_mode() != 1) driver::report_fatal_error(101, 2901);
    FrontEndState& f = front_end_state();
    f.procedure_interfaces = nullptr;
    begin_global_check();
    // First pass: names and entities.
    for (il::Pud* u = next_program_unit(nullptr, 0); u; u = next_program_unit(u, 0)) {
        make_current(*u);
        check_first_promotion(*u);
        clear_fe2_unit_state();
        fe2_set_default_convention();
        set_mode_flags(*u);
        fe2_unit_state().argument_list_tail = last_argument(*u);
        if (is_contained_procedure(*u)) resolve_procedure_names(*u);
        fe2_settle_interface_array_marks();
        complete_unit_entities(*u);
        check_elemental_rules(*u);
        check_interface_body_specifications(*u);
        check_namelist_objects(*u);
        merge_initialization_items(*u);
    }
    // Second pass: storage; the statement walk follows with its own step.
    for (il::Pud* u = next_program_unit(nullptr, 0); u; u = next_program_unit(u, 0)) {
        make_current(*u);
        if (u->defined_operators) {
            clear_fe2_unit_state();
            fe2_set_default_convention();
            set_mode_flags(*u);
            check_unit_interfaces(*u);
        }
        prepare_unit_procedure(*u);
        fe2_set_default_convention();
        set_mode_flags(*u);
        // Entities widened by the promotion options before their storage
        // is laid out and their statements are analysed; COMMON and
        // EQUIVALENCE members with them.
        promote_unit(*u);
        if (u->common_blocks || unit_equivalence_sets(*u)) relayout_promoted_storage(*u);
        fe2_lay_out_interface_blocks(*u);
        if (u->data_list) run_data_statements(*u);
        note_unit_signatures(*u);
        init_module_allocatable_components(*u);
        check_define_files(*u);
        const ProcedureInterface* before_walk = last_procedure_interface();
        fe2_walk_unit(*u);
        note_unit_definitions(*u, before_walk);
        // The statement walk and its end-of-unit checks fill the deferred list.
        issue_deferred_messages();
    }
    // Optimization-control operand patterns, once every unit's names are known.
    for (il::Pud* u = next_program_unit(nullptr, 0); u; u = next_program_unit(u, 0)) {
        if (!u->ocl_items && !u->ocl_containers) continue;
        make_current(*u);
        expand_directive_patterns(*u);
    }
    end_global_check();
    run_inline_steps();
    write_xref_stream();
    // The records go with the areas: a later FE2 run starts a list of its own.
    front::unit_references() = nullptr;
    const std::uint8_t level = driver::ctx().unit_level;
    const driver::OptionBlock* o = driver::ctx().current_options;
    // A group with a serious message and DATA statements still has them
    // checked: the storage layout and the DATA evaluation run in their
    // checking mode, on the records a successful group keeps.
    bool has_data = false;
    for (il::Pud* u = next_program_unit(nullptr, 0); u && !has_data; u = next_program_unit(u, 0))
        has_data = u->data_list != nullptr;
    const bool check_data = level >= driver::kLevelSerious && level < driver::kLevelFatal && has_data;
    if (check_data) driver::ctx().static_data_mode = 1;
    fe2_close_work_areas(level < driver::kLevelSerious || check_data ? 0 : (o && o->xref == 1 ? 3 : 4));
}

}  // namespace rzq::sema
