// Array constructors of run-time values: the elements are counted first
// (an implied DO by its trip count, never below zero), a rank-1 temporary
// of that many elements is allocated, and the items are stored into it in
// order, an implied DO's items in a counted loop over its DO variable. A
// nested implied DO whose values are not constants is counted in a loop
// over the DO variables around it, its values computed at each entry.
// Constructors whose counting would evaluate an item or a bound twice
// are collected instead: the run time (rzv_xars) gathers each item's
// values as it is evaluated, and the closed collection is the temporary.
#include "lower/call_checks.h"
#include "lower/call_descriptors.h"
#include "lower/loop_parameters.h"
#include "lower/array_constructors.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "front/const/init_expression.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/loop_records.h"
#include "front/scan/unit_statement_items.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/allocation.h"
#include "lower/call_services.h"
#include "lower/designators.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/operators.h"
#include "lower/packed_values.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

using sema::Dad;
using sema::Dae;
using sema::Dao;

Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }
bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t value_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

// While a reference is lowered for its count or length alone: no checks of
// its subscripts or values, none noted as done (the storing pass makes them).
class UncheckedReferences {
public:
    UncheckedReferences()
        : state_(lowering_state()),
          subscripts_(state_.check_subscripts_option),
          undefined_(state_.check_undefined),
          unchecked_(state_.references_unchecked) {
        state_.check_subscripts_option = 0;
        state_.check_undefined = 0;
        state_.references_unchecked = 1;
    }
    ~UncheckedReferences() {
        state_.check_subscripts_option = subscripts_;
        state_.check_undefined = undefined_;
        state_.references_unchecked = unchecked_;
    }
    UncheckedReferences(const UncheckedReferences&) = delete;
    UncheckedReferences& operator=(const UncheckedReferences&) = delete;

private:
    LoweringState& state_;
    std::uint8_t subscripts_, undefined_, unchecked_;
};

// The values an implied DO's loop runs on, computed before the storage is
// sized; again: computed anew each time the loop is entered.
struct LoopValues {
    Record* start;
    Record* stride;
    Record* trip;
    bool again;
};

// A nested implied DO whose start, end or stride is not a constant: an outer
// DO variable may be among their operands.
bool varying_loop(const Dao* d) {
    return !is_cnt(as_record(d->start)) || !is_cnt(as_record(d->end)) || (d->stride && !is_cnt(as_record(d->stride)));
}

// The operand given the byte length it is copied with as a block.
il::Lgs* with_length(Record* operand, Record* bytes) {
    if (!operand || !il::is_lgs_kind(operand->kind)) lowering_error(fe3_error::kOperandForm);
    auto* l = static_cast<il::Lgs*>(operand);
    l->flags |= operand_flag::kHasLength | operand_flag::kAggregate;
    l->fourth.operand = bytes;
    return l;
}

// A new shape or stride list of the rank, its entries to be filled.
front::Szd* new_shape(int rank) {
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = front::Szd{};
    shape->kind = il::kind::kSzd;
    shape->rank = static_cast<std::uint32_t>(rank);
    return shape;
}
front::Sfd* new_strides(int rank) {
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = front::Sfd{};
    strides->kind = il::kind::kSfd;
    strides->rank = static_cast<std::uint32_t>(rank);
    return strides;
}

// The derived type of a constructor's elements: that of its first item
// whose value descriptor names one.
const scan::DerivedTypeDef* constructor_derived_type(const void* const* items, std::uint32_t n) {
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto* r = as_record(items[k]);
        if (r && r->kind == sema::kDaeKind) {
            const auto* e = reinterpret_cast<const Dae*>(r);
            if (e->descriptor && e->descriptor->derived_type)
                return static_cast<const scan::DerivedTypeDef*>(e->descriptor->derived_type);
        } else if (r && r->kind == sema::kDaoKind) {
            const auto* o = reinterpret_cast<const Dao*>(r);
            if (const scan::DerivedTypeDef* t = constructor_derived_type(o->items, o->count)) return t;
        }
    }
    return nullptr;
}

// The constant length of a component reference chain's CHARACTER value:
// its last part's constant substring length, else its component's
// declared length; -1 when not constant.
std::int64_t chain_constant_length(const Dse* chain) {
    const Dse* last = chain;
    while (last->next) last = last->next;
    const Var* c = last->component;
    if (!c || c->kind != il::kind::kVar || c->type != il::type::kChar) return -1;
    if (last->substring) {
        const auto* n = as_record(static_cast<const sema::Dsg*>(last->substring)->constant_length);
        return is_cnt(n) ? value_of(n) : -1;
    }
    const il::Ted* ted = c->descriptor;
    return ted && is_cnt(as_record(ted->size)) ? value_of(as_record(ted->size)) : -1;
}

// The constant length of a CHARACTER item, a concatenation's the sum of
// its operands'; -1 when not constant.
std::int64_t item_length(const void* value) {
    const auto* r = as_record(value);
    if (r && r->kind == kDdyKind) {
        const auto* d = reinterpret_cast<const Ddy*>(r);
        if (d->op != sema::op::kConcat) return -1;
        const std::int64_t a = item_length(d->left), b = item_length(d->right);
        return a < 0 || b < 0 ? -1 : a + b;
    }
    if (r && r->kind == kDseKind) return chain_constant_length(reinterpret_cast<const Dse*>(r));
    const Cnt* n = sema::expression_constant_length(value);
    return n ? front::integer_value(n) : -1;
}

// The element length of a CHARACTER constructor: that of the first item
// whose length is constant (the items' lengths are equal); -1 when none is.
std::int64_t constructor_length(const void* const* items, std::uint32_t n) {
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto* r = as_record(items[k]);
        std::int64_t length = -1;
        if (r && r->kind == sema::kDaeKind) {
            const void* v = reinterpret_cast<const Dae*>(r)->value;
            const auto* inner = as_record(v);
            if (inner && inner->kind == sema::kDadKind)
                length = constructor_length(reinterpret_cast<const Dad*>(inner)->elements,
                                            reinterpret_cast<const Dad*>(inner)->count);
            else
                length = item_length(v);
        } else if (r && r->kind == sema::kDaoKind) {
            const auto* o = reinterpret_cast<const Dao*>(r);
            length = constructor_length(o->items, o->count);
        }
        if (length >= 0) return length;
    }
    return -1;
}

}  // namespace

namespace {

// Whether a function reference under the node (in operands, subscripts,
// substrings, constructor items and arguments) is one the test takes.
template <typename Test>
bool any_reference(const Record* node, int depth, const Test& test) {
    const auto calls_procedure = [&test](const Record* n, int d) { return any_reference(n, d, test); };
    if (!node || depth > 64) return false;
    switch (node->kind) {
        case kDdyKind: {
            const auto* d = reinterpret_cast<const Ddy*>(node);
            return calls_procedure(as_record(d->left), depth + 1) || calls_procedure(as_record(d->right), depth + 1);
        }
        case kDsbKind: {
            const auto* d = reinterpret_cast<const Dsb*>(node);
            return calls_procedure(as_record(d->subscripts), depth + 1) ||
                   calls_procedure(as_record(d->substring), depth + 1);
        }
        case kDseKind:
            for (const auto* p = reinterpret_cast<const Dse*>(node); p; p = p->next)
                if (calls_procedure(as_record(p->subscripts), depth + 1) ||
                    calls_procedure(as_record(p->substring), depth + 1))
                    return true;
            return false;
        case kDsuKind: {
            const auto* l = reinterpret_cast<const Dsu*>(node);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (calls_procedure(as_record(l->slots[i]), depth + 1)) return true;
            return false;
        }
        case sema::kDsgKind: {  // a substring's bounds
            const auto* g = reinterpret_cast<const sema::Dsg*>(node);
            return calls_procedure(as_record(g->start), depth + 1) || calls_procedure(as_record(g->end), depth + 1);
        }
        case kDasKind: {
            const auto* t = reinterpret_cast<const Das*>(node);
            return calls_procedure(as_record(t->lower), depth + 1) || calls_procedure(as_record(t->upper), depth + 1) ||
                   calls_procedure(as_record(t->stride), depth + 1);
        }
        case sema::kDadKind: {
            const auto* d = reinterpret_cast<const Dad*>(node);
            for (std::uint32_t k = 0; k < d->count; ++k)
                if (calls_procedure(as_record(d->elements[k]), depth + 1)) return true;
            return false;
        }
        case sema::kDaoKind: {
            const auto* o = reinterpret_cast<const Dao*>(node);
            if (calls_procedure(as_record(o->start), depth + 1) || calls_procedure(as_record(o->end), depth + 1) ||
                calls_procedure(as_record(o->stride), depth + 1))
                return true;
            for (std::uint32_t k = 0; k < o->count; ++k)
                if (calls_procedure(as_record(o->items[k]), depth + 1)) return true;
            return false;
        }
        case sema::kDaeKind:
            return calls_procedure(as_record(reinterpret_cast<const Dae*>(node)->value), depth + 1);
        case sema::kDtsKind:  // a structure constructor: its component values
            for (const sema::Dte* e = reinterpret_cast<const sema::Dts*>(node)->values; e; e = e->next)
                if (calls_procedure(as_record(e->value), depth + 1)) return true;
            return false;
        case fe3_kind::kFunctionReference: {
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(node);
            if (test(*f)) return true;
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                if (calls_procedure(as_record(a->value), depth + 1)) return true;
            return false;
        }
        default:
            return false;
    }
}

// A reference with an array argument (a reduction of `v(i, :) > 0`): its
// arguments' temporaries are made where the reference is lowered.
bool array_argument(const scan::ProcedureReference& f) {
    for (const scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next)
        if (const auto* d = static_cast<const sema::Dco*>(a->descriptor); d && d->shape) return true;
    return false;
}

// An implied DO's item (at any depth) with such a reference: the items
// are lowered in a block of their own, so that those temporaries are
// filled in the loop, from each trip's values.
bool loop_items_take_arrays(const void* const* items, std::uint32_t n, bool in_loop) {
    for (std::uint32_t k = 0; k < n; ++k) {
        const Record* r = as_record(items[k]);
        if (r && r->kind == sema::kDaoKind) {
            const auto* o = reinterpret_cast<const Dao*>(r);
            if (loop_items_take_arrays(o->items, o->count, true)) return true;
        } else if (r && r->kind == sema::kDaeKind) {
            const Record* value = as_record(reinterpret_cast<const Dae*>(r)->value);
            if (value && value->kind == sema::kDadKind) {
                const auto* inner = reinterpret_cast<const Dad*>(value);
                if (loop_items_take_arrays(inner->elements, inner->count, in_loop)) return true;
            } else if (in_loop && any_reference(value, 0, array_argument)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The item calls a procedure other than an intrinsic one: lowering it
// twice would repeat what the call does.
bool calls_procedure(const Record* node, int depth) {
    return any_reference(node, depth, [](const scan::ProcedureReference& f) { return f.procedure_class != 1; });
}

namespace {

// A variable, a subscripted reference or a component reference: lowering
// it again reads the same elements.
bool is_designator(const Record* r) {
    return r && (r->kind == il::kind::kVar || r->kind == kDsbKind || r->kind == kDseKind);
}

// The first value item in element order, with the implied DOs around it
// (outermost first); null when there is none.
const Dae* first_value_item(const void* const* items, std::uint32_t n, std::vector<const Dao*>& loops) {
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto* r = as_record(items[k]);
        if (r && r->kind == sema::kDaeKind) {
            const auto* e = reinterpret_cast<const Dae*>(r);
            const auto* inner = as_record(e->value);
            if (!inner || inner->kind != sema::kDadKind) return e;
            const auto* d = reinterpret_cast<const Dad*>(inner);
            if (const Dae* found = first_value_item(d->elements, d->count, loops)) return found;
        } else if (r && r->kind == sema::kDaoKind) {
            const auto* o = reinterpret_cast<const Dao*>(r);
            loops.push_back(o);
            if (const Dae* found = first_value_item(o->items, o->count, loops)) return found;
            loops.pop_back();
        }
    }
    return nullptr;
}

// Whether the value may read one of the DO variables (or a value a call
// gives): a CHARACTER item whose length may change from trip to trip.
bool reads_loop_variable(const Record* node, const std::vector<const Var*>& loops, int depth) {
    if (!node || depth > 64) return depth > 64;
    const auto reads = [&](const void* n) { return reads_loop_variable(as_record(n), loops, depth + 1); };
    switch (node->kind) {
        case il::kind::kCnt: return false;
        case il::kind::kVar:
            return std::find(loops.begin(), loops.end(), static_cast<const Var*>(node)) != loops.end();
        case kDdyKind: {
            const auto* d = reinterpret_cast<const Ddy*>(node);
            return reads(d->left) || reads(d->right);
        }
        case kDsbKind: {
            const auto* d = reinterpret_cast<const Dsb*>(node);
            return reads(d->subscripts) || reads(d->substring);
        }
        case kDseKind:
            for (const auto* p = reinterpret_cast<const Dse*>(node); p; p = p->next)
                if (reads(p->subscripts) || reads(p->substring)) return true;
            return false;
        case kDsuKind: {
            const auto* l = reinterpret_cast<const Dsu*>(node);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (reads(l->slots[i])) return true;
            return false;
        }
        case sema::kDsgKind: {
            const auto* g = reinterpret_cast<const sema::Dsg*>(node);
            return reads(g->start) || reads(g->end);
        }
        case kDasKind: {
            const auto* t = reinterpret_cast<const Das*>(node);
            return reads(t->lower) || reads(t->upper) || reads(t->stride);
        }
        default: return true;
    }
}

// Counts a CHARACTER constructor's item slots and notes an item of no
// constant length; an implied DO's item of a length that may change from
// trip to trip counts as two slots.
void count_length_slots(const void* const* items, std::uint32_t n, std::vector<const Var*>& loops, int& slots,
                        bool& varying) {
    for (std::uint32_t k = 0; k < n && !(slots >= 2 && varying); ++k) {
        const auto* r = as_record(items[k]);
        if (r && r->kind == sema::kDaeKind) {
            const void* v = reinterpret_cast<const Dae*>(r)->value;
            const auto* inner = as_record(v);
            if (inner && inner->kind == sema::kDadKind) {
                const auto* d = reinterpret_cast<const Dad*>(inner);
                count_length_slots(d->elements, d->count, loops, slots, varying);
                continue;
            }
            ++slots;
            if (item_length(v) >= 0) continue;
            varying = true;
            if (!loops.empty() && reads_loop_variable(inner, loops, 0)) ++slots;
        } else if (r && r->kind == sema::kDaoKind) {
            const auto* o = reinterpret_cast<const Dao*>(r);
            loops.push_back(o->temporary);
            count_length_slots(o->items, o->count, loops, slots, varying);
            loops.pop_back();
        }
    }
}

// Items of a CHARACTER constructor whose lengths may differ at run time:
// collected, the run time refusing a length other than the first's (1006).
bool lengths_may_differ(const void* const* items, std::uint32_t n) {
    std::vector<const Var*> loops;
    int slots = 0;
    bool varying = false;
    count_length_slots(items, n, loops, slots, varying);
    return slots >= 2 && varying;
}

// The element count can be computed before the items are stored, as the
// counted method of the managed target needs: scalar items of a numeric
// or LOGICAL type whose nested implied DOs run between variables or
// constants other than DO variables, calling no procedure.
bool size_is_computable(const void* const* items, std::uint32_t n, std::vector<const Var*>& variables, int depth) {
    auto plain_bound = [&](const void* p) {
        const Record* r = as_record(p);
        if (!r || is_cnt(r)) return true;
        return r->kind == il::kind::kVar &&
               std::find(variables.begin(), variables.end(), static_cast<const Var*>(r)) == variables.end();
    };
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto* r = as_record(items[k]);
        if (r && r->kind == sema::kDaeKind) {
            const auto* e = reinterpret_cast<const Dae*>(r);
            const auto* inner = as_record(e->value);
            if (inner && inner->kind == sema::kDadKind) {
                const auto* d = reinterpret_cast<const Dad*>(inner);
                if (!size_is_computable(d->elements, d->count, variables, depth)) return false;
                continue;
            }
            if ((e->descriptor && e->descriptor->shape) || (depth > 0 && calls_procedure(inner, 0))) return false;
        } else if (r && r->kind == sema::kDaoKind) {
            const auto* o = reinterpret_cast<const Dao*>(r);
            if (depth > 0 && (!plain_bound(o->start) || !plain_bound(o->end) || !plain_bound(o->stride))) return false;
            variables.push_back(o->temporary);
            const bool computable = size_is_computable(o->items, o->count, variables, depth + 1);
            variables.pop_back();
            if (!computable) return false;
        } else {
            return false;
        }
    }
    return true;
}

class ConstructorLowering {
public:
    // The element type record: a CHARACTER type's gives its constant
    // length, a derived type's its laid-out size.
    // A derived type owning storage: the temporary owns its elements'.
    ConstructorLowering(const Dad* node, int type, const il::Ted* element_type,
                        const scan::DerivedTypeDef* owning = nullptr)
        : node_(node), type_(type), element_type_(element_type), owning_(owning) {}

    // Built in blocks apart from the code that reads the items: a shape
    // comparison is emitted by emit_later_check, where the items are read.
    // record_later: the blocks go before the statement's shape record is
    // pushed, so that the first operand's record waits too.
    void compare_later(bool record_later) {
        compare_later_ = true;
        record_later_ = record_later;
    }
    void emit_later_check(LoweringRequest* request) {
        if (later_shape_ && request) emit_shape_check(request, later_shape_, nullptr, true, true);
        later_shape_ = nullptr;
    }

    Record* run(LoweringRequest* request) {
        LoweringState& s = lowering_state();
        if (developer_digit(2) || needs_collection(node_->elements, node_->count, 0) || length_from_items() ||
            (type_ == il::type::kChar && lengths_may_differ(node_->elements, node_->count)))
            return collect(request);
        Record* count = count_items(node_->elements, node_->count, 0);
        if (!is_cnt(count)) {
            Var* kept = new_scalar_temporary(s.address_type);
            emit_move_into(kept, count);
            count = kept;
        }
        if (!element_type_) element_type_ = get_type_record(type_, run_time_length(), 1);
        temporary_ = make_allocated_vector(element_type_, count, &address_);
        if (owning_) {
            // Its element count for the release of what the elements own
            // after the statement.
            give_structure_type(temporary_, owning_);
            emit_il_store(0, descriptor_word(temporary_->companion, rzv::storage::word_element_count), count, nullptr);
            queue_component_release(temporary_);
        }
        size_ = element_length_operand(temporary_);
        offset_ = new_address_temporary();
        emit_move_into(offset_, address_constant(0));
        store_items(node_->elements, node_->count);
        il::Lgs* whole = whole_operand();
        if (request) describe(*request, count);
        if (il::is_complex_type(type_)) return complex_parts(whole, type_);
        return whole;
    }

private:
    // The whole filled temporary as an operand of the constructor's type.
    il::Lgs* whole_operand() {
        il::Lgs* whole = nullptr;
        make_operand(&whole, il::kind::kExd, temporary_);
        whole->second = address_;
        whole->type = static_cast<std::uint8_t>(type_);
        whole->flags |= operand_flag::kWholeArray;
        if (block_length()) with_length(whole, block_length());
        return whole;
    }

    // An array item whose element count only its evaluation gives, inside
    // an implied DO (or of a type whose elements own storage): the counted
    // method would evaluate it twice.
    bool needs_collection(const void* const* items, std::uint32_t n, int depth) const {
        for (std::uint32_t k = 0; k < n; ++k) {
            const auto* r = as_record(items[k]);
            if (r && r->kind == sema::kDaeKind) {
                const auto* e = reinterpret_cast<const Dae*>(r);
                if (const Dad* inner = nested_constructor(e)) {
                    if (needs_collection(inner->elements, inner->count, depth)) return true;
                    continue;
                }
                const sema::Dys* shape = e->descriptor ? e->descriptor->shape : nullptr;
                if (!shape || is_cnt(as_record(shape->element_count)) || (depth == 0 && !owning_)) continue;
                const Record* value = as_record(e->value);
                // A section whose subscripts call a procedure: counting it
                // would make the calls again.
                if (is_designator(value)) {
                    if (calls_procedure(value, 0)) return true;
                    continue;
                }
                if (!counted_ahead(value, depth > 0, 0)) return true;
            } else if (r && r->kind == sema::kDaoKind) {
                const auto* d = reinterpret_cast<const Dao*>(r);
                // A nested loop's bounds that call a procedure: computed once
                // per entry, not again for storing.
                if (depth > 0 && (calls_procedure(as_record(d->start), 0) || calls_procedure(as_record(d->end), 0) ||
                                  calls_procedure(as_record(d->stride), 0)))
                    return true;
                if (needs_collection(d->items, d->count, depth + 1)) return true;
            }
        }
        return false;
    }

    // A CHARACTER constructor of no constant length whose first item's
    // length value_length cannot give without calling a procedure: the
    // length is had from the items as they are collected.
    bool length_from_items() const {
        if (type_ != il::type::kChar || element_type_) return false;
        std::vector<const Dao*> around;
        const Dae* first = first_value_item(node_->elements, node_->count, around);
        return first && !length_ahead(as_record(first->value), first->descriptor);
    }
    static bool length_ahead(const Record* value, const sema::Dco* descriptor) {
        if (value && value->kind == scan::kProcedureReferenceKind) {
            const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(value);
            if (reference_call_form(f) == call_form::kUserFunction && character_function_reference(f)) return true;
        }
        if (value && value->kind == kDdyKind && calls_procedure(value, 0)) {
            const auto* d = reinterpret_cast<const Ddy*>(value);
            if (d->op == sema::op::kConcat && !(descriptor && descriptor->shape))
                return length_ahead(as_record(d->left), nullptr) && length_ahead(as_record(d->right), nullptr);
        }
        return !calls_procedure(value, 0);
    }

    // Whether item_count finds the value's element count without
    // evaluating it (as user_result_count and operand_count do); in a
    // loop: without lowering an intrinsic function's arguments too (their
    // array operations would go before the loop).
    static bool counted_ahead(const Record* node, bool in_loop, int depth) {
        if (!node || depth > 64) return false;
        if (node->kind == il::kind::kVar) return is_array_entity(static_cast<const Var*>(node));
        if (node->kind == kDsbKind || node->kind == kDseKind) {
            const sema::Dco* d = reference_descriptor(node);
            return d && d->shape;
        }
        if (node->kind == fe3_kind::kFunctionReference) {
            const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(node);
            if (reference_call_form(f) == call_form::kUserFunction && array_function_reference(f) &&
                !(f.array_reference & scan::kDfrElementalArray) && !descriptor_result(callee_result(f))) {
                bool plain = true;
                for (const scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next)
                    plain = plain && !calls_procedure(as_record(a->value), 0);
                if (plain) return true;
            }
            const auto* result = static_cast<const sema::Dco*>(f.result);
            if (!result || result->kind != sema::kDcoKind || !result->shape) return false;
            const bool elemental = f.procedure_class == 1 ? (f.flags & sema::kDfrElementalArrayResult) != 0
                                                          : (f.array_reference & scan::kDfrElementalArray) != 0;
            for (const scan::ActualArgument* a = f.arguments && elemental ? f.arguments->first : nullptr; a; a = a->next)
                if (counted_ahead(as_record(a->value), in_loop, depth + 1)) return true;
            return !in_loop && f.procedure_class == 1 && !calls_procedure(node, 0);
        }
        if (node->kind != kDdyKind) return false;
        const auto* d = reinterpret_cast<const Ddy*>(node);
        if (!d->descriptor || !d->descriptor->shape) return false;
        return counted_ahead(as_record(d->left), in_loop, depth + 1) ||
               counted_ahead(as_record(d->right), in_loop, depth + 1);
    }

    // The collected method: the run time gathers the items' values as they
    // are evaluated, each exactly once (rzv_xars: open a level, append each
    // item, close it into the result's descriptor).
    Record* collect(LoweringRequest* request) {
        // Within an array statement the items' code stays in the loops (not
        // moved before the statement's region).
        const bool nested = current_region() != nullptr;
        if (nested) nest_lowering_block(1);
        ServiceCall open;
        open.kind = rzv::storage::collect_open;
        emit_service_call(open);
        if (type_ == il::type::kChar && !element_type_) {
            // The length of the items as they are appended (0 for none).
            collected_length_ = new_address_temporary();
            emit_move_into(collected_length_, address_constant(0));
        }
        if (element_type_) make_collected_result();
        collect_items(node_->elements, node_->count, 0);
        if (!element_type_) element_type_ = get_type_record(type_, collected_length_, 1);
        if (!temporary_) make_collected_result();
        ServiceCall finish;
        finish.kind = rzv::storage::collect_finish;
        finish.descriptor = temporary_->companion;
        finish.count_target = new_scalar_temporary(il::type::kI4);
        finish.completed = temporary_;
        finish.element_size_operand = size_;
        address_ = emit_service_call(finish);
        front::Ard* info = front::array_of(temporary_);
        info->uld->bounds[0][0] = address_constant(1);
        Record* count = info->szd->count;
        if (owning_) {
            // Its element count for the release of what the elements own.
            emit_il_store(0, descriptor_word(temporary_->companion, rzv::storage::word_element_count), count, nullptr);
            queue_component_release(temporary_);
        }
        il::Lgs* whole = whole_operand();
        if (request) describe(*request, count);
        if (nested) nest_lowering_block(2);
        if (il::is_complex_type(type_)) return complex_parts(whole, type_);
        return whole;
    }

    // The result whose descriptor receives the collected block, released
    // after the statement as such a block.
    void make_collected_result() {
        temporary_ = make_collected_vector(element_type_);
        if (owning_) give_structure_type(temporary_, owning_);
        size_ = element_length_operand(temporary_);
    }

    void collect_items(const void* const* items, std::uint32_t n, int depth) {
        LoweringState& s = lowering_state();
        for (std::uint32_t k = 0; k < n; ++k) {
            const auto* r = as_record(items[k]);
            if (!r) lowering_error(fe3_error::kOperandForm);
            if (r->kind == sema::kDaeKind) {
                const auto* e = reinterpret_cast<const Dae*>(r);
                if (const Dad* inner = nested_constructor(e)) {
                    collect_items(inner->elements, inner->count, depth);
                    continue;
                }
                append_item(e);
                // What the item's evaluation made goes at each iteration.
                if (depth > 0) {
                    fe3_flush_entity_list(1);
                    fe3_free_pending_temporaries(1);
                }
                continue;
            }
            if (r->kind != sema::kDaoKind) lowering_error(fe3_error::kOperandForm);
            const auto* d = reinterpret_cast<const Dao*>(r);
            // Each bound is evaluated once per entry of its loop.
            const LoopValues v = loop_values(d, false, true);
            CountedLoop loop = open_counted_loop(d->temporary, v.start, v.trip);
            ++s.loop_depth;
            collect_items(d->items, d->count, depth + 1);
            --s.loop_depth;
            close_counted_loop(loop, d->temporary, v.stride);
        }
    }

    // The value's storage for the run time to read: an array function's
    // result, an array expression's temporary, or the designated elements.
    static SectionActual item_storage(const Dae* e) {
        SectionActual a;
        bool described = false;
        Record* value = as_record(e->value);
        if (array_function_actual(value, &a, &described) || lower_array_expression(value, e->descriptor, &a)) return a;
        return lower_array_actual(value);
    }

    // An INTEGER(4) copy of the value, which the run time reads by address.
    static Var* int4_copy(Record* value) {
        Var* v = new_scalar_temporary(il::type::kI4);
        convert_operand(value, il::type::kI4, 0, 0, nullptr, v, nullptr);
        return v;
    }

    // The element length of an item of the constructor's type: a
    // CHARACTER item's own (the run time refuses one that differs).
    Record* item_length_operand(const Dae* e, Record* operand) {
        if (type_ == il::type::kChar) {
            Record* n = nullptr;
            if (operand && il::is_lgs_kind(operand->kind) && (static_cast<il::Lgs*>(operand)->flags & operand_flag::kHasLength))
                n = static_cast<il::Lgs*>(operand)->fourth.operand;
            else if (const std::int64_t known = character_length_of_actual(as_record(e->value)); known >= 0)
                n = address_constant(known);
            else if (element_type_)
                n = element_type_->size;
            if (!n) lowering_error(fe3_error::kNotBuilt);
            if (collected_length_) emit_move_into(collected_length_, n);
            return convert_operand(n, lowering_state().address_type, 0, 0, nullptr, nullptr, nullptr);
        }
        if (type_ == il::type::kStruct) return address_constant(element_type_->size_bytes);
        return address_constant(il::type_property_table[type_].size);
    }

    void append_item(const Dae* e) {
        LoweringState& s = lowering_state();
        ServiceCall add;
        add.kind = rzv::storage::collect_add;
        if (e->descriptor && e->descriptor->shape) {
            SectionActual a = item_storage(e);
            const bool temporary = statement_result(as_record(e->value));
            Record* length = item_length_operand(e, a.first);
            if (owning_ && !temporary) {
                // Elements owning storage get their own copies of it first.
                Record* n = element_count_operand(const_cast<front::Szd*>(a.shape), 1, s.address_type);
                Record* address = nullptr;
                Var* copy = make_allocated_vector(element_type_, n, &address);
                Var* offset = new_address_temporary();
                emit_move_into(offset, address_constant(0));
                auto* at = static_cast<il::Lgs*>(temporary_element(copy, address, offset, type_));
                copy_section_into(a, at, type_, element_type_);
                Var* base = element_base(address, offset);
                copy_allocatable_components(temporary_, base, base, n);
                a.first = temporary_element(copy, address, offset, type_);
                front::Szd* shape = new_shape(1);
                shape->extents[0] = n;
                shape->count = n;
                front::Sfd* strides = new_strides(1);
                strides->multipliers[0] = length;
                a.shape = shape;
                a.strides = strides;
                a.rank = 1;
            }
            front::Szd* shape = new_shape(a.rank);
            front::Sfd* strides = new_strides(a.rank);
            for (int k = 0; k < a.rank; ++k) {
                shape->extents[k] = int4_copy(a.shape->extents[k]);
                strides->multipliers[k] = int4_copy(a.strides->multipliers[k]);
            }
            add.element = a.first;
            add.shape = shape;
            add.per_dimension = reinterpret_cast<Record*>(strides);
            add.element_size_operand = length;
            emit_service_call(add);
            // What a statement's result owns passes to the collected elements.
            if (owning_ && temporary) {
                Record* n = element_count_operand(const_cast<front::Szd*>(a.shape), 1, s.address_type);
                nullify_allocatable_components(temporary_, operand_address(a.first), n);
            }
            return;
        }
        LoweringRequest value{};
        value.source = as_record(e->value);
        value.shape_source = e->descriptor;
        Record* v = lower_data_reference(value);
        // A CHARACTER item's length may still be unknown here (collected).
        if (type_ == il::type::kChar || type_ == il::type::kStruct) {
            Record* item = block_item(e->value, v);
            add.element_size_operand = item_length_operand(e, item);
            if (owning_ && !statement_result(as_record(e->value))) {
                // A copy whose components are the element's own.
                Var* copy = new_scalar_temporary(type_);
                give_structure_type(copy, owning_);
                il::Lgs* to = make_operand(nullptr, il::kind::kAxd, copy);
                to->type = static_cast<std::uint8_t>(type_);
                emit_il_cmove(0, with_length(to, block_length()), item, nullptr, nullptr);
                Record* base = operand_address(make_operand(nullptr, il::kind::kAxd, copy));
                copy_allocatable_components(temporary_, base, base, address_constant(1));
                item = make_operand(nullptr, il::kind::kAxd, copy);
            }
            add.element = item;
            emit_service_call(add);
            if (owning_ && statement_result(as_record(e->value)))
                nullify_allocatable_components(temporary_, operand_address(v), address_constant(1));
            return;
        }
        Var* copy = new_scalar_temporary(type_);
        Record* to = copy;
        if (il::is_complex_type(type_)) {
            il::Lgs* whole = make_operand(nullptr, il::kind::kAxd, copy);
            whole->type = static_cast<std::uint8_t>(type_);
            to = complex_parts(whole, type_);
        }
        convert_operand(v, type_, 0, 0, nullptr, to, nullptr);
        add.element = copy;
        add.element_size_operand = item_length_operand(e, nullptr);
        emit_service_call(add);
    }

    // A value the statement evaluates into storage of its own: a function
    // result other than a POINTER one, a structure constructor.
    static bool statement_result(const Record* r) {
        if (!r) return false;
        if (r->kind == sema::kDtsKind) return true;
        if (r->kind != scan::kProcedureReferenceKind) return false;
        const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(r);
        if (reference_call_form(f) != call_form::kUserFunction) return false;
        const Var* result = callee_result(f);
        return !(result && (result->flags2 & scan::kVar2Pointer));
    }

    Record* arithmetic(int opcode, Record* a, Record* b) {
        const int t = lowering_state().address_type;
        if (is_cnt(a) && is_cnt(b)) {
            std::int64_t x = value_of(a), y = value_of(b);
            std::int64_t v = opcode == opc::kAdd ? x + y : x * y;
            return address_constant(t == il::type::kI4 && v > INT32_MAX ? INT32_MAX : v);
        }
        if (t == il::type::kI4) {
            // Counts of 32-bit addresses are taken in INTEGER(8) and held at
            // the INTEGER(4) limit, so that no sum or product wraps.
            auto wide = [](Record* r) { return convert_operand(r, il::type::kI8, 0, 0, nullptr, nullptr, nullptr); };
            IlTemplate w{};
            w.opcode = static_cast<std::uint16_t>(opcode);
            w.type = static_cast<std::uint8_t>(il::type::kI8);
            w.operand[1] = wide(a);
            w.operand[2] = wide(b);
            return narrowed_count(emit_il(w), t);
        }
        IlTemplate m{};
        m.opcode = static_cast<std::uint16_t>(opcode);
        m.type = static_cast<std::uint8_t>(t);
        m.operand[1] = convert_operand(a, t, 0, 0, nullptr, nullptr, nullptr);
        m.operand[2] = convert_operand(b, t, 0, 0, nullptr, nullptr, nullptr);
        return emit_il(m);
    }

    // The element length of a CHARACTER constructor none of whose items
    // has a constant length: the first item's, its implied DOs' variables
    // at their first values (the items' lengths are equal), never below 0;
    // 0 when there is no item.
    Record* run_time_length() {
        LoweringState& s = lowering_state();
        std::vector<const Dao*> around;
        const Dae* first = first_value_item(node_->elements, node_->count, around);
        Var* length = new_scalar_temporary(s.address_type);
        if (!first) {
            emit_move_into(length, address_constant(0));
            return length;
        }
        for (const Dao* d : around) {
            emit_move_into(d->temporary, loops_.at(d).again ? loop_values(d, true, false).start : loops_.at(d).start);
        }
        // Its references are not read (nor checked): the storing pass
        // reads them, the loops' variables set.
        const std::uint8_t before = std::exchange(s.lengths_from_bounds, std::uint8_t{1});
        Record* n = value_length(as_record(first->value), first->descriptor);
        s.lengths_from_bounds = before;
        return at_least_zero(length, n);
    }

    // The length of a CHARACTER value: a user function's result length
    // (its elements' for an array result) from its declaration and the
    // actual arguments, the function not called for it; a concatenation
    // holding such a reference the sum of its operands' lengths; another
    // value's from a lowering of a copy of it.
    Record* value_length(const Record* value, const sema::Dco* descriptor) {
        if (value && value->kind == scan::kProcedureReferenceKind) {
            const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(value);
            if (reference_call_form(f) == call_form::kUserFunction && character_function_reference(f))
                if (Record* n = character_result_length(f)) return n;
        }
        if (value && value->kind == kDdyKind && calls_procedure(value, 0)) {
            const auto* d = reinterpret_cast<const Ddy*>(value);
            if (d->op == sema::op::kConcat && !(descriptor && descriptor->shape))
                return arithmetic(opc::kAdd, value_length(as_record(d->left), nullptr),
                                  value_length(as_record(d->right), nullptr));
        }
        if (calls_procedure(value, 0)) lowering_error(fe3_error::kNotBuilt);
        // A CHARACTER array or component through vector subscripts: its
        // substring's length, or the entity's or component's (lowering the
        // reference would open the region the subscripts are read in).
        if (Record* n = vector_subscripted_length(value)) return n;
        // Lowering writes into the nodes it lowers: a copy is lowered here.
        LoweringRequest r{};
        r.source = fe3_copy_expression(as_record(value));
        r.shape_source = descriptor;
        if (descriptor && descriptor->shape) r.flags = request_flag::kArray | request_flag::kOperandForm;
        // Unchecked: an implied DO of no iterations has no element whose
        // references the checks could report.
        Record* v = nullptr;
        {
            const UncheckedReferences unchecked;
            v = lower_data_reference(r);
        }
        Record* n = nullptr;
        if (v && il::is_lgs_kind(v->kind) && (static_cast<il::Lgs*>(v)->flags & operand_flag::kHasLength))
            n = static_cast<il::Lgs*>(v)->fourth.operand;
        else if (const std::int64_t known = character_length_of_actual(as_record(value)); known > 0)
            n = address_constant(known);
        if (!n) lowering_error(fe3_error::kNotBuilt);
        return n;
    }

    // length := MAX(n, 0) (address size).
    static Record* at_least_zero(Var* length, Record* n) {
        const int type = lowering_state().address_type;
        IlTemplate m{};
        m.opcode = opc::kMax;
        m.type = static_cast<std::uint8_t>(type);
        m.operand[0] = length;
        m.operand[1] = convert_operand(n, type, 0, 0, nullptr, nullptr, nullptr);
        m.operand[2] = address_constant(0);
        emit_il(m);
        return length;
    }

    // The number of elements the items give; an implied DO's values are
    // computed here once.
    Record* count_items(const void* const* items, std::uint32_t n, int depth) {
        Record* sum = address_constant(0);
        for (std::uint32_t k = 0; k < n; ++k) {
            const auto* r = as_record(items[k]);
            if (!r) lowering_error(fe3_error::kOperandForm);
            if (r->kind == sema::kDaeKind) {
                const auto* e = reinterpret_cast<const Dae*>(r);
                if (const Dad* inner = nested_constructor(e)) {
                    sum = arithmetic(opc::kAdd, sum, count_items(inner->elements, inner->count, depth));
                    continue;
                }
                sum = arithmetic(opc::kAdd, sum, item_count(e, depth));
                continue;
            }
            if (r->kind != sema::kDaoKind) lowering_error(fe3_error::kOperandForm);
            const auto* d = reinterpret_cast<const Dao*>(r);
            const LoopValues v = loop_values(d, depth > 0 && varying_loop(d), true);
            loops_[d] = v;
            if (counted_in_loop(d->items, d->count)) {
                // Items whose element counts vary: counted in a loop of their own.
                Var* total = new_address_temporary();
                emit_move_into(total, sum);
                CountedLoop loop = open_counted_loop(d->temporary, v.start, v.trip);
                emit_move_into(total, arithmetic(opc::kAdd, total, count_items(d->items, d->count, depth + 1)));
                close_counted_loop(loop, d->temporary, v.stride);
                sum = total;
                continue;
            }
            Record* inner = count_items(d->items, d->count, depth + 1);
            sum = arithmetic(opc::kAdd, sum, arithmetic(opc::kMult, v.trip, inner));
        }
        return sum;
    }

    // The values of the implied DO's loop computed here; check: with the
    // run-time check of a variable stride.
    LoopValues loop_values(const Dao* d, bool again, bool check) {
        const int type = d->temporary->type;
        omp_region_temporary(d->temporary);
        // Computed once more, at the loop's next entry: the bounds lowered afresh.
        if (again) {
            for (const void* p : {d->start, d->end, d->stride}) {
                // A call would be made once more for the storing pass.
                if (calls_procedure(as_record(p), 0)) lowering_error(fe3_error::kNotBuilt);
                forget_held_values(as_record(p));
            }
        }
        LoopValues v{};
        v.again = again;
        v.start = settle_loop_parameter(d->start, type, false);
        Record* end = settle_loop_parameter(d->end, type, false);
        v.stride = d->stride ? settle_loop_parameter(d->stride, type, false) : integer_constant(type, 1);
        if (check && d->stride && v.stride->kind == il::kind::kVar)
            emit_increment_check(static_cast<Var*>(v.stride), named_step(d->stride));
        const int count_type = type == il::type::kI8 ? il::type::kI8 : il::type::kI4;
        if (d->trip_count) {
            std::int64_t t = value_of(as_record(d->trip_count));
            v.trip = integer_constant(count_type, t > 0 ? t : 0);
        } else {
            v.trip = clamped_trip_count(count_type, v.start, end, v.stride);
        }
        return v;
    }

    // An array-valued item's element count: FE2's constant, else its shape
    // lowered now from the array operand that gives it. An item whose
    // size only its evaluation gives (a user function's POINTER or
    // ALLOCATABLE result, an operation on one) is evaluated here once when
    // no implied DO repeats it, and stored from its values.
    Record* item_count(const Dae* e, int depth) {
        const sema::Dys* shape = e->descriptor ? e->descriptor->shape : nullptr;
        if (!shape) return address_constant(1);
        if (is_cnt(as_record(shape->element_count))) return address_constant(value_of(as_record(shape->element_count)));
        const Record* value = as_record(e->value);
        if (Record* n = user_result_count(value)) return n;
        // A section whose subscripts call a procedure, outside implied DOs:
        // lowered once, so that the calls are made once.
        if (is_designator(value) && depth == 0 && !owning_ && calls_procedure(value, 0)) return evaluate_designator(e);
        if (is_designator(value)) return lowered_count(value, e->descriptor);
        if (Record* n = operand_count(value, e->descriptor, 0)) return n;
        if (depth > 0 || owning_) lowering_error(fe3_error::kNotBuilt);
        return evaluate_item(e);
    }

    // The element count of an elementwise value from one of its operands:
    // an array variable or section, a user function's result the caller
    // sizes, or another intrinsic function's result (PACK), computed once
    // to be counted (storing the item computes it again); null when no
    // operand gives it without calling a user function.
    static Record* operand_count(const Record* node, const sema::Dco* descriptor, int depth) {
        if (!node || depth > 64) return nullptr;
        if (node->kind == il::kind::kVar)
            return is_array_entity(static_cast<const Var*>(node)) ? lowered_count(fe3_copy_expression(as_record(node)), descriptor)
                                                                  : nullptr;
        if (node->kind == kDsbKind || node->kind == kDseKind) {
            const sema::Dco* d = reference_descriptor(node);
            if (!d || !d->shape) return nullptr;
            return lowered_count(fe3_copy_expression(as_record(node)), d);
        }
        if (node->kind == fe3_kind::kFunctionReference) {
            if (Record* n = user_result_count(node)) return n;
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(node);
            const auto* result = static_cast<const sema::Dco*>(f->result);
            if (!result || result->kind != sema::kDcoKind || !result->shape) return nullptr;
            const bool elemental = f->procedure_class == 1 ? (f->flags & sema::kDfrElementalArrayResult) != 0
                                                           : (f->array_reference & scan::kDfrElementalArray) != 0;
            // An elemental reference: the shape of its array arguments.
            for (const scan::ActualArgument* a = f->arguments && elemental ? f->arguments->first : nullptr; a; a = a->next)
                if (Record* n = operand_count(as_record(a->value), result, depth + 1)) return n;
            if (f->procedure_class != 1 || calls_procedure(node, 0)) return nullptr;
            return lowered_count(fe3_copy_expression(as_record(node)), result);
        }
        if (node->kind != kDdyKind) return nullptr;
        const auto* d = reinterpret_cast<const Ddy*>(node);
        if (!d->descriptor || !d->descriptor->shape) return nullptr;
        for (const void* operand : {d->left, d->right})
            if (Record* n = operand_count(as_record(operand), d->descriptor, depth + 1)) return n;
        return nullptr;
    }

    // The item evaluated into storage of its own (a function's result, or
    // an array temporary of the expression's values), kept for the
    // storing pass; answers its element count.
    Record* evaluate_item(const Dae* e) {
        Evaluated kept{};
        bool described = false;
        Record* value = as_record(e->value);
        if (!array_function_actual(value, &kept.section, &described) &&
            !lower_array_expression(value, e->descriptor, &kept.section))
            lowering_error(fe3_error::kNotBuilt);
        return keep(e, kept);
    }

    // A section whose subscripts call a procedure, lowered once here (its
    // first element, shape and strides; a vector subscript's values in a
    // temporary of their own) and copied from there when stored.
    Record* evaluate_designator(const Dae* e) {
        Evaluated kept{};
        Record* value = as_record(e->value);
        kept.section = is_vector_subscripted(value) ? lower_section_actual(value, e->descriptor) : lower_array_actual(value);
        return keep(e, kept);
    }

    // An item's section kept for its stores, and its element count (the
    // record kind is declared below).
    template <class Kept>
    Record* keep(const Dae* e, Kept kept) {
        if (il::is_complex_type(type_)) {
            // A COMPLEX element is copied as its two parts.
            il::Lgs* first = copy_operand(static_cast<const il::Lgs*>(kept.section.first));
            first->type = static_cast<std::uint8_t>(type_ - il::type::kC8 + il::type::kR4);
            kept.section.first = first;
        }
        kept.count = element_count_operand(const_cast<front::Szd*>(kept.section.shape), 1, lowering_state().address_type);
        evaluated_[e] = kept;
        return kept.count;
    }

    // A user function's array result that the caller sizes: its element
    // count from the bounds over the actuals, the function not called for
    // it; null for any other value.
    static Record* user_result_count(const Record* value) {
        if (!value || value->kind != fe3_kind::kFunctionReference) return nullptr;
        const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(value);
        if (reference_call_form(f) != call_form::kUserFunction || !array_function_reference(f) ||
            (f.array_reference & scan::kDfrElementalArray) || descriptor_result(callee_result(f)))
            return nullptr;
        for (const scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next)
            if (calls_procedure(as_record(a->value), 0)) return nullptr;
        forget_held_values(value);
        std::int64_t count = 0;
        bool from_actuals = false;
        front::Szd* shape = caller_result_shape(f, &count, &from_actuals);
        if (!shape) return nullptr;
        return element_count_operand(shape, 1, lowering_state().address_type);
    }

    // The element count of an array value, from its lowering's shape.
    static Record* lowered_count(const Record* value, const sema::Dco* descriptor) {
        forget_held_values(value);
        LoweringRequest r{};
        r.flags = request_flag::kArray | request_flag::kOperandForm;
        r.source = as_record(value);
        r.shape_source = descriptor;
        const bool open_before = inside_open_region();
        // Unchecked: the storing pass checks the same references.
        {
            const UncheckedReferences unchecked;
            lower_data_reference(r);
        }
        if (!r.shape) lowering_error(fe3_error::kNotBuilt);
        // Vector subscripts open the region they are read in; the count
        // reads none of them.
        if (!open_before && inside_open_region()) {
            close_array_region(0);
            // The lowering's region context, which stayed while the region was open.
            pop_array_region(2);
        }
        return element_count_operand(reinterpret_cast<front::Szd*>(r.shape), 1, lowering_state().address_type);
    }

    // A constructor as an item: its items are the outer constructor's.
    static const Dad* nested_constructor(const Dae* e) {
        const Record* v = as_record(e->value);
        return v && v->kind == sema::kDadKind ? reinterpret_cast<const Dad*>(v) : nullptr;
    }

    // Items with an array-valued item whose element count is not constant,
    // or with an implied DO whose values vary.
    static bool counted_in_loop(const void* const* items, std::uint32_t n) {
        for (std::uint32_t k = 0; k < n; ++k) {
            const auto* r = as_record(items[k]);
            if (r && r->kind == sema::kDaeKind) {
                const auto* e = reinterpret_cast<const Dae*>(r);
                if (const Dad* inner = nested_constructor(e)) {
                    if (counted_in_loop(inner->elements, inner->count)) return true;
                    continue;
                }
                const sema::Dys* shape = e->descriptor ? e->descriptor->shape : nullptr;
                if (shape && !is_cnt(as_record(shape->element_count))) return true;
            } else if (r && r->kind == sema::kDaoKind) {
                const auto* d = reinterpret_cast<const Dao*>(r);
                if (varying_loop(d) || counted_in_loop(d->items, d->count)) return true;
            }
        }
        return false;
    }

    Record* element() {
        Record* e = temporary_element(temporary_, address_, offset_, type_);
        return il::is_complex_type(type_) ? complex_parts(static_cast<il::Lgs*>(e), type_) : e;
    }

    // The bytes of a CHARACTER or derived-type element, copied as a block;
    // null for the other types.
    Record* block_length() const {
        if (type_ == il::type::kChar) return element_type_->size;
        if (type_ == il::type::kStruct) return address_constant(element_type_->size_bytes);
        return nullptr;
    }

    // A block item's operand with its own length: a CHARACTER item's (the
    // constructor's element length pads or truncates it), a derived one's
    // the type's size.
    Record* block_item(const void* node, Record* v) {
        if (!v || !il::is_lgs_kind(v->kind)) lowering_error(fe3_error::kNotBuilt);
        auto* l = static_cast<il::Lgs*>(v);
        if (type_ == il::type::kStruct) return with_length(l, block_length());
        if (l->flags & operand_flag::kHasLength) return l;
        const std::int64_t n = character_length_of_actual(as_record(node));
        if (n < 0) lowering_error(fe3_error::kNotBuilt);
        return with_length(l, address_constant(n));
    }

    // Within an implied DO, what an item's (or an inner loop's bounds')
    // evaluation made goes at each iteration.
    static void release_iteration(int depth) {
        if (depth == 0) return;
        fe3_flush_entity_list(1);
        fe3_free_pending_temporaries(1);
    }

    void store_items(const void* const* items, std::uint32_t n, int depth = 0) {
        LoweringState& s = lowering_state();
        for (std::uint32_t k = 0; k < n; ++k) {
            const auto* r = as_record(items[k]);
            if (r->kind == sema::kDaeKind) {
                const auto* e = reinterpret_cast<const Dae*>(r);
                if (const Dad* inner = nested_constructor(e)) {
                    store_items(inner->elements, inner->count, depth);
                    continue;
                }
                store_item(e);
                release_iteration(depth);
                continue;
            }
            const auto* d = reinterpret_cast<const Dao*>(r);
            LoopValues v = loops_.at(d);
            if (v.again) v = loop_values(d, true, false);
            CountedLoop loop = open_counted_loop(d->temporary, v.start, v.trip);
            ++s.loop_depth;
            store_items(d->items, d->count, depth + 1);
            --s.loop_depth;
            close_counted_loop(loop, d->temporary, v.stride);
            release_iteration(depth);
        }
    }

    void store_item(const Dae* e) {
        if (auto kept = evaluated_.find(e); kept != evaluated_.end()) {
            auto* at = static_cast<il::Lgs*>(temporary_element(temporary_, address_, offset_, type_));
            copy_section_into(kept->second.section, at, type_, element_type_);
            add_to(offset_, arithmetic(opc::kMult, kept->second.count, size_));
            return;
        }
        if (e->descriptor && e->descriptor->shape) {
            // An array item's elements in array element order.
            Var* base = element_base(address_, offset_);
            Record* shape = store_packed_value(e->value, e->descriptor, temporary_, base, type_, block_length());
            Record* n = element_count_operand(reinterpret_cast<front::Szd*>(shape), 1, lowering_state().address_type);
            // The copied elements get storage of their own.
            if (owning_) copy_allocatable_components(temporary_, base, base, n);
            add_to(offset_, arithmetic(opc::kMult, n, size_));
            return;
        }
        // A structure constructor's regions (its array components)
        // run where it is stored, inside the implied DOs that give
        // their values.
        const bool structure = as_record(e->value) && as_record(e->value)->kind == sema::kDtsKind;
        if (structure) {
            keep_regions_in_place();
            pop_array_region(1);
        }
        LoweringRequest value{};
        value.source = as_record(e->value);
        value.shape_source = e->descriptor;
        Record* v = lower_data_reference(value);
        if (structure) pop_array_region(2);
        Record* from = owning_ ? operand_address(v) : nullptr;
        if (block_length()) emit_il_cmove(0, with_length(element(), block_length()), block_item(e->value, v), nullptr, nullptr);
        else convert_operand(v, type_, 0, 0, nullptr, element(), nullptr);
        if (owning_) take_components(e->value, from);
        add_to(offset_, size_);
    }

    // After a scalar item's bytes are copied into its element: what a
    // function result or a structure constructor owns passes to the element
    // (the item's temporary, whose components go after the statement, is
    // left with none: a reference inside an implied DO fills it again), and
    // another item's components are copied for the element.
    void take_components(const void* item, Record* from) {
        const Record* r = as_record(item);
        const bool statement_temporary =
            r && (r->kind == sema::kDtsKind ||
                  (r->kind == scan::kProcedureReferenceKind &&
                   result_through_address(*reinterpret_cast<const scan::ProcedureReference*>(r))));
        if (statement_temporary) {
            nullify_allocatable_components(temporary_, from, address_constant(1));
            return;
        }
        Record* to = element_base(address_, offset_);
        copy_allocatable_components(temporary_, to, to, address_constant(1));
    }

    // The temporary's shape and strides for the array operations that read
    // it; under -He its extent against the request's other operands.
    void describe(LoweringRequest& request, Record* count) {
        front::Sfd* strides = new_strides(1);
        strides->multipliers[0] = size_;
        request.strides = materialize_operand_list(reinterpret_cast<Record*>(strides), 16);
        if (request.rank > 0 && !shape_checks_on()) return;
        front::Szd* shape = new_shape(1);
        shape->extents[0] = count;
        shape->count = count;
        Record* materialized = materialize_shape(reinterpret_cast<Record*>(shape), 16);
        // Code built apart may run before the level's first operand is
        // recorded: the comparison waits for the code that reads the items.
        if (compare_later_ && (record_later_ || shape_first_recorded())) later_shape_ = materialized;
        else emit_shape_check(&request, materialized, nullptr);
        if (request.rank > 0) return;
        request.rank = 1;
        request.shape = materialized;
    }

    const Dad* node_;
    int type_;
    const il::Ted* element_type_;
    bool compare_later_ = false;
    bool record_later_ = false;
    Record* later_shape_ = nullptr;
    std::unordered_map<const Dao*, LoopValues> loops_;
    // Items evaluated while counting: their storage and element counts.
    struct Evaluated {
        SectionActual section;
        Record* count;
    };
    std::unordered_map<const Dae*, Evaluated> evaluated_;
    Var* temporary_ = nullptr;
    Record* address_ = nullptr;
    Var* offset_ = nullptr;
    Record* size_ = nullptr;
    const scan::DerivedTypeDef* owning_;
    Var* collected_length_ = nullptr;
};

}  // namespace

void refuse_managed_constructors(const void* expression) {
    const Record* node = as_record(expression);
    if (!node) return;
    if (node->kind == sema::kDadKind) {
        // The managed target has no collection of the items at run time.
        const auto* d = reinterpret_cast<const Dad*>(node);
        std::vector<const Var*> variables;
        const bool counted = d->type != il::type::kChar && d->type != il::type::kNchar && d->type != il::type::kStruct &&
                             size_is_computable(d->elements, d->count, variables, 0);
        lowering_error(counted ? fe3_error::kNotBuilt : fe3_error::kManagedCollected);
    }
    if (node->kind == kDdyKind) {
        const auto* d = reinterpret_cast<const Ddy*>(node);
        refuse_managed_constructors(d->left);
        refuse_managed_constructors(d->right);
    } else if (node->kind == scan::kProcedureReferenceKind) {
        const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(node);
        for (const scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next)
            refuse_managed_constructors(a->value);
    }
}

Record* lower_array_constructor(Record* node, LoweringRequest* request, std::uint8_t* is_array) {
    LoweringState& s = lowering_state();
    const auto* d = reinterpret_cast<const Dad*>(node);
    const int type = d->type;
    if (s.managed_target) refuse_managed_constructors(node);
    // National elements are not built yet.
    if (type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
    // Inside an open region (a target's vector subscript read in it) the
    // loops that build the constructor go before it, in blocks of their
    // own; one met in the open region itself is not built yet.
    BeforeRegion before;
    if (RegionRecord* open = enclosing_open_region()) {
        if (!open_before_region(before, open) && open == current_region()) lowering_error(fe3_error::kNotBuilt);
    } else if (s.insertion_point && statement_values_before(s.insertion_point)) {
        // Values of the statement are held (a scalar operand lowered
        // before the constructor): its loops run at the statement's start.
        open_before_statement(before);
    } else if (loop_items_take_arrays(d->elements, d->count, false)) {
        open_nested_here(before);
    }
    const il::Ted* element_type = nullptr;
    const scan::DerivedTypeDef* owning = nullptr;
    if (type == il::type::kChar) {
        // A length known only at run time is found once the items are counted.
        const std::int64_t length = constructor_length(d->elements, d->count);
        if (length >= 0) element_type = get_type_record(type, integer_constant(il::type::kI4, length), 1);
    } else if (type == il::type::kStruct) {
        const auto* derived = constructor_derived_type(d->elements, d->count);
        if (!derived || !scan::has_laid_out_size(*derived)) lowering_error(fe3_error::kNotBuilt);
        element_type = derived->type;
        if (derived->type_flags & scan::kTypeFlagAllocatableComponent) owning = derived;
    } else {
        element_type = get_type_record(type, nullptr, 4);
    }
    // The items are stored whatever a WHERE's mask: it governs the
    // statement's own region, not the loops that build the constructor.
    Var* const where_mask = s.where_mask;
    s.where_mask = nullptr;
    ConstructorLowering lowering(d, type, element_type, owning);
    if (before_region_open(before)) lowering.compare_later(before.statement);
    Record* operand = lowering.run(request);
    s.where_mask = where_mask;
    if (before_region_open(before)) {
        // Read inside the region, blocks later.
        if (request && request->shape) request->shape = materialize_shape(request->shape, 0);
        if (request && request->strides) request->strides = materialize_operand_list(request->strides, 0);
        if (operand && il::is_lgs_kind(operand->kind) && (static_cast<il::Lgs*>(operand)->flags & operand_flag::kHasLength))
            static_cast<il::Lgs*>(operand)->fourth.operand = settled(static_cast<il::Lgs*>(operand)->fourth.operand);
        close_before_region(before);
        lowering.emit_later_check(request);
    }
    if (is_array) *is_array = 1;
    return operand;
}

Record* array_constructor_length(Record* node) {
    const auto* d = reinterpret_cast<const Dad*>(node);
    if (d->type != il::type::kChar) lowering_error(fe3_error::kNotBuilt);
    if (const std::int64_t n = constructor_length(d->elements, d->count); n >= 0) return address_constant(n);
    // A length known only at run time: the constructor's element length.
    std::uint8_t is_array = 0;
    Record* whole = lower_array_constructor(node, nullptr, &is_array);
    if (!whole || !il::is_lgs_kind(whole->kind) || !(static_cast<il::Lgs*>(whole)->flags & operand_flag::kHasLength))
        lowering_error(fe3_error::kNotBuilt);
    return static_cast<il::Lgs*>(whole)->fourth.operand;
}

namespace {

constexpr std::int64_t kMostExpanded = 50;
// Storage no other name reaches: not a dummy, TARGET, POINTER, ALLOCATABLE
// or equivalenced variable, nor one reached through a descriptor.
bool plain_local(const Var* v) {
    return v->storage_class != il::storage_class::kDummy && !(v->flags & il::var_flag::kTarget) &&
           !(v->flags2 & (scan::kVar2Allocatable | scan::kVar2Pointer | scan::kVar2Equivalenced)) &&
           !entity_descriptor(v) && !is_automatic_object(v);
}

bool expandable_type(int t) {
    return il::is_integer_type(t) || il::is_real_type(t);
}

// A constructor FE2 folded into a constant object: its runs of values,
// each stored into its element of the target.
int expand_constant_object(Var* v, const Var* object, std::int64_t n) {
    if (n < 1 || n > kMostExpanded || object->type != v->type) return 0;
    std::vector<Record*> values;
    for (auto* run = reinterpret_cast<const scan::ValueItem*>(object->value_list); run; run = run->next) {
        Record* value = as_record(run->value);
        const Record* repeat = as_record(run->repeat);
        if (!is_cnt(value) || value->type != v->type || !is_cnt(repeat)) return 0;
        const std::int64_t k = value_of(repeat);
        if (k < 0 || static_cast<std::int64_t>(values.size()) + k > n) return 0;
        values.insert(values.end(), static_cast<std::size_t>(k), value);
    }
    if (static_cast<std::int64_t>(values.size()) != n) return 0;
    const std::int32_t size = element_size_of(v);
    for (std::size_t k = 0; k < values.size(); ++k) {
        il::Lgs* element = make_operand(nullptr, il::kind::kAxd, v);
        element->displacement += static_cast<std::int64_t>(k) * size;
        element->type = v->type;
        convert_operand(values[k], v->type, 0, 0, nullptr, element, nullptr);
    }
    return 1;
}

}  // namespace

int expand_array_constructor(const void* target, const void* source, const sema::Dco* descriptor) {
    const LoweringState& s = lowering_state();
    const Record* left = as_record(target);
    const Record* right = as_record(source);
    if (s.check_mode || s.where_mask || s.forall_nest_current || s.managed_target) return 0;
    const bool folded = right && front::is_array_object(right);
    if (!left || left->kind != il::kind::kVar || !right || (right->kind != sema::kDadKind && !folded)) return 0;
    auto* v = static_cast<Var*>(const_cast<Record*>(left));
    if (!plain_local(v) || !is_array_entity(v) || !expandable_type(v->type)) return 0;
    const auto* shape = descriptor ? descriptor->shape : nullptr;
    if (!shape || shape->rank != 1 || !is_cnt(as_record(shape->extents[0]))) return 0;
    const std::int64_t n = value_of(as_record(shape->extents[0]));
    if (folded) return expand_constant_object(v, static_cast<const Var*>(right), n);
    const auto* d = reinterpret_cast<const Dad*>(right);
    if (n < 1 || n > kMostExpanded || d->count != n) return 0;
    for (std::uint32_t k = 0; k < d->count; ++k) {
        const Record* r = as_record(d->elements[k]);
        if (!r || r->kind != sema::kDaeKind) return 0;
        const auto* e = reinterpret_cast<const Dae*>(r);
        if (!e->descriptor || e->descriptor->shape || e->descriptor->type != v->type) return 0;
        const Record* value = as_record(e->value);
        if (is_cnt(value)) continue;
        if (!value || value->kind != il::kind::kVar) return 0;
        const auto* item = static_cast<const Var*>(value);
        if (item == v || !plain_local(item) || is_array_entity(item)) return 0;
    }
    const std::int32_t size = element_size_of(v);
    for (std::uint32_t k = 0; k < d->count; ++k) {
        const auto* e = reinterpret_cast<const Dae*>(d->elements[k]);
        LoweringRequest value{};
        value.source = as_record(e->value);
        value.shape_source = e->descriptor;
        Record* x = lower_data_reference(value);
        il::Lgs* element = make_operand(nullptr, il::kind::kAxd, v);
        element->displacement += static_cast<std::int64_t>(k) * size;
        element->type = v->type;
        convert_operand(x, v->type, 0, 0, nullptr, element, nullptr);
    }
    return 1;
}

}  // namespace rzq::lower
