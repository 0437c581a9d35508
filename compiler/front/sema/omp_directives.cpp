// OpenMP directive statements: the checks of their clauses, the region
// state and the data-sharing marks while a construct is open.
#include "front/sema/omp_directives.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/base/diagnostics.h"
#include "front/const/data_designators.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/omp_marks.h"
#include "front/const/temporaries.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/calls.h"
#include "front/sema/control_statements.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/fe2.h"
#include "front/sema/procedure_references.h"
#include "front/sema/storage_standin.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {

using front::Der;
using scan::OmpConstruct;
using scan::OmpReduction;
using scan::OmpStackEntry;
namespace k = scan::omp_kind;

OmpState& omp_state() {
    static OmpState s{};
    const void* unit = fe2_statement_state().unit;
    if (s.unit != unit) s = OmpState{unit, nullptr, nullptr};
    return s;
}

Der* push_omp_item(Der** list, void* object) {
    auto* d = fe2_arena().make<Der>(scan::kOmpItemKind);
    d->object = object;
    d->next = *list;
    *list = d;
    return d;
}

namespace {

il::Var* var_item(const Der* d) {
    return scan::record_kind(d->object) == il::kind::kVar ? static_cast<il::Var*>(d->object) : nullptr;
}
scan::CommonBlock* com_item(const Der* d) {
    return scan::record_kind(d->object) == il::kind::kCom ? static_cast<scan::CommonBlock*>(d->object) : nullptr;
}

}  // namespace

const scan::CommonBlock* item_common(const Der* d) {
    const il::Var* v = var_item(d);
    return v ? static_cast<const scan::CommonBlock*>(v->common_block) : nullptr;
}

bool item_names(const Der* list, const void* object) {
    for (const Der* d = list; d; d = d->next)
        if (d->object == object) return true;
    return false;
}

bool names_entity(const Der* list, const il::Var* v) {
    for (const Der* d = list; d; d = d->next)
        if (d->object == v || (v->common_block && d->object == v->common_block)) return true;
    return false;
}

namespace {

bool is_begin(int c) { return c == k::kParallel || c == k::kDo || c == k::kSections || c == k::kSingle || c == k::kWorkshare; }
bool is_end(int c) {
    return c == k::kEndParallel || c == k::kEndDo || c == k::kEndSections || c == k::kEndSingle || c == k::kEndWorkshare;
}
bool not_private_list(int c) { return c == k::kCritical || c == k::kEndCritical || c == k::kAtomic || c == k::kFlush; }
bool region_begin(int c) {
    return is_begin(c) || c == k::kMaster || c == k::kCritical || c == k::kOrdered;
}
bool region_end(int c) {
    return is_end(c) || c == k::kEndMaster || c == k::kEndCritical || c == k::kEndOrdered;
}
bool is_parallel(const OmpConstruct* c) { return c && c->directive == k::kParallel; }

const OmpConstruct* enclosing_construct(const OmpStackEntry* e) {
    return e && e->enclosing ? e->enclosing->construct : nullptr;
}

// ---- region state --------------------------------------------------------------------

void note_workshare_region(const OmpConstruct* c) {
    Fe2UnitState& u = fe2_unit_state();
    const OmpStackEntry* e = c->entry;
    auto workshare_enclosing = [&](bool stop_at_parallel) {
        const OmpStackEntry* from = c->directive == k::kEndParallel && e && e->begin ? e->begin : e;
        for (const Der* d = from ? from->enclosing_constructs : nullptr; d; d = d->next) {
            const auto* x = static_cast<const OmpConstruct*>(d->object);
            if (x->directive == k::kWorkshare) return true;
            if (stop_at_parallel && x->directive == k::kParallel) return false;
        }
        return false;
    };
    switch (c->directive) {
    case k::kParallel: u.fe2_mode_flags &= ~mode::kOmpWorkshare; break;
    case k::kWorkshare: u.fe2_mode_flags |= mode::kOmpWorkshare; break;
    case k::kEndParallel:
        if (workshare_enclosing(true)) u.fe2_mode_flags |= mode::kOmpWorkshare;
        break;
    case k::kEndWorkshare:
        if (!workshare_enclosing(false)) u.fe2_mode_flags &= ~mode::kOmpWorkshare;
        break;
    default: break;
    }
}

// ---- clause items ---------------------------------------------------------------------

void check_common_clause_items(const Der* list, int message, bool check_members) {
    for (const Der* d = list; d; d = d->next) {
        scan::CommonBlock* block = com_item(d);
        if (!block) continue;
        for (const Der* o = list; o; o = o->next)
            if (const il::Var* v = var_item(o); v && v->common_block == block) fe2_diagnose_entity(message, v);
        if (!check_members) continue;
        for (const scan::CommonMember* m = block->members; m; m = m->next) {
            const il::Var* v = m->symbol;
            if (!v) continue;
            if (v->flags2 & (1u << 7)) {
                fe2_diagnose_entity(1779, block->name);
                break;
            }
            if (v->flags3 & scan::kVar3NoConstant) {
                fe2_diagnose_entity(1783, block->name);
                break;
            }
        }
    }
}

// The POINTER and ALLOCATABLE kinds of FIRSTPRIVATE and LASTPRIVATE items
// (for a COMMON block's members only the excluded mark counts).
void check_variable_kinds(const il::Var* v, const void* insert, bool member) {
    if (member) {
        if (v->flags1 & scan::kVar1Excluded) fe2_diagnose_entity(1773, insert);
        return;
    }
    if (v->flags2 & scan::kVar2Pointer) fe2_diagnose_entity(1773, insert);
    if (v->flags2 & scan::kVar2Allocatable) fe2_diagnose_entity(1769, insert);
}

void check_private_variable_kinds(const Der* list) {
    for (const Der* d = list; d; d = d->next) {
        if (const il::Var* v = var_item(d)) check_variable_kinds(v, v, false);
        else if (const scan::CommonBlock* b = com_item(d))
            for (const scan::CommonMember* m = b->members; m; m = m->next)
                if (m->symbol) check_variable_kinds(m->symbol, b->name, true);
    }
}

// A POINTER or ALLOCATABLE dummy has no private copy nor a COPYPRIVATE copy made yet.
void check_descriptor_dummy_items(const Der* list) {
    for (const Der* d = list; d; d = d->next) {
        const il::Var* v = var_item(d);
        if (!v || !(v->flags1 & scan::kVar1Dummy) || (v->flags2 & scan::kVar2DummyProcedure)) continue;
        if (v->flags2 & scan::kVar2Pointer) fe2_diagnose_entity(1773, v);
        else if (v->flags2 & scan::kVar2Allocatable) fe2_diagnose_entity(1769, v);
    }
}

inline constexpr int kNamedConstantItem = 1724;

// A private copy has the whole array's shape: an assumed-size array has none.
void check_assumed_size_items(const Der* list) {
    for (const Der* d = list; d; d = d->next)
        if (const il::Var* v = var_item(d); v && assumed_size_array(v)) fe2_diagnose_entity(2110, v);
}

// A pointee's storage is its pointer's target: it has no copy of its own.
void check_pointee_items(const Der* list) {
    for (const Der* d = list; d; d = d->next)
        if (const il::Var* v = var_item(d); v && scan::cray_pointer_of(v)) fe2_diagnose_entity(1774, v);
}

// A named constant has no storage to share or copy.
void check_constant_items(const Der* list) {
    for (const Der* d = list; d; d = d->next)
        if (const il::Var* v = var_item(d); v && (v->flags2 & scan::kVar2NamedConstant))
            fe2_diagnose_entity(kNamedConstantItem, v);
}

void check_pointer_items(const Der* list) {
    for (const Der* d = list; d; d = d->next)
        if (const il::Var* v = var_item(d); v && (v->flags1 & scan::kVar1OmpPointerItem)) fe2_diagnose_entity(2807, v);
}

// ---- expression clauses ---------------------------------------------------------------

// The clause's tokens analysed in place; 1 when it fails.
int analyse_clause(const void** slot, int type_class, int message, const void** descriptor) {
    auto* tokens = static_cast<front::Dex*>(const_cast<void*>(*slot));
    if (!tokens) return 0;
    const scan::LineRecord* line = tokens->operand_line;
    const int column = tokens->operand_column;
    Fe2UnitState& u = fe2_unit_state();
    u.fe2_message_gate |= phase::kCondition;
    const void* value = nullptr;
    Dco* d = nullptr;
    const int failed = analyse_token_list(tokens, &value, &d);
    u.fe2_message_gate &= ~phase::kCondition;
    if (failed || !d) return 1;
    *slot = value;
    if (descriptor) *descriptor = d;
    if (references_recorded()) fe2_record_references(value, 1);
    if (d->shape) {
        fe2_diagnose_entity_at(message, nullptr, line, column);
        return 1;
    }
    return check_operand_type_class(d, type_class, message, line, column);
}

inline constexpr int kChunkNotPositive = 2823, kThreadsNotPositive = 2826;

// An INTEGER constant of value zero or less.
bool nonpositive_constant(const void* x) {
    if (scan::record_kind(x) != il::kind::kCnt) return false;
    const auto* k = static_cast<const il::Cnt*>(x);
    if (k->type < 1 || k->type > 4) return false;
    const std::int64_t v = k->type == 4 ? static_cast<std::int64_t>(k->word_pair())
                                        : static_cast<std::int32_t>(k->word(0));
    return v <= 0;
}

void check_clause_expressions(OmpConstruct* c) {
    OmpStackEntry* e = c->entry;
    const void* descriptor = nullptr;
    if (analyse_clause(&c->if_expression, 2, 2801, &descriptor)) return;
    if (e && c->if_expression) e->clause_descriptor = descriptor;
    if (c->num_threads) {
        const auto* tokens = static_cast<const front::Dex*>(c->num_threads);
        const scan::LineRecord* line = tokens->operand_line;
        const int column = tokens->operand_column;
        if (analyse_clause(&c->num_threads, 1, 2818, nullptr)) return;
        if (nonpositive_constant(c->num_threads)) {
            fe2_diagnose_entity_at(kThreadsNotPositive, nullptr, line, column);
            return;
        }
    }
    if (c->chunk) {
        const auto* tokens = static_cast<const front::Dex*>(c->chunk);
        const scan::LineRecord* line = tokens->operand_line;
        const int column = tokens->operand_column;
        if (analyse_clause(&c->chunk, 1, 2800, &descriptor)) return;
        if (nonpositive_constant(c->chunk)) {
            fe2_diagnose_entity_at(kChunkNotPositive, nullptr, line, column);
            return;
        }
        if (e) e->clause_descriptor = descriptor;
    } else if (c->schedule == scan::kOmpScheduleDynamic || c->schedule == scan::kOmpScheduleGuided) {
        const std::uint32_t one[2] = {1, 0};
        const int type = fe2_options() && fe2_options()->address_mode ? front::kInteger8 : front::kInteger4;
        const il::Cnt* chunk = front::make_constant(type, 0, one);
        c->chunk = chunk;
        if (e) e->clause_descriptor = make_value_descriptor(chunk);
    }
}

void record_clause_references(const OmpConstruct* c) {
    auto record = [](const Der* list, int m) {
        for (const Der* d = list; d; d = d->next) fe2_record_references(d->object, m);
    };
    if (!not_private_list(c->directive)) record(c->private_list, 1);
    record(c->shared, 1);
    record(c->copyin, 1);
    record(c->firstprivate, 1);
    record(c->lastprivate, 3);
    for (const OmpReduction* r = c->reductions; r; r = r->next) record(r->items, 3);
}

// ---- REDUCTION ------------------------------------------------------------------------

namespace code = front::intrinsic_code;
inline constexpr int kIntegerKindSpecifics = 7;   // row class of IMAX0, IIAND and their kin

bool integer_type(int t) { return t >= 1 && t <= 4; }
bool real_type(int t) { return t >= 9 && t <= 11; }
bool logical_type(int t) { return t == 15 || t == 16 || t == 25 || t == 26; }
bool numeric_type(int t) { return integer_type(t) || (t >= 9 && t <= 14); }

const il::Spl* reduction_name(const OmpReduction* r) {
    const void* p = r->procedure;
    if (scan::record_kind(p) == il::kind::kSpl) return static_cast<const il::Spl*>(p);
    if (scan::record_kind(p) == il::kind::kVar) return static_cast<const il::Var*>(p)->name.spelling;
    return nullptr;
}

// Whether the nearest scope entry of the name (the unit's, else a host's)
// is no intrinsic: a procedure or generic interface USE made visible, a
// statement function, or a data object (declared an array, a constant, a
// dummy, in common or a module, or defined already).
bool names_other_entity(const il::Pud* unit, const il::Spl* name) {
    for (const il::Pud* h = unit; h; h = h->parent) {
        for (const void* f = h->info ? h->info->statement_functions : nullptr; f;
             f = static_cast<const scan::StatementFunction*>(f)->next)
            if (il::same_spelling(static_cast<const scan::StatementFunction*>(f)->name, name)) return true;
        const scan::ScopeTable* table = h->info ? h->info->scope_table : nullptr;
        const scan::ScopeEntry* e = table ? scan::find_entry_of_class(*table, name->text(), name->length,
                                                                      scan::symclass::kDataEntity)
                                          : nullptr;
        if (!e) continue;
        if (e->symbol_class == scan::symclass::kGenericInterface) return true;
        if (scan::record_kind(e->object) == scan::kReferenceNodeKind)
            return scan::record_kind(static_cast<const scan::ReferenceNode*>(e->object)->procedure) == il::kind::kPud;
        if (scan::record_kind(e->object) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(e->object);
        return (v->flags1 & (kVar1Defined | scan::kVar1Dummy | scan::kVar1InCommon)) ||
               (v->flags2 & (scan::kVar2NamedConstant | scan::kVar2CommonMember | scan::kVar2Allocatable |
                             scan::kVar2Pointer)) ||
               (v->shape_flags & scan::kShapeArray);
    }
    return false;
}

// Whether the name is one the unit (or a host) declares EXTERNAL, or an
// internal or module procedure or other entity it sees, rather than the
// intrinsic.
bool names_user_procedure(const il::Spl* name) {
    il::Pud* unit = fe2_statement_state().unit;
    for (const il::Pud* h = unit; h; h = h->parent)
        for (const scan::ProcedureName* d = h->info ? h->info->procedure_references : nullptr; d; d = d->next) {
            if (!il::same_spelling(d->name, name)) continue;
            if (d->flags & scan::kDonIntrinsic) return false;
            if (names_external_procedure(d)) return true;
        }
    return unit && (visible_unit(unit, name) || names_other_entity(unit, name));
}

// The spelling the unit's names have: as written when names keep their
// case (-AU), where the clause's name is folded for the intrinsic table.
const il::Spl* declared_spelling(const il::Spl* name) {
    const driver::OptionBlock* o = fe2_options();
    return o && o->a_U == 1 && name->twin() ? name->twin() : name;
}

// 1 when a message was given.
int check_reduction(OmpReduction* r) {
    int bad = 0;
    bool integer_only = false;
    bool logical = false;
    if (r->flags & scan::kOmpReductionByName) {
        const il::Spl* name = reduction_name(r);
        const front::IntrinsicRow* row = name ? front::find_intrinsic_function(name) : nullptr;
        const int c = row ? row->code : 0;
        const bool allowed = row && row->row_class != kIntegerKindSpecifics &&
                             (c == code::kMax || c == code::kMin || c == code::kIand || c == code::kIor ||
                              c == code::kIeor) &&
                             !names_user_procedure(declared_spelling(name));
        if (!allowed) {
            fe2_diagnose_entity(2802, name);
            bad = 1;
        } else {
            r->code = static_cast<std::int16_t>(c);
        }
        integer_only = row && (c == code::kIand || c == code::kIor || c == code::kIeor);
    } else {
        if (r->code == op::kEor) r->code = op::kXor;
        logical = r->code >= 15 && r->code <= 19;
    }
    for (const Der* d = r->items; d; d = d->next) {
        const il::Var* v = var_item(d);
        if (!v) continue;
        const int t = v->type;
        std::int64_t bytes = 0;
        bool ok;
        if (r->flags & scan::kOmpReductionByName) ok = integer_only ? integer_type(t) : integer_type(t) || real_type(t);
        else ok = logical ? logical_type(t) : numeric_type(t);
        if (!ok) {
            fe2_diagnose_entity(2806, v);
            bad = 1;
        } else if (!(v->flags1 & scan::kVar1OmpPointerItem) &&
                   ((v->flags2 & (scan::kVar2Allocatable | scan::kVar2Pointer)) ||
                    !front::constant_storage_length(v, bytes))) {
            // The copy is a local of the construct's unit: its storage is
            // fixed there (a POINTER item gets 2807).
            fe2_diagnose_entity(2808, v);
            bad = 1;
        }
    }
    return bad;
}

// MAX and MIN records split into one record per REAL kind.
void make_homogeneous(OmpConstruct* c) {
    OmpReduction* added = nullptr;   // R16, R8, R4 groups in that order
    OmpReduction** added_tail = &added;
    for (OmpReduction* r = c->reductions; r; r = r->next) {
        const bool max = r->code == code::kMax, min = r->code == code::kMin;
        if (!max && !min) continue;
        Der* groups[4] = {};   // other, REAL(16), REAL(8), REAL(4)
        Der** tails[4] = {&groups[0], &groups[1], &groups[2], &groups[3]};
        for (Der* d = r->items; d;) {
            Der* next = d->next;
            const il::Var* v = var_item(d);
            const int t = v ? v->type : 0;
            const int g = t == 11 ? 1 : t == 10 ? 2 : t == 9 ? 3 : 0;
            d->next = nullptr;
            *tails[g] = d;
            tails[g] = &d->next;
            d = next;
        }
        const int codes[4] = {max ? code::kMax : code::kMin, max ? code::kQmax1 : code::kQmin1,
                              max ? code::kDmax1 : code::kDmin1, max ? code::kAmax1 : code::kAmin1};
        int kept = 0;
        while (kept < 3 && !groups[kept]) ++kept;
        r->items = groups[kept];
        r->code = static_cast<std::int16_t>(codes[kept]);
        for (int g = 1; g < 4; ++g) {
            if (g == kept || !groups[g]) continue;
            auto* n = fe2_arena().make<OmpReduction>(scan::kOmpReductionKind);
            n->flags = scan::kOmpReductionByName;
            n->code = static_cast<std::int16_t>(codes[g]);
            n->items = groups[g];
            n->procedure = r->procedure;
            *added_tail = n;
            added_tail = &n->next;
        }
    }
    if (added) {
        *added_tail = c->reductions;
        c->reductions = added;
    }
}

void check_reductions(OmpConstruct* c) {
    int bad = 0;
    for (OmpReduction* r = c->reductions; r; r = r->next) {
        bad |= check_reduction(r);
        check_pointer_items(r->items);
    }
    if (!bad) make_homogeneous(c);
}

// ---- CRITICAL -------------------------------------------------------------------------

int check_critical_name(il::Var* v) {
    v->flags3 |= 1u << 27;
    const scan::Attributes* dpd = scan::attributes_of(v);
    const std::uint32_t sharing = dpd ? dpd->size_flags : 0;
    if (sharing & kSizeOmpCriticalName) return 0;
    const auto* block = static_cast<const scan::CommonBlock*>(v->common_block);
    const bool fails =
        (v->flags1 & (scan::kVar1Dummy | scan::kVar1InCommon | scan::kVar1Initialised | scan::kVar1Target)) ||
        (dpd && dpd->value) || (v->flags3 & (scan::kVar3NoConstant | scan::kVar3EntryResult | scan::kVar3Saved)) ||
        ((v->flags2 & scan::kVar2CommonMember) && !(block && (block->flags & kCommonCriticalLock))) ||
        (v->flags2 & (scan::kVar2FunctionResult | scan::kVar2Pointer | scan::kVar2Equivalenced)) ||
        v->storage_class == scan::kStorageDummy || (v->shape_flags & scan::kShapeArray);
    if (fails) {
        fe2_diagnose_entity(2804, v);
        return 1;
    }
    return 0;
}

il::Ted* integer4_type(il::Var* v) {
    for (il::Ted* t = front::temporary_types(); t; t = static_cast<il::Ted*>(t->link))
        if (t->type == front::kInteger4) return t;
    return v->descriptor;
}

void make_critical_lock(il::Var* v) {
    scan::Attributes* dpd = scan::attributes_of(v);
    if (v->common_block || (dpd && (dpd->size_flags & kSizeOmpCriticalName))) return;
    if (v->flags1 & scan::kVar1Excluded) return;
    if (references_recorded()) fe2_record_references(v, 1);
    if (v->type != front::kInteger4) {
        v->type = front::kInteger4;
        v->alignment = 4;
        v->descriptor = integer4_type(v);
    }
    scan::RecordArena& arena = fe2_arena();
    const il::Spl* name = v->name.spelling;
    const il::Spl* written = name->twin() ? name->twin() : name;
    const std::string folded = std::string("___") + name->text();
    const std::string as_written = std::string("___") + written->text();
    auto* block = arena.make<scan::CommonBlock>(il::kind::kCom);
    block->name = scan::make_name(arena, folded.c_str(), as_written.c_str(),
                                  static_cast<std::uint32_t>(folded.size()), false);
    block->size = il::type_property_table[front::kInteger4].size;
    block->flags |= kCommonCriticalLock;
    auto* member = arena.make<scan::CommonMember>(scan::kCommonMemberKind);
    member->symbol = v;
    block->members = member;
    v->common_block = block;
    v->flags2 |= scan::kVar2CommonMember;
    if (il::Pud* unit = fe2_statement_state().unit) {
        block->next = unit->common_blocks;
        unit->common_blocks = block;
    }
}

// ---- COPYIN ---------------------------------------------------------------------------

bool on_list(const scan::CommonBlock* list, const scan::CommonBlock* block) {
    for (const scan::CommonBlock* b = list; b; b = b->next)
        if (b == block || (b->name && block->name && il::same_spelling(b->name, block->name))) return true;
    return false;
}

// The block is the unit's or a host's (by its own COMMON statement or a USE).
void check_copyin_common(const scan::CommonBlock* block, const il::Var* v) {
    il::Pud* unit = fe2_statement_state().unit;
    if (!unit) return;
    for (const il::Pud* u = unit; u; u = u->parent)
        if (on_list(u->common_blocks, block)) return;
    fe2_diagnose_entity(2813, v);
}

const char* written_name(const il::Spl* s) {
    if (!s) return "";
    return s->twin() ? s->twin()->text() : s->text();
}

void check_copyin(const OmpConstruct* c) {
    for (const Der* d = c->copyin; d; d = d->next) {
        if (const il::Var* v = var_item(d)) {
            const auto* block = static_cast<const scan::CommonBlock*>(v->common_block);
            // A module's THREADPRIVATE variable in the module's own
            // procedures is in no block here.
            if (scan::is_threadprivate(v)) {
                if (block) check_copyin_common(block, v);
            } else
                issue_diagnostic_at_statement(2810, "COPYIN", written_name(v->name.spelling), nullptr,
                                              fe2_unit_state().fe2_position, 2);
        } else if (const scan::CommonBlock* b = com_item(d); b && !(b->marks & scan::kCommonOmpThreadprivate)) {
            issue_diagnostic_at_statement(2810, "COPYIN", written_name(b->name), nullptr,
                                          fe2_unit_state().fe2_position, 2);
        }
    }
}

// ---- clause clashes -------------------------------------------------------------------

// Whether the entity is an item of the list, itself or as a member of a COM item.
bool names_member(const Der* list, const il::Var* v) {
    for (const Der* d = list; d; d = d->next) {
        if (d->object == v) return true;
        if (const scan::CommonBlock* b = com_item(d))
            for (const scan::CommonMember* m = b->members; m; m = m->next)
                if (m->symbol == v) return true;
    }
    return false;
}

void check_clause_clashes(const OmpConstruct* c, const Der* list, int position) {
    std::vector<const Der*> others;
    if (c->entry) others.push_back(c->shared);
    for (const OmpReduction* r = c->reductions; r; r = r->next) others.push_back(r->items);
    others.push_back(c->copyin);
    if (position != 0 && !not_private_list(c->directive)) others.push_back(c->private_list);
    if (position != 1) others.push_back(c->firstprivate);
    if (position != 2) others.push_back(c->lastprivate);
    for (const Der* d = list; d; d = d->next) {
        const scan::CommonBlock* b = com_item(d);
        if (!b || !b->members) continue;
        for (const Der* o : others)
            if (item_names(o, b)) {
                fe2_diagnose_entity(2809, b->name);
                break;
            }
        for (const scan::CommonMember* m = b->members; m; m = m->next) {
            if (!m->symbol) continue;
            for (const Der* o : others)
                if (names_member(o, m->symbol)) fe2_diagnose_entity(2809, b->name);
        }
    }
}

void check_threadprivate_members(const scan::CommonBlock* block, const Der* list) {
    if (!block->members) return;
    for (const Der* d = list; d; d = d->next) {
        const il::Var* v = var_item(d);
        if (!v) continue;
        bool member = v->common_block == block;
        for (const scan::CommonMember* m = block->members; m && !member; m = m->next) member = m->symbol == v;
        if (member) fe2_diagnose_entity(1807, v);
    }
}

// A module's THREADPRIVATE variable, in no THREADPRIVATE block.
void check_threadprivate_variables(const Der* list) {
    for (const Der* d = list; d; d = d->next) {
        const il::Var* v = var_item(d);
        const auto* b = v ? static_cast<const scan::CommonBlock*>(v->common_block) : nullptr;
        if (v && scan::is_threadprivate(v) && !(b && (b->marks & scan::kCommonOmpThreadprivate)))
            fe2_diagnose_entity(1807, v);
    }
}

void check_threadprivate_items(const OmpConstruct* c) {
    const il::Pud* unit = fe2_statement_state().unit;
    const int code = c->directive;
    if (code != k::kEndSingle && !not_private_list(code)) check_threadprivate_variables(c->private_list);
    check_threadprivate_variables(c->shared);
    check_threadprivate_variables(c->firstprivate);
    check_threadprivate_variables(c->lastprivate);
    for (const OmpReduction* r = c->reductions; r; r = r->next) check_threadprivate_variables(r->items);
    for (int level = 0; unit && level < 3; ++level, unit = unit->parent) {
        for (const scan::CommonBlock* b = unit->common_blocks; b; b = b->next) {
            if (!(b->marks & scan::kCommonOmpThreadprivate)) continue;
            if (code != k::kEndSingle && !not_private_list(code)) check_threadprivate_members(b, c->private_list);
            check_threadprivate_members(b, c->shared);
            check_threadprivate_members(b, c->firstprivate);
            check_threadprivate_members(b, c->lastprivate);
            for (const OmpReduction* r = c->reductions; r; r = r->next) check_threadprivate_members(b, r->items);
        }
    }
}

void check_copyprivate(const OmpConstruct* end_single) {
    const OmpConstruct* single = end_single->matching;
    for (const Der* d = end_single->private_list; d; d = d->next) {
        if (const il::Var* v = var_item(d)) {
            if (single && item_names(single->private_list, v)) fe2_diagnose_entity(1808, v);
            if (single && item_names(single->firstprivate, v)) fe2_diagnose_entity(1810, v);
            const auto* b = static_cast<const scan::CommonBlock*>(v->common_block);
            if (b && !scan::is_threadprivate(v) && !(b->flags & kCommonCriticalLock))
                issue_diagnostic_at_statement(2810, "COPYPRIVATE", written_name(v->name.spelling), nullptr,
                                              fe2_unit_state().fe2_position, 2);
        } else if (const scan::CommonBlock* b = com_item(d); b && !(b->marks & scan::kCommonOmpThreadprivate)) {
            issue_diagnostic_at_statement(2810, "COPYPRIVATE", written_name(b->name), nullptr,
                                          fe2_unit_state().fe2_position, 2);
        }
    }
}

// Whether the PARALLEL makes the variable private: a private, FIRSTPRIVATE or
// REDUCTION clause names it, or DEFAULT(PRIVATE) with no SHARED clause.
bool private_in_parallel(const OmpConstruct* p, const il::Var* v) {
    if (names_member(p->private_list, v) || names_member(p->firstprivate, v)) return true;
    for (const OmpReduction* r = p->reductions; r; r = r->next)
        if (names_member(r->items, v)) return true;
    return p->default_kind == scan::kOmpDefaultPrivate && !names_member(p->shared, v) && !scan::is_threadprivate(v);
}

// A work-sharing construct inside a PARALLEL (not combined with it): a
// variable private in the PARALLEL is not in its FIRSTPRIVATE, LASTPRIVATE
// or REDUCTION clauses (2829).
void check_outer_private_items(const OmpConstruct* c, const OmpConstruct* parallel) {
    if (!parallel || !c->entry || (c->entry->context & scan::kOmpContextCombined) ||
        enclosing_construct(c->entry) != parallel)
        return;
    auto check = [&](const Der* list, const char* clause) {
        for (const Der* d = list; d; d = d->next)
            if (const il::Var* v = var_item(d); v && private_in_parallel(parallel, v))
                issue_diagnostic_at_statement(2829, clause, written_name(v->name.spelling), nullptr,
                                              fe2_unit_state().fe2_position, 2);
    };
    check(c->firstprivate, "FIRSTPRIVATE");
    check(c->lastprivate, "LASTPRIVATE");
    for (const OmpReduction* r = c->reductions; r; r = r->next) check(r->items, "REDUCTION");
}

// A COPYPRIVATE variable of a SINGLE inside a PARALLEL is private there
// (by a clause, DEFAULT(PRIVATE) or as a loop index), else 2830; COMMON
// members are left to 2810, named constants to 1724, names DEFAULT(NONE)
// leaves without a clause to 2805.
void check_copyprivate_sharing(const OmpConstruct* end_single, const OmpConstruct* parallel) {
    const OmpConstruct* single = end_single->matching;
    if (!parallel || !single || !single->entry || enclosing_construct(single->entry) != parallel) return;
    const Der* indices = parallel->entry ? parallel->entry->indices : nullptr;
    for (const Der* d = end_single->private_list; d; d = d->next)
        if (const il::Var* v = var_item(d);
            v && !v->common_block && !scan::is_threadprivate(v) && !(v->flags2 & scan::kVar2NamedConstant) &&
            !private_in_parallel(parallel, v) &&
            !item_names(indices, v) &&
            (parallel->default_kind != scan::kOmpDefaultNone || names_member(parallel->shared, v)))
            issue_diagnostic_at_statement(2830, "COPYPRIVATE", written_name(v->name.spelling), nullptr,
                                          fe2_unit_state().fe2_position, 2);
}

// ---- marks ----------------------------------------------------------------------------

// The privatizing construct of an entity: the first open construct that
// names it in a private or REDUCTION clause.
void mark_private_entity(il::Var* v, const OmpConstruct* begin, int set) {
    scan::Attributes* dpd = scan::attributes_of(v);
    if (!dpd) return;
    if (set) {
        if (dpd->privatizing) return;
        dpd->privatizing = begin;
        dpd->size_flags |= scan::kSizeOmpPrivatized;
    } else if (dpd->privatizing == begin) {
        dpd->privatizing = nullptr;
        dpd->size_flags &= ~scan::kSizeOmpPrivatized;
    }
}

// Set at a begin directive, cleared at its END (begin: the begin construct).
void mark_private_scope(const Der* list, const OmpConstruct* begin, int set) {
    for (const Der* d = list; d; d = d->next) {
        if (il::Var* v = var_item(d)) {
            if (!set) v->flags1 |= kVar1DefinedIndirectly;
            mark_private_entity(v, begin, set);
        } else if (scan::CommonBlock* b = com_item(d)) {
            for (const scan::CommonMember* m = b->members; m; m = m->next)
                if (m->symbol) mark_private_entity(m->symbol, begin, set);
        }
    }
}

void mark_private_scopes(const OmpConstruct* c) {
    const bool begin = is_begin(c->directive);
    const OmpConstruct* b = begin ? c : c->matching;
    if (!b) return;
    const int set = begin ? 1 : 0;
    mark_private_scope(b->private_list, b, set);
    if (b->directive == k::kSingle && b->matching) mark_private_scope(b->matching->private_list, b, set);
    mark_private_scope(b->firstprivate, b, set);
    mark_private_scope(b->lastprivate, b, set);
    for (const OmpReduction* r = b->reductions; r; r = r->next) mark_private_scope(r->items, b, set);
}

void set_begin_marks(const OmpConstruct* c) {
    const OmpStackEntry* e = c->entry;
    const OmpConstruct* outer = enclosing_construct(e);
    const bool inner_parallel = c->directive == k::kParallel;
    if (e && e->region_mark && outer && (inner_parallel || is_parallel(outer))) {
        // A PARALLEL clears all the enclosing marks; another construct
        // those of its PARALLEL only, and keeps them for the ones it encloses.
        front::mark_omp_clause_variables(outer, 0, inner_parallel ? 1 : 0, 1);
        front::mark_omp_clause_variables(c, 1, inner_parallel ? 0 : 1, 1);
        return;
    }
    front::mark_omp_clause_variables(c, 1, 0, 1);
}

void clear_end_marks(const OmpConstruct* c) {
    const OmpConstruct* begin = c->matching;
    if (!begin) return;
    front::mark_omp_clause_variables(begin, 0, 0, 1);
    const OmpStackEntry* e = c->entry;
    if (!e || !e->region_mark) return;
    const OmpConstruct* outer = enclosing_construct(e->begin ? e->begin : e);
    if (outer) front::mark_omp_clause_variables(outer, 1, is_parallel(outer) ? 0 : 1, 1);
}

}  // namespace

void fe2_omp_directive() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<OmpDirectiveItem*>(s.current_statement);
    OmpConstruct* c = item ? item->construct : nullptr;
    if (!c) return;
    Fe2UnitState& u = fe2_unit_state();
    OmpState& state = omp_state();
    const int code = c->directive;
    if (il::Pud* unit = s.unit; unit && unit->info) unit->info->flags |= scan::kInfoHasOpenMp;
    if (code == k::kParallel || code == k::kEndParallel || code == k::kWorkshare || code == k::kEndWorkshare)
        note_workshare_region(c);
    if (c->entry && c->entry->region_mark) {
        if (region_begin(code)) u.fe2_mode_flags |= mode::kOmpRegion;
        if (region_end(code)) u.fe2_mode_flags &= ~mode::kOmpRegion;
    }
    if (code == k::kParallel) {
        state.current_parallel = c;
    } else if (code == k::kEndParallel) {
        const OmpStackEntry* b = c->matching ? c->matching->entry : nullptr;
        state.current_parallel = b && b->enclosing ? b->enclosing->construct : nullptr;
    }
    if (is_begin(code)) {
        check_common_clause_items(c->private_list, 1808, true);
        check_common_clause_items(c->firstprivate, 1810, true);
        check_common_clause_items(c->lastprivate, 1811, true);
        check_common_clause_items(c->shared, 1809, false);
        check_common_clause_items(c->copyin, 1812, false);
        check_private_variable_kinds(c->firstprivate);
        check_private_variable_kinds(c->lastprivate);
        check_descriptor_dummy_items(c->private_list);
        check_assumed_size_items(c->private_list);
        check_assumed_size_items(c->firstprivate);
        check_assumed_size_items(c->lastprivate);
        for (const Der* list : {c->private_list, c->shared, c->firstprivate, c->lastprivate, c->copyin})
            check_pointee_items(list);
        for (const OmpReduction* r = c->reductions; r; r = r->next) check_pointee_items(r->items);
        for (const Der* list : {c->private_list, c->shared, c->firstprivate, c->lastprivate, c->copyin})
            check_constant_items(list);
        for (const OmpReduction* r = c->reductions; r; r = r->next) check_constant_items(r->items);
    }
    if (code == k::kEndSingle) {
        check_constant_items(c->private_list);
        check_pointee_items(c->private_list);
    }
    if (code == k::kEndSingle && c->private_list) {
        check_descriptor_dummy_items(c->private_list);
        check_copyprivate(c);
        check_copyprivate_sharing(c, state.current_parallel);
    }
    if (code == k::kDo || code == k::kSections || code == k::kSingle)
        check_outer_private_items(c, state.current_parallel);
    if (code == k::kParallel && c->entry) share_inner_private_copies(c, c->entry);
    if (is_begin(code)) set_begin_marks(c);
    if (code == k::kParallel && c->entry) {
        check_nested_clauses(c, c->entry);
        gather_nested_references(c, c->entry);
    }
    check_clause_expressions(c);
    if (references_recorded()) record_clause_references(c);
    check_threadprivate_items(c);
    if (code == k::kDo) u.fe2_mode_flags |= mode::kOmpDo;
    if (code == k::kEndDo) u.fe2_mode_flags &= ~mode::kOmpDo;
    check_reductions(c);
    if (code == k::kCritical && c->private_list) {
        if (il::Var* v = var_item(c->private_list); v && !check_critical_name(v)) make_critical_lock(v);
    }
    if (!not_private_list(code)) check_pointer_items(c->private_list);
    check_pointer_items(c->firstprivate);
    check_pointer_items(c->lastprivate);
    if (!not_private_list(code)) check_clause_clashes(c, c->private_list, 0);
    check_clause_clashes(c, c->firstprivate, 1);
    check_clause_clashes(c, c->lastprivate, 2);
    check_copyin(c);
    if (c->entry) determine_data_sharing(c, c->entry);
    if (code == k::kAtomic) {
        u.fe2_mode_flags |= mode::kAfterAtomic;
        state.atomic_position = u.fe2_position;
    }
    if (is_end(code)) clear_end_marks(c);
    if (code == k::kEndParallel) complete_parallel_lists(c);
    if (is_begin(code) || is_end(code)) mark_private_scopes(c);
}

namespace {

using Item = scan::StatementItem;

void add_target(std::vector<const il::Oud*>& out, const void* label) {
    const auto* r = static_cast<const il::Oud*>(label);
    if (r && r->kind == il::kind::kOud) out.push_back(r);
}

// The labels a statement branches to.
std::vector<const il::Oud*> branch_targets(const Item* item) {
    std::vector<const il::Oud*> out;
    switch (item->code) {
        case scan::code::kGoto: {
            const auto* g = static_cast<const scan::GotoItem*>(item);
            if (!g->construct) add_target(out, g->target);   // not a construct's own GO TO
            break;
        }
        case scan::code::kComputedGoto:
            for (const Der* d = static_cast<const scan::ComputedGotoItem*>(item)->targets; d; d = d->next)
                add_target(out, d->object);
            break;
        case scan::code::kAssignedGoto:
            for (const Der* d = static_cast<const scan::AssignedGotoItem*>(item)->targets; d; d = d->next)
                add_target(out, d->object);
            break;
        case scan::code::kArithmeticIf:
            for (const il::Oud* l : static_cast<const scan::ArithmeticIfItem*>(item)->targets) add_target(out, l);
            break;
        case scan::code::kLogicalIf: {
            const auto* i = static_cast<const scan::LogicalIfItem*>(item);
            if (i->flags & scan::kLogicalIfShortGoto) add_target(out, i->true_target);
            break;
        }
        case scan::code::kCall:
            if (const scan::ArgumentList* a = static_cast<const scan::CallItem*>(item)->arguments)
                for (const scan::ActualArgument* x = a->first; x; x = x->next) add_target(out, x->value);
            break;
        default:
            if ((item->code >= 40 && item->code <= 55) || (item->code >= 150 && item->code <= 182)) {
                const auto* io = static_cast<const IoStatement*>(item);
                if (io->control)
                    for (const IoSpecifier* sp = io->control->first_specifier; sp; sp = sp->next)
                        add_target(out, sp->value);
            }
            break;
    }
    return out;
}

bool opens_block(int c) {
    switch (c) {
        case k::kParallel: case k::kDo: case k::kSections: case k::kSection: case k::kSingle: case k::kMaster:
        case k::kCritical: case k::kOrdered: case k::kWorkshare:
            return true;
        default:
            return false;
    }
}

}  // namespace

void check_omp_branches(const Item* first, const Item* last) {
    // The innermost structured block of each statement (null outside all);
    // an END directive belongs to the block it closes.
    std::unordered_map<const Item*, const OmpConstruct*> block_of;
    std::map<std::pair<const void*, int>, const Item*> by_statement;
    std::vector<const OmpConstruct*> open;
    for (const Item* i = first; i; i = i->next) {
        const OmpConstruct* c = i->code == scan::code::kOpenMp ? static_cast<const OmpDirectiveItem*>(i)->construct
                                                                : nullptr;
        block_of[i] = open.empty() ? nullptr : open.back();
        by_statement.emplace(std::make_pair(static_cast<const void*>(i->statement), static_cast<int>(i->code)), i);
        if (c && c->matching && !opens_block(c->directive)) {
            for (std::size_t n = open.size(); n-- > 0;)
                if (open[n] == c->matching) {
                    open.resize(n);
                    break;
                }
        } else if (c && opens_block(c->directive)) {
            open.push_back(c);
        }
        if (i == last) break;
    }
    for (const Item* i = first; i; i = i->next) {
        for (const il::Oud* l : branch_targets(i)) {
            const auto* at = static_cast<const Item*>(l->first_statement);
            auto b = at ? block_of.find(at) : block_of.end();
            if (at && b == block_of.end()) {
                // FE2 replaced the item the label begins before.
                auto f = by_statement.find({static_cast<const void*>(at->statement), static_cast<int>(at->code)});
                if (f != by_statement.end()) b = block_of.find(f->second);
            }
            // A label after the last statement begins at the END, outside every block.
            const OmpConstruct* target = b == block_of.end() ? nullptr : b->second;
            if (target == block_of[i]) continue;
            issue_diagnostic_at_statement(2817, nullptr, nullptr, nullptr, i->statement, 0);
            break;
        }
        if (i == last) break;
    }
}

}  // namespace rzq::sema
