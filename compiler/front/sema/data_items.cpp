// DATA statement items: the object routines of the DATA driver, the item
// records they build with their compile-time expression lists, the
// implied-DO records and the checks of the value lists.
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/data_designators.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/const/expression_copy.h"
#include "front/sema/data_statements.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

using front::Dex;

namespace {

namespace code {
inline constexpr std::uint8_t kPlus = 3, kMinus = 4, kStar = 5, kSlash = 6, kPower = 7, kComma = 21, kColon = 22,
                              kAssign = 27, kOpen = 32, kClose = 37, kEnd = 48, kUnaryPlus = 1, kUnaryMinus = 2,
                              kSubstringFollows = 30;
}  // namespace code

constexpr int kDerivedType = 18, kCharacterType = 17, kNationalType = 19;

bool is_terminator(std::uint8_t c) {
    return c == code::kComma || c == code::kColon || c == code::kClose || c == code::kEnd;
}
bool is_arithmetic(std::uint8_t c) {
    return (c >= code::kPlus && c <= code::kPower) || c == code::kUnaryPlus || c == code::kUnaryMinus;
}

const driver::OptionBlock* options() { return driver::g_context ? driver::ctx().current_options : nullptr; }
bool conformance() {
    const driver::OptionBlock* o = options();
    return o && o->f95_standard_level != 0;
}
bool managed() {
    const driver::OptionBlock* o = options();
    return o && o->managed_target;
}

bool has_allocatable_components(const il::Var* v) {
    const scan::DerivedTypeDef* t = entity_derived_type(v);
    return t && (t->type_flags & scan::kTypeFlagAllocatableComponent);
}

bool is_integer_type(int type) { return type >= 1 && type <= 4; }

std::uint8_t depth() { return data_driver_state().stack ? data_driver_state().stack->depth : 0; }

}  // namespace

// Where the items go: the statement-and-entity area while FE2 runs.
scan::RecordArena& data_record_arena() {
    static scan::RecordArena statement_area;
    if (fe2_arena().area() && driver::g_context) {
        if (statement_area.area() != driver::ctx().areas[1]) statement_area = scan::RecordArena(driver::ctx().areas[1]);
        return statement_area;
    }
    return fe2_arena();
}

namespace {

scan::RecordArena& item_arena() { return data_record_arena(); }

CompileTimeToken* make_token(const void* operand, std::uint8_t c) {
    auto* t = item_arena().make<CompileTimeToken>(kCompileTimeTokenKind);
    t->operand = operand;
    t->code = c;
    return t;
}

struct TokenList {
    CompileTimeToken* head = nullptr;
    CompileTimeToken* tail = nullptr;
    void add(CompileTimeToken* t) {
        if (tail) tail->next = t;
        else head = t;
        tail = t;
    }
    void add(const void* operand, std::uint8_t c) { add(make_token(operand, c)); }
    // A copy of the list whose last token takes the code.
    void append_copy(const CompileTimeToken* list, std::uint8_t last_code) {
        for (const CompileTimeToken* t = list; t; t = t->next) add(t->operand, t->next ? t->code : last_code);
    }
};

void report_expression(int mode, int number, const void* entity) {
    fe2_diagnose_entity(mode == 1 ? 2340 : number, entity);
}

// The DO level of the variable (1 innermost-allowed search), 0 when none.
int do_level_of(const il::Var* v, int mode) {
    const DataDoStack* s = data_driver_state().stack;
    if (!s) return 0;
    const int top = mode == 1 ? s->depth - 1 : s->depth;
    for (int l = top; l >= 1; --l)
        if (s->levels[l].variable == v) return l;
    return 0;
}

const void* named_constant_scalar(const il::Var* v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return d && d->value ? d->value->value : nullptr;
}

// The operand of one node as a token operand; false after a message.
bool resolve_operand(const Dex& n, int mode, const void** out) {
    const void* operand = n.operand;
    if (n.form != front::dex_form::kOperand) {
        Dex single = n;
        single.next = nullptr;
        single.op = code::kEnd;
        void* result = nullptr;
        if (decl::evaluate_constant(&single, &result, nullptr) != 0 || as_var(result) ||
            scan::record_kind(result) != il::kind::kCnt) {
            report_expression(mode, 2202, nullptr);
            return false;
        }
        operand = result;
    }
    if (il::Var* v = as_var(operand)) {
        v->flags3 |= scan::kVar3Referenced;
        if (v->flags2 & scan::kVar2NamedConstant) {
            if (is_array_entity(v)) {
                *out = v;
                return true;
            }
            operand = named_constant_scalar(v);
            if (scan::record_kind(operand) != il::kind::kCnt || v->type == kDerivedType) {
                report_expression(mode, 2202, nullptr);
                return false;
            }
        } else {
            if (!do_level_of(v, mode)) {
                report_expression(mode, 2033, v);
                return false;
            }
            if (!is_integer_type(v->type)) {
                report_expression(mode, 2202, nullptr);
                return false;
            }
            *out = v;
            return true;
        }
    }
    if (scan::record_kind(operand) != il::kind::kCnt ||
        !is_integer_type(static_cast<const il::Cnt*>(operand)->type)) {
        report_expression(mode, 2202, nullptr);
        return false;
    }
    *out = operand;
    return true;
}

// The nodes of one level into the list; the node that ended it through
// *ending_node (its code a terminator). False after a message.
bool convert_level(Dex* first, int mode, TokenList& list, bool top, Dex** ending_node) {
    for (Dex* n = first; n; n = n->next) {
        const std::uint8_t op = n->op;
        const bool ends = top ? is_terminator(op) : op == code::kClose;
        if (!ends && !is_arithmetic(op)) {
            report_expression(mode, 2202, nullptr);
            return false;
        }
        if (n->form == front::dex_form::kParenthesised) {
            list.add(nullptr, code::kOpen);
            const Dex* head = static_cast<const Dex*>(n->operand);
            Dex* inner_end = nullptr;
            if (!head || !convert_level(head->next, mode, list, false, &inner_end)) return false;
            if (ends) {
                list.add(nullptr, top ? code::kEnd : code::kClose);
                *ending_node = n;
                return true;
            }
            list.add(nullptr, op);
            continue;
        }
        if (!n->operand) {
            // A sign before its operand.
            if (ends) {
                report_expression(mode, 2202, nullptr);
                return false;
            }
            list.add(nullptr, op == code::kMinus ? code::kUnaryMinus : op == code::kPlus ? code::kUnaryPlus : op);
            continue;
        }
        const void* operand = nullptr;
        if (!resolve_operand(*n, mode, &operand)) return false;
        if (ends) {
            list.add(operand, top ? code::kEnd : code::kClose);
            *ending_node = n;
            return true;
        }
        list.add(operand, op);
    }
    report_expression(mode, 2202, nullptr);
    return false;
}

const void* bound_tokens(const il::Var* v, int i, bool upper) {
    const void* b = declared_bound(v, i, upper);
    return b ? constant_tokens(b) : nullptr;
}

bool omitted(const Dex* n) { return n && !n->operand && n->form == front::dex_form::kOperand; }

void link_behind_last(void* r) {
    DataDriverState& s = data_driver_state();
    if (s.last) *static_cast<void**>(s.last) = r;
    else s.first = r;
    s.last = r;
}

template <typename T>
T* make_item(std::uint8_t kind) {
    return item_arena().make<T>(kind);
}

DataItem* make_data_item(std::uint8_t kind, std::uint8_t count, il::Var* v) {
    auto* d = make_item<DataItem>(kind);
    d->dimension_count = count;
    d->variable = v;
    return d;
}

const void* position() { return fe2_unit_state().fe2_position; }

// Check 1 of the objects: storage classes and function results.
// A POINTER of a module's storage is reached through its address there, yet
// its descriptor is the storage's own.
bool module_storage_pointer(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return v.storage_class == il::storage_class::kExtrRef && (v.flags2 & scan::kVar2Pointer) &&
           (v.flags2 & scan::kVar2CommonMember) && d && (d->size_flags & scan::kSizeModuleCommon);
}

int check_object_storage(il::Var* v, bool dummy_allowed) {
    const std::uint8_t c = v->storage_class;
    const bool bad = (c == il::storage_class::kExtrRef && !module_storage_pointer(*v)) || c == il::storage_class::kAuto ||
                     c == il::storage_class::kDynamic || c == il::storage_class::kFortLocal ||
                     (v->flags2 & scan::kVar2FunctionResult) || (!dummy_allowed && c == il::storage_class::kDummy);
    if (bad) {
        fe2_diagnose_entity(2250, v);
        return 1;
    }
    if (c == il::storage_class::kDummy && conformance() && position()) fe2_diagnose_entity(3607, nullptr);
    return 0;
}

// A POINTER's initial value is its association (NULL()), none of its
// target's components.
int check_whole_derived(il::Var* v) {
    if (!(v->flags2 & scan::kVar2Pointer) && has_allocatable_components(v)) {
        fe2_diagnose_entity(1648, v);
        return 1;
    }
    return 0;
}

// The subscripts of an element or section into the record; the node after
// the group is left for a substring. 1 after a message.
int read_subscripts(const Dex& head, il::Var* v, bool section, DataItem& d) {
    Dex* cursor = head.next;
    for (int i = 0; i < d.dimension_count && i < kDataDimensionLimit; ++i) {
        const void* lower = nullptr;
        std::uint8_t ending = 0;
        if (omitted(cursor) && cursor->op == code::kColon) {
            if (!is_array_entity(v)) return 0;
            lower = bound_tokens(v, i, false);
            ending = code::kColon;
            cursor = cursor->next;
        } else {
            lower = data_expression_tokens(&cursor, 0, &ending);
            if (!lower) return 1;
        }
        if (!section) {
            d.subscripts[i] = lower;
            continue;
        }
        Triplet& t = d.triplets[i];
        if (ending != code::kColon) {
            const auto* only = static_cast<const CompileTimeToken*>(lower);
            if (only && !only->next && as_var(only->operand) && is_array_entity(as_var(only->operand))) {
                t.start = as_var(only->operand);
            } else {
                t.start = lower;
                t.end = lower;
                t.stride = constant_tokens(front::bound_constant(1));
            }
            continue;
        }
        t.start = lower;
        if (omitted(cursor) && cursor->op != code::kColon && is_terminator(cursor->op)) {
            t.end = bound_tokens(v, i, true);
            ending = cursor->op;
            cursor = cursor->next;
        } else if (omitted(cursor) && cursor->op == code::kColon) {
            t.end = bound_tokens(v, i, true);
            ending = code::kColon;
            cursor = cursor->next;
        } else {
            t.end = data_expression_tokens(&cursor, 0, &ending);
            if (!t.end) return 1;
        }
        if (ending == code::kColon) {
            t.stride = data_expression_tokens(&cursor, 0, &ending);
            if (!t.stride) return 1;
        } else {
            t.stride = constant_tokens(front::bound_constant(1));
        }
    }
    return 0;
}

bool group_is_section(const Dex& head) {
    for (const Dex* n = head.next; n; n = n->next) {
        if (n->op == code::kColon) return true;
        const il::Var* v = as_var(n->operand);
        if (v && n->form == front::dex_form::kOperand && is_array_entity(v)) return true;
        if (n->op == code::kClose) break;
    }
    return false;
}

// The record of an element or section (with its substring when the node
// says one follows); *substring_node the substring's group node. Null after
// a message.
DataItem* build_array_record(Dex& node, il::Var* v, Dex** substring_node) {
    const Dex* head = static_cast<const Dex*>(node.operand);
    if (!head) return nullptr;
    const bool section = group_is_section(*head);
    const bool substring = node.op == code::kSubstringFollows && node.next &&
                           node.next->form == front::dex_form::kParenthesised;
    if (section && depth()) {
        fe2_diagnose_entity(2032, v);
        return nullptr;
    }
    if (substring && depth()) {
        const driver::OptionBlock* o = options();
        if (o && o->f95_standard_level) fe2_diagnose_entity(3208, nullptr);
    }
    std::uint8_t kind = section ? kDataSectionKind : kDataElementKind;
    if (substring) kind = section ? kDataSectionSubstringKind : kDataElementSubstringKind;
    DataItem* d = make_data_item(kind, static_cast<std::uint8_t>(head->item_count), v);
    if (read_subscripts(*head, v, section, *d)) return nullptr;
    if (substring) {
        const Dex* range = static_cast<const Dex*>(node.next->operand);
        if (!range || data_substring_bounds(range->next, v, &d->substring_start, &d->substring_end)) return nullptr;
        *substring_node = node.next;
    }
    return d;
}

int finish_item(DataItem* d) {
    link_behind_last(d);
    return front::check_designator(d, position(), 0) ? 1 : 0;
}

// Counts a part of non-zero rank.
bool has_rank(const DataItem* d) {
    if (d->kind == kDataSectionKind || d->kind == kDataSectionSubstringKind) return true;
    return d->kind == kDataVariableKind && is_array_entity(d->variable);
}

void collect_parts(Dex* n, std::vector<Dex*>& parts) {
    if (n->form == front::dex_form::kComponents) {
        Dex* base = static_cast<Dex*>(n->operand);
        if (!base) return;
        collect_parts(base, parts);
        if (base->next) parts.push_back(base->next);
        return;
    }
    parts.push_back(n);
}

}  // namespace

CompileTimeToken* constant_tokens(const void* constant) { return make_token(constant, code::kEnd); }

void* new_data_item(std::uint8_t kind, std::uint8_t dimension_count, il::Var* variable) {
    void* r = nullptr;
    switch (kind) {
    case kDataDoStartKind: r = make_item<DataDoStart>(kind); break;
    case kDataDoEndKind: r = make_item<DataDoEnd>(kind); break;
    case kDataComponentKind: r = make_item<DataComponentPath>(kind); break;
    default: r = make_data_item(kind, dimension_count, variable); break;
    }
    link_behind_last(r);
    return r;
}

CompileTimeToken* data_expression_tokens(Dex** cursor, int mode, std::uint8_t* ending) {
    TokenList list;
    Dex* end = nullptr;
    if (!*cursor || !convert_level(*cursor, mode, list, true, &end)) return nullptr;
    if (ending) *ending = end->op;
    *cursor = end->next;
    return list.head;
}

int data_substring_bounds(Dex* range, il::Var* v, const void** start, const void** end) {
    Dex* cursor = range;
    std::uint8_t ending = 0;
    if (omitted(cursor) && cursor->op == code::kColon) {
        *start = constant_tokens(decl::make_integer_constant(3, 1));
        ending = code::kColon;
        cursor = cursor->next;
    } else {
        *start = data_expression_tokens(&cursor, 0, &ending);
        if (!*start) return 1;
    }
    if (ending != code::kColon) {
        fe2_diagnose_entity(2034, v);
        return 1;
    }
    if (omitted(cursor) && cursor->op == code::kClose) {
        std::int64_t length = 0;
        if (v->descriptor) decl::integer_constant_value(v->descriptor->size, &length);
        if (v->type == kNationalType) length /= 2;
        *end = constant_tokens(decl::make_integer_constant(3, length));
        return 0;
    }
    *end = data_expression_tokens(&cursor, 0, &ending);
    return *end ? 0 : 1;
}

// ---- object routines -----------------------------------------------------------------

namespace {

constexpr std::uint8_t kRangeNode = 32;   // "(a:b)" after a name: a substring or a one-subscript section

// What a part of a component chain names: its entity or its name.
const void* part_name(const Dex& n) {
    if (n.form == front::dex_form::kOperand) return n.operand;
    const Dex* head = static_cast<const Dex*>(n.operand);
    if (!head) return nullptr;
    // An element or section with a substring: the subscripts' group first.
    if (n.form == front::dex_form::kParenthesised && head->op == code::kSubstringFollows &&
        head->form == front::dex_form::kElement)
        head = static_cast<const Dex*>(head->operand);
    return head ? head->operand : nullptr;
}

// The component of the type that the part names.
il::Var* named_component(const scan::DerivedTypeDef* type, const void* name) {
    if (il::Var* v = as_var(name)) {
        for (il::Var* c = type ? type->first_component : nullptr; c; c = static_cast<il::Var*>(c->link))
            if (c == v) return v;
        return nullptr;
    }
    if (scan::record_kind(name) != il::kind::kSpl) return nullptr;
    const auto* spelling = static_cast<const il::Spl*>(name);
    for (il::Var* c = type ? type->first_component : nullptr; c; c = static_cast<il::Var*>(c->link))
        if (scan::record_kind(c) == il::kind::kVar && il::same_spelling(c->name.spelling, spelling)) return c;
    return nullptr;
}

// The record of one part of a chain: a whole entity, an element or
// section, a "(a:b)" (a section of an array, else a substring), or an
// element or section with a substring. Null after a message.
DataItem* chain_part(Dex& n, il::Var* v) {
    if (n.form == front::dex_form::kOperand) return make_data_item(kDataVariableKind, 0, v);
    Dex* head = static_cast<Dex*>(n.operand);
    Dex* substring = nullptr;
    if (head && n.form == front::dex_form::kElement) return build_array_record(n, v, &substring);
    if (!head || n.form != front::dex_form::kParenthesised) driver::report_fatal_error(101, 2903);
    // "(a:b)" as the DATA statement or the expression parser read it.
    if (head->op == kRangeNode || (head->op == code::kSubstringFollows && head->form == front::dex_form::kOperand)) {
        if (head->op == kRangeNode && is_array_entity(v)) {
            // The range as a group of one subscript.
            Dex group{};
            group.operand = head;
            group.op = code::kEnd;
            return build_array_record(group, v, &substring);
        }
        DataItem* d = make_data_item(kDataSubstringKind, 0, v);
        if (data_substring_bounds(head->next, v, &d->substring_start, &d->substring_end)) return nullptr;
        return d;
    }
    if (head->op == code::kSubstringFollows && head->form == front::dex_form::kElement) {
        Dex group{};
        group.operand = head->operand;
        group.op = code::kEnd;
        DataItem* d = build_array_record(group, v, &substring);
        if (!d) return nullptr;
        d->kind = d->kind == kDataSectionKind ? kDataSectionSubstringKind : kDataElementSubstringKind;
        if (data_substring_bounds(head->next, v, &d->substring_start, &d->substring_end)) return nullptr;
        return d;
    }
    driver::report_fatal_error(101, 2903);
}

}  // namespace

int data_variable_object() {
    Dex* t = data_driver_state().object;
    il::Var* v = as_var(t->operand);
    if (!v) return 0;
    if (check_object_storage(v, true) || check_whole_derived(v)) return 1;
    return finish_item(make_data_item(kDataVariableKind, 0, v));
}

namespace {

// A "(a:b)" of an array, or an element or section with a substring, as
// the DATA statement read them.
bool statement_parts(const Dex& t) {
    const Dex* head = t.form == front::dex_form::kParenthesised ? static_cast<const Dex*>(t.operand) : nullptr;
    if (!head) return false;
    if (head->op == code::kSubstringFollows && head->form == front::dex_form::kElement) return true;
    return head->op == kRangeNode && is_array_entity(as_var(head->operand));
}

int statement_parts_object(Dex& t) {
    il::Var* v = as_var(part_name(t));
    if (!v) return 1;
    if (check_object_storage(v, false) || check_whole_derived(v)) return 1;
    DataItem* d = chain_part(t, v);
    return d ? finish_item(d) : 1;
}

}  // namespace

int data_array_object() {
    DataDriverState& s = data_driver_state();
    Dex* t = s.object;
    Dex* element = t;
    if (statement_parts(*t)) return statement_parts_object(*t);
    // A substring whose base is an element or section, or an array.
    if (t->form == front::dex_form::kParenthesised) {
        const Dex* head = static_cast<const Dex*>(t->operand);
        il::Var* v = head ? as_var(head->operand) : nullptr;
        if (!v) return 1;
        if (check_object_storage(v, false) || check_whole_derived(v)) return 1;
        DataItem* d = make_data_item(kDataSubstringKind, 0, v);
        if (data_substring_bounds(head->next, v, &d->substring_start, &d->substring_end)) return 1;
        return finish_item(d);
    }
    const Dex* head = static_cast<const Dex*>(element->operand);
    il::Var* v = head ? as_var(head->operand) : nullptr;
    if (!v) return 1;
    if (check_object_storage(v, false) || check_whole_derived(v)) return 1;
    Dex* substring = nullptr;
    DataItem* d = build_array_record(*element, v, &substring);
    if (!d) return 1;
    if (substring && s.object == s.token) s.token = s.object = substring;
    return finish_item(d);
}

int data_substring_object() {
    Dex* t = data_driver_state().object;
    if (statement_parts(*t)) return statement_parts_object(*t);
    const Dex* head = static_cast<const Dex*>(t->operand);
    il::Var* v = head ? as_var(head->operand) : nullptr;
    if (!v) return 1;
    DataItem* d = make_data_item(kDataSubstringKind, 0, v);
    if (data_substring_bounds(head->next, v, &d->substring_start, &d->substring_end)) return 1;
    return finish_item(d);
}

int data_component_object() {
    DataDriverState& s = data_driver_state();
    std::vector<Dex*> nodes;
    collect_parts(s.object, nodes);
    if (nodes.empty() || nodes.size() > static_cast<std::size_t>(kDataPathLimit)) return 1;
    il::Var* base = as_var(part_name(*nodes[0]));
    if (!base) return 1;
    if (check_object_storage(base, false)) return 1;
    auto* path = make_item<DataComponentPath>(kDataComponentKind);
    path->part_count = static_cast<std::uint8_t>(nodes.size());
    if (managed()) {
        const void* at = position();
        if (at) issue_diagnostic_at_statement(9999, "DATA structure component", nullptr, nullptr, at, 1);
    }
    const scan::DerivedTypeDef* parent = nullptr;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Dex* n = nodes[i];
        il::Var* v = i == 0 ? base : named_component(parent, part_name(*n));
        if (!v) {
            fe2_diagnose_entity(1497, nullptr);
            return 1;
        }
        if (n->form != front::dex_form::kOperand && i > 0 && (v->flags2 & scan::kVar2Pointer)) {
            fe2_diagnose_entity(2250, base);
            return 1;
        }
        if (n->form == front::dex_form::kOperand && i > 0 && depth() && is_array_entity(v)) {
            fe2_diagnose_entity(2032, v);
            return 1;
        }
        DataItem* part = chain_part(*n, v);
        if (!part) return 1;
        // The expression parser leaves an element's substring behind the chain.
        const Dex* trailing = s.object != s.token ? s.object->next : nullptr;
        if (i + 1 == nodes.size() && trailing && trailing->form == front::dex_form::kParenthesised &&
            (part->kind == kDataElementKind || part->kind == kDataSectionKind)) {
            const Dex* range = static_cast<const Dex*>(trailing->operand);
            part->kind = part->kind == kDataSectionKind ? kDataSectionSubstringKind : kDataElementSubstringKind;
            if (!range || data_substring_bounds(range->next, v, &part->substring_start, &part->substring_end))
                return 1;
        }
        path->parts[i] = part;
        parent = entity_derived_type(v);
    }
    int ranked = 0;
    const std::size_t count = nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const DataItem* p = path->parts[i];
        const bool last = i + 1 == count;
        if (last && has_allocatable_components(p->variable)) {
            fe2_diagnose_entity(1648, base);
            return 1;
        }
        if (i > 0 && (p->variable->flags2 & scan::kVar2Pointer)) {
            if (!last || p->kind != kDataVariableKind) {
                fe2_diagnose_entity(2250, base);
                return 1;
            }
            if (conformance() && position()) fe2_diagnose_entity(3607, nullptr);
        }
        if (has_rank(p)) ++ranked;
    }
    if (ranked > 1) {
        fe2_diagnose_entity(2241, base);
        return 1;
    }
    link_behind_last(path);
    return 0;
}

int data_open_implied_do() {
    DataDriverState& s = data_driver_state();
    DataDoStack& stack = *s.stack;
    const auto* control = static_cast<const scan::ImpliedDoControl*>(s.token->operand);
    il::Var* v = as_var(scan::implied_do_variable(control));
    // A name declared a procedure after its use as the control is no variable.
    if (!v && control && control->do_variable && control->do_variable->object &&
        scan::record_kind(control->do_variable->object) == scan::kReferenceNodeKind) {
        fe2_diagnose_entity(1764, control->do_variable->name);
        return 1;
    }
    if (!v || !control->start || !control->end) driver::report_fatal_error(101, 2903);
    if (!is_integer_type(v->type)) {
        fe2_diagnose_entity(2031, v);
        return 1;
    }
    if (v->flags2 & scan::kVar2NamedConstant) {
        fe2_diagnose_entity_at(1503, v, control->line, control->column);
        return 1;
    }
    for (int l = 1; l <= stack.depth; ++l)
        if (stack.levels[l].variable == v) {
            fe2_diagnose_entity_at(2320, v, control->line, control->column);
            return 1;
        }
    if (stack.depth >= kDataDoLevels) driver::report_fatal_error(101, 2903);
    ++stack.depth;
    auto* start = static_cast<DataDoStart*>(new_data_item(kDataDoStartKind, 0, nullptr));
    start->depth = stack.depth;
    DataDoLevel& level = stack.levels[stack.depth];
    level = {start, nullptr, v};
    if (control->step) {
        Dex* cursor = control->step;
        level.increment = data_expression_tokens(&cursor, 1, nullptr);
    } else {
        level.increment = constant_tokens(front::bound_constant(1));
    }
    if (!level.increment) return 1;
    Dex* cursor = control->end;
    CompileTimeToken* end = data_expression_tokens(&cursor, 1, nullptr);
    cursor = control->start;
    CompileTimeToken* first = end ? data_expression_tokens(&cursor, 1, nullptr) : nullptr;
    if (!first) return 1;
    // ((end) - (start) + (increment)) / (increment)
    TokenList trip;
    trip.add(nullptr, code::kOpen);
    trip.add(nullptr, code::kOpen);
    trip.append_copy(end, code::kClose);
    trip.add(nullptr, code::kMinus);
    trip.add(nullptr, code::kOpen);
    trip.append_copy(first, code::kClose);
    trip.add(nullptr, code::kPlus);
    trip.add(nullptr, code::kOpen);
    trip.append_copy(level.increment, code::kClose);
    trip.add(nullptr, code::kClose);
    trip.add(nullptr, code::kSlash);
    trip.add(nullptr, code::kOpen);
    trip.append_copy(level.increment, code::kClose);
    trip.add(nullptr, code::kEnd);
    start->trip_count = trip.head;
    cursor = control->start;
    CompileTimeToken* value = data_expression_tokens(&cursor, 0, nullptr);
    if (!value) return 1;
    TokenList assignment;
    assignment.add(v, code::kAssign);
    assignment.append_copy(value, code::kEnd);
    start->start_assignment = assignment.head;
    return 0;
}

int data_close_implied_do() {
    DataDriverState& s = data_driver_state();
    DataDoStack& stack = *s.stack;
    if (stack.depth == 0) driver::report_fatal_error(101, 2903);
    DataDoLevel& level = stack.levels[stack.depth];
    level.start->last_body_item = s.last;
    auto* end = static_cast<DataDoEnd*>(new_data_item(kDataDoEndKind, 0, nullptr));
    end->depth = stack.depth;
    end->increment = level.increment;
    end->first_body_item = level.start->next;
    level.start->end = end;
    level = {};
    --stack.depth;
    return 0;
}

// ---- values ----------------------------------------------------------------------------

namespace {

// A named constant's value: arrays stand as themselves; a count of
// CHARACTER type is reported.
const void* data_named_constant_value(const void* operand, bool count) {
    il::Var* v = as_var(operand);
    if (!v || !(v->flags2 & scan::kVar2NamedConstant)) return operand;
    if (is_array_entity(v) || v->type == kDerivedType) return v;
    if (count && (v->type == kCharacterType || v->type == kNationalType)) {
        fe2_diagnose_entity(2036, nullptr);
        return decl::make_integer_constant(3, 1);
    }
    const void* value = named_constant_scalar(v);
    if (scan::record_kind(value) != il::kind::kCnt) {
        fe2_diagnose_entity(2036, nullptr);
        return decl::make_integer_constant(3, 1);
    }
    return value;
}

}  // namespace

void check_data_values(scan::ValueItem* values) {
    for (scan::ValueItem* v = values; v; v = v->next) {
        if (v->repeat) {
            const void* count = data_named_constant_value(v->repeat, true);
            std::int64_t n = 0;
            if (scan::record_kind(count) != il::kind::kCnt ||
                !is_integer_type(static_cast<const il::Cnt*>(count)->type) ||
                !decl::integer_constant_value(count, &n)) {
                fe2_diagnose_entity(2036, nullptr);
                count = decl::make_integer_constant(3, 1);
            } else if (n < 0) {
                fe2_diagnose_entity(1113, nullptr);
                count = decl::make_integer_constant(3, 1);
            }
            v->repeat = count;
        }
        v->value = data_named_constant_value(v->value, false);
    }
}

}  // namespace rzq::sema
