// DATA items, initial-value lists and DATA implied-DO lists.
#include "driver/base/diagnostics.h"
#include "front/decl/service_helpers.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

inline constexpr std::uint8_t kLevelOpen = 33, kLevelClose = 38;
inline constexpr std::uint8_t kSubstringFollows = 30;
inline constexpr int kMaxLevels = 25;

// A DATA value without a repeat factor gets 1; an initialization's value
// (`counted` false) has none.
scan::ValueItem* value_record(scan::Fe1Unit& u, const void* repeat, const void* value, bool counted = true) {
    auto* v = declaration_area(u).make<scan::ValueItem>(scan::kValueItemKind);
    v->repeat = repeat || !counted ? repeat : make_integer_constant(default_integer_type(&u.options()), 1);
    if (!repeat && counted) v->flags |= scan::kValueWithoutRepeatFactor;
    v->value = value;
    return v;
}

// A single operand (after an optional sign) or structure constructor that
// folds to a constant, or a reference without arguments that folds to the
// null pointer (NULL()).
bool single_value(scan::Dex* first, void** result) {
    scan::Dex* d = first;
    if (d && !d->operand && d->form == 0 && d->next) d = d->next;
    if (d && d == first && !d->next && d->form == front::dex_form::kStructureConstructor)
        return evaluate_constant(first, result, nullptr) == 0;
    if (d && d == first && !d->next && d->form == front::dex_form::kProcedure) {
        const auto* callee = static_cast<const scan::Dex*>(d->operand);
        if (!callee || callee->item_count != 0) return false;
        return evaluate_constant(first, result, nullptr) == 0 && scan::record_kind(*result) == il::kind::kInd;
    }
    if (!d || d->next || d->form != 0) return false;
    if (scan::record_kind(d->operand) == il::kind::kVar &&
        (static_cast<il::Var*>(d->operand)->shape_flags & scan::kShapeArray))
        return false;
    return evaluate_constant(first, result, nullptr) == 0;
}

scan::Dex* chain_node(scan::Fe1Unit& u, std::uint8_t op, void* operand) {
    scan::Dex* d = u.make_expression_node(nullptr);
    d->op = op;
    d->form = 0;
    d->operand = operand;
    return d;
}

}  // namespace

DataItem* append_data_item(scan::Fe1Unit& u, scan::Dex* objects, scan::ValueItem* values, int mode) {
    if (mode != 0 && mode != 1) driver::report_fatal_error(101, 1999);
    WorkArea& w = work_area(u);
    auto* item = declaration_area(u).make<DataItem>(kDataItemKind);
    item->objects = objects;
    item->values = values;
    item->statement = u.current() ? u.current()->node : nullptr;
    // DATA items join the unit's DATA list, initializations its DPL's list.
    il::Pud* unit = u.scopes.scope;
    if (!unit || (mode == 1 && !unit->info)) return item;
    DataItem** head = mode == 0 ? &unit->data_list : reinterpret_cast<DataItem**>(&unit->info->initializations);
    DataItem*& tail = mode == 0 ? w.data_tail : w.initialization_tail;
    const il::Pud*& owner = mode == 0 ? w.data_unit : w.initialization_unit;
    if (owner != unit || (tail && tail->next)) {
        tail = nullptr;
        for (DataItem* i = *head; i; i = i->next) tail = i;
        owner = unit;
    }
    if (mode == 0 && u.options().managed_target)
        item->sequence = static_cast<std::uint16_t>(tail ? tail->sequence + 1 : 1);
    if (tail) tail->next = item;
    else *head = item;
    tail = item;
    return item;
}

scan::ValueItem* read_initial_values(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const std::uint8_t code = lx.op;
    if (code == opc::kSlash) {
        scan::ValueItem* first = nullptr;
        scan::ValueItem* last = nullptr;
        const bool saved = u.data_values;
        u.data_values = true;
        for (;;) {
            const scan::TokenPlace at = peek_place(u);
            scan::Dex* e = u.parse_expression(nullptr);
            if (!e) break;
            const void* repeat = nullptr;
            void* value = nullptr;
            if (lx.op == opc::kStar) {
                std::int64_t n = 0;
                if (!single_value(e, &value) || !integer_constant_value(value, &n)) {
                    report(u, 1113, at);
                    break;
                }
                repeat = value;
                const scan::TokenPlace value_at = peek_place(u);
                e = u.parse_expression(nullptr);
                if (!e) break;
                if (!single_value(e, &value)) {
                    report(u, 1113, value_at);
                    break;
                }
            } else if (!single_value(e, &value)) {
                report(u, 1113, at);
                break;
            }
            scan::ValueItem* v = value_record(u, repeat, value);
            if (last) last->next = v;
            else first = v;
            last = v;
            if (lx.op == opc::kSlash) {
                u.data_values = saved;
                return first;
            }
            if (lx.op != opc::kComma) {
                report(u, 1104, delimiter_place(u));
                break;
            }
        }
        u.data_values = saved;
        return nullptr;
    }
    if (code == opc::kAssign || code == opc::kPointsTo) {
        const scan::TokenPlace at = peek_place(u);
        scan::Dex* last = nullptr;
        scan::Dex* e = u.parse_expression(&last);
        if (!e) return nullptr;
        void* value = nullptr;
        const bool reference = e == last && e->form == 2;
        if (code == opc::kPointsTo && !reference) return report(u, 1143, at), nullptr;
        if (evaluate_constant(e, &value, statement_position(u)) != 0) return report(u, 1143, at), nullptr;
        const bool null_pointer = scan::record_kind(value) == il::kind::kInd;
        if (null_pointer != (code == opc::kPointsTo)) return report(u, 1143, at), nullptr;
        if (lx.op != opc::kComma && lx.op != opc::kEnd) return report(u, 1104, delimiter_place(u)), nullptr;
        return value_record(u, nullptr, value, false);
    }
    return nullptr;
}

int classify_parenthesis(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    int result = 0, depth = 0;
    for (;;) {
        lx.next_token();
        const std::uint8_t c = lx.op;
        if (c == opc::kEnd) break;
        if (depth > 0) {
            if (c == opc::kLeftParen) ++depth;
            else if (c == opc::kRightParen) --depth;
            continue;
        }
        if (c == opc::kComma) {
            result = 1;
            break;
        }
        if (c == opc::kColon) {
            if (result == 2) {
                result = 1;
                break;
            }
            result = 2;
        } else if (c == opc::kRightParen) {
            if (result == 0) result = 1;
            break;
        } else if (c == opc::kLeftParen) {
            depth = 1;
        }
    }
    lx.suppress = quiet;
    restore(lx, cp);
    return result;
}

scan::Dex* read_data_implied_do(scan::Fe1Unit& u, scan::Dex** tail) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    if (tail) *tail = nullptr;
    scan::Dex* opened[kMaxLevels + 1] = {};
    bool may_control[kMaxLevels + 1] = {};
    int level = 1, deepest = 1;
    scan::Dex* head = chain_node(u, kLevelOpen, nullptr);
    scan::Dex* last = head;
    opened[1] = head;
    auto append = [&](scan::Dex* d) {
        last->next = d;
        while (d->next) d = d->next;
        last = d;
    };
    auto fail = [&](int number, const scan::TokenPlace& at, const il::Spl* name = nullptr) -> scan::Dex* {
        if (name) report(u, number, at, name);
        else report(u, number, at);
        return nullptr;
    };
    for (;;) {
        const Checkpoint before = save(lx);
        lx.next_token();
        const scan::TokenPlace at = current_place(u);
        if (lx.token_class == tok::kNone && lx.op == opc::kLeftParen) {
            if (level == kMaxLevels) return fail(1539, at);
            ++level;
            if (level > deepest) deepest = level;
            opened[level] = chain_node(u, kLevelOpen, nullptr);
            may_control[level] = false;
            append(opened[level]);
            continue;
        }
        if (lx.token_class == tok::kName && lx.op == opc::kAssign) {
            if (!may_control[level]) return fail(1140, at);
            scan::ScopeEntry* e = nullptr;
            scan::LookupRequest request;
            request.w1 = 0xC0;
            request.w3 = 0x1C0023;
            if (scan::lookup_symbol(u.scopes, &e, scan::kLookupHostReference, u.scopes.scope,
                                    scan::symclass::kDataEntity, kDataNameClasses, request, scan::kLookupNormal).status != 0 ||
                !e)
                return nullptr;
            if (!e->object) {
                il::Var* v = nullptr;
                scan::make_symbol_entry(u.scopes, &v, e->name, false);
                e->object = v;
                e->symbol_class = scan::symclass::kDataEntity;
            }
            e->flags |= scan::kEntryImpliedDo;
            auto* control = declaration_area(u).make<scan::ImpliedDoControl>(scan::kImpliedDoControlKind);
            control->do_variable = e;
            control->line = at.line;
            control->column = static_cast<std::int16_t>(at.column);
            scan::Dex* end = nullptr;
            control->start = u.parse_expression(&end);
            if (!control->start) return nullptr;
            if (lx.op != opc::kComma) return fail(1116, delimiter_place(u));
            end->op = opc::kEnd;
            control->end = u.parse_expression(&end);
            if (!control->end) return nullptr;
            if (lx.op == opc::kComma) {
                end->op = opc::kEnd;
                control->flags |= 1;
                control->step = u.parse_expression(&end);
                if (!control->step) return nullptr;
            }
            if (lx.op != opc::kRightParen) return fail(1140, delimiter_place(u));
            end->op = opc::kEnd;
            opened[level]->operand = control;
            append(chain_node(u, kLevelClose, nullptr));
            --level;
            lx.next_token();
            if (level == 0) {
                if (lx.token_class != tok::kNone || (lx.op != opc::kComma && lx.op != opc::kSlash))
                    return fail(1104, current_place(u));
                break;
            }
            if (lx.token_class != tok::kNone || lx.op != opc::kComma) return fail(1104, current_place(u));
            may_control[level] = true;
            continue;
        }
        if (lx.token_class == tok::kName) {
            scan::ScopeEntry* e = nullptr;
            scan::LookupRequest request;
            request.w1 = 0xE4;
            request.w2 = 0x1FF;
            request.w3 = 0x47C283D;
            if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope, scan::symclass::kDataEntity,
                                    kDataNameClasses, request, scan::kLookupNormal).status != 0 ||
                !e)
                return nullptr;
            if (!e->object) {
                il::Var* v = nullptr;
                scan::make_symbol_entry(u.scopes, &v, e->name, false);
                e->object = v;
                e->symbol_class = scan::symclass::kDataEntity;
            }
            il::Var* v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
            if (!v) return fail(1140, at);
            if (v->flags2 & scan::kVar2NamedConstant) return fail(1503, at, v->name.spelling);
            // The object with its subscripts, substring and components, as
            // the expression parser reads it; a "," must follow.
            restore(lx, before);
            scan::Dex* end = nullptr;
            scan::Dex* object = u.parse_expression(&end);
            if (!object) return nullptr;
            // An element's substring follows the element as a node of its own.
            const bool element_substring = object->next == end && end->form == front::dex_form::kParenthesised &&
                                           object->op == kSubstringFollows;
            if ((object != end && !element_substring) || lx.op != opc::kComma)
                return fail(1140, delimiter_place(u));
            // A name with a list that is no array reads as a reference.
            if (object->form == front::dex_form::kProcedure || object->form == front::dex_form::kStatementFunction)
                return fail(503, at, v->name.spelling);
            if (object->form != front::dex_form::kOperand && object->form != front::dex_form::kElement &&
                object->form != front::dex_form::kParenthesised && object->form != front::dex_form::kComponents)
                return fail(1110, at);
            if (object->form == 1) {
                const auto* subscripts = static_cast<const scan::Dex*>(object->operand);
                const std::uint32_t n = subscripts ? subscripts->item_count : 0;
                if (n > 30) return fail(1094, at, v->name.spelling);
                if (n > 7) {
                    if (u.options().managed_target) report(u, 4009, at);
                    else report(u, 1096, at, v->name.spelling);
                }
            }
            if (v->storage_class == scan::kStorageDefault) v->storage_class = il::storage_class::kStatic;
            if (scan::attributes_of(v)) scan::attributes_of(v)->size_flags |= scan::kSizeDataObject;
            v->flags1 |= scan::kVar1Initialised;
            scan::Dex* node = object;
            if (object->form != 0) node = chain_node(u, opc::kEnd, object);
            node->op = opc::kEnd;
            append(node);
            may_control[level] = true;
            continue;
        }
        return fail(1140, at);
    }
    scan::Dex* final_node = chain_node(u, opc::kEnd, nullptr);
    append(final_node);
    if (deepest > w.deepest_implied_do) w.deepest_implied_do = static_cast<std::uint8_t>(deepest);
    if (tail) *tail = last;
    return head;
}

}  // namespace rzq::decl
