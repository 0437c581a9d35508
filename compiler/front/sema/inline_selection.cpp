// Inline-expansion candidate selection and its suitability checks.
#include "front/sema/inline_selection.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "driver/base/context.h"
#include "front/const/symbols.h"
#include "front/sema/derived_types.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/procedure_references.h"
#include "front/sema/value_descriptors.h"
#include "il/unit_copy.h"

namespace rzq::sema {

namespace {

constexpr std::size_t kNameBuffer = 724;       // a listed name is cut to 723 characters
constexpr std::size_t kKeepNameBuffer = 244;
constexpr std::uint32_t kEntryTableLimit = 16380;

const driver::OptionBlock* unit_options(const il::Pud* u) {
    if (u && u->option_block) return static_cast<const driver::OptionBlock*>(u->option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

bool inline_messages_on() {
    const driver::OptionBlock* o = unit_options(front_end_state().current_unit);
    return o && o->optmsg == 1 && o->inline_messages == 1;
}

bool same_name(const il::Spl* a, const char* text, std::size_t length) {
    return a && a->length == length && strncasecmp(a->text(), text, length) == 0;
}
bool same_name(const il::Spl* a, const il::Spl* b) {
    if (!a || !b) return a == b;
    return same_name(a, b->text(), b->length);
}

// A refusal: the message at the call's line and column, naming the callee.
int refuse(int number, const il::Spl* name, const void* statement, const scan::ProcedureReference& r) {
    if (!inline_messages_on()) return 1;
    Fe2UnitState& s = fe2_unit_state();
    const void* saved = s.fe2_position;
    fe2_set_current_statement(statement ? statement : r.statement);
    fe2_diagnose_entity_at(number, name, r.line, r.column);
    s.fe2_position = saved;
    return 1;
}

bool function_kind(int kind) { return kind == 3 || kind == 6 || kind == 9; }

bool dummy_procedure(const il::Var& d) {
    return (d.flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)) != 0;
}

// The ENTRY a call reaches: an ENTRY record, or the descriptor unit of one.
const il::Sed* called_entry(const void* callee) {
    if (scan::record_kind(callee) == il::kind::kSed) return static_cast<const il::Sed*>(callee);
    if (scan::record_kind(callee) == il::kind::kPud) return entry_of_descriptor(*static_cast<const il::Pud*>(callee));
    return nullptr;
}

// The ENTRY a reference calls: its callee, or the definition behind the
// external reference a module procedure's ENTRY is called through.
const il::Sed* reference_entry(const scan::ProcedureReference& r) {
    if (const il::Sed* e = called_entry(r.callee)) return e;
    return scan::record_kind(r.callee) == il::kind::kErd ? called_entry(r.defining_procedure) : nullptr;
}

// The group's calls in source order: FE2 analysed them (they have a calling
// unit) and they call a procedure of the program (no intrinsic, no
// statement function, no failed argument list).
std::vector<scan::ProcedureReference*> calls_in_order(scan::ProcedureReference* list) {
    std::vector<scan::ProcedureReference*> v;
    for (scan::ProcedureReference* r = list; r; r = r->next) {
        if (!r->calling_unit || r->procedure_class == 1 || r->procedure_class == 3) continue;
        if (r->arguments && (r->arguments->flags & scan::kArgumentsFailed)) continue;
        v.push_back(r);
    }
    std::reverse(v.begin(), v.end());
    return v;
}

// The unit of the group whose ENTRY points hold the entry, or null.
il::Pud* entry_owner(const il::Sed& e) {
    for (il::Pud* u = next_program_unit(nullptr, 0); u; u = next_program_unit(u, 0))
        for (const il::Record* x = reinterpret_cast<const il::Record*>(u->entries); x; x = x->link)
            if (x == &e) return u;
    return nullptr;
}

// Whether a call of the ENTRY is expanded from a copy of its unit: an
// ENTRY of a subroutine, or of an external function whose results are one
// storage (il::entry_results_shared), of the unit's own dummy arguments
// in their order and without alternate returns.
bool entry_expandable(const il::Pud& u, const il::Sed& e) {
    if (e.entry_flags & il::sed_entry::kAlternateReturn) return false;
    if (u.unit_kind == 6 || u.unit_kind == 9) {
        if (!il::entry_results_shared(u)) return false;
        constexpr std::uint32_t kNotPlain = scan::kVar2Pointer | scan::kVar2Allocatable;
        if ((u.result->flags2 & kNotPlain) || (e.result->flags2 & kNotPlain)) return false;
    } else if (!(u.unit_kind == 4 || u.unit_kind == 5 || u.unit_kind == 8)) {
        return false;
    }
    const front::Der* a = e.dummies;
    const front::Der* b = u.dummy_list;
    for (; a && b; a = a->next, b = b->next)
        if (a->object != b->object) return false;
    return !a && !b;
}

// The calls marked so far, as caller and callee pairs: no call is marked
// whose callee reaches its caller through them.
struct Selection {
    il::Pud* head = nullptr;
    std::vector<std::pair<const il::Pud*, const il::Pud*>> marked;
    std::vector<scan::ProcedureReference*> calls;

    bool reaches(const il::Pud* from, const il::Pud* to, int depth = 0) const {
        if (from == to) return true;
        if (depth > static_cast<int>(marked.size())) return false;
        for (const auto& e : marked)
            if (e.first == from && reaches(e.second, to, depth + 1)) return true;
        return false;
    }
    void mark(scan::ProcedureReference& r, il::Pud& callee, ExternalReference* copy) {
        auto* caller = static_cast<il::Pud*>(r.calling_unit);
        r.flags |= scan::kDfrInlineCall;
        callee.inline_marks |= il::pud_inline::kInlinedSomewhere;
        caller->inline_marks |= il::pud_inline::kHasInlinedCalls;
        if (il::Cud* cud = compile_group()) cud->flag_word |= il::cud_flag::kInlining;
        if (copy) copy->definition = &callee;
        marked.emplace_back(caller, &callee);
    }
    // The checks and the marks of one call of a contained or found callee.
    void consider(scan::ProcedureReference& r, il::Pud& callee, ExternalReference* copy, bool named) {
        if (r.flags & scan::kDfrInlineCall) return;
        Fe2UnitState& s = fe2_unit_state();
        if (named) s.fe2_message_gate &= ~kGateInlineUnnamed;
        else s.fe2_message_gate |= kGateInlineUnnamed;
        if (check_inline_call(callee, copy, r.arguments, r.statement, false, r, nullptr)) return;
        s.fe2_message_gate &= ~kGateInlineUnnamed;
        // A chain back into a procedure it started from is not followed.
        if (reaches(&callee, static_cast<const il::Pud*>(r.calling_unit))) return;
        mark(r, callee, copy);
    }
    void entry_refused(const il::Sed& e, const scan::ProcedureReference& r) {
        refuse(kInlineEntry, e.name, r.statement, r);
    }
    // A call of an ENTRY: expanded from its unit's copy when it may be.
    void entry_call(scan::ProcedureReference& r, const il::Sed& e, ExternalReference* copy, bool named) {
        il::Pud* owner = entry_owner(e);
        if (!owner || !entry_expandable(*owner, e)) {
            entry_refused(e, r);
            return;
        }
        if (check_inline_unit(*owner, &e, r.statement, r)) return;
        consider(r, *owner, copy, named);
    }
    // A call of a contained procedure, or of an ENTRY.
    void internal_call(scan::ProcedureReference& r, bool named) {
        if (const il::Sed* e = reference_entry(r)) {
            entry_call(r, *e, nullptr, named);
            return;
        }
        if (scan::record_kind(r.callee) != il::kind::kPud) return;
        auto& callee = *static_cast<il::Pud*>(r.callee);
        if (is_contained_procedure(callee)) consider(r, callee, nullptr, named);
    }
    // A call through an external reference: its definition looked up.
    void external_call(scan::ProcedureReference& r, ExternalReference& erd, bool named) {
        if (const il::Sed* e = reference_entry(r)) {
            entry_call(r, *e, &erd, named);
            return;
        }
        // A module procedure called from outside its module stays a call:
        // a unit or kept body of its name is another procedure.
        if (erd.module_name) {
            refuse(kInlineNotFound, erd.name, r.statement, r);
            return;
        }
        il::Pud* definition = nullptr;
        ExternalReference* copy = &erd;
        if (find_saved_unit(erd.name, &definition, &copy, r.statement, r)) return;
        if (check_inline_unit(*definition, nullptr, r.statement, r)) return;
        // A module: its contained procedure of the name, or the one holding the ENTRY of the name.
        if (definition->unit_kind == 7) {
            il::Pud* found = nullptr;
            for (il::Pud* c = definition->first_child; c && !found; c = static_cast<il::Pud*>(c->link)) {
                if (same_name(c->name, erd.name)) found = c;
                for (const il::Record* e = reinterpret_cast<const il::Record*>(c->entries); e && !found; e = e->link)
                    if (same_name(reinterpret_cast<const il::Sed*>(e)->name, erd.name)) {
                        entry_call(r, *reinterpret_cast<const il::Sed*>(e), &erd, named);
                        return;
                    }
            }
            if (!found) return;
            definition = found;
        }
        consider(r, *definition, copy, named);
    }
};

bool external_candidate(const ExternalReference& erd) {
    if (erd.kind != il::kind::kErd || erd.procedure_kind == 0) return false;
    return erd.procedure_kind == 5 || erd.procedure_kind == 6 || erd.procedure_kind == 8 || erd.procedure_kind == 9;
}

ExternalReference* called_reference(const scan::ProcedureReference& r) {
    if (scan::record_kind(r.callee) != il::kind::kErd) return nullptr;
    auto* erd = static_cast<ExternalReference*>(r.callee);
    return external_candidate(*erd) ? erd : nullptr;
}

// "H.P" and "G.H.P": a callee of that name and its hosts' names.
bool names_contained(const il::Spl* callee, const il::Pud* host, const char* text, std::size_t length) {
    const char* first = static_cast<const char*>(std::memchr(text, '.', length));
    if (!first || !host) return false;
    const char* last = first;
    for (const char* p = first; p < text + length; ++p)
        if (*p == '.') last = p;
    if (!same_name(callee, last + 1, static_cast<std::size_t>(text + length - last - 1))) return false;
    if (first == last)
        return (!host->parent || host->parent->unit_kind == 0) &&
               same_name(host->name, text, static_cast<std::size_t>(first - text));
    const il::Pud* outer = host->parent;
    return outer && same_name(host->name, first + 1, static_cast<std::size_t>(last - first - 1)) &&
           same_name(outer->name, text, static_cast<std::size_t>(first - text));
}

}  // namespace

// ---- the checks -------------------------------------------------------------------------

namespace {

// The three target settings: PENTIUM, PENTIUM_PRO and PENTIUM4.
bool supported_target(char code) { return code == 31 || code == 32 || code == 34; }

// A group agrees when both main switches are off, or both are on and every
// dependent switch is the same.
bool group_agrees(std::uint8_t main_a, std::uint8_t main_b, std::initializer_list<std::pair<int, int>> dependents) {
    if (!main_a && !main_b) return true;
    if (!main_a || !main_b) return false;
    for (const auto& d : dependents)
        if (d.first != d.second) return false;
    return true;
}

// Two subroutines, two functions, or a function of one unit kind and a
// reference of the other.
bool subroutine_kind(int kind) { return kind == 4 || kind == 5 || kind == 8; }
bool reference_is_function(const scan::ProcedureReference& r) { return (r.form & scan::kDfrFormSubroutine) == 0; }

const il::Pud* caller_of(const scan::ProcedureReference& r) {
    if (r.calling_unit) return static_cast<const il::Pud*>(r.calling_unit);
    return front_end_state().current_unit;
}

// COMMON blocks of caller and callee of one name whose THREADPRIVATE marks
// differ: the first such block of the callee, or null.
const il::CommonBlock* threadprivate_mismatch(const il::Pud& caller, const il::Pud& callee) {
    constexpr std::uint16_t kSkipped = scan::kCommonUseAssociated;
    for (const il::CommonBlock* a = caller.common_blocks; a; a = a->next) {
        if (a->flags & kSkipped) continue;
        for (const il::CommonBlock* b = callee.common_blocks; b; b = b->next) {
            if ((b->flags & kSkipped) || !same_name(a->name, b->name)) continue;
            if ((a->marks & il::kCommonOmpThreadprivate) != (b->marks & il::kCommonOmpThreadprivate)) return b;
        }
    }
    return nullptr;
}

}  // namespace

bool inline_options_agree(const driver::OptionBlock& a, const driver::OptionBlock& b) {
    if (!group_agrees(a.optimization_on, b.optimization_on,
                      {{a.eval, b.eval}, {a.unroll, b.unroll}, {a.preex, b.preex}}))
        return false;
    if (!group_agrees(a.debug, b.debug,
                      {{a.subscript_check, b.subscript_check},
                       {a.undefined_check, b.undefined_check},
                       {a.argument_check, b.argument_check},
                       {a.shape_check, b.shape_check},
                       {a.extended_undefined_check, b.extended_undefined_check},
                       {a.trap_on_error, b.trap_on_error},
                       {a.recovery_value, b.recovery_value},
                       {a.stack_check, b.stack_check}}))
        return false;
    if (!group_agrees(a.pr_given, b.pr_given, {{a.pr_value, b.pr_value}})) return false;
    return a.target_processor[1] == b.target_processor[1] && supported_target(a.target_processor[1]);
}

std::uint16_t inline_statement_count(const il::Pud& unit) {
    std::uint32_t n = 0;
    for (const scan::StatementNode* st = unit.first_statement; st; st = st->next) {
        if (st->executable && n < 0xffff) ++n;
        if (st == unit.last_statement) break;
    }
    return static_cast<std::uint16_t>(n);
}

namespace {

// The reference list of the selection under way.
scan::ProcedureReference*& selection_references() {
    static scan::ProcedureReference* list = nullptr;
    return list;
}

// The levels of expansion a callee brings: 1, and one more for each level
// of contained procedures its own calls reach. A cycle of calls among
// contained procedures is unbounded (kUnboundedDepth). Each callee is
// walked once (depths holds its result, -1 while it is walked), so many
// calls of one another do not multiply the walk.
constexpr int kUnboundedDepth = 1 << 20;

int nesting_depth(const il::Pud& callee, scan::ProcedureReference* references,
                  std::unordered_map<const il::Pud*, int>& depths) {
    auto [at, fresh] = depths.try_emplace(&callee, -1);
    if (!fresh) return at->second < 0 ? kUnboundedDepth : at->second;
    int deepest = 0;
    for (scan::ProcedureReference* r = references; r; r = r->next) {
        if (r->calling_unit != &callee || scan::record_kind(r->callee) != il::kind::kPud) continue;
        const auto& next = *static_cast<const il::Pud*>(r->callee);
        if (&next == &callee || !is_contained_procedure(next)) continue;
        deepest = std::max(deepest, nesting_depth(next, references, depths));
        if (deepest >= kUnboundedDepth) break;
    }
    const int depth = std::min(1 + deepest, kUnboundedDepth);
    depths[&callee] = depth;
    return depth;
}

int nesting_depth(const il::Pud& callee, scan::ProcedureReference* references) {
    std::unordered_map<const il::Pud*, int> depths;
    return nesting_depth(callee, references, depths);
}

}  // namespace

int check_inline_call(il::Pud& callee, ExternalReference* copy, scan::ArgumentList* actuals, const void* statement,
                      bool no_expansion, scan::ProcedureReference& r, const il::Sed* entry) {
    // 1. The name: the ENTRY's when one is called.
    const il::Spl* name = entry ? entry->name : callee.name;
    if (copy && !entry && !same_name(copy->name, callee.name)) {
        for (const il::Record* e = reinterpret_cast<const il::Record*>(callee.entries); e; e = e->link)
            if (same_name(reinterpret_cast<const il::Sed*>(e)->name, copy->name))
                entry = reinterpret_cast<const il::Sed*>(e);
        // A copy named neither like the callee nor like one of its ENTRY points.
        if (!entry) return 1;
        name = entry->name;
    }
    if (entry && !entry_expandable(callee, *entry)) return refuse(kInlineEntry, name, statement, r);
    // 2. Options: a callee not optimized, or one whose options do not agree
    // with the caller's.
    const driver::OptionBlock* o = unit_options(&callee);
    if (!o || o->optimization_level == 0) return refuse(kInlineOptions, name, statement, r);
    if (copy) {
        const driver::OptionBlock* mine = unit_options(caller_of(r));
        if (mine && !inline_options_agree(*o, *mine)) return refuse(kInlineOptions, name, statement, r);
    }
    // 3. Features: contained procedures of its own, a recursive callee,
    // OpenMP directives.
    // Contained procedures: a kept body's reach nothing of its frame; a
    // module procedure's are judged where the copy is made.
    if (callee.first_child && !il::kept_unit_body(&callee) && callee.unit_kind != 8 && callee.unit_kind != 9)
        return refuse(kInlineFeatures, name, statement, r);
    if (callee.frame_flags & il::pud_frame::kRecursive) return refuse(kInlineFeatures, name, statement, r);
    const std::uint32_t info = callee.info ? callee.info->flags : 0;
    if (info & scan::kInfoHasOpenMp) return refuse(kInlineOpenMp, name, statement, r);
    // 4. Size, and the depth of the expansions it carries.
    if (o->inline_size_limit && inline_statement_count(callee) > o->inline_size_limit)
        return refuse(kInlineTooBig, name, statement, r);
    if (o->inline_count_limit &&
        nesting_depth(callee, selection_references() ? selection_references() : front_end_state().procedure_references) >
            static_cast<int>(o->inline_count_limit))
        return refuse(kInlineNestedTooDeep, name, statement, r);
    // 5. A call that may not be expanded; a VOLATILE result.
    if (no_expansion) return refuse(kInlineNotPassable, name, statement, r);
    const il::Var* res = function_kind(callee.unit_kind) ? callee.result : nullptr;
    if ((info & scan::kInfoResultVolatile) ||
        (res && ((res->flags & il::var_flag::kVolatile) || (res->flags3 & scan::kVar3Volatile))))
        return refuse(kInlineVolatileResult, name, statement, r);
    // 6. The function result, and the form the reference expects of it.
    const bool function = reference_is_function(r);
    if (function_kind(callee.unit_kind) && callee.result && function) {
        const il::Var& res = *callee.result;
        if ((res.shape_flags & il::kShapeArray) || (res.flags2 & scan::kVar2Allocatable))
            return refuse(kInlineArrayResult, name, statement, r);
        const auto* wanted = static_cast<const scan::DerivedTypeDef*>(r.derived_type);
        const scan::DerivedTypeDef* made = entity_derived_type(&res);
        int code = 0;
        if (wanted && made && wanted != made && derived_types_match(wanted, made, kNamedComparison, &code))
            return refuse(kInlineResultType, name, statement, r);
        if (((r.result_marks & scan::kDfrResultPointer) != 0) != ((res.flags2 & scan::kVar2Pointer) != 0))
            return refuse(kInlineCallForm, name, statement, r);
        if ((res.flags2 & (scan::kVar2Pointer | scan::kVar2LengthNotConstant)) ||
            (r.result_marks & scan::kDfrResultLengthNotConstant))
            return refuse(kInlineNotPassable, name, statement, r);
    }
    // 7. Call form: an elemental callee.
    if ((callee.flags & scan::kUnitElemental) || (r.array_reference & scan::kDfrElementalArray))
        return refuse(kInlineNotPassable, name, statement, r);
    // 8, 9. A subroutine referenced as a function, or the reverse; then the
    // counts: every dummy needs its actual, and no actual is left over.
    if (subroutine_kind(callee.unit_kind) && function) return refuse(kInlineSubroutineReferenced, name, statement, r);
    if (function_kind(callee.unit_kind) && !function) return refuse(kInlineFunctionCalled, name, statement, r);
    std::size_t dummies = 0, given = 0;
    for (const front::Der* d = callee.dummy_list; d; d = d->next) ++dummies;
    // Omitted actuals (placeholders) are not counted: each dummy binds to a given one.
    for (const scan::ActualArgument* a = actuals ? actuals->first : nullptr; a; a = a->next)
        if (a->kind == il::kind::kAae && a->value) ++given;
    if (dummies != given) return refuse(kInlineArgumentCount, name, statement, r);
    // 10. Each actual with its dummy.
    const front::Der* d = callee.dummy_list;
    for (const scan::ActualArgument* a = actuals ? actuals->first : nullptr; a && d; a = a->next, d = d->next) {
        const void* value = a->value;
        if (!value || a->kind != il::kind::kAae) return refuse(kInlineNotPassable, name, statement, r);
        if (scan::record_kind(value) == il::kind::kOud || scan::record_kind(d->object) != il::kind::kVar)
            return refuse(kInlineArgumentForm, name, statement, r);
        const auto& dummy = *static_cast<const il::Var*>(d->object);
        if (a->keyword) return refuse(kInlineNotPassable, name, statement, r);
        if (dummy.flags2 & (scan::kVar2Pointer | scan::kVar2Optional | scan::kVar2Allocatable | scan::kVar2Value))
            return refuse(kInlineNotPassable, name, statement, r);
        if (dummy_procedure(dummy)) return refuse(kInlineArgumentForm, name, statement, r);
        const auto* t = static_cast<const Dco*>(a->descriptor);
        if (!t) return refuse(kInlineNotPassable, name, statement, r);
        if (dummy.type != t->type) return refuse(kInlineArgumentType, name, statement, r);
        const bool dummy_array = (dummy.shape_flags & il::kShapeArray) != 0;
        if (dummy_array != (t->shape != nullptr)) return refuse(kInlineNotPassable, name, statement, r);
    }
    // 11. COMMON blocks of one name THREADPRIVATE in one of the two units only.
    if (const il::Pud* caller = caller_of(r))
        if (const il::CommonBlock* b = threadprivate_mismatch(*caller, callee)) {
            if (!inline_messages_on()) return 1;
            Fe2UnitState& st = fe2_unit_state();
            const void* saved = st.fe2_position;
            fe2_set_current_statement(statement ? statement : r.statement);
            fe2_diagnose_names_at(kInlineThreadprivate, name, b->name, r.line, r.column);
            st.fe2_position = saved;
            return 1;
        }
    return 0;
}

namespace {

// A module's own variables (not those USE brought in) in order.
template <typename F>
const il::Var* first_module_variable(const il::Pud& module, F wanted) {
    for (const il::Var* v = module.variables; v; v = static_cast<const il::Var*>(v->link))
        if (!(v->flags2 & scan::kVar2NamedConstant) && wanted(*v)) return v;
    return nullptr;
}

}  // namespace

int check_inline_unit(il::Pud& callee, const il::Sed* entry, const void* statement, scan::ProcedureReference& r) {
    const il::Spl* name = entry ? entry->name : callee.name;
    const driver::OptionBlock* o = unit_options(&callee);
    if (!o || o->optimization_level == 0) return refuse(kInlineOptions, name, statement, r);
    if (const driver::OptionBlock* mine = unit_options(caller_of(r)); mine && !inline_options_agree(*o, *mine))
        return refuse(kInlineOptions, name, statement, r);
    if (callee.frame_flags & il::pud_frame::kRecursive) return refuse(kInlineFeatures, name, statement, r);
    // A module: a PRIVATE variable, or one reached through a descriptor.
    int module_refusal = 0;
    if (callee.unit_kind == 7) {
        if (callee.linkage) module_refusal = kInlineModuleDll;
        else if (first_module_variable(callee, [](const il::Var& v) { return (v.flags2 & scan::kVar2Private) != 0; }))
            module_refusal = kInlineModulePrivate;
        else if (first_module_variable(callee,
                                       [](const il::Var& v) { return (v.flags2 & scan::kVar2Allocatable) != 0; }))
            module_refusal = kInlineModuleAllocatable;
        else if (first_module_variable(callee, [](const il::Var& v) { return (v.flags2 & scan::kVar2Pointer) != 0; }))
            module_refusal = kInlineModulePointer;
    }
    if (module_refusal) {
        if (!inline_messages_on()) return 1;
        Fe2UnitState& st = fe2_unit_state();
        const void* saved = st.fe2_position;
        fe2_set_current_statement(statement ? statement : r.statement);
        const il::Spl* called = scan::record_kind(r.callee) == il::kind::kErd
                                    ? static_cast<const ExternalReference*>(r.callee)->name
                                    : name;
        fe2_diagnose_names_at(module_refusal, called, callee.name, r.line, r.column);
        st.fe2_position = saved;
        return 1;
    }
    if (callee.info && (callee.info->flags & scan::kInfoHasOpenMp)) return refuse(kInlineOpenMp, name, statement, r);
    return 0;
}

int find_saved_unit(const il::Spl* name, il::Pud** unit, ExternalReference** copy, const void* statement,
                    scan::ProcedureReference& r) {
    *unit = nullptr;
    // The units of the current group.
    for (il::Pud* u = next_program_unit(nullptr, 0); u; u = next_program_unit(u, 0)) {
        if (u->unit_kind == 0 || is_contained_procedure(*u)) continue;
        if (same_name(u->name, name)) {
            *unit = u;
            return 0;
        }
    }
    // An external procedure compiled before this group, whose body is kept,
    // named by its own name or by one of its ENTRY points'.
    for (const il::KeptUnit& k : il::kept_units()) {
        bool named = same_name(k.original->name, name);
        for (const il::Sed* e = k.original->entries; e && !named; e = static_cast<const il::Sed*>(e->link))
            named = same_name(e->name, name);
        if (named) {
            *unit = k.original;
            return 0;
        }
    }
    (void)copy;
    return refuse(kInlineNotFound, name, statement, r);
}

// ---- module-procedure calls of another group --------------------------------------

ExternalReference* find_module_procedure_reference(const il::Spl* name, const il::Spl* module_name,
                                                   scan::ProcedureReference* call, scan::ActualArgument* argument,
                                                   std::uint16_t unit_kind, const il::Pud& callee,
                                                   const il::Pud& defining_unit) {
    auto* cud = static_cast<il::Cud*>(const_cast<void*>(defining_unit.compile_unit));
    if (!cud || !cud->routine_list) return nullptr;
    const il::Var* result = callee.result;
    ExternalReference* found = nullptr;
    for (il::Record* e = cud->routine_list; e && !found; e = e->link) {
        if (e->kind != il::kind::kErd) continue;
        auto* erd = reinterpret_cast<ExternalReference*>(e);
        if (same_name(erd->name, name) && same_name(erd->module_name, module_name)) found = erd;
    }
    if (!found) {
        found = fe2_arena().make<ExternalReference>(il::kind::kErd);
        found->name = const_cast<il::Spl*>(name);
        found->module_name = const_cast<il::Spl*>(module_name);
        found->procedure_kind = unit_kind;
        found->flags |= kErdDeclaredExternal;
        found->marks |= kErdMarkReferenced;
        found->link = cud->routine_list;
        cud->routine_list = reinterpret_cast<il::Record*>(found);
    }
    if (result) {
        found->type_code = result->type;
        found->type = result->descriptor;
    }
    if (call) {
        call->callee = found;
        if (result) {
            if (result->flags2 & scan::kVar2LengthNotConstant) call->result_marks |= scan::kDfrResultLengthNotConstant;
            if (result->flags2 & scan::kVar2Pointer) call->result_marks |= scan::kDfrResultPointer;
            if (result->flags2 & scan::kVar2Allocatable) call->linkage_marks |= scan::kDfrLinkageAllocatable;
        }
    }
    if (argument) argument->value = found;
    return found;
}

void link_module_procedure_calls(il::Pud& unit, scan::ProcedureReference* references) {
    auto module_procedure = [](const void* p) -> const il::Pud* {
        if (const il::Sed* e = called_entry(p)) p = e->unit;
        if (scan::record_kind(p) != il::kind::kPud) return nullptr;
        const auto* u = static_cast<const il::Pud*>(p);
        return (u->unit_kind == 8 || u->unit_kind == 9) && u->parent ? u : nullptr;
    };
    auto name_of = [](const void* p) -> const il::Spl* {
        if (scan::record_kind(p) == il::kind::kSed) return static_cast<const il::Sed*>(p)->name;
        return static_cast<const il::Pud*>(p)->name;
    };
    for (scan::ProcedureReference* r = references; r; r = r->next) {
        if (r->calling_unit != &unit) continue;
        if (const il::Pud* m = module_procedure(r->callee))
            find_module_procedure_reference(name_of(r->callee), m->parent->name, r, nullptr, m->unit_kind, *m,
                                            *m->parent);
        for (scan::ActualArgument* a = r->arguments ? r->arguments->first : nullptr; a; a = a->next)
            if (const il::Pud* m = a->value ? module_procedure(a->value) : nullptr)
                find_module_procedure_reference(name_of(a->value), m->parent->name, nullptr, a, m->unit_kind, *m,
                                                *m->parent);
    }
}

// ---- the selection ----------------------------------------------------------------------

void select_inline_candidates() {
    FrontEndState& f = front_end_state();
    il::Pud* head = f.current_unit;
    if (!head) return;
    select_inline_candidates(*head, f.procedure_references);
}

void select_inline_candidates(il::Pud& head, scan::ProcedureReference* references) {
    const driver::OptionBlock* o = unit_options(&head);
    if (!o || o->inline_switch != 1) return;
    Selection s;
    s.head = &head;
    s.calls = calls_in_order(references);
    struct Restore {
        scan::ProcedureReference* saved = selection_references();
        ~Restore() { selection_references() = saved; }
    } restore;
    selection_references() = references;
    if (!o->inline_names) {
        // External procedures first, then the contained ones.
        // (An ENTRY called through a reference is the internal pass's, when it runs.)
        if (o->inline_external)
            for (scan::ProcedureReference* r : s.calls)
                if (ExternalReference* erd = called_reference(*r); erd && !(o->inline_internal && reference_entry(*r)))
                    s.external_call(*r, *erd, false);
        if (o->inline_internal)
            for (scan::ProcedureReference* r : s.calls) s.internal_call(*r, false);
        return;
    }
    for (const driver::OptionNameNode* n = o->inline_names; n; n = n->next) {
        char buffer[kNameBuffer];
        const std::size_t length = std::min<std::size_t>(n->length, kNameBuffer - 1);
        std::memcpy(buffer, n->text, length);
        buffer[length] = '\0';
        const char* dot = static_cast<const char*>(std::memchr(buffer, '.', length));
        if (dot && same_name(head.name, buffer, static_cast<std::size_t>(dot - buffer))) {
            for (scan::ProcedureReference* r : s.calls) {
                const il::Sed* e = reference_entry(*r);
                const void* target = e ? static_cast<const void*>(e->unit) : r->callee;
                if (scan::record_kind(target) != il::kind::kPud) continue;
                const auto& callee = *static_cast<const il::Pud*>(target);
                if (!is_contained_procedure(callee)) continue;
                // An ENTRY is named by its own name.
                if (!names_contained(e ? e->name : callee.name, callee.parent, buffer, length)) continue;
                if (e) s.entry_refused(*e, *r);
                else s.internal_call(*r, true);
            }
            continue;
        }
        for (scan::ProcedureReference* r : s.calls) {
            ExternalReference* erd = called_reference(*r);
            if (erd && same_name(erd->name, buffer, length)) s.external_call(*r, *erd, true);
        }
    }
}

// ---- groups kept for cross-unit expansion ---------------------------------------------

namespace {

struct KeptGroup {
    std::string name;
    std::uint8_t kind;
};

std::vector<KeptGroup>& kept_groups() {
    static std::vector<KeptGroup> list;
    return list;
}

}  // namespace

KeepService& inline_keep_service() {
    static KeepService service = nullptr;
    return service;
}

int keep_in_own_list(const char* name, const std::vector<std::string>& entries, const KeepRecord& record,
                     std::uint8_t unit_kind) {
    (void)entries;
    (void)record;
    for (const KeptGroup& g : kept_groups())
        if (g.kind == unit_kind && strcasecmp(g.name.c_str(), name) == 0) return kKeepAnswerAlreadyKept;
    kept_groups().push_back({name, unit_kind});
    return kKeepAnswerKept;
}

void clear_kept_groups() { kept_groups().clear(); }

void keep_group_for_inlining() {
    il::Cud* group = compile_group();
    il::Pud* head = group ? group->first_unit : front_end_state().current_unit;
    if (!head || !head->name) return;
    front_end_state().current_unit = head;
    char name[kKeepNameBuffer] = {};
    std::memcpy(name, head->name->text(), std::min<std::size_t>(head->name->length, kKeepNameBuffer - 1));
    std::uint32_t count = 0;
    for (const il::Record* e = reinterpret_cast<const il::Record*>(head->entries); e; e = e->link) ++count;
    Fe2UnitState& s = fe2_unit_state();
    if (count + 4 > kEntryTableLimit) {
        const void* saved = s.fe2_position;
        s.fe2_position = nullptr;
        fe2_diagnose_entity(2531, nullptr);
        s.fe2_position = saved;
        return;
    }
    std::vector<std::string> entries;
    for (const il::Record* e = reinterpret_cast<const il::Record*>(head->entries); e; e = e->link) {
        const il::Spl* n = reinterpret_cast<const il::Sed*>(e)->name;
        if (n) entries.emplace_back(n->text(), n->length);
    }
    KeepRecord record;
    if (driver::g_context) {
        record.reference_area = driver::ctx().areas[kReferenceArea];
        record.statement_area = driver::ctx().areas[1];
    }
    KeepService service = inline_keep_service() ? inline_keep_service() : keep_in_own_list;
    if (service(name, entries, record, head->unit_kind) != kKeepAnswerAlreadyKept) return;
    if (!head->first_statement) return;
    const void* saved = s.fe2_position;
    s.fe2_position = head->first_statement;
    fe2_diagnose_entity(kInlineKeptTwice, head->name);
    s.fe2_position = saved;
}

}  // namespace rzq::sema
