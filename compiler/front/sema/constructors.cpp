// Array constructors of the expression pass: the elements and implied DOs
// analysed (the DO variable of an implied DO replaced by a temporary of its
// kind and depth), their agreement in type, length and derived type, and the
// constructor's rank-1 shape.
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/temporaries.h"
#include "front/const/trip_count.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/unit_temporaries.h"
#include "front/sema/loop_records.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

inline constexpr std::uint8_t kComma = 21, kArrayClose = 41, kImpliedEnd = 64, kEndCode = 48;
inline constexpr std::uint32_t kRecordLimit = 16379;
inline constexpr int kTemporaryDepths = 100;

// The implied-DO temporaries by integer kind (INTEGER(1), (2), (4), (8)) and depth.
struct ConstructorTemporaries {
    std::int16_t depth[4];
    il::Var* table[4][kTemporaryDepths];
    const void* unit;  // the unit the table's temporaries belong to
};
ConstructorTemporaries g_temporaries;

struct Position {
    const scan::LineRecord* line;
    int column;
};

void at(int number, const void* entity, const Position& p) { fe2_diagnose_entity_at(number, entity, p.line, p.column); }

int subscript_type() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) ? 4 : 3; }

int type_class(int t) {
    if (t >= 1 && t <= 14) return 1;
    if (t == 15 || t == 16 || t == 25 || t == 26) return 2;
    if (t == 17) return 3;
    if (t == 19) return 4;
    if (t == 18) return 5;
    return 0;
}

int kind_index(int t) { return t >= 1 && t <= 4 ? t - 1 : -1; }

bool integer_value(const void* x, std::int64_t* out) {
    if (scan::record_kind(x) != il::kind::kCnt) return false;
    const auto* c = static_cast<const il::Cnt*>(x);
    if (c->type >= 1 && c->type <= 3) *out = static_cast<std::int32_t>(c->word(0));
    else if (c->type == 4) *out = static_cast<std::int64_t>(c->word_pair());
    else return false;
    return true;
}

const il::Cnt* integer_constant(int type, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return front::make_constant(type, 0, words);
}

il::Var* do_variable_of(const front::Dex* element) {
    const auto* head = static_cast<const front::Dex*>(element->operand);
    const auto* control = head ? static_cast<const scan::ImpliedDoControl*>(head->operand) : nullptr;
    return scan::implied_do_variable(control);
}

const scan::ImpliedDoControl* control_of(const front::Dex* element) {
    const auto* head = static_cast<const front::Dex*>(element->operand);
    return head ? static_cast<const scan::ImpliedDoControl*>(head->operand) : nullptr;
}

// An expression from the token on, analysed on the current stacks; the
// cursor is left on its terminating token.
int analyse_at(front::Dex* first, const void** value, Dco** descriptor) {
    Fe2StatementState& s = fe2_statement_state();
    s.current_token = first;
    prescan_expression_tokens(first);
    const void* v = nullptr;
    const void* top = nullptr;
    Dco* d = nullptr;
    if (analyse_expression(&v, &top, &d)) return 1;
    *value = top;
    *descriptor = d ? d : descriptor_of(top);
    return *descriptor ? 0 : 1;
}

// The simple operand of an element token as the pass stacks it.
const void* simple_value(void* operand) {
    if (scan::record_kind(operand) != il::kind::kVar) return operand;
    auto* v = static_cast<il::Var*>(operand);
    if (is_named_constant_operand(v) && !(v->shape_flags & scan::kShapeArray)) {
        if (references_recorded()) fe2_record_references(v, 1);
        return named_constant_value(*v);
    }
    if (v->storage_class == scan::kStorageDummy && !(v->flags2 & scan::kVar2Pointer))
        return make_entity_section_reference(v);
    return v;
}

bool element_end(std::uint8_t op) { return op == kComma || op == kArrayClose || op == kImpliedEnd; }

// The element count of an item: 1 for a scalar, its shape's count, or -1.
std::int64_t element_count(const Dco* d) {
    if (!d || !d->shape) return 1;
    std::int64_t n = 0;
    if ((d->shape->flags & kShapeNotConstant) || !integer_value(d->shape->element_count, &n)) return -1;
    return n;
}

class Constructor {
public:
    explicit Constructor(const Position& where) : where_(where) {}

    // The items of one level from first up to the level's closing token;
    // each a DAE or DAO. 1 on failure.
    int items(front::Dex* first, std::uint8_t closing, std::vector<const void*>& out) {
        Fe2StatementState& s = fe2_statement_state();
        for (front::Dex* t = first; t;) {
            if (t->form == front::dex_form::kImpliedDo) {
                const void* dao = nullptr;
                if (implied_do(t, &dao)) return 1;
                out.push_back(dao);
                // The implied DO's token carries the separator after it.
                if (t->op != kComma) break;
                t = t->next;
                continue;
            }
            auto* e = fe2_arena().make<Dae>(kDaeKind);
            if (t->form == front::dex_form::kOperand && element_end(t->op) && t->operand) {
                if (unit_operand_refused(t)) return 1;
                const std::uint8_t k = scan::record_kind(t->operand);
                if (k != il::kind::kVar && k != il::kind::kCnt) {
                    s.analysis_deferred = true;
                    return 1;
                }
                e->value = simple_value(t->operand);
                e->descriptor = descriptor_of(e->value);
                e->type = e->descriptor->type;
                out.push_back(e);
                if (t->op == closing) break;
                t = t->next;
                continue;
            }
            if (analyse_at(t, &e->value, &e->descriptor)) return 1;
            e->type = e->descriptor->type;
            out.push_back(e);
            front::Dex* end = s.current_token;
            if (!end || end->op != kComma) break;
            t = end->next;
        }
        return 0;
    }

    // The agreement of the items; the common type and the summed count
    // (-1 when not constant); the derived type of derived-type items. 1 on
    // failure.
    int check(const std::vector<const void*>& list, int* type, std::int64_t* count) {
        int first_class = -1, largest = 0;
        bool mixed = false;
        std::int64_t first_length = -1, total = 0;
        const void* first_derived = nullptr;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto* d = *static_cast<Dco* const*>(list[i]);
            const int t = d->type;
            const int c = type_class(t);
            if (i == 0) {
                if (t >= 20 && t <= 22) {
                    fe2_diagnose_entity(1601, nullptr);
                    return 1;
                }
                first_class = c;
                first_derived = d->derived_type;
                largest = t;
            } else {
                if (c != first_class) {
                    at(2121, nullptr, where_);
                    return 1;
                }
                if (c == 5 && d->derived_type != first_derived) {
                    at(2122, nullptr, where_);
                    return 1;
                }
                if (t != largest) mixed = true;
                if (t > largest) largest = t;
            }
            if (c == 3 || c == 4) {
                const std::int64_t length = item_length(list[i]);
                if (length >= 0) {
                    if (first_length < 0) first_length = length;
                    else if (length != first_length) {
                        at(2132, nullptr, where_);
                        return 1;
                    }
                }
            }
            const std::int64_t n = scan::record_kind(list[i]) == kDaoKind ? dao_count(list[i]) : element_count(d);
            if (total >= 0) total = n < 0 ? -1 : total + n;
            if (total > INT32_MAX && subscript_type() == 3) {
                at(2120, nullptr, where_);
                return 1;
            }
        }
        if (mixed) at(2123, nullptr, where_);
        derived_ = first_derived;
        *type = largest;
        *count = total;
        return 0;
    }

    Dco* descriptor(int type, std::int64_t count) {
        auto* shape = fe2_arena().make<Dys>(kDysKind);
        shape->rank = 1;
        Dco* d = new_value_descriptor(type, type, shape);
        // The items' derived type, which an enclosing level compares.
        d->derived_type = derived_;
        if (count < 0) {
            shape->flags |= kShapeNotConstant;
            d->flags |= kDcoShapeNotConstant;
        } else {
            const il::Cnt* n = integer_constant(subscript_type(), count);
            shape->extents[0] = n;
            shape->element_count = n;
        }
        return d;
    }

private:
    const void* derived_ = nullptr;  // of the last list checked
    static std::int64_t dao_count(const void* x) {
        const Dco* d = static_cast<const Dao*>(x)->descriptor;
        return element_count(d);
    }
    static std::int64_t item_length(const void* x) {
        const std::uint8_t k = scan::record_kind(x);
        return k == kDaeKind || k == kDaoKind ? constant_length_value(x) : -1;
    }

    // Replaces the DO variable by its temporary in the item tokens; 2320 for a
    // nested implied DO of the same variable.
    int replace(front::Dex* first, il::Var* v, il::Var* t, const Position& where) {
        for (front::Dex* d = first; d; d = d->next) {
            if (d->form == front::dex_form::kOperand) {
                if (d->operand == v) {
                    d->operand = t;
                    if (references_recorded()) fe2_record_references(t, 1);
                }
                continue;
            }
            if (d->form == front::dex_form::kImpliedDo) {
                if (do_variable_of(d) == v) {
                    at(2320, v, Position{d->operand_line, d->operand_column});
                    return 1;
                }
                if (const scan::ImpliedDoControl* c = control_of(d))
                    for (front::Dex* bound : {c->start, c->end, c->step})
                        if (replace(bound, v, t, where)) return 1;
            }
            auto* head = static_cast<front::Dex*>(d->operand);
            if (!head || scan::record_kind(head) != front::kExpressionKind) continue;
            // A component chain's group is its parts themselves (the base
            // part's subscripts among them); another group's first node heads it.
            if (replace(d->form == front::dex_form::kComponents ? head : head->next, v, t, where)) return 1;
        }
        return 0;
    }

    int implied_do(front::Dex* element, const void** out) {
        const Position where{element->operand_line, element->operand_column};
        auto* head = static_cast<front::Dex*>(element->operand);
        const scan::ImpliedDoControl* control = control_of(element);
        il::Var* v = do_variable_of(element);
        if (!head || !control || !v) {
            fe2_statement_state().analysis_deferred = true;
            return 1;
        }
        if (head->item_count + 8 > kRecordLimit) {
            at(2531, nullptr, where);
            return 1;
        }
        // The DO variable is defined: neither a named constant nor an array.
        if (v->flags2 & scan::kVar2NamedConstant) {
            at(1503, v, where);
            return 1;
        }
        if (v->shape_flags & scan::kShapeArray) {
            at(1640, nullptr, where);
            return 1;
        }
        auto* dao = fe2_arena().make<Dao>(kDaoKind);
        if (references_recorded()) fe2_record_references(v, 3);
        v->flags1 |= kVar1DefinedIndirectly;
        const int k = kind_index(v->type);
        if (k < 0) {
            at(2125, nullptr, where);
            return 1;
        }
        // The temporary of the kind at the current depth; a specification
        // part analysed before its unit's statements starts its own table.
        if (g_temporaries.unit != front_end_state().current_unit) {
            g_temporaries = ConstructorTemporaries{};
            g_temporaries.unit = front_end_state().current_unit;
        }
        const int depth = g_temporaries.depth[k];
        il::Var* t = depth < kTemporaryDepths ? g_temporaries.table[k][depth] : nullptr;
        if (!t) {
            t = make_unit_temporary(v->type);
            if (depth < kTemporaryDepths) g_temporaries.table[k][depth] = t;
        }
        dao->temporary = t;
        if (replace(head->next, v, t, where)) return 1;
        // The control: start, end and stride, INTEGER scalars.
        const void* parts[3] = {};
        front::Dex* tokens[3] = {control->start, control->end, control->step};
        for (int i = 0; i < 3; ++i) {
            if (!tokens[i]) continue;
            Dco* d = nullptr;
            if (analyse_at(tokens[i], &parts[i], &d)) return 1;
            if (d->type < 1 || d->type > 4) {
                at(2125, nullptr, where);
                return 1;
            }
            if (d->shape) {
                at(2124, nullptr, where);
                return 1;
            }
        }
        const il::Cnt* trip = nullptr;
        const void* stride = parts[2] ? parts[2] : integer_constant(3, 1);
        if (scan::record_kind(parts[0]) == il::kind::kCnt && scan::record_kind(parts[1]) == il::kind::kCnt &&
            scan::record_kind(stride) == il::kind::kCnt) {
            const il::Cnt* c[3];
            const void* in[3] = {parts[0], parts[1], stride};
            bool converted = true;
            for (int i = 0; i < 3; ++i) {
                const auto* p = static_cast<const il::Cnt*>(in[i]);
                c[i] = p->type == v->type ? p : front::convert_constant(p, v->type, 0, constant_area(), nullptr, 0);
                if (!c[i]) converted = false;
            }
            il::Cnt* count = nullptr;
            if (converted) {
                parts[0] = c[0];
                parts[1] = c[1];
                if (parts[2]) parts[2] = c[2];
                if (front::constant_do_trip_count(&count, c[0], c[1], c[2], v->type, nullptr, 0) == 0) {
                    const int want = subscript_type();
                    trip = count->type == want ? count
                                               : front::convert_constant(count, want, 0, constant_area(), nullptr, 0);
                    if (!trip) {
                        at(2120, nullptr, where);
                        return 1;
                    }
                }
            }
        }
        dao->start = parts[0];
        dao->end = parts[1];
        dao->stride = parts[2];
        dao->trip_count = trip;
        // The items, with the depth of the kind raised for nested implied DOs.
        std::vector<const void*> list;
        ++g_temporaries.depth[k];
        const int failed = items(head->next, kImpliedEnd, list);
        --g_temporaries.depth[k];
        if (failed) return 1;
        int type = 0;
        std::int64_t count = 0;
        if (check(list, &type, &count)) return 1;
        std::int64_t trips = -1;
        if (count >= 0 && trip && integer_value(trip, &trips)) {
            if (__builtin_mul_overflow(count, trips, &count) || (subscript_type() == 3 && count > INT32_MAX)) {
                at(2120, nullptr, where);
                return 1;
            }
        } else {
            count = -1;
        }
        dao->descriptor = descriptor(type, count);
        dao->type = static_cast<std::uint8_t>(type);
        dao->count = static_cast<std::uint32_t>(list.size());
        dao->items = static_cast<const void**>(fe2_arena().raw(list.size() * sizeof(void*)));
        for (std::size_t i = 0; i < list.size(); ++i) dao->items[i] = list[i];
        *out = dao;
        return 0;
    }

    Position where_;
};

// 1 when the element tokens hold only constants and named constants, in
// operations and nested constructors.
bool constructor_is_constant(const front::Dex* first) {
    for (const front::Dex* t = first; t; t = t->next) {
        if (t->form == front::dex_form::kArrayConstructor) {
            const auto* head = static_cast<const front::Dex*>(t->operand);
            if (!head || !constructor_is_constant(head->next)) return false;
            continue;
        }
        if (t->form != front::dex_form::kOperand) return false;
        if (!t->operand) continue;
        switch (scan::record_kind(t->operand)) {
        case il::kind::kCnt: break;
        case il::kind::kVar:
            if (!(static_cast<const il::Var*>(t->operand)->flags2 & scan::kVar2NamedConstant)) return false;
            break;
        default: return false;
        }
    }
    return true;
}

// The constructor folded to a constant object, or null: evaluated alone,
// first without messages, then at the statement.
const void* folded_constructor(front::Dex* token) {
    const driver::OptionBlock* o = fe2_options();
    if (o && o->managed_target) return nullptr;
    const auto* head = static_cast<const front::Dex*>(token->operand);
    if (!head || !constructor_is_constant(head->next)) return nullptr;
    front::Dex alone = *token;
    alone.next = nullptr;
    alone.op = kEndCode;
    front::Dex* next = nullptr;
    void* value = nullptr;
    if (front::evaluate_constant_expression(&alone, &next, &value, nullptr) || !value) return nullptr;
    const scan::StatementItem* st = fe2_statement_state().current_statement;
    const void* position = st && st->statement ? &st->statement->position : nullptr;
    if (!position) return value;
    value = nullptr;
    if (front::evaluate_constant_expression(&alone, &next, &value, position) || !value) return nullptr;
    return value;
}

}  // namespace

void clear_constructor_temporaries() { g_temporaries = ConstructorTemporaries{}; }

namespace {

const il::Cnt* ted_length(const il::Ted* ted) {
    std::int64_t n = 0;
    if (!ted || !ted->size || !integer_value(ted->size, &n)) return nullptr;
    return static_cast<const il::Cnt*>(ted->size);
}

// A CHARACTER function reference's constant result length: that of the
// argument a rearranging intrinsic, MERGE, ADJUSTL or ADJUSTR takes its
// elements from (TRANSFER's MOLD), or of a procedure's result.
const il::Cnt* reference_constant_length(const scan::ProcedureReference& r) {
    if (r.procedure_class == 1) {
        const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr;
        switch (r.intrinsic_code) {
        case 241: case 801: case 802: case 824: case 825: case 826: case 827: case 832: case 833: case 834: break;
        case 820: a = a ? a->next : nullptr; break;
        default: return nullptr;
        }
        return a && a->value ? expression_constant_length(a->value) : nullptr;
    }
    const il::Ted* ted = nullptr;
    if (scan::record_kind(r.callee) == il::kind::kErd) ted = static_cast<const il::ExternalReference*>(r.callee)->type;
    else if (scan::record_kind(r.callee) == il::kind::kPud && static_cast<const il::Pud*>(r.callee)->result)
        ted = static_cast<const il::Pud*>(r.callee)->result->descriptor;
    return ted_length(ted);
}

}  // namespace

const il::Cnt* expression_constant_length(const void* value) {
    switch (scan::record_kind(value)) {
    case scan::kProcedureReferenceKind:
        return reference_constant_length(*static_cast<const scan::ProcedureReference*>(value));
    case kDaeKind: return expression_constant_length(static_cast<const Dae*>(value)->value);
    case kDaoKind: {
        const auto* o = static_cast<const Dao*>(value);
        return o->count ? expression_constant_length(o->items[0]) : nullptr;
    }
    case kDadKind: {
        const auto* d = static_cast<const Dad*>(value);
        return d->count ? expression_constant_length(d->elements[0]) : nullptr;
    }
    case il::kind::kCnt: {
        const auto* c = static_cast<const il::Cnt*>(value);
        return c->type == 17 || c->type == 19 ? integer_constant(3, c->char_length()) : nullptr;
    }
    case il::kind::kVar: return ted_length(static_cast<const il::Var*>(value)->descriptor);
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(value);
        if (b->substring) return static_cast<const il::Cnt*>(static_cast<const Dsg*>(b->substring)->constant_length);
        return b->entity ? expression_constant_length(b->entity) : nullptr;
    }
    default: return nullptr;
    }
}

std::int64_t constant_length_value(const void* value) {
    std::int64_t n = -1;
    const il::Cnt* c = expression_constant_length(value);
    return c && integer_value(c, &n) ? n : -1;
}

int analyse_array_constructor(front::Dex* token) {
    fe2_unit_state().fe2_mode_flags |= mode::kArrayStatement;
    const Position where{token->operand_line, token->operand_column};
    auto* head = static_cast<front::Dex*>(token->operand);
    if (!head) return -1;
    if (head->item_count + 3 > kRecordLimit) {
        at(2531, nullptr, where);
        return 1;
    }
    if (const void* folded = folded_constructor(token)) {
        Fe2StatementState& s = fe2_statement_state();
        s.operands[s.operand_top] = folded;
        return 0;
    }
    Constructor c(where);
    std::vector<const void*> list;
    if (c.items(head->next, kArrayClose, list)) return 1;
    if (list.empty()) {
        fe2_diagnose_entity(1104, nullptr);
        return 1;
    }
    int type = 0;
    std::int64_t count = 0;
    if (c.check(list, &type, &count)) return 1;
    auto* dad = fe2_arena().make<Dad>(kDadKind);
    dad->descriptor = c.descriptor(type, count);
    dad->type = static_cast<std::uint8_t>(type);
    dad->count = static_cast<std::uint32_t>(list.size());
    dad->elements = static_cast<const void**>(fe2_arena().raw(list.size() * sizeof(void*)));
    for (std::size_t i = 0; i < list.size(); ++i) dad->elements[i] = list[i];
    if (count < 0) fe2_statement_state().expression_flags |= kDcoShapeNotConstant;
    Fe2StatementState& s = fe2_statement_state();
    s.operands[s.operand_top] = dad;
    return 0;
}

}  // namespace rzq::sema
