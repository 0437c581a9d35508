// The PARAMETER statement, the inquiry arguments its values may ask for,
// and the dispatch of the declaration statements built here.
#include <cctype>
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/const/convert.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/decl/service_helpers.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

// Bytes of a numeric or logical constant of the type code; 0 for others.
int numeric_size(int type) {
    switch (type) {
    case front::kInteger1: case front::kLogical1: return 1;
    case front::kInteger2: case front::kLogical2: return 2;
    case front::kInteger4: case front::kReal4: case front::kLogical4: return 4;
    case front::kInteger8: case front::kReal8: case front::kLogical8: case front::kComplex4: return 8;
    case front::kReal16: case front::kComplex8: return 16;
    case front::kComplex16: return 32;
    default: return 0;
    }
}

bool numeric_or_logical(int type) { return numeric_size(type) != 0; }

const il::Cnt* as_constant(const void* p) {
    return scan::record_kind(p) == il::kind::kCnt ? static_cast<const il::Cnt*>(p) : nullptr;
}

// The name a function reference's callee goes by, folded; empty for none.
std::string callee_name(const void* callee) {
    const il::Spl* name = nullptr;
    switch (scan::record_kind(callee)) {
    case il::kind::kPud: name = static_cast<const il::Pud*>(callee)->name; break;
    case il::kind::kVar: {
        const scan::Attributes* d = scan::attributes_of(static_cast<const il::Var*>(callee));
        name = d && d->name ? d->name : static_cast<const il::Var*>(callee)->name.spelling;
        break;
    }
    case il::kind::kSpl: name = static_cast<const il::Spl*>(callee); break;
    case scan::kProcedureNameKind: name = static_cast<const scan::ProcedureName*>(callee)->name; break;
    case scan::kGenericBlockKind: name = static_cast<const scan::GenericBlock*>(callee)->name; break;
    case scan::kReferenceNodeKind: name = static_cast<const scan::ReferenceNode*>(callee)->name; break;
    default: driver::report_fatal_error(101, 1999);
    }
    std::string text = name ? std::string(name->text(), name->length) : std::string();
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

bool keyword_argument(const scan::Dex* d, const char* keyword) {
    return d && d->op == 52 && scan::record_kind(d->operand) == il::kind::kSpl &&
           scan::name_equals(static_cast<const il::Spl*>(d->operand), keyword, std::strlen(keyword));
}

// The plain-name argument's entity when its follower is one of the codes.
il::Var* plain_argument(const scan::Dex* d, bool comma_too) {
    if (!d || d->form != 0 || scan::record_kind(d->operand) != il::kind::kVar) return nullptr;
    if (d->op != opc::kRightParen && !(comma_too && d->op == opc::kComma)) return nullptr;
    return static_cast<il::Var*>(d->operand);
}

// The argument after a keyword marker, or the argument itself.
const scan::Dex* value_of(const scan::Dex* d) { return d && d->op == 52 ? d->next : d; }

void fold_bounds_of(scan::Fe1Unit& u, il::Var* v) {
    if (!v || !v->attributes || !(scan::attributes_of(v)->size_flags & scan::kSizeBoundsNotConstant)) return;
    evaluate_declared_sizes(u.scopes, v, nullptr, scan::kSizeNoteBounds);
    pad_first_dimension(u.scopes, v);
}

}  // namespace

void resolve_inquiry_arguments(scan::Fe1Unit& u, scan::Dex* first) {
    bool component = false;
    for (scan::Dex* d = first; d; d = d->next) {
        if (d->form == 2 && !component) {
            auto* head = static_cast<scan::Dex*>(d->operand);
            const auto* reference = head ? static_cast<const scan::ProcedureReference*>(head->operand) : nullptr;
            const scan::Dex* args = head ? head->next : nullptr;
            const std::string name = reference ? callee_name(reference->callee) : std::string();
            if (name == "LEN") {
                const scan::Dex* a = keyword_argument(args, "STRING") ? value_of(args) : args;
                il::Var* v = plain_argument(a, false);
                if (v && v->attributes && (scan::attributes_of(v)->size_flags & scan::kSizeLengthNotConstant))
                    evaluate_declared_sizes(u.scopes, v, nullptr, scan::kSizeNoteLength);
            } else if (u.options().language_level == '9' &&
                       (name == "LBOUND" || name == "UBOUND" || name == "SIZE" || name == "SHAPE")) {
                const bool shape = name == "SHAPE";
                const char* array = shape ? "SOURCE" : "ARRAY";
                const scan::Dex* a = args;
                if (keyword_argument(a, array)) a = value_of(a);
                else if (!shape && keyword_argument(a, "DIM")) {
                    for (a = a->next; a && !keyword_argument(a, array); a = a->next) {}
                    a = value_of(a);
                }
                fold_bounds_of(u, plain_argument(a, !shape));
            }
            resolve_inquiry_arguments(u, head ? head->next : nullptr);
        } else if (d->form == 0) {
            if (scan::record_kind(d->operand) == scan::kImpliedDoControlKind) {
                auto* t = static_cast<scan::ImpliedDoControl*>(d->operand);
                resolve_inquiry_arguments(u, t->start);
                resolve_inquiry_arguments(u, t->end);
                resolve_inquiry_arguments(u, t->step);
            }
            if (d->op == opc::kPercent) component = true;
        } else {
            resolve_inquiry_arguments(u, static_cast<scan::Dex*>(d->operand));
        }
    }
}

il::Cnt* character_to_numeric_constant(const il::Cnt* text, int type) {
    const int size = numeric_size(type);
    if (!text || text->type != front::kCharacter || size == 0) driver::report_fatal_error(101, 1999);
    unsigned char bytes[32];
    std::memset(bytes, ' ', sizeof bytes);
    const std::uint32_t length = text->char_length();
    std::memcpy(bytes, text->char_text(), length < static_cast<std::uint32_t>(size) ? length : size);
    return front::make_constant(type, 0, bytes);
}

namespace {

// The constant bounds of a named-constant array.
struct ConstantShape {
    int rank = 0;
    const il::Cnt* lower[front::kMaxRank] = {};
    const il::Cnt* extents[front::kMaxRank] = {};
};

const il::Cnt* bound_of(const scan::Dex* d) {
    return d && !d->next && d->form == 0 ? as_constant(d->operand) : nullptr;
}

// The extents and element count of a named-constant array from its folded
// bounds, into its size records; 1 when a bound is no constant.
int complete_constant_array_shape(scan::Fe1Unit& u, il::Var& v, ConstantShape& shape) {
    pad_first_dimension(u.scopes, &v);
    auto* spec = static_cast<ArraySpec*>(const_cast<void*>(scan::attributes_of(v)->dimension));
    if (!spec || !spec->bounds || spec->rank == 0 || spec->rank > static_cast<std::uint32_t>(front::kMaxRank) ||
        (spec->shape & (kShapeAssumedSize | kShapeAssumedShape)) || (spec->shape2 & kShapeDeferred))
        return 1;
    const int type = default_integer_type(&u.options());
    const il::Cnt* count = make_integer_constant(type, 1);
    auto* extents = declaration_area(u).make<ExtentList>(kExtentListKind);
    extents->rank = spec->rank;
    SectionTriplet* last = nullptr;
    for (std::uint32_t i = 0; i < spec->rank; ++i) {
        const il::Cnt* lower = spec->bounds->lower(i) ? bound_of(spec->bounds->lower(i)) : make_integer_constant(type, 1);
        const il::Cnt* upper = bound_of(spec->bounds->upper(i));
        if (!lower || !upper) return 1;
        il::Cnt* extent = nullptr;
        il::Cnt* difference = nullptr;
        if (constant_relation(lower, upper, front::kOpGt)) {
            extent = make_integer_constant(type, 0);
        } else if (fold_integers(&difference, upper, lower, front::kOpSubtract) != 0 ||
                   fold_integers(&extent, difference, make_integer_constant(type, 1), front::kOpAdd) != 0) {
            return 1;
        }
        il::Cnt* product = nullptr;
        if (!extent || fold_integers(&product, count, extent, front::kOpMultiply) != 0) return 1;
        count = product;
        shape.lower[i] = lower;
        shape.extents[i] = extent;
        extents->extents[i] = extent;
        auto* t = declaration_area(u).make<SectionTriplet>(kSectionTripletKind);
        t->lower = lower;
        t->upper = upper;
        t->stride = make_integer_constant(type, 1);
        if (last) last->next = t;
        else spec->triplets = t;
        last = t;
    }
    extents->element_count = count;
    spec->extents = extents;
    if (!spec->strides) {
        spec->strides = declaration_area(u).make<StrideList>(kStrideListKind);
        spec->strides->rank = spec->rank;
    }
    shape.rank = static_cast<int>(spec->rank);
    return 0;
}

// An array value against the constant's shape: a scalar constant takes no
// array; an array constant takes one of the same rank and extents.
bool shapes_conform(const il::Var* v, const ConstantShape& shape, const il::Var* value) {
    const front::Ard* a = front::array_of(value);
    if (!(v->shape_flags & scan::kShapeArray) || !a) return false;
    if (a->rank != shape.rank) return false;
    for (int i = 0; i < shape.rank; ++i) {
        std::int64_t x = 0, y = 0;
        if (!integer_constant_value(a->szd->extents[i], &x) || !integer_constant_value(shape.extents[i], &y) ||
            x != y)
            return false;
    }
    return true;
}

// The derived type of an entity or of a structure constant object.
const void* derived_type_of(const il::Var* v) {
    const scan::Attributes* a = scan::attributes_of(v);
    return a ? a->derived_type : nullptr;
}

// A named constant of derived type: a scalar of the constant's own type.
int define_structure_constant(scan::Fe1Unit& u, scan::ScopeEntry* e, il::Var* v, void* result,
                              const scan::TokenPlace& at, std::uint8_t role) {
    const il::Spl* name = v->name.spelling;
    if (v->type != front::kDerived || front::type_of(result) != front::kDerived ||
        scan::record_kind(result) != il::kind::kVar) {
        report(u, 1142, at, name);
        return 1;
    }
    const void* own = derived_type_of(v);
    const void* given = derived_type_of(static_cast<const il::Var*>(result));
    if (front::is_array_object(result) || !own || !given ||
        (own != given && front::trees_equal(own, given) != 0)) {
        report(u, 1142, at, name);
        return 1;
    }
    auto* item = declaration_area(u).make<scan::ValueItem>(scan::kValueItemKind);
    item->repeat = make_integer_constant(default_integer_type(&u.options()), 1);
    item->value = result;
    scan::attributes_of(v)->value = item;
    v->flags2 |= scan::kVar2NamedConstant;
    v->storage_class = il::storage_class::kStatic;
    e->symbol_class = role == scan::symclass::kUnset ? scan::symclass::kDataEntity : role;
    return 0;
}

// A named-constant array of derived type: an object of the constant's
// shape holding the value's structures, or one structure in every element.
int define_structure_array(scan::Fe1Unit& u, scan::ScopeEntry* e, il::Var* v, void* result,
                           const scan::TokenPlace& at, std::uint8_t role, const void* position) {
    const il::Spl* name = v->name.spelling;
    const bool array_value = front::is_array_object(result);
    const void* own = derived_type_of(v);
    const void* given =
        scan::record_kind(result) == il::kind::kVar ? derived_type_of(static_cast<const il::Var*>(result)) : nullptr;
    if (front::type_of(result) != front::kDerived || !own || !given ||
        (own != given && front::trees_equal(own, given) != 0)) {
        report(u, 1142, at, name);
        return 1;
    }
    ConstantShape shape;
    if (complete_constant_array_shape(u, *v, shape)) {
        report(u, 2017, at, name);
        return 1;
    }
    if (array_value && !shapes_conform(v, shape, static_cast<const il::Var*>(result))) {
        front::init_message(2317, position);
        return 1;
    }
    // The structure's size, when the type is laid out already (else 0).
    std::int64_t size = 0;
    if (!v->descriptor || !integer_constant_value(v->descriptor->size, &size) || size < 0) size = 0;
    const auto* value = static_cast<const il::Var*>(result);
    il::Var* object = front::make_shaped_object(front::kDerived, static_cast<std::uint32_t>(size),
                                                static_cast<const il::Record*>(value->attributes), shape.rank,
                                                shape.lower, shape.extents, position);
    if (!object) return 1;
    const void* count = front::array_of(object)->szd->count;
    if (array_value) object->value_list = value->value_list;
    else object->value_list = reinterpret_cast<il::Record*>(
             front::make_value_run(static_cast<const il::Cnt*>(count), result));
    auto* item = declaration_area(u).make<scan::ValueItem>(scan::kValueItemKind);
    item->repeat = make_integer_constant(default_integer_type(&u.options()), 1);
    item->value = object;
    scan::attributes_of(v)->value = item;
    v->flags2 |= scan::kVar2NamedConstant;
    v->storage_class = il::storage_class::kStatic;
    e->symbol_class = role == scan::symclass::kUnset ? scan::symclass::kDataEntity : role;
    return 0;
}

}  // namespace

int define_named_constant(scan::Fe1Unit& u, scan::ScopeEntry* e, il::Var* v, const scan::TokenPlace& at) {
    scan::Lexer& lx = u.lexer;
    const il::Spl* name = v->name.spelling;
    if (!v->descriptor || v->type == 0) return report(u, 2018, at, name), 1;
    if (v->flags2 & scan::kVar2LengthNotConstant) return report(u, 1741, at, name), 1;
    std::int64_t length = 0;
    if (v->type == front::kCharacter && integer_constant_value(v->descriptor->size, &length) && length > 65000)
        return report(u, 1650, at, name), 1;
    // The value, with the name known as the constant being defined.
    const std::uint8_t role = e->symbol_class;
    e->symbol_class = scan::symclass::kEnumerator;
    const scan::TokenPlace value_at = peek_place(u);
    {
        // Nothing before the delimiter: no value.
        const Checkpoint cp = save(lx);
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        const bool none = lx.token_class == tok::kNone &&
                          (lx.op == opc::kRightParen || lx.op == opc::kComma || lx.op == opc::kEnd);
        lx.suppress = quiet;
        restore(lx, cp);
        if (none) {
            e->symbol_class = scan::symclass::kUnset;
            return report(u, 1161, value_at, name), 1;
        }
    }
    scan::Dex* last = nullptr;
    scan::Dex* value = u.parse_expression(&last);
    auto give_up = [&] {
        e->symbol_class = scan::symclass::kUnset;
        // An assumed length stays unknown: length 1, without a second message.
        if (v->type == front::kCharacter && (v->descriptor->flags & scan::kTypeCopyPerEntity) && !v->descriptor->size)
            v->descriptor = scan::make_type_record(u.types, declaration_area(u), 17, address_constant(u, 1));
    };
    if (!value) return give_up(), 1;
    if (value == last && !value->operand && value->form == 0) {
        give_up();
        return report(u, 1161, value_at, name), 1;
    }
    const std::uint8_t kind = u.scopes.scope ? u.scopes.scope->unit_kind : 0;
    if (kind == 3 || kind == 4 || kind == 8 || kind == 9) resolve_inquiry_arguments(u, value);
    const void* position = statement_position(u);
    void* result = nullptr;
    if (evaluate_constant(value, &result, position) != 0) return give_up(), 1;
    if (scan::record_kind(result) == il::kind::kInd) {
        give_up();
        return report(u, 1142, at, name), 1;
    }
    const bool array_value = front::is_array_object(result);
    if (v->type == front::kDerived && (v->shape_flags & scan::kShapeArray))
        return define_structure_array(u, e, v, result, at, role, position) ? (give_up(), 1) : 0;
    if (v->type == front::kDerived || (!array_value && front::type_of(result) == front::kDerived))
        return define_structure_constant(u, e, v, result, at, role) ? (give_up(), 1) : 0;
    if (!array_value && !as_constant(result)) driver::report_fatal_error(101, 1999);
    const int value_type = front::type_of(result);
    ConstantShape shape;
    if (v->shape_flags & scan::kShapeArray) {
        if (complete_constant_array_shape(u, *v, shape)) {
            give_up();
            return report(u, 2017, at, name), 1;
        }
    }
    if (array_value && !shapes_conform(v, shape, static_cast<const il::Var*>(result))) {
        give_up();
        front::init_message(2317, position);
        return 1;
    }
    int common = 0;
    if (front::operation_result_type(&common, front::kOpAssign, v->type, value_type) != 0) {
        give_up();
        return report(u, 1142, at, name), 1;
    }
    // The constant's character length: the value's for an assumed length.
    std::uint32_t char_length = 0;
    if (v->type == front::kCharacter) {
        const std::uint32_t given = front::character_length_of(result);
        if (v->descriptor->flags & scan::kTypeCopyPerEntity) {
            v->descriptor = scan::make_type_record(u.types, declaration_area(u), 17, address_constant(u, given));
            char_length = given;
        } else {
            integer_constant_value(v->descriptor->size, &length);
            char_length = static_cast<std::uint32_t>(length < 0 ? 0 : length);
        }
    }
    void* stored = result;
    if (value_type == front::kCharacter && numeric_or_logical(v->type)) {
        if (array_value || shape.rank) {
            give_up();
            return report(u, 1142, at, name), 1;
        }
        report(u, 510, at);
        stored = character_to_numeric_constant(as_constant(result), v->type);
    } else if (value_type != v->type || (v->type == front::kCharacter &&
                                         front::character_length_of(result) != char_length)) {
        stored = front::convert_to_type(result, v->type, char_length, position, 0);
        if (!stored) return give_up(), 1;
    }
    if (shape.rank) {
        // An object of the constant's own shape holding the value's runs,
        // or the scalar repeated over every element.
        il::Var* object = front::make_shaped_object(v->type, char_length, nullptr, shape.rank, shape.lower,
                                                    shape.extents, position);
        if (!object) return give_up(), 1;
        const void* count = front::array_of(object)->szd->count;
        if (front::is_array_object(stored)) object->value_list = static_cast<il::Var*>(stored)->value_list;
        else object->value_list = reinterpret_cast<il::Record*>(
                 front::make_value_run(static_cast<const il::Cnt*>(count), stored));
        stored = object;
    }
    auto* item = declaration_area(u).make<scan::ValueItem>(scan::kValueItemKind);
    item->repeat = make_integer_constant(default_integer_type(&u.options()), 1);
    item->value = stored;
    scan::attributes_of(v)->value = item;
    v->flags2 |= scan::kVar2NamedConstant;
    v->storage_class = il::storage_class::kStatic;
    e->symbol_class = role == scan::symclass::kUnset ? scan::symclass::kDataEntity : role;
    return 0;
}

void fe1_parameter_statement(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(9);
    w.parameter_seen = true;
    lx.next_token();
    // The old form without parentheses: PARAMETER N = 5, M = 2.
    const bool parenthesized = lx.token_class == tok::kNone && lx.op == opc::kLeftParen;
    if (!parenthesized && (lx.token_class != tok::kName || lx.op != opc::kAssign))
        return report(u, 1117, current_place(u));
    if (!parenthesized) report(u, 1040, current_place(u));
    for (bool first = true;; first = false) {
        if (parenthesized || !first) lx.next_token();
        const scan::TokenPlace at = current_place(u);
        if (lx.token_class != tok::kName) return report(u, 1110, at);
        if (lx.op != opc::kAssign) return report(u, 1125, at);
        scan::ScopeEntry* e = nullptr;
        // A dummy argument cannot be a named constant (1760).
        if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope, scan::symclass::kUnset, 0,
                                {0x4, 0, 0}, scan::kLookupNormal).status != 0 || !e)
            return;
        il::Var* v = nullptr;
        if (e->object) {
            if (e->flags & scan::kEntryHostDeclaration) {
                // A use found the name in a host: this scope gets its own entry.
                il::Var* fresh = nullptr;
                scan::make_symbol_entry(u.scopes, &fresh, e->name, false);
                e->object = fresh;
                e->flags &= static_cast<std::uint16_t>(~scan::kEntryHostDeclaration);
                e->list = nullptr;
                e->symbol_class = scan::symclass::kDataEntity;
                return report(u, 1723, at, e->name);
            }
            if (scan::record_kind(e->object) != il::kind::kVar) return report(u, 1723, at, e->name);
            v = static_cast<il::Var*>(e->object);
            if (scan::is_use_associated_variable(*v)) return report(u, 1763, at, e->name);
            // A named constant is defined once.
            if (v->flags2 & scan::kVar2NamedConstant) return report(u, 1783, at, v->name.spelling);
            scan::Attributes* d = scan::attributes_of(v);
            if ((v->flags2 & scan::kVar2LengthNotConstant) && d) {
                if (d->size_flags & scan::kSizeLengthFromImplicit)
                    evaluate_declared_sizes(u.scopes, v, nullptr, scan::kSizeNoteLength);
                if (d->size_flags & scan::kSizeBoundsPending) {
                    evaluate_declared_sizes(u.scopes, v, nullptr, scan::kSizeNoteBounds);
                    pad_first_dimension(u.scopes, v);
                }
            }
            if ((v->flags3 & scan::kVar3NoConstant) || (v->flags & il::var_flag::kVolatile))
                return report(u, 1783, at, v->name.spelling);
            if ((v->flags3 & scan::kVar3DeclaredElsewhere) || (v->flags3 & scan::kVar3ActiveDo))
                return report(u, 1723, at, v->name.spelling);
            if (!(v->shape_flags & scan::kShapeArray) && !(v->flags3 & scan::kVar3ExplicitType) &&
                !(v->flags2 & scan::kVar2Private) && !(e->flags & scan::kEntryPassedOver) &&
                !(v->flags3 & scan::kVar3ConstantAllowed))
                return report(u, 1723, at, v->name.spelling);
        } else {
            scan::make_symbol_entry(u.scopes, &v, e->name, false);
            e->object = v;
            e->symbol_class = scan::symclass::kDataEntity;
            if (v->descriptor && v->descriptor->type == 17 && (v->descriptor->flags & scan::kTypeCopyPerEntity))
                e->flags |= scan::kEntryAssumedLength;
        }
        if (define_named_constant(u, e, v, at)) return;
        if (lx.op == opc::kComma) continue;
        if (!parenthesized && lx.op == opc::kEnd) return;
        if (parenthesized && lx.op == opc::kRightParen) {
            lx.next_token();
            if (lx.token_class != tok::kNone || lx.op != opc::kEnd) report(u, 1121, current_place(u));
            return;
        }
        return report(u, 1116, delimiter_place(u));
    }
}

bool dispatch_declaration_statement(scan::Fe1Unit& u, std::uint8_t code) {
    switch (code) {
    case scan::code::kParameter: fe1_parameter_statement(u); return true;
    case scan::code::kCommon: fe1_common_statement(u); return true;
    case scan::code::kEntry: fe1_entry_statement(u); return true;
    case scan::code::kEnd: fe1_end_statement(u); return true;
    case scan::code::kContains: fe1_contains_statement(u); return true;
    case scan::code::kFunction: fe1_function_statement(u); return true;
    case 62: case 64: case 69: case 81: case 84: case 94: case 105: case 106: case 107: case 128: case 135:
    case 136: case 230:
        fe1_intrinsic_type_declaration(u);
        return true;
    default: return false;
    }
}

}  // namespace rzq::decl
