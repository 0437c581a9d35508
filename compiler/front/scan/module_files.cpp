// A module unit's image for its module information file, and the reading
// of the modules a scope's USE statements name.
#include "front/scan/module_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/bound_inquiry.h"
#include "front/const/declaration_records.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/expression_copy.h"
#include "front/const/expression_nodes.h"
#include "front/const/init_expression.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/scan/decl_standins.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"
#include "platform/platform.h"

namespace rzq::scan {

namespace {

// The operator of the head node of an element's subscript list.
constexpr std::uint8_t kSubscriptHead = 29;
// The message of a module found and read whose entities cannot be
// associated yet.
constexpr int kModuleNotUsable = 1742;
constexpr int kModuleNotFound = 1743;
constexpr int kModuleFileTruncated = 1744;
constexpr int kModuleFileVersion = 1745;
constexpr int kModuleFileChecksum = 1746;
constexpr int kNotModuleFile = 1747;
constexpr int kNotModuleEntity = 1748;
constexpr int kPrivateModuleEntity = 1749;
constexpr int kModuleHadErrors = 1751;
constexpr int kLocalNameTaken = 1755;
constexpr int kModuleFileMalformed = 1753;
constexpr int kModuleTooLarge = 1780;
constexpr int kModuleOptionsDiffer = 25;
constexpr int kModuleUsesItself = 1369;

std::string text_of(const il::Spl* name) { return name ? std::string(name->text(), name->length) : std::string(); }

// A bound's value when it is one INTEGER constant.
bool constant_bound(const Dex* e, std::int64_t* value) {
    return e && !e->next && e->form == 0 && integer_constant_value(e->operand, value);
}

// One dimension of an array specification: its constant bounds for an
// explicit shape, else its shape mark.
modfile::Dimension dimension_of(const decl::ArraySpec& spec, std::uint32_t i) {
    modfile::Dimension d;
    if (spec.shape & decl::kShapeAssumedSize) d.deferred = modfile::kAssumedSize;
    else if (spec.shape & decl::kShapeAssumedShape) {
        // A lower bound that is not constant is the procedure's own affair.
        d.deferred = modfile::kAssumedShape;
        if (spec.bounds && spec.bounds->bounds[2 * i] && !constant_bound(spec.bounds->bounds[2 * i], &d.lower))
            d.lower = 1;
    }
    else if (spec.shape2 & decl::kShapeDeferred) d.deferred = modfile::kDeferredShape;
    else if (!spec.bounds || !constant_bound(spec.bounds->bounds[2 * i], &d.lower) ||
             !constant_bound(spec.bounds->bounds[2 * i + 1], &d.upper))
        d.deferred = modfile::kBoundsNotConstant;
    return d;
}

// A type of the code and record: its kind, or its CHARACTER length where
// constant (-1 otherwise).
modfile::TypeRef type_ref(std::uint8_t code, const il::Ted* t, bool length_not_constant) {
    modfile::TypeRef r;
    r.code = code;
    r.length = t ? static_cast<std::int32_t>(t->size_bytes) : -1;
    if (code == il::type::kChar) {
        std::int64_t length = -1;
        if (!t || length_not_constant || !integer_constant_value(t->size, &length) || length < 0 || length > INT32_MAX)
            length = -1;
        r.length = static_cast<std::int32_t>(length);
    }
    return r;
}

modfile::Object object_of(il::Var& v, const std::vector<const void*>& types) {
    modfile::Object o;
    o.name = text_of(v.name.spelling);
    if (v.flags2 & kVar2Pointer) o.flags |= modfile::entity_flag::kPointer;
    if (v.flags2 & kVar2Allocatable) o.flags |= modfile::entity_flag::kAllocatable;
    if (v.flags1 & kVar1Target) o.flags |= modfile::entity_flag::kTarget;
    if (v.flags2 & kVar2Optional) o.flags |= modfile::entity_flag::kOptional;
    if (v.flags1 & kVar1IntentIn) o.flags |= modfile::entity_flag::kIntentIn;
    if (v.flags1 & kVar1IntentOut) o.flags |= modfile::entity_flag::kIntentOut;
    if (v.flags1 & kVar1IntentInout) o.flags |= modfile::entity_flag::kIntentIn | modfile::entity_flag::kIntentOut;
    // The mark of a storage size that is not constant: of the length, unless
    // only the bounds are pending.
    const Attributes* sizes = attributes_of(&v);
    constexpr std::uint32_t kLengthMarks = kSizeLengthFromImplicit | kSizeLengthNotConstant;
    const bool bounds_only = sizes && (sizes->size_flags & (kSizeBoundsPending | kSizeBoundsNotConstant)) &&
                             !(sizes->size_flags & kLengthMarks);
    o.type = type_ref(v.type, v.descriptor, (v.flags2 & kVar2LengthNotConstant) && !bounds_only);
    if (v.type == il::type::kChar && v.descriptor && (v.descriptor->flags & kTypeCopyPerEntity) &&
        (v.flags1 & kVar1Dummy))
        o.flags |= modfile::entity_flag::kAssumedLength;
    const Attributes* d = attributes_of(&v);
    // A member of a THREADPRIVATE COMMON block too: its users keep a copy per thread.
    if (is_threadprivate(&v)) o.flags |= modfile::entity_flag::kThreadprivate;
    if (d && d->derived_type) {
        const auto at = std::find(types.begin(), types.end(), d->derived_type);
        if (at != types.end())
            o.type.derived = modfile::first_entity_record + static_cast<std::uint32_t>(at - types.begin());
    }
    if (const auto* spec = d ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr)
        for (std::uint32_t i = 0; i < spec->rank && i < static_cast<std::uint32_t>(decl::kMaxRank); ++i)
            o.dims.push_back(dimension_of(*spec, i));
    return o;
}

bool is_private_var(const il::Var& v) {
    const Attributes* d = attributes_of(&v);
    return (v.flags2 & kVar2Private) || (d && d->access == kAccessPrivate);
}


bool simple_object(const Fe1Unit& u, const modfile::Image& m, const modfile::Object& o, int depth = 0,
                   bool dummy = false);

bool initial_value_of(const modfile::Object& c, const void** value);
class TypeMaker;
bool structure_initial_value(const modfile::Image& m, const modfile::Object& c, TypeMaker* types, const void** value);

// A component's initial value: of a derived type, a structure's bytes.
bool member_initial_value(const modfile::Image& m, const modfile::Object& c, TypeMaker* types, const void** value) {
    if (c.type.code == il::type::kStruct && (c.flags & modfile::entity_flag::kInitialValue))
        return structure_initial_value(m, c, types, value);
    return initial_value_of(c, value);
}

// The types whose components are being checked, innermost last.
std::vector<std::uint32_t> open_types;

// The type entity a record index names, or null.
const modfile::Entity* type_entity(const modfile::Image& m, std::uint32_t index) {
    if (index < modfile::first_entity_record || index - modfile::first_entity_record >= m.entities.size())
        return nullptr;
    const modfile::Entity& e = m.entities[index - modfile::first_entity_record];
    return e.kind == modfile::RecordKind::kType ? &e : nullptr;
}

// A derived type that can be made here: its components are scalars or
// explicit-shape arrays of constant bounds, of intrinsic types or of types
// that can be made, with no default initialization.
bool simple_derived(const Fe1Unit& u, const modfile::Image& m, std::uint32_t index, int depth) {
    const modfile::Entity* t = type_entity(m, index);
    if (!t || depth > 16 || (t->object.flags & (modfile::entity_flag::kInitialUnwritten |
                                                  modfile::entity_flag::kEnumeration)) ||
        t->members.empty())
        return false;
    // A type being checked, reached again through its components (a POINTER
    // to it in another type's ALLOCATABLE component): its own check decides.
    if (std::find(open_types.begin(), open_types.end(), index) != open_types.end()) return true;
    open_types.push_back(index);
    const bool simple = std::all_of(t->members.begin(), t->members.end(), [&](const modfile::Object& c) {
        return simple_object(u, m, c, depth + 1) && member_initial_value(m, c, nullptr, nullptr);
    });
    open_types.pop_back();
    return simple;
}

// An ENUM's type: an integer type (signed or not) of this target, nothing else.
bool enumeration_fits(const Fe1Unit& u, const modfile::Entity& e) {
    const modfile::Object& o = e.object;
    return o.type.code >= il::type::kI1 && o.type.code <= il::type::kU8 && o.type.derived == modfile::kNoRecord &&
           o.dims.empty() && e.members.empty() && o.value.empty() && u.types.get(o.type.code) != nullptr;
}

// Whether the object's type can be made here: an intrinsic type, a
// CHARACTER of a constant length, a derived type that can be made.
bool simple_type(const Fe1Unit& u, const modfile::Image& m, const modfile::TypeRef& t, int depth) {
    if (t.derived != modfile::kNoRecord) return t.code == il::type::kStruct && simple_derived(u, m, t.derived, depth);
    if (t.code == il::type::kStruct) return false;
    if (t.code == il::type::kChar) return t.length >= 0;
    return u.types.get(t.code) != nullptr;
}

bool simple_scalar(const Fe1Unit& u, const modfile::Image& m, const modfile::Object& o, int depth = 0) {
    return o.dims.empty() && simple_object(u, m, o, depth);
}

// A scalar or an array of constant bounds that fit the default INTEGER,
// for a dummy argument an array of assumed shape, and a POINTER or
// ALLOCATABLE object of deferred shape.
bool simple_object(const Fe1Unit& u, const modfile::Image& m, const modfile::Object& o, int depth, bool dummy) {
    const std::size_t rank = o.dims.size();
    if (rank > static_cast<std::size_t>(decl::kMaxRank)) return false;
    std::size_t deferred = 0, assumed = 0, sequence = 0;
    for (const modfile::Dimension& d : o.dims) {
        if (d.deferred == modfile::kDeferredShape) ++deferred;
        else if (d.deferred == modfile::kAssumedShape) ++assumed;
        // A dummy's adjustable or assumed-size dimension: the caller passes an address.
        else if (dummy && (d.deferred == modfile::kBoundsNotConstant || d.deferred == modfile::kAssumedSize))
            ++sequence;
        else if (d.deferred != modfile::kExplicitShape || d.lower < INT32_MIN || d.lower > INT32_MAX ||
                 d.upper < INT32_MIN || d.upper > INT32_MAX)
            return false;
    }
    const bool storage = (o.flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable)) != 0;
    // Only a dummy takes its length from its actual.
    if (!dummy && (o.flags & modfile::entity_flag::kAssumedLength)) return false;
    // Only static storage is THREADPRIVATE.
    if (storage && (o.flags & modfile::entity_flag::kThreadprivate)) return false;
    if (sequence && (storage || deferred + assumed != 0)) return false;
    if (storage ? deferred != rank : deferred + assumed != 0 && (deferred + assumed != rank || !dummy)) return false;
    // A POINTER may reach a type being checked (a type that points to itself).
    if ((o.flags & modfile::entity_flag::kPointer) && o.type.derived != modfile::kNoRecord &&
        std::find(open_types.begin(), open_types.end(), o.type.derived) != open_types.end())
        return o.type.code == il::type::kStruct;
    return simple_type(u, m, o.type, depth);
}

bool length_level_fits(const std::vector<modfile::Object>& dummies, const std::vector<std::uint8_t>& bytes,
                       std::size_t& at, int depth, bool of_dummy, std::vector<modfile::BoundCall>* calls = nullptr);
enum class CalledAccess { kPublic, kHidden, kAny };
bool called_function_fits(const Fe1Unit& u, const modfile::Image& m, std::uint64_t record, std::size_t arguments,
                          CalledAccess access);
bool call_arguments_fit(const modfile::Image& m, const modfile::BoundCall& c,
                        const std::vector<modfile::Object>& dummies);
bool bound_words_fit(const Fe1Unit& u, const modfile::Image& m, const std::int64_t* code, std::size_t count,
                     const std::vector<modfile::Object>& members, std::vector<modfile::BoundCall>* calls,
                     bool of_dummy = false);
bool holds_intrinsic_references(const std::int64_t* words, std::size_t count);
bool holds_bound_code(const std::int64_t* words, std::size_t count, std::int64_t code);

// Whether the object's CHARACTER length is an expression over the dummies
// (the members) that the bytes hold whole; a dummy's names the length of
// no dummy whose own length is such an expression, so lengths never go
// round. The functions it calls fit their arguments.
bool length_of_dummies_fits(const Fe1Unit& u, const modfile::Image& m, const modfile::Object& o,
                            const std::vector<modfile::Object>& dummies, bool of_dummy) {
    std::size_t at = 0;
    std::vector<modfile::BoundCall> calls;
    if (!length_level_fits(dummies, o.value, at, 0, of_dummy, &calls) || at != o.value.size()) return false;
    for (const modfile::BoundCall& c : calls)
        if (!called_function_fits(u, m, static_cast<std::uint64_t>(c.record), c.arguments.size(), CalledAccess::kAny) ||
            !call_arguments_fit(m, c, dummies))
            return false;
    return true;
}

// A dummy argument among the procedure's dummies: a scalar or an array,
// CHARACTER(*) and CHARACTER of a length expression among them, or an
// alternate-return mark.
bool simple_dummy(const Fe1Unit& u, const modfile::Image& m, const modfile::Object& o,
                  const std::vector<modfile::Object>& dummies) {
    if (o.flags & modfile::entity_flag::kAlternateReturn) return o.flags == modfile::entity_flag::kAlternateReturn;
    // A POINTER dummy has no INTENT.
    if ((o.flags & modfile::entity_flag::kPointer) &&
        (o.flags & (modfile::entity_flag::kIntentIn | modfile::entity_flag::kIntentOut)))
        return false;
    const bool assumed_length =
        o.type.code == il::type::kChar && (o.flags & modfile::entity_flag::kAssumedLength) != 0;
    // A dummy procedure: a scalar of its function's type (CHARACTER(*) too), or of none.
    if (o.flags & modfile::entity_flag::kDummyProcedure) {
        if (!o.dims.empty()) return false;
        if (o.type.code == 0) return true;
        if (!assumed_length) return simple_object(u, m, o, 0, true);
        modfile::Object fixed = o;
        fixed.type.length = 0;
        return simple_object(u, m, fixed, 0, true);
    }
    const bool from_dummies = (o.flags & modfile::entity_flag::kLengthFromDummies) != 0;
    if (assumed_length || (o.type.code == il::type::kChar && from_dummies)) {
        if (from_dummies && !length_of_dummies_fits(u, m, o, dummies, true)) return false;
        modfile::Object fixed = o;
        fixed.type.length = 0;
        fixed.flags &= ~modfile::entity_flag::kLengthFromDummies;
        fixed.value.clear();
        return simple_object(u, m, fixed, 0, true);
    }
    return simple_object(u, m, o, 0, true);
}

// The value bytes of a named constant's scalar value: an INTEGER, LOGICAL
// or REAL as stored, a COMPLEX value's real then imaginary part, a
// CHARACTER value's text. False for a value of another form.
bool constant_bytes(const void* value, std::vector<std::uint8_t>* out) {
    if (record_kind(value) != il::kind::kCnt) return false;
    const auto* c = static_cast<const il::Cnt*>(value);
    auto put = [&](const il::Cnt* part, std::size_t n) { out->insert(out->end(), part->value(), part->value() + n); };
    switch (c->type) {
    case il::type::kI1: case il::type::kI2: case il::type::kI4: case il::type::kL1: case il::type::kL2:
    case il::type::kL4: case il::type::kR4: put(c, 4); return true;
    case il::type::kI8: case il::type::kL8: case il::type::kR8: put(c, 8); return true;
    case il::type::kR16: put(c, 16); return true;
    case il::type::kC8: case il::type::kC16: case il::type::kC32: {
        const il::Cnt* re = c->real_part();
        const il::Cnt* im = c->imaginary_part();
        if (!re || !im) return false;
        const std::size_t n = c->type == il::type::kC8 ? 4 : c->type == il::type::kC16 ? 8 : 16;
        put(re, n);
        put(im, n);
        return true;
    }
    case il::type::kChar: out->insert(out->end(), c->char_text(), c->char_text() + c->char_length()); return true;
    default: return false;
    }
}

// The bytes of one value of the type; 0 for a type of no constant value.
std::size_t value_size(const modfile::TypeRef& t) {
    switch (t.code) {
    case il::type::kI1: case il::type::kI2: case il::type::kI4: case il::type::kL1: case il::type::kL2:
    case il::type::kL4: case il::type::kR4: return 4;
    case il::type::kI8: case il::type::kL8: case il::type::kR8: case il::type::kC8: return 8;
    case il::type::kR16: case il::type::kC16: return 16;
    case il::type::kC32: return 32;
    case il::type::kChar: return t.length > 0 ? static_cast<std::size_t>(t.length) : 0;
    default: return 0;
    }
}

// A constant as a value of type t: converted when its type (or CHARACTER
// length) differs, as an initialization converts it.
const void* value_of_type(const void* value, const modfile::TypeRef& t) {
    if (record_kind(value) != il::kind::kCnt || t.code == 0) return value;
    const auto* c = static_cast<const il::Cnt*>(value);
    if (c->type == t.code && (t.code != il::type::kChar || t.length < 0 || c->char_length() == value_size(t)))
        return value;
    return front::convert_to_type(const_cast<void*>(value), t.code, static_cast<std::uint32_t>(std::max(t.length, 0)),
                                  nullptr, 0);
}

// The value bytes of an array constant: per run of equal elements a u32
// repeat count and the element's bytes (converted to type when given).
// False for a value of another form.
bool array_constant_bytes(const void* value, std::vector<std::uint8_t>* out, const modfile::TypeRef* type = nullptr) {
    if (record_kind(value) != il::kind::kVar) return false;
    const auto* object = static_cast<const il::Var*>(value);
    for (auto* run = reinterpret_cast<const ValueItem*>(object->value_list); run; run = run->next) {
        std::int64_t count = 0;
        if (!integer_constant_value(run->repeat, &count) || count < 0 || count > INT32_MAX) return false;
        for (int i = 0; i < 4; ++i) out->push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(count) >> (8 * i)));
        if (!constant_bytes(type ? value_of_type(run->value, *type) : run->value, out)) return false;
    }
    return true;
}

bool structure_constant_bytes(const void* value, std::vector<std::uint8_t>* out, int depth = 0);

// The value bytes of an array constant of derived type: per run of equal
// elements a u32 repeat count and the structure's bytes (runs of no
// elements left out). False for a value of another form.
bool structure_array_bytes(const void* value, std::vector<std::uint8_t>* out, int depth = 0) {
    if (record_kind(value) != il::kind::kVar || depth > 16) return false;
    const auto* object = static_cast<const il::Var*>(value);
    if (object->type != il::type::kStruct || !front::is_array_object(object)) return false;
    for (auto* run = reinterpret_cast<const ValueItem*>(object->value_list); run; run = run->next) {
        std::int64_t count = 0;
        if (!integer_constant_value(run->repeat, &count) || count < 0 || count > INT32_MAX) return false;
        if (count == 0) continue;
        for (int i = 0; i < 4; ++i) out->push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(count) >> (8 * i)));
        if (!structure_constant_bytes(run->value, out, depth + 1)) return false;
    }
    return true;
}

// The value bytes of a derived-type constant: each component's in order,
// a scalar's as a named constant's, an array's as its runs, a structure's
// the same way; a POINTER component (NULL()) has none. False for a value
// of another form.
bool structure_constant_bytes(const void* value, std::vector<std::uint8_t>* out, int depth) {
    if (record_kind(value) != il::kind::kVar || depth > 16) return false;
    const auto* object = static_cast<const il::Var*>(value);
    const Attributes* a = attributes_of(object);
    const auto* t = a ? static_cast<const DerivedTypeDef*>(a->derived_type) : nullptr;
    if (object->type != il::type::kStruct || front::is_array_object(object) || !t) return false;
    auto* run = reinterpret_cast<const ValueItem*>(object->value_list);
    for (const il::Var* c = t->first_component; c; c = static_cast<const il::Var*>(c->link)) {
        if (c->kind != il::kind::kVar) continue;
        if (!run) return false;
        const void* v = run->value;
        const bool array = (c->shape_flags & kShapeArray) != 0;
        if (c->flags2 & kVar2Pointer) {
            if (record_kind(v) != il::kind::kInd) return false;
        } else if (c->flags2 & kVar2Allocatable) {
            return false;
        } else if (c->type == il::type::kStruct) {
            if (array ? !structure_array_bytes(v, out, depth + 1) : !structure_constant_bytes(v, out, depth + 1))
                return false;
        } else if (array) {
            if (!array_constant_bytes(v, out)) return false;
        } else if (!constant_bytes(v, out)) {
            return false;
        }
        run = run->next;
    }
    return run == nullptr;
}

// The value bytes of a named constant of the object's type and shape.
bool constant_value_bytes(const modfile::Object& o, const void* value, std::vector<std::uint8_t>* out) {
    if (o.type.code == il::type::kStruct)
        return o.dims.empty() ? structure_constant_bytes(value, out) : structure_array_bytes(value, out);
    return o.dims.empty() ? constant_bytes(value, out) : array_constant_bytes(value, out);
}

// The front end's constant the value bytes stand for; null when they do
// not fit the type.
il::Cnt* constant_of(const modfile::TypeRef& t, const std::vector<std::uint8_t>& bytes) {
    if (!constants_available()) return nullptr;
    const std::size_t size = value_size(t);
    if (bytes.size() != size || t.length < 0 || (size == 0 && t.code != il::type::kChar)) return nullptr;
    // A CHARACTER value goes in as its length word and its text.
    std::vector<std::uint8_t> value;
    if (t.code == il::type::kChar)
        for (int i = 0; i < 4; ++i) value.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(t.length) >> (8 * i)));
    value.insert(value.end(), bytes.begin(), bytes.end());
    value.resize(std::max<std::size_t>(value.size(), 4));
    return front::make_constant(t.code, 0, value.data());
}

// The value of an array constant as module files write it: its explicit
// shape and the runs of a count and an element that fill it.
struct ArrayValue {
    std::size_t rank = 0;
    std::int64_t lower[decl::kMaxRank] = {};
    std::int64_t extents[decl::kMaxRank] = {};
    std::vector<std::pair<std::uint32_t, il::Cnt*>> runs;  // empty runs left out
};

// The object's shape and the value bytes read as runs; false when the shape
// is not explicit or the runs do not fill it. Makes no object.
bool read_array_value(const modfile::Object& o, const std::vector<std::uint8_t>& bytes, ArrayValue& out) {
    if (!constants_available() || o.dims.empty() || o.dims.size() > static_cast<std::size_t>(decl::kMaxRank))
        return false;
    const std::size_t element = value_size(o.type);
    if (element == 0 && o.type.code != il::type::kChar) return false;
    std::int64_t elements = 1;
    out.rank = o.dims.size();
    for (std::size_t i = 0; i < o.dims.size(); ++i) {
        const modfile::Dimension& d = o.dims[i];
        if (d.deferred != modfile::kExplicitShape || d.upper - d.lower > INT32_MAX) return false;
        const std::int64_t extent = d.upper < d.lower ? 0 : d.upper - d.lower + 1;
        elements *= extent;
        if (elements > front::kConstantElementLimit) return false;
        out.lower[i] = d.lower;
        out.extents[i] = extent;
    }
    std::int64_t total = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < 4 + element) return false;
        std::uint32_t count = 0;
        for (int i = 0; i < 4; ++i) count |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        const std::vector<std::uint8_t> value(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + element));
        at += 4 + element;
        il::Cnt* c = constant_of(o.type, value);
        total += count;
        if (!c || total > elements) return false;
        if (count != 0) out.runs.emplace_back(count, c);
    }
    return total == elements;
}

// The array constant of the object's explicit shape the value bytes stand
// for (runs of a count and an element); null when they do not fill it.
il::Var* array_constant_of(const modfile::Object& o, const std::vector<std::uint8_t>& bytes) {
    ArrayValue a;
    if (!read_array_value(o, bytes, a)) return nullptr;
    const il::Cnt* lower[decl::kMaxRank] = {};
    const il::Cnt* extents[decl::kMaxRank] = {};
    for (std::size_t i = 0; i < a.rank; ++i) {
        lower[i] = front::bound_constant(a.lower[i]);
        extents[i] = front::bound_constant(a.extents[i]);
    }
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    for (const auto& [count, c] : a.runs) {
        ValueItem* run = front::make_value_run(front::bound_constant(count), c);
        if (last) last->next = run;
        else first = run;
        last = run;
    }
    il::Var* object = front::make_shaped_object(o.type.code, static_cast<std::uint32_t>(std::max(o.type.length, 0)),
                                                nullptr, static_cast<int>(a.rank), lower, extents, nullptr);
    if (object) object->value_list = reinterpret_cast<il::Record*>(first);
    return object;
}

// A component's initial value from the file: a constant, an array
// constant, NULL(), or none (*value null); false when the bytes do not fit
// the component. With value null only checks, making nothing.
bool initial_value_of(const modfile::Object& c, const void** value) {
    namespace flag = modfile::entity_flag;
    if (value) *value = nullptr;
    if (c.flags & flag::kInitialNull) {
        if (!(c.flags & flag::kPointer) || (c.flags & flag::kInitialValue)) return false;
        if (value) *value = front::note_helper_routine(front::intrinsic_code::kNull, 0);
        return true;
    }
    if (!(c.flags & flag::kInitialValue)) return c.value.empty();
    if (!(c.flags & flag::kInitialRuns)) {
        modfile::Object scalar = c;
        scalar.dims.clear();
        il::Cnt* k = constant_of(scalar.type, c.value);
        if (value) *value = k;
        return k != nullptr;
    }
    ArrayValue a;
    if (!value) return read_array_value(c, c.value, a);
    *value = array_constant_of(c, c.value);
    return *value != nullptr;
}

// Whether an array constant made by array_constant_of has the shape and the
// value the bytes stand for.
bool same_array_constant(const void* object, const modfile::Object& o, const std::vector<std::uint8_t>& bytes) {
    ArrayValue a;
    if (record_kind(object) != il::kind::kVar || !read_array_value(o, bytes, a)) return false;
    const auto* v = static_cast<const il::Var*>(object);
    const front::Ard* ard = front::array_of(v);
    if (!ard || ard->rank != a.rank || !ard->uld || !ard->szd) return false;
    auto value = [](const il::Record* r) {
        return r && r->kind == il::kind::kCnt ? std::optional(front::integer_value(static_cast<const il::Cnt*>(r)))
                                              : std::nullopt;
    };
    for (std::size_t i = 0; i < a.rank; ++i)
        if (value(ard->uld->bounds[i][0]) != a.lower[i] || value(ard->szd->extents[i]) != a.extents[i]) return false;
    const auto* run = reinterpret_cast<const ValueItem*>(v->value_list);
    for (const auto& [count, c] : a.runs) {
        if (!run || run->value != c || value(static_cast<const il::Record*>(run->repeat)) != count) return false;
        run = run->next;
    }
    return run == nullptr;
}

// The name in lower case: names that differ only in case fold alike.
std::string folded_name(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

il::Spl* name_record(Fe1Unit& u, const std::string& text) {
    const std::string written = folded_name(text);
    return make_name(u.permanent_area(), text.c_str(), written.c_str(), static_cast<std::uint32_t>(text.size()),
                     u.options().a_U != 0);
}

// The names the USE record makes visible: each entity's local names.
std::map<std::string, std::vector<std::string>> visible_names(const modfile::Image& m, const UseRecord& r) {
    std::map<std::string, std::vector<std::string>> out;
    std::set<std::string> renamed;
    for (const UseItem* item = r.first_item; item; item = item->next) {
        if (item->item_kind != kUseItemName || !item->name) continue;
        const std::string entity = text_of(item->name);
        out[entity].push_back(text_of(item->local_name ? item->local_name : item->name));
        if (item->local_name) renamed.insert(entity);
    }
    const std::uint32_t operators = modfile::entity_flag::kOperator | modfile::entity_flag::kDefinedOperator |
                                    modfile::entity_flag::kAssignment;
    if (r.full_use)
        for (const modfile::Entity& e : m.entities)
            if (e.access == modfile::Access::kPublic && !e.object.name.empty() && !renamed.count(e.object.name) &&
                !out.count(e.object.name) && !(e.kind == modfile::RecordKind::kGeneric && (e.object.flags & operators)))
                out[e.object.name].push_back(e.object.name);
    for (auto& [entity, names] : out) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
    return out;
}

// The object's type record: the run's standard record, or a CHARACTER
// record of its length.
il::Ted* type_record(Fe1Unit& u, const modfile::Object& o) {
    const modfile::TypeRef& t = o.type;
    if (t.code != il::type::kChar) return u.types.get(t.code);
    if (o.flags & modfile::entity_flag::kAssumedLength) {
        il::Ted* star = make_type_record(u.types, u.permanent_area(), il::type::kChar, nullptr);
        star->flags |= kTypeCopyPerEntity;
        return star;
    }
    const int address = u.scopes.address_integer_code == 4 ? 4 : 3;
    return make_type_record(u.types, u.permanent_area(), il::type::kChar, make_integer_constant(address, t.length));
}

// The array specification of the object's shape: constant bounds where
// explicit, a constant lower bound of an assumed shape, none where deferred.
decl::ArraySpec* array_spec(Fe1Unit& u, const modfile::Object& o, const StatementNode* at) {
    RecordArena& area = u.permanent_area();
    const int type = default_integer_type(&u.options());
    auto* b = area.make<decl::BoundsArray>(decl::kBoundsArrayKind);
    b->rank = static_cast<std::uint32_t>(o.dims.size());
    auto bound = [&](std::int64_t value) {
        Dex* d = area.make<Dex>(kExpressionKind);
        d->op = opc::kEnd;
        d->form = 0;
        d->operand = make_integer_constant(type, value);
        return d;
    };
    auto* spec = area.make<decl::ArraySpec>(decl::kArraySpecKind);
    spec->shape2 = decl::kShapeExplicit;
    // A dummy's adjustable or assumed-size shape: assumed size of its rank,
    // the other dimensions of extent 1.
    const bool sequence = std::any_of(o.dims.begin(), o.dims.end(), [](const modfile::Dimension& d) {
        return d.deferred == modfile::kBoundsNotConstant || d.deferred == modfile::kAssumedSize;
    });
    for (std::size_t i = 0; i < o.dims.size(); ++i) {
        const modfile::Dimension& d = o.dims[i];
        if (sequence) {
            b->bounds[2 * i] = bound(1);
            if (i + 1 < o.dims.size()) b->bounds[2 * i + 1] = bound(1);
            spec->shape = decl::kShapeAssumedSize;
            continue;
        }
        if (d.deferred == modfile::kDeferredShape) {
            spec->shape2 = decl::kShapeDeferred;
            continue;
        }
        b->bounds[2 * i] = bound(d.lower);
        if (d.deferred == modfile::kAssumedShape) spec->shape = decl::kShapeAssumedShape;
        else b->bounds[2 * i + 1] = bound(d.upper);
    }
    if (spec->shape) spec->shape2 = 0;
    spec->rank = b->rank;
    spec->bounds = b;
    spec->statement = at;
    return spec;
}

using Visible = std::map<std::string, std::vector<std::string>>;

// The local names of a PUBLIC entity the USE makes visible (a PRIVATE one
// is refused before association); end() for none.
Visible::const_iterator visible_entry(const Visible& visible, const modfile::Entity& e) {
    return e.access == modfile::Access::kPublic ? visible.find(e.object.name) : visible.end();
}

bool same_name(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The entity's home module and its name there.
const std::string& home_of(const modfile::Image& m, const modfile::Entity& e) {
    return e.home.empty() ? m.name : e.home;
}
const std::string& home_name_of(const modfile::Entity& e) {
    return e.home_name.empty() ? e.object.name : e.home_name;
}

// Whether the type was made by USE of the named type of the named module.
bool type_from(const DerivedTypeDef& t, const std::string& home, const std::string& home_name) {
    return t.owner && t.owner->unit_kind == 7 && t.owner->parent == nullptr &&
           same_name(text_of(t.owner->name), home) && same_name(text_of(t.full_name), home_name);
}

// A UNION or MAP mark's code in the file, and the mark of a code the file holds.
std::uint32_t block_mark_code(const BlockMarker& m) {
    switch (m.code) {
        case kMarkUnion: return modfile::block_mark::kUnion;
        case kMarkEndUnion: return modfile::block_mark::kEndUnion;
        case kMarkMap: return modfile::block_mark::kMap;
        default: return modfile::block_mark::kEndMap;
    }
}
std::uint8_t front_mark_code(std::uint32_t code) {
    switch (code) {
        case modfile::block_mark::kUnion: return kMarkUnion;
        case modfile::block_mark::kEndUnion: return kMarkEndUnion;
        case modfile::block_mark::kMap: return kMarkMap;
        default: return kMarkEndMap;
    }
}

// The derived types of one USE: each type record made once in the scope,
// and found again by a later USE that reaches the same type of the same
// module, so that one type stays one type.
class TypeMaker {
public:
    TypeMaker(Fe1Unit& u, const modfile::Image& m) : u_(u), m_(m) {}
    DerivedTypeDef* type(std::uint32_t index, const std::string& local = {});
    DerivedTypeDef* of(const modfile::Object& o) {
        return o.type.derived == modfile::kNoRecord ? nullptr : type(o.type.derived);
    }

private:
    void add_initialization(il::Var& component, const void* value);
    Fe1Unit& u_;
    const modfile::Image& m_;
    std::map<std::uint32_t, DerivedTypeDef*> made_;
    // Types made here under their home name (reached through a component
    // or an object before the USE named them).
    std::set<std::uint32_t> unnamed_;
};

il::Var* make_object(Fe1Unit& u, TypeMaker& types, const modfile::Object& o, il::Spl* name, bool no_chain,
                     const StatementNode* at);

DerivedTypeDef* TypeMaker::type(std::uint32_t index, const std::string& local) {
    if (DerivedTypeDef* t = made_[index]) {
        // A type first reached without a name takes its local name, as it
        // would had the USE named it first.
        if (!local.empty() && unnamed_.erase(index) && !t->anonymous) t->name = t->name_copy = name_record(u_, local);
        return t;
    }
    const modfile::Entity& e = *type_entity(m_, index);
    const std::string& home = home_of(m_, e);
    const std::string& home_name = home_name_of(e);
    il::Pud* scope = u_.scopes.scope;
    for (auto* t = static_cast<DerivedTypeDef*>(scope && scope->info ? scope->info->derived_types : nullptr); t;
         t = t->next)
        if (type_from(*t, home, home_name)) return made_[index] = t;
    // Another record of the file for the same type (a further name of it).
    for (const auto& [other, t] : made_)
        if (t && other != index && type_from(*t, home, home_name)) return made_[index] = t;
    RecordArena& arena = u_.permanent_area();
    auto* t = arena.make<DerivedTypeDef>(kDerivedTypeKind);
    made_[index] = t;
    t->name = t->name_copy = name_record(u_, local.empty() ? home_name : local);
    if (local.empty()) unnamed_.insert(index);
    t->full_name = name_record(u_, home_name);
    t->type = make_type_record(u_.types, arena, il::type::kStruct, t);
    t->level = scope ? scope->nesting_level : 0;
    auto* host = arena.make<il::Pud>(il::kind::kPud);
    host->unit_kind = 7;
    host->name = name_record(u_, home);
    t->owner = host;
    if (e.object.flags & modfile::entity_flag::kEnumeration) {
        // The integer type itself, as its ENUM statement makes it.
        t->type = u_.types.get(e.object.type.code);
        t->type_flags = kEnumerationFlags;
        u_.use_associated_enumeration(*t);
        return t;
    }
    t->type_flags = kTypeFlagComplete;
    if (home_name.starts_with("%")) {
        t->name = t->name_copy = nullptr;
        t->anonymous = 1;
    }
    if (e.object.flags & modfile::entity_flag::kSequence) t->type_flags |= kTypeFlagSequence;
    if (e.object.flags & modfile::entity_flag::kStructure) t->type_flags |= kTypeFlagStructure;
    if (e.object.flags & modfile::entity_flag::kPrivateComponents)
        t->type_flags |= kTypeFlagPrivateStatement | kTypeFlagPrivateComponents;
    il::Record** tail = reinterpret_cast<il::Record**>(&t->first_component);
    // The UNION and MAP marks before the member at `place` (all of them
    // after the last), as the STRUCTURE's blocks put them.
    std::size_t next_mark = 0;
    std::vector<BlockMarker*> open_unions, open_maps;
    auto add_marks = [&](std::size_t place) {
        for (; next_mark < e.specifics.size() &&
               modfile::block_mark::members_before(e.specifics[next_mark]) == place;
             ++next_mark) {
            auto* m = arena.make<BlockMarker>(kBlockMarkerKind);
            m->code = front_mark_code(modfile::block_mark::code_of(e.specifics[next_mark]));
            std::vector<BlockMarker*>& open = m->code == kMarkUnion || m->code == kMarkEndUnion ? open_unions : open_maps;
            if (m->code == kMarkUnion || m->code == kMarkMap) {
                m->pairing = open.empty() ? nullptr : open.back();
                open.push_back(m);
            } else if (!open.empty()) {
                m->pairing = open.back();
                open.pop_back();
            }
            *tail = reinterpret_cast<il::Record*>(m);
            tail = &m->link;
            t->type_flags |= kTypeFlagUnion;
        }
    };
    for (std::size_t place = 0; place < e.members.size(); ++place) {
        const modfile::Object& c = e.members[place];
        add_marks(place);
        il::Var* v = make_object(u_, *this, c, name_record(u_, c.name), true, nullptr);
        Attributes* d = attributes_of(v);
        d->owning_type = t;
        if (!c.dims.empty()) {
            auto* shape = arena.make<ComponentShape>(0);
            const auto* spec = static_cast<const decl::ArraySpec*>(d->dimension);
            shape->rank = static_cast<std::int16_t>(c.dims.size());
            shape->deferred = (c.flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable)) != 0;
            for (std::size_t i = 0; i < c.dims.size() && !shape->deferred; ++i) {
                shape->lower[i] = spec->bounds->bounds[2 * i]->operand;
                shape->upper[i] = spec->bounds->bounds[2 * i + 1]->operand;
            }
            d->shape = shape;
        }
        const void* initial = nullptr;
        if (member_initial_value(m_, c, this, &initial) && initial) add_initialization(*v, initial);
        if (v->flags2 & kVar2Pointer) t->type_flags |= kTypeFlagPointerComponent;
        if (v->flags2 & kVar2Allocatable) t->type_flags |= kTypeFlagAllocatableComponent;
        // A component of a type holding such components makes this type hold them too.
        const auto* inner = static_cast<const DerivedTypeDef*>(d->derived_type);
        if (inner && inner->kind == kDerivedTypeKind && !(v->flags2 & (kVar2Pointer | kVar2Allocatable)))
            t->type_flags |= inner->type_flags & (kTypeFlagPointerComponent | kTypeFlagAllocatableComponent);
        if (inner && inner->kind == kDerivedTypeKind) t->type_flags |= inner->type_flags & kTypeFlagUnion;
        *tail = v;
        tail = &v->link;
        ++t->member_count;
        ++t->instance_components;
    }
    add_marks(e.members.size());
    if (e.object.flags & modfile::entity_flag::kDefaultInitialization) t->type_flags |= kTypeFlagDefaultInitial;
    u_.use_associated_type(*t);
    return t;
}

// The component's default initialization joins the scope's initialization
// list, as its definition's "=" would have put it there.
void TypeMaker::add_initialization(il::Var& component, const void* value) {
    il::Pud* scope = u_.scopes.scope;
    if (!scope || !scope->info) return;
    RecordArena& arena = u_.permanent_area();
    Dex* object = arena.make<Dex>(kExpressionKind);
    object->op = opc::kEnd;
    object->operand = &component;
    auto* values = arena.make<ValueItem>(kValueItemKind);
    values->value = value;
    auto* item = arena.make<decl::DataItem>(decl::kDataItemKind);
    item->objects = object;
    item->values = values;
    auto** tail = reinterpret_cast<decl::DataItem**>(&scope->info->initializations);
    while (*tail) tail = &(*tail)->next;
    *tail = item;
    component.flags1 |= kVar1Initialised;
}
// A symbol of the object's name, type and shape; no_chain keeps it off the
// scope's variables (a procedure's dummy argument or result).
il::Var* make_object(Fe1Unit& u, TypeMaker& types, const modfile::Object& o, il::Spl* name, bool no_chain,
                     const StatementNode* at) {
    il::Ted* const saved_type = u.scopes.pending_type;
    const void* const saved_derived = u.scopes.pending_derived;
    DerivedTypeDef* derived = types.of(o);
    u.scopes.pending_type = derived ? derived->type : type_record(u, o);
    u.scopes.pending_derived = derived;
    il::Var* v = nullptr;
    // The file's type is final: the module's own compilation applied its
    // REAL promotion options.
    const bool single = u.scopes.options.promote_single, dbl = u.scopes.options.promote_double;
    u.scopes.options.promote_single = u.scopes.options.promote_double = false;
    make_symbol_entry(u.scopes, &v, name, no_chain);
    u.scopes.options.promote_single = single;
    u.scopes.options.promote_double = dbl;
    u.scopes.pending_type = saved_type;
    u.scopes.pending_derived = saved_derived;
    v->flags3 |= kVar3ExplicitType;
    if (o.flags & modfile::entity_flag::kPointer) v->flags2 |= kVar2Pointer;
    if (o.flags & modfile::entity_flag::kAllocatable) v->flags2 |= kVar2Allocatable;
    if (o.flags & modfile::entity_flag::kTarget) {
        v->flags1 |= kVar1Target;
        v->flags |= il::var_flag::kTarget;
    }
    if (o.flags & modfile::entity_flag::kOptional) v->flags2 |= kVar2Optional;
    if (o.flags & modfile::entity_flag::kThreadprivate) attributes_of(v)->attributes |= kAttrThreadprivate;
    if (!o.dims.empty()) {
        v->shape_flags |= kShapeArray;
        attributes_of(v)->dimension = array_spec(u, o, at);
        attributes_of(v)->declared_at = at;
    }
    return v;
}

// A procedure's dummy argument or result. No scope completes it, so an
// array of constant bounds gets its extents here (a caller makes an array
// result's temporary of them), and one made of assumed size its extents
// of 1 but the last (a caller reads a result bound's section of it).
il::Var* interface_object(Fe1Unit& u, TypeMaker& types, const modfile::Object& o) {
    il::Var* v = make_object(u, types, o, name_record(u, o.name), true, nullptr);
    auto* spec = !o.dims.empty() ? static_cast<decl::ArraySpec*>(const_cast<void*>(attributes_of(v)->dimension)) : nullptr;
    const int type = default_integer_type(&u.options());
    if (spec && spec->shape == decl::kShapeAssumedSize && !spec->extents) {
        auto* extents = u.permanent_area().make<decl::ExtentList>(decl::kExtentListKind);
        extents->rank = spec->rank;
        for (std::uint32_t i = 0; i + 1 < spec->rank; ++i) extents->extents[i] = make_integer_constant(type, 1);
        extents->not_constant = 1;
        spec->extents = extents;
        return v;
    }
    if (!spec || spec->shape || spec->shape2 != decl::kShapeExplicit) return v;
    auto* extents = u.permanent_area().make<decl::ExtentList>(decl::kExtentListKind);
    extents->rank = spec->rank;
    std::int64_t count = 1;
    for (std::size_t i = 0; i < o.dims.size(); ++i) {
        const std::int64_t extent = std::max<std::int64_t>(o.dims[i].upper - o.dims[i].lower + 1, 0);
        extents->extents[i] = make_integer_constant(type, extent);
        count *= extent;
    }
    extents->element_count = make_integer_constant(type, count);
    spec->extents = extents;
    return v;
}

// ---- a result length of the dummies -----------------------------------------------------

namespace item = modfile::length_item;

bool binary_operator(std::uint8_t op) { return op >= opc::kPlus && op <= opc::kPower; }
bool sign_operator(std::uint8_t op) { return op == 1 || op == 2; }
constexpr int kLengthDepthLimit = 16;  // groups nested deeper are not written

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_i64(std::vector<std::uint8_t>& out, std::int64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
}

// The position (from 1) of the dummy among the unit's, or 0.
std::uint32_t dummy_position(const il::Pud& u, const void* v) {
    std::uint32_t position = 1;
    for (const Der* cell = u.dummy_list; cell; cell = cell->next, ++position)
        if (cell->object == v) return position;
    return 0;
}

// The unit's dummy at the position (from 1), or null past the last.
const Der* dummy_cell(const il::Pud& u, std::int64_t position) {
    const Der* cell = u.dummy_list;
    for (std::int64_t p = 1; cell && p < position; ++p) cell = cell->next;
    return cell;
}

// The derived type of a structure object, or null.
const DerivedTypeDef* derived_type_of(const il::Var& v) {
    const Attributes* a = attributes_of(&v);
    return a && record_kind(a->derived_type) == kDerivedTypeKind ? static_cast<const DerivedTypeDef*>(a->derived_type)
                                                                 : nullptr;
}

// The place (from 1) of a component among the named ones its type's
// record lists, or 0.
std::int64_t component_place(const DerivedTypeDef& t, const il::Var* component) {
    std::int64_t place = 0;
    for (il::Var* c = t.first_component; c; c = next_record(c)) {
        if (c->kind != il::kind::kVar || !c->name.spelling) continue;
        ++place;
        if (c == component) return place;
    }
    return 0;
}

// The component at that place, or null.
il::Var* component_at(const DerivedTypeDef& t, std::int64_t place) {
    for (il::Var* c = t.first_component; c; c = next_record(c))
        if (c->kind == il::kind::kVar && c->name.spelling && --place == 0) return c;
    return nullptr;
}

bool scalar_integer(const il::Var& v) {
    return !(v.shape_flags & kShapeArray) && v.type >= il::type::kI1 && v.type <= il::type::kI8;
}

constexpr int kChainDepthLimit = 32;

// The parts of a component chain FE1 made, in order; its reader nests the
// rest of a chain to the right (a%b%c).
bool chain_parts(const Dex* token, std::vector<const Dex*>& parts, int depth) {
    constexpr std::uint8_t kSelect = 51;
    const auto* base = static_cast<const Dex*>(token->operand);
    if (!base || depth > kChainDepthLimit) return false;
    if (base->form != front::dex_form::kComponents) parts.push_back(base);
    else if (!chain_parts(base, parts, depth + 1)) return false;
    for (const Dex* t = base->next; t; t = t->next) {
        if (t->form == front::dex_form::kComponents) {
            if (!chain_parts(t, parts, depth + 1)) return false;
        } else {
            parts.push_back(t);
        }
        if (t->op != kSelect) break;
    }
    return true;
}

// What a component chain of a bound or length ends at: a scalar INTEGER
// or CHARACTER component, or an array component (POINTER and ALLOCATABLE
// ones too; for kIntegerArray an INTEGER one).
enum class PathEnd { kInteger, kCharacter, kArray, kIntegerElement, kIntegerArray, kAnyInteger };  // INTEGER(8) too

// The entities of a chain of scalars (base%c1%c2, none subscripted, none
// OPTIONAL, POINTER or ALLOCATABLE; for PathEnd::kArray and kIntegerArray
// the last an array component of any kind); false for another form.
bool scalar_component_chain(const Dex* node, std::vector<const il::Var*>& chain, PathEnd end = PathEnd::kInteger) {
    constexpr std::uint32_t kNotPlain = kVar2Optional | kVar2Pointer | kVar2Allocatable;
    std::vector<const Dex*> parts;
    if (!chain_parts(node, parts, 0) || parts.size() < 2 ||
        static_cast<std::int64_t>(parts.size()) > modfile::kComponentPathLimit + 1)
        return false;
    for (const Dex* p : parts) {
        if (p->form != front::dex_form::kOperand || record_kind(p->operand) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(p->operand);
        if ((end == PathEnd::kArray || end == PathEnd::kIntegerArray) && p == parts.back()) {
            if (!(v->shape_flags & kShapeArray) || (v->flags2 & kVar2Optional)) return false;
        } else if ((v->shape_flags & kShapeArray) || (v->flags2 & kNotPlain)) {
            return false;
        }
        chain.push_back(v);
    }
    return true;
}

// Each component's place along a chain from a structure: false when one
// is no component of the type before it.
bool component_places(const std::vector<const il::Var*>& chain, std::vector<std::int64_t>& places) {
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const DerivedTypeDef* t = chain[i - 1]->type == il::type::kStruct ? derived_type_of(*chain[i - 1]) : nullptr;
        const std::int64_t place = t ? component_place(*t, chain[i]) : 0;
        if (!place) return false;
        places.push_back(place);
    }
    return true;
}

// For a chain from a scalar derived-type dummy of the unit to a component
// it ends at: the dummy's position and each component's place.
bool component_path(const il::Pud& u, const std::vector<const il::Var*>& chain, std::int64_t* position,
                    std::vector<std::int64_t>& places, PathEnd end = PathEnd::kInteger) {
    *position = chain.empty() ? 0 : dummy_position(u, chain.front());
    if (!*position || chain.size() < 2) return false;
    const il::Var& last = *chain.back();
    if (end == PathEnd::kCharacter   ? last.type != il::type::kChar
        : end == PathEnd::kArray     ? !(last.shape_flags & kShapeArray)
        : end == PathEnd::kIntegerArray
            ? !(last.shape_flags & kShapeArray) || last.type < il::type::kI1 || last.type > il::type::kI4
            : !scalar_integer(last) || last.type > il::type::kI4)
        return false;
    return component_places(chain, places);
}

// The INTEGER (or CHARACTER) dummy array of an element FE1 made (k(i, j),
// every subscript given, not OPTIONAL, POINTER or ALLOCATABLE) and its
// subscripts' first node; null for another form.
const il::Var* element_dummy(const il::Pud& u, const Dex* node, const Dex** subscripts, bool character = false,
                             bool any_lower = false) {
    const auto* head = static_cast<const Dex*>(node->operand);
    if (!head || head->op != kSubscriptHead || record_kind(head->operand) != il::kind::kVar) return nullptr;
    const auto* v = static_cast<const il::Var*>(head->operand);
    const auto* spec = (v->shape_flags & kShapeArray) && attributes_of(v)
                           ? static_cast<const decl::ArraySpec*>(attributes_of(v)->dimension)
                           : nullptr;
    const bool type = character ? v->type == il::type::kChar : v->type >= il::type::kI1 && v->type <= il::type::kI4;
    if (!spec || !dummy_position(u, v) || (v->flags2 & (kVar2Optional | kVar2Pointer | kVar2Allocatable)) || !type ||
        head->item_count != spec->rank)
        return nullptr;
    // An assumed shape's lower bounds are written only when constant (any
    // lower: the subscripts are shifted to a lower bound of 1).
    std::int64_t lower = 0;
    if ((spec->shape & decl::kShapeAssumedShape) && !any_lower)
        for (std::uint32_t i = 0; i < spec->rank; ++i)
            if (spec->bounds && spec->bounds->bounds[2 * i] && !constant_bound(spec->bounds->bounds[2 * i], &lower))
                return nullptr;
    *subscripts = head->next;
    return v;
}

// An element D%C(i, j) of an INTEGER array component (not POINTER or
// ALLOCATABLE) through scalar components of a scalar derived-type dummy of
// the unit, all its subscripts given: the element's subscript head, the
// dummy's position and each component's place; null for another form.
const Dex* element_of_component(const il::Pud& u, const Dex* node, std::int64_t* position,
                                std::vector<std::int64_t>& places) {
    constexpr std::uint32_t kNotPlain = kVar2Optional | kVar2Pointer | kVar2Allocatable;
    std::vector<const Dex*> parts;
    if (!chain_parts(node, parts, 0) || parts.size() < 2 || parts.back()->form != front::dex_form::kElement)
        return nullptr;
    std::vector<const il::Var*> chain;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const Dex* p = parts[i];
        if (p->form != front::dex_form::kOperand || record_kind(p->operand) != il::kind::kVar) return nullptr;
        const auto* v = static_cast<const il::Var*>(p->operand);
        if ((v->shape_flags & kShapeArray) || (v->flags2 & kNotPlain)) return nullptr;
        chain.push_back(v);
    }
    const auto* head = static_cast<const Dex*>(parts.back()->operand);
    if (!head || head->op != kSubscriptHead || record_kind(head->operand) != il::kind::kVar) return nullptr;
    const auto* c = static_cast<const il::Var*>(head->operand);
    const auto* spec = (c->shape_flags & kShapeArray) && attributes_of(c)
                           ? static_cast<const decl::ArraySpec*>(attributes_of(c)->dimension)
                           : nullptr;
    if (!spec || head->item_count != spec->rank || (c->flags2 & kNotPlain) || c->type < il::type::kI1 ||
        c->type > il::type::kI4)
        return nullptr;
    chain.push_back(c);
    return component_path(u, chain, position, places, PathEnd::kArray) ? head : nullptr;
}

// Whether the file's dummy and places name a path of scalar structures,
// none POINTER or ALLOCATABLE, to a component of the end's kind (an array
// one of at least `rank` dimensions).
bool component_path_fits(const modfile::Image& m, const modfile::Object& dummy, const std::int64_t* places,
                         std::size_t count, PathEnd end = PathEnd::kInteger, std::size_t rank = 1) {
    if (dummy.flags & modfile::entity_flag::kOptional) return false;
    const modfile::Object* part = &dummy;
    for (std::size_t i = 0; i <= count; ++i) {
        if (i == count && end == PathEnd::kArray) return count > 0 && part->dims.size() >= std::max<std::size_t>(rank, 1);
        if (i == count && end == PathEnd::kIntegerArray)
            return count > 0 && !part->dims.empty() &&
                   (part->type.code == il::type::kI4 || part->type.code == il::type::kI2 ||
                    part->type.code == il::type::kI1);
        if (i == count && end == PathEnd::kIntegerElement)
            return count > 0 && part->dims.size() == rank &&
                   !(part->flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable)) &&
                   (part->type.code == il::type::kI4 || part->type.code == il::type::kI2 ||
                    part->type.code == il::type::kI1);
        if (!part->dims.empty() || (part->flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable)))
            return false;
        if (i == count) break;
        const modfile::Entity* t = part->type.code == il::type::kStruct ? type_entity(m, part->type.derived) : nullptr;
        if (!t || places[i] < 1 || static_cast<std::size_t>(places[i]) > t->members.size()) return false;
        part = &t->members[static_cast<std::size_t>(places[i]) - 1];
    }
    if (end == PathEnd::kCharacter) return count > 0 && part->type.code == il::type::kChar;
    if (end == PathEnd::kAnyInteger && part->type.code == il::type::kI8) return true;
    return part->type.code == il::type::kI4 || part->type.code == il::type::kI2 || part->type.code == il::type::kI1;
}

// Whether the file's dummy is an INTEGER (or CHARACTER) array of constant
// bounds or of assumed shape (not OPTIONAL, POINTER or ALLOCATABLE) of that
// many subscripts.
bool element_dummy_fits(const modfile::Object& a, std::size_t subscripts, bool character = false) {
    const std::uint32_t not_plain =
        modfile::entity_flag::kOptional | modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable;
    // A dummy's (:) is written deferred, (0:) assumed: both are of assumed shape.
    auto assumed = [](const modfile::Dimension& x) {
        return x.deferred == modfile::kAssumedShape || x.deferred == modfile::kDeferredShape;
    };
    const bool shape = std::all_of(a.dims.begin(), a.dims.end(), assumed) ||
                       std::all_of(a.dims.begin(), a.dims.end(),
                                   [](const modfile::Dimension& x) { return x.deferred == modfile::kExplicitShape; });
    const bool type = character ? a.type.code == il::type::kChar
                                : a.type.code == il::type::kI4 || a.type.code == il::type::kI2 ||
                                      a.type.code == il::type::kI1;
    return a.dims.size() == subscripts && !(a.flags & not_plain) && shape && type;
}

// ---- module variables in bounds and lengths -----------------------------------------------

// While a module's own procedures are written: the record indices of its
// own variables, which their bounds and lengths may name.
const std::map<const il::Var*, std::uint32_t>*& written_variables() {
    static const std::map<const il::Var*, std::uint32_t>* records = nullptr;
    return records;
}

// While a module's own procedures are written: the record index of each,
// which their bounds may call.
const std::map<const il::Pud*, std::uint32_t>*& written_procedures() {
    static const std::map<const il::Pud*, std::uint32_t>* records = nullptr;
    return records;
}

// While the module's procedures are first walked: the functions of other
// modules their bounds and lengths call, in the order met.
std::vector<const il::Pud*>*& gathered_functions() {
    static std::vector<const il::Pud*>* gathered = nullptr;
    return gathered;
}

// While the procedures are written: the PRIVATE record index of each
// function of another module that a bound or length calls.
const std::map<const il::Pud*, std::uint32_t>*& written_used_functions() {
    static const std::map<const il::Pud*, std::uint32_t>* records = nullptr;
    return records;
}

// The record a bound or length may call through the reference: a PURE or
// ELEMENTAL function of a scalar INTEGER result of the module being
// written, or of another module that the module has it from (0 for
// another). hidden is set when no USE names the record: a PRIVATE function
// of the module, or one of another module.
std::uint32_t called_record(const ProcedureReference& r, bool* hidden) {
    const auto* records = written_procedures();
    for (const void* p : {r.callee, r.entity}) {
        if (p && record_kind(p) == kReferenceNodeKind) p = static_cast<const ReferenceNode*>(p)->procedure;
        if (!p || record_kind(p) != il::kind::kPud || !records) continue;
        const auto* f = static_cast<const il::Pud*>(p);
        if (f->unit_kind != 9 || !f->result || !scalar_integer(*f->result) ||
            !((f->flags & kUnitElemental) || (f->unit_attributes & il::pud_attr::kPure)))
            return 0;
        if (const auto at = records->find(f); at != records->end()) {
            *hidden = (f->flags & kUnitPrivate) != 0;
            return at->second;
        }
        if (!f->parent || f->parent->unit_kind != 7) return 0;
        if (auto* gathered = gathered_functions()) {
            if (std::find(gathered->begin(), gathered->end(), f) == gathered->end()) gathered->push_back(f);
            *hidden = true;
            return modfile::first_entity_record;  // a stand-in while gathering
        }
        const auto* used = written_used_functions();
        const auto at = used ? used->find(f) : decltype(used->end()){};
        if (!used || at == used->end()) return 0;
        *hidden = true;
        return at->second;
    }
    return 0;
}

// While the variables that the procedures' bounds and lengths name are
// gathered: those asked for that have no record yet.
std::set<const il::Var*>*& named_variables() {
    static std::set<const il::Var*>* named = nullptr;
    return named;
}

// The forms of module variables a bound or length may name: a scalar
// INTEGER, an INTEGER array (its elements) and a scalar of derived type
// (its components), and an array of derived type (its elements' components).
enum class VariableForm { kScalarInteger, kIntegerArray, kStructure, kStructureArray };

bool of_variable_form(const il::Var& v, VariableForm form) {
    const bool array = (v.shape_flags & kShapeArray) != 0;
    switch (form) {
    case VariableForm::kIntegerArray: return array && v.type >= il::type::kI1 && v.type <= il::type::kI8;
    case VariableForm::kStructure: return !array && v.type == il::type::kStruct;
    case VariableForm::kStructureArray: return array && v.type == il::type::kStruct;
    default: return scalar_integer(v);
    }
}

// The record index of a module variable a bound or length may name: one
// of that form of a module storage, not POINTER or ALLOCATABLE (0 for
// another).
std::uint32_t variable_record(const il::Var& v, VariableForm form = VariableForm::kScalarInteger) {
    const auto* records = written_variables();
    if (!of_variable_form(v, form) || (v.flags2 & (kVar2Pointer | kVar2Allocatable | kVar2NamedConstant))) return 0;
    if (records)
        if (const auto at = records->find(&v); at != records->end()) return at->second;
    if (!named_variables()) return 0;
    named_variables()->insert(&v);
    return 1;
}

// While a USE is associated: its image, and the module storage member a
// variable record stands for (made with its storage when first asked).
struct UseInProgress {
    const modfile::Image* image = nullptr;
    std::function<il::Var*(const modfile::Entity&)> member;
    // Whether the variable's module storage can be made (its layout checked).
    std::function<bool(const modfile::Entity&)> storage;
    // The unit of the procedure record a bound calls (made once per USE).
    std::function<il::Pud*(std::uint64_t)> procedure;
    // The unit the USE is in.
    const Fe1Unit* unit = nullptr;
};
UseInProgress& use_in_progress() {
    static UseInProgress u;
    return u;
}

// The variable record of the image in use that a bound or length may name:
// one of that form (an array of constant bounds) of a module storage (the
// module's own or one it names), not POINTER or ALLOCATABLE.
const modfile::Entity* named_variable(std::uint64_t record, VariableForm form = VariableForm::kScalarInteger) {
    const modfile::Image* m = use_in_progress().image;
    if (!m || record < modfile::first_entity_record || record - modfile::first_entity_record >= m->entities.size())
        return nullptr;
    const modfile::Entity& e = m->entities[record - modfile::first_entity_record];
    const std::uint8_t code = e.object.type.code;
    const bool constant_bounds = std::all_of(e.object.dims.begin(), e.object.dims.end(),
                                             [](const modfile::Dimension& d) { return d.deferred == 0; });
    const bool fits = form == VariableForm::kIntegerArray
                          ? !e.object.dims.empty() && code >= il::type::kI1 && code <= il::type::kI8 && constant_bounds
                      : form == VariableForm::kStructureArray
                          ? !e.object.dims.empty() && code == il::type::kStruct && constant_bounds
                      : form == VariableForm::kStructure ? e.object.dims.empty() && code == il::type::kStruct
                                                         : e.object.dims.empty() && code >= il::type::kI1 &&
                                                               code <= il::type::kI8;
    if (e.kind != modfile::RecordKind::kVariable || e.storage_index < 0 || !fits ||
        (e.object.flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable)))
        return nullptr;
    if (!use_in_progress().storage || !use_in_progress().storage(e)) return nullptr;
    return &e;
}

// That variable in the scope: its module storage member.
il::Var* variable_of_record(std::uint64_t record, VariableForm form = VariableForm::kScalarInteger) {
    const modfile::Entity* e = named_variable(record, form);
    return e && use_in_progress().member ? use_in_progress().member(*e) : nullptr;
}

// Whether the dummy can be the argument of the LEN or LEN_TRIM item: a
// CHARACTER one; an array for LEN only (its elements' length; LEN_TRIM of
// an array is no length).
bool length_argument(const il::Var& v, std::uint8_t code) {
    return v.type == il::type::kChar && (!(v.shape_flags & kShapeArray) || code == item::kLen);
}

// The name of the intrinsic a call node of low to high arguments
// references (a dummy procedure is none); empty for any other node.
std::string called_intrinsic_name(const Dex& node, std::uint32_t low, std::uint32_t high) {
    const auto* head = static_cast<const Dex*>(node.operand);
    if (!head || head->op != front::init_op::kCallOpen || record_kind(head->operand) != kProcedureReferenceKind ||
        head->item_count < low || head->item_count > high)
        return {};
    const auto* r = static_cast<const ProcedureReference*>(head->operand);
    if (record_kind(r->callee) != il::kind::kVar) return {};
    const auto* f = static_cast<const il::Var*>(r->callee);
    if (f->flags1 & kVar1Dummy) return {};
    return text_of(f->name.spelling);
}

// The LEN or LEN_TRIM item of an intrinsic reference to a CHARACTER dummy, or 0.
std::uint8_t length_function(const il::Pud& u, const Dex& node, std::uint32_t* position, std::uint8_t* closing) {
    const std::string name = called_intrinsic_name(node, 1, 1);
    const std::uint8_t code = same_name(name, "LEN") ? item::kLen : same_name(name, "LEN_TRIM") ? item::kLenTrim : 0;
    const Dex* argument = code ? static_cast<const Dex*>(node.operand)->next : nullptr;
    if (!code || !argument || argument->next || argument->form != front::dex_form::kOperand ||
        record_kind(argument->operand) != il::kind::kVar)
        return 0;
    const auto* a = static_cast<const il::Var*>(argument->operand);
    if (!length_argument(*a, code)) return 0;
    *position = dummy_position(u, a);
    *closing = argument->op;
    return *position ? code : 0;
}

// LEN or LEN_TRIM of a scalar CHARACTER component of a scalar derived-type
// dummy (`a%name`, `a%s%name`): the item, the dummy's position, each
// component's place and the operator closing the argument; 0 for another node.
std::uint8_t length_of_component(const il::Pud& u, const Dex& node, std::int64_t* position,
                                 std::vector<std::int64_t>& places, std::uint8_t* closing) {
    const std::string name = called_intrinsic_name(node, 1, 1);
    const std::uint8_t code = same_name(name, "LEN") ? item::kLen : same_name(name, "LEN_TRIM") ? item::kLenTrim : 0;
    const Dex* argument = code ? static_cast<const Dex*>(node.operand)->next : nullptr;
    if (!argument || argument->next || argument->form != front::dex_form::kComponents) return 0;
    std::vector<const il::Var*> chain;
    if (!scalar_component_chain(argument, chain) || !component_path(u, chain, position, places, PathEnd::kCharacter))
        return 0;
    *closing = argument->op;
    return code;
}

// SIZE(D%C) or SIZE(D%C, k), k a constant, of an array component through
// scalar components of a scalar derived-type dummy: the dummy's position,
// each component's place, the dimension (0 whole) and the operator closing
// the last argument; false for another node.
bool size_of_component(const il::Pud& u, const Dex& node, std::int64_t* position, std::vector<std::int64_t>& places,
                       std::uint8_t* dim, std::uint8_t* closing) {
    if (!same_name(called_intrinsic_name(node, 1, 2), "SIZE")) return false;
    const auto* head = static_cast<const Dex*>(node.operand);
    const Dex* argument = head->next;
    std::vector<const il::Var*> chain;
    if (!argument || argument->form != front::dex_form::kComponents ||
        !scalar_component_chain(argument, chain, PathEnd::kArray) ||
        !component_path(u, chain, position, places, PathEnd::kArray))
        return false;
    const auto* spec = attributes_of(chain.back())
                           ? static_cast<const decl::ArraySpec*>(attributes_of(chain.back())->dimension)
                           : nullptr;
    *dim = 0;
    const Dex* last = argument;
    if (head->item_count == 2) {
        std::int64_t k = 0;
        const Dex* b = argument->next;
        if (!spec || argument->op != opc::kComma || !b || b->next || b->form != front::dex_form::kOperand ||
            !integer_constant_value(b->operand, &k) || k < 1 || k > static_cast<std::int64_t>(spec->rank))
            return false;
        *dim = static_cast<std::uint8_t>(k);
        last = b;
    } else if (argument->next) {
        return false;
    }
    *closing = last->op;
    return true;
}

// LEN or LEN_TRIM of TRIM, ADJUSTL or ADJUSTR of a scalar CHARACTER dummy:
// the outer item with the function's code, the dummy's position and the
// operators closing the inner and the outer argument; false for another node.
bool length_of_function(const il::Pud& u, const Dex& node, std::uint8_t* outer, std::uint8_t* function,
                        std::uint32_t* position, std::uint8_t* inner_closing, std::uint8_t* closing) {
    auto called = [](const Dex* head) -> std::string {
        if (!head || head->op != front::init_op::kCallOpen || record_kind(head->operand) != kProcedureReferenceKind ||
            head->item_count != 1)
            return {};
        const auto* r = static_cast<const ProcedureReference*>(head->operand);
        if (record_kind(r->callee) != il::kind::kVar) return {};
        const auto* f = static_cast<const il::Var*>(r->callee);
        return (f->flags1 & kVar1Dummy) ? std::string() : text_of(f->name.spelling);
    };
    const auto* head = static_cast<const Dex*>(node.operand);
    const std::string name = called(head);
    *outer = same_name(name, "LEN") ? item::kLen : same_name(name, "LEN_TRIM") ? item::kLenTrim : 0;
    const Dex* argument = *outer ? head->next : nullptr;
    if (!argument || argument->next || argument->form != front::dex_form::kProcedure) return false;
    const auto* inner = static_cast<const Dex*>(argument->operand);
    const std::string f = called(inner);
    *function = same_name(f, "TRIM")      ? item::kTrim
                : same_name(f, "ADJUSTL") ? item::kAdjustl
                : same_name(f, "ADJUSTR") ? item::kAdjustr
                                          : 0;
    const Dex* value = *function ? inner->next : nullptr;
    if (!value || value->next || value->form != front::dex_form::kOperand || record_kind(value->operand) != il::kind::kVar)
        return false;
    const auto* v = static_cast<const il::Var*>(value->operand);
    if (!length_argument(*v, item::kLenTrim)) return false;
    *position = dummy_position(u, v);
    *inner_closing = value->op;
    *closing = argument->op;
    return *position != 0;
}

const char* length_function_name(std::uint8_t function) {
    return function == item::kTrim ? "TRIM" : function == item::kAdjustl ? "ADJUSTL" : "ADJUSTR";
}

const char* reduction_name(std::uint8_t reduction) {
    return reduction == item::kSum ? "SUM" : reduction == item::kMaxval ? "MAXVAL" : "MINVAL";
}

// The value bytes of a LOGICAL constant of the type code; 0 for another code.
std::size_t logical_size(std::uint8_t code) {
    const bool logical = code == il::type::kL1 || code == il::type::kL2 || code == il::type::kL4 || code == il::type::kL8;
    return logical ? value_size({code, 0, modfile::kNoRecord}) : 0;
}

// One argument of a kSearch item as its bytes hold it.
struct SearchArgument {
    std::uint8_t role = 0;  // the argument code it stands for
    std::uint8_t keyword = 0;
    std::uint8_t form = 0;
    std::uint8_t function = 0;  // kSearchOfFunction's
    std::uint8_t type = 0;      // kSearchLogical's
    std::uint32_t position = 0;
    std::vector<std::uint8_t> bytes;  // the constant's text or value
};

// A kSearch item's operands from at, each argument's role checked: STRING
// and SUBSTRING or SET once each, BACK at most once and last of three, no
// argument without its keyword after one with it, CHARACTER forms for the
// first two, LOGICAL ones for BACK. False for bytes of another form.
bool read_search(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::uint8_t* function,
                 std::vector<SearchArgument>& arguments) {
    auto byte = [&](std::uint8_t* out) {
        if (at >= bytes.size()) return false;
        *out = bytes[at++];
        return true;
    };
    std::uint8_t count = 0;
    if (!byte(function) || *function < item::kIndex || *function > item::kVerify || !byte(&count) || count < 2 ||
        count > 3)
        return false;
    arguments.assign(count, {});
    bool keywords = false;
    unsigned seen = 0;
    for (std::uint8_t k = 0; k < count; ++k) {
        SearchArgument& a = arguments[k];
        if (!byte(&a.keyword) || a.keyword > item::kBackArgument || (keywords && !a.keyword) || !byte(&a.form))
            return false;
        keywords = a.keyword != 0;
        a.role = a.keyword ? a.keyword : static_cast<std::uint8_t>(k + 1);
        if (seen & (1u << a.role)) return false;
        seen |= 1u << a.role;
        const bool logical = a.role == item::kBackArgument;
        std::uint8_t length = 0;
        switch (a.form) {
        case item::kSearchOfFunction:
            if (logical || !byte(&a.function) || a.function < item::kTrim || a.function > item::kAdjustr) return false;
            [[fallthrough]];
        case item::kSearchDummy:
            if (bytes.size() - at < 4) return false;
            for (int i = 0; i < 4; ++i) a.position |= static_cast<std::uint32_t>(bytes[at++]) << (8 * i);
            if (a.position == 0) return false;
            break;
        case item::kSearchCharacter:
            if (logical || !byte(&length) || length > modfile::kCharacterConstantLimit || bytes.size() - at < length)
                return false;
            a.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            break;
        case item::kSearchLogical: {
            if (!logical || !byte(&a.type)) return false;
            const std::size_t size = logical_size(a.type);
            if (!size || bytes.size() - at < size) return false;
            a.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
            break;
        }
        default: return false;
        }
    }
    return (seen & 6u) == 6u && (count == 2) == !(seen & 8u);
}

// INDEX, SCAN or VERIFY of arguments the kSearch item holds (a scalar
// CHARACTER dummy, not OPTIONAL, TRIM, ADJUSTL or ADJUSTR of one, a
// CHARACTER constant; for BACK a LOGICAL constant or scalar dummy), each
// one node closed by its comma or the right parenthesis: its bytes; false
// for another node.
// The keyword of a search intrinsic's argument (0 when it has none), with
// `a` moved past it to the value; false for a keyword the intrinsic lacks.
// The search intrinsic the node calls (INDEX, SCAN or VERIFY), or 0.
std::uint8_t search_function(const Dex& node) {
    const std::string name = called_intrinsic_name(node, 2, 3);
    return same_name(name, "INDEX")    ? item::kIndex
           : same_name(name, "SCAN")   ? item::kScan
           : same_name(name, "VERIFY") ? item::kVerify
                                       : 0;
}

bool search_keyword(const Dex*& a, std::uint8_t function, std::uint8_t& keyword) {
    constexpr std::uint8_t kKeyword = 52;
    keyword = 0;
    if (a->form != front::dex_form::kOperand || a->op != kKeyword || record_kind(a->operand) != il::kind::kSpl)
        return true;
    const std::string word = text_of(static_cast<const il::Spl*>(a->operand));
    keyword = same_name(word, "STRING")                                        ? item::kStringArgument
              : same_name(word, function == item::kIndex ? "SUBSTRING" : "SET") ? item::kSetArgument
              : same_name(word, "BACK")                                         ? item::kBackArgument
                                                                                : 0;
    if (!keyword) return false;
    a = a->next;
    return a != nullptr;
}

bool put_search(const il::Pud& u, const Dex& node, std::vector<std::uint8_t>& out) {
    const std::uint8_t function = search_function(node);
    if (!function) return false;
    const auto* head = static_cast<const Dex*>(node.operand);
    std::vector<std::uint8_t> bytes{item::kSearch, function, static_cast<std::uint8_t>(head->item_count)};
    const Dex* a = head->next;
    auto scalar_dummy = [&u](const Dex* d, bool character) -> std::uint32_t {
        if (!d || d->form != front::dex_form::kOperand || record_kind(d->operand) != il::kind::kVar) return 0;
        const auto* v = static_cast<const il::Var*>(d->operand);
        if ((v->shape_flags & kShapeArray) || (v->flags2 & (kVar2Optional | kVar2Pointer)) ||
            (character ? v->type != il::type::kChar : !logical_size(v->type)))
            return 0;
        return dummy_position(u, v);
    };
    for (std::uint32_t k = 0; k < head->item_count; ++k) {
        if (!a) return false;
        std::uint8_t keyword = 0;
        if (!search_keyword(a, function, keyword)) return false;
        const std::uint8_t role = keyword ? keyword : static_cast<std::uint8_t>(k + 1);
        if (a->op != (k + 1 == head->item_count ? opc::kRightParen : opc::kComma)) return false;
        bytes.push_back(keyword);
        const void* o = a->operand;
        if (role == item::kBackArgument) {
            if (a->form == front::dex_form::kOperand && record_kind(o) == il::kind::kCnt &&
                logical_size(static_cast<const il::Cnt*>(o)->type)) {
                const auto* c = static_cast<const il::Cnt*>(o);
                bytes.push_back(item::kSearchLogical);
                bytes.push_back(c->type);
                for (std::size_t i = 0; i < logical_size(c->type); ++i) bytes.push_back(c->value()[i]);
            } else if (const std::uint32_t p = scalar_dummy(a, false)) {
                bytes.push_back(item::kSearchDummy);
                put_u32(bytes, p);
            } else {
                return false;
            }
        } else if (a->form == front::dex_form::kOperand && record_kind(o) == il::kind::kCnt &&
                   static_cast<const il::Cnt*>(o)->type == il::type::kChar) {
            const auto* c = static_cast<const il::Cnt*>(o);
            if (c->char_length() > static_cast<std::uint32_t>(modfile::kCharacterConstantLimit)) return false;
            bytes.push_back(item::kSearchCharacter);
            bytes.push_back(static_cast<std::uint8_t>(c->char_length()));
            for (std::uint32_t i = 0; i < c->char_length(); ++i) bytes.push_back(static_cast<std::uint8_t>(c->char_text()[i]));
        } else if (const std::uint32_t p = scalar_dummy(a, true)) {
            bytes.push_back(item::kSearchDummy);
            put_u32(bytes, p);
        } else if (a->form == front::dex_form::kProcedure) {
            const std::string inner = called_intrinsic_name(*a, 1, 1);
            const std::uint8_t f = same_name(inner, "TRIM")      ? item::kTrim
                                   : same_name(inner, "ADJUSTL") ? item::kAdjustl
                                   : same_name(inner, "ADJUSTR") ? item::kAdjustr
                                                                 : 0;
            const Dex* value = f ? static_cast<const Dex*>(o)->next : nullptr;
            const std::uint32_t p = value && !value->next && value->op == opc::kRightParen ? scalar_dummy(value, true) : 0;
            if (!p) return false;
            bytes.push_back(item::kSearchOfFunction);
            bytes.push_back(f);
            put_u32(bytes, p);
        } else {
            return false;
        }
        a = a->next;
    }
    if (a) return false;
    std::size_t at = 1;
    std::uint8_t check = 0;
    std::vector<SearchArgument> arguments;
    if (!read_search(bytes, at, &check, arguments) || at != bytes.size()) return false;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// The roles of a search's arguments as they come: STRING and SUBSTRING or
// SET once each, BACK at most once and last of three, no argument without
// its keyword after one with it.
struct SearchRoles {
    unsigned seen = 0;
    bool keywords = false;
    // The role of argument k of the keyword (0 none); 0 when it breaks a rule.
    std::uint8_t add(std::uint8_t keyword, std::size_t k) {
        if (keyword > item::kBackArgument || (keywords && !keyword)) return 0;
        keywords = keyword != 0;
        const std::uint8_t role = keyword ? keyword : static_cast<std::uint8_t>(k + 1);
        if (role > item::kBackArgument || (seen & (1u << role))) return 0;
        seen |= 1u << role;
        return role;
    }
    bool complete(std::size_t count) const { return (seen & 6u) == 6u && (count == 2) == !(seen & 8u); }
};

bool put_subscript_level(const il::Pud& u, const il::Var& v, std::uint32_t i, const Dex* first,
                         std::vector<std::uint8_t>& out, int depth, const Dex** rest);
bool put_length_level(const il::Pud& u, const Dex* first, std::vector<std::uint8_t>& out, int depth,
                      const Dex** rest);

// The subscript levels of an element of the CHARACTER dummy array v from
// first, each closed by its comma or the right parenthesis.
bool put_search_subscripts(const il::Pud& u, const il::Var& v, std::uint32_t count, const Dex* first,
                           std::vector<std::uint8_t>& out, int depth) {
    out.push_back(static_cast<std::uint8_t>(count));
    const Dex* argument = first;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!argument || !put_subscript_level(u, v, k, argument, out, depth + 1, &argument) ||
            out.back() != (k + 1 == count ? opc::kRightParen : opc::kComma))
            return false;
    }
    return argument == nullptr;
}

// A substring range's parts from first (the start closed by a colon, the
// end by the right parenthesis; a part left out an empty node): the parts
// given and their levels.
bool put_search_range(const il::Pud& u, const Dex* first, std::vector<std::uint8_t>& out, int depth) {
    auto absent = [](const Dex* d, std::uint8_t closing) {
        return d && d->form == front::dex_form::kOperand && !d->operand && d->op == closing;
    };
    const std::size_t mask_at = out.size();
    out.push_back(0);
    const Dex* end = nullptr;
    if (absent(first, opc::kColon)) {
        end = first->next;
    } else {
        if (!put_length_level(u, first, out, depth + 1, &end) || out.back() != opc::kColon) return false;
        out[mask_at] |= item::kStartGiven;
    }
    if (!end) return false;
    if (absent(end, opc::kRightParen)) return end->next == nullptr;
    if (!put_length_level(u, end, out, depth + 1, nullptr) || out.back() != opc::kRightParen) return false;
    out[mask_at] |= item::kEndGiven;
    return true;
}

// One piece of a CHARACTER argument of a kSearchExpression item from d: its
// form and operands (not the operator after it), and in last the node whose
// operator follows the piece; false for another form.
bool put_search_piece(const il::Pud& u, const Dex* d, std::vector<std::uint8_t>& out, int depth, const Dex** last) {
    constexpr std::uint8_t kSubstringHead = 30;
    const void* o = d->operand;
    *last = d;
    auto scalar_dummy = [&u](const void* x) -> std::uint32_t {
        if (record_kind(x) != il::kind::kVar) return 0;
        const auto* v = static_cast<const il::Var*>(x);
        if ((v->shape_flags & kShapeArray) || (v->flags2 & (kVar2Optional | kVar2Pointer)) || v->type != il::type::kChar)
            return 0;
        return dummy_position(u, v);
    };
    // An element of a CHARACTER dummy array (every subscript a scalar).
    auto element = [&](const Dex* e) {
        const Dex* subscripts = nullptr;
        const il::Var* v = element_dummy(u, e, &subscripts, true, true);
        if (!v) return false;
        put_u32(out, dummy_position(u, v));
        return put_search_subscripts(u, *v, static_cast<const Dex*>(e->operand)->item_count, subscripts, out, depth);
    };
    // The range group after an element node, or null.
    auto range_of = [](const Dex* g) -> const Dex* {
        const auto* head = g && g->form == front::dex_form::kParenthesised ? static_cast<const Dex*>(g->operand) : nullptr;
        return head && head->op == kSubstringHead && !head->operand ? head->next : nullptr;
    };
    if (d->form == front::dex_form::kOperand && record_kind(o) == il::kind::kCnt &&
        static_cast<const il::Cnt*>(o)->type == il::type::kChar) {
        const auto* c = static_cast<const il::Cnt*>(o);
        if (c->char_length() > static_cast<std::uint32_t>(modfile::kCharacterConstantLimit)) return false;
        out.push_back(item::kSearchCharacter);
        out.push_back(static_cast<std::uint8_t>(c->char_length()));
        for (std::uint32_t i = 0; i < c->char_length(); ++i) out.push_back(static_cast<std::uint8_t>(c->char_text()[i]));
        return true;
    }
    if (d->form == front::dex_form::kOperand) {
        const std::uint32_t p = scalar_dummy(o);
        if (!p) return false;
        out.push_back(item::kSearchDummy);
        put_u32(out, p);
        return true;
    }
    if (d->form == front::dex_form::kProcedure) {
        const std::string inner = called_intrinsic_name(*d, 1, 1);
        const std::uint8_t f = same_name(inner, "TRIM")      ? item::kTrim
                               : same_name(inner, "ADJUSTL") ? item::kAdjustl
                               : same_name(inner, "ADJUSTR") ? item::kAdjustr
                                                             : 0;
        const Dex* value = f ? static_cast<const Dex*>(o)->next : nullptr;
        const std::uint32_t p = value && !value->next && value->op == opc::kRightParen &&
                                        value->form == front::dex_form::kOperand
                                    ? scalar_dummy(value->operand)
                                    : 0;
        if (!p) return false;
        out.push_back(item::kSearchOfFunction);
        out.push_back(f);
        put_u32(out, p);
        return true;
    }
    if (d->form == front::dex_form::kElement && d->op == kSubstringHead) {
        // An element and its range group, the group's operator after it.
        const Dex* range = range_of(d->next);
        if (!range) return false;
        out.push_back(item::kSearchElementSubstring);
        *last = d->next;
        return element(d) && put_search_range(u, range, out, depth);
    }
    if (d->form == front::dex_form::kElement) {
        out.push_back(item::kSearchElement);
        return element(d);
    }
    if (d->form == front::dex_form::kParenthesised) {
        const auto* head = static_cast<const Dex*>(o);
        if (!head) return false;
        if (head->op == kSubstringHead && head->operand) {
            const std::uint32_t p = scalar_dummy(head->operand);
            if (!p) return false;
            out.push_back(item::kSearchSubstring);
            put_u32(out, p);
            return put_search_range(u, head->next, out, depth);
        }
        // An element FE1 wrapped with its range group.
        const Dex* range = head->form == front::dex_form::kElement ? range_of(head->next) : nullptr;
        if (!range || head->next->next) return false;
        out.push_back(item::kSearchElementSubstring);
        return element(head) && put_search_range(u, range, out, depth);
    }
    return false;
}

// INDEX, SCAN or VERIFY whose CHARACTER arguments are substrings and
// elements of dummies and concatenations of them (the forms put_search
// takes too), as a kSearchExpression item; false for another node.
bool put_search_expression(const il::Pud& u, const Dex& node, std::vector<std::uint8_t>& out, int depth) {
    if (depth > kLengthDepthLimit) return false;
    const std::uint8_t function = search_function(node);
    if (!function) return false;
    const auto* head = static_cast<const Dex*>(node.operand);
    std::vector<std::uint8_t> bytes{item::kSearchExpression, function, static_cast<std::uint8_t>(head->item_count)};
    SearchRoles roles;
    const Dex* a = head->next;
    for (std::uint32_t k = 0; k < head->item_count; ++k) {
        if (!a) return false;
        std::uint8_t keyword = 0;
        if (!search_keyword(a, function, keyword)) return false;
        const std::uint8_t role = roles.add(keyword, k);
        if (!role) return false;
        bytes.push_back(keyword);
        const std::uint8_t closing = k + 1 == head->item_count ? opc::kRightParen : opc::kComma;
        if (role == item::kBackArgument) {
            const void* o = a->operand;
            if (a->op != closing || a->form != front::dex_form::kOperand) return false;
            if (record_kind(o) == il::kind::kCnt && logical_size(static_cast<const il::Cnt*>(o)->type)) {
                const auto* c = static_cast<const il::Cnt*>(o);
                bytes.push_back(item::kSearchLogical);
                bytes.push_back(c->type);
                for (std::size_t i = 0; i < logical_size(c->type); ++i) bytes.push_back(c->value()[i]);
            } else if (record_kind(o) == il::kind::kVar) {
                const auto* v = static_cast<const il::Var*>(o);
                const std::uint32_t p = dummy_position(u, v);
                if (!p || (v->shape_flags & kShapeArray) || (v->flags2 & (kVar2Optional | kVar2Pointer)) ||
                    !logical_size(v->type))
                    return false;
                bytes.push_back(item::kSearchDummy);
                put_u32(bytes, p);
            } else {
                return false;
            }
            bytes.push_back(closing);
            a = a->next;
            continue;
        }
        // Pieces joined by concatenations, the last closed as the argument.
        for (;;) {
            const Dex* last = nullptr;
            if (!put_search_piece(u, a, bytes, depth, &last)) return false;
            bytes.push_back(last->op);
            a = last->next;
            if (last->op == opc::kConcat) {
                if (!a) return false;
                continue;
            }
            if (last->op != closing) return false;
            break;
        }
    }
    if (a || !roles.complete(head->item_count)) return false;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// VERIFY(x, ' ') or VERIFY(x, ' ', .TRUE.) as a kSearchExpression item, x
// the pieces from first (as put_search_expression takes them) that end the
// argument list; false for another form.
bool put_blank_verify(const il::Pud& u, const Dex* first, bool back, std::vector<std::uint8_t>& out, int depth) {
    std::vector<std::uint8_t> bytes{item::kSearchExpression, item::kVerify, static_cast<std::uint8_t>(back ? 3 : 2), 0};
    for (const Dex* a = first;;) {
        const Dex* last = nullptr;
        if (!a || !put_search_piece(u, a, bytes, depth, &last)) return false;
        a = last->next;
        if (last->op == opc::kConcat) {
            bytes.push_back(opc::kConcat);
            continue;
        }
        if (last->op != opc::kRightParen || a) return false;
        bytes.push_back(opc::kComma);
        break;
    }
    bytes.insert(bytes.end(), {0, item::kSearchCharacter, 1, ' ', back ? opc::kComma : opc::kRightParen});
    if (back) bytes.insert(bytes.end(), {0, item::kSearchLogical, il::type::kL4, 1, 0, 0, 0, opc::kRightParen});
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// LEN_TRIM (or LEN of TRIM) of substrings, elements and their
// concatenations, and of ADJUSTL of them, through VERIFY by blanks: the last nonblank's place, and for
// ADJUSTL (VERIFY(x, ' ', .TRUE.) - VERIFY(x, ' ') + MIN(1, VERIFY(x, ' ')));
// false for another node.
bool put_trimmed_length(const il::Pud& u, const Dex& node, std::vector<std::uint8_t>& out, int depth) {
    if (depth > kLengthDepthLimit) return false;
    const std::string name = called_intrinsic_name(node, 1, 1);
    const Dex* x = static_cast<const Dex*>(node.operand)->next;
    // LEN(TRIM(x)) is LEN_TRIM(x).
    if (same_name(name, "LEN") && x && x->form == front::dex_form::kProcedure && !x->next && x->op == opc::kRightParen &&
        same_name(called_intrinsic_name(*x, 1, 1), "TRIM"))
        x = static_cast<const Dex*>(x->operand)->next;
    else if (!same_name(name, "LEN_TRIM"))
        return false;
    if (x && x->form == front::dex_form::kProcedure && !x->next && x->op == opc::kRightParen &&
        same_name(called_intrinsic_name(*x, 1, 1), "ADJUSTL")) {
        const Dex* inner = static_cast<const Dex*>(x->operand)->next;
        std::vector<std::uint8_t> bytes{item::kGroup};
        if (!put_blank_verify(u, inner, true, bytes, depth)) return false;
        bytes.push_back(opc::kMinus);
        if (!put_blank_verify(u, inner, false, bytes, depth)) return false;
        bytes.insert(bytes.end(), {opc::kPlus, item::kMin, 2, item::kConstant});
        put_i64(bytes, 1);
        bytes.push_back(opc::kComma);
        if (!put_blank_verify(u, inner, false, bytes, depth)) return false;
        bytes.insert(bytes.end(), {opc::kRightParen, opc::kRightParen});
        out.insert(out.end(), bytes.begin(), bytes.end());
        return true;
    }
    return put_blank_verify(u, x, true, out, depth);
}

// SUM, MAXVAL or MINVAL of LEN_TRIM of a CHARACTER dummy array: the
// reduction's code, the dummy's position and the operators closing the
// inner and the outer argument; false for another node.
bool reduction_of_length(const il::Pud& u, const Dex& node, std::uint8_t* reduction, std::uint32_t* position,
                         std::uint8_t* inner_closing, std::uint8_t* closing) {
    const std::string name = called_intrinsic_name(node, 1, 1);
    *reduction = same_name(name, "SUM")      ? item::kSum
                 : same_name(name, "MAXVAL") ? item::kMaxval
                 : same_name(name, "MINVAL") ? item::kMinval
                                             : 0;
    const Dex* argument = *reduction ? static_cast<const Dex*>(node.operand)->next : nullptr;
    if (!argument || argument->next || argument->form != front::dex_form::kProcedure ||
        !same_name(called_intrinsic_name(*argument, 1, 1), "LEN_TRIM"))
        return false;
    const Dex* value = static_cast<const Dex*>(argument->operand)->next;
    if (!value || value->next || value->form != front::dex_form::kOperand || record_kind(value->operand) != il::kind::kVar)
        return false;
    const auto* v = static_cast<const il::Var*>(value->operand);
    if (v->type != il::type::kChar || !(v->shape_flags & kShapeArray) || (v->flags2 & kVar2Optional)) return false;
    *position = dummy_position(u, v);
    *inner_closing = value->op;
    *closing = argument->op;
    return *position != 0;
}

// The element node of LEN_TRIM(W(i...)), its only argument; null for
// another node.
const Dex* length_trim_of_element(const Dex& node) {
    if (!same_name(called_intrinsic_name(node, 1, 1), "LEN_TRIM")) return nullptr;
    const Dex* argument = static_cast<const Dex*>(node.operand)->next;
    return argument && !argument->next && argument->form == front::dex_form::kElement ? argument : nullptr;
}

// The SIZE item of SIZE(V) or SIZE(V, k) of a dummy array V (not OPTIONAL),
// k a constant within its rank: true with its position, dimension (0 for
// the whole array) and the operator closing the reference.
bool size_function(const il::Pud& u, const Dex& node, std::uint32_t* position, std::uint8_t* dim,
                   std::uint8_t* closing) {
    const auto* head = static_cast<const Dex*>(node.operand);
    if (!head || head->op != front::init_op::kCallOpen || record_kind(head->operand) != kProcedureReferenceKind ||
        head->item_count < 1 || head->item_count > 2)
        return false;
    const auto* r = static_cast<const ProcedureReference*>(head->operand);
    if (record_kind(r->callee) != il::kind::kVar) return false;
    const auto* f = static_cast<const il::Var*>(r->callee);
    if ((f->flags1 & kVar1Dummy) || !same_name(text_of(f->name.spelling), "SIZE")) return false;
    const Dex* argument = head->next;
    if (!argument || argument->form != front::dex_form::kOperand || record_kind(argument->operand) != il::kind::kVar)
        return false;
    const auto* a = static_cast<const il::Var*>(argument->operand);
    const auto* spec = (a->shape_flags & kShapeArray) && attributes_of(a)
                           ? static_cast<const decl::ArraySpec*>(attributes_of(a)->dimension)
                           : nullptr;
    if (!spec || (a->flags2 & kVar2Optional)) return false;
    *dim = 0;
    const Dex* last = argument;
    if (head->item_count == 2) {
        std::int64_t k = 0;
        const Dex* b = argument->next;
        if (argument->op != opc::kComma || !b || b->next || b->form != front::dex_form::kOperand ||
            !integer_constant_value(b->operand, &k) || k < 1 || k > static_cast<std::int64_t>(spec->rank))
            return false;
        *dim = static_cast<std::uint8_t>(k);
        last = b;
    } else if (argument->next) {
        return false;
    }
    *position = dummy_position(u, a);
    *closing = last->op;
    return *position != 0;
}

// The MAX or MIN item of an intrinsic reference of two or more arguments,
// or 0.
std::uint8_t extremum_function(const Dex& node) {
    const std::string name = called_intrinsic_name(node, 2, 255);
    return same_name(name, "MAX") ? item::kMax : same_name(name, "MIN") ? item::kMin : 0;
}

// The length expression of the CHARACTER dummy at the position,
// when its length is one; null for another.
const Dex* declared_length_of_dummy(const il::Pud& u, std::uint32_t position) {
    const Der* cell = dummy_cell(u, position);
    const auto* v = cell && record_kind(cell->object) == il::kind::kVar ? static_cast<const il::Var*>(cell->object)
                                                                       : nullptr;
    if (!v || v->type != il::type::kChar || !v->descriptor || record_kind(v->descriptor->size) != kExpressionKind ||
        (v->descriptor->flags & kTypeCopyPerEntity))
        return nullptr;
    return reinterpret_cast<const Dex*>(v->descriptor->size);
}

// The nodes of one level of a length expression FE1 made; false for a form
// the file does not hold (the length is then not written). With rest, the
// level may be followed by more nodes (a reference's next argument), the
// first of which rest receives; else it ends the chain.
bool put_subscript_level(const il::Pud& u, const il::Var& v, std::uint32_t i, const Dex* first,
                         std::vector<std::uint8_t>& out, int depth, const Dex** rest);
bool put_function_reference(const il::Pud& u, const Dex& head, std::vector<std::uint8_t>& out, int depth);
bool put_bound_operand(const il::Pud& u, const Dex& node, std::vector<std::uint8_t>& out);
bool put_length_level(const il::Pud& u, const Dex* first, std::vector<std::uint8_t>& out, int depth,
                      const Dex** rest = nullptr) {
    if (depth > kLengthDepthLimit) return false;
    for (const Dex* d = first; d; d = d->next) {
        const void* o = d->operand;
        std::int64_t value = 0;
        if (d->form == front::dex_form::kOperand && !o && sign_operator(d->op)) {
            out.push_back(item::kSign);
            out.push_back(d->op);
            continue;
        }
        if (d->form == front::dex_form::kOperand && integer_constant_value(o, &value)) {
            out.push_back(item::kConstant);
            put_i64(out, value);
        } else if (d->form == front::dex_form::kOperand && record_kind(o) == il::kind::kVar) {
            const auto* v = static_cast<const il::Var*>(o);
            const Attributes* a = attributes_of(v);
            if (!scalar_integer(*v)) return false;
            if ((v->flags2 & kVar2NamedConstant) && a && a->value && integer_constant_value(a->value->value, &value)) {
                out.push_back(item::kConstant);
                put_i64(out, value);
            } else if (const std::uint32_t p = dummy_position(u, v)) {
                out.push_back(item::kDummy);
                put_u32(out, p);
            } else if (const std::uint32_t record = variable_record(*v)) {
                out.push_back(item::kVariable);
                put_u32(out, record);
            } else {
                return false;
            }
        } else if (d->form == front::dex_form::kParenthesised) {
            const auto* head = static_cast<const Dex*>(o);
            if (!head || head->op != front::init_op::kParenOpen || head->operand) return false;
            out.push_back(item::kGroup);
            if (!put_length_level(u, head->next, out, depth + 1)) return false;
        } else if (d->form == front::dex_form::kComponents) {
            std::vector<const il::Var*> chain;
            std::int64_t position = 0;
            std::vector<std::int64_t> places;
            if (scalar_component_chain(d, chain) && component_path(u, chain, &position, places)) {
                out.push_back(item::kComponent);
                put_u32(out, static_cast<std::uint32_t>(position));
                out.push_back(static_cast<std::uint8_t>(places.size()));
                for (std::int64_t place : places) put_u32(out, static_cast<std::uint32_t>(place));
            } else if (const Dex* head = element_of_component(u, d, &(position = 0), places)) {
                out.push_back(item::kComponentElement);
                put_u32(out, static_cast<std::uint32_t>(position));
                out.push_back(static_cast<std::uint8_t>(places.size()));
                for (std::int64_t place : places) put_u32(out, static_cast<std::uint32_t>(place));
                out.push_back(static_cast<std::uint8_t>(head->item_count));
                const Dex* argument = head->next;
                for (std::uint32_t k = 0; k < head->item_count; ++k)
                    if (!argument || !put_length_level(u, argument, out, depth + 1, &argument)) return false;
                if (argument) return false;
            } else if (!put_bound_operand(u, *d, out)) {
                // Components of elements of dummy arrays: as bounds write them.
                return false;
            }
        } else if (d->form == front::dex_form::kElement) {
            const Dex* argument = nullptr;
            const il::Var* v = element_dummy(u, d, &argument, false, true);
            // An element of a named-constant array: as bounds write it.
            if (!v) {
                if (!put_bound_operand(u, *d, out)) return false;
            } else {
                const std::uint32_t count = static_cast<const Dex*>(o)->item_count;
                out.push_back(item::kElement);
                put_u32(out, dummy_position(u, v));
                out.push_back(static_cast<std::uint8_t>(count));
                for (std::uint32_t k = 0; k < count; ++k)
                    if (!argument || !put_subscript_level(u, *v, k, argument, out, depth + 1, &argument)) return false;
                if (argument) return false;
            }
        } else if (d->form == front::dex_form::kProcedure) {
            std::uint32_t position = 0;
            std::uint8_t closing = 0;
            std::uint8_t dim = 0;
            std::vector<std::int64_t> places;
            const auto* head = static_cast<const Dex*>(o);
            bool hidden = false;
            if (head && record_kind(head->operand) == kProcedureReferenceKind &&
                called_record(*static_cast<const ProcedureReference*>(head->operand), &hidden)) {
                if (!put_function_reference(u, *head, out, depth)) return false;
            } else if (put_search(u, *d, out) || put_search_expression(u, *d, out, depth)) {
            } else if (size_function(u, *d, &position, &dim, &closing)) {
                out.push_back(item::kSize);
                put_u32(out, position);
                out.push_back(dim);
                out.push_back(closing);
            } else if (std::int64_t holder = 0; size_of_component(u, *d, &holder, places, &dim, &closing)) {
                out.push_back(item::kSizeOfComponent);
                put_u32(out, static_cast<std::uint32_t>(holder));
                out.push_back(static_cast<std::uint8_t>(places.size()));
                for (std::int64_t place : places) put_u32(out, static_cast<std::uint32_t>(place));
                out.push_back(dim);
                out.push_back(closing);
            } else if (const std::uint8_t extremum = extremum_function(*d)) {
                const auto* head = static_cast<const Dex*>(o);
                out.push_back(extremum);
                out.push_back(static_cast<std::uint8_t>(head->item_count));
                const Dex* argument = head->next;
                for (std::uint32_t k = 0; k < head->item_count; ++k)
                    if (!argument || !put_length_level(u, argument, out, depth + 1, &argument)) return false;
                if (argument) return false;
            } else if (const Dex* element = length_trim_of_element(*d)) {
                // LEN_TRIM of an element of a CHARACTER dummy array; of a
                // named-constant one, as bounds write it.
                const Dex* argument = nullptr;
                const il::Var* v = element_dummy(u, element, &argument, true, true);
                if (!v) {
                    if (!put_bound_operand(u, *d, out)) return false;
                } else {
                    const std::uint32_t count = static_cast<const Dex*>(element->operand)->item_count;
                    out.push_back(item::kLenTrimOfElement);
                    put_u32(out, dummy_position(u, v));
                    out.push_back(static_cast<std::uint8_t>(count));
                    for (std::uint32_t k = 0; k < count; ++k)
                        if (!argument || !put_subscript_level(u, *v, k, argument, out, depth + 1, &argument))
                            return false;
                    if (argument) return false;
                    out.push_back(element->op);
                }
            } else if (std::uint8_t reduction = 0, inner_closing = 0;
                       reduction_of_length(u, *d, &reduction, &position, &inner_closing, &closing)) {
                out.push_back(item::kReductionOfLenTrim);
                out.push_back(reduction);
                put_u32(out, position);
                out.push_back(inner_closing);
                out.push_back(closing);
            } else if (std::int64_t holder = 0; std::uint8_t outer = length_of_component(u, *d, &holder, places, &closing)) {
                out.push_back(item::kLenOfComponent);
                out.push_back(outer);
                put_u32(out, static_cast<std::uint32_t>(holder));
                out.push_back(static_cast<std::uint8_t>(places.size()));
                for (std::int64_t place : places) put_u32(out, static_cast<std::uint32_t>(place));
                out.push_back(closing);
            } else if (std::uint8_t outer = 0, function = 0, inner_closing = 0;
                       length_of_function(u, *d, &outer, &function, &position, &inner_closing, &closing)) {
                out.push_back(item::kLenOfFunction);
                out.push_back(outer);
                out.push_back(function);
                put_u32(out, position);
                out.push_back(inner_closing);
                out.push_back(closing);
            } else {
                const std::uint8_t code = length_function(u, *d, &position, &closing);
                if (!code) {
                    if (!put_trimmed_length(u, *d, out, depth) && !put_bound_operand(u, *d, out)) return false;
                } else if (const Dex* declared = code == item::kLen ? declared_length_of_dummy(u, position) : nullptr) {
                    // LEN of a dummy of a length expression: MAX(0, (its
                    // expression)), so that no length names such a dummy.
                    out.push_back(item::kMax);
                    out.push_back(2);
                    out.push_back(item::kConstant);
                    put_i64(out, 0);
                    out.push_back(opc::kComma);
                    out.push_back(item::kGroup);
                    if (!put_length_level(u, declared, out, depth + 1)) return false;
                    out.back() = opc::kRightParen;  // the group's close
                    out.push_back(opc::kRightParen);
                } else {
                    out.push_back(code);
                    put_u32(out, position);
                    out.push_back(closing);
                }
            }
        } else {
            return false;
        }
        out.push_back(d->op);
        if (binary_operator(d->op)) continue;
        if (rest) *rest = d->next;
        return rest || d->next == nullptr;
    }
    return false;
}

// A reference to a function a length may call (its head): the record, the
// argument count and each argument, a level or a dummy passed whole (to an
// ELEMENTAL function a scalar one); no keywords.
// The procedure a reference calls (through its reference node), with the
// count of its dummies; null when it is no unit.
const il::Pud* referenced_procedure(const ProcedureReference& r, std::uint32_t* dummies) {
    const void* p = r.callee && record_kind(r.callee) == kReferenceNodeKind
                        ? static_cast<const ReferenceNode*>(r.callee)->procedure
                        : r.callee;
    const auto* f = p && record_kind(p) == il::kind::kPud ? static_cast<const il::Pud*>(p) : nullptr;
    *dummies = 0;
    if (f)
        for (const Der* d = f->dummy_list; d; d = d->next) ++*dummies;
    return f;
}

bool put_function_reference(const il::Pud& u, const Dex& head, std::vector<std::uint8_t>& out, int depth) {
    constexpr std::uint8_t kKeyword = 52;
    const auto* r = static_cast<const ProcedureReference*>(head.operand);
    bool hidden = false;
    const std::uint32_t record = called_record(*r, &hidden);
    std::uint32_t dummies = 0;
    const il::Pud* f = referenced_procedure(*r, &dummies);
    if (!record || !f || head.item_count < 1 || head.item_count > modfile::bound_code::kArgumentLimit ||
        head.item_count != dummies)
        return false;
    out.push_back(item::kFunction);
    put_u32(out, record);
    out.push_back(static_cast<std::uint8_t>(head.item_count));
    const Dex* a = head.next;
    for (std::uint32_t k = 0; k < head.item_count; ++k) {
        if (!a || (a->form == front::dex_form::kOperand && a->op == kKeyword)) return false;
        const auto* v = a->form == front::dex_form::kOperand && record_kind(a->operand) == il::kind::kVar
                            ? static_cast<const il::Var*>(a->operand)
                            : nullptr;
        if (v && (a->op == opc::kComma || a->op == opc::kRightParen) && !scalar_integer(*v) && dummy_position(u, v)) {
            if ((f->flags & kUnitElemental) && (v->shape_flags & kShapeArray)) return false;
            out.push_back(item::kActualDummy);
            put_u32(out, dummy_position(u, v));
            out.push_back(a->op);
            a = a->next;
        } else if (!put_length_level(u, a, out, depth + 1, &a)) {
            return false;
        }
        const std::uint8_t closing = out.back();
        if (closing != (k + 1 == head.item_count ? opc::kRightParen : opc::kComma)) return false;
    }
    return a == nullptr;
}

// The level of subscript i of an element of the dummy array v from first,
// with rest as for put_length_level. For an assumed shape whose lower bound
// L is not constant (written as 1): "(subscript) - (L) + 1".
bool put_subscript_level(const il::Pud& u, const il::Var& v, std::uint32_t i, const Dex* first,
                         std::vector<std::uint8_t>& out, int depth, const Dex** rest) {
    const auto* spec = static_cast<const decl::ArraySpec*>(attributes_of(&v)->dimension);
    const Dex* lower = (spec->shape & decl::kShapeAssumedShape) && spec->bounds && i < spec->rank
                           ? spec->bounds->bounds[2 * i]
                           : nullptr;
    std::int64_t value = 0;
    if (!lower || constant_bound(lower, &value)) return put_length_level(u, first, out, depth, rest);
    out.push_back(item::kGroup);
    if (!put_length_level(u, first, out, depth + 1, rest)) return false;
    const std::uint8_t closing = out.back();
    out.back() = opc::kRightParen;
    out.push_back(opc::kMinus);
    out.push_back(item::kGroup);
    if (!put_length_level(u, lower, out, depth + 1)) return false;
    out.back() = opc::kRightParen;
    out.push_back(opc::kPlus);
    out.push_back(item::kConstant);
    put_i64(out, 1);
    out.push_back(closing);
    return true;
}

// Whether the bytes from at hold a kSearchExpression item's operands over
// the dummies (each CHARACTER one, or LOGICAL for BACK, not OPTIONAL), as
// length_level_fits checks a level.
bool search_expression_fits(const std::vector<modfile::Object>& dummies, const std::vector<std::uint8_t>& bytes,
                            std::size_t& at, int depth, bool of_dummy) {
    auto word = [&](int size, std::uint64_t* out) {
        if (bytes.size() - at < static_cast<std::size_t>(size)) return false;
        *out = 0;
        for (int i = 0; i < size; ++i) *out |= static_cast<std::uint64_t>(bytes[at++]) << (8 * i);
        return true;
    };
    // The dummy at the next u32 position: a scalar of the type or a
    // CHARACTER array.
    auto dummy = [&](bool array, bool logical) -> const modfile::Object* {
        std::uint64_t p = 0;
        if (!word(4, &p) || p < 1 || p > dummies.size()) return nullptr;
        const modfile::Object& d = dummies[p - 1];
        const bool type = logical ? logical_size(d.type.code) != 0 : d.type.code == il::type::kChar;
        if (!type || array == d.dims.empty() || (d.flags & modfile::entity_flag::kOptional) ||
            (!array && (d.flags & modfile::entity_flag::kPointer)) ||
            (of_dummy && (d.flags & modfile::entity_flag::kLengthFromDummies)))
            return nullptr;
        return &d;
    };
    // A level closed by the operator.
    auto level = [&](std::uint8_t closing) {
        return length_level_fits(dummies, bytes, at, depth + 1, of_dummy) && bytes[at - 1] == closing;
    };
    auto element = [&]() {
        const modfile::Object* d = dummy(true, false);
        std::uint64_t count = 0;
        if (!d || !word(1, &count) || count < 1 || !element_dummy_fits(*d, count, true)) return false;
        for (std::uint64_t k = 0; k < count; ++k)
            if (!level(k + 1 == count ? opc::kRightParen : opc::kComma)) return false;
        return true;
    };
    auto range = [&]() {
        std::uint64_t mask = 0;
        if (!word(1, &mask) || mask > (item::kStartGiven | item::kEndGiven)) return false;
        return (!(mask & item::kStartGiven) || level(opc::kColon)) && (!(mask & item::kEndGiven) || level(opc::kRightParen));
    };
    std::uint64_t function = 0, count = 0;
    if (depth > kLengthDepthLimit || !word(1, &function) || function < item::kIndex || function > item::kVerify ||
        !word(1, &count) || count < 2 || count > 3)
        return false;
    SearchRoles roles;
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t keyword = 0;
        const std::uint8_t role = word(1, &keyword) ? roles.add(static_cast<std::uint8_t>(keyword), k) : 0;
        if (!role) return false;
        const std::uint8_t closing = k + 1 == count ? opc::kRightParen : opc::kComma;
        for (std::uint64_t operation = opc::kConcat; operation == opc::kConcat;) {
            std::uint64_t form = 0, value = 0;
            if (!word(1, &form)) return false;
            if (role == item::kBackArgument) {
                if (form == item::kSearchDummy) {
                    if (!dummy(false, true)) return false;
                } else if (form == item::kSearchLogical) {
                    const std::size_t size = word(1, &value) ? logical_size(static_cast<std::uint8_t>(value)) : 0;
                    if (!size || bytes.size() - at < size) return false;
                    at += size;
                } else {
                    return false;
                }
            } else {
                switch (form) {
                case item::kSearchOfFunction:
                    if (!word(1, &value) || value < item::kTrim || value > item::kAdjustr) return false;
                    [[fallthrough]];
                case item::kSearchDummy:
                    if (!dummy(false, false)) return false;
                    break;
                case item::kSearchCharacter:
                    if (!word(1, &value) || value > static_cast<std::uint64_t>(modfile::kCharacterConstantLimit) ||
                        bytes.size() - at < value)
                        return false;
                    at += value;
                    break;
                case item::kSearchElement:
                    if (!element()) return false;
                    break;
                case item::kSearchSubstring:
                    if (!dummy(false, false) || !range()) return false;
                    break;
                case item::kSearchElementSubstring:
                    if (!element() || !range()) return false;
                    break;
                default: return false;
                }
            }
            if (!word(1, &operation)) return false;
            if (operation == opc::kConcat && role == item::kBackArgument) return false;
            if (operation != opc::kConcat && operation != closing) return false;
        }
    }
    return roles.complete(count);
}

// Whether the bytes hold one length level over the dummies (the members);
// for a dummy's length, LEN and LEN_TRIM of no dummy of a length expression.
bool length_level_fits(const std::vector<modfile::Object>& dummies, const std::vector<std::uint8_t>& bytes,
                       std::size_t& at, int depth, bool of_dummy, std::vector<modfile::BoundCall>* calls) {
    if (depth > kLengthDepthLimit) return false;
    auto word = [&](int size, std::uint64_t* out) {
        if (bytes.size() - at < static_cast<std::size_t>(size)) return false;
        *out = 0;
        for (int i = 0; i < size; ++i) *out |= static_cast<std::uint64_t>(bytes[at++]) << (8 * i);
        return true;
    };
    // The right parenthesis closing a reference's last argument.
    auto closing = [&] {
        std::uint64_t c = 0;
        return word(1, &c) && c == opc::kRightParen;
    };
    // The count of argument or subscript levels, each closed by its comma,
    // the last by the right parenthesis.
    auto levels_fit = [&](std::uint64_t count) {
        for (std::uint64_t k = 0; k < count; ++k)
            if (!length_level_fits(dummies, bytes, at, depth + 1, of_dummy, calls) ||
                bytes[at - 1] != (k + 1 == count ? opc::kRightParen : opc::kComma))
                return false;
        return true;
    };
    auto dummy = [&](std::uint64_t position, bool array) -> const modfile::Object* {
        return position >= 1 && position <= dummies.size() && (array || dummies[position - 1].dims.empty())
                   ? &dummies[position - 1]
                   : nullptr;
    };
    // A component path: the scalar dummy that holds it, then the count of
    // component places and the places; the dummy, or null.
    auto component_path = [&](std::vector<std::int64_t>& places) -> const modfile::Object* {
        std::uint64_t position = 0, count = 0, place = 0;
        const modfile::Object* holder = word(4, &position) ? dummy(position, false) : nullptr;
        if (!holder || !word(1, &count) || count < 1 || count > modfile::kComponentPathLimit) return nullptr;
        for (std::uint64_t k = 0; k < count; ++k) {
            if (!word(4, &place)) return nullptr;
            places.push_back(static_cast<std::int64_t>(place));
        }
        return holder;
    };
    for (;;) {
        std::uint64_t code = 0, value = 0;
        if (!word(1, &code)) return false;
        const modfile::Object* d = nullptr;
        switch (code) {
        case item::kSign:
            if (!word(1, &value) || !sign_operator(static_cast<std::uint8_t>(value))) return false;
            continue;
        case item::kConstant:
            if (!word(8, &value)) return false;
            break;
        case item::kDummy:
            d = word(4, &value) ? dummy(value, false) : nullptr;
            if (!d || !il::is_integer_type(d->type.code)) return false;
            break;
        case item::kVariable:
            if (!word(4, &value) || !named_variable(value)) return false;
            break;
        case item::kLen:
        case item::kLenTrim:
            d = word(4, &value) ? dummy(value, code == item::kLen) : nullptr;
            if (!d || d->type.code != il::type::kChar || !closing()) return false;
            if (of_dummy && (d->flags & modfile::entity_flag::kLengthFromDummies)) return false;
            break;
        case item::kSize:
            d = word(4, &value) ? dummy(value, true) : nullptr;
            if (!d || d->dims.empty() || !word(1, &value) || value > d->dims.size() || !closing()) return false;
            break;
        case item::kGroup:
            if (!length_level_fits(dummies, bytes, at, depth + 1, of_dummy, calls)) return false;
            break;
        case item::kLenOfFunction: {
            std::uint64_t outer = 0, function = 0;
            if (!word(1, &outer) || (outer != item::kLen && outer != item::kLenTrim) || !word(1, &function) ||
                function < item::kTrim || function > item::kAdjustr)
                return false;
            d = word(4, &value) ? dummy(value, false) : nullptr;
            if (!d || d->type.code != il::type::kChar || !closing() || !closing()) return false;
            if (of_dummy && (d->flags & modfile::entity_flag::kLengthFromDummies)) return false;
            break;
        }
        case item::kMax:
        case item::kMin:
            if (!word(1, &value) || value < 2 || !levels_fit(value)) return false;
            break;
        case item::kSearch: {
            std::uint8_t function = 0;
            std::vector<SearchArgument> arguments;
            if (!read_search(bytes, at, &function, arguments)) return false;
            for (const SearchArgument& a : arguments) {
                if (a.form != item::kSearchDummy && a.form != item::kSearchOfFunction) continue;
                d = dummy(a.position, false);
                const bool logical = a.role == item::kBackArgument;
                if (!d || (logical ? !logical_size(d->type.code) : d->type.code != il::type::kChar) ||
                    (d->flags & modfile::entity_flag::kOptional))
                    return false;
                if (of_dummy && (d->flags & modfile::entity_flag::kLengthFromDummies)) return false;
            }
            break;
        }
        case item::kSearchExpression:
            if (!search_expression_fits(dummies, bytes, at, depth, of_dummy)) return false;
            break;
        case item::kReductionOfLenTrim: {
            std::uint64_t reduction = 0;
            if (!word(1, &reduction) || reduction < item::kSum || reduction > item::kMinval) return false;
            d = word(4, &value) ? dummy(value, true) : nullptr;
            if (!d || d->type.code != il::type::kChar || d->dims.empty() || !closing() || !closing())
                return false;
            if (of_dummy && (d->flags & modfile::entity_flag::kLengthFromDummies)) return false;
            break;
        }
        case item::kComponent:
        case item::kLenOfComponent: {
            const bool character = code == item::kLenOfComponent;
            std::uint64_t outer = 0;
            if (character && (!word(1, &outer) || (outer != item::kLen && outer != item::kLenTrim))) return false;
            std::vector<std::int64_t> places;
            if (!(d = component_path(places))) return false;
            const modfile::Image* m = use_in_progress().image;
            if (!m || !component_path_fits(*m, *d, places.data(), places.size(),
                                           character ? PathEnd::kCharacter : PathEnd::kInteger))
                return false;
            if (character && !closing()) return false;
            break;
        }
        case item::kFunction: {
            // Each argument a level or a dummy passed whole, closed by its
            // comma or the right parenthesis; the calls listed to be fitted.
            std::uint64_t record = 0, count = 0;
            if (!calls || !word(4, &record) || !word(1, &count) || count < 1 ||
                count > static_cast<std::uint64_t>(modfile::bound_code::kArgumentLimit))
                return false;
            modfile::BoundCall call{static_cast<std::int64_t>(record), {}};
            for (std::uint64_t k = 0; k < count; ++k) {
                const std::uint8_t closing = k + 1 == count ? opc::kRightParen : opc::kComma;
                if (at < bytes.size() && bytes[at] == item::kActualDummy) {
                    ++at;
                    d = word(4, &value) ? dummy(value, true) : nullptr;
                    if (!d || !word(1, &value) || value != closing) return false;
                    if (of_dummy && d->type.code == il::type::kChar &&
                        (d->flags & modfile::entity_flag::kLengthFromDummies))
                        return false;
                    call.arguments.push_back(static_cast<std::int64_t>(d - dummies.data()) + 1);
                } else {
                    const std::size_t start = at;
                    if (!length_level_fits(dummies, bytes, at, depth + 1, of_dummy, calls) || at == start ||
                        bytes[at - 1] != closing)
                        return false;
                    call.arguments.push_back(0);
                }
            }
            calls->push_back(std::move(call));
            break;
        }
        case item::kSizeOfComponent: {
            std::uint64_t dim = 0;
            std::vector<std::int64_t> places;
            if (!(d = component_path(places))) return false;
            const modfile::Image* m = use_in_progress().image;
            if (!word(1, &dim) || !m ||
                !component_path_fits(*m, *d, places.data(), places.size(), PathEnd::kArray, dim) || !closing())
                return false;
            break;
        }
        case item::kBoundOperand: {
            // Bound code of references to intrinsics over the dummies; a
            // dummy's reads no CHARACTER dummy of a length expression.
            std::uint64_t count = 0;
            if (!word(2, &count) || count < 1 || count > modfile::kBoundCodeLimit) return false;
            std::vector<std::int64_t> code;
            for (std::uint64_t k = 0; k < count; ++k) {
                if (!word(8, &value)) return false;
                code.push_back(static_cast<std::int64_t>(value));
            }
            const UseInProgress& in_use = use_in_progress();
            std::vector<modfile::BoundCall> called;
            if (!in_use.image || !in_use.unit ||
                !bound_words_fit(*in_use.unit, *in_use.image, code.data(), code.size(), dummies, &called,
                                 of_dummy) ||
                !holds_intrinsic_references(code.data(), code.size()))
                return false;
            for (const modfile::BoundCall& c : called)
                if (!call_arguments_fit(*in_use.image, c, dummies)) return false;
            break;
        }
        case item::kComponentElement: {
            std::uint64_t subscripts = 0;
            std::vector<std::int64_t> places;
            if (!(d = component_path(places))) return false;
            const modfile::Image* m = use_in_progress().image;
            if (!word(1, &subscripts) || !m ||
                !component_path_fits(*m, *d, places.data(), places.size(), PathEnd::kIntegerElement, subscripts) ||
                !levels_fit(subscripts))
                return false;
            break;
        }
        case item::kElement:
        case item::kLenTrimOfElement: {
            const bool character = code == item::kLenTrimOfElement;
            d = word(4, &value) ? dummy(value, true) : nullptr;
            std::uint64_t count = 0;
            if (!d || !word(1, &count) || count < 1 || !element_dummy_fits(*d, count, character)) return false;
            if (character && of_dummy && (d->flags & modfile::entity_flag::kLengthFromDummies)) return false;
            if (!levels_fit(count) || (character && !closing())) return false;  // LEN_TRIM's
            break;
        }
        default: return false;
        }
        if (!word(1, &value)) return false;
        if (!binary_operator(static_cast<std::uint8_t>(value))) return true;
    }
}

// The head of a reference to the intrinsic, its name made as FE1 makes
// a name it meets called.
Dex* intrinsic_call(Fe1Unit& u, const char* name, std::uint32_t arguments) {
    il::Ted* const saved = u.scopes.pending_type;
    u.scopes.pending_type = u.types.get(default_integer_type(&u.options()));
    il::Var* f = nullptr;
    make_symbol_entry(u.scopes, &f, name_record(u, name), true);
    u.scopes.pending_type = saved;
    f->flags2 |= kVarCalled;
    f->flags3 |= kVarCalled;
    auto* r = u.permanent_area().make<ProcedureReference>(kProcedureReferenceKind);
    r->callee = r->entity = f;
    Dex* head = u.permanent_area().make<Dex>(kExpressionKind);
    head->form = front::dex_form::kOperand;
    head->op = front::init_op::kCallOpen;
    head->operand = r;
    head->item_count = arguments;
    return head;
}

Dex* bound_chain(Fe1Unit& u, const std::int64_t* words, std::size_t count, const il::Pud& unit);

// Reads a length level back as FE1 would have made it, over the unit's
// dummies; null when the bytes do not fit the unit.
class LengthReader {
public:
    LengthReader(Fe1Unit& u, const il::Pud& unit, const std::vector<std::uint8_t>& bytes)
        : u_(u), unit_(unit), bytes_(bytes) {}
    // Reads count levels and chains them, each whole, after head.
    bool append_levels(Dex* head, std::uint8_t count, int depth) {
        Dex** tail = &head->next;
        for (std::uint8_t k = 0; k < count; ++k) {
            Dex* part = level(depth);
            if (!part) return false;
            *tail = part;
            while (part->next) part = part->next;
            tail = &part->next;
        }
        return true;
    }
    Dex* level(int depth) {
        if (depth > kLengthDepthLimit) return nullptr;
        Dex* first = nullptr;
        Dex** tail = &first;
        for (;;) {
            std::uint8_t code = 0;
            if (!byte(&code)) return nullptr;
            Dex* d = node();
            if (code == item::kSign) {
                if (!byte(&d->op) || !sign_operator(d->op)) return nullptr;
                *tail = d;
                tail = &d->next;
                continue;
            }
            if (!operand(code, *d, depth) || !byte(&d->op)) return nullptr;
            *tail = d;
            tail = &d->next;
            if (!binary_operator(d->op)) return first;
        }
    }
    bool done() const { return at_byte_ == bytes_.size(); }

private:
    Dex* node() {
        Dex* d = u_.permanent_area().make<Dex>(kExpressionKind);
        d->form = front::dex_form::kOperand;
        return d;
    }
    bool byte(std::uint8_t* out) {
        if (at_byte_ >= bytes_.size()) return false;
        *out = bytes_[at_byte_++];
        return true;
    }
    // The right parenthesis closing a reference's last argument.
    bool closing_byte(std::uint8_t* out) { return byte(out) && *out == opc::kRightParen; }
    bool word(std::uint64_t* out, int size) {
        if (bytes_.size() - at_byte_ < static_cast<std::size_t>(size)) return false;
        *out = 0;
        for (int i = 0; i < size; ++i) *out |= static_cast<std::uint64_t>(bytes_[at_byte_++]) << (8 * i);
        return true;
    }
    il::Var* dummy(std::uint64_t position) {
        const Der* cell = dummy_cell(unit_, static_cast<std::int64_t>(position));
        return cell && record_kind(cell->object) == il::kind::kVar ? static_cast<il::Var*>(cell->object) : nullptr;
    }
    // A component chain as FE1 makes it: the dummy, then each component
    // selected; its last a scalar INTEGER (CHARACTER) one.
    bool component_chain(Dex& d, bool character) {
        constexpr std::uint8_t kSelect = 51;
        std::uint64_t value = 0;
        il::Var* holder = word(&value, 4) ? dummy(value) : nullptr;
        std::uint8_t count = 0;
        if (!holder || !byte(&count) || count < 1) return false;
        Dex* base = node();
        base->operand = holder;
        base->op = kSelect;
        Dex* last = base;
        for (std::uint8_t k = 0; k < count; ++k) {
            const DerivedTypeDef* t = derived_type_of(*holder);
            il::Var* c = t && word(&value, 4) ? component_at(*t, static_cast<std::int64_t>(value)) : nullptr;
            if (!c) return false;
            last->next = node();
            last = last->next;
            last->operand = holder = c;
            last->op = kSelect;
        }
        if (character && (holder->type != il::type::kChar || (holder->shape_flags & kShapeArray))) return false;
        last->op = opc::kEnd;
        d.form = front::dex_form::kComponents;
        d.operand = base;
        return true;
    }
    bool operand(std::uint8_t code, Dex& d, int depth) {
        std::uint64_t value = 0;
        switch (code) {
        case item::kConstant:
            if (!word(&value, 8)) return false;
            d.operand = make_integer_constant(default_integer_type(&u_.options()), static_cast<std::int64_t>(value));
            return true;
        case item::kDummy: {
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            if (!v || !scalar_integer(*v)) return false;
            d.operand = v;
            return true;
        }
        case item::kVariable: {
            il::Var* v = word(&value, 4) ? variable_of_record(value) : nullptr;
            if (!v) return false;
            d.operand = v;
            return true;
        }
        case item::kGroup: {
            Dex* head = node();
            head->op = front::init_op::kParenOpen;
            head->next = level(depth + 1);
            if (!head->next) return false;
            d.form = front::dex_form::kParenthesised;
            d.operand = head;
            return true;
        }
        case item::kLen:
        case item::kLenTrim: {
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            std::uint8_t closing = 0;
            if (!v || !length_argument(*v, code) || !closing_byte(&closing)) return false;
            Dex* head = call(code == item::kLen ? "LEN" : "LEN_TRIM", 1);
            head->next = node();
            head->next->operand = v;
            head->next->op = closing;
            d.form = front::dex_form::kProcedure;
            d.operand = head;
            return true;
        }
        case item::kLenOfFunction: {
            std::uint8_t outer = 0, function = 0, inner_closing = 0, closing = 0;
            if (!byte(&outer) || (outer != item::kLen && outer != item::kLenTrim) || !byte(&function) ||
                function < item::kTrim || function > item::kAdjustr)
                return false;
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            if (!v || !length_argument(*v, item::kLenTrim) || !closing_byte(&inner_closing) || !closing_byte(&closing))
                return false;
            return nested_call(d, outer == item::kLen ? "LEN" : "LEN_TRIM", length_function_name(function), v,
                               inner_closing, closing);
        }
        case item::kReductionOfLenTrim: {
            std::uint8_t reduction = 0, inner_closing = 0, closing = 0;
            if (!byte(&reduction) || reduction < item::kSum || reduction > item::kMinval) return false;
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            if (!v || v->type != il::type::kChar || !(v->shape_flags & kShapeArray) || !closing_byte(&inner_closing) ||
                !closing_byte(&closing))
                return false;
            return nested_call(d, reduction_name(reduction), "LEN_TRIM", v, inner_closing, closing);
        }
        case item::kComponent: return component_chain(d, false);
        case item::kComponentElement: {
            // D%C(i, j) as FE1 makes it: the chain of D's components, its
            // last an element whose head is the array component.
            constexpr std::uint8_t kSelect = 51;
            il::Var* holder = word(&value, 4) ? dummy(value) : nullptr;
            std::uint8_t count = 0, subscripts = 0;
            if (!holder || !byte(&count) || count < 1) return false;
            Dex* base = node();
            base->operand = holder;
            base->op = kSelect;
            Dex* last = base;
            for (std::uint8_t k = 0; k < count; ++k) {
                const DerivedTypeDef* t = holder->type == il::type::kStruct && !(holder->shape_flags & kShapeArray)
                                              ? derived_type_of(*holder)
                                              : nullptr;
                il::Var* c = t && word(&value, 4) ? component_at(*t, static_cast<std::int64_t>(value)) : nullptr;
                if (!c) return false;
                holder = c;
                if (k + 1 == count) break;
                last->next = node();
                last = last->next;
                last->operand = c;
                last->op = kSelect;
            }
            if (!(holder->shape_flags & kShapeArray) || !byte(&subscripts) || subscripts < 1) return false;
            Dex* head = node();
            head->operand = holder;
            head->op = kSubscriptHead;
            head->item_count = subscripts;
            if (!append_levels(head, subscripts, depth + 1)) return false;
            Dex* element = node();
            element->form = front::dex_form::kElement;
            element->operand = head;
            element->op = opc::kEnd;
            last->next = element;
            d.form = front::dex_form::kComponents;
            d.operand = base;
            return true;
        }
        case item::kBoundOperand: {
            // The operand the bound code makes.
            std::uint64_t count = 0;
            if (!word(&count, 2) || count < 1 || count > modfile::kBoundCodeLimit) return false;
            std::vector<std::int64_t> code;
            for (std::uint64_t k = 0; k < count; ++k) {
                if (!word(&value, 8)) return false;
                code.push_back(static_cast<std::int64_t>(value));
            }
            const Dex* made = bound_chain(u_, code.data(), code.size(), unit_);
            if (!made || made->next) return false;
            d = *made;
            return true;
        }
        case item::kSizeOfComponent: {
            // SIZE(a%v[, k]) as FE1 makes it.
            Dex* argument = node();
            std::uint8_t dim = 0, closing = 0;
            if (!component_chain(*argument, false) || !byte(&dim) || !closing_byte(&closing)) return false;
            Dex* head = call("SIZE", dim ? 2 : 1);
            head->next = argument;
            argument->op = closing;
            if (dim) {
                argument->op = opc::kComma;
                argument->next = node();
                argument->next->operand = make_integer_constant(default_integer_type(&u_.options()), dim);
                argument->next->op = closing;
            }
            d.form = front::dex_form::kProcedure;
            d.operand = head;
            return true;
        }
        case item::kLenOfComponent: {
            // LEN(a%c) as FE1 makes it, its argument closed by the operator that follows.
            std::uint8_t outer = 0;
            if (!byte(&outer) || (outer != item::kLen && outer != item::kLenTrim)) return false;
            Dex* argument = node();
            if (!component_chain(*argument, true) || !closing_byte(&argument->op)) return false;
            Dex* head = call(outer == item::kLen ? "LEN" : "LEN_TRIM", 1);
            head->next = argument;
            d.form = front::dex_form::kProcedure;
            d.operand = head;
            return true;
        }
        case item::kElement:
        case item::kLenTrimOfElement: {
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            std::uint8_t count = 0;
            if (!v || !(v->shape_flags & kShapeArray) || !byte(&count) || count < 1 ||
                (code == item::kLenTrimOfElement) != (v->type == il::type::kChar))
                return false;
            Dex* head = node();
            head->operand = v;
            head->op = kSubscriptHead;
            head->item_count = count;
            if (!append_levels(head, count, depth + 1)) return false;
            if (code == item::kElement) {
                d.form = front::dex_form::kElement;
                d.operand = head;
                return true;
            }
            // LEN_TRIM(W(i...)) as FE1 makes it, its argument closed by the
            // operator that follows.
            Dex* element = node();
            element->form = front::dex_form::kElement;
            element->operand = head;
            if (!closing_byte(&element->op)) return false;
            Dex* call_head = call("LEN_TRIM", 1);
            call_head->next = element;
            d.form = front::dex_form::kProcedure;
            d.operand = call_head;
            return true;
        }
        case item::kSearch: return search(d);
        case item::kFunction: return function_reference(d, depth);
        case item::kSearchExpression: return search_expression(d, depth);
        case item::kMax:
        case item::kMin: {
            std::uint8_t count = 0;
            if (!byte(&count) || count < 2) return false;
            Dex* head = call(code == item::kMax ? "MAX" : "MIN", count);
            if (!append_levels(head, count, depth + 1)) return false;
            d.form = front::dex_form::kProcedure;
            d.operand = head;
            return true;
        }
        case item::kSize: {
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            std::uint8_t dim = 0, closing = 0;
            if (!v || !(v->shape_flags & kShapeArray) || !byte(&dim) || !closing_byte(&closing)) return false;
            Dex* head = call("SIZE", dim ? 2 : 1);
            head->next = node();
            head->next->operand = v;
            head->next->op = closing;
            if (dim) {
                head->next->op = opc::kComma;
                head->next->next = node();
                head->next->next->operand = make_integer_constant(default_integer_type(&u_.options()), dim);
                head->next->next->op = closing;
            }
            d.form = front::dex_form::kProcedure;
            d.operand = head;
            return true;
        }
        default: return false;
        }
    }
    Dex* call(const char* name, std::uint32_t arguments) { return intrinsic_call(u_, name, arguments); }
    // The reference as FE1 makes it of the function's unit made for the
    // record: its reference node called, then each argument, a level or a
    // dummy passed whole.
    bool function_reference(Dex& d, int depth) {
        std::uint64_t record = 0;
        std::uint8_t count = 0;
        if (!word(&record, 4) || !byte(&count) || count < 1 || !use_in_progress().procedure) return false;
        il::Pud* callee = use_in_progress().procedure(record);
        if (!callee || !callee->result) return false;
        ReferenceNode* reference = nullptr;
        make_reference_node(u_.scopes, &reference, callee->name, callee->result->descriptor, false);
        reference->procedure = callee;
        reference->flags |= kRefTyped;
        auto* r = u_.permanent_area().make<ProcedureReference>(kProcedureReferenceKind);
        r->callee = r->entity = reference;
        Dex* head = node();
        head->operand = r;
        head->op = front::init_op::kCallOpen;
        head->item_count = count;
        Dex** tail = &head->next;
        for (std::uint8_t k = 0; k < count; ++k) {
            const std::uint8_t closing = k + 1 == count ? opc::kRightParen : opc::kComma;
            Dex* part = nullptr;
            if (at_byte_ < bytes_.size() && bytes_[at_byte_] == item::kActualDummy) {
                ++at_byte_;
                std::uint64_t position = 0;
                il::Var* v = word(&position, 4) ? dummy(position) : nullptr;
                part = node();
                if (!v || !byte(&part->op)) return false;
                part->operand = v;
            } else {
                part = level(depth + 1);
            }
            if (!part) return false;
            *tail = part;
            while (part->next) part = part->next;
            if (part->op != closing) return false;
            tail = &part->next;
        }
        d.form = front::dex_form::kProcedure;
        d.operand = head;
        return true;
    }
    // INDEX, SCAN or VERIFY as FE1 makes the reference: each argument
    // closed by its comma or the right parenthesis, after its keyword.
    bool search(Dex& d) {
        constexpr std::uint8_t kKeyword = 52;
        static const char* const kNames[] = {"INDEX", "SCAN", "VERIFY"};
        std::uint8_t function = 0;
        std::vector<SearchArgument> arguments;
        if (!read_search(bytes_, at_byte_, &function, arguments)) return false;
        Dex* head = call(kNames[function - 1], static_cast<std::uint32_t>(arguments.size()));
        Dex** tail = &head->next;
        for (std::size_t k = 0; k < arguments.size(); ++k) {
            const SearchArgument& a = arguments[k];
            const bool logical = a.role == item::kBackArgument;
            if (a.keyword) {
                static const char* const kKeywords[] = {"STRING", "SUBSTRING", "BACK"};
                Dex* word = node();
                word->operand = name_record(u_, a.keyword == item::kSetArgument && function != item::kIndex
                                                     ? "SET"
                                                     : kKeywords[a.keyword - 1]);
                word->op = kKeyword;
                *tail = word;
                tail = &word->next;
            }
            Dex* value = node();
            if (a.form == item::kSearchDummy || a.form == item::kSearchOfFunction) {
                il::Var* v = dummy(a.position);
                if (!v || (v->shape_flags & kShapeArray) || (v->flags2 & (kVar2Optional | kVar2Pointer)) ||
                    (logical ? !logical_size(v->type) : v->type != il::type::kChar))
                    return false;
                value->operand = v;
                if (a.form == item::kSearchOfFunction) {
                    value->op = opc::kRightParen;
                    Dex* inner = call(length_function_name(a.function), 1);
                    inner->next = value;
                    value = node();
                    value->form = front::dex_form::kProcedure;
                    value->operand = inner;
                }
            } else {
                const modfile::TypeRef t =
                    logical ? modfile::TypeRef{a.type, static_cast<std::int32_t>(a.bytes.size()), modfile::kNoRecord}
                            : modfile::TypeRef{il::type::kChar, static_cast<std::int32_t>(a.bytes.size()),
                                               modfile::kNoRecord};
                value->operand = constant_of(t, a.bytes);
                if (!value->operand) return false;
            }
            value->op = k + 1 == arguments.size() ? opc::kRightParen : opc::kComma;
            *tail = value;
            tail = &value->next;
        }
        d.form = front::dex_form::kProcedure;
        d.operand = head;
        return true;
    }
    // A kSearchExpression item's reference as FE1 makes it: each argument
    // closed by its comma or the right parenthesis after its keyword, its
    // pieces joined by concatenations, substrings of elements wrapped with
    // their range groups.
    bool search_expression(Dex& d, int depth) {
        constexpr std::uint8_t kComma = 21, kColon = 22, kRightParen = 37, kKeyword = 52,
                               kSubstringHead = 30;
        static const char* const kNames[] = {"INDEX", "SCAN", "VERIFY"};
        std::uint8_t function = 0, count = 0;
        if (!byte(&function) || function < item::kIndex || function > item::kVerify || !byte(&count) || count < 2 ||
            count > 3)
            return false;
        std::uint64_t value = 0;
        auto scalar = [&](bool logical) -> il::Var* {
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            if (!v || (v->shape_flags & kShapeArray) || (v->flags2 & (kVar2Optional | kVar2Pointer)) ||
                (logical ? !logical_size(v->type) : v->type != il::type::kChar))
                return nullptr;
            return v;
        };
        // An element of a CHARACTER dummy array: its node.
        auto element = [&]() -> Dex* {
            il::Var* v = word(&value, 4) ? dummy(value) : nullptr;
            std::uint8_t n = 0;
            if (!v || !(v->shape_flags & kShapeArray) || v->type != il::type::kChar || !byte(&n) || n < 1)
                return nullptr;
            Dex* head = node();
            head->operand = v;
            head->op = kSubscriptHead;
            head->item_count = n;
            if (!append_levels(head, n, depth + 1)) return nullptr;
            Dex* e = node();
            e->form = front::dex_form::kElement;
            e->operand = head;
            e->op = kSubstringHead;
            return e;
        };
        // A range's parts after the head of a substring of v, a start left
        // out an empty node, an end left out LEN(v) (which the caller
        // knows where it does not know the declared length).
        auto range = [&](Dex* head, il::Var* v) {
            std::uint8_t mask = 0;
            if (!byte(&mask)) return false;
            Dex** tail = &head->next;
            for (std::uint8_t part : {item::kStartGiven, item::kEndGiven}) {
                Dex* p = nullptr;
                if (mask & part) {
                    p = level(depth + 1);
                } else if (part == item::kStartGiven) {
                    p = node();
                    p->op = kColon;
                } else {
                    Dex* len = call("LEN", 1);
                    len->next = node();
                    len->next->operand = v;
                    len->next->op = kRightParen;
                    p = node();
                    p->form = front::dex_form::kProcedure;
                    p->operand = len;
                    p->op = kRightParen;
                }
                if (!p) return false;
                *tail = p;
                while (p->next) p = p->next;
                tail = &p->next;
            }
            return true;
        };
        Dex* call_head = call(kNames[function - 1], count);
        Dex** tail = &call_head->next;
        SearchRoles roles;
        for (std::uint8_t k = 0; k < count; ++k) {
            std::uint8_t keyword = 0;
            const std::uint8_t role = byte(&keyword) ? roles.add(keyword, k) : 0;
            if (!role) return false;
            if (keyword) {
                static const char* const kKeywords[] = {"STRING", "SUBSTRING", "BACK"};
                Dex* w = node();
                w->operand = name_record(u_, keyword == item::kSetArgument && function != item::kIndex
                                                 ? "SET"
                                                 : kKeywords[keyword - 1]);
                w->op = kKeyword;
                *tail = w;
                tail = &w->next;
            }
            const std::uint8_t closing = k + 1 == count ? kRightParen : kComma;
            for (std::uint8_t operation = opc::kConcat; operation == opc::kConcat;) {
                std::uint8_t form = 0;
                if (!byte(&form)) return false;
                Dex* piece = node();
                switch (form) {
                case item::kSearchDummy:
                    piece->operand = scalar(role == item::kBackArgument);
                    if (!piece->operand) return false;
                    break;
                case item::kSearchOfFunction: {
                    std::uint8_t f = 0;
                    if (role == item::kBackArgument || !byte(&f) || f < item::kTrim || f > item::kAdjustr) return false;
                    Dex* inner = call(length_function_name(f), 1);
                    inner->next = node();
                    inner->next->operand = scalar(false);
                    inner->next->op = kRightParen;
                    if (!inner->next->operand) return false;
                    piece->form = front::dex_form::kProcedure;
                    piece->operand = inner;
                    break;
                }
                case item::kSearchCharacter:
                case item::kSearchLogical: {
                    const bool logical = form == item::kSearchLogical;
                    std::uint8_t t = il::type::kChar, length = 0;
                    if (logical != (role == item::kBackArgument) || (logical && !byte(&t))) return false;
                    const std::size_t size = logical ? logical_size(t) : (byte(&length) ? length : 0xffff);
                    if ((logical && !size) || size > static_cast<std::size_t>(modfile::kCharacterConstantLimit) ||
                        bytes_.size() - at_byte_ < size)
                        return false;
                    const std::vector<std::uint8_t> text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_byte_),
                                                         bytes_.begin() + static_cast<std::ptrdiff_t>(at_byte_ + size));
                    at_byte_ += size;
                    piece->operand = constant_of({t, static_cast<std::int32_t>(size), modfile::kNoRecord}, text);
                    if (!piece->operand) return false;
                    break;
                }
                case item::kSearchElement: {
                    Dex* e = role == item::kBackArgument ? nullptr : element();
                    if (!e) return false;
                    piece = e;
                    break;
                }
                case item::kSearchSubstring: {
                    Dex* head = node();
                    head->op = kSubstringHead;
                    head->operand = role == item::kBackArgument ? nullptr : scalar(false);
                    if (!head->operand || !range(head, static_cast<il::Var*>(head->operand))) return false;
                    piece->form = front::dex_form::kParenthesised;
                    piece->operand = head;
                    break;
                }
                case item::kSearchElementSubstring: {
                    Dex* e = role == item::kBackArgument ? nullptr : element();
                    if (!e) return false;
                    Dex* head = node();
                    head->op = kSubstringHead;
                    if (!range(head, static_cast<il::Var*>(static_cast<Dex*>(e->operand)->operand))) return false;
                    e->next = node();
                    e->next->form = front::dex_form::kParenthesised;
                    e->next->operand = head;
                    piece->form = front::dex_form::kParenthesised;
                    piece->operand = e;
                    break;
                }
                default: return false;
                }
                if (!byte(&operation) || (operation != opc::kConcat && operation != closing) ||
                    (operation == opc::kConcat && role == item::kBackArgument))
                    return false;
                piece->op = operation;
                if (form == item::kSearchElementSubstring) static_cast<Dex*>(piece->operand)->next->op = operation;
                *tail = piece;
                tail = &piece->next;
            }
        }
        if (!roles.complete(count)) return false;
        d.form = front::dex_form::kProcedure;
        d.operand = call_head;
        return true;
    }
    // d as outer(inner(v)), each call closed by its operator.
    bool nested_call(Dex& d, const char* outer, const char* inner_name, il::Var* v, std::uint8_t inner_closing,
                     std::uint8_t closing) {
        Dex* inner = call(inner_name, 1);
        inner->next = node();
        inner->next->operand = v;
        inner->next->op = inner_closing;
        Dex* head = call(outer, 1);
        head->next = node();
        head->next->form = front::dex_form::kProcedure;
        head->next->operand = inner;
        head->next->op = closing;
        d.form = front::dex_form::kProcedure;
        d.operand = head;
        return true;
    }
    Fe1Unit& u_;
    const il::Pud& unit_;
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_byte_ = 0;
};

// The operand words that follow a bound code.
std::size_t bound_operand_words(const std::int64_t* words, std::size_t k, std::size_t count) {
    switch (words[k]) {
    case modfile::bound_code::kSize: case modfile::bound_code::kLbound: case modfile::bound_code::kUbound:
    case modfile::bound_code::kElement: return 2;
    case modfile::bound_code::kComponent: case modfile::bound_code::kComponentArray:
    case modfile::bound_code::kElementsComponent:
        return k + 2 < count ? 2 + static_cast<std::size_t>(words[k + 2]) : 2;
    case modfile::bound_code::kComponentInquiry: return k + 4 < count ? 4 + static_cast<std::size_t>(words[k + 4]) : 4;
    case modfile::bound_code::kComponentElement: return k + 2 < count ? 3 + static_cast<std::size_t>(words[k + 2]) : 3;
    case modfile::bound_code::kVariableElement: return 2;
    case modfile::bound_code::kVariableComponent:
        return k + 2 < count ? 2 + static_cast<std::size_t>(words[k + 2]) : 2;
    case modfile::bound_code::kVariableElementComponent:
        return k + 3 < count ? 3 + static_cast<std::size_t>(words[k + 3]) : 3;
    case modfile::bound_code::kConstant: case modfile::bound_code::kDummy: case modfile::bound_code::kVariable:
    case modfile::bound_code::kMax: case modfile::bound_code::kMin: case modfile::bound_code::kLen:
    case modfile::bound_code::kLenTrim: case modfile::bound_code::kArray: case modfile::bound_code::kArrayLenTrim:
    case modfile::bound_code::kCompare: case modfile::bound_code::kReduction: case modfile::bound_code::kRealArray:
    case modfile::bound_code::kCharacterArray: case modfile::bound_code::kCharacterDummy:
    case modfile::bound_code::kRealDummy: case modfile::bound_code::kIshftc: case modfile::bound_code::kConstructor:
    case modfile::bound_code::kDoVariable: case modfile::bound_code::kImpliedDo:
    case modfile::bound_code::kActualDummy: case modfile::bound_code::kLogicalArray:
    case modfile::bound_code::kRealOf: case modfile::bound_code::kLogicalDummy: case modfile::bound_code::kLogical:
        return 1;
    case modfile::bound_code::kConstantArray: return k + 1 < count ? 1 + static_cast<std::size_t>(words[k + 1]) : 1;
    case modfile::bound_code::kRealConstant: case modfile::bound_code::kFunction:
    case modfile::bound_code::kHiddenFunction: return 2;
    case modfile::bound_code::kSection: case modfile::bound_code::kVariableSection:
        return k + 3 < count ? 4 + static_cast<std::size_t>(words[k + 3]) : 3;
    case modfile::bound_code::kCharacterConstant: case modfile::bound_code::kSearch:
    case modfile::bound_code::kSearchExpression:
        return k + 1 < count ? modfile::character_constant_words(words[k + 1]) : 1;
    default: return 0;
    }
}

// Whether a bound's words (checked whole) hold the code.
bool holds_bound_code(const std::int64_t* words, std::size_t count, std::int64_t code) {
    for (std::size_t k = 0; k < count; k += 1 + bound_operand_words(words, k, count))
        if (words[k] == code) return true;
    return false;
}

// Whether a bound's words hold a code a user makes of intrinsic references.
bool holds_intrinsic_references(const std::int64_t* words, std::size_t count) {
    for (std::int64_t code : {modfile::bound_code::kLen, modfile::bound_code::kLenTrim, modfile::bound_code::kArray,
                              modfile::bound_code::kArrayLenTrim, modfile::bound_code::kRealArray,
                              modfile::bound_code::kCharacterArray, modfile::bound_code::kCharacterDummy,
                              modfile::bound_code::kAbs, modfile::bound_code::kRealConstant,
                              modfile::bound_code::kRealDummy, modfile::bound_code::kSection,
                              modfile::bound_code::kMod, modfile::bound_code::kModulo,
                              modfile::bound_code::kSignOf, modfile::bound_code::kDim, modfile::bound_code::kInt,
                              modfile::bound_code::kNint, modfile::bound_code::kSearchExpression,
                              modfile::bound_code::kComponentInquiry, modfile::bound_code::kComponentElement,
                              modfile::bound_code::kLogicalArray})
        if (holds_bound_code(words, count, code)) return true;
    for (std::int64_t code = modfile::bound_code::kIand; code <= modfile::bound_code::kLastCode; ++code)
        if (holds_bound_code(words, count, code)) return true;
    return false;
}

// The intrinsic a code of operands before it names (the bit and
// rounding codes, MERGE, SIZE and PACK of array values), and its argument
// count (ISHFTC's from the word after it); null for another code.
const char* bound_elemental_name(const std::int64_t* words, std::size_t k, std::size_t* arguments) {
    namespace bc = modfile::bound_code;
    static constexpr const char* kNames[] = {"IAND", "IOR",   "IEOR",  "ISHFT",   "IBSET", "IBCLR",
                                             "NOT",  "IBITS", "ISHFTC", "BTEST", "CEILING", "FLOOR"};
    static constexpr std::size_t kArguments[] = {2, 2, 2, 2, 2, 2, 1, 3, 0, 2, 1, 1};
    const std::int64_t w = words[k];
    static constexpr std::tuple<std::int64_t, const char*, std::size_t> kArrayCalls[] = {
        {bc::kMerge, "MERGE", 3}, {bc::kArraySize, "SIZE", 1}, {bc::kPack, "PACK", 2}, {bc::kSqrt, "SQRT", 1},
        {bc::kPackVector, "PACK", 3}, {bc::kIchar, "ICHAR", 1}, {bc::kIachar, "IACHAR", 1}};
    for (const auto& [code, name, count] : kArrayCalls)
        if (w == code) {
            *arguments = count;
            return name;
        }
    if (w < bc::kIand || w > bc::kFloor) return nullptr;
    const auto i = static_cast<std::size_t>(w - bc::kIand);
    *arguments = w == bc::kIshftc ? static_cast<std::size_t>(words[k + 1]) : kArguments[i];
    return kNames[i];
}

const char* bound_reduction_name(std::int64_t reduction) {
    switch (reduction) {
    case modfile::bound_reduction::kSum: return "SUM";
    case modfile::bound_reduction::kProduct: return "PRODUCT";
    case modfile::bound_reduction::kMaxval: return "MAXVAL";
    case modfile::bound_reduction::kMinval: return "MINVAL";
    default: return "COUNT";
    }
}

// A bound's expression chain from the file's words, each operation
// parenthesised: INTEGER constants and the unit's dummies. A bound with
// LEN, LEN_TRIM, ABS or array values is made of intrinsic references,
// elements and components as FE1 makes them (FE2 prepares it at a
// reference); another takes the inquiry records the caller reads itself.
// The kSearch (or kSearchExpression) length item, closed by the right
// parenthesis, that the words of such a bound code from its code hold.
std::vector<std::uint8_t> search_item_bytes(const std::int64_t* words) {
    std::vector<std::uint8_t> bytes{words[0] == modfile::bound_code::kSearchExpression ? item::kSearchExpression
                                                                                        : item::kSearch};
    for (std::int64_t i = 0; i < words[1]; ++i)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(words[2 + i / 8]) >> (8 * (i % 8))));
    bytes.push_back(opc::kRightParen);
    return bytes;
}

Dex* bound_chain(Fe1Unit& u, const std::int64_t* words, std::size_t count, const il::Pud& unit) {
    constexpr std::uint8_t kUnaryMinus = 2, kParenOpen = 30;
    const bool calls = holds_intrinsic_references(words, count);
    RecordArena& area = u.permanent_area();
    const int type = default_integer_type(&u.options());
    auto node = [&](std::uint8_t form, void* operand) {
        Dex* d = area.make<Dex>(kExpressionKind);
        d->op = opc::kEnd;
        d->form = form;
        d->operand = operand;
        return d;
    };
    // A group of the chain from first.
    auto group = [&](Dex* first) {
        Dex* head = node(0, nullptr);
        head->op = kParenOpen;
        head->next = first;
        return node(front::dex_form::kParenthesised, head);
    };
    // The dummy (or module variable) and its components at places as FE1
    // chains them, each part selected: the chain's first node (null when a
    // place names no component), its last in *last and the last component
    // in *holder. With head_last the last component stays out of the
    // chain, for an element's head to take.
    constexpr std::uint8_t kSelect = 51;
    auto component_chain = [&](void* object, const std::int64_t* places, std::size_t n, bool head_last,
                               Dex** last, const il::Var** holder, bool array_dummy = false) -> Dex* {
        Dex* base = node(0, object);
        base->op = kSelect;
        *last = base;
        const auto* h = static_cast<const il::Var*>(object);
        if (array_dummy != ((h->shape_flags & kShapeArray) != 0)) return nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            const DerivedTypeDef* t = h->type == il::type::kStruct && (!(h->shape_flags & kShapeArray) ||
                                                                        (array_dummy && i == 0))
                                          ? derived_type_of(*h)
                                          : nullptr;
            il::Var* c = t ? component_at(*t, places[i]) : nullptr;
            if (!c) return nullptr;
            h = c;
            if (head_last && i + 1 == n) break;
            (*last)->next = node(0, c);
            *last = (*last)->next;
            (*last)->op = kSelect;
        }
        *holder = h;
        return base;
    };
    std::vector<Dex*> stack;
    // The open implied DOs: each one's control and the stack's size at its start.
    struct OpenDo {
        ImpliedDoControl* control;
        std::size_t base;
    };
    std::vector<OpenDo> dos;
    // The last n values after head, each closed by a comma, the last one
    // by `close`; taken off the stack.
    auto take_items = [&stack](Dex* head, std::size_t n, std::uint8_t close) {
        Dex** tail = &head->next;
        for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
            Dex* last = stack[i];
            while (last->next) last = last->next;
            last->op = i + 1 < stack.size() ? opc::kComma : close;
            *tail = stack[i];
            tail = &last->next;
        }
        stack.resize(stack.size() - n);
    };
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t w = words[k];
        if (w == modfile::bound_code::kConstant) {
            stack.push_back(node(0, make_integer_constant(type, words[++k])));
        } else if (w == modfile::bound_code::kDummy) {
            const Der* cell = dummy_cell(unit, words[k + 1]);
            ++k;
            if (!cell) return nullptr;
            stack.push_back(node(0, cell->object));
        } else if (w == modfile::bound_code::kVariable) {
            il::Var* v = variable_of_record(static_cast<std::uint64_t>(words[++k]));
            if (!v) return nullptr;
            stack.push_back(node(0, v));
        } else if (w == modfile::bound_code::kSize || w == modfile::bound_code::kLbound ||
                   w == modfile::bound_code::kUbound) {
            const Der* cell = dummy_cell(unit, words[k + 1]);
            if (!cell) return nullptr;
            if (calls) {
                // SIZE(V), SIZE(V, k), LBOUND(V, k), UBOUND(V, k).
                const std::int64_t dim = words[k + 2];
                Dex* head = intrinsic_call(u, w == modfile::bound_code::kSize     ? "SIZE"
                                              : w == modfile::bound_code::kLbound ? "LBOUND"
                                                                                  : "UBOUND",
                                           dim ? 2 : 1);
                head->next = node(0, cell->object);
                head->next->op = dim ? opc::kComma : opc::kRightParen;
                if (dim) {
                    head->next->next = node(0, make_integer_constant(type, dim));
                    head->next->next->op = opc::kRightParen;
                }
                k += 2;
                stack.push_back(node(front::dex_form::kProcedure, head));
                continue;
            }
            auto* q = area.make<decl::BoundInquiry>(decl::kBoundInquiryKind);
            q->inquiry = w == modfile::bound_code::kSize     ? decl::bound_inquiry::kSize
                         : w == modfile::bound_code::kLbound ? decl::bound_inquiry::kLbound
                                                             : decl::bound_inquiry::kUbound;
            q->dim = static_cast<std::int32_t>(words[k + 2]);
            q->array = static_cast<il::Var*>(cell->object);
            k += 2;
            stack.push_back(node(0, q));
        } else if (w == modfile::bound_code::kLen || w == modfile::bound_code::kLenTrim) {
            // The reference as FE1 makes it: the call's head, then the dummy.
            const Der* cell = dummy_cell(unit, words[++k]);
            const auto* v = cell && record_kind(cell->object) == il::kind::kVar ? static_cast<il::Var*>(cell->object)
                                                                               : nullptr;
            if (!v || !length_argument(*v, w == modfile::bound_code::kLen ? item::kLen : item::kLenTrim))
                return nullptr;
            Dex* head = intrinsic_call(u, w == modfile::bound_code::kLen ? "LEN" : "LEN_TRIM", 1);
            head->next = node(0, cell->object);
            head->next->op = opc::kRightParen;
            stack.push_back(node(front::dex_form::kProcedure, head));
        } else if (w == modfile::bound_code::kRealConstant) {
            std::vector<std::uint8_t> bytes;
            const auto size = static_cast<std::int32_t>(words[k + 1]);
            for (std::int32_t i = 0; i < size; ++i)
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(words[k + 2]) >> (8 * i)));
            il::Cnt* c = constant_of({size == 4 ? il::type::kR4 : il::type::kR8, size, modfile::kNoRecord}, bytes);
            if (!c) return nullptr;
            k += 2;
            stack.push_back(node(0, c));
        } else if (w == modfile::bound_code::kSection || w == modfile::bound_code::kVariableSection) {
            // The section (of the dummy or the module's variable) as FE1
            // makes it: the head, each subscript's parts (a left-out one an
            // empty node) closed by a colon, comma or the right parenthesis,
            // and a substring range after it.
            namespace bs = modfile::bound_section;
            constexpr std::uint8_t kSubstringHead = 30;
            const Der* dummy = w == modfile::bound_code::kSection ? dummy_cell(unit, words[k + 2]) : nullptr;
            void* array = dummy ? dummy->object
                          : w == modfile::bound_code::kVariableSection
                              ? variable_of_record(static_cast<std::uint64_t>(words[k + 2]), VariableForm::kIntegerArray)
                              : nullptr;
            const auto n = static_cast<std::size_t>(words[k + 3]);
            const std::int64_t* shapes = &words[k + 4];
            std::size_t parts = 0;
            for (std::size_t i = 0; i <= n; ++i)
                parts += shapes[i] == bs::kSubscript || shapes[i] == bs::kVector
                             ? (i < n ? 1 : 0)
                             : ((shapes[i] & bs::kLowerGiven) ? 1 : 0) +
                                                            ((shapes[i] & bs::kUpperGiven) ? 1 : 0) +
                                                            ((shapes[i] & bs::kStrideGiven) ? 1 : 0);
            if (!array || parts > stack.size()) return nullptr;
            std::size_t next = stack.size() - parts;
            // The nodes of one list, each closed by the operator given.
            auto list = [&](Dex* head, const std::int64_t* list_shapes, std::size_t subscripts) {
                Dex** tail = &head->next;
                auto put = [&](Dex* d, std::uint8_t op) {
                    Dex* last = d;
                    while (last->next) last = last->next;
                    last->op = op;
                    *tail = d;
                    tail = &last->next;
                };
                for (std::size_t i = 0; i < subscripts; ++i) {
                    const std::uint8_t closing = i + 1 < subscripts ? opc::kComma : opc::kRightParen;
                    const std::int64_t shape = list_shapes[i];
                    if (shape == bs::kSubscript || shape == bs::kVector) {
                        put(stack[next++], closing);
                        continue;
                    }
                    put((shape & bs::kLowerGiven) ? stack[next++] : node(0, nullptr), opc::kColon);
                    put((shape & bs::kUpperGiven) ? stack[next++] : node(0, nullptr),
                        (shape & bs::kStrideGiven) ? opc::kColon : closing);
                    if (shape & bs::kStrideGiven) put(stack[next++], closing);
                }
            };
            Dex* head = node(0, array);
            head->op = kSubscriptHead;
            head->item_count = static_cast<std::uint32_t>(n);
            list(head, shapes, n);
            Dex* element = node(front::dex_form::kElement, head);
            if (shapes[n] != bs::kSubscript) {
                Dex* range = node(0, nullptr);
                range->op = kSubstringHead;
                range->item_count = 1;
                list(range, shapes + n, 1);
                element->op = kSubstringHead;
                element->next = node(front::dex_form::kParenthesised, range);
            }
            stack.resize(stack.size() - parts);
            stack.push_back(element);
            k += 4 + n;
        } else if (w == modfile::bound_code::kMod || w == modfile::bound_code::kModulo ||
                   w == modfile::bound_code::kSignOf || w == modfile::bound_code::kDim) {
            if (stack.size() < 2) return nullptr;
            Dex* head = intrinsic_call(u, w == modfile::bound_code::kMod      ? "MOD"
                                          : w == modfile::bound_code::kModulo ? "MODULO"
                                          : w == modfile::bound_code::kSignOf ? "SIGN"
                                                                              : "DIM",
                                       2);
            Dex* left = stack[stack.size() - 2];
            left->op = opc::kComma;
            left->next = stack.back();
            stack.back()->op = opc::kRightParen;
            head->next = left;
            stack.pop_back();
            stack.back() = node(front::dex_form::kProcedure, head);
        } else if (w == modfile::bound_code::kDoStart) {
            // The start, end and stride taken off; a DO variable of its own.
            if (stack.size() < 3 || dos.size() >= static_cast<std::size_t>(modfile::bound_code::kImpliedDoDepthLimit))
                return nullptr;
            auto* control = area.make<ImpliedDoControl>(kImpliedDoControlKind);
            control->flags = 1;
            control->step = stack.back();
            control->end = stack[stack.size() - 2];
            control->start = stack[stack.size() - 3];
            for (Dex* limit : {control->start, control->end, control->step}) {
                Dex* last = limit;
                while (last->next) last = last->next;
                last->op = opc::kEnd;
            }
            stack.resize(stack.size() - 3);
            modfile::Object o;
            o.name = "%do" + std::to_string(dos.size() + 1);
            o.type = {static_cast<std::uint8_t>(type), 4, modfile::kNoRecord};
            static const modfile::Image kNoTypes;
            TypeMaker types(u, kNoTypes);
            auto* entry = area.make<ScopeEntry>(kScopeEntryKind);
            entry->object = make_object(u, types, o, name_record(u, o.name), true, nullptr);
            entry->flags = kEntryConstructorDo;
            control->do_variable = entry;
            dos.push_back({control, stack.size()});
        } else if (w == modfile::bound_code::kDoVariable) {
            const auto d = static_cast<std::size_t>(words[++k]);
            if (d < 1 || d > dos.size()) return nullptr;
            stack.push_back(node(0, dos[dos.size() - d].control->do_variable->object));
        } else if (w == modfile::bound_code::kImpliedDo) {
            // The implied DO as FE1 makes it: the head holding the control,
            // then the items, each closed by its comma, the last by the end mark.
            constexpr std::uint8_t kImpliedDoHead = 63, kImpliedEnd = 64;
            const auto n = static_cast<std::size_t>(words[++k]);
            if (dos.empty() || n < 1 || stack.size() != dos.back().base + n) return nullptr;
            Dex* head = node(0, dos.back().control);
            head->op = kImpliedDoHead;
            head->item_count = static_cast<std::uint32_t>(n);
            take_items(head, n, kImpliedEnd);
            dos.pop_back();
            stack.push_back(node(front::dex_form::kImpliedDo, head));
        } else if (w == modfile::bound_code::kActualDummy) {
            const Der* cell = dummy_cell(unit, words[++k]);
            if (!cell || !cell->object) return nullptr;
            stack.push_back(node(0, cell->object));
        } else if (w == modfile::bound_code::kFunction || w == modfile::bound_code::kHiddenFunction) {
            // The reference as FE1 makes it of the module's procedure: its
            // unit's reference node called, then the arguments.
            il::Pud* callee = use_in_progress().procedure
                                  ? use_in_progress().procedure(static_cast<std::uint64_t>(words[k + 1]))
                                  : nullptr;
            const auto n = static_cast<std::size_t>(words[k + 2]);
            k += 2;
            if (!callee || !callee->result || n < 1 || n > stack.size() || (!dos.empty() && stack.size() < dos.back().base + n))
                return nullptr;
            ReferenceNode* reference = nullptr;
            make_reference_node(u.scopes, &reference, callee->name, callee->result->descriptor, false);
            reference->procedure = callee;
            reference->flags |= kRefTyped;
            auto* r = area.make<ProcedureReference>(kProcedureReferenceKind);
            r->callee = r->entity = reference;
            Dex* head = node(0, r);
            head->op = front::init_op::kCallOpen;
            head->item_count = static_cast<std::uint32_t>(n);
            take_items(head, n, opc::kRightParen);
            stack.push_back(node(front::dex_form::kProcedure, head));
        } else if (w == modfile::bound_code::kConstructor || w == modfile::bound_code::kConstantArray) {
            // The constructor as FE1 makes it: the head, then the values
            // (a constant array's its words), each closed by its comma or
            // the closing "/)".
            constexpr std::uint8_t kArrayOpen = 40, kArrayClose = 41;
            const auto n = static_cast<std::size_t>(words[++k]);
            if (w == modfile::bound_code::kConstantArray) {
                if (n < 1 || n > count - k - 1) return nullptr;
                for (std::size_t i = 0; i < n; ++i) stack.push_back(node(0, make_integer_constant(type, words[++k])));
            }
            if (n < 1 || n > stack.size() || (!dos.empty() && stack.size() < dos.back().base + n)) return nullptr;
            Dex* head = node(0, nullptr);
            head->op = kArrayOpen;
            head->item_count = static_cast<std::uint32_t>(n);
            take_items(head, n, kArrayClose);
            stack.push_back(node(front::dex_form::kArrayConstructor, head));
        } else if (std::size_t n = 0; const char* name = bound_elemental_name(words, k, &n)) {
            // The reference with the last n values as its arguments, each
            // closed by its comma or the right parenthesis.
            if (n < 1 || n > stack.size()) return nullptr;
            Dex* head = intrinsic_call(u, name, static_cast<std::uint32_t>(n));
            take_items(head, n, opc::kRightParen);
            if (w == modfile::bound_code::kIshftc) ++k;
            stack.push_back(node(front::dex_form::kProcedure, head));
        } else if (w == modfile::bound_code::kArray || w == modfile::bound_code::kArrayLenTrim ||
                   w == modfile::bound_code::kRealArray || w == modfile::bound_code::kCharacterArray ||
                   w == modfile::bound_code::kLogicalArray || w == modfile::bound_code::kCharacterDummy ||
                   w == modfile::bound_code::kRealDummy || w == modfile::bound_code::kLogicalDummy) {
            // The dummy, or LEN_TRIM of it as FE1 makes the reference.
            const Der* cell = dummy_cell(unit, words[++k]);
            if (!cell) return nullptr;
            if (w != modfile::bound_code::kArrayLenTrim) {
                stack.push_back(node(0, cell->object));
                continue;
            }
            Dex* head = intrinsic_call(u, "LEN_TRIM", 1);
            head->next = node(0, cell->object);
            head->next->op = opc::kRightParen;
            stack.push_back(node(front::dex_form::kProcedure, head));
        } else if (w == modfile::bound_code::kCompare) {
            // Left unparenthesised, as the argument of the COUNT that reads it.
            constexpr std::uint8_t relations[] = {opc::kEq, opc::kNe, opc::kLt, opc::kLe, opc::kGt, opc::kGe};
            const std::int64_t relation = words[++k];
            if (stack.size() < 2 || relation < 1 || relation > 6) return nullptr;
            Dex* right = stack.back();
            stack.pop_back();
            Dex* left = stack.back();
            while (left->next) left = left->next;
            left->op = relations[relation - 1];
            left->next = right;
        } else if (w == modfile::bound_code::kLogical) {
            // .NOT. of the value before it, or the operator between the two
            // before it; parenthesised.
            constexpr std::uint8_t operators[] = {opc::kNot, opc::kAnd, opc::kOr, opc::kEqv, opc::kNeqv};
            const std::int64_t o = words[++k];
            if (o < modfile::bound_logical::kNot || o > modfile::bound_logical::kNeqv ||
                stack.size() < (o == modfile::bound_logical::kNot ? 1u : 2u))
                return nullptr;
            Dex* right = stack.back();
            stack.pop_back();
            Dex* left = nullptr;
            if (o == modfile::bound_logical::kNot) {
                left = node(0, nullptr);
            } else {
                left = stack.back();
                stack.pop_back();
            }
            Dex* last = left;
            while (last->next) last = last->next;
            last->op = operators[o - 1];
            last->next = right;
            stack.push_back(group(left));
        } else if (w == modfile::bound_code::kSearch || w == modfile::bound_code::kSearchExpression) {
            // The length item the words hold, read as a length is.
            const std::vector<std::uint8_t> bytes = search_item_bytes(words + k);
            LengthReader reader(u, unit, bytes);
            Dex* d = reader.level(0);
            if (!d || !reader.done() || d->next) return nullptr;
            d->op = opc::kEnd;
            k += modfile::character_constant_words(words[k + 1]);
            stack.push_back(d);
        } else if (w == modfile::bound_code::kCharacterConstant) {
            const std::int64_t length = words[k + 1];
            std::vector<std::uint8_t> text;
            for (std::int64_t i = 0; i < length; ++i)
                text.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(words[k + 2 + i / 8]) >> (8 * (i % 8))));
            il::Cnt* c = constant_of({il::type::kChar, static_cast<std::int32_t>(length), modfile::kNoRecord}, text);
            if (!c) return nullptr;
            k += modfile::character_constant_words(length);
            stack.push_back(node(0, c));
        } else if (w == modfile::bound_code::kRealOf) {
            // REAL(A) or REAL(A, KIND) as written.
            const std::int64_t kind = words[++k];
            if (stack.empty()) return nullptr;
            Dex* head = intrinsic_call(u, "REAL", kind ? 2 : 1);
            head->next = stack.back();
            Dex* last = head->next;
            while (last->next) last = last->next;
            last->op = kind ? opc::kComma : opc::kRightParen;
            if (kind) {
                last->next = node(0, make_integer_constant(type, kind));
                last->next->op = opc::kRightParen;
            }
            stack.back() = node(front::dex_form::kProcedure, head);
        } else if (w == modfile::bound_code::kReduction || w == modfile::bound_code::kAbs ||
                   w == modfile::bound_code::kInt || w == modfile::bound_code::kNint) {
            if (stack.empty()) return nullptr;
            Dex* head = intrinsic_call(u, w == modfile::bound_code::kAbs    ? "ABS"
                                          : w == modfile::bound_code::kInt  ? "INT"
                                          : w == modfile::bound_code::kNint ? "NINT"
                                                                            : bound_reduction_name(words[++k]),
                                       1);
            head->next = stack.back();
            Dex* last = head->next;
            while (last->next) last = last->next;
            last->op = opc::kRightParen;
            stack.back() = node(front::dex_form::kProcedure, head);
        } else if ((w == modfile::bound_code::kComponent && calls) || w == modfile::bound_code::kComponentArray ||
                   w == modfile::bound_code::kElementsComponent) {
            // The chain as FE1 makes it: the dummy, then each component selected.
            const Der* cell = dummy_cell(unit, words[k + 1]);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            if (!cell) return nullptr;
            Dex* last = nullptr;
            const il::Var* holder = nullptr;
            const bool elements = w == modfile::bound_code::kElementsComponent;
            Dex* base = component_chain(cell->object, &words[k + 3], n, false, &last, &holder, elements);
            if (!base || !(holder->shape_flags & kShapeArray) != (w != modfile::bound_code::kComponentArray))
                return nullptr;
            last->op = opc::kEnd;
            k += 2 + n;
            stack.push_back(node(front::dex_form::kComponents, base));
        } else if (w == modfile::bound_code::kComponentInquiry) {
            // SIZE(D%C), SIZE(D%C, k), LBOUND(D%C, k), UBOUND(D%C, k), LEN(D%C)
            // and LEN_TRIM(D%C) as FE1 makes them: the call's head, then the
            // chain of D's components.
            const std::int64_t inquiry = words[k + 1], dim = words[k + 2];
            const Der* cell = dummy_cell(unit, words[k + 3]);
            const auto n = static_cast<std::size_t>(words[k + 4]);
            if (!cell || record_kind(cell->object) != il::kind::kVar) return nullptr;
            Dex* last = nullptr;
            const il::Var* holder = nullptr;
            Dex* base = component_chain(cell->object, &words[k + 5], n, false, &last, &holder);
            if (!base) return nullptr;
            const bool length = inquiry == modfile::bound_code::kLen || inquiry == modfile::bound_code::kLenTrim;
            if (length ? holder->type != il::type::kChar || (holder->shape_flags & kShapeArray)
                       : !(holder->shape_flags & kShapeArray))
                return nullptr;
            last->op = opc::kEnd;
            Dex* head = intrinsic_call(u, inquiry == modfile::bound_code::kSize     ? "SIZE"
                                          : inquiry == modfile::bound_code::kLbound ? "LBOUND"
                                          : inquiry == modfile::bound_code::kUbound ? "UBOUND"
                                          : inquiry == modfile::bound_code::kLen    ? "LEN"
                                                                                    : "LEN_TRIM",
                                       dim ? 2 : 1);
            head->next = node(front::dex_form::kComponents, base);
            head->next->op = dim ? opc::kComma : opc::kRightParen;
            if (dim) {
                head->next->next = node(0, make_integer_constant(type, dim));
                head->next->next->op = opc::kRightParen;
            }
            k += 4 + n;
            stack.push_back(node(front::dex_form::kProcedure, head));
        } else if (w == modfile::bound_code::kComponentElement) {
            // D%C(i, j) as FE1 makes it: the chain of D's components, its
            // last an element whose head is the array component, then the
            // subscripts, each closed by its comma or the right parenthesis.
            const Der* cell = dummy_cell(unit, words[k + 1]);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            const auto subscripts = static_cast<std::size_t>(words[k + 3 + n]);
            if (!cell || record_kind(cell->object) != il::kind::kVar || subscripts > stack.size()) return nullptr;
            Dex* last = nullptr;
            const il::Var* holder = nullptr;
            Dex* base = component_chain(cell->object, &words[k + 3], n, true, &last, &holder);
            if (!base) return nullptr;
            if (!(holder->shape_flags & kShapeArray)) return nullptr;
            Dex* head = node(0, const_cast<il::Var*>(holder));
            head->op = kSubscriptHead;
            head->item_count = static_cast<std::uint32_t>(subscripts);
            Dex** tail = &head->next;
            for (std::size_t i = stack.size() - subscripts; i < stack.size(); ++i) {
                Dex* end = stack[i];
                while (end->next) end = end->next;
                end->op = i + 1 < stack.size() ? opc::kComma : opc::kRightParen;
                *tail = stack[i];
                tail = &end->next;
            }
            stack.resize(stack.size() - subscripts);
            last->next = node(front::dex_form::kElement, head);
            last->next->op = opc::kEnd;
            k += 3 + n;
            stack.push_back(node(front::dex_form::kComponents, base));
        } else if (w == modfile::bound_code::kVariableElement) {
            // V(i, j) of the module's array as FE1 makes it: the head, then
            // the subscripts, each closed by its comma or the right parenthesis.
            il::Var* v = variable_of_record(static_cast<std::uint64_t>(words[k + 1]), VariableForm::kIntegerArray);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            if (!v || n < 1 || n > stack.size()) return nullptr;
            Dex* head = node(0, v);
            head->op = kSubscriptHead;
            head->item_count = static_cast<std::uint32_t>(n);
            take_items(head, n, opc::kRightParen);
            k += 2;
            stack.push_back(node(front::dex_form::kElement, head));
        } else if (w == modfile::bound_code::kVariableComponent) {
            // V%C of the module's structure as FE1 makes it.
            il::Var* v = variable_of_record(static_cast<std::uint64_t>(words[k + 1]), VariableForm::kStructure);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            if (!v) return nullptr;
            Dex* last = nullptr;
            const il::Var* holder = nullptr;
            Dex* base = component_chain(v, &words[k + 3], n, false, &last, &holder);
            if (!base || !scalar_integer(*holder)) return nullptr;
            last->op = opc::kEnd;
            k += 2 + n;
            stack.push_back(node(front::dex_form::kComponents, base));
        } else if (w == modfile::bound_code::kVariableElementComponent) {
            // V(i, j)%C of the module's structure array as FE1 makes it:
            // the element selected, then the components.
            il::Var* v =
                variable_of_record(static_cast<std::uint64_t>(words[k + 1]), VariableForm::kStructureArray);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            const auto parts = static_cast<std::size_t>(words[k + 3]);
            if (!v || n < 1 || n > stack.size()) return nullptr;
            Dex* head = node(0, v);
            head->op = kSubscriptHead;
            head->item_count = static_cast<std::uint32_t>(n);
            take_items(head, n, opc::kRightParen);
            Dex* element = node(front::dex_form::kElement, head);
            element->op = kSelect;
            Dex* last = element;
            const il::Var* h = v;
            for (std::size_t i = 0; i < parts; ++i) {
                const DerivedTypeDef* t = h->type == il::type::kStruct && (i == 0 || !(h->shape_flags & kShapeArray))
                                              ? derived_type_of(*h)
                                              : nullptr;
                il::Var* c = t ? component_at(*t, words[k + 4 + i]) : nullptr;
                if (!c) return nullptr;
                last->next = node(0, c);
                last = last->next;
                last->op = kSelect;
                h = c;
            }
            if (!scalar_integer(*h)) return nullptr;
            last->op = opc::kEnd;
            k += 3 + parts;
            stack.push_back(node(front::dex_form::kComponents, element));
        } else if (w == modfile::bound_code::kElement && calls) {
            // The subscripts after the head FE1 makes, each closed by its
            // comma or the right parenthesis.
            const Der* cell = dummy_cell(unit, words[k + 1]);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            if (!cell || n < 1 || n > stack.size()) return nullptr;
            Dex* head = node(0, cell->object);
            head->op = kSubscriptHead;
            head->item_count = static_cast<std::uint32_t>(n);
            Dex** tail = &head->next;
            for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
                stack[i]->op = i + 1 < stack.size() ? opc::kComma : opc::kRightParen;
                *tail = stack[i];
                tail = &stack[i]->next;
            }
            stack.resize(stack.size() - n);
            k += 2;
            stack.push_back(node(front::dex_form::kElement, head));
        } else if (w == modfile::bound_code::kComponent) {
            // The dummy, then each component from the type of the one before.
            const Der* cell = dummy_cell(unit, words[k + 1]);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            if (!cell) return nullptr;
            auto* q = area.make<decl::BoundInquiry>(decl::kBoundInquiryKind);
            q->inquiry = decl::bound_inquiry::kComponent;
            q->dim = static_cast<std::int32_t>(n);
            q->array = static_cast<il::Var*>(cell->object);
            q->arguments = static_cast<void**>(area.raw(n * sizeof(void*)));
            const il::Var* holder = q->array;
            for (std::size_t i = 0; i < n; ++i) {
                const DerivedTypeDef* t = derived_type_of(*holder);
                il::Var* c = t ? component_at(*t, words[k + 3 + i]) : nullptr;
                if (!c) return nullptr;
                q->arguments[i] = c;
                holder = c;
            }
            k += 2 + n;
            stack.push_back(node(0, q));
        } else if (w == modfile::bound_code::kElement) {
            // The subscripts, one node each, become the record's arguments.
            const Der* cell = dummy_cell(unit, words[k + 1]);
            const auto n = static_cast<std::size_t>(words[k + 2]);
            if (!cell || n < 1 || n > stack.size()) return nullptr;
            auto* q = area.make<decl::BoundInquiry>(decl::kBoundInquiryKind);
            q->inquiry = decl::bound_inquiry::kElement;
            q->dim = static_cast<std::int32_t>(n);
            q->array = static_cast<il::Var*>(cell->object);
            q->arguments = static_cast<void**>(area.raw(n * sizeof(void*)));
            for (std::size_t i = 0; i < n; ++i) q->arguments[i] = stack[stack.size() - n + i];
            stack.resize(stack.size() - n);
            k += 2;
            stack.push_back(node(0, q));
        } else if (w == modfile::bound_code::kMax || w == modfile::bound_code::kMin) {
            // The operands, one node each, become the record's arguments.
            const auto n = static_cast<std::size_t>(words[++k]);
            if (n < 2 || n > stack.size()) return nullptr;
            if (calls) {
                // The reference with its operands as arguments.
                Dex* head = intrinsic_call(u, w == modfile::bound_code::kMax ? "MAX" : "MIN",
                                           static_cast<std::uint32_t>(n));
                Dex** tail = &head->next;
                for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
                    stack[i]->op = i + 1 < stack.size() ? opc::kComma : opc::kRightParen;
                    *tail = stack[i];
                    tail = &stack[i]->next;
                }
                stack.resize(stack.size() - n);
                stack.push_back(node(front::dex_form::kProcedure, head));
                continue;
            }
            auto* q = area.make<decl::BoundInquiry>(decl::kBoundInquiryKind);
            q->inquiry = w == modfile::bound_code::kMax ? decl::bound_inquiry::kMax : decl::bound_inquiry::kMin;
            q->dim = static_cast<std::int32_t>(n);
            q->arguments = static_cast<void**>(area.raw(n * sizeof(void*)));
            for (std::size_t i = 0; i < n; ++i) q->arguments[i] = stack[stack.size() - n + i];
            stack.resize(stack.size() - n);
            stack.push_back(node(0, q));
        } else if (w == modfile::bound_code::kNegate) {
            Dex* sign = node(0, nullptr);
            sign->op = kUnaryMinus;
            sign->next = stack.back();
            stack.back() = group(sign);
        } else {
            Dex* right = stack.back();
            stack.pop_back();
            Dex* left = stack.back();
            left->op = w == modfile::bound_code::kAdd        ? opc::kPlus
                       : w == modfile::bound_code::kSubtract ? opc::kMinus
                       : w == modfile::bound_code::kMultiply ? opc::kStar
                       : w == modfile::bound_code::kDivide   ? opc::kSlash
                                                             : opc::kPower;
            left->next = right;
            stack.back() = group(left);
        }
    }
    return stack.size() == 1 && dos.empty() ? stack.back() : nullptr;
}

// The object without its length expression: of length 0.
modfile::Object without_length(const modfile::Object& o) {
    modfile::Object fixed = o;
    fixed.flags &= ~modfile::entity_flag::kLengthFromDummies;
    fixed.type.length = 0;
    fixed.value.clear();
    return fixed;
}

// Gives the CHARACTER object the length expression of the bytes over the
// unit's dummies.
void set_length_of_dummies(Fe1Unit& u, il::Var& v, const modfile::Object& o, const il::Pud& unit) {
    LengthReader reader(u, unit, o.value);
    Dex* length = reader.level(0);
    if (!length || !reader.done()) driver::report_fatal_error(101, 1999);
    v.descriptor = make_type_record(u.types, u.permanent_area(), il::type::kChar, length);
    v.flags2 |= kVar2LengthNotConstant;
}

// A function result; an upper bound from a dummy is that dummy of the
// unit, bound expressions are chains of its dummies, and the result's
// extents are then not constant; a length from the dummies is its
// expression over the unit's dummies.
il::Var* result_object(Fe1Unit& u, TypeMaker& types, const modfile::Object& o, const il::Pud& unit) {
    if (o.type.code == il::type::kChar && (o.flags & modfile::entity_flag::kLengthFromDummies)) {
        il::Var* v = result_object(u, types, without_length(o), unit);
        set_length_of_dummies(u, *v, o, unit);
        return v;
    }
    modfile::Object fixed = o;
    bool from_dummies = false;
    for (modfile::Dimension& d : fixed.dims)
        if (d.deferred == modfile::kUpperFromDummy || d.deferred == modfile::kBoundExpressions) {
            d = {d.deferred == modfile::kUpperFromDummy ? d.lower : 1,
                 d.deferred == modfile::kUpperFromDummy ? d.lower : 1, modfile::kExplicitShape};
            from_dummies = true;
        }
    il::Var* v = interface_object(u, types, fixed);
    if (!from_dummies) return v;
    auto* spec = static_cast<decl::ArraySpec*>(const_cast<void*>(attributes_of(v)->dimension));
    for (std::size_t i = 0; i < o.dims.size(); ++i) {
        if (o.dims[i].deferred == modfile::kBoundExpressions) {
            const modfile::Dimension& d = o.dims[i];
            const auto lower = static_cast<std::size_t>(d.lower);
            // No lower bound's words: the constant 1 stays.
            if (lower) spec->bounds->bounds[2 * i] = bound_chain(u, d.code.data(), lower, unit);
            spec->bounds->bounds[2 * i + 1] = bound_chain(u, d.code.data() + lower, d.code.size() - lower, unit);
            spec->extents->extents[i] = nullptr;
            spec->extents->element_count = nullptr;
            spec->extents->not_constant = 1;
            continue;
        }
        if (o.dims[i].deferred != modfile::kUpperFromDummy) continue;
        const Der* cell = dummy_cell(unit, o.dims[i].upper);
        spec->bounds->bounds[2 * i + 1]->operand = cell->object;
        spec->extents->extents[i] = nullptr;
        spec->extents->element_count = nullptr;
        spec->extents->not_constant = 1;
    }
    return v;
}

// The entity's module storage name.
const std::string& storage_of(const modfile::Image& m, const modfile::Entity& e) {
    return e.home.empty() ? m.storage_name : e.home;
}

// The entry of the scope's own table under the name, or null.
ScopeEntry* scope_entry(const il::Pud* scope, const std::string& name) {
    const ScopeTable* table = scope && scope->info ? scope->info->scope_table : nullptr;
    if (!table) return nullptr;
    const auto length = static_cast<std::uint32_t>(name.size());
    for (ScopeEntry* e = table->buckets[hash_name(name.c_str(), length)]; e; e = e->next)
        if (name_equals(e->name, name.c_str(), length)) return e;
    return nullptr;
}
ScopeEntry* local_entry(const Fe1Unit& u, const std::string& name) { return scope_entry(u.scopes.scope, name); }

// The scope's block of a module storage, made by an earlier USE, or null.
CommonMember* member_at(const CommonBlock* b, std::int32_t index) {
    CommonMember* c = b ? b->members : nullptr;
    for (; c && index > 0; --index) c = c->next;
    return index == 0 ? c : nullptr;
}

// The EXTERNAL procedure a scope entry names (its own, or one it has by
// USE): its procedure-name record, or null.
const ProcedureName* external_procedure(const ScopeEntry& entry) {
    if (record_kind(entry.object) != kReferenceNodeKind) return nullptr;
    const auto* n = static_cast<const ReferenceNode*>(entry.object);
    const auto* don = static_cast<const ProcedureName*>(n->procedure_reference);
    if (n->procedure || n->generic || record_kind(don) != kProcedureNameKind || !(don->flags & kDonExternal) ||
        (n->var && is_dummy(n->var)))
        return nullptr;
    return don;
}

// Whether the entity is an EXTERNAL procedure with an interface body's
// dummies and result.
bool interface_body(const modfile::Entity& e) {
    return e.kind == modfile::RecordKind::kProcedure && e.code == modfile::kExternalProcedure &&
           (e.object.flags & modfile::entity_flag::kInterfaceBody);
}

// The interface body a scope entry names (its own, or one it has by USE), or null.
const il::Pud* interface_body_of(const ScopeEntry& entry) {
    if (record_kind(entry.object) != kReferenceNodeKind) return nullptr;
    const auto* unit = static_cast<const il::Pud*>(static_cast<const ReferenceNode*>(entry.object)->procedure);
    return record_kind(unit) == il::kind::kPud && (unit->flags & kUnitInterfaceBody) &&
                   (unit->unit_kind == 5 || unit->unit_kind == 6) && unit->name
               ? unit
               : nullptr;
}

// Whether the scope's entry already stands for the module's entity, reached
// by another path (two modules that both use a third).
// Whether a variable is the module storage member a variable record places.
bool same_member(const void* object, const modfile::Image& m, const modfile::Entity& e) {
    if (record_kind(object) != il::kind::kVar || e.storage_index < 0) return false;
    const auto* v = static_cast<const il::Var*>(object);
    const auto* b = static_cast<const CommonBlock*>(v->common_block);
    if (!(v->flags2 & kVar2CommonMember) || !b || !(b->flags & kCommonUseAssociated) ||
        !same_name(text_of(b->name), storage_of(m, e)))
        return false;
    const CommonMember* c = member_at(b, e.storage_index);
    return c && c->symbol == v;
}

bool same_entity(const ScopeEntry& entry, const modfile::Image& m, const modfile::Entity& e) {
    const void* object = entry.object;
    switch (e.kind) {
    case modfile::RecordKind::kVariable: return same_member(object, m, e);
    case modfile::RecordKind::kNamelist: {
        // A group by USE of the same members in the same order.
        if (record_kind(object) != il::kind::kNln) return false;
        const auto* g = static_cast<const NamelistGroup*>(object);
        const NamelistMember* n = g->imported ? g->members : nullptr;
        if (!n) return false;
        for (std::uint32_t index : e.specifics) {
            if (index < modfile::first_entity_record || index - modfile::first_entity_record >= m.entities.size())
                return false;
            if (!n || !n->item || !same_member(n->item->entity, m, m.entities[index - modfile::first_entity_record]))
                return false;
            n = n->next;
        }
        return !n;
    }
    case modfile::RecordKind::kType: {
        if (record_kind(object) != kTypeNameBindingKind) return false;
        const DerivedTypeDef* t = static_cast<const TypeNameBinding*>(object)->definition;
        return t && type_from(*t, home_of(m, e), home_name_of(e));
    }
    case modfile::RecordKind::kConstant: {
        if (record_kind(object) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(object);
        const Attributes* d = attributes_of(v);
        if (!(v->flags2 & kVar2NamedConstant) || !d || !d->value || v->type != e.object.type.code) return false;
        if (v->type == il::type::kStruct) {
            std::vector<std::uint8_t> bytes;
            return constant_value_bytes(e.object, d->value->value, &bytes) && bytes == e.value;
        }
        return e.object.dims.empty() ? d->value->value == constant_of(e.object.type, e.value)
                                     : same_array_constant(d->value->value, e.object, e.value);
    }
    case modfile::RecordKind::kProcedure: {
        if (record_kind(object) != kReferenceNodeKind) return false;
        if (interface_body(e)) {
            const il::Pud* body = interface_body_of(entry);
            return body && same_name(text_of(body->name), home_name_of(e));
        }
        if (e.code == modfile::kExternalProcedure) {
            const ProcedureName* don = external_procedure(entry);
            return don && same_name(text_of(don->name), home_name_of(e));
        }
        const auto* unit = static_cast<const il::Pud*>(static_cast<const ReferenceNode*>(object)->procedure);
        return unit && unit->parent && same_name(text_of(unit->name), home_name_of(e)) &&
               same_name(text_of(unit->parent->name), home_of(m, e));
    }
    default: return false;
    }
}

// A module procedure's unit of its kind whose host is a module unit of its
// home module's name, so that calls reach that module's own linker names,
// with its dummy arguments and result; made once per USE.
class ProcedureMaker {
public:
    ProcedureMaker(Fe1Unit& u, TypeMaker& types, const modfile::Image& m) : u_(u), types_(types), m_(m) {}
    il::Pud* unit(const modfile::Entity& e);

private:
    Fe1Unit& u_;
    TypeMaker& types_;
    const modfile::Image& m_;
    std::map<std::string, il::Pud*> hosts_;
    std::map<const modfile::Entity*, il::Pud*> units_;
};

il::Pud* ProcedureMaker::unit(const modfile::Entity& e) {
    if (il::Pud* made = units_[&e]) return made;
    RecordArena& arena = u_.permanent_area();
    const bool body = interface_body(e);
    const bool function = body ? (e.object.flags & modfile::entity_flag::kFunction) != 0 : e.code == 9;
    const std::string& home = home_of(m_, e);
    il::Pud*& host = hosts_[home];
    if (!host && !body) {
        host = arena.make<il::Pud>(il::kind::kPud);
        host->unit_kind = 7;
        host->nesting_level = 1;
        host->name = make_name(arena, home.c_str(), home.c_str(), static_cast<std::uint32_t>(home.size()), true);
    }
    const std::string& own = home_name_of(e);
    auto* unit = arena.make<il::Pud>(il::kind::kPud);
    unit->unit_kind = e.code;
    // Its name as other imported names are: messages show it in lower case
    // (as written under -AU).
    unit->name = name_record(u_, own);
    if (body) {
        // An external procedure's interface body in the scope, called by its own name.
        unit->unit_kind = function ? 6 : 5;
        unit->flags |= kUnitInterfaceBody;
        unit->interface_host = u_.scopes.scope;
        unit->convention = u_.scopes.default_calling_convention;
        unit->nesting_level = u_.scopes.scope ? u_.scopes.scope->nesting_level : 1;
    } else {
        unit->parent = host;
        // A module procedure's own convention and level, as its module gives them.
        unit->convention = u_.scopes.managed ? 10 : 4;
        unit->nesting_level = 2;
    }
    if (e.object.flags & modfile::entity_flag::kElemental) {
        unit->flags |= kUnitElemental;
        unit->unit_attributes |= il::pud_attr::kPure;
    }
    if (e.object.flags & modfile::entity_flag::kPure) unit->unit_attributes |= il::pud_attr::kPure;
    if (e.object.flags & modfile::entity_flag::kRecursive) unit->frame_flags |= il::pud_frame::kRecursive;
    Der** tail = &unit->dummy_list;
    for (const modfile::Object& o : e.members) {
        if (o.flags & modfile::entity_flag::kAlternateReturn) {
            auto* cell = arena.make<Der>(kDerKind);
            *tail = cell;
            tail = &cell->next;
            continue;
        }
        const bool from_dummies =
            o.type.code == il::type::kChar && (o.flags & modfile::entity_flag::kLengthFromDummies);
        il::Var* d = interface_object(u_, types_, from_dummies ? without_length(o) : o);
        d->flags1 |= kVar1Dummy;
        if (o.flags & modfile::entity_flag::kDummyProcedure) {
            d->flags2 |= kVar2DummyProcedure;
            if (o.flags & modfile::entity_flag::kFunction) d->flags2 |= kVar2DummyFunction;
        }
        if ((o.flags & modfile::entity_flag::kIntentIn) && (o.flags & modfile::entity_flag::kIntentOut))
            d->flags1 |= kVar1IntentInout;
        else if (o.flags & modfile::entity_flag::kIntentIn) d->flags1 |= kVar1IntentIn;
        else if (o.flags & modfile::entity_flag::kIntentOut) d->flags1 |= kVar1IntentOut;
        d->storage_class = kStorageDummy;
        auto* cell = arena.make<Der>(kDerKind);
        cell->object = d;
        *tail = cell;
        tail = &cell->next;
    }
    // Lengths from the dummies, once every dummy is in place.
    const Der* cell = unit->dummy_list;
    for (const modfile::Object& o : e.members) {
        if (o.type.code == il::type::kChar && (o.flags & modfile::entity_flag::kLengthFromDummies))
            set_length_of_dummies(u_, *static_cast<il::Var*>(cell->object), o, *unit);
        cell = cell->next;
    }
    if (function) unit->result = result_object(u_, types_, e.object, *unit);
    return units_[&e] = unit;
}

// The visible module procedures: each local name a name of the scope for
// its unit.
void associate_procedures(Fe1Unit& u, ProcedureMaker& procedures, const modfile::Image& m, const Visible& visible,
                          const std::set<std::string>& present) {
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (e.kind != modfile::RecordKind::kProcedure ||
            (e.code == modfile::kExternalProcedure && !interface_body(e)) || at == visible.end())
            continue;
        for (const std::string& name : at->second) {
            if (present.count(name)) continue;
            il::Pud* unit = procedures.unit(e);
            il::Ted* type = unit->result ? unit->result->descriptor : nullptr;
            il::Spl* local = name_record(u, name);
            ScopeEntry* entry = enter_name(u.scopes, u.scopes.scope, local,
                                           unit->unit_kind == 5 ? symclass::kSubroutine
                                           : unit->unit_kind == 6 ? symclass::kFunction
                                           : e.code == 8          ? symclass::kModuleSubroutine
                                                                  : symclass::kModuleFunction);
            if (!entry) continue;
            ReferenceNode* node = nullptr;
            make_reference_node(u.scopes, &node, local, type, false);
            node->procedure = unit;
            if (type) node->flags |= kRefTyped;
            if (unit->result) node->derived_type = attributes_of(unit->result)->derived_type;
            entry->object = node;
        }
    }
}

// The visible EXTERNAL procedures: each local name a procedure of the
// scope as an EXTERNAL statement and a type declaration make it, called
// under the procedure's own name.
void associate_externals(Fe1Unit& u, TypeMaker& types, const modfile::Image& m, const Visible& visible,
                         const std::set<std::string>& present) {
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (e.kind != modfile::RecordKind::kProcedure || e.code != modfile::kExternalProcedure || interface_body(e) ||
            at == visible.end())
            continue;
        const bool function = (e.object.flags & modfile::entity_flag::kFunction) != 0;
        for (const std::string& name : at->second) {
            if (present.count(name)) continue;
            il::Spl* local = name_record(u, name);
            ScopeEntry* entry =
                enter_name(u.scopes, u.scopes.scope, local, function ? symclass::kFunction : symclass::kGenericName);
            if (!entry) continue;
            // A function has its symbol entry of the type, as its type
            // declaration makes it; no type: the module types no such name
            // (IMPLICIT NONE), a subroutine. The entry and the record are
            // named as the procedure, so that a renamed one is called by its
            // own name.
            il::Spl* own = name_record(u, home_name_of(e));
            il::Var* v = function ? make_object(u, types, e.object, own, false, nullptr) : nullptr;
            il::Ted* type = v ? v->descriptor : e.object.type.code ? type_record(u, e.object) : nullptr;
            ReferenceNode* node = nullptr;
            if (type) {
                make_reference_node(u.scopes, &node, local, type, true);
            } else {
                node = u.scopes.scope_area->make<ReferenceNode>(kReferenceNodeKind);
                node->name = local;
            }
            node->var = v;
            if (v) node->derived_type = attributes_of(v)->derived_type;
            if (function) node->flags |= kRefTyped;
            ProcedureName* don = u.procedure_name_record(*node);
            don->flags |= kDonExternal | (function ? kDonFunction : 0);
            don->name = don->external_name = own;
            don->top_unit = u.scopes.scope->info ? u.scopes.scope->info->top_unit : nullptr;
            entry->object = node;
        }
    }
}

// Whether the entity is a generic name (no operator nor assignment).
bool generic_name(const modfile::Entity& e) {
    return e.kind == modfile::RecordKind::kGeneric &&
           !(e.object.flags & (modfile::entity_flag::kOperator | modfile::entity_flag::kDefinedOperator |
                               modfile::entity_flag::kAssignment));
}

bool operator_generic(const modfile::Entity& e) { return e.kind == modfile::RecordKind::kGeneric && !generic_name(e); }

// The generic block a scope entry stands for, or null.
GenericBlock* generic_of(const ScopeEntry& entry) {
    if (entry.symbol_class != symclass::kGenericInterface || record_kind(entry.object) != kReferenceNodeKind)
        return nullptr;
    void* g = static_cast<const ReferenceNode*>(entry.object)->generic;
    return record_kind(g) == kGenericBlockKind ? static_cast<GenericBlock*>(g) : nullptr;
}

// The generic bound to the derived type a scope entry names (an overloaded
// structure constructor), or null.
DerivedTypeDef* type_of_entry(const ScopeEntry& entry) {
    if (entry.symbol_class != symclass::kDerivedType || record_kind(entry.object) != kTypeNameBindingKind)
        return nullptr;
    return static_cast<const TypeNameBinding*>(entry.object)->definition;
}

// Whether two units stand for one procedure reached by two paths: a
// procedure of the same name and home module, or interface bodies of the
// same external procedure.
bool same_procedure(const il::Pud* a, const il::Pud* b) {
    if (a == b) return true;
    if (!a || !b || record_kind(a) != il::kind::kPud || record_kind(b) != il::kind::kPud || !a->name || !b->name ||
        !same_name(text_of(a->name), text_of(b->name)))
        return false;
    if (a->parent && b->parent) return same_name(text_of(a->parent->name), text_of(b->parent->name));
    return !a->parent && !b->parent && (a->flags & kUnitInterfaceBody) && (b->flags & kUnitInterfaceBody);
}

// A specific joins the block unless it is there already (the same
// procedure reached by another path). The group numbers the module
// generic's list it came in.
void add_specific(Fe1Unit& u, GenericBlock& b, il::Pud* unit, std::uint32_t group) {
    for (const Der* c = b.first; c; c = c->next)
        if (same_procedure(static_cast<const il::Pud*>(c->object), unit)) return;
    auto* cell = u.permanent_area().make<Der>(kDerKind);
    cell->object = unit;
    cell->group = group;
    if (b.last) b.last->next = cell;
    else b.first = cell;
    b.last = cell;
}

GenericBlock* new_generic_block(Fe1Unit& u) {
    il::Pud* scope = u.scopes.scope;
    auto* b = u.permanent_area().make<GenericBlock>(kGenericBlockKind);
    b->level = scope->nesting_level;
    b->outermost = scope->info ? scope->info->top_unit : nullptr;
    b->next = static_cast<GenericBlock*>(scope->defined_operators);
    scope->defined_operators = b;
    return b;
}

// A module procedure of the scope named as the generic, one of its
// specifics: its name becomes the generic's, the node standing for both.
GenericBlock* generic_of_specific(Fe1Unit& u, ProcedureMaker& procedures, const modfile::Image& m,
                                  const modfile::Entity& generic, ScopeEntry& entry, const StatementNode* use) {
    if (record_kind(entry.object) != kReferenceNodeKind) return nullptr;
    auto* node = static_cast<ReferenceNode*>(entry.object);
    if (node->generic || record_kind(node->procedure) != il::kind::kPud) return nullptr;
    // The same procedure (a module passing the generic on writes its
    // specifics apart).
    const auto* own = static_cast<const il::Pud*>(node->procedure);
    bool specific = false;
    for (std::uint32_t index : generic.specifics)
        specific = specific || same_procedure(procedures.unit(m.entities[index - modfile::first_entity_record]), own);
    if (!specific) return nullptr;
    GenericBlock* b = new_generic_block(u);
    b->flags = kGenericName;
    b->name = b->second_name = entry.name;
    b->statement = use;
    b->entity = node;
    node->generic = b;
    entry.symbol_class = symclass::kGenericInterface;
    return b;
}

// The visible generic names: each a generic block of the scope whose
// specifics are the module's procedures, visible by name or not; a local
// name that is a generic name already (the same generic reached by
// another path, or another module's) takes the specifics into its block.
void associate_generics(Fe1Unit& u, ProcedureMaker& procedures, const modfile::Image& m, const Visible& visible,
                        const std::set<std::string>& present, const StatementNode* use) {
    il::Pud* scope = u.scopes.scope;
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (!generic_name(e) || at == visible.end()) continue;
        for (const std::string& name : at->second) {
            ScopeEntry* existing = local_entry(u, name);
            // A type an earlier USE gave the name is present for the type
            // only: the generic still joins its constructor.
            if (present.count(name) && !(existing && type_of_entry(*existing))) continue;
            GenericBlock* b = nullptr;
            if (existing) {
                b = generic_of(*existing);
                if (!b) b = generic_of_specific(u, procedures, m, e, *existing, use);
                if (DerivedTypeDef* type = b ? nullptr : type_of_entry(*existing)) {
                    // The type of the name takes the generic as its constructor's.
                    b = type->constructor_generic;
                    if (!b) {
                        b = new_generic_block(u);
                        b->flags = kGenericName;
                        b->name = b->second_name = existing->name;
                        b->statement = use;
                        b->entity = const_cast<ScopeEntry*>(existing);
                        type->constructor_generic = b;
                    }
                }
                if (!b) continue;
            } else {
                il::Spl* local = name_record(u, name);
                ScopeEntry* entry = enter_name(u.scopes, scope, local, symclass::kGenericInterface);
                if (!entry) continue;
                b = new_generic_block(u);
                b->flags = kGenericName;
                b->name = b->second_name = local;
                b->statement = use;
                ReferenceNode* node = nullptr;
                make_reference_node(u.scopes, &node, local, nullptr, true);
                node->generic = b;
                b->entity = node;
                entry->object = node;
                entry->symbol_class = symclass::kGenericInterface;
                // The nearest host's generic of the name, when it has one.
                for (const il::Pud* host = scope->parent; host; host = host->parent)
                    if (const ScopeEntry* outer = scope_entry(host, name)) {
                        b->host = generic_of(*outer);
                        break;
                    }
            }
            const std::uint32_t group = ++u.use_specific_lists;
            for (std::uint32_t index : e.specifics)
                add_specific(u, *b, procedures.unit(m.entities[index - modfile::first_entity_record]), group);
        }
    }
}

// An operator the USE makes visible and its local name.
struct VisibleOperator {
    const modfile::Entity* entity;
    std::string name;
};

// Whether the ONLY item names the operator or the assignment.
bool operator_listed(const modfile::Entity& e, const UseItem& item) {
    namespace flag = modfile::entity_flag;
    if (item.item_kind == kUseItemName) return false;
    if (item.item_kind == kUseItemAssignment) return (e.object.flags & flag::kAssignment) != 0;
    if (item.item_kind == kUseItemDefinedOperator)
        return (e.object.flags & flag::kDefinedOperator) && item.name && same_name(e.object.name, text_of(item.name));
    // .XOR. and .EOR. are defined operators of their names in an interface.
    if ((e.object.flags & flag::kDefinedOperator) && (item.item_kind == opc::kXor || item.item_kind == opc::kEor))
        return same_name(e.object.name, item.item_kind == opc::kXor ? "XOR" : "EOR");
    return (e.object.flags & flag::kOperator) && e.code == item.item_kind;
}

// An ONLY item's operator or assignment as written in messages.
std::string generic_written(const UseItem& item) {
    if (item.item_kind == kUseItemAssignment) return "ASSIGNMENT(=)";
    if (item.item_kind == kUseItemDefinedOperator) return "OPERATOR(." + written_name(item.name) + ".)";
    static const std::map<int, const char*> spelled = {
        {3, "+"}, {4, "-"}, {5, "*"}, {6, "/"}, {7, "**"}, {8, "=="}, {9, "/="}, {10, "<"}, {11, "<="},
        {12, ">"}, {13, ">="}, {14, ".NOT."}, {15, ".OR."}, {16, ".AND."}, {17, ".EQV."}, {18, ".NEQV."},
        {19, ".XOR."}, {20, "//"}, {34, ".EOR."}};
    const auto at = spelled.find(item.item_kind);
    return std::string("OPERATOR(") + (at == spelled.end() ? "" : at->second) + ")";
}

// The operators and the assignment the USE makes visible, each with its
// local name (a defined operator's; renames give theirs): with a USE
// without ONLY each PUBLIC one not renamed, with ONLY those it lists.
std::vector<VisibleOperator> visible_operators(const modfile::Image& m, const UseRecord& r) {
    std::vector<VisibleOperator> out;
    for (const modfile::Entity& e : m.entities) {
        if (!operator_generic(e) || e.access != modfile::Access::kPublic) continue;
        bool renamed = false, listed = false;
        for (const UseItem* item = r.first_item; item; item = item->next) {
            if (!operator_listed(e, *item)) continue;
            if (item->local_name) {
                renamed = true;
                const std::string local = text_of(item->local_name);
                if (std::none_of(out.begin(), out.end(), [&](const VisibleOperator& v) {
                        return v.entity == &e && same_name(v.name, local);
                    }))
                    out.push_back({&e, local});
            } else {
                listed = true;
            }
        }
        if (listed || (r.full_use && !renamed)) out.push_back({&e, e.object.name});
    }
    return out;
}

// The scope's block of the operator or the assignment: the one it has
// (its own, or one an earlier USE made), or a new one.
GenericBlock* operator_block(Fe1Unit& u, const modfile::Entity& e, const std::string& name, const StatementNode* at) {
    namespace flag = modfile::entity_flag;
    const bool assignment = (e.object.flags & flag::kAssignment) != 0;
    const bool defined = (e.object.flags & flag::kDefinedOperator) != 0;
    for (auto* b = static_cast<GenericBlock*>(u.scopes.scope->defined_operators); b; b = b->next) {
        if (b->kind != kGenericBlockKind) continue;
        if (assignment ? (b->flags & kGenericAssignment) != 0
            : defined  ? b->generic_kind == kGenericKindDefinedOperator && same_name(text_of(b->name), name)
                       : (b->flags & kGenericIntrinsicOperator) && b->generic_kind == e.code)
            return b;
    }
    GenericBlock* b = new_generic_block(u);
    b->statement = at;
    if (assignment) {
        b->flags = kGenericAssignment;
        b->generic_kind = opc::kAssign;
    } else {
        b->flags = kGenericIntrinsicOperator;
        b->generic_kind = defined ? kGenericKindDefinedOperator : e.code;
        if (defined) b->name = b->second_name = name_record(u, name);
    }
    return b;
}

void associate_operators(Fe1Unit& u, ProcedureMaker& procedures, const modfile::Image& m,
                         const std::vector<VisibleOperator>& operators, const StatementNode* at) {
    for (const VisibleOperator& v : operators) {
        const modfile::Entity* e = v.entity;
        GenericBlock* b = operator_block(u, *e, v.name, at);
        const std::uint32_t group = ++u.use_specific_lists;
        for (std::uint32_t index : e->specifics)
            add_specific(u, *b, procedures.unit(m.entities[index - modfile::first_entity_record]), group);
    }
}

bool structure_value_of(const modfile::Image& m, std::uint32_t type_index, const std::vector<std::uint8_t>& bytes,
                        std::size_t& at, TypeMaker* types, const void** out, int depth = 0);

// The value of an array constant of derived type of the object's explicit
// shape from its runs of a count and a structure at `at` (moved past them):
// a constant object made by types, or with types null only checked. False
// when the runs do not fill the shape.
bool structure_array_value_of(const modfile::Image& m, const modfile::Object& o, const std::vector<std::uint8_t>& bytes,
                              std::size_t& at, TypeMaker* types, const void** out, int depth) {
    if (o.type.derived == modfile::kNoRecord || o.dims.empty() || depth > 16 ||
        o.dims.size() > static_cast<std::size_t>(decl::kMaxRank))
        return false;
    std::int64_t elements = 1;
    std::int64_t lower[decl::kMaxRank] = {};
    std::int64_t extents[decl::kMaxRank] = {};
    for (std::size_t i = 0; i < o.dims.size(); ++i) {
        const modfile::Dimension& d = o.dims[i];
        if (d.deferred != modfile::kExplicitShape || d.upper - d.lower > INT32_MAX) return false;
        extents[i] = d.upper < d.lower ? 0 : d.upper - d.lower + 1;
        lower[i] = d.lower;
        elements *= extents[i];
        if (elements > front::kConstantElementLimit) return false;
    }
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    for (std::int64_t total = 0; total < elements;) {
        if (bytes.size() < at + 4) return false;
        std::uint32_t count = 0;
        for (int i = 0; i < 4; ++i) count |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        total += count;
        const void* value = nullptr;
        if (count == 0 || total > elements || !structure_value_of(m, o.type.derived, bytes, at, types, &value, depth + 1))
            return false;
        if (!types) continue;
        ValueItem* run = front::make_value_run(front::bound_constant(count), value);
        if (last) last->next = run;
        else first = run;
        last = run;
    }
    if (!types) return true;
    DerivedTypeDef* def = types->type(o.type.derived);
    auto* dpd = static_cast<Attributes*>(front::alloc_general(static_cast<std::uint32_t>(sizeof(Attributes))));
    dpd->kind = kAttributesKind;
    dpd->derived_type = def;
    std::int64_t size = 0;
    const il::Record* type_size = def->type ? def->type->size : nullptr;
    if (!integer_constant_value(type_size, &size) || size < 0 || size > INT32_MAX) size = 0;
    const il::Cnt* low[decl::kMaxRank] = {};
    const il::Cnt* extent[decl::kMaxRank] = {};
    for (std::size_t i = 0; i < o.dims.size(); ++i) {
        low[i] = front::bound_constant(lower[i]);
        extent[i] = front::bound_constant(extents[i]);
    }
    il::Var* object = front::make_shaped_object(il::type::kStruct, static_cast<std::uint32_t>(size), dpd,
                                                static_cast<int>(o.dims.size()), low, extent, nullptr);
    if (!object) return false;
    object->value_list = reinterpret_cast<il::Record*>(first);
    *out = object;
    return true;
}

// The value of a derived-type constant of the type record from its bytes
// at `at` (moved past them): a constant object of the type made by types,
// or with types null only checked. False when the bytes do not fit.
bool structure_value_of(const modfile::Image& m, std::uint32_t type_index, const std::vector<std::uint8_t>& bytes,
                        std::size_t& at, TypeMaker* types, const void** out, int depth) {
    const modfile::Entity* t = type_entity(m, type_index);
    if (!t || depth > 16) return false;
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    for (const modfile::Object& c : t->members) {
        namespace flag = modfile::entity_flag;
        const void* value = nullptr;
        if (c.flags & flag::kPointer) {
            if (types) value = front::note_helper_routine(front::intrinsic_code::kNull, 0);
        } else if (c.flags & flag::kAllocatable) {
            return false;
        } else if (c.type.code == il::type::kStruct) {
            if (c.type.derived == modfile::kNoRecord ||
                !(c.dims.empty() ? structure_value_of(m, c.type.derived, bytes, at, types, &value, depth + 1)
                                 : structure_array_value_of(m, c, bytes, at, types, &value, depth + 1)))
                return false;
        } else {
            const std::size_t element = value_size(c.type);
            // A CHARACTER(len=0) value has no bytes.
            if (element == 0 && (c.type.code != il::type::kChar || c.type.length != 0)) return false;
            std::size_t end = at;
            if (c.dims.empty()) {
                end += element;
            } else {
                // Runs of a count and an element up to the array's element count.
                std::int64_t elements = 1;
                for (const modfile::Dimension& d : c.dims) {
                    if (d.deferred != modfile::kExplicitShape || d.upper - d.lower > INT32_MAX) return false;
                    elements *= d.upper < d.lower ? 0 : d.upper - d.lower + 1;
                    if (elements > front::kConstantElementLimit) return false;
                }
                for (std::int64_t total = 0; total < elements; end += 4 + element) {
                    if (bytes.size() < end + 4 + element) return false;
                    std::uint32_t count = 0;
                    for (int i = 0; i < 4; ++i) count |= static_cast<std::uint32_t>(bytes[end + i]) << (8 * i);
                    total += count;
                    if (count == 0 || total > elements) return false;
                }
            }
            if (end > bytes.size()) return false;
            const std::vector<std::uint8_t> part(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(end));
            at = end;
            ArrayValue a;
            if (c.dims.empty() ? !constant_of(c.type, part) : !read_array_value(c, part, a)) return false;
            if (types)
                value = c.dims.empty() ? static_cast<const void*>(constant_of(c.type, part)) : array_constant_of(c, part);
        }
        if (!types) continue;
        if (!value) return false;
        ValueItem* run = front::make_value_run(front::bound_constant(1), value);
        if (last) last->next = run;
        else first = run;
        last = run;
    }
    if (!types) return true;
    DerivedTypeDef* def = types->type(type_index);
    auto* dpd = static_cast<Attributes*>(front::alloc_general(static_cast<std::uint32_t>(sizeof(Attributes))));
    dpd->kind = kAttributesKind;
    dpd->derived_type = def;
    const il::Record* size = def->type ? def->type->size : nullptr;
    il::Var* object = front::make_constant_object(
        il::type::kStruct, 0,
        record_kind(size) == il::kind::kCnt ? static_cast<il::Cnt*>(const_cast<il::Record*>(size)) : nullptr, 0, dpd);
    object->value_list = reinterpret_cast<il::Record*>(first);
    *out = object;
    return true;
}

// The initial value of a component of derived type: a structure's bytes,
// or for an array the runs of a count and a structure that fill it; with
// types null only checked. False when the bytes do not fit.
bool structure_initial_value(const modfile::Image& m, const modfile::Object& c, TypeMaker* types, const void** value) {
    std::size_t at = 0;
    const void* v = nullptr;
    if (value) *value = nullptr;
    if (c.type.derived == modfile::kNoRecord ||
        !((c.flags & modfile::entity_flag::kInitialRuns) ? structure_array_value_of(m, c, c.value, at, types, &v, 0)
                                                          : structure_value_of(m, c.type.derived, c.value, at, types, &v)) ||
        at != c.value.size())
        return false;
    if (value) *value = v;
    return true;
}

// The whole value of a derived-type named constant; null when the bytes do not fit.
const void* structure_constant_of(const modfile::Image& m, const modfile::Entity& e, TypeMaker* types) {
    static const int kChecked = 0;
    const modfile::Object& o = e.object;
    std::size_t at = 0;
    const void* value = nullptr;
    if (o.type.code != il::type::kStruct || o.type.derived == modfile::kNoRecord ||
        !(o.dims.empty() ? structure_value_of(m, o.type.derived, e.value, at, types, &value)
                         : structure_array_value_of(m, o, e.value, at, types, &value, 0)) ||
        at != e.value.size())
        return nullptr;
    return types ? value : &kChecked;
}

// The visible named constants: each local name a named constant of the
// scope with the module's value.
void associate_constants(Fe1Unit& u, TypeMaker& types, const modfile::Image& m, const Visible& visible,
                         const std::set<std::string>& present) {
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (e.kind != modfile::RecordKind::kConstant || at == visible.end()) continue;
        for (const std::string& name : at->second) {
            if (present.count(name)) continue;
            il::Spl* local = name_record(u, name);
            ScopeEntry* entry = enter_name(u.scopes, u.scopes.scope, local, symclass::kDataEntity);
            if (!entry) continue;
            il::Var* v = make_object(u, types, e.object, local, false, nullptr);
            auto* item = u.permanent_area().make<ValueItem>(kValueItemKind);
            item->repeat = make_integer_constant(default_integer_type(&u.options()), 1);
            item->value = e.object.type.code == il::type::kStruct ? structure_constant_of(m, e, &types)
                          : !e.object.dims.empty()                   ? array_constant_of(e.object, e.value)
                                                                     : static_cast<const void*>(constant_of(e.object.type, e.value));
            attributes_of(v)->value = item;
            v->flags2 |= kVar2NamedConstant;
            v->storage_class = il::storage_class::kStatic;
            entry->object = v;
        }
    }
}

// The visible derived types: each local name a type name of the scope.
void associate_types(Fe1Unit& u, TypeMaker& types, const modfile::Image& m, const Visible& visible,
                     const std::set<std::string>& present) {
    for (std::size_t i = 0; i < m.entities.size(); ++i) {
        const modfile::Entity& e = m.entities[i];
        const auto at = visible_entry(visible, e);
        if (e.kind != modfile::RecordKind::kType || at == visible.end()) continue;
        for (const std::string& name : at->second) {
            if (present.count(name)) continue;
            il::Spl* local = name_record(u, name);
            ScopeEntry* entry = local_entry(u, name);
            if (!entry || entry->symbol_class != symclass::kModule)
                entry = enter_name(u.scopes, u.scopes.scope, local, symclass::kDerivedType);
            if (!entry) continue;
            DerivedTypeDef* t = types.type(modfile::first_entity_record + static_cast<std::uint32_t>(i), name);
            auto* b = u.permanent_area().make<TypeNameBinding>(kTypeNameBindingKind);
            b->type = t->type;
            b->definition = t;
            b->name = local;
            b->state = kBindingComplete;
            entry->object = b;
            entry->symbol_class = symclass::kDerivedType;
        }
    }
}

// The scope's block of the module storage: the one an earlier USE made, or
// a new one with a member of each layout object, in order, so that every
// member lands at its module's offset.
// The scope's blocks of module storage by name, as use_block finds them,
// and the end of its list, both brought up to date with the blocks added
// at the end since they were last looked at.
class ScopeUseBlocks {
public:
    explicit ScopeUseBlocks(il::Pud& scope) : end_(&scope.common_blocks) {}
    CommonBlock* find(const std::string& name) {
        catch_up();
        const auto it = by_name_.find(folded_name(name));
        return it == by_name_.end() ? nullptr : it->second;
    }
    void append(CommonBlock* block) {
        catch_up();
        *end_ = block;
        catch_up();
    }

private:
    void catch_up() {
        for (; *end_; end_ = &(*end_)->next)
            if ((*end_)->flags & kCommonUseAssociated) by_name_.emplace(folded_name(text_of((*end_)->name)), *end_);
    }
    CommonBlock** end_;
    std::unordered_map<std::string, CommonBlock*> by_name_;
};

CommonBlock* storage_block(Fe1Unit& u, TypeMaker& types, const modfile::Image& m, const std::string& name,
                           const std::vector<const modfile::Object*>& layout, const StatementNode* at,
                           ScopeUseBlocks& blocks) {
    if (CommonBlock* b = blocks.find(name)) return b;
    auto* block = u.permanent_area().make<CommonBlock>(il::kind::kCom);
    block->name = name_record(u, name);
    block->flags = kCommonUseAssociated;
    block->statement = at;
    // A storage that EQUIVALENCE overlaps: each member where its module placed it.
    const auto placed = std::find_if(m.placements.begin(), m.placements.end(),
                                     [&](const modfile::Placement& p) { return p.storage == name; });
    if (placed != m.placements.end()) {
        block->flags |= kCommonPlacedByModule;
        block->size = static_cast<std::int32_t>(placed->extent);
    }
    CommonMember** tail = &block->members;
    std::size_t index = 0;
    for (const modfile::Object* o : layout) {
        il::Var* v = make_object(u, types, *o, name_record(u, o->name), false, at);
        v->storage_class = kStorageCommon;
        v->flags2 |= kVar2CommonMember;
        v->common_block = block;
        auto* member = u.permanent_area().make<CommonMember>(kCommonMemberKind);
        member->symbol = v;
        member->starts_undefined = (o->flags & modfile::entity_flag::kStartsUndefined) != 0;
        if (placed != m.placements.end() && index < placed->offsets.size())
            member->offset = static_cast<std::int32_t>(placed->offsets[index]);
        ++index;
        *tail = member;
        tail = &member->next;
    }
    blocks.append(block);
    return block;
}

// The visible namelist groups: each local name a group of the scope whose
// objects are the members of the module storages, listed under their names
// in the module; such a group is not extended.
void associate_namelists(Fe1Unit& u, const modfile::Image& m, const Visible& visible,
                         const std::set<std::string>& present, const std::map<std::string, CommonBlock*>& blocks,
                         const void* module) {
    il::Pud& scope = *u.scopes.scope;
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (e.kind != modfile::RecordKind::kNamelist || at == visible.end()) continue;
        for (const std::string& name : at->second) {
            if (present.count(name)) continue;
            il::Spl* local = name_record(u, name);
            ScopeEntry* entry = enter_name(u.scopes, &scope, local, symclass::kNamelistGroup);
            if (!entry) continue;
            auto* group = u.permanent_area().make<NamelistGroup>(il::kind::kNln);
            group->name = local;
            group->level = scope.nesting_level;
            group->imported = module;
            std::int32_t count = 0;
            for (std::uint32_t index : e.specifics) {
                const modfile::Entity& v = m.entities[index - modfile::first_entity_record];
                const auto b = blocks.find(storage_of(m, v));
                CommonMember* c = member_at(b == blocks.end() ? nullptr : b->second, v.storage_index);
                if (!c) continue;
                c->symbol->flags2 |= kVar2NamelistMember;
                auto* n = u.permanent_area().make<NamelistMember>(kNamelistMemberKind);
                n->group = group;
                n->item = front::get_namelist_item(&scope, c->symbol);
                n->index = ++count;
                // A hidden record's name is the listed one after its '%'.
                const std::string& listed = v.object.name;
                n->name = name_record(u, listed.rfind('%', 0) == 0 ? listed.substr(1) : listed);
                if (group->last_member) group->last_member->next = n;
                else group->members = n;
                group->last_member = n;
            }
            entry->object = group;
            entry->symbol_class = symclass::kNamelistGroup;
            // On the scope's list, so that a module passes the group on.
            if (UnitInfo* info = scope.info) {
                auto* tail = static_cast<NamelistGroup*>(u.scopes.state.namelist_tail);
                if (tail) tail->next = group;
                else info->namelist_groups = group;
                u.scopes.state.namelist_tail = group;
            }
        }
    }
}

// A module procedure whose interface can be made here.
// A dummy array its users make of assumed size: assumed size or adjustable.
bool sequence_dummy(const modfile::Object& o) {
    return std::any_of(o.dims.begin(), o.dims.end(), [](const modfile::Dimension& d) {
        return d.deferred == modfile::kAssumedSize || d.deferred == modfile::kBoundsNotConstant;
    });
}

// The section words of a dummy made of assumed size (1, ..., 1, *): its
// subscripts scalars but the last, a vector or a triplet whose upper bound
// is given.
bool sequence_section_fits(const std::int64_t* shapes, std::size_t rank) {
    namespace bs = modfile::bound_section;
    for (std::size_t i = 0; i + 1 < rank; ++i)
        if (shapes[i] != bs::kSubscript) return false;
    return rank >= 1 && (shapes[rank - 1] == bs::kVector || (shapes[rank - 1] & bs::kUpperGiven));
}

bool simple_procedure(const Fe1Unit& u, const modfile::Image& m, const modfile::Entity& e);

// Whether the record a bound calls with that many arguments is a PURE or
// ELEMENTAL module function of a scalar INTEGER result of as many dummies
// (none a procedure nor an alternate return) that can be made here.
// A hidden reference (bound code kHiddenFunction) calls a PRIVATE record,
// a kFunction one a PUBLIC record; a length's either (any).
bool called_function_fits(const Fe1Unit& u, const modfile::Image& m, std::uint64_t record, std::size_t arguments,
                          CalledAccess access) {
    // Functions whose bounds call one another go no deeper than this.
    constexpr int kCallDepthLimit = 8;
    static int depth = 0;
    if (record < modfile::first_entity_record || record - modfile::first_entity_record >= m.entities.size() ||
        depth >= kCallDepthLimit)
        return false;
    const modfile::Entity& f = m.entities[record - modfile::first_entity_record];
    const std::uint32_t t = f.object.type.code;
    if ((access == CalledAccess::kPublic && f.access != modfile::Access::kPublic) ||
        (access == CalledAccess::kHidden && f.access != modfile::Access::kPrivate))
        return false;
    if (f.kind != modfile::RecordKind::kProcedure || f.code != 9 ||
        !(f.object.flags & (modfile::entity_flag::kPure | modfile::entity_flag::kElemental)) ||
        !f.object.dims.empty() || (t != il::type::kI4 && t != il::type::kI2 && t != il::type::kI1) ||
        f.members.size() != arguments)
        return false;
    for (const modfile::Object& d : f.members)
        if (d.flags & (modfile::entity_flag::kAlternateReturn | modfile::entity_flag::kDummyProcedure)) return false;
    ++depth;
    const bool fits = simple_procedure(u, m, f);
    --depth;
    return fits;
}

// Whether a bound's reference passes what the called function's dummies
// take: a dummy of the same type and rank, or an INTEGER value to a scalar
// default INTEGER dummy, none OPTIONAL.
bool call_arguments_fit(const modfile::Image& m, const modfile::BoundCall& c,
                        const std::vector<modfile::Object>& dummies) {
    const auto record = static_cast<std::uint64_t>(c.record);
    if (record < modfile::first_entity_record || record - modfile::first_entity_record >= m.entities.size())
        return false;
    const modfile::Entity& f = m.entities[record - modfile::first_entity_record];
    if (f.members.size() != c.arguments.size()) return false;
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
        const modfile::Object& to = f.members[i];
        if (to.flags & modfile::entity_flag::kOptional) return false;
        if (!c.arguments[i]) {
            if (!to.dims.empty() || to.type.code != il::type::kI4) return false;
            continue;
        }
        const modfile::Object& from = dummies[static_cast<std::size_t>(c.arguments[i] - 1)];
        if (from.type.code != to.type.code || from.type.derived != to.type.derived ||
            from.dims.size() != to.dims.size() || (from.flags & modfile::entity_flag::kOptional))
            return false;
    }
    return true;
}

// A namelist group object's type: intrinsic, or derived with no POINTER
// or ALLOCATABLE component and no union at any depth.
bool namelist_type_fits(const modfile::Image& m, std::uint32_t derived, int depth) {
    if (derived == modfile::kNoRecord) return true;
    const modfile::Entity* t = type_entity(m, derived);
    if (!t || depth > 16 || !t->specifics.empty()) return false;
    return std::all_of(t->members.begin(), t->members.end(), [&](const modfile::Object& c) {
        return !(c.flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable)) &&
               namelist_type_fits(m, c.type.derived, depth + 1);
    });
}

// A constant of a bound's expression that the default INTEGER kind holds.
bool fits_default_integer(const Fe1Unit& u, std::int64_t value) {
    const int type = default_integer_type(&u.options());
    if (type == front::kInteger8) return true;
    const std::int64_t largest = type == front::kInteger2 ? INT16_MAX : INT32_MAX;
    return value >= -largest - 1 && value <= largest;
}

// Whether bound code of count words is valid over the members (the
// dummies) and names each as its code wants; the functions it calls go
// to calls. A dummy's length (of_dummy) reads no CHARACTER dummy whose
// own length is an expression, so that lengths never go round.
bool bound_words_fit(const Fe1Unit& u, const modfile::Image& m, const std::int64_t* code, std::size_t count,
                     const std::vector<modfile::Object>& members, std::vector<modfile::BoundCall>* calls,
                     bool of_dummy) {
    namespace bc = modfile::bound_code;
    if (!modfile::valid_bound_code(code, count, members.size(), calls)) return false;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t w = code[k];
        // The dummy a code that may read a CHARACTER one names.
        const std::int64_t read = w == bc::kSection ? code[k + 2]
                                  : w == bc::kLen || w == bc::kLenTrim || w == bc::kArrayLenTrim ||
                                          w == bc::kCharacterArray || w == bc::kCharacterDummy ||
                                          w == bc::kActualDummy
                                      ? code[k + 1]
                                      : 0;
        if (of_dummy && read) {
            const modfile::Object& n = members[static_cast<std::size_t>(read - 1)];
            if (n.type.code == il::type::kChar && (n.flags & modfile::entity_flag::kLengthFromDummies)) return false;
        }
        if (w == modfile::bound_code::kDummy) {
            // A scalar INTEGER, neither OPTIONAL nor POINTER.
            const modfile::Object& n = members[static_cast<std::size_t>(code[++k] - 1)];
            if (!n.dims.empty() || !il::is_integer_type(n.type.code) ||
                (n.flags & (modfile::entity_flag::kOptional | modfile::entity_flag::kPointer)))
                return false;
        } else if (w == modfile::bound_code::kSize || w == modfile::bound_code::kLbound ||
                   w == modfile::bound_code::kUbound) {
            // An array of the dimension, not OPTIONAL.
            const modfile::Object& n = members[static_cast<std::size_t>(code[k + 1] - 1)];
            if (static_cast<std::size_t>(code[k + 2]) > n.dims.size() ||
                (n.flags & modfile::entity_flag::kOptional))
                return false;
            k += 2;
        } else if (w == modfile::bound_code::kVariable) {
            if (!named_variable(static_cast<std::uint64_t>(code[++k]))) return false;
        } else if (w == modfile::bound_code::kLen || w == modfile::bound_code::kLenTrim) {
            // A CHARACTER dummy; for LEN_TRIM a scalar.
            const modfile::Object& n = members[static_cast<std::size_t>(code[++k] - 1)];
            if (n.type.code != il::type::kChar || (w == modfile::bound_code::kLenTrim && !n.dims.empty()))
                return false;
        } else if (w == modfile::bound_code::kArray || w == modfile::bound_code::kArrayLenTrim ||
                   w == modfile::bound_code::kRealArray || w == modfile::bound_code::kCharacterArray ||
                   w == modfile::bound_code::kLogicalArray) {
            // An array of the code's type, not assumed size nor
            // OPTIONAL.
            const modfile::Object& n = members[static_cast<std::size_t>(code[++k] - 1)];
            const bool integer = n.type.code == il::type::kI4 || n.type.code == il::type::kI2 ||
                                 n.type.code == il::type::kI1;
            const bool type = w == modfile::bound_code::kArray          ? integer
                              : w == modfile::bound_code::kRealArray    ? il::is_real_type(n.type.code)
                              : w == modfile::bound_code::kLogicalArray ? (n.type.code == il::type::kL1 || n.type.code == il::type::kL4)
                                                                        : n.type.code == il::type::kChar;
            if (n.dims.empty() || sequence_dummy(n) || (n.flags & modfile::entity_flag::kOptional) || !type)
                return false;
        } else if (w == modfile::bound_code::kSearch || w == modfile::bound_code::kSearchExpression) {
            // Of dummies of the types its arguments want.
            const std::vector<std::uint8_t> bytes = search_item_bytes(&code[k]);
            std::size_t at = 0;
            if (!length_level_fits(members, bytes, at, 0, of_dummy) || at != bytes.size()) return false;
            k += modfile::character_constant_words(code[k + 1]);
        } else if (w == modfile::bound_code::kCharacterConstant) {
            k += modfile::character_constant_words(code[k + 1]);
        } else if (w == modfile::bound_code::kCharacterDummy || w == modfile::bound_code::kRealDummy) {
            // A scalar CHARACTER (REAL), not OPTIONAL.
            const modfile::Object& n = members[static_cast<std::size_t>(code[++k] - 1)];
            const bool type = w == modfile::bound_code::kRealDummy
                                  ? n.type.code == il::type::kR4 || n.type.code == il::type::kR8
                                  : n.type.code == il::type::kChar;
            if (!type || !n.dims.empty() || (n.flags & modfile::entity_flag::kOptional)) return false;
        } else if (w == modfile::bound_code::kLogicalDummy) {
            // A scalar LOGICAL, neither OPTIONAL nor POINTER.
            const modfile::Object& n = members[static_cast<std::size_t>(code[++k] - 1)];
            if (!logical_size(n.type.code) || !n.dims.empty() ||
                (n.flags & (modfile::entity_flag::kOptional | modfile::entity_flag::kPointer)))
                return false;
        } else if (w == modfile::bound_code::kRealConstant) {
            k += 2;
        } else if (w == modfile::bound_code::kSection) {
            // An array of the code's type and rank, not OPTIONAL;
            // one made of assumed size (assumed size or adjustable)
            // of rank 1, its upper bound given.
            const modfile::Object& n = members[static_cast<std::size_t>(code[k + 2] - 1)];
            const std::int64_t array = code[k + 1];
            const bool type = array == modfile::bound_code::kArray
                                  ? n.type.code == il::type::kI4 || n.type.code == il::type::kI2 ||
                                        n.type.code == il::type::kI1
                              : array == modfile::bound_code::kRealArray ? il::is_real_type(n.type.code)
                                                                         : n.type.code == il::type::kChar;
            if (n.dims.size() != static_cast<std::size_t>(code[k + 3]) ||
                (sequence_dummy(n) && !sequence_section_fits(&code[k + 4], n.dims.size())) ||
                (n.flags & modfile::entity_flag::kOptional) || !type)
                return false;
            k += 3 + static_cast<std::size_t>(code[k + 3]) + 1;
        } else if (w == modfile::bound_code::kCompare || w == modfile::bound_code::kReduction ||
                   w == modfile::bound_code::kLogical) {
            ++k;
        } else if (w == modfile::bound_code::kConstantArray) {
            // Values of the default INTEGER kind.
            const auto n = static_cast<std::size_t>(code[k + 1]);
            for (std::size_t i = 0; i < n; ++i)
                if (!fits_default_integer(u, code[k + 2 + i])) return false;
            k += 1 + n;
        } else if (w == modfile::bound_code::kComponent || w == modfile::bound_code::kComponentArray ||
                   w == modfile::bound_code::kElementsComponent) {
            const auto n = static_cast<std::size_t>(code[k + 2]);
            modfile::Object holder = members[static_cast<std::size_t>(code[k + 1] - 1)];
            if (w == modfile::bound_code::kElementsComponent) {
                // An array of assumed shape or constant bounds, its elements' path as a scalar's.
                if (holder.dims.empty() || sequence_dummy(holder)) return false;
                holder.dims.clear();
            }
            if (!component_path_fits(m, holder, &code[k + 3], n,
                                     w == modfile::bound_code::kComponentArray ? PathEnd::kIntegerArray
                                                                               : PathEnd::kInteger))
                return false;
            k += 2 + n;
        } else if (w == modfile::bound_code::kComponentInquiry) {
            const auto n = static_cast<std::size_t>(code[k + 4]);
            const bool length = code[k + 1] == modfile::bound_code::kLen ||
                                code[k + 1] == modfile::bound_code::kLenTrim;
            if (!component_path_fits(m, members[static_cast<std::size_t>(code[k + 3] - 1)], &code[k + 5], n,
                                     length ? PathEnd::kCharacter : PathEnd::kArray,
                                     static_cast<std::size_t>(code[k + 2])))
                return false;
            k += 4 + n;
        } else if (w == modfile::bound_code::kComponentElement) {
            const auto n = static_cast<std::size_t>(code[k + 2]);
            if (!component_path_fits(m, members[static_cast<std::size_t>(code[k + 1] - 1)], &code[k + 3], n,
                                     PathEnd::kIntegerElement, static_cast<std::size_t>(code[k + 3 + n])))
                return false;
            k += 3 + n;
        } else if (w == modfile::bound_code::kVariableElement) {
            // An INTEGER array of constant bounds of that rank.
            const modfile::Entity* e =
                named_variable(static_cast<std::uint64_t>(code[k + 1]), VariableForm::kIntegerArray);
            if (!e || e->object.dims.size() != static_cast<std::size_t>(code[k + 2])) return false;
            k += 2;
        } else if (w == modfile::bound_code::kVariableSection) {
            // An INTEGER array (of the kinds a dummy's section takes) of constant bounds of that rank.
            const modfile::Entity* e =
                named_variable(static_cast<std::uint64_t>(code[k + 2]), VariableForm::kIntegerArray);
            if (!e || e->object.type.code > il::type::kI4 ||
                e->object.dims.size() != static_cast<std::size_t>(code[k + 3]))
                return false;
            k += 3 + static_cast<std::size_t>(code[k + 3]) + 1;
        } else if (w == modfile::bound_code::kVariableElementComponent) {
            // A structure array of that rank whose elements' components at the places lead to a scalar INTEGER.
            const modfile::Entity* e =
                named_variable(static_cast<std::uint64_t>(code[k + 1]), VariableForm::kStructureArray);
            const auto n = static_cast<std::size_t>(code[k + 3]);
            if (!e || e->object.dims.size() != static_cast<std::size_t>(code[k + 2])) return false;
            modfile::Object holder = e->object;
            holder.dims.clear();
            if (!component_path_fits(m, holder, &code[k + 4], n, PathEnd::kAnyInteger)) return false;
            k += 3 + n;
        } else if (w == modfile::bound_code::kVariableComponent) {
            // A structure whose components at the places lead to a scalar INTEGER.
            const modfile::Entity* e = named_variable(static_cast<std::uint64_t>(code[k + 1]), VariableForm::kStructure);
            const auto n = static_cast<std::size_t>(code[k + 2]);
            if (!e || !component_path_fits(m, e->object, &code[k + 3], n, PathEnd::kAnyInteger)) return false;
            k += 2 + n;
        } else if (w == modfile::bound_code::kElement) {
            if (!element_dummy_fits(members[static_cast<std::size_t>(code[k + 1] - 1)],
                                    static_cast<std::size_t>(code[k + 2])))
                return false;
            k += 2;
        } else if (w == modfile::bound_code::kFunction || w == modfile::bound_code::kHiddenFunction) {
            if (!called_function_fits(u, m, static_cast<std::uint64_t>(code[k + 1]),
                                      static_cast<std::size_t>(code[k + 2]),
                                      w == modfile::bound_code::kHiddenFunction ? CalledAccess::kHidden
                                                                                : CalledAccess::kPublic))
                return false;
            k += 2;
        } else if (w == modfile::bound_code::kConstant) {
            // Made of the default INTEGER kind.
            if (!fits_default_integer(u, code[++k])) return false;
        } else if (w == modfile::bound_code::kMax ||
                   w == modfile::bound_code::kMin || w == modfile::bound_code::kIshftc ||
                   w == modfile::bound_code::kConstructor || w == modfile::bound_code::kDoVariable ||
                   w == modfile::bound_code::kImpliedDo || w == modfile::bound_code::kActualDummy) {
            ++k;
        }
    }
    return true;
}

bool simple_procedure(const Fe1Unit& u, const modfile::Image& m, const modfile::Entity& e) {
    const bool body = interface_body(e);
    if (e.code != 8 && e.code != 9 && !body) return false;
    if (e.code == 9 || (body && (e.object.flags & modfile::entity_flag::kFunction))) {
        // An upper bound from a dummy names a scalar INTEGER dummy.
        modfile::Object result = e.object;
        for (modfile::Dimension& d : result.dims) {
            if (d.deferred != modfile::kUpperFromDummy) continue;
            if (d.upper < 1 || static_cast<std::size_t>(d.upper) > e.members.size()) return false;
            const modfile::Object& n = e.members[static_cast<std::size_t>(d.upper - 1)];
            if (!n.dims.empty() || (n.type.code != il::type::kI4 && n.type.code != il::type::kI2 &&
                                    n.type.code != il::type::kI1) ||
                (n.flags & (modfile::entity_flag::kOptional | modfile::entity_flag::kPointer)))
                return false;
            d = {d.lower, d.lower, modfile::kExplicitShape};
        }
        // A length from the dummies: its expression over them.
        if (result.type.code == il::type::kChar && (result.flags & modfile::entity_flag::kLengthFromDummies)) {
            if (!length_of_dummies_fits(u, m, result, e.members, false)) return false;
            result.type.length = 0;
        }
        // Bound expressions name scalar INTEGER dummies.
        for (modfile::Dimension& d : result.dims) {
            if (d.deferred != modfile::kBoundExpressions) continue;
            const auto lower = static_cast<std::size_t>(d.lower);
            std::vector<modfile::BoundCall> calls;
            if ((lower && !bound_words_fit(u, m, d.code.data(), lower, e.members, &calls)) ||
                !bound_words_fit(u, m, d.code.data() + lower, d.code.size() - lower, e.members, &calls))
                return false;
            for (const modfile::BoundCall& c : calls)
                if (!call_arguments_fit(m, c, e.members)) return false;
            d = {1, 1, modfile::kExplicitShape};
        }
        if (!simple_object(u, m, result)) return false;
    }
    return std::all_of(e.members.begin(), e.members.end(),
                       [&](const modfile::Object& d) { return simple_dummy(u, m, d, e.members); });
}

// An EXTERNAL procedure that can be made here: a subroutine or a scalar
// function of a type that can be made.
bool simple_external(const Fe1Unit& u, const modfile::Image& m, const modfile::Entity& e) {
    const modfile::TypeRef& t = e.object.type;
    return e.members.empty() && e.object.dims.empty() && (e.object.flags & ~modfile::entity_flag::kFunction) == 0 &&
           (t.code == 0 ? t.derived == modfile::kNoRecord && !(e.object.flags & modfile::entity_flag::kFunction)
                        : simple_type(u, m, t, 0));
}

// Whether the record index names a procedure entity of the image.
bool procedure_record(const modfile::Image& m, std::uint32_t index) {
    return index >= modfile::first_entity_record && index - modfile::first_entity_record < m.entities.size() &&
           m.entities[index - modfile::first_entity_record].kind == modfile::RecordKind::kProcedure;
}

// A generic's specifics: at least one, each a procedure that can be made
// here; an operator's of one or two dummy arguments, the assignment's of two.
bool simple_specifics(const Fe1Unit& u, const modfile::Image& m, const modfile::Entity& e) {
    if (e.specifics.empty()) return false;
    for (std::uint32_t index : e.specifics) {
        if (!procedure_record(m, index)) return false;
        const modfile::Entity& p = m.entities[index - modfile::first_entity_record];
        if (!simple_procedure(u, m, p)) return false;
        const std::size_t n = p.members.size();
        // A module procedure or an interface body's external procedure.
        const bool body = interface_body(p);
        const bool function = p.code == 9 || (body && (p.object.flags & modfile::entity_flag::kFunction));
        const bool subroutine = p.code == 8 || (body && !(p.object.flags & modfile::entity_flag::kFunction));
        if ((e.object.flags & modfile::entity_flag::kAssignment) ? n != 2 || !subroutine
            : operator_generic(e)                                 ? n < 1 || n > 2 || !function
                                                                  : false)
            return false;
    }
    return true;
}

// Whether two records of the file stand for one entity under the USE's
// rules: two generic names join, as do a generic name and a type (its
// constructor) or one of its specifics; a variable is its storage's member,
// a named constant its value, anything else its home module's entity.
bool one_entity(const modfile::Image& m, const modfile::Entity& a, const modfile::Entity& b) {
    using modfile::RecordKind;
    auto joins = [&](const modfile::Entity& g, const modfile::Entity& x) {
        if (!generic_name(g)) return false;
        if (generic_name(x) || x.kind == RecordKind::kType) return true;
        if (x.kind != RecordKind::kProcedure) return false;
        return std::any_of(g.specifics.begin(), g.specifics.end(), [&](std::uint32_t record) {
            if (record < modfile::first_entity_record || record - modfile::first_entity_record >= m.entities.size())
                return false;
            const modfile::Entity& p = m.entities[record - modfile::first_entity_record];
            return p.kind == RecordKind::kProcedure && same_name(home_of(m, p), home_of(m, x)) &&
                   same_name(home_name_of(p), home_name_of(x));
        });
    };
    if (joins(a, b) || joins(b, a)) return true;
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case RecordKind::kVariable:
        return a.storage_index >= 0 && a.storage_index == b.storage_index && same_name(storage_of(m, a), storage_of(m, b));
    case RecordKind::kConstant:
        return a.object.type == b.object.type && a.object.dims == b.object.dims && a.value == b.value;
    default: return same_name(home_of(m, a), home_of(m, b)) && same_name(home_name_of(a), home_name_of(b));
    }
}

// The local names the USE gives two entities of the module
// (`only: k => n, k => m`, or `k => n` beside the module's own k).
std::vector<std::string> clashing_names(const modfile::Image& m, const Visible& visible) {
    std::map<std::string, std::vector<const modfile::Entity*>> by_name;
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (at == visible.end() || e.object.name.empty() || operator_generic(e)) continue;
        for (const std::string& name : at->second) by_name[name].push_back(&e);
    }
    std::vector<std::string> out;
    for (const auto& [name, records] : by_name) {
        bool clash = false;
        for (std::size_t i = 0; i < records.size() && !clash; ++i)
            for (std::size_t j = i + 1; j < records.size() && !clash; ++j)
                clash = records[i]->object.name != records[j]->object.name && !one_entity(m, *records[i], *records[j]);
        if (clash) out.push_back(name);
    }
    return out;
}

// Associates the module's entities with the scope: its variables through
// blocks of their module storages' names, its named constants, module
// procedures, generic names, operators and assignment. False, with nothing
// made, when the USE makes visible what cannot be associated yet.
// Why a USE is refused when a name is the reason: the message and the name.
struct NameRefusal {
    int number = 0;
    std::string name;
};

// False when the module cannot be associated; *why is set when a local
// name the unit has already is the reason.
bool associate_module(Fe1Unit& u, const modfile::Image& m, const UseRecord& r, NameRefusal* why) {
    il::Pud* scope = u.scopes.scope;
    if (!scope || !scope->info || !scope->info->scope_table || !r.module) return false;
    // A procedure's bounds or length may name the module's own variables ...
    struct InUse {
        InUse(const Fe1Unit& u, const modfile::Image& m) {
            use_in_progress().image = &m;
            use_in_progress().unit = &u;
        }
        ~InUse() { use_in_progress() = UseInProgress{}; }
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
    } in_use(u, m);
    const Visible visible = visible_names(m, r);
    const std::vector<VisibleOperator> operators = visible_operators(m, r);
    // The layout of each storage the USE reaches: its members in order.
    std::map<std::string, std::vector<const modfile::Object*>> layouts;
    std::vector<const modfile::Entity*> own;
    for (const modfile::Entity& e : m.entities)
        if (e.kind == modfile::RecordKind::kVariable && e.storage_index >= 0 && e.home.empty()) {
            if (!simple_object(u, m, e.object)) return false;
            own.push_back(&e);
        }
    std::sort(own.begin(), own.end(),
              [](const modfile::Entity* a, const modfile::Entity* b) { return a->storage_index < b->storage_index; });
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i]->storage_index != static_cast<std::int32_t>(i)) return false;
        layouts[m.storage_name].push_back(&own[i]->object);
    }
    // A variable's module storage, with its whole layout.
    std::unordered_map<std::string_view, const modfile::Storage*> storages;
    for (const modfile::Storage& x : m.storages) storages.emplace(x.name, &x);
    auto storage_of_variable = [&](const modfile::Entity& e) {
        if (e.storage_index < 0) return false;
        if (e.home.empty() || layouts.count(e.home)) return true;
        const auto found = storages.find(e.home);
        if (found == storages.end()) return false;
        const modfile::Storage* st = found->second;
        std::vector<const modfile::Object*> layout;
        for (const modfile::Object& o : st->members) {
            // A THREADPRIVATE COMMON block's POINTER member, a descriptor per thread.
            constexpr std::uint32_t kThreadPointer = modfile::entity_flag::kPointer | modfile::entity_flag::kThreadprivate;
            if ((o.flags & kThreadPointer) == kThreadPointer) {
                modfile::Object shared = o;
                shared.flags &= ~modfile::entity_flag::kThreadprivate;
                if (!simple_object(u, m, shared)) return false;
            } else if (!simple_object(u, m, o)) {
                return false;
            }
            layout.push_back(&o);
        }
        layouts[e.home] = std::move(layout);
        return true;
    };
    use_in_progress().storage = storage_of_variable;
    // Operator specifics after the storages are known: their bounds may name the module's variables.
    for (const VisibleOperator& v : operators)
        if (!simple_specifics(u, m, *v.entity)) return false;
    std::set<std::string> present;  // local names that already stand for their entity
    // A local name of two entities is entered without either: a reference to it is refused.
    const std::vector<std::string> clashing = clashing_names(m, visible);
    present.insert(clashing.begin(), clashing.end());
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (at == visible.end() || e.object.name.empty() || operator_generic(e)) continue;
        switch (e.kind) {
        case modfile::RecordKind::kVariable:
            if (!storage_of_variable(e)) return false;
            break;
        case modfile::RecordKind::kNamelist:
            if (e.object.flags & modfile::entity_flag::kMemberUnwritten) return false;
            for (std::uint32_t index : e.specifics) {
                const modfile::Entity& member = m.entities[index - modfile::first_entity_record];
                if (!storage_of_variable(member) || !namelist_type_fits(m, member.object.type.derived, 0))
                    return false;
            }
            break;
        case modfile::RecordKind::kType:
            if ((e.object.flags & modfile::entity_flag::kEnumeration)
                    ? !enumeration_fits(u, e)
                    : !simple_derived(u, m, modfile::first_entity_record + static_cast<std::uint32_t>(&e - m.entities.data()), 0))
                return false;
            break;
        case modfile::RecordKind::kConstant: {
            ArrayValue array;
            if (e.object.type.code == il::type::kStruct
                    ? !simple_object(u, m, e.object) || !structure_constant_of(m, e, nullptr)
                : e.object.dims.empty()
                    ? !simple_scalar(u, m, e.object) || !constant_of(e.object.type, e.value)
                    : !simple_object(u, m, e.object) || !read_array_value(e.object, e.value, array))
                return false;
            break;
        }
        case modfile::RecordKind::kProcedure:
            if (e.code == modfile::kExternalProcedure && !interface_body(e) ? !simple_external(u, m, e)
                                                                            : !simple_procedure(u, m, e))
                return false;
            break;
        case modfile::RecordKind::kGeneric:
            if (!simple_specifics(u, m, e)) return false;
            break;
        case modfile::RecordKind::kAmbiguous: break;
        default: return false;
        }
        // A local name the scope already has (its own name, a dummy
        // argument) is refused, unless it stands for this very entity or
        // both are generic names. One an earlier USE gave another entity
        // is ambiguous: it stays, and a reference to it is refused. A
        // STRUCTURE may be named as a module: it takes the module's entry.
        for (const std::string& name : at->second)
            if (ScopeEntry* existing = local_entry(u, name)) {
                if (e.kind == modfile::RecordKind::kType && (e.object.flags & modfile::entity_flag::kStructure) &&
                    existing->symbol_class == symclass::kModule)
                    continue;
                if (generic_name(e) && (generic_of(*existing) || type_of_entry(*existing))) continue;
                if (!same_entity(*existing, m, e)) {
                    const auto& made = u.use_made_entries;
                    const bool by_use = std::find(made.begin(), made.end(), existing) != made.end();
                    if (!by_use) {
                        *why = {kLocalNameTaken, written_name(existing->name)};
                        return false;
                    }
                    existing->flags |= kEntryAmbiguous;
                }
                present.insert(name);
            }
    }
    TypeMaker types(u, m);
    ScopeUseBlocks use_blocks(*scope);
    // ... the members of its storage, made when first named.
    use_in_progress().member = [&](const modfile::Entity& e) -> il::Var* {
        if (!storage_of_variable(e)) return nullptr;
        const std::string& name = storage_of(m, e);
        CommonMember* c = member_at(storage_block(u, types, m, name, layouts[name], r.first_statement, use_blocks),
                                    e.storage_index);
        return c ? c->symbol : nullptr;
    };
    ProcedureMaker procedures(u, types, m);
    use_in_progress().procedure = [&](std::uint64_t record) -> il::Pud* {
        if (record < modfile::first_entity_record || record - modfile::first_entity_record >= m.entities.size())
            return nullptr;
        return procedures.unit(m.entities[record - modfile::first_entity_record]);
    };
    associate_types(u, types, m, visible, present);
    associate_procedures(u, procedures, m, visible, present);
    associate_externals(u, types, m, visible, present);
    associate_generics(u, procedures, m, visible, present, r.first_statement);
    associate_operators(u, procedures, m, operators, r.first_statement);
    associate_constants(u, types, m, visible, present);
    std::map<std::string, CommonBlock*> blocks;
    // The visible variables of each storage (its name in lower case), in
    // the module's order.
    std::unordered_map<std::string, std::vector<std::pair<const modfile::Entity*, Visible::const_iterator>>> members;
    for (const modfile::Entity& e : m.entities) {
        if (e.kind != modfile::RecordKind::kVariable) continue;
        const auto at = visible_entry(visible, e);
        if (at == visible.end()) continue;
        members[folded_name(storage_of(m, e))].emplace_back(&e, at);
    }
    for (const auto& [name, layout] : layouts) {
        if (name.empty()) continue;
        CommonBlock* block = blocks[name] = storage_block(u, types, m, name, layout, r.first_statement, use_blocks);
        const auto listed = members.find(folded_name(name));
        if (listed == members.end()) continue;
        for (const auto& [entity, at] : listed->second) {
            const modfile::Entity& e = *entity;
            CommonMember* c = member_at(block, e.storage_index);
            if (!c) continue;
            for (const std::string& local_name : at->second) {
                if (present.count(local_name)) continue;
                // A member with a name in the scope already keeps it; another
                // local name stands for the same variable.
                const ScopeEntry* named = local_entry(u, text_of(c->symbol->name.spelling));
                il::Spl* local = name_record(u, local_name);
                ScopeEntry* entry = enter_name(u.scopes, scope, local, symclass::kDataEntity);
                if (!entry) continue;
                if (!named || named->object != c->symbol) c->symbol->name.spelling = local;
                entry->object = c->symbol;
            }
        }
    }
    associate_namelists(u, m, visible, present, blocks, r.module);
    // A name the module has ambiguous stays so: a reference to it is refused.
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible_entry(visible, e);
        if (e.kind != modfile::RecordKind::kAmbiguous || at == visible.end()) continue;
        for (const std::string& name : at->second) {
            if (present.count(name)) continue;
            if (ScopeEntry* entry = enter_name(u.scopes, scope, name_record(u, name), 0))
                entry->flags |= kEntryAmbiguous;
        }
    }
    for (const std::string& name : clashing) {
        ScopeEntry* entry = local_entry(u, name);
        if (!entry) entry = enter_name(u.scopes, scope, name_record(u, name), 0);
        if (entry) entry->flags |= kEntryAmbiguous;
    }
    for (const auto& [entity, names] : visible)
        for (const std::string& name : names)
            if (const ScopeEntry* made = local_entry(u, name)) u.use_made_entries.push_back(made);
    return true;
}

// A function result's bound expression in the file's postfix words: an
// expression of INTEGER constants, named constants and scalar INTEGER
// dummies of the unit under + - * / ** and signs, parentheses included,
// and of the inquiries, elements, components and reductions of dummies
// the file holds.
class BoundEncoder {
public:
    // arrays: whole dummy arrays and CHARACTER constants are operands (the
    // argument of a reduction); relation: one comparison joins two
    // expressions (COUNT's).
    BoundEncoder(const il::Pud& u, std::vector<std::int64_t>& out, bool arrays = false, bool relation = false)
        : unit_(u), out_(out), arrays_(arrays), relation_(relation) {}
    bool encode(const Dex* first) {
        if (!first || !read(first, 0)) return false;
        if (relation_) logical_expression();
        else expression();
        return ok_ && next_ == tokens_.size();
    }

private:
    static constexpr std::uint8_t kUnaryPlus = 1, kUnaryMinus = 2, kPlus = 3, kMinus = 4, kTimes = 5, kDivide = 6,
                                  kPower = 7, kGroupOpen = 30;
    static constexpr int kDepthLimit = 32;
    static constexpr std::uint8_t kRightParenthesis = 37;
    static constexpr std::uint8_t kRelations[] = {opc::kEq, opc::kNe, opc::kLt, opc::kLe, opc::kGt, opc::kGe};
    static constexpr std::uint8_t kLogicals[] = {opc::kNot, opc::kAnd, opc::kOr, opc::kEqv, opc::kNeqv};
    enum Form { kValue, kOpen, kClose, kSign, kBinary, kInquiry, kDesignator, kRelation, kConstructor, kLogicalOp };
    static bool relation_operator(std::uint8_t o) {
        return std::find(std::begin(kRelations), std::end(kRelations), o) != std::end(kRelations);
    }
    static bool logical_operator(std::uint8_t o) {
        return o != opc::kNot && std::find(std::begin(kLogicals), std::end(kLogicals), o) != std::end(kLogicals);
    }
    struct Token {
        Form form;
        std::uint8_t op;
        const void* operand;
    };
    bool read(const Dex* first, int depth) {
        if (depth > kDepthLimit) return false;
        for (const Dex* d = first; d; d = d->next) {
            if (d->form == front::dex_form::kParenthesised) {
                const auto* head = static_cast<const Dex*>(d->operand);
                if (!head || head->op != kGroupOpen || head->operand) return false;
                tokens_.push_back({kOpen, 0, nullptr});
                if (!read(head->next, depth + 1)) return false;
                tokens_.push_back({kClose, 0, nullptr});
            } else if (d->form == front::dex_form::kOperand && d->operand) {
                tokens_.push_back({kValue, 0, d->operand});
            } else if (d->form == front::dex_form::kProcedure) {
                tokens_.push_back({kInquiry, 0, d});
            } else if (d->form == front::dex_form::kArrayConstructor) {
                tokens_.push_back({kConstructor, 0, d});
            } else if (d->form == front::dex_form::kElement || d->form == front::dex_form::kComponents) {
                tokens_.push_back({kDesignator, 0, d});
                // A substring range after it: the operator after the range follows.
                if (d->form == front::dex_form::kElement && substring_range(d)) d = d->next;
            } else if (d->form == front::dex_form::kOperand && (d->op == kUnaryPlus || d->op == kUnaryMinus)) {
                tokens_.push_back({kSign, d->op, nullptr});
                continue;
            } else if (relation_ && d->form == front::dex_form::kOperand && !d->operand && d->op == opc::kNot) {
                tokens_.push_back({kLogicalOp, d->op, nullptr});
                continue;
            } else {
                return false;
            }
            // A mask's relations and LOGICAL operators, in its groups too.
            if (relation_ && relation_operator(d->op)) {
                tokens_.push_back({kRelation, d->op, nullptr});
                continue;
            }
            if (relation_ && logical_operator(d->op)) {
                tokens_.push_back({kLogicalOp, d->op, nullptr});
                continue;
            }
            if (d->op < kPlus || d->op > kPower) return true;  // the end of the expression
            tokens_.push_back({kBinary, d->op, nullptr});
        }
        return false;
    }
    bool at(Form f) const { return next_ < tokens_.size() && tokens_[next_].form == f; }
    std::uint8_t op() const { return tokens_[next_].op; }
    void emit(std::int64_t w) { out_.push_back(w); }
    void binary(std::uint8_t o) {
        emit(o == kPlus ? modfile::bound_code::kAdd : o == kMinus ? modfile::bound_code::kSubtract
             : o == kTimes ? modfile::bound_code::kMultiply : o == kDivide ? modfile::bound_code::kDivide
                           : modfile::bound_code::kPower);
    }
    // A mask: comparisons of expressions joined by LOGICAL operators,
    // .EQV. and .NEQV. the loosest, then .OR., .AND. and .NOT..
    void logical_level(int level) {
        static constexpr std::uint8_t kLevels[][2] = {{opc::kEqv, opc::kNeqv}, {opc::kOr, opc::kOr}, {opc::kAnd, opc::kAnd}};
        if (level == 3) {
            if (ok_ && at(kLogicalOp) && op() == opc::kNot) {
                ++next_;
                logical_level(3);
                logical_word(opc::kNot);
                return;
            }
            expression();
            if (ok_ && at(kRelation)) {
                const std::uint8_t o = tokens_[next_++].op;
                expression();
                emit(modfile::bound_code::kCompare);
                emit(std::find(std::begin(kRelations), std::end(kRelations), o) - std::begin(kRelations) + 1);
            }
            return;
        }
        logical_level(level + 1);
        while (ok_ && at(kLogicalOp) && (op() == kLevels[level][0] || op() == kLevels[level][1])) {
            const std::uint8_t o = tokens_[next_++].op;
            logical_level(level + 1);
            logical_word(o);
        }
    }
    void logical_expression() { logical_level(0); }
    void logical_word(std::uint8_t o) {
        emit(modfile::bound_code::kLogical);
        emit(std::find(std::begin(kLogicals), std::end(kLogicals), o) - std::begin(kLogicals) + 1);
    }
    void expression() {
        bool negate = false;
        if (at(kSign)) negate = tokens_[next_++].op == kUnaryMinus;
        term();
        if (negate) emit(modfile::bound_code::kNegate);
        while (ok_ && at(kBinary) && (op() == kPlus || op() == kMinus)) {
            const std::uint8_t o = tokens_[next_++].op;
            term();
            binary(o);
        }
    }
    void term() {
        factor();
        while (ok_ && at(kBinary) && (op() == kTimes || op() == kDivide)) {
            const std::uint8_t o = tokens_[next_++].op;
            factor();
            binary(o);
        }
    }
    void factor() {
        if (at(kSign)) {
            const bool negate = tokens_[next_++].op == kUnaryMinus;
            factor();
            if (negate) emit(modfile::bound_code::kNegate);
            return;
        }
        primary();
        if (ok_ && at(kBinary) && op() == kPower) {
            ++next_;
            factor();
            emit(modfile::bound_code::kPower);
        }
    }
    void primary() {
        if (!ok_ || next_ >= tokens_.size()) {
            ok_ = false;
            return;
        }
        const Token& k = tokens_[next_++];
        if (k.form == kOpen) {
            if (relation_) logical_expression();
            else expression();
            if (!at(kClose)) ok_ = false;
            ++next_;
            return;
        }
        if (k.form == kInquiry) {
            const auto* node = static_cast<const Dex*>(k.operand);
            ok_ = length(*node) || inquiry(static_cast<const Dex*>(node->operand));
            return;
        }
        if (k.form == kConstructor) {
            ok_ = arrays_ && constructor(static_cast<const Dex*>(static_cast<const Dex*>(k.operand)->operand));
            return;
        }
        if (k.form == kDesignator) {
            const auto* d = static_cast<const Dex*>(k.operand);
            ok_ = d->form == front::dex_form::kElement ? (arrays_ && is_section(d) ? section(d) : element(d))
                                                       : components(d);
            return;
        }
        if (k.form != kValue) {
            ok_ = false;
            return;
        }
        if (record_kind(k.operand) == decl::kBoundInquiryKind) {
            ok_ = read_inquiry(*static_cast<const decl::BoundInquiry*>(k.operand));
            return;
        }
        // The DO variable of an enclosing implied DO: its level.
        const std::vector<const il::Var*>& dos = open_do_variables();
        if (const auto at = std::find(dos.rbegin(), dos.rend(), k.operand); at != dos.rend()) {
            emit(modfile::bound_code::kDoVariable);
            emit(static_cast<std::int64_t>(at - dos.rbegin()) + 1);
            return;
        }
        std::int64_t value = 0;
        if (arrays_ && record_kind(k.operand) == il::kind::kCnt &&
            static_cast<const il::Cnt*>(k.operand)->type == il::type::kChar) {
            ok_ = character_constant(*static_cast<const il::Cnt*>(k.operand));
            return;
        }
        if (arrays_ && record_kind(k.operand) == il::kind::kVar &&
            (static_cast<const il::Var*>(k.operand)->shape_flags & kShapeArray)) {
            ok_ = whole_array(*static_cast<const il::Var*>(k.operand), false);
            return;
        }
        if (arrays_ && record_kind(k.operand) == il::kind::kCnt &&
            (static_cast<const il::Cnt*>(k.operand)->type == il::type::kR4 ||
             static_cast<const il::Cnt*>(k.operand)->type == il::type::kR8)) {
            // Its bytes from the lowest in one word.
            const auto* c = static_cast<const il::Cnt*>(k.operand);
            const int size = c->type == il::type::kR4 ? 4 : 8;
            std::uint64_t bits = 0;
            for (int i = 0; i < size; ++i) bits |= static_cast<std::uint64_t>(c->value()[i]) << (8 * i);
            emit(modfile::bound_code::kRealConstant);
            emit(size);
            emit(static_cast<std::int64_t>(bits));
            return;
        }
        if (arrays_ && record_kind(k.operand) == il::kind::kVar &&
            !(static_cast<const il::Var*>(k.operand)->shape_flags & kShapeArray) &&
            logical_size(static_cast<const il::Var*>(k.operand)->type)) {
            // A scalar LOGICAL dummy, not OPTIONAL nor POINTER (MERGE's mask).
            const auto* l = static_cast<const il::Var*>(k.operand);
            const std::int64_t position = dummy_position(unit_, l);
            ok_ = position && !(l->flags2 & (kVar2Optional | kVar2Pointer));
            emit(modfile::bound_code::kLogicalDummy);
            emit(position);
            return;
        }
        if (arrays_ && record_kind(k.operand) == il::kind::kVar &&
            !(static_cast<const il::Var*>(k.operand)->shape_flags & kShapeArray) &&
            (static_cast<const il::Var*>(k.operand)->type == il::type::kR4 ||
             static_cast<const il::Var*>(k.operand)->type == il::type::kR8)) {
            // A scalar REAL dummy, not OPTIONAL nor POINTER.
            const auto* x = static_cast<const il::Var*>(k.operand);
            const std::int64_t position = dummy_position(unit_, x);
            ok_ = position && !(x->flags2 & (kVar2Optional | kVar2Pointer));
            emit(modfile::bound_code::kRealDummy);
            emit(position);
            return;
        }
        if (arrays_ && record_kind(k.operand) == il::kind::kVar &&
            static_cast<const il::Var*>(k.operand)->type == il::type::kChar) {
            // A scalar CHARACTER dummy, not OPTIONAL.
            const auto* c = static_cast<const il::Var*>(k.operand);
            const std::int64_t position = dummy_position(unit_, c);
            ok_ = position && !(c->flags2 & kVar2Optional);
            emit(modfile::bound_code::kCharacterDummy);
            emit(position);
            return;
        }
        if (record_kind(k.operand) == il::kind::kCnt) {
            ok_ = integer_constant_value(k.operand, &value) != 0;
            emit(modfile::bound_code::kConstant);
            emit(value);
            return;
        }
        const auto* v = record_kind(k.operand) == il::kind::kVar ? static_cast<const il::Var*>(k.operand) : nullptr;
        const bool integer = v && scalar_integer(*v);
        if (integer && (v->flags2 & kVar2NamedConstant) && integer_value(*v, &value)) {
            emit(modfile::bound_code::kConstant);
            emit(value);
            return;
        }
        if (const std::int64_t position = integer ? dummy_position(unit_, v) : 0;
            position && !(v->flags2 & (kVar2Pointer | kVar2Optional))) {
            emit(modfile::bound_code::kDummy);
            emit(position);
            return;
        }
        if (const std::uint32_t record = v ? variable_record(*v) : 0) {
            emit(modfile::bound_code::kVariable);
            emit(record);
            return;
        }
        ok_ = false;
    }

    // An argument's node after its keyword, if it has the keyword expected.
    static const Dex* argument(const Dex* a, const char* keyword) {
        if (!a || a->form != front::dex_form::kOperand || record_kind(a->operand) != il::kind::kSpl || a->op != 52)
            return a;
        const std::string k = text_of(static_cast<const il::Spl*>(a->operand));
        return same_name(k, keyword) ? a->next : nullptr;
    }
    // LEN(C) of a CHARACTER dummy C, LEN_TRIM(C) of a scalar one.
    bool length(const Dex& node) {
        std::uint32_t position = 0;
        std::uint8_t closing = 0;
        const std::uint8_t code = length_function(unit_, node, &position, &closing);
        if (!code) return component_length(node);
        emit(code == item::kLen ? modfile::bound_code::kLen : modfile::bound_code::kLenTrim);
        emit(position);
        return true;
    }
    // SIZE(V), SIZE(V, k), LBOUND(V, k) or UBOUND(V, k) of a dummy array V
    // (not OPTIONAL), k a constant.
    bool inquiry(const Dex* head) {
        if (!head || record_kind(head->operand) != kProcedureReferenceKind) return false;
        bool hidden = false;
        if (const std::uint32_t record = called_record(*static_cast<const ProcedureReference*>(head->operand), &hidden))
            return function_reference(head, record, hidden);
        const std::string name = text_of(front::record_name(head->operand));
        if ((same_name(name, "LEN") || same_name(name, "LEN_TRIM")) && repeated_length(head, same_name(name, "LEN_TRIM")))
            return true;
        if (same_name(name, "LEN_TRIM") && trimmed_search(head)) return true;
        if (same_name(name, "INDEX") || same_name(name, "SCAN") || same_name(name, "VERIFY")) return search(head);
        if (same_name(name, "MAX") || same_name(name, "MIN")) return extremum(head, same_name(name, "MAX"));
        if (same_name(name, "ABS")) return absolute(head, modfile::bound_code::kAbs);
        if (same_name(name, "INT")) return absolute(head, modfile::bound_code::kInt);
        if (same_name(name, "NINT")) return absolute(head, modfile::bound_code::kNint);
        if (same_name(name, "MOD") || same_name(name, "MODULO") || same_name(name, "SIGN") || same_name(name, "DIM")) {
            if (argument_list(head->next, arrays_) != 2) return false;
            emit(same_name(name, "MOD")      ? modfile::bound_code::kMod
                 : same_name(name, "MODULO") ? modfile::bound_code::kModulo
                 : same_name(name, "SIGN")   ? modfile::bound_code::kSignOf
                                             : modfile::bound_code::kDim);
            return true;
        }
        if (same_name(name, "MERGE")) return masked(head, kMergeKeywords, modfile::bound_code::kMerge);
        if (arrays_ && same_name(name, "PACK"))
            return head->item_count == 3 ? masked(head, kPackVectorKeywords, modfile::bound_code::kPackVector, 1)
                                         : masked(head, kPackKeywords, modfile::bound_code::kPack);
        if (arrays_ && same_name(name, "SHAPE")) return shape(head);
        if (same_name(name, "DOT_PRODUCT")) {
            // SUM(A * B) of INTEGER or REAL arrays.
            if (argument_list(head->next, true) != 2) return false;
            emit(modfile::bound_code::kMultiply);
            emit(modfile::bound_code::kReduction);
            emit(modfile::bound_reduction::kSum);
            return true;
        }
        if (same_name(name, "SQRT")) return absolute(head, modfile::bound_code::kSqrt, "X");
        if (same_name(name, "REAL")) return real_conversion(head);
        if (same_name(name, "CEILING")) return absolute(head, modfile::bound_code::kCeiling);
        if (same_name(name, "FLOOR")) return absolute(head, modfile::bound_code::kFloor);
        if (same_name(name, "ICHAR")) return absolute(head, modfile::bound_code::kIchar, "C");
        if (same_name(name, "IACHAR")) return absolute(head, modfile::bound_code::kIachar, "C");
        // The bit intrinsics, their arguments in order without keywords.
        static constexpr std::pair<const char*, std::int64_t> kBits[] = {
            {"IAND", modfile::bound_code::kIand},   {"IOR", modfile::bound_code::kIor},
            {"IEOR", modfile::bound_code::kIeor},   {"ISHFT", modfile::bound_code::kIshft},
            {"IBSET", modfile::bound_code::kIbset}, {"IBCLR", modfile::bound_code::kIbclr},
            {"NOT", modfile::bound_code::kNot},     {"IBITS", modfile::bound_code::kIbits},
            {"ISHFTC", modfile::bound_code::kIshftc}, {"BTEST", modfile::bound_code::kBtest}};
        for (const auto& [bit, code] : kBits) {
            if (!same_name(name, bit)) continue;
            const std::int64_t arguments = argument_list(head->next, arrays_);
            const std::int64_t wanted = code == modfile::bound_code::kNot     ? 1
                                        : code == modfile::bound_code::kIbits ? 3
                                                                              : 2;
            if (arguments != wanted && !(code == modfile::bound_code::kIshftc && arguments == 3)) return false;
            emit(code);
            if (code == modfile::bound_code::kIshftc) emit(arguments);
            return true;
        }
        if (arrays_ && same_name(name, "LEN_TRIM")) {
            const Dex* a = argument(head->next, "STRING");
            return head->item_count == 1 && a && a->form == front::dex_form::kOperand && a->op == kRightParenthesis &&
                   !a->next && record_kind(a->operand) == il::kind::kVar &&
                   whole_array(*static_cast<const il::Var*>(a->operand), true);
        }
        for (std::int64_t r = modfile::bound_reduction::kSum; r <= modfile::bound_reduction::kCount; ++r)
            if (same_name(name, bound_reduction_name(r))) return reduction(head, r);
        const std::int64_t code = same_name(name, "SIZE")     ? modfile::bound_code::kSize
                                  : same_name(name, "LBOUND") ? modfile::bound_code::kLbound
                                  : same_name(name, "UBOUND") ? modfile::bound_code::kUbound
                                                              : 0;
        const Dex* a = argument(head->next, "ARRAY");
        if (code && a && a->form == front::dex_form::kComponents) return component_inquiry(*a, code);
        if (code == modfile::bound_code::kSize && a &&
            (a->form == front::dex_form::kElement || a->form == front::dex_form::kProcedure)) {
            // SIZE of an array value: a section, a reference (PACK).
            if (!closed_argument(a, false) || !BoundEncoder(unit_, out_, true).encode(a)) return false;
            emit(modfile::bound_code::kArraySize);
            return true;
        }
        if (!code || !a || a->form != front::dex_form::kOperand || record_kind(a->operand) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(a->operand);
        const auto* spec = (v->shape_flags & kShapeArray) && attributes_of(v)
                               ? static_cast<const decl::ArraySpec*>(attributes_of(v)->dimension)
                               : nullptr;
        if (spec && (v->flags2 & kVar2NamedConstant)) return constant_inquiry(*spec, code, a);
        const std::int64_t position = dummy_position(unit_, v);
        if (!spec || !position || (v->flags2 & kVar2Optional)) return false;
        std::int64_t dim = 0;
        if (a->op == opc::kComma) {
            const Dex* b = argument(a->next, "DIM");
            if (b && !(b->form == front::dex_form::kOperand && b->op == opc::kRightParen &&
                       integer_constant_value(b->operand, &dim)))
                return selected_inquiry(*v, *spec, code, position, b);
            if (!b || b->form != front::dex_form::kOperand || b->op != opc::kRightParen ||
                !integer_constant_value(b->operand, &dim) || dim < 1 || dim > static_cast<std::int64_t>(spec->rank))
                return false;
        } else if (a->op != opc::kRightParen || code != modfile::bound_code::kSize) {
            return false;
        }
        return declared_inquiry(*v, *spec, code, position, dim);
    }

    // SIZE, LBOUND or UBOUND (code) of a named-constant array of the
    // specification, its argument from a, as its constant; DIM a constant.
    bool constant_inquiry(const decl::ArraySpec& spec, std::int64_t code, const Dex* a) {
        namespace bc = modfile::bound_code;
        std::int64_t dim = 0;
        if (a->op == opc::kComma) {
            const Dex* b = argument(a->next, "DIM");
            if (!b || b->form != front::dex_form::kOperand || b->op != opc::kRightParen ||
                !integer_constant_value(b->operand, &dim) || dim < 1 || dim > static_cast<std::int64_t>(spec.rank))
                return false;
        } else if (a->op != opc::kRightParen || code != bc::kSize) {
            return false;
        }
        if (!spec.bounds || (spec.shape & (decl::kShapeAssumedSize | decl::kShapeAssumedShape)) ||
            (spec.shape2 & decl::kShapeDeferred))
            return false;
        std::int64_t value = 1;
        for (std::int64_t d = 1; d <= static_cast<std::int64_t>(spec.rank); ++d) {
            std::int64_t lower = 1, upper = 0;
            const Dex* l = spec.bounds->bounds[2 * (d - 1)];
            if ((l && !constant_bound(l, &lower)) || !constant_bound(spec.bounds->bounds[2 * (d - 1) + 1], &upper))
                return false;
            const std::int64_t extent = std::max<std::int64_t>(upper - lower + 1, 0);
            if (dim && d != dim) continue;
            value = code == bc::kSize     ? value * extent
                    : code == bc::kLbound ? (extent ? lower : 1)
                                          : (extent ? upper : 0);
        }
        emit(bc::kConstant);
        emit(value);
        return true;
    }

    // LEN or LEN_TRIM (trim) of a CHARACTER expression of the forms
    // text_lengths takes: its length's or trimmed length's words.
    bool repeated_length(const Dex* head, bool trim) {
        const Dex* a = head->item_count == 1 ? argument(head->next, "STRING") : nullptr;
        std::vector<std::int64_t> length, trimmed;
        if (!a || !text_lengths(a, length, trim ? &trimmed : nullptr, 0)) return false;
        const std::vector<std::int64_t>& words = trim ? trimmed : length;
        out_.insert(out_.end(), words.begin(), words.end());
        return true;
    }

    // The words of the length of a substring, its range's parts from from,
    // of a text of the length words whole: DIM(j - i + 1, 0), i 1 and j
    // the whole length when left out. Given lower and upper, the bounds i
    // and j where both are constants, j not negative (-1 left out), else i 0.
    bool substring_length(const Dex* from, std::initializer_list<std::int64_t> whole, std::vector<std::int64_t>& l,
                          std::int64_t* lower = nullptr, std::int64_t* upper = nullptr) {
        namespace bc = modfile::bound_code;
        const bool start = from && !(from->form == front::dex_form::kOperand && !from->operand);
        const Dex* colon = start ? argument_end(from) : from;
        if (!colon || colon->op != opc::kColon || !colon->next) return false;
        const Dex* to = colon->next;
        bool constant = true;
        std::int64_t i = 1, j = -1;
        if (to->form == front::dex_form::kOperand && !to->operand) {
            if (to->op != kRightParenthesis || to->next) return false;
            l.insert(l.end(), whole);
        } else if (!closed_argument(to, false) || !BoundEncoder(unit_, l).encode(to)) {
            return false;
        } else {
            constant = to->form == front::dex_form::kOperand && to->op == kRightParenthesis && !to->next &&
                       integer_constant_value(to->operand, &j) && j >= 0;
        }
        if (start) {
            if (!BoundEncoder(unit_, l).encode(from)) return false;
            constant = constant && from == colon && from->form == front::dex_form::kOperand &&
                       integer_constant_value(from->operand, &i);
        } else {
            l.insert(l.end(), {bc::kConstant, 1});
        }
        l.insert(l.end(), {bc::kSubtract, bc::kConstant, 1, bc::kAdd, bc::kConstant, 0, bc::kDim});
        if (lower) *lower = constant ? i : 0;
        if (upper) *upper = j;
        return true;
    }
    // The constant length of a CHARACTER named-constant array's elements.
    static bool constant_array_length(const void* o, std::int64_t* length) {
        if (record_kind(o) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(o);
        return (v->flags2 & kVar2NamedConstant) && (v->shape_flags & kShapeArray) && v->type == il::type::kChar &&
               v->descriptor && integer_constant_value(v->descriptor->size, length) && *length >= 0;
    }
    // A CHARACTER constant, literal or named (scalar), of the node; null for another.
    static const il::Cnt* character_value(const Dex* d) {
        if (d->form != front::dex_form::kOperand) return nullptr;
        const void* o = d->operand;
        if (record_kind(o) == il::kind::kVar) {
            const auto* v = static_cast<const il::Var*>(o);
            const Attributes* a = (v->flags2 & kVar2NamedConstant) && !(v->shape_flags & kShapeArray) ? attributes_of(v)
                                                                                                      : nullptr;
            o = a && a->value ? a->value->value : nullptr;
        }
        const auto* c = o && record_kind(o) == il::kind::kCnt ? static_cast<const il::Cnt*>(o) : nullptr;
        return c && c->type == il::type::kChar ? c : nullptr;
    }
    // The words of the length and (given trimmed) the trimmed length of the
    // CHARACTER expression from a, closed by close (the list's right
    // parenthesis, or the comma after an argument):
    // concatenations of CHARACTER constants, scalar CHARACTER dummies (not
    // OPTIONAL), their substrings and elements of CHARACTER dummy arrays
    // (length only), groups, and TRIM, ADJUSTL
    // (length only), ADJUSTR and REPEAT (N a bound expression) of such
    // expressions. With L and T the operand's:
    //   REPEAT: DIM(N * L, 0) and DIM(N * L, L - T) * MIN(1, T);
    //   TRIM: T and T; ADJUSTR: L and L * MIN(1, T);
    //   x // y: Lx + Ly and Tx + MIN(1, Ty) * (Lx - Tx + Ty).
    bool text_lengths(const Dex* a, std::vector<std::int64_t>& length, std::vector<std::int64_t>* trimmed, int depth,
                      std::uint8_t close = kRightParenthesis) {
        namespace bc = modfile::bound_code;
        constexpr std::uint8_t kSubstringHead = 30;
        if (depth > kDepthLimit) return false;
        auto put = [](std::vector<std::int64_t>& w, std::initializer_list<std::int64_t> more) {
            w.insert(w.end(), more);
        };
        auto append = [](std::vector<std::int64_t>& w, const std::vector<std::int64_t>& more) {
            w.insert(w.end(), more.begin(), more.end());
        };
        auto call = [](const Dex* d, std::string* name) -> const Dex* {
            const auto* h = d->form == front::dex_form::kProcedure ? static_cast<const Dex*>(d->operand) : nullptr;
            if (!h || record_kind(h->operand) != kProcedureReferenceKind) return nullptr;
            *name = text_of(front::record_name(h->operand));
            return h;
        };
        auto scalar_dummy = [this](const void* x) -> std::int64_t {
            if (record_kind(x) != il::kind::kVar) return 0;
            const auto* v = static_cast<const il::Var*>(x);
            if (v->type != il::type::kChar || (v->shape_flags & kShapeArray) || (v->flags2 & kVar2Optional)) return 0;
            return dummy_position(unit_, v);
        };
        bool first = true;
        for (const Dex* d = a; d;) {
            std::vector<std::int64_t> l, t;
            std::vector<std::int64_t>* pt = trimmed ? &t : nullptr;
            const Dex* last = d;
            std::string name;
            if (const il::Cnt* c = character_value(d)) {
                std::int64_t n = static_cast<std::int64_t>(c->char_length());
                put(l, {bc::kConstant, n});
                while (n > 0 && c->char_text()[n - 1] == ' ') --n;
                put(t, {bc::kConstant, n});
            } else if (std::int64_t n = 0; d->form == front::dex_form::kOperand && constant_array_length(d->operand, &n)) {
                // A CHARACTER named-constant array: its elements' length (length only).
                if (trimmed) return false;
                put(l, {bc::kConstant, n});
            } else if (d->form == front::dex_form::kOperand && d->operand) {
                const std::int64_t p = scalar_dummy(d->operand);
                if (!p) return false;
                put(l, {bc::kLen, p});
                put(t, {bc::kLenTrim, p});
            } else if (const Dex* range = d->form == front::dex_form::kElement ? substring_range(d) : nullptr; range) {
                // c(k)(i:j) of a CHARACTER named-constant array c.
                const auto* head = static_cast<const Dex*>(d->operand);
                const auto* g = static_cast<const Dex*>(range->operand);
                std::int64_t n = 0, from = 1, to = -1;
                if (!head || head->op != kSubscriptHead || !constant_array_length(head->operand, &n) ||
                    !substring_length(g->next, {bc::kConstant, n}, l, &from, &to) ||
                    (trimmed && !(from ? BoundEncoder(unit_, t).constant_element(d, true, from, to)
                                       : BoundEncoder(unit_, t).constant_element(d, true, 1, -1, g->next))))
                    return false;
                last = range;
            } else if (const Dex* subscripts = nullptr; d->form == front::dex_form::kElement && !range) {
                // An element of a CHARACTER dummy array: LEN of the array (length
                // only); of a named-constant one, its constant length and LEN_TRIM.
                const auto* head = static_cast<const Dex*>(d->operand);
                const il::Var* v = element_dummy(unit_, d, &subscripts, true, true);
                if (std::int64_t n = 0; !v && head && head->op == kSubscriptHead &&
                                        constant_array_length(head->operand, &n)) {
                    // Its trimmed length selected by the subscripts the caller evaluates.
                    if (trimmed && !BoundEncoder(unit_, t).constant_element(d, true)) return false;
                    put(l, {bc::kConstant, n});
                } else {
                    if (trimmed) return false;
                    if (!v) return false;
                    put(l, {bc::kLen, dummy_position(unit_, v)});
                }
            } else if (const Dex* h = call(d, &name); h && h->item_count == 1 &&
                                                     (same_name(name, "TRIM") || same_name(name, "ADJUSTL") ||
                                                      same_name(name, "ADJUSTR"))) {
                const bool adjustl = same_name(name, "ADJUSTL"), adjustr = same_name(name, "ADJUSTR");
                if (adjustl && trimmed) return false;
                std::vector<std::int64_t> xl, xt;
                const Dex* x = argument(h->next, "STRING");
                if (!x || !text_lengths(x, xl, adjustl ? nullptr : &xt, depth + 1)) return false;
                if (adjustl || adjustr) {
                    l = xl;
                    if (adjustr) {
                        t = xl;
                        put(t, {bc::kConstant, 1});
                        append(t, xt);
                        put(t, {bc::kMin, 2, bc::kMultiply});
                    }
                } else {
                    l = xt;
                    t = xt;
                }
            } else if (h && h->item_count == 2 && same_name(name, "REPEAT")) {
                const Dex* text = argument(h->next, "STRING");
                const Dex* end = text;
                while (end && end->op == opc::kConcat) end = end->next;
                const Dex* copies = end && end->op == opc::kComma ? argument(end->next, "NCOPIES") : nullptr;
                std::vector<std::int64_t> n, xl, xt;
                if (!copies || !closed_argument(copies, false) || !BoundEncoder(unit_, n).encode(copies))
                    return false;
                // The text up to its comma, closed as an argument.
                if (!text_lengths(text, xl, trimmed ? &xt : nullptr, depth + 1, opc::kComma)) return false;
                append(l, n);
                append(l, xl);
                put(l, {bc::kMultiply});
                if (trimmed) {
                    t = l;
                    append(t, xl);
                    append(t, xt);
                    put(t, {bc::kSubtract, bc::kDim, bc::kConstant, 1});
                    append(t, xt);
                    put(t, {bc::kMin, 2, bc::kMultiply});
                }
                put(l, {bc::kConstant, 0, bc::kDim});
            } else if (h) {
                return false;
            } else if (d->form == front::dex_form::kParenthesised) {
                const auto* g = static_cast<const Dex*>(d->operand);
                if (!g) return false;
                if (g->op == kSubstringHead && g->operand) {
                    // s(i:j) of a scalar dummy.
                    const std::int64_t p = scalar_dummy(g->operand);
                    if (!p || trimmed || !substring_length(g->next, {bc::kLen, p}, l)) return false;
                } else if (g->op == kGroupOpen && !g->operand) {
                    if (!text_lengths(g->next, l, pt, depth + 1)) return false;
                } else {
                    return false;
                }
            } else {
                return false;
            }
            // The concatenation so far.
            if (first) {
                length = l;
                if (trimmed) *trimmed = t;
            } else {
                if (trimmed) {
                    std::vector<std::int64_t> joined = *trimmed;
                    put(joined, {bc::kConstant, 1});
                    append(joined, t);
                    put(joined, {bc::kMin, 2});
                    append(joined, length);
                    append(joined, *trimmed);
                    put(joined, {bc::kSubtract});
                    append(joined, t);
                    put(joined, {bc::kAdd, bc::kMultiply, bc::kAdd});
                    *trimmed = std::move(joined);
                }
                append(length, l);
                put(length, {bc::kAdd});
            }
            first = false;
            if (last->op == close) return close != kRightParenthesis || !last->next;
            if (last->op != opc::kConcat) return false;
            d = last->next;
        }
        return false;
    }
    // SHAPE(A) of a dummy array A (not OPTIONAL nor assumed size): the
    // constructor of its extents, each as SIZE(A, d) is written.
    bool shape(const Dex* head) {
        const Dex* a = head->item_count == 1 ? argument(head->next, "SOURCE") : nullptr;
        if (!a || a->form != front::dex_form::kOperand || a->op != kRightParenthesis || a->next ||
            record_kind(a->operand) != il::kind::kVar)
            return false;
        const auto* v = static_cast<const il::Var*>(a->operand);
        const auto* spec = (v->shape_flags & kShapeArray) && attributes_of(v)
                               ? static_cast<const decl::ArraySpec*>(attributes_of(v)->dimension)
                               : nullptr;
        const std::int64_t position = dummy_position(unit_, v);
        if (!spec || !position || (v->flags2 & kVar2Optional) || spec->rank < 1) return false;
        for (std::int64_t d = 1; d <= static_cast<std::int64_t>(spec->rank); ++d)
            if (!declared_inquiry(*v, *spec, modfile::bound_code::kSize, position, d)) return false;
        emit(modfile::bound_code::kConstructor);
        emit(static_cast<std::int64_t>(spec->rank));
        return true;
    }

    // An inquiry of a dummy array with a DIM that is a bound expression k.
    bool selected_inquiry(const il::Var& v, const decl::ArraySpec& spec, std::int64_t code, std::int64_t position,
                          const Dex* k) {
        return selected(static_cast<std::int64_t>(spec.rank), k,
                        [&](std::int64_t d) { return declared_inquiry(v, spec, code, position, d); });
    }
    // An inquiry (inquire(d) its words for dimension d) with a DIM that is a
    // bound expression k: the sum over the dimensions d of the inquiry of d
    // times MAX(1 - ABS(k - d), 0).
    template <class Inquire>
    bool selected(std::int64_t rank, const Dex* k, Inquire inquire) {
        namespace bc = modfile::bound_code;
        if (!closed_argument(k, false)) return false;
        for (std::int64_t d = 1; d <= rank; ++d) {
            if (!inquire(d)) return false;
            emit(bc::kConstant);
            emit(1);
            if (!BoundEncoder(unit_, out_).encode(k)) return false;
            emit(bc::kConstant);
            emit(d);
            emit(bc::kSubtract);
            emit(bc::kAbs);
            emit(bc::kSubtract);
            emit(bc::kConstant);
            emit(0);
            emit(bc::kMax);
            emit(2);
            emit(bc::kMultiply);
            if (d > 1) emit(bc::kAdd);
        }
        return true;
    }

    // LEN(D%C) or LEN_TRIM(D%C) of a scalar CHARACTER component of a scalar
    // derived-type dummy: as an inquiry of dimension 0.
    bool component_length(const Dex& node) {
        std::int64_t position = 0;
        std::vector<std::int64_t> places;
        std::uint8_t closing = 0;
        const std::uint8_t code = length_of_component(unit_, node, &position, places, &closing);
        if (!code) return false;
        emit(modfile::bound_code::kComponentInquiry);
        emit(code == item::kLen ? modfile::bound_code::kLen : modfile::bound_code::kLenTrim);
        emit(0);
        emit(position);
        emit(static_cast<std::int64_t>(places.size()));
        for (std::int64_t place : places) emit(place);
        return true;
    }

    // SIZE(D%C), SIZE(D%C, k), LBOUND(D%C, k) or UBOUND(D%C, k) of an array
    // component through scalar components of a scalar derived-type dummy,
    // k a constant: the code, the inquiry, the dimension, the dummy's
    // position, the count and each component's place.
    bool component_inquiry(const Dex& a, std::int64_t code) {
        std::vector<const il::Var*> chain;
        std::int64_t position = 0;
        std::vector<std::int64_t> places;
        if (!scalar_component_chain(&a, chain, PathEnd::kArray) ||
            !component_path(unit_, chain, &position, places, PathEnd::kArray))
            return false;
        const auto* spec = attributes_of(chain.back())
                               ? static_cast<const decl::ArraySpec*>(attributes_of(chain.back())->dimension)
                               : nullptr;
        std::int64_t dim = 0;
        auto inquire = [&](std::int64_t d) {
            emit(modfile::bound_code::kComponentInquiry);
            emit(code);
            emit(d);
            emit(position);
            emit(static_cast<std::int64_t>(places.size()));
            for (std::int64_t place : places) emit(place);
            return true;
        };
        if (a.op == opc::kComma) {
            const Dex* b = argument(a.next, "DIM");
            if (spec && b && !(b->form == front::dex_form::kOperand && b->op == opc::kRightParen &&
                               integer_constant_value(b->operand, &dim)))
                return selected(static_cast<std::int64_t>(spec->rank), b, inquire);
            if (!spec || !b || b->form != front::dex_form::kOperand || b->op != opc::kRightParen ||
                !integer_constant_value(b->operand, &dim) || dim < 1 || dim > static_cast<std::int64_t>(spec->rank))
                return false;
        } else if (a.op != opc::kRightParen || code != modfile::bound_code::kSize) {
            return false;
        }
        return inquire(dim);
    }

    // SIZE, LBOUND or UBOUND of a dummy as its declaration gives it: an
    // assumed-shape dummy's extents are its actual's, its lower bounds
    // declared; an explicit-shape or assumed-size one's bounds are all
    // declared. LBOUND is 1 and UBOUND 0 for an empty dimension.
    bool declared_inquiry(const il::Var& v, const decl::ArraySpec& spec, std::int64_t code, std::int64_t position,
                          std::int64_t dim) {
        namespace bc = modfile::bound_code;
        auto constant = [this](std::int64_t c) {
            emit(bc::kConstant);
            emit(c);
        };
        auto declared = [&spec](std::int64_t d, bool upper) -> const Dex* {
            return spec.bounds && d >= 1 && d <= static_cast<std::int64_t>(spec.rank) ? spec.bounds->bounds[2 * (d - 1) + upper]
                                                                                     : nullptr;
        };
        // A declared lower bound (1 when none is written).
        auto lower = [&](std::int64_t d) {
            const Dex* l = declared(d, false);
            return !l ? (constant(1), true) : BoundEncoder(unit_, out_).encode(l);
        };
        const bool described = v.flags2 & (kVar2Pointer | kVar2Allocatable);
        // `(:)` of a dummy that is neither POINTER nor ALLOCATABLE is of assumed shape.
        const bool assumed_shape =
            (spec.shape & decl::kShapeAssumedShape) || ((spec.shape2 & decl::kShapeDeferred) && !described);
        // Dimension d's extent.
        auto extent = [&](std::int64_t d) {
            if (assumed_shape) {
                emit(bc::kSize);
                emit(position);
                emit(d);
                return true;
            }
            const Dex* u = declared(d, true);
            if (!u || !BoundEncoder(unit_, out_).encode(u) || !lower(d)) return false;
            emit(bc::kSubtract);
            constant(1);
            emit(bc::kAdd);
            constant(0);
            emit(bc::kMax);
            emit(2);
            return true;
        };
        if (described) {
            // A POINTER or ALLOCATABLE dummy: its actual's bounds.
            emit(code);
            emit(position);
            emit(dim);
            return true;
        }
        const bool assumed_size_last = (spec.shape & decl::kShapeAssumedSize) && dim == static_cast<std::int64_t>(spec.rank);
        if (code == bc::kSize) {
            if (assumed_shape && dim == 0) {
                emit(bc::kSize);
                emit(position);
                emit(0);
                return true;
            }
            if (assumed_size_last || ((spec.shape & decl::kShapeAssumedSize) && dim == 0)) return false;
            if (dim) return extent(dim);
            for (std::int64_t d = 1; d <= static_cast<std::int64_t>(spec.rank); ++d) {
                if (!extent(d)) return false;
                if (d > 1) emit(bc::kMultiply);
            }
            return true;
        }
        if (assumed_size_last) return code == bc::kLbound && lower(dim);
        // m = MIN(extent, 1): LBOUND = 1 + (lower - 1) * m, UBOUND = (lower + extent - 1) * m.
        auto empty_factor = [&]() {
            if (!extent(dim)) return false;
            constant(1);
            emit(bc::kMin);
            emit(2);
            return true;
        };
        if (code == bc::kLbound) {
            constant(1);
            if (!lower(dim)) return false;
            constant(1);
            emit(bc::kSubtract);
            if (!empty_factor()) return false;
            emit(bc::kMultiply);
            emit(bc::kAdd);
            return true;
        }
        if (!lower(dim) || !extent(dim)) return false;
        emit(bc::kAdd);
        constant(1);
        emit(bc::kSubtract);
        if (!empty_factor()) return false;
        emit(bc::kMultiply);
        return true;
    }

    // A whole dummy array (not OPTIONAL nor assumed size), INTEGER, REAL or
    // CHARACTER, or LEN_TRIM of a CHARACTER one, or a whole INTEGER array
    // variable of the module: its words.
    bool whole_array(const il::Var& v, bool length_trim) {
        const auto* spec = (v.shape_flags & kShapeArray) && attributes_of(&v)
                               ? static_cast<const decl::ArraySpec*>(attributes_of(&v)->dimension)
                               : nullptr;
        const std::int64_t position = dummy_position(unit_, &v);
        if (spec && !position && !length_trim) {
            // The module's INTEGER array variable: its section v(:, :).
            const std::uint32_t record = v.type <= il::type::kI4 ? variable_record(v, VariableForm::kIntegerArray) : 0;
            if (!record) return false;
            emit(modfile::bound_code::kVariableSection);
            emit(modfile::bound_code::kArray);
            emit(record);
            emit(static_cast<std::int64_t>(spec->rank));
            for (std::uint32_t i = 0; i < spec->rank; ++i) emit(modfile::bound_section::kTriplet);
            emit(0);
            return true;
        }
        if (!spec || !position || (v.flags2 & kVar2Optional) || (spec->shape & kShapeAssumedSize)) return false;
        if (v.type == il::type::kL1 || v.type == il::type::kL4) {
            // Of assumed shape or constant bounds, for COUNT or MERGE's mask.
            if (length_trim || sequence_array(*spec)) return false;
            emit(modfile::bound_code::kLogicalArray);
            emit(position);
            return true;
        }
        if (sequence_array(*spec))
            return !length_trim && sequence_section(nullptr, nullptr, *spec, array_code(v), position);
        std::int64_t code = 0;
        if (v.type == il::type::kChar)
            code = length_trim ? modfile::bound_code::kArrayLenTrim : modfile::bound_code::kCharacterArray;
        else if (length_trim)
            return false;
        else if (v.type == il::type::kI4 || v.type == il::type::kI2 || v.type == il::type::kI1)
            code = modfile::bound_code::kArray;
        else if (il::is_real_type(v.type))
            code = modfile::bound_code::kRealArray;
        else
            return false;
        emit(code);
        emit(position);
        return true;
    }

    // An array constructor of scalar bound expressions (no implied DO):
    // their words (each value's passed through place when given, which
    // appends them), then the code and the count.
    bool constructor(const Dex* head,
                     const std::function<bool(std::vector<std::int64_t>)>& place = nullptr) {
        constexpr std::uint8_t kArrayOpen = 40, kArrayClose = 41;
        if (!head || head->op != kArrayOpen || head->operand) return false;
        std::int64_t count = 0;
        for (const Dex* a = head->next; a;) {
            std::vector<std::int64_t> value;
            const bool loop = a->form == front::dex_form::kImpliedDo;
            if (++count > modfile::bound_code::kConstructorLimit || (loop && place) ||
                !(loop    ? implied_do(a)
                  : place ? BoundEncoder(unit_, value).encode(a) && place(std::move(value))
                          : BoundEncoder(unit_, out_).encode(a)))
                return false;
            const Dex* last = a;
            if (!loop) last = argument_end(last);
            if (!last) return false;
            if (last->op == kArrayClose) {
                if (last->next) return false;
                emit(modfile::bound_code::kConstructor);
                emit(count);
                return true;
            }
            if (last->op != opc::kComma) return false;
            a = last->next;
        }
        return false;
    }

    // The DO variables of the implied DOs being written, the innermost last.
    static std::vector<const il::Var*>& open_do_variables() {
        static std::vector<const il::Var*> list;
        return list;
    }
    // An implied DO of scalar bound expressions (its node): the start,
    // end and stride's words, the start code, the items' (implied DOs
    // among them), then the code and the item count.
    bool implied_do(const Dex* node) {
        constexpr std::uint8_t kImpliedEnd = 64;
        const auto* head = static_cast<const Dex*>(node->operand);
        const auto* control = head ? static_cast<const ImpliedDoControl*>(head->operand) : nullptr;
        const il::Var* v = control && record_kind(control) == kImpliedDoControlKind ? implied_do_variable(control)
                                                                                    : nullptr;
        std::vector<const il::Var*>& dos = open_do_variables();
        if (!v || dos.size() >= static_cast<std::size_t>(modfile::bound_code::kImpliedDoDepthLimit)) return false;
        for (const Dex* limit : {control->start, control->end, control->step})
            if (!BoundEncoder(unit_, out_).encode(limit)) return false;
        emit(modfile::bound_code::kDoStart);
        dos.push_back(v);
        std::int64_t count = 0;
        bool ok = false;
        for (const Dex* a = head->next; a;) {
            const bool loop = a->form == front::dex_form::kImpliedDo;
            if (++count > modfile::bound_code::kConstructorLimit ||
                !(loop ? implied_do(a) : BoundEncoder(unit_, out_).encode(a)))
                break;
            const Dex* last = a;
            if (!loop) last = argument_end(last);
            if (last && last->op == kImpliedEnd) {
                ok = !last->next;
                break;
            }
            if (!last || last->op != opc::kComma) break;
            a = last->next;
        }
        dos.pop_back();
        if (!ok) return false;
        emit(modfile::bound_code::kImpliedDo);
        emit(count);
        return true;
    }

    // Whether a subscript, from its node a, is a vector one: an array
    // constructor, a whole array or a section, alone.
    static bool vector_subscript(const Dex* a) {
        if (!a || (a->op != opc::kComma && a->op != kRightParenthesis)) return false;
        if (a->form == front::dex_form::kArrayConstructor) return true;
        if (a->form == front::dex_form::kElement) return is_section(a) && !substring_range(a);
        return a->form == front::dex_form::kOperand && record_kind(a->operand) == il::kind::kVar &&
               (static_cast<const il::Var*>(a->operand)->shape_flags & kShapeArray);
    }

    // A CHARACTER constant's words.
    bool character_constant(const il::Cnt& c) {
        const auto length = static_cast<std::int64_t>(c.char_length());
        if (length > modfile::kCharacterConstantLimit) return false;
        emit(modfile::bound_code::kCharacterConstant);
        emit(length);
        for (std::int64_t i = 0; i < length; i += 8) {
            std::uint64_t w = 0;
            for (std::int64_t j = i; j < length && j < i + 8; ++j)
                w |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(c.char_text()[j])) << (8 * (j - i));
            emit(static_cast<std::int64_t>(w));
        }
        return true;
    }

    // Whether the argument from a is one expression (or, for relation, one
    // comparison) closed by the list's right parenthesis.
    static bool closed_argument(const Dex* a, bool relation) {
        const Dex* last = argument_end(a, relation);
        return last && last->op == kRightParenthesis && !last->next;
    }

    // INDEX, SCAN or VERIFY of the forms a length holds: the code, the
    // count of the length item's bytes after its code, those bytes.
    bool search(const Dex* head) {
        Dex call{};
        call.form = front::dex_form::kProcedure;
        call.operand = const_cast<Dex*>(head);
        std::vector<std::uint8_t> bytes;
        if (!put_search(unit_, call, bytes) && !put_search_expression(unit_, call, bytes, 0)) return false;
        return search_bytes(bytes);
    }
    // LEN_TRIM of substrings, elements and their concatenations, as
    // VERIFY(x, ' ', .TRUE.).
    bool trimmed_search(const Dex* head) {
        std::vector<std::uint8_t> bytes;
        return head->item_count == 1 && put_blank_verify(unit_, head->next, true, bytes, 0) && search_bytes(bytes);
    }
    // A kSearch or kSearchExpression length item as its bound code.
    bool search_bytes(const std::vector<std::uint8_t>& bytes) {
        const auto length = static_cast<std::int64_t>(bytes.size() - 1);
        if (length > modfile::bound_code::kSearchBytesLimit) return false;
        emit(bytes[0] == item::kSearch ? modfile::bound_code::kSearch : modfile::bound_code::kSearchExpression);
        emit(length);
        for (std::int64_t i = 0; i < length; i += 8) {
            std::uint64_t w = 0;
            for (std::int64_t j = i; j < length && j < i + 8; ++j)
                w |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(j) + 1]) << (8 * (j - i));
            emit(static_cast<std::int64_t>(w));
        }
        return true;
    }

    // ABS, INT or NINT (the code) of one argument, a bound expression
    // (element by element where arrays are operands): its words, then the code.
    bool absolute(const Dex* head, std::int64_t code, const char* keyword = "A") {
        const Dex* a = head->item_count == 1 ? argument(head->next, keyword) : nullptr;
        // INT, NINT, CEILING, FLOOR and SQRT take REAL dummies and constants
        // (a scalar bound's REAL part).
        const bool reals = arrays_ || code != modfile::bound_code::kAbs;
        if (!a || !closed_argument(a, false) || !BoundEncoder(unit_, out_, reals).encode(a)) return false;
        emit(code);
        return true;
    }

    // REAL(A) or REAL(A, KIND) of a bound expression, KIND a constant 4 or
    // 8: A's words, then the code and the kind (0 when none is written).
    bool real_conversion(const Dex* head) {
        const Dex* a = argument(head->next, "A");
        if (!a || head->item_count < 1 || head->item_count > 2 || !BoundEncoder(unit_, out_, true).encode(a))
            return false;
        const Dex* last = argument_end(a);
        std::int64_t kind = 0;
        if (head->item_count == 2) {
            const Dex* k = last && last->op == opc::kComma ? argument(last->next, "KIND") : nullptr;
            std::vector<std::int64_t> words;
            if (!k || !closed_argument(k, false) || !BoundEncoder(unit_, words).encode(k) || words.size() != 2 ||
                words[0] != modfile::bound_code::kConstant || (words[1] != 4 && words[1] != 8))
                return false;
            kind = words[1];
        } else if (!last || last->op != kRightParenthesis || last->next) {
            return false;
        }
        emit(modfile::bound_code::kRealOf);
        emit(kind);
        return true;
    }

    // The last node of an argument from a: the first that neither signs
    // nor joins the next operand (with relation, a mask's relations and
    // LOGICAL operators join too, and .NOT. signs); a substring range taken
    // with its element; null when the list ends before it.
    static const Dex* argument_end(const Dex* a, bool relation = false) {
        for (; a; a = a->next) {
            if (a->form == front::dex_form::kElement && substring_range(a)) a = a->next;
            const bool sign = a->form == front::dex_form::kOperand && !a->operand &&
                              (a->op == kUnaryPlus || a->op == kUnaryMinus || (relation && a->op == opc::kNot));
            if (!sign && !(a->op >= kPlus && a->op <= kPower) &&
                !(relation && (relation_operator(a->op) || logical_operator(a->op))))
                return a;
        }
        return nullptr;
    }

    // SUM, PRODUCT, MAXVAL or MINVAL of an expression of dummy arrays, COUNT
    // of a comparison of such expressions with bound expressions: the
    // argument's words, then the code and the reduction.
    bool reduction(const Dex* head, std::int64_t code) {
        const bool count = code == modfile::bound_reduction::kCount;
        const Dex* a = head->item_count == 1 ? argument(head->next, count ? "MASK" : "ARRAY") : nullptr;
        if (!a || !closed_argument(a, count) || !BoundEncoder(unit_, out_, true, count).encode(a)) return false;
        emit(modfile::bound_code::kReduction);
        emit(code);
        return true;
    }

    // A reference to the module's function of that record: each argument's
    // words (a dummy passed whole, or a scalar INTEGER expression, no
    // keywords), then the code, the record and the count.
    bool function_reference(const Dex* head, std::uint32_t record, bool hidden) {
        constexpr std::uint8_t kKeyword = 52;
        const auto* r = static_cast<const ProcedureReference*>(head->operand);
        std::uint32_t dummies = 0;
        const il::Pud* f = referenced_procedure(*r, &dummies);
        if (!f || head->item_count < 1 || head->item_count > modfile::bound_code::kArgumentLimit ||
            head->item_count != dummies)
            return false;
        std::int64_t count = 0;
        for (const Dex* a = head->next; a;) {
            if (a->form == front::dex_form::kOperand && a->op == kKeyword) return false;
            ++count;
            const Dex* last = a;
            const auto* v = a->form == front::dex_form::kOperand && record_kind(a->operand) == il::kind::kVar
                                ? static_cast<const il::Var*>(a->operand)
                                : nullptr;
            if (v && (a->op == opc::kComma || a->op == opc::kRightParen) && !scalar_integer(*v) && dummy_position(unit_, v)) {
                // A dummy passed whole; to an ELEMENTAL function a scalar.
                if ((f->flags & kUnitElemental) && (v->shape_flags & kShapeArray)) return false;
                emit(modfile::bound_code::kActualDummy);
                emit(dummy_position(unit_, v));
            } else {
                if (!BoundEncoder(unit_, out_).encode(a)) return false;
                last = argument_end(last);
            }
            if (!last) return false;
            if (last->op == opc::kRightParen) break;
            if (last->op != opc::kComma) return false;
            a = last->next;
        }
        if (count != dummies) return false;
        emit(hidden ? modfile::bound_code::kHiddenFunction : modfile::bound_code::kFunction);
        emit(record);
        emit(count);
        return true;
    }

    // The words of a parenthesised list's arguments, each a bound
    // expression, from its first; their count, 0 when one is of another form.
    std::int64_t argument_list(const Dex* first, bool arrays = false, const decl::ArraySpec* subscripted = nullptr) {
        std::int64_t count = 0;
        for (const Dex* a = first; a;) {
            if (!BoundEncoder(unit_, out_, arrays).encode(a) ||
                (subscripted && !shift(*subscripted, static_cast<std::uint32_t>(count))))
                return 0;
            ++count;
            // The argument's last node: the first that neither signs nor
            // joins the next operand.
            const Dex* last = a;
            last = argument_end(last);
            if (!last) return 0;
            if (last->op == opc::kRightParen) return count;
            if (last->op != opc::kComma) return 0;
            a = last->next;
        }
        return 0;
    }

    // MERGE(TSOURCE, FSOURCE, MASK) and PACK(ARRAY, MASK) of bound
    // expressions, MASK (the last) a comparison of them or a LOGICAL dummy,
    // keywords only in that order: the arguments' words, then the code.
    static constexpr std::array<const char*, 3> kMergeKeywords = {"TSOURCE", "FSOURCE", "MASK"};
    // PACK(ARRAY, MASK, VECTOR) too, its mask the second.
    static constexpr std::array<const char*, 2> kPackKeywords = {"ARRAY", "MASK"};
    static constexpr std::array<const char*, 3> kPackVectorKeywords = {"ARRAY", "MASK", "VECTOR"};
    template <std::size_t N>
    bool masked(const Dex* head, const std::array<const char*, N>& keywords, std::int64_t code, std::size_t mask = N - 1) {
        if (head->item_count != N) return false;
        const Dex* a = head->next;
        for (std::size_t i = 0; i < N; ++i) {
            a = argument(a, keywords[i]);
            if (!a || !BoundEncoder(unit_, out_, true, i == mask).encode(a)) return false;
            const Dex* last = argument_end(a, i == mask);
            if (i + 1 == N) {
                if (!last || last->op != kRightParenthesis || last->next) return false;
                emit(code);
                return true;
            }
            if (!last || last->op != opc::kComma) return false;
            a = last->next;
        }
        return false;
    }

    // MAX or MIN of two or more arguments, each a bound expression: the
    // arguments' words, then the code and the count.
    bool extremum(const Dex* head, bool max) {
        const std::int64_t count = argument_list(head->next, arrays_);
        if (count < 2) return false;
        emit(max ? modfile::bound_code::kMax : modfile::bound_code::kMin);
        emit(count);
        return true;
    }

    // Whether the dimension is an assumed shape's whose lower bound is not
    // constant.
    static bool shifted(const decl::ArraySpec& spec, std::uint32_t i) {
        std::int64_t lower = 0;
        const Dex* l = (spec.shape & decl::kShapeAssumedShape) && spec.bounds && i < spec.rank
                           ? spec.bounds->bounds[2 * i]
                           : nullptr;
        return l && !constant_bound(l, &lower);
    }
    // A subscript of an assumed-shape dummy whose lower bound L is not
    // constant (written as 1): the words of "- (L) + 1" after it.
    bool shift(const decl::ArraySpec& spec, std::uint32_t i) {
        std::int64_t lower = 0;
        const Dex* l = (spec.shape & decl::kShapeAssumedShape) && spec.bounds && i < spec.rank
                           ? spec.bounds->bounds[2 * i]
                           : nullptr;
        if (!l || constant_bound(l, &lower)) return true;
        if (!BoundEncoder(unit_, out_).encode(l)) return false;
        emit(modfile::bound_code::kSubtract);
        emit(modfile::bound_code::kConstant);
        emit(1);
        emit(modfile::bound_code::kAdd);
        return true;
    }
    // The substring group after an element or section node, or null.
    static const Dex* substring_range(const Dex* d) {
        constexpr std::uint8_t kSubstringHead = 30;
        const Dex* g = d->op == kSubstringHead ? d->next : nullptr;
        const auto* head = g && g->form == front::dex_form::kParenthesised ? static_cast<const Dex*>(g->operand) : nullptr;
        return head && head->op == kSubstringHead && !head->operand ? g : nullptr;
    }
    // Whether the element node is a section: a triplet among its
    // subscripts, or a substring range after it.
    static bool is_section(const Dex* d) {
        if (substring_range(d)) return true;
        const auto* head = static_cast<const Dex*>(d->operand);
        bool start = true;
        for (const Dex* a = head ? head->next : nullptr; a; a = a->next) {
            if (a->op == opc::kColon || (start && vector_subscript(a))) return true;
            start = a->op == 21;  // a comma: the next subscript starts
        }
        return false;
    }
    // The parts of a subscript list or substring range from first, each
    // part an expression or left out: their words, and per subscript its
    // section word (kSubscript, or kTriplet and the parts given); false
    // when a part is of another form.
    bool section_parts(const Dex* first, std::vector<std::int64_t>& shapes, bool range,
                       const decl::ArraySpec* spec = nullptr, const Dex* omitted_upper = nullptr) {
        namespace bs = modfile::bound_section;
        std::int64_t shape = bs::kSubscript;
        int part = 0;
        for (const Dex* a = first; a;) {
            if (!range && part == 0 && vector_subscript(a)) {
                // Its INTEGER array value; not of a dimension whose
                // subscripts are shifted.
                if ((spec && shifted(*spec, static_cast<std::uint32_t>(shapes.size()))) ||
                    !BoundEncoder(unit_, out_, true).encode(a))
                    return false;
                shapes.push_back(bs::kVector);
                if (a->op == opc::kRightParen) return !a->next;
                a = a->next;
                continue;
            }
            const Dex* last = a;
            const bool absent = a->form == front::dex_form::kOperand && !a->operand &&
                                (a->op == opc::kColon || a->op == opc::kComma || a->op == opc::kRightParen);
            if (!absent) {
                if (!BoundEncoder(unit_, out_).encode(a) ||
                    (spec && part < 2 && !shift(*spec, static_cast<std::uint32_t>(shapes.size()))))
                    return false;
                last = argument_end(last);
                if (!last) return false;
                shape |= part == 0 ? bs::kLowerGiven : part == 1 ? bs::kUpperGiven : bs::kStrideGiven;
            } else if (part == 1 && omitted_upper) {
                // A left-out upper bound: the declared one.
                if (!BoundEncoder(unit_, out_).encode(omitted_upper)) return false;
                shape |= bs::kUpperGiven;
            }
            if (last->op == opc::kColon) {
                if (++part > (range ? 1 : 2)) return false;
                shape |= bs::kTriplet;
            } else if (last->op == opc::kComma || last->op == opc::kRightParen) {
                // A subscript (no triplet) is one part given.
                if (!(shape & bs::kTriplet)) {
                    if (shape != bs::kLowerGiven) return false;
                    shape = bs::kSubscript;
                }
                if (range && !(shape & bs::kTriplet)) return false;
                shapes.push_back(shape);
                if (last->op == opc::kRightParen) return !last->next || range;
                if (range) return false;
                shape = bs::kSubscript;
                part = 0;
            } else {
                return false;
            }
            a = last->next;
        }
        return false;
    }
    // The array code of a dummy's type: INTEGER, REAL or CHARACTER; 0 for another.
    static std::int64_t array_code(const il::Var& v) {
        return v.type == il::type::kChar                            ? modfile::bound_code::kCharacterArray
               : v.type >= il::type::kI1 && v.type <= il::type::kI4 ? modfile::bound_code::kArray
               : il::is_real_type(v.type)                           ? modfile::bound_code::kRealArray
                                                                    : 0;
    }
    // Whether users make the dummy of assumed size: assumed size or adjustable.
    static bool sequence_array(const decl::ArraySpec& spec) {
        for (std::uint32_t i = 0; i < spec.rank; ++i) {
            const std::uint8_t mark = dimension_of(spec, i).deferred;
            if (mark == modfile::kAssumedSize || mark == modfile::kBoundsNotConstant) return true;
        }
        return false;
    }
    // The words of an expression node chain, appended.
    bool words_of(const Dex* e, std::vector<std::int64_t>& w, bool arrays = false) {
        return BoundEncoder(unit_, w, arrays).encode(e);
    }
    // The words of dimension d's declared bound (a left-out lower one is 1).
    bool declared_bound(const decl::ArraySpec& spec, std::uint32_t d, bool upper, std::vector<std::int64_t>& w) {
        const Dex* b = spec.bounds ? spec.bounds->bounds[2 * d + (upper ? 1 : 0)] : nullptr;
        if (b) return words_of(b, w);
        if (upper) return false;
        w.insert(w.end(), {modfile::bound_code::kConstant, 1});
        return true;
    }
    // The words of the element-order multiplier of dimension d: the
    // product of the extents before it, each MAX(0, upper - lower + 1).
    bool multiplier(const decl::ArraySpec& spec, std::uint32_t d, std::vector<std::int64_t>& w) {
        namespace bc = modfile::bound_code;
        w.insert(w.end(), {bc::kConstant, 1});
        for (std::uint32_t i = 0; i < d; ++i) {
            if (!declared_bound(spec, i, true, w) || !declared_bound(spec, i, false, w)) return false;
            w.insert(w.end(), {bc::kSubtract, bc::kConstant, 1, bc::kAdd, bc::kConstant, 0, bc::kMax, 2, bc::kMultiply});
        }
        return true;
    }
    // The words of "(x - lower) * multiplier" of dimension d, x's words given.
    bool offset(const decl::ArraySpec& spec, std::uint32_t d, std::vector<std::int64_t> x, std::vector<std::int64_t>& w) {
        if (!declared_bound(spec, d, false, x)) return false;
        x.push_back(modfile::bound_code::kSubtract);
        if (!multiplier(spec, d, x)) return false;
        x.push_back(modfile::bound_code::kMultiply);
        w.insert(w.end(), x.begin(), x.end());
        return true;
    }
    // A section of a dummy that users make of assumed size, of rank 2 or
    // more or of a lower bound other than 1 (first its subscript list), or
    // a whole adjustable one (first null): the section of the users' dummy
    // (1, ..., 1, *) over the same elements, its subscripts 1 but the last,
    // the one subscript that is no scalar taken to the place in array
    // element order, or two or more triplets taken to a vector of the
    // places.
    bool sequence_section(const Dex* first, const Dex* range, const decl::ArraySpec& spec, std::int64_t code,
                          std::int64_t position) {
        namespace bc = modfile::bound_code;
        namespace bs = modfile::bound_section;
        if (!code || spec.rank < 1) return false;
        // Each subscript: 0 a scalar, 1 a triplet, 2 a vector; its parts.
        struct Subscript {
            int form = 0;
            const Dex* parts[3] = {nullptr, nullptr, nullptr};
        };
        std::vector<Subscript> list;
        if (first) {
            Subscript at;
            int part = 0;
            for (const Dex* a = first;;) {
                if (!a) return false;
                if (part == 0 && at.form == 0 && vector_subscript(a)) {
                    at.form = 2;
                    at.parts[0] = a;
                    list.push_back(at);
                    if (a->op == opc::kRightParen) {
                        if (a->next) return false;
                        break;
                    }
                    at = Subscript{};
                    a = a->next;
                    continue;
                }
                const Dex* last = a;
                const bool absent = a->form == front::dex_form::kOperand && !a->operand &&
                                    (a->op == opc::kColon || a->op == opc::kComma || a->op == opc::kRightParen);
                if (!absent) {
                    at.parts[part] = a;
                    last = argument_end(last);
                    if (!last) return false;
                }
                if (last->op == opc::kColon) {
                    if (++part > 2) return false;
                    at.form = 1;
                } else if (last->op == opc::kComma || last->op == opc::kRightParen) {
                    if (at.form == 0 && !at.parts[0]) return false;
                    list.push_back(at);
                    if (last->op == opc::kRightParen) {
                        if (last->next) return false;
                        break;
                    }
                    at = Subscript{};
                    part = 0;
                } else {
                    return false;
                }
                a = last->next;
            }
            if (list.size() != spec.rank) return false;
        }
        // The subscripts that are no scalars.
        std::vector<std::uint32_t> movings;
        for (std::uint32_t d = 0; d < list.size(); ++d)
            if (list[d].form != 0) movings.push_back(d);
        if (first && movings.empty()) return false;
        const std::uint32_t moving = movings.empty() ? spec.rank : movings[0];
        std::vector<std::int64_t> shapes(spec.rank - 1, bs::kSubscript);
        for (std::uint32_t d = 0; d + 1 < spec.rank; ++d) emit_pair(bc::kConstant, 1);
        if (movings.size() > 1) {
            // Triplets only: a vector of the places in array element order,
            // implied DOs one inside another, the first subscript's innermost.
            if (!std::all_of(movings.begin(), movings.end(), [&](std::uint32_t d) { return list[d].form == 1; }))
                return false;
            std::vector<std::int64_t> item = {bc::kConstant, 1};
            for (std::uint32_t d = 0; d < spec.rank; ++d) {
                if (list[d].form != 0) continue;
                std::vector<std::int64_t> x;
                if (!words_of(list[d].parts[0], x) || !offset(spec, d, x, item)) return false;
                item.push_back(bc::kAdd);
            }
            for (std::size_t j = 0; j < movings.size(); ++j) {
                if (!offset(spec, movings[j], {bc::kDoVariable, static_cast<std::int64_t>(j + 1)}, item)) return false;
                item.push_back(bc::kAdd);
            }
            for (std::size_t j = movings.size(); j-- > 0;) {
                const Subscript& m = list[movings[j]];
                for (int part = 0; part < 3; ++part) {
                    std::vector<std::int64_t> x;
                    if (m.parts[part] ? !words_of(m.parts[part], x)
                        : part == 2   ? (x = {bc::kConstant, 1}, false)
                                      : !declared_bound(spec, movings[j], part == 1, x))
                        return false;
                    out_.insert(out_.end(), x.begin(), x.end());
                }
                emit(bc::kDoStart);
            }
            out_.insert(out_.end(), item.begin(), item.end());
            for (std::size_t j = 0; j < movings.size(); ++j) emit_pair(bc::kImpliedDo, 1);
            emit_pair(bc::kConstructor, 1);
            shapes.push_back(bs::kVector);
        } else if (!first) {
            // The whole array: elements 1 to the product of the extents.
            std::vector<std::int64_t> count;
            if (!multiplier(spec, spec.rank, count)) return false;
            out_.insert(out_.end(), count.begin(), count.end());
            shapes.push_back(bs::kTriplet | bs::kUpperGiven);
        } else {
            // 1 plus the scalar subscripts' offsets.
            std::vector<std::int64_t> base = {bc::kConstant, 1};
            for (std::uint32_t d = 0; d < spec.rank; ++d) {
                if (d == moving) continue;
                std::vector<std::int64_t> x;
                if (!words_of(list[d].parts[0], x) || !offset(spec, d, x, base)) return false;
                base.push_back(bc::kAdd);
            }
            // base + (x - lower) * multiplier, x's words given.
            auto placed = [&](std::vector<std::int64_t> x) {
                std::vector<std::int64_t> w = base;
                if (!offset(spec, moving, std::move(x), w)) return false;
                w.push_back(bc::kAdd);
                out_.insert(out_.end(), w.begin(), w.end());
                return true;
            };
            const Subscript& m = list[moving];
            if (m.form == 2 && m.parts[0]->form == front::dex_form::kArrayConstructor) {
                // Each value of the constructor taken to its place.
                if (!constructor(static_cast<const Dex*>(m.parts[0]->operand), placed)) return false;
                shapes.push_back(bs::kVector);
            } else if (m.form == 2) {
                std::vector<std::int64_t> x;
                if (!words_of(m.parts[0], x, true) || !placed(std::move(x))) return false;
                shapes.push_back(bs::kVector);
            } else {
                std::int64_t shape = bs::kTriplet | bs::kLowerGiven | bs::kUpperGiven;
                for (int part = 0; part < 2; ++part) {
                    std::vector<std::int64_t> x;
                    if (m.parts[part] ? !words_of(m.parts[part], x) : !declared_bound(spec, moving, part == 1, x))
                        return false;
                    if (!placed(std::move(x))) return false;
                }
                if (m.parts[2] || moving > 0) {
                    // The stride times the multiplier.
                    std::vector<std::int64_t> w;
                    if (!m.parts[2]) w = {bc::kConstant, 1};
                    else if (!words_of(m.parts[2], w)) return false;
                    if (!multiplier(spec, moving, w)) return false;
                    w.push_back(bc::kMultiply);
                    out_.insert(out_.end(), w.begin(), w.end());
                    shape |= bs::kStrideGiven;
                }
                shapes.push_back(shape);
            }
        }
        if (range) {
            if (code != bc::kCharacterArray || !section_parts(static_cast<const Dex*>(range->operand)->next, shapes, true))
                return false;
        } else {
            shapes.push_back(0);
        }
        emit(bc::kSection);
        emit(code);
        emit(position);
        emit(static_cast<std::int64_t>(spec.rank));
        for (std::int64_t w : shapes) emit(w);
        return true;
    }
    void emit_pair(std::int64_t a, std::int64_t b) {
        emit(a);
        emit(b);
    }
    // The places 1 to N, `(/ (p, p = 1, N) /)`, after the words of N and
    // the step.
    void places_loop() {
        emit(modfile::bound_code::kDoStart);
        emit_pair(modfile::bound_code::kDoVariable, 1);
        emit_pair(modfile::bound_code::kImpliedDo, 1);
        emit_pair(modfile::bound_code::kConstructor, 1);
    }
    // SUM(MERGE(values, 0, places == place)), after the words of the
    // values, 0, the places and the place.
    void select_by_place() {
        emit_pair(modfile::bound_code::kCompare, 1);
        emit(modfile::bound_code::kMerge);
        emit_pair(modfile::bound_code::kReduction, modfile::bound_reduction::kSum);
    }
    // A section of a whole dummy array (INTEGER, REAL or CHARACTER, not
    // OPTIONAL; an assumed shape's subscripts shifted; one that users make
    // of assumed size, assumed size or adjustable, of rank 1 and lower
    // bound 1 with the triplet's upper bound given or declared), a
    // CHARACTER one with its substring range: the parts' words, then the
    // code, the array's code, position, subscript count and section words.
    bool section(const Dex* node) {
        const auto* head = static_cast<const Dex*>(node->operand);
        if (!head || head->op != kSubscriptHead || record_kind(head->operand) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(head->operand);
        const auto* spec = (v->shape_flags & kShapeArray) && attributes_of(v)
                               ? static_cast<const decl::ArraySpec*>(attributes_of(v)->dimension)
                               : nullptr;
        const std::int64_t position = dummy_position(unit_, v);
        if (spec && !position) return variable_section(node, *v, *spec);
        if (!spec || !position || (v->flags2 & kVar2Optional) || head->item_count != spec->rank) return false;
        bool sequence = false;
        for (std::uint32_t i = 0; i < spec->rank; ++i) {
            const std::uint8_t mark = dimension_of(*spec, i).deferred;
            sequence = sequence || mark == modfile::kAssumedSize || mark == modfile::kBoundsNotConstant;
        }
        const Dex* declared_upper = nullptr;
        const std::int64_t code = array_code(*v);
        if (sequence) {
            std::int64_t lower = 1;
            const Dex* l = spec->bounds ? spec->bounds->bounds[0] : nullptr;
            if (spec->rank != 1 || (l && (!constant_bound(l, &lower) || lower != 1)))
                return code && sequence_section(head->next, substring_range(node), *spec, code, position);
            if (!(spec->shape & kShapeAssumedSize) && !(declared_upper = spec->bounds ? spec->bounds->bounds[1] : nullptr))
                return false;
        }
        std::vector<std::int64_t> shapes;
        if (!code || !section_parts(head->next, shapes, false, spec, declared_upper) || shapes.size() != spec->rank ||
            (sequence && shapes[0] != modfile::bound_section::kVector && !(shapes[0] & modfile::bound_section::kUpperGiven)))
            return false;
        if (const Dex* g = substring_range(node)) {
            if (code != modfile::bound_code::kCharacterArray ||
                !section_parts(static_cast<const Dex*>(g->operand)->next, shapes, true))
                return false;
        } else {
            shapes.push_back(0);
        }
        emit(modfile::bound_code::kSection);
        emit(code);
        emit(position);
        emit(static_cast<std::int64_t>(spec->rank));
        for (std::int64_t w : shapes) emit(w);
        return true;
    }

    // A section of the module's INTEGER array variable (neither POINTER nor
    // ALLOCATABLE): the parts' words, then the code, kArray, the variable's
    // record, the subscript count and the section words.
    bool variable_section(const Dex* node, const il::Var& v, const decl::ArraySpec& spec) {
        const auto* head = static_cast<const Dex*>(node->operand);
        if (v.type > il::type::kI4 || head->item_count != spec.rank || substring_range(node)) return false;
        const std::uint32_t record = variable_record(v, VariableForm::kIntegerArray);
        std::vector<std::int64_t> shapes;
        if (!record || !section_parts(head->next, shapes, false, &spec) || shapes.size() != spec.rank) return false;
        shapes.push_back(0);
        emit(modfile::bound_code::kVariableSection);
        emit(modfile::bound_code::kArray);
        emit(record);
        emit(static_cast<std::int64_t>(spec.rank));
        for (std::int64_t w : shapes) emit(w);
        return true;
    }

    // An element k(i, j) of an INTEGER dummy array (not OPTIONAL, POINTER
    // or ALLOCATABLE) with all its subscripts: their words, then the code,
    // the dummy's position and the count.
    bool element(const Dex* node) {
        const Dex* subscripts = nullptr;
        const il::Var* v = element_dummy(unit_, node, &subscripts, false, true);
        const auto* spec = v ? static_cast<const decl::ArraySpec*>(attributes_of(v)->dimension) : nullptr;
        if (!v) return variable_element(node) || constant_element(node);
        const std::int64_t count = argument_list(subscripts, false, spec);
        if (!count) return false;
        emit(modfile::bound_code::kElement);
        emit(dummy_position(unit_, v));
        emit(count);
        return true;
    }

    // An element v(i, j) of the module's INTEGER array variable (neither
    // POINTER nor ALLOCATABLE) with all its subscripts: their words, then
    // the code, the variable's record and the count.
    bool variable_element(const Dex* node) {
        const auto* head = static_cast<const Dex*>(node->operand);
        if (!head || head->op != kSubscriptHead || record_kind(head->operand) != il::kind::kVar ||
            substring_range(node))
            return false;
        const auto* v = static_cast<const il::Var*>(head->operand);
        const auto* spec = of_variable_form(*v, VariableForm::kIntegerArray) && attributes_of(v)
                               ? static_cast<const decl::ArraySpec*>(attributes_of(v)->dimension)
                               : nullptr;
        if (!spec || head->item_count != spec->rank || dummy_position(unit_, v)) return false;
        const std::uint32_t record = variable_record(*v, VariableForm::kIntegerArray);
        if (!record) return false;
        const std::int64_t count = argument_list(head->next);
        if (count != static_cast<std::int64_t>(spec->rank)) return false;
        emit(modfile::bound_code::kVariableElement);
        emit(record);
        emit(count);
        return true;
    }

    // An element c(i, j) of an INTEGER named-constant array (of at most
    // kConstantArrayLimit elements) with all its subscripts: the value its
    // place selects, SUM(MERGE(values, 0, (/ (p, p = 1, n) /) == place)),
    // place 1 + the sum of (subscript - lower) * the extents before it.
    // With trimmed, an element of a CHARACTER named-constant array: its
    // LEN_TRIM, the values the elements' trimmed lengths. With range (the
    // parts of a substring's range of bounds not constant, i:j) LEN_TRIM of
    // the element's substring: DIM(last - i + 1, 0), last the value place
    // (place - 1) * (L + 1) + MIN(MAX(j, 0), L) + 1 selects, the values
    // each element's last nonblank position up to 0 to L (its length).
    bool constant_element(const Dex* node, bool trimmed = false, std::int64_t from = 1, std::int64_t to = -1,
                          const Dex* range = nullptr) {
        namespace bc = modfile::bound_code;
        const auto* head = static_cast<const Dex*>(node->operand);
        if (!head || head->op != kSubscriptHead || record_kind(head->operand) != il::kind::kVar) return false;
        const auto* v = static_cast<const il::Var*>(head->operand);
        const Attributes* d = attributes_of(v);
        std::int64_t length = 0;
        const bool type = trimmed ? constant_array_length(v, &length)
                                  : v->type >= il::type::kI1 && v->type <= il::type::kI4;
        if (!(v->flags2 & kVar2NamedConstant) || !(v->shape_flags & kShapeArray) || !type || !d || !d->value ||
            record_kind(d->value->value) != il::kind::kVar)
            return false;
        const auto* object = static_cast<const il::Var*>(d->value->value);
        const front::Ard* ard = front::array_of(object);
        if (!ard || !ard->uld || !ard->szd || ard->rank != head->item_count) return false;
        // An element's trimmed length, within the array's length (of its
        // substring from:to, to -1 the length).
        auto trimmed_length = [length, from, to](const void* x, std::int64_t* value) {
            const auto* c = record_kind(x) == il::kind::kCnt ? static_cast<const il::Cnt*>(x) : nullptr;
            if (!c || c->type != il::type::kChar) return false;
            const std::int64_t end = to < 0 ? length : to;
            if (from <= end && (from < 1 || end > length)) return false;
            std::int64_t n = std::min(static_cast<std::int64_t>(c->char_length()), end);
            while (n >= from && c->char_text()[n - 1] == ' ') --n;
            *value = std::max<std::int64_t>(n - from + 1, 0);
            return true;
        };
        // Each element's last nonblank positions up to 0 to the length.
        const std::int64_t row = range ? length + 1 : 1;
        auto last_nonblank = [length](const void* x, std::vector<std::int64_t>& to) {
            const auto* c = record_kind(x) == il::kind::kCnt ? static_cast<const il::Cnt*>(x) : nullptr;
            if (!c || c->type != il::type::kChar) return false;
            std::int64_t last = 0;
            for (std::int64_t j = 0; j <= length; ++j) {
                if (j >= 1 && j <= static_cast<std::int64_t>(c->char_length()) && c->char_text()[j - 1] != ' ') last = j;
                to.push_back(last);
            }
            return true;
        };
        std::vector<std::int64_t> values;
        for (auto* run = reinterpret_cast<const ValueItem*>(object->value_list); run; run = run->next) {
            std::int64_t count = 0, value = 0;
            std::vector<std::int64_t> one;
            if (!integer_constant_value(run->repeat, &count) ||
                !(range     ? last_nonblank(run->value, one)
                  : trimmed ? trimmed_length(run->value, &value)
                            : integer_constant_value(run->value, &value)) ||
                count < 0 || count > (bc::kConstantArrayLimit - static_cast<std::int64_t>(values.size())) / row)
                return false;
            if (!range) one.assign(1, value);
            for (std::int64_t i = 0; i < count; ++i) values.insert(values.end(), one.begin(), one.end());
        }
        auto bound = [](const il::Record* r, std::int64_t* x) {
            if (!r || r->kind != il::kind::kCnt) return false;
            *x = front::integer_value(static_cast<const il::Cnt*>(r));
            return true;
        };
        std::int64_t elements = 1;
        std::vector<std::int64_t> lowers, multipliers;
        for (std::uint32_t i = 0; i < ard->rank; ++i) {
            std::int64_t lower = 0, extent = 0;
            if (!bound(ard->uld->bounds[i][0], &lower) || !bound(ard->szd->extents[i], &extent) || extent < 1)
                return false;
            lowers.push_back(lower);
            multipliers.push_back(elements);
            elements *= extent;
            if (elements > bc::kConstantArrayLimit) return false;
        }
        if (values.empty() || static_cast<std::int64_t>(values.size()) != elements * row) return false;
        // The range's bounds: i (null left out) and j (null left out).
        const Dex* lower_part = nullptr;
        const Dex* upper_part = nullptr;
        if (range) {
            const bool start = !(range->form == front::dex_form::kOperand && !range->operand);
            const Dex* colon = start ? argument_end(range) : range;
            if (!colon || colon->op != opc::kColon || !colon->next) return false;
            lower_part = start ? range : nullptr;
            upper_part = colon->next;
            if (upper_part->form == front::dex_form::kOperand && !upper_part->operand) {
                if (upper_part->op != kRightParenthesis || upper_part->next) return false;
                upper_part = nullptr;
            } else if (!closed_argument(upper_part, false)) {
                return false;
            }
        }
        auto constant = [this](std::int64_t c) {
            emit(bc::kConstant);
            emit(c);
        };
        const auto total = static_cast<std::int64_t>(values.size());
        emit_pair(bc::kConstantArray, total);
        for (std::int64_t x : values) emit(x);
        constant(0);
        constant(1);
        constant(total);
        constant(1);
        places_loop();
        constant(1);
        std::size_t i = 0;
        for (const Dex* a = head->next; a; ++i) {
            if (i >= lowers.size() || !BoundEncoder(unit_, out_).encode(a)) return false;
            constant(lowers[i]);
            emit(bc::kSubtract);
            if (multipliers[i] != 1) {
                constant(multipliers[i]);
                emit(bc::kMultiply);
            }
            emit(bc::kAdd);
            const Dex* last = argument_end(a);
            if (!last) return false;
            if (last->op == kRightParenthesis) break;
            if (last->op != opc::kComma) return false;
            a = last->next;
        }
        if (i + 1 != lowers.size()) return false;
        if (range) {
            constant(1);
            emit(bc::kSubtract);
            constant(row);
            emit(bc::kMultiply);
            if (upper_part ? !BoundEncoder(unit_, out_).encode(upper_part) : (constant(length), false)) return false;
            constant(0);
            emit_pair(bc::kMax, 2);
            constant(length);
            emit_pair(bc::kMin, 2);
            emit(bc::kAdd);
            constant(1);
            emit(bc::kAdd);
        }
        select_by_place();
        if (range) {
            if (lower_part ? !BoundEncoder(unit_, out_).encode(lower_part) : (constant(1), false)) return false;
            emit(bc::kSubtract);
            constant(1);
            emit(bc::kAdd);
            constant(0);
            emit(bc::kDim);
        }
        return true;
    }

    // A scalar INTEGER component of a scalar derived-type dummy, through
    // scalar structure components, none POINTER or ALLOCATABLE: the code,
    // the dummy's position, the count and each component's place.
    bool components(const Dex* node) {
        std::vector<const il::Var*> chain;
        if (scalar_component_chain(node, chain)) return component_words(chain) || variable_component_words(chain);
        // A whole INTEGER array component (an array value).
        chain.clear();
        if (arrays_ && scalar_component_chain(node, chain, PathEnd::kIntegerArray))
            return component_words(chain, modfile::bound_code::kComponentArray, PathEnd::kIntegerArray);
        // The component of each element of a dummy array (an array value).
        chain.clear();
        if (arrays_ && elements_chain(node, chain))
            return component_words(chain, modfile::bound_code::kElementsComponent);
        return component_element(node) || element_component(node) || variable_element_component(node);
    }

    // v(i, j)%c of the module's derived-type array variable (neither
    // POINTER nor ALLOCATABLE) through scalar components to a scalar
    // INTEGER one, all its subscripts given: their words, then the code,
    // the variable's record, the count of subscripts, the count of
    // components and each one's place.
    bool variable_element_component(const Dex* node) {
        std::vector<const il::Var*> chain;
        const Dex* element = nullptr;
        std::vector<std::int64_t> places;
        if (!elements_chain(node, chain, &element) || dummy_position(unit_, chain.front()) ||
            !scalar_integer(*chain.back()) || !component_places(chain, places))
            return false;
        const auto* head = static_cast<const Dex*>(element->operand);
        const auto* spec = static_cast<const decl::ArraySpec*>(attributes_of(chain[0])->dimension);
        const std::uint32_t record = variable_record(*chain.front(), VariableForm::kStructureArray);
        if (!record || head->item_count != spec->rank) return false;
        const std::int64_t count = argument_list(head->next);
        if (count != static_cast<std::int64_t>(spec->rank)) return false;
        emit(modfile::bound_code::kVariableElementComponent);
        emit(record);
        emit(count);
        emit(static_cast<std::int64_t>(places.size()));
        for (std::int64_t place : places) emit(place);
        return true;
    }

    // The chain d%c1%c2 from a derived-type dummy array of assumed shape or
    // constant bounds through scalars to its end, none OPTIONAL, POINTER or
    // ALLOCATABLE; false for another form. With element, d's part is the
    // element node d(i) and *element receives it.
    bool elements_chain(const Dex* node, std::vector<const il::Var*>& chain, const Dex** element = nullptr) {
        constexpr std::uint32_t kNotPlain = kVar2Optional | kVar2Pointer | kVar2Allocatable;
        std::vector<const Dex*> parts;
        if (!chain_parts(node, parts, 0) || parts.size() < 2 ||
            static_cast<std::int64_t>(parts.size()) > modfile::kComponentPathLimit + 1)
            return false;
        for (const Dex* p : parts) {
            const Dex* part = p;
            if (p == parts.front() && element) {
                const auto* head = p->form == front::dex_form::kElement ? static_cast<const Dex*>(p->operand) : nullptr;
                if (!head || head->op != kSubscriptHead || substring_range(p)) return false;
                *element = p;
                part = head;
            } else if (p->form != front::dex_form::kOperand) {
                return false;
            }
            if (record_kind(part->operand) != il::kind::kVar) return false;
            const auto* v = static_cast<const il::Var*>(part->operand);
            if (((v->shape_flags & kShapeArray) != 0) != (p == parts.front()) || (v->flags2 & kNotPlain)) return false;
            chain.push_back(v);
        }
        const auto* spec = attributes_of(chain[0]) ? static_cast<const decl::ArraySpec*>(attributes_of(chain[0])->dimension)
                                                   : nullptr;
        return spec && !sequence_array(*spec);
    }

    // d(i)%c of a derived-type dummy array d (as for elements_chain) to a
    // scalar INTEGER component: the element of d%c its place selects,
    // SUM(MERGE(d%c, 0, (/ (p, p = 1, SIZE(d)) /) == i - lower + 1)), the
    // lower bound the declared one; of rank 2 or more d%c in array element
    // order, PACK(d%c, d%c == d%c), and the place 1 plus each subscript's
    // (i - lower) * the extents before its dimension.
    bool element_component(const Dex* node) {
        namespace bc = modfile::bound_code;
        std::vector<const il::Var*> chain;
        const Dex* element = nullptr;
        std::int64_t position = 0;
        std::vector<std::int64_t> places;
        if (!elements_chain(node, chain, &element) || !component_path(unit_, chain, &position, places)) return false;
        const auto* head = static_cast<const Dex*>(element->operand);
        const auto* spec = static_cast<const decl::ArraySpec*>(attributes_of(chain[0])->dimension);
        const auto rank = static_cast<std::int64_t>(spec->rank);
        if (rank < 1 || head->item_count != spec->rank) return false;
        auto component = [&]() {
            emit(bc::kElementsComponent);
            emit(position);
            emit(static_cast<std::int64_t>(places.size()));
            for (std::int64_t place : places) emit(place);
        };
        auto constant = [this](std::int64_t c) {
            emit(bc::kConstant);
            emit(c);
        };
        component();
        if (rank > 1) {
            component();
            component();
            emit(bc::kCompare);
            emit(1);
            emit(bc::kPack);
        }
        constant(0);
        constant(1);
        if (!declared_inquiry(*chain[0], *spec, bc::kSize, position, 0)) return false;
        constant(1);
        places_loop();
        if (rank == 1) {
            if (!closed_argument(head->next, false) || !BoundEncoder(unit_, out_).encode(head->next)) return false;
            if (const Dex* lower = spec->bounds ? spec->bounds->bounds[0] : nullptr) {
                if (!BoundEncoder(unit_, out_).encode(lower)) return false;
                emit(bc::kSubtract);
                constant(1);
                emit(bc::kAdd);
            }
        } else {
            constant(1);
            std::int64_t d = 0;
            for (const Dex* a = head->next; a; ++d) {
                const Dex* lower = spec->bounds ? spec->bounds->bounds[2 * d] : nullptr;
                if (d >= rank || !BoundEncoder(unit_, out_).encode(a)) return false;
                if (!lower) constant(1);
                else if (!BoundEncoder(unit_, out_).encode(lower)) return false;
                emit(bc::kSubtract);
                for (std::int64_t e = 1; e <= d; ++e) {
                    if (!declared_inquiry(*chain[0], *spec, bc::kSize, position, e)) return false;
                    emit(bc::kMultiply);
                }
                emit(bc::kAdd);
                const Dex* last = argument_end(a);
                if (!last) return false;
                if (last->op == kRightParenthesis) break;
                if (last->op != opc::kComma) return false;
                a = last->next;
            }
            if (d + 1 != rank) return false;
        }
        select_by_place();
        return true;
    }

    // An element D%C(i, j) of an INTEGER array component (not POINTER or
    // ALLOCATABLE) through scalar components of a scalar derived-type
    // dummy, all its subscripts given: their words, then the code, the
    // dummy's position, the count, each component's place and the count
    // of subscripts.
    bool component_element(const Dex* node) {
        std::int64_t position = 0;
        std::vector<std::int64_t> places;
        const Dex* head = element_of_component(unit_, node, &position, places);
        if (!head) return false;
        const std::int64_t count = argument_list(head->next);
        if (count != static_cast<std::int64_t>(head->item_count)) return false;
        emit(modfile::bound_code::kComponentElement);
        emit(position);
        emit(static_cast<std::int64_t>(places.size()));
        for (std::int64_t place : places) emit(place);
        emit(count);
        return true;
    }

    // The words of a component chain whose first entry is the dummy, to a
    // scalar INTEGER component (kComponent) or an array one.
    bool component_words(const std::vector<const il::Var*>& chain,
                         std::int64_t code = modfile::bound_code::kComponent, PathEnd end = PathEnd::kInteger) {
        std::int64_t position = 0;
        std::vector<std::int64_t> places;
        if (!component_path(unit_, chain, &position, places, end)) return false;
        emit(code);
        emit(position);
        emit(static_cast<std::int64_t>(places.size()));
        for (std::int64_t place : places) emit(place);
        return true;
    }

    // The words of a component chain whose first entry is a scalar
    // derived-type variable of the module, to a scalar INTEGER component.
    bool variable_component_words(const std::vector<const il::Var*>& chain) {
        if (chain.size() < 2 || dummy_position(unit_, chain.front()) || !scalar_integer(*chain.back())) return false;
        std::vector<std::int64_t> places;
        if (!component_places(chain, places)) return false;
        const std::uint32_t record = variable_record(*chain.front(), VariableForm::kStructure);
        if (!record) return false;
        emit(modfile::bound_code::kVariableComponent);
        emit(record);
        emit(static_cast<std::int64_t>(places.size()));
        for (std::int64_t place : places) emit(place);
        return true;
    }

    // SIZE, LBOUND or UBOUND of a dummy array as a module information file
    // made it (a procedure associated from another module); MAX and MIN of
    // such expressions.
    bool read_inquiry(const decl::BoundInquiry& q) {
        if (q.inquiry == decl::bound_inquiry::kComponent) {
            std::vector<const il::Var*> chain{q.array};
            for (std::int32_t i = 0; i < q.dim; ++i) chain.push_back(static_cast<const il::Var*>(q.arguments[i]));
            return q.array && component_words(chain);
        }
        if (q.inquiry == decl::bound_inquiry::kElement) {
            const std::int64_t position = q.array ? dummy_position(unit_, q.array) : 0;
            if (!position) return false;
            for (std::int32_t i = 0; i < q.dim; ++i)
                if (!BoundEncoder(unit_, out_).encode(static_cast<const Dex*>(q.arguments[i]))) return false;
            emit(modfile::bound_code::kElement);
            emit(position);
            emit(q.dim);
            return true;
        }
        if (q.inquiry == decl::bound_inquiry::kMax || q.inquiry == decl::bound_inquiry::kMin) {
            for (std::int32_t i = 0; i < q.dim; ++i)
                if (!BoundEncoder(unit_, out_).encode(static_cast<const Dex*>(q.arguments[i]))) return false;
            emit(q.inquiry == decl::bound_inquiry::kMax ? modfile::bound_code::kMax : modfile::bound_code::kMin);
            emit(q.dim);
            return true;
        }
        const std::int64_t position = q.array ? dummy_position(unit_, q.array) : 0;
        if (!position || (q.array->flags2 & kVar2Optional)) return false;
        emit(q.inquiry == decl::bound_inquiry::kSize     ? modfile::bound_code::kSize
             : q.inquiry == decl::bound_inquiry::kLbound ? modfile::bound_code::kLbound
                                                         : modfile::bound_code::kUbound);
        emit(position);
        emit(q.dim);
        return true;
    }

    const il::Pud& unit_;
    std::vector<std::int64_t>& out_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    bool ok_ = true;
    bool arrays_;
    bool relation_;
};


// A result dimension whose bounds are expressions of the dummies: mark 6
// with the bounds' words; false when a bound is of another form.
bool bound_expressions(const il::Pud& u, const Dex* lower, const Dex* upper, modfile::Dimension& d) {
    std::vector<std::int64_t> code;
    if (lower && !BoundEncoder(u, code).encode(lower)) return false;
    const std::size_t lower_words = code.size();
    if (!upper || !BoundEncoder(u, code).encode(upper) || code.size() > modfile::kBoundCodeLimit) return false;
    // Array values of the forms the file holds only (the types as its reader
    // checks them).
    if ((lower_words && !modfile::valid_bound_code(code.data(), lower_words, SIZE_MAX)) ||
        !modfile::valid_bound_code(code.data() + lower_words, code.size() - lower_words, SIZE_MAX))
        return false;
    d = {static_cast<std::int64_t>(lower_words), static_cast<std::int64_t>(code.size() - lower_words),
         modfile::kBoundExpressions, std::move(code)};
    return true;
}

// An operand of a length that bounds write and no length item does: its
// bound code as one kBoundOperand item (without the operator after it).
// The value of bound code made of INTEGER constants, + - * and MAX and
// MIN of them (LEN of a CHARACTER constant, `len(sep // sep)`); false for
// other code or a value past INTEGER(8).
bool constant_bound_value(const std::vector<std::int64_t>& code, std::int64_t* value) {
    namespace bc = modfile::bound_code;
    std::vector<std::int64_t> stack;
    for (std::size_t k = 0; k < code.size(); ++k) {
        const std::int64_t w = code[k];
        if (w == bc::kConstant) {
            if (k + 1 >= code.size()) return false;
            stack.push_back(code[++k]);
        } else if (w == bc::kNegate) {
            if (stack.empty() || __builtin_sub_overflow(std::int64_t{0}, stack.back(), &stack.back())) return false;
        } else if (w == bc::kAdd || w == bc::kSubtract || w == bc::kMultiply) {
            if (stack.size() < 2) return false;
            const std::int64_t b = stack.back();
            stack.pop_back();
            std::int64_t& a = stack.back();
            if (w == bc::kAdd ? __builtin_add_overflow(a, b, &a)
                : w == bc::kSubtract ? __builtin_sub_overflow(a, b, &a) : __builtin_mul_overflow(a, b, &a))
                return false;
        } else if (w == bc::kMax || w == bc::kMin) {
            if (k + 1 >= code.size() || code[k + 1] < 2 || static_cast<std::uint64_t>(code[k + 1]) > stack.size())
                return false;
            const auto n = static_cast<std::size_t>(code[++k]);
            const auto first = stack.end() - static_cast<std::ptrdiff_t>(n);
            const std::int64_t r = w == bc::kMax ? *std::max_element(first, stack.end()) : *std::min_element(first, stack.end());
            stack.resize(stack.size() - n);
            stack.push_back(r);
        } else {
            return false;
        }
    }
    if (stack.size() != 1) return false;
    *value = stack.back();
    return true;
}

bool put_bound_operand(const il::Pud& u, const Dex& node, std::vector<std::uint8_t>& out) {
    Dex alone = node;
    alone.op = opc::kEnd;
    alone.next = nullptr;
    std::vector<std::int64_t> code;
    if (!BoundEncoder(u, code).encode(&alone) || code.empty()) return false;
    // Intrinsic references the encoder folded to a constant: that constant.
    if (std::int64_t value = 0; constant_bound_value(code, &value)) {
        out.push_back(item::kConstant);
        put_i64(out, value);
        return true;
    }
    if (code.size() > modfile::kBoundCodeLimit || !holds_intrinsic_references(code.data(), code.size()) ||
        !modfile::valid_bound_code(code.data(), code.size(), SIZE_MAX))
        return false;
    out.push_back(item::kBoundOperand);
    out.push_back(static_cast<std::uint8_t>(code.size()));
    out.push_back(static_cast<std::uint8_t>(code.size() >> 8));
    for (std::int64_t w : code) put_i64(out, w);
    return true;
}

// A CHARACTER result's or dummy's length that is an expression of the
// dummies: its expression in the object's value bytes.
void put_length_of_dummies(const il::Pud& u, const il::Var& v, modfile::Object& o) {
    if (v.type != il::type::kChar || o.type.length >= 0 || !v.descriptor ||
        record_kind(v.descriptor->size) != kExpressionKind || (v.descriptor->flags & kTypeCopyPerEntity))
        return;
    std::vector<std::uint8_t> bytes;
    if (!put_length_level(u, reinterpret_cast<const Dex*>(v.descriptor->size), bytes, 0)) return;
    o.flags |= modfile::entity_flag::kLengthFromDummies;
    o.value = std::move(bytes);
}

// The result of the interface body that names the dummy among the unit's, or null.
const il::Var* body_result(const il::Pud& u, const il::Var& d) {
    for (auto* b = u.info ? static_cast<const il::Pud*>(u.info->interface_bodies) : nullptr; b;
         b = static_cast<const il::Pud*>(static_cast<const void*>(b->link)))
        if (b->result && b->name && d.name.spelling && il::same_spelling(b->name, d.name.spelling)) return b->result;
    return nullptr;
}

// A module procedure's entity: its kind, interface and access.
modfile::Entity procedure_entity(const il::Pud& u, const std::vector<const void*>& types) {
    modfile::Entity e;
    e.kind = modfile::RecordKind::kProcedure;
    e.access = (u.flags & kUnitPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
    e.code = u.unit_kind;
    if (u.result) e.object = object_of(*u.result, types);
    // A result's upper bound that is a scalar INTEGER dummy: the dummy's position.
    if (const auto* spec = u.result && !e.object.dims.empty()
                               ? static_cast<const decl::ArraySpec*>(attributes_of(u.result)->dimension)
                               : nullptr)
        for (std::size_t i = 0; i < e.object.dims.size() && spec->bounds; ++i) {
            modfile::Dimension& d = e.object.dims[i];
            const Dex* upper = spec->bounds->bounds[2 * i + 1];
            const Dex* lower = spec->bounds->bounds[2 * i];
            std::int64_t low = 1;
            if (d.deferred != modfile::kBoundsNotConstant) continue;
            if (!upper || upper->next || upper->form != 0 || record_kind(upper->operand) != il::kind::kVar ||
                (lower && !constant_bound(lower, &low))) {
                bound_expressions(u, lower, upper, d);
                continue;
            }
            const auto* n = static_cast<const il::Var*>(upper->operand);
            std::int64_t position = 1;
            for (const Der* cell = u.dummy_list; cell; cell = cell->next, ++position)
                if (cell->object == n && record_kind(n) == il::kind::kVar && !(n->shape_flags & kShapeArray) &&
                    (n->type == il::type::kI4 || n->type == il::type::kI2 || n->type == il::type::kI1)) {
                    d = {low, position, modfile::kUpperFromDummy};
                    break;
                }
            // No dummy: a module variable, as an expression.
            if (d.deferred == modfile::kBoundsNotConstant) bound_expressions(u, lower, upper, d);
        }
    if (u.result) put_length_of_dummies(u, *u.result, e.object);
    e.object.name = text_of(u.name);
    if (u.unit_kind == 9) e.object.flags |= modfile::entity_flag::kFunction;
    if (u.flags & kUnitElemental) e.object.flags |= modfile::entity_flag::kElemental;
    if (u.unit_attributes & il::pud_attr::kPure) e.object.flags |= modfile::entity_flag::kPure;
    // The file keeps the prefix's mark, not the one the option that makes
    // every procedure recursive gives: users' specification checks read it.
    const auto* o = static_cast<const driver::OptionBlock*>(u.option_block);
    if ((u.frame_flags & il::pud_frame::kRecursive) && !(o && o->recursive))
        e.object.flags |= modfile::entity_flag::kRecursive;
    for (const Der* cell = u.dummy_list; cell; cell = cell->next)
        if (auto* d = static_cast<il::Var*>(cell->object); d && d->kind == il::kind::kVar) {
            e.members.push_back(object_of(*d, types));
            if (!(d->flags2 & kVar2DummyProcedure)) put_length_of_dummies(u, *d, e.members.back());
            if (d->flags2 & kVar2DummyProcedure) {
                modfile::Object& o = e.members.back();
                o.flags |= modfile::entity_flag::kDummyProcedure;
                if (d->flags2 & kVar2DummyFunction) o.flags |= modfile::entity_flag::kFunction;
                // A CHARACTER length not constant is the procedure's own, which
                // only its calls inside compute: to users, of any length.
                if (o.type.code == il::type::kChar && o.type.length < 0)
                    o.flags |= modfile::entity_flag::kAssumedLength;
                // A function of an interface body of assumed-length CHARACTER
                // result: that type, so that a user's call refuses a function
                // of a length it cannot pass (2555).
                if (const il::Var* r = body_result(u, *d);
                    r && r->type == il::type::kChar && r->descriptor &&
                    (r->descriptor->flags & kTypeCopyPerEntity) && !r->descriptor->size) {
                    o.type = type_ref(r->type, r->descriptor, true);
                    o.flags |= modfile::entity_flag::kFunction | modfile::entity_flag::kAssumedLength;
                }
            }
        } else if (!d) {
            // An alternate-return dummy keeps its place among the dummies.
            modfile::Object star;
            star.name = "*";
            star.flags = modfile::entity_flag::kAlternateReturn;
            e.members.push_back(std::move(star));
        }
    // A record too large for the file leaves out its bound and length
    // expressions (its USE then refused).
    if (!modfile::entity_fits(e)) {
        auto drop = [](modfile::Object& o) {
            for (modfile::Dimension& d : o.dims)
                if (d.deferred == modfile::kBoundExpressions) {
                    d = modfile::Dimension{};
                    d.deferred = modfile::kBoundsNotConstant;
                }
            if (o.flags & modfile::entity_flag::kLengthFromDummies) {
                o.flags &= ~modfile::entity_flag::kLengthFromDummies;
                o.value.clear();
            }
        };
        drop(e.object);
        for (modfile::Object& o : e.members) drop(o);
    }
    return e;
}

// An ENTRY point of a module procedure: the unit record its name stands
// for (which has its access) and its procedure seen under the entry's
// name, dummies and result.
struct EntryUnit {
    const il::Pud* descriptor;
    il::Pud view;
};

// A procedure the module contains and its file lists: one taken as a
// subroutine for lack of a header (1313) has no name and is left out.
bool listed_procedure(const il::Pud* u) {
    return u->kind == il::kind::kPud && (u->unit_kind == 8 || u->unit_kind == 9) && u->name;
}

// The ENTRY points of the module's procedures, in source order.
std::vector<EntryUnit> entry_units(const il::Pud& module) {
    std::vector<EntryUnit> out;
    const ScopeTable* table = module.info ? module.info->scope_table : nullptr;
    if (!table) return out;
    for (const il::Pud* u = module.first_child; u; u = next_record(u)) {
        if (!listed_procedure(u)) continue;
        for (const il::Sed* sed = u->entries; sed; sed = reinterpret_cast<const il::Sed*>(sed->link)) {
            const il::Pud* descriptor = nullptr;
            for (const ScopeEntry* head : table->buckets)
                for (const ScopeEntry* entry = head; entry && !descriptor; entry = entry->next)
                    if (record_kind(entry->object) == kReferenceNodeKind) {
                        const auto* n = static_cast<const ReferenceNode*>(entry->object);
                        if (n->procedure_record == sed && record_kind(n->procedure) == il::kind::kPud)
                            descriptor = static_cast<const il::Pud*>(n->procedure);
                    }
            if (!descriptor || !sed->name) continue;
            EntryUnit e{descriptor, *u};
            e.view.name = sed->name;
            e.view.dummy_list = sed->dummies;
            e.view.result = sed->result;
            e.view.flags = static_cast<std::uint8_t>((u->flags & ~kUnitPrivate) | (descriptor->flags & kUnitPrivate));
            out.push_back(e);
        }
    }
    return out;
}

bool in_use_block(const il::Var& v) {
    const auto* b = static_cast<const CommonBlock*>(v.common_block);
    return (v.flags2 & kVar2CommonMember) && b && (b->flags & kCommonUseAssociated);
}

// An old-style "/.../" value list of a component as value bytes: its
// values evaluated and converted to the component's type, a scalar's as a
// named constant's, an array's as runs that fill it. False for a list the
// file cannot hold.
bool value_list_bytes(const il::Var& component, const modfile::Object& o, const ValueItem* values,
                      std::vector<std::uint8_t>* out, bool* runs) {
    std::int64_t elements = 1;
    for (const modfile::Dimension& d : o.dims) {
        if (d.deferred != modfile::kExplicitShape) return false;
        elements *= d.upper < d.lower ? 0 : d.upper - d.lower + 1;
    }
    const std::size_t element = value_size(o.type);
    if (element == 0 || (component.flags2 & (kVar2Pointer | kVar2Allocatable))) return false;
    std::int64_t total = 0;
    std::vector<std::uint8_t> bytes;
    for (const ValueItem* v = values; v; v = v->next) {
        std::int64_t count = 1;
        if (v->repeat && (!integer_constant_value(v->repeat, &count) || count < 1 || count > INT32_MAX)) return false;
        void* value = const_cast<void*>(v->value);
        if (record_kind(value) == kExpressionKind) {
            Dex* next = nullptr;
            void* result = nullptr;
            if (front::evaluate_constant_expression(static_cast<Dex*>(value), &next, &result, nullptr) != 0) return false;
            value = result;
        }
        if (record_kind(value) != il::kind::kCnt) return false;
        value = const_cast<void*>(value_of_type(value, o.type));
        if (record_kind(value) != il::kind::kCnt) return false;
        if (!o.dims.empty())
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(count) >> (8 * i)));
        const std::size_t at = bytes.size();
        if (!constant_bytes(value, &bytes)) return false;
        if (o.type.code == il::type::kChar) bytes.resize(at + element, ' ');
        if (bytes.size() - at != element) return false;
        total += count;
    }
    if (o.dims.empty() ? total != 1 : total != elements) return false;
    out->insert(out->end(), bytes.begin(), bytes.end());
    *runs = !o.dims.empty();
    return true;
}

// A component's default initialization as the scope's initialization
// list holds it: its value bytes (a scalar, or runs of an array constant)
// or NULL(). False for a value the file cannot hold.
bool initial_value(const il::Pud& scope, const il::Var& component, modfile::Object& o) {
    namespace flag = modfile::entity_flag;
    for (auto* item = static_cast<const decl::DataItem*>(scope.info ? scope.info->initializations : nullptr); item;
         item = item->next) {
        if (!item->objects || item->objects->operand != &component) continue;
        const void* value = item->values && !item->values->next && !item->values->repeat ? item->values->value : nullptr;
        if (record_kind(value) == il::kind::kInd) o.flags |= flag::kInitialNull;
        // A structure: its bytes (an array's element value), or an array's runs of them.
        else if (o.type.code == il::type::kStruct) {
            if (structure_constant_bytes(value, &o.value)) o.flags |= flag::kInitialValue;
            else if (o.value.clear(); !o.dims.empty() && structure_array_bytes(value, &o.value))
                o.flags |= flag::kInitialValue | flag::kInitialRuns;
            else return false;
        }
        else if (constant_bytes(value_of_type(value, o.type), &o.value)) {
            o.flags |= flag::kInitialValue;
            // A CHARACTER value takes the component's length: blank-padded or cut.
            if (o.type.code == il::type::kChar && o.type.length >= 0 && o.dims.empty())
                o.value.resize(static_cast<std::size_t>(o.type.length), ' ');
        } else if (array_constant_bytes(value, &o.value, &o.type)) {
            o.flags |= flag::kInitialValue | flag::kInitialRuns;
        } else if (bool runs = false; value_list_bytes(component, o, item->values, &o.value, &runs)) {
            o.flags |= flag::kInitialValue | (runs ? flag::kInitialRuns : 0);
        } else {
            return false;
        }
    }
    return true;
}

// A module procedure made by USE in the module: its host is a module unit of another module.
bool used_procedure(const il::Pud& module, const il::Pud* unit) {
    return unit && unit->parent && unit->parent != &module && unit->parent->unit_kind == 7 &&
           (unit->unit_kind == 8 || unit->unit_kind == 9);
}

// The procedures the module has by USE: those its names stand for and the
// specifics of its generic blocks.
std::vector<const il::Pud*> used_procedures(const il::Pud& module) {
    std::vector<const il::Pud*> out;
    auto add = [&](const il::Pud* unit) {
        if (used_procedure(module, unit) && std::find(out.begin(), out.end(), unit) == out.end()) out.push_back(unit);
    };
    if (const ScopeTable* table = module.info ? module.info->scope_table : nullptr)
        for (const ScopeEntry* head : table->buckets)
            for (const ScopeEntry* entry = head; entry; entry = entry->next)
                if (record_kind(entry->object) == kReferenceNodeKind)
                    add(static_cast<const il::Pud*>(static_cast<const ReferenceNode*>(entry->object)->procedure));
    for (const GenericBlock* g = static_cast<const GenericBlock*>(module.defined_operators); g; g = g->next)
        if (g->kind == kGenericBlockKind)
            for (const Der* cell = g->first; cell; cell = cell->next)
                if (record_kind(cell->object) == il::kind::kPud) add(static_cast<const il::Pud*>(cell->object));
    return out;
}

}  // namespace

modfile::Placement storage_placement(const il::CommonBlock& block, const std::string& name) {
    modfile::Placement p{name, static_cast<std::uint32_t>(block.size), {}};
    for (const CommonMember* c = block.members; c; c = c->next)
        p.offsets.push_back(static_cast<std::uint32_t>(c->offset));
    return p;
}

namespace {

// A variable's place in its COMMON block, which the image lists among its
// storages with the block's whole layout.
// `listed`, when given, holds the names of the image's storages.
void place_in_block(const CommonBlock& b, const il::Var& v, const std::vector<const void*>& types, modfile::Image& m,
                    modfile::Entity& e, std::unordered_set<std::string>* listed = nullptr) {
    e.home = text_of(b.name);
    std::int32_t place = 0;
    for (const CommonMember* c = b.members; c; c = c->next, ++place)
        if (c->symbol == &v) e.storage_index = place;
    if (listed ? listed->insert(e.home).second
               : std::none_of(m.storages.begin(), m.storages.end(),
                              [&](const modfile::Storage& st) { return st.name == e.home; })) {
        modfile::Storage st{e.home, {}};
        // A used module's variables keep their mark: a unit that has them
        // only through this module fills them at its entry as a direct user does.
        for (const CommonMember* c = b.members; c; c = c->next) {
            st.members.push_back(object_of(*c->symbol, types));
            if (c->starts_undefined) st.members.back().flags |= modfile::entity_flag::kStartsUndefined;
        }
        m.storages.push_back(std::move(st));
        // A storage its module placed is passed on placed.
        if (b.flags & kCommonPlacedByModule) m.placements.push_back(storage_placement(b, e.home));
    }
}

// What the module has by USE, under its local names: the variables of the
// used modules' storages (with each storage's whole layout; each one's
// record index in records), or their module procedures. Named constants
// are among the module's variables.
void add_use_associated(const il::Pud& module, const std::vector<const void*>& types, modfile::Image& m,
                        bool variables, std::map<const il::Var*, std::uint32_t>* records = nullptr) {
    const ScopeTable* table = module.info ? module.info->scope_table : nullptr;
    if (!table) return;
    std::unordered_set<std::string> listed;
    for (const modfile::Storage& st : m.storages) listed.insert(st.name);
    for (const ScopeEntry* head : table->buckets)
        for (const ScopeEntry* entry = head; entry; entry = entry->next) {
            if (!entry->name) continue;
            modfile::Entity e;
            if (record_kind(entry->object) == il::kind::kVar) {
                auto* v = static_cast<il::Var*>(entry->object);
                if (!variables || !in_use_block(*v)) continue;
                const auto* b = static_cast<const CommonBlock*>(v->common_block);
                e.kind = modfile::RecordKind::kVariable;
                e.access = is_private_var(*v) ? modfile::Access::kPrivate : modfile::Access::kPublic;
                e.object = object_of(*v, types);
                place_in_block(*b, *v, types, m, e, &listed);
                if (records && e.storage_index >= 0)
                    records->emplace(v, modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size()));
            } else if (record_kind(entry->object) == kReferenceNodeKind) {
                if (variables) continue;
                const auto* unit = static_cast<const il::Pud*>(static_cast<const ReferenceNode*>(entry->object)->procedure);
                if (!unit || !unit->parent || unit->parent == &module || (unit->unit_kind != 8 && unit->unit_kind != 9))
                    continue;
                e = procedure_entity(*unit, types);
                e.home = text_of(unit->parent->name);
                if (!same_name(e.object.name, text_of(entry->name))) e.home_name = e.object.name;
            } else {
                continue;
            }
            e.object.name = text_of(entry->name);
            m.entities.push_back(std::move(e));
        }
}

// The module's EXTERNAL procedures under their local names, typed as the
// module types them, with the procedure's own name when renamed by USE.
void add_externals(const il::Pud& module, const std::vector<const void*>& types, modfile::Image& m) {
    const ScopeTable* table = module.info ? module.info->scope_table : nullptr;
    if (!table) return;
    for (const ScopeEntry* head : table->buckets)
        for (const ScopeEntry* entry = head; entry; entry = entry->next) {
            const ProcedureName* don = entry->name ? external_procedure(*entry) : nullptr;
            if (!don) continue;
            const auto* n = static_cast<const ReferenceNode*>(entry->object);
            modfile::Entity e;
            e.kind = modfile::RecordKind::kProcedure;
            e.code = modfile::kExternalProcedure;
            e.access = (don->flags & kDonPrivate) || (n->var && is_private_var(*n->var)) ? modfile::Access::kPrivate
                                                                                           : modfile::Access::kPublic;
            e.object.name = text_of(entry->name);
            if (!same_name(text_of(don->name), e.object.name)) e.home_name = text_of(don->name);
            if (n->type) e.object.type = type_ref(n->type->type, n->type, false);
            if (const auto at = std::find(types.begin(), types.end(), n->derived_type);
                n->derived_type && at != types.end())
                e.object.type.derived = modfile::first_entity_record + static_cast<std::uint32_t>(at - types.begin());
            if ((n->flags & kRefTyped) || (don->flags & kDonFunction) ||
                (n->var && (n->var->flags3 & kVar3ExplicitType)))
                e.object.flags |= modfile::entity_flag::kFunction;
            m.entities.push_back(std::move(e));
        }
}

// A procedure record of code 0 for an interface body: its dummies and
// result as a module procedure's.
modfile::Entity body_entity(const il::Pud& body, const std::vector<const void*>& types) {
    modfile::Entity e = procedure_entity(body, types);
    e.code = modfile::kExternalProcedure;
    e.object.flags |= modfile::entity_flag::kInterfaceBody;
    if (body.unit_kind == 6) e.object.flags |= modfile::entity_flag::kFunction;
    return e;
}

// The module's interface bodies, of its plain and generic blocks, and those
// it has by USE, as EXTERNAL procedures with their interfaces under their
// local names; the record index of each body.
std::map<const il::Pud*, std::uint32_t> add_interface_bodies(const il::Pud& module,
                                                            const std::vector<const void*>& types,
                                                            modfile::Image& m) {
    std::map<const il::Pud*, std::uint32_t> out;
    auto add = [&](const il::Pud& body, modfile::Entity e) {
        out.emplace(&body, modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size()));
        m.entities.push_back(std::move(e));
    };
    for (auto* b = module.info ? static_cast<const il::Pud*>(module.info->interface_bodies) : nullptr; b;
         b = static_cast<const il::Pud*>(static_cast<const void*>(b->link))) {
        const InterfaceBodyTie* tie = b->interface_tie;
        const auto* block = tie ? static_cast<const GenericBlock*>(tie->interface_block) : nullptr;
        if (b->name && (b->unit_kind == 5 || b->unit_kind == 6) && block && !(block->abstract & kGenericAbstract))
            add(*b, body_entity(*b, types));
    }
    if (const ScopeTable* table = module.info ? module.info->scope_table : nullptr)
        for (const ScopeEntry* head : table->buckets)
            for (const ScopeEntry* entry = head; entry; entry = entry->next) {
                const il::Pud* body = entry->name ? interface_body_of(*entry) : nullptr;
                if (!body || out.count(body)) continue;
                modfile::Entity e = body_entity(*body, types);
                e.object.name = text_of(entry->name);
                if (!same_name(text_of(body->name), e.object.name)) e.home_name = text_of(body->name);
                add(*body, std::move(e));
            }
    // The specifics of the generics it has by USE that are bodies: PRIVATE.
    for (const GenericBlock* g = static_cast<const GenericBlock*>(module.defined_operators); g; g = g->next)
        if (g->kind == kGenericBlockKind && !(g->flags & kGenericPlainBlock))
            for (const Der* cell = g->first; cell; cell = cell->next) {
                const auto* body = static_cast<const il::Pud*>(cell->object);
                if (record_kind(body) != il::kind::kPud || !(body->flags & kUnitInterfaceBody) || !body->name ||
                    (body->unit_kind != 5 && body->unit_kind != 6) || out.count(body))
                    continue;
                modfile::Entity e = body_entity(*body, types);
                e.access = modfile::Access::kPrivate;
                add(*body, std::move(e));
            }
    return out;
}

// Whether the module, or a module it uses directly or through others
// (whose files are found on the search path), uses the named module.
bool uses_module(const modfile::Image& m, const std::string& name, const std::vector<std::string>& dirs,
                 bool keep_case) {
    std::vector<std::string> pending = m.uses;
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string next = pending.back();
        pending.pop_back();
        if (same_name(next, name)) return true;
        if (!seen.insert(next).second) continue;
        const std::string path = modfile::search(dirs, next, keep_case);
        if (path.empty()) continue;
        std::vector<std::string> uses;
        if (modfile::read_uses(path, &uses) == modfile::ReadError::kNone)
            pending.insert(pending.end(), uses.begin(), uses.end());
    }
    return false;
}

// The option record of a module written under these options.
modfile::OptionRecord option_record(const driver::OptionBlock& options) {
    modfile::OptionRecord r{};
    r[0] = static_cast<std::uint8_t>((options.alignc ? 0 : 0x1) | (options.a_U ? 0x2 : 0) | (options.a_c ? 0x4 : 0));
    r[2] = static_cast<std::uint8_t>(options.language_level);
    r[3] = static_cast<std::uint8_t>(options.source_dialect);
    return r;
}

// The options in which the two records differ, as "<here> here, <there> in
// its module information file"; empty when they agree.
std::string option_differences(const modfile::OptionRecord& here, const modfile::OptionRecord& there) {
    std::string mine, theirs;
    for (const auto& [bit, text] : {std::pair{0x1, " -AA"}, std::pair{0x2, " -AU"}, std::pair{0x4, " -Ac"}})
        if ((here[0] & bit) != (there[0] & bit)) ((here[0] & bit) ? mine : theirs) += text;
    auto level = [](const modfile::OptionRecord& r, bool variant) {
        std::string t = variant && r[3] == 'F' ? " -Xf" : " -X";
        return t + static_cast<char>(r[2] ? r[2] : '?');
    };
    if (here[3] != there[3] || here[2] != there[2]) {
        mine += level(here, here[3] != there[3]);
        theirs += level(there, here[3] != there[3]);
    }
    std::string out;
    if (!mine.empty()) out = mine.substr(1) + " here";
    if (!theirs.empty()) out += (out.empty() ? "" : ", ") + theirs.substr(1) + " in its module information file";
    return out;
}

}  // namespace

// The names USE made stand for entities of different modules: the entity
// written under such a name becomes PRIVATE (its record stays for the
// records that name it), and a public kind-9 record keeps the name
// ambiguous for the module's users.
void mark_ambiguous_names(const il::Pud& module, modfile::Image& m) {
    const ScopeTable* table = module.info ? module.info->scope_table : nullptr;
    if (!table) return;
    for (const ScopeEntry* head : table->buckets)
        for (const ScopeEntry* entry = head; entry; entry = entry->next) {
            if (!entry->name || !(entry->flags & kEntryAmbiguous)) continue;
            const std::string name = text_of(entry->name);
            bool visible = false;
            for (modfile::Entity& e : m.entities)
                if (e.access == modfile::Access::kPublic && same_name(e.object.name, name)) {
                    e.access = modfile::Access::kPrivate;
                    visible = true;
                }
            // A name the module's PRIVATE statement hides stays hidden.
            if (!visible && !entry->object) visible = true;
            if (!visible) continue;
            modfile::Entity a;
            a.kind = modfile::RecordKind::kAmbiguous;
            a.object.name = name;
            m.entities.push_back(std::move(a));
        }
}

// Whether a variable of the module's own storage holds no value until a
// unit sets one: no initial value, no storage shared through EQUIVALENCE
// (the layout of such a storage marks its members later).
static bool starts_undefined(const il::Var& v, const CommonBlock& block) {
    if (block.flags & kCommonPlacedByModule) return false;
    return !(v.flags1 & kVar1Initialised) && !(v.flags2 & (kVar2Equivalenced | kVar2NamedConstant));
}

modfile::Image module_image(il::Pud& module, const driver::OptionBlock& options) {
    modfile::Image m;
    m.name = text_of(module.name);
    m.options = option_record(options);
    if (UnitInfo* info = module.info)
        for (auto* r = static_cast<UseRecord*>(info->pending_use); r; r = r->next)
            if (r->module && !r->intrinsic) m.uses.push_back(text_of(r->module->name));

    // Types first, so that entities can name them by record index: those
    // the scope names, then those its entities reach without a name.
    std::vector<const void*> types;
    std::vector<const DerivedTypeDef*> enumerations;  // written after the types, named by no record
    const std::size_t first_type = m.entities.size();
    std::set<const void*> named;
    // The scope's names of each type (a type the USE statements name twice has two).
    std::map<const void*, std::vector<std::string>> type_names;
    if (const ScopeTable* table = module.info ? module.info->scope_table : nullptr)
        for (const ScopeEntry* head : table->buckets)
            for (const ScopeEntry* e = head; e; e = e->next)
                if (record_kind(e->object) == kTypeNameBindingKind)
                    if (const DerivedTypeDef* t = static_cast<const TypeNameBinding*>(e->object)->definition) {
                        if (e->name) type_names[t].push_back(text_of(e->name));
                        if (!named.insert(t).second) continue;
                        if (t->type_flags & kTypeFlagEnumeration) enumerations.push_back(t);
                        else types.push_back(t);
                    }
    auto reach = [&](const il::Var& v) {
        const Attributes* d = attributes_of(&v);
        if (d && record_kind(d->derived_type) == kDerivedTypeKind &&
            std::find(types.begin(), types.end(), d->derived_type) == types.end())
            types.push_back(d->derived_type);
    };
    for (il::Var* v = module.variables; v; v = next_record(v))
        if (v->kind == il::kind::kVar) reach(*v);
    auto reach_interface = [&](const il::Pud* u) {
        if (u->result) reach(*u->result);
        for (const Der* cell = u->dummy_list; cell; cell = cell->next)
            if (auto* d = static_cast<il::Var*>(cell->object); d && d->kind == il::kind::kVar) reach(*d);
    };
    for (il::Pud* u = module.first_child; u; u = next_record(u))
        if (listed_procedure(u)) reach_interface(u);
    const std::vector<EntryUnit> entries = entry_units(module);
    for (const EntryUnit& e : entries) reach_interface(&e.view);
    for (auto* b = module.info ? static_cast<const il::Pud*>(module.info->interface_bodies) : nullptr; b;
         b = static_cast<const il::Pud*>(static_cast<const void*>(b->link)))
        reach_interface(b);
    if (const ScopeTable* table = module.info ? module.info->scope_table : nullptr)
        for (const ScopeEntry* head : table->buckets)
            for (const ScopeEntry* entry = head; entry; entry = entry->next)
                if (const il::Pud* body = interface_body_of(*entry)) reach_interface(body);
    // The procedures the module has by USE: by name or as specifics of its generics.
    for (const il::Pud* u : used_procedures(module)) reach_interface(u);
    for (std::size_t i = 0; i < types.size(); ++i)
        for (il::Var* c = static_cast<const DerivedTypeDef*>(types[i])->first_component; c; c = next_record(c))
            if (c->kind == il::kind::kVar) reach(*c);
    for (const void* p : types) {
        const auto* t = static_cast<const DerivedTypeDef*>(p);
        modfile::Entity e;
        e.kind = modfile::RecordKind::kType;
        e.access = (t->type_flags & kTypeFlagPrivate) || !named.count(t) ? modfile::Access::kPrivate
                                                                          : modfile::Access::kPublic;
        e.object.name = text_of(t->name);
        // A type an earlier USE of the scope reached unnamed has the scope's names only.
        if (const auto names = type_names.find(t);
            names != type_names.end() && !names->second.empty() &&
            std::none_of(names->second.begin(), names->second.end(),
                         [&](const std::string& n) { return same_name(n, e.object.name); }))
            e.object.name = *std::min_element(names->second.begin(), names->second.end());
        // An unnamed nested STRUCTURE: a name no source name can be.
        if (!t->name && t->anonymous)
            e.object.name = t->full_name ? text_of(t->full_name) : "%" + std::to_string(t->anonymous);
        if (t->type_flags & kTypeFlagSequence) e.object.flags |= modfile::entity_flag::kSequence;
        if (t->type_flags & kTypeFlagStructure) e.object.flags |= modfile::entity_flag::kStructure;
        if (t->type_flags & kTypeFlagPrivateStatement) e.object.flags |= modfile::entity_flag::kPrivateComponents;
        if (t->type_flags & (kTypeFlagDefaultInitial | kTypeFlagSlashInitial))
            e.object.flags |= modfile::entity_flag::kDefaultInitialization;
        // A type the module has by USE keeps its home module and its name there.
        if (t->owner && t->owner != &module && t->owner->unit_kind == 7 && !t->owner->parent) {
            e.home = text_of(t->owner->name);
            if (!same_name(text_of(t->full_name), e.object.name)) e.home_name = text_of(t->full_name);
        }
        for (il::Record* r = t->first_component; r; r = r->link) {
            // A UNION or MAP mark, placed among the members written.
            if (r->kind == kBlockMarkerKind) {
                e.specifics.push_back(modfile::block_mark::word(block_mark_code(*reinterpret_cast<BlockMarker*>(r)),
                                                                static_cast<std::uint32_t>(e.members.size())));
                continue;
            }
            auto* c = static_cast<il::Var*>(r);
            if (c->kind != il::kind::kVar || !c->name.spelling) continue;
            e.members.push_back(object_of(*c, types));
            if (!initial_value(module, *c, e.members.back())) e.object.flags |= modfile::entity_flag::kInitialUnwritten;
        }
        if (t->type_flags & kTypeFlagSlashInitial) e.object.flags |= modfile::entity_flag::kInitialUnwritten;
        m.entities.push_back(std::move(e));
    }
    // An ENUM's type: its name and integer type (its enumerators are named constants).
    std::sort(enumerations.begin(), enumerations.end(), [](const DerivedTypeDef* a, const DerivedTypeDef* b) {
        return text_of(a->name) < text_of(b->name);
    });
    for (const DerivedTypeDef* t : enumerations) {
        if (!t->type) continue;
        modfile::Entity e;
        e.kind = modfile::RecordKind::kType;
        e.access = (t->type_flags & kTypeFlagPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object.name = text_of(t->name);
        e.object.flags = modfile::entity_flag::kEnumeration;
        e.object.type = type_ref(static_cast<std::uint8_t>(t->type->type), t->type, false);
        if (t->owner && t->owner != &module && t->owner->unit_kind == 7 && !t->owner->parent) {
            e.home = text_of(t->owner->name);
            if (!same_name(text_of(t->full_name), e.object.name)) e.home_name = text_of(t->full_name);
        }
        m.entities.push_back(std::move(e));
    }
    // A type the module has by USE under more than one name: each further
    // name a copy of its record with the same home, which reads back as the
    // same type.
    for (std::size_t i = 0; i < types.size(); ++i) {
        const auto* t = static_cast<const DerivedTypeDef*>(types[i]);
        const auto names = type_names.find(t);
        const modfile::Entity& written = m.entities[first_type + i];
        if (names == type_names.end() || written.home.empty()) continue;
        std::vector<std::string> further = names->second;
        std::sort(further.begin(), further.end());
        further.erase(std::unique(further.begin(), further.end()), further.end());
        for (const std::string& name : further) {
            if (same_name(name, m.entities[first_type + i].object.name)) continue;
            modfile::Entity e = m.entities[first_type + i];
            e.object.name = name;
            e.home_name = same_name(text_of(t->full_name), name) ? std::string() : text_of(t->full_name);
            m.entities.push_back(std::move(e));
        }
    }

    const CommonBlock* block = nullptr;
    for (const CommonBlock* b = module.common_blocks; b; b = b->next)
        if (b->name == module.name) block = b;
    if (block) m.storage_name = text_of(block->name);
    std::map<const il::Var*, std::uint32_t> own_variables;
    for (il::Var* v = module.variables; v; v = next_record(v)) {
        if (v->kind != il::kind::kVar || !v->name.spelling || in_use_block(*v)) continue;
        // A name that turned out a procedure (an intrinsic of an initial
        // value under IMPLICIT NONE) is no entity of the module.
        if ((v->flags3 & (kVar3Excluded | kVarCalled)) || (v->flags1 & kVar1Excluded)) continue;
        modfile::Entity e;
        e.kind = (v->flags2 & kVar2NamedConstant) ? modfile::RecordKind::kConstant : modfile::RecordKind::kVariable;
        e.access = is_private_var(*v) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object = object_of(*v, types);
        if (e.kind == modfile::RecordKind::kConstant)
            if (const Attributes* d = attributes_of(v); d && d->value && !constant_value_bytes(e.object, d->value->value, &e.value))
                e.value.clear();
        // A member of a COMMON block the module declares lives in that block.
        const auto* common = static_cast<const CommonBlock*>(v->common_block);
        if ((v->flags2 & kVar2CommonMember) && common && common != block) {
            place_in_block(*common, *v, types, m, e);
        } else {
            std::int32_t place = 0;
            for (const CommonMember* c = block ? block->members : nullptr; c; c = c->next, ++place)
                if (c->symbol == v) e.storage_index = place;
            if (e.kind == modfile::RecordKind::kVariable && e.storage_index >= 0 && starts_undefined(*v, *block))
                e.object.flags |= modfile::entity_flag::kStartsUndefined;
        }
        if (e.kind == modfile::RecordKind::kVariable && e.home.empty() && e.storage_index >= 0)
            own_variables[v] = modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size());
        m.entities.push_back(std::move(e));
    }
    // The variables it has by USE, and those of other modules' storages that
    // the procedures' bounds and lengths name without a name in the scope:
    // PRIVATE records of a name no source name can be, so that a user reads
    // the variable but cannot name it.
    add_use_associated(module, types, m, true, &own_variables);
    const std::vector<const il::Pud*> used = used_procedures(module);
    std::vector<const il::Pud*> called_used;
    {
        std::set<const il::Var*> named;
        written_variables() = &own_variables;
        named_variables() = &named;
        // The functions of other modules that bounds and lengths call, and
        // those their own bounds and lengths call.
        std::map<const il::Pud*, std::uint32_t> own_stand_ins;
        for (il::Pud* u = module.first_child; u; u = next_record(u))
            if (listed_procedure(u))
                own_stand_ins.emplace(u, modfile::first_entity_record);
        written_procedures() = &own_stand_ins;
        gathered_functions() = &called_used;
        for (il::Pud* u = module.first_child; u; u = next_record(u))
            if (listed_procedure(u)) procedure_entity(*u, types);
        for (const EntryUnit& e : entries) procedure_entity(e.view, types);
        for (const il::Pud* u : used) procedure_entity(*u, types);
        for (std::size_t i = 0; i < called_used.size(); ++i) procedure_entity(*called_used[i], types);
        gathered_functions() = nullptr;
        written_procedures() = nullptr;
        named_variables() = nullptr;
        written_variables() = nullptr;
        std::vector<const il::Var*> hidden(named.begin(), named.end());
        std::sort(hidden.begin(), hidden.end(), [](const il::Var* a, const il::Var* b) {
            return text_of(a->name.spelling) < text_of(b->name.spelling);
        });
        for (const il::Var* v : hidden) {
            if (!in_use_block(*v)) continue;
            modfile::Entity e;
            e.kind = modfile::RecordKind::kVariable;
            e.access = modfile::Access::kPrivate;
            e.object = object_of(const_cast<il::Var&>(*v), types);
            e.object.name = "%" + e.object.name;
            place_in_block(*static_cast<const CommonBlock*>(v->common_block), *v, types, m, e);
            if (e.storage_index < 0) continue;
            own_variables[v] = modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size());
            m.entities.push_back(std::move(e));
        }
    }

    // The functions of other modules that bounds and lengths call: PRIVATE
    // records with their home, of a name no source name can be.
    std::map<const il::Pud*, std::uint32_t> used_functions;
    for (const il::Pud* f : called_used)
        used_functions.emplace(f, modfile::first_entity_record +
                                      static_cast<std::uint32_t>(m.entities.size() + used_functions.size()));
    written_variables() = &own_variables;
    written_used_functions() = &used_functions;
    const std::map<const il::Pud*, std::uint32_t> no_procedures;
    written_procedures() = &no_procedures;
    for (const il::Pud* f : called_used) {
        modfile::Entity p = procedure_entity(*f, types);
        p.access = modfile::Access::kPrivate;
        p.home = text_of(f->parent->name);
        p.home_name = p.object.name;
        p.object.name = "%" + p.object.name;
        m.entities.push_back(std::move(p));
    }

    // The module's procedures' bounds and lengths may name the variables of its storages.
    std::map<const il::Pud*, std::uint32_t> own_procedures;
    for (il::Pud* u = module.first_child; u; u = next_record(u))
        if (listed_procedure(u))
            own_procedures.emplace(u, modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size() +
                                                                                                own_procedures.size()));
    written_procedures() = &own_procedures;
    std::vector<const il::Pud*> procedures;
    for (il::Pud* u = module.first_child; u; u = next_record(u)) {
        if (!listed_procedure(u)) continue;
        procedures.push_back(u);
        m.entities.push_back(procedure_entity(*u, types));
    }
    for (const EntryUnit& e : entries) {
        procedures.push_back(e.descriptor);
        m.entities.push_back(procedure_entity(e.view, types));
    }
    const auto first_procedure = static_cast<std::uint32_t>(m.entities.size() - procedures.size());
    written_procedures() = nullptr;
    written_variables() = nullptr;
    const std::map<const il::Pud*, std::uint32_t> bodies = add_interface_bodies(module, types, m);
    written_variables() = &own_variables;
    written_procedures() = &no_procedures;

    std::map<const il::Pud*, std::uint32_t> foreign;
    for (const GenericBlock* g = static_cast<const GenericBlock*>(module.defined_operators); g; g = g->next) {
        if (g->kind != kGenericBlockKind || (g->flags & kGenericPlainBlock)) continue;
        modfile::Entity e;
        e.kind = modfile::RecordKind::kGeneric;
        e.access = (g->flags & kGenericPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object.name = text_of(g->name);
        if (g->flags & kGenericAssignment) {
            e.object.flags |= modfile::entity_flag::kAssignment;
        } else if (g->generic_kind == kGenericKindDefinedOperator) {
            e.object.flags |= modfile::entity_flag::kDefinedOperator;
        } else if (!(g->flags & kGenericName)) {
            e.object.flags |= modfile::entity_flag::kOperator;
            e.code = g->generic_kind;
        }
        for (const Der* cell = g->first; cell; cell = cell->next) {
            const auto at = std::find(procedures.begin(), procedures.end(), cell->object);
            if (at != procedures.end()) {
                e.specifics.push_back(modfile::first_entity_record + first_procedure +
                                      static_cast<std::uint32_t>(at - procedures.begin()));
                continue;
            }
            if (const auto body = bodies.find(static_cast<const il::Pud*>(cell->object)); body != bodies.end()) {
                e.specifics.push_back(body->second);
                continue;
            }
            // A specific the module has by USE: a PRIVATE procedure record
            // with its home, written once.
            const auto* unit = static_cast<const il::Pud*>(cell->object);
            if (record_kind(unit) != il::kind::kPud || !used_procedure(module, unit)) continue;
            auto& index = foreign[unit];
            if (!index) {
                modfile::Entity p = procedure_entity(*unit, types);
                p.access = modfile::Access::kPrivate;
                p.home = text_of(unit->parent->name);
                index = modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size());
                m.entities.push_back(std::move(p));
            }
            e.specifics.push_back(index);
        }
        m.entities.push_back(std::move(e));
    }
    add_use_associated(module, types, m, false);
    written_variables() = nullptr;
    written_procedures() = nullptr;
    written_used_functions() = nullptr;
    add_externals(module, types, m);
    // Namelist groups, after every variable they can list.
    for (auto* g = static_cast<const NamelistGroup*>(module.info ? module.info->namelist_groups : nullptr); g;
         g = g->next) {
        modfile::Entity e;
        e.kind = modfile::RecordKind::kNamelist;
        e.access = (g->flags & kNamelistPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object.name = text_of(g->name);
        for (const NamelistMember* n = g->members; n; n = n->next) {
            const std::string name = text_of(n->name);
            const auto at = std::find_if(m.entities.begin(), m.entities.end(), [&](const modfile::Entity& x) {
                return x.kind == modfile::RecordKind::kVariable && same_name(x.object.name, name);
            });
            const auto index = modfile::first_entity_record + static_cast<std::uint32_t>(at - m.entities.begin());
            // A record of that name written for another variable (the
            // module's own one when the group came by USE without it).
            const il::Var* member = n->item ? n->item->entity : nullptr;
            const bool other = at != m.entities.end() && member &&
                               std::any_of(own_variables.begin(), own_variables.end(), [&](const auto& r) {
                                   return r.second == index && r.first != member;
                               });
            if (at != m.entities.end() && !other) {
                e.specifics.push_back(index);
                continue;
            }
            // A variable of another module's storage the module has no
            // record of under the listed name: a PRIVATE record of a name
            // no source name can be.
            modfile::Entity hidden;
            hidden.storage_index = -1;
            if (member && in_use_block(*member)) {
                hidden.access = modfile::Access::kPrivate;
                hidden.object = object_of(const_cast<il::Var&>(*member), types);
                hidden.object.name = "%" + name;
                place_in_block(*static_cast<const CommonBlock*>(member->common_block), *member, types, m, hidden);
            }
            if (hidden.storage_index < 0) {
                e.object.flags |= modfile::entity_flag::kMemberUnwritten;
                continue;
            }
            e.specifics.push_back(modfile::first_entity_record + static_cast<std::uint32_t>(m.entities.size()));
            m.entities.push_back(std::move(hidden));
        }
        m.entities.push_back(std::move(e));
    }
    mark_ambiguous_names(module, m);
    return m;
}

std::set<const il::Var*> interface_variables(il::Pud& module) {
    std::set<const il::Var*> named;
    named_variables() = &named;
    const std::vector<const void*> types;
    for (il::Pud* u = module.first_child; u; u = next_record(u))
        if (listed_procedure(u)) procedure_entity(*u, types);
    for (const EntryUnit& e : entry_units(module)) procedure_entity(e.view, types);
    named_variables() = nullptr;
    return named;
}

std::vector<std::string> module_search_directories() {
    std::vector<std::string> dirs;
    if (!driver::g_context) return {"."};
    const driver::CompilerContext& c = driver::ctx();
    if (c.module_directory) dirs.emplace_back(c.module_directory);
    dirs.emplace_back(".");
    for (const driver::IncludeDirectory* d = c.include_directories; d; d = d->next)
        if (d->text) dirs.emplace_back(d->text, d->length);
    if (c.include_directory) dirs.emplace_back(c.include_directory);
    // A directory that does not exist holds no module and is not named.
    std::erase_if(dirs, [](const std::string& d) { return !platform::directory_exists(d); });
    return dirs;
}

std::vector<std::string> suite_module_directories() {
    const char* dir = driver::g_context ? driver::ctx().include_directory : nullptr;
    if (!dir || !platform::directory_exists(dir)) return {};
    return {dir};
}

// Writes the module unit's file; a module its file cannot hold is 1780, a
// file that cannot be written is a file error on its name.
void Fe1Unit::module_file_write(il::Pud& module) {
    const std::string path = module_file_record(module);
    const modfile::Image image = module_image(module, options_);
    if (!modfile::encode(image) && !nodes.empty()) {
        // At the END statement.
        const StatementNode& n = nodes.back();
        sink_.fe1_message({kModuleTooLarge, &n, n.position.file, n.position.head.line, 0, written_name(module.name)});
        return;
    }
    if (!modfile::write_file(path, image)) driver::report_file_error(path.c_str());
}

std::string Fe1Unit::module_file_record(il::Pud& module) {
    const char* dir = driver::g_context ? driver::ctx().module_directory : nullptr;
    const std::string path = modfile::file_name(dir ? dir : ".", text_of(module.name), options_.a_U != 0);
    static std::list<std::string> named;
    named.push_back(path);
    const_cast<driver::UnitEntry&>(unit_).module_file_name = named.back().c_str();
    return path;
}

// Associates the scope's USE records with their modules: each module's file
// is found and read (a module of this source was written earlier in the
// run) and the ONLY and rename items are checked against its entities.
void Fe1Unit::use_statement() {
    UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr;
    if (!info) return;
    // A refused USE: the unit's messages of lines after the refused USE
    // statements are dropped, each refusal its one message.
    std::int32_t refused = 0;
    struct DropLater {
        std::int32_t& line;
        ~DropLater() {
            driver::UnitEntry* unit = driver::g_context ? driver::ctx().current_unit : nullptr;
            if (line && unit && !unit->use_refused_line) unit->use_refused_line = line;
        }
    } drop_later{refused};
    for (auto* r = static_cast<UseRecord*>(info->pending_use); r; r = r->next) {
        if (r->intrinsic == kIntrinsicServiceRoutines || !r->first_statement) continue;
        const il::Spl* name = r->module ? r->module->name : nullptr;
        const StatementNode* n = r->first_statement;
        auto message = [&](int number, const StatementNode* at, std::string insert, std::string insert2 = {},
                           bool refusal = true) {
            sink_.fe1_message({number, at, at->position.file, at->position.head.line, 0, std::move(insert),
                               std::move(insert2)});
            if (refusal) refused = std::max(refused, static_cast<std::int32_t>(at->position.head.line));
        };
        // A module of this run that had errors left no file to read.
        bool failed = false;
        if (driver::g_context)
            for (const driver::UnitEntry* u = driver::ctx().unit_list; u; u = u->next)
                failed = failed || (u->kind == driver::kModuleUnit && u->name && u->level >= 12 &&
                                    text_of(name) == u->name);
        if (failed) {
            message(kModuleHadErrors, n, written_name(name));
            continue;
        }
        const std::vector<std::string> dirs = r->intrinsic ? suite_module_directories() : module_search_directories();
        const std::string path = modfile::search(dirs, text_of(name), options_.a_U && !r->intrinsic);
        if (path.empty()) {
            // The files looked for, in the order searched.
            std::string searched;
            for (const std::string& d : dirs)
                searched += (searched.empty() ? "" : " or ") +
                            modfile::file_name(d, text_of(name), options_.a_U && !r->intrinsic);
            message(kModuleNotFound, n, written_name(name), searched);
            continue;
        }
        const modfile::ReadResult read = modfile::read_file(path);
        switch (read.error) {
        case modfile::ReadError::kNone: break;
        case modfile::ReadError::kCannotOpen: driver::report_file_error(path.c_str());
        case modfile::ReadError::kTruncated: message(kModuleFileTruncated, n, path); continue;
        case modfile::ReadError::kVersion: message(kModuleFileVersion, n, path); continue;
        case modfile::ReadError::kChecksum: message(kModuleFileChecksum, n, path); continue;
        case modfile::ReadError::kNotModule: message(kNotModuleFile, n, path); continue;
        case modfile::ReadError::kMalformed: message(kModuleFileMalformed, n, path); continue;
        }
        // A file of another module under this module's file name.
        if (!same_name(read.image.name, text_of(name))) {
            message(kNotModuleFile, n, path);
            continue;
        }
        // A module that reaches itself through the modules it uses.
        const il::Pud* top = outermost_unit();
        if (top->unit_kind == 7 && top->name && uses_module(read.image, text_of(top->name), dirs, options_.a_U != 0)) {
            message(kModuleUsesItself, n, written_name(top->name));
            continue;
        }
        // The suite's own module serves every option set.
        if (const std::string d = option_differences(option_record(options_), read.image.options);
            !d.empty() && !r->intrinsic)
            message(kModuleOptionsDiffer, n, written_name(name), d, false);
        bool item_failed = false;
        for (const UseItem* item = r->first_item; item; item = item->next) {
            if (item->item_kind != kUseItemName) {
                // An operator or the assignment: a PUBLIC generic of the module must have it.
                const modfile::Entity* found = nullptr;
                for (const modfile::Entity& e : read.image.entities)
                    if (operator_generic(e) && operator_listed(e, *item) &&
                        (!found || found->access == modfile::Access::kPrivate))
                        found = &e;
                const int number = !found ? kNotModuleEntity
                                   : found->access == modfile::Access::kPrivate ? kPrivateModuleEntity
                                                                                : 0;
                if (number) message(number, item->statement, generic_written(*item), written_name(name));
                item_failed = item_failed || number != 0;
                continue;
            }
            if (!item->name) continue;
            const std::string wanted = text_of(item->name);
            const modfile::Entity* found = nullptr;
            for (const modfile::Entity& e : read.image.entities) {
                const std::uint32_t spec = modfile::entity_flag::kOperator | modfile::entity_flag::kDefinedOperator |
                                           modfile::entity_flag::kAssignment;
                if (e.object.name != wanted || (e.kind == modfile::RecordKind::kGeneric && (e.object.flags & spec)))
                    continue;
                if (!found || found->access == modfile::Access::kPrivate) found = &e;
            }
            if (!found) message(kNotModuleEntity, item->statement, written_name(item->name), written_name(name));
            else if (found->access == modfile::Access::kPrivate)
                message(kPrivateModuleEntity, item->statement, written_name(item->name), written_name(name));
            item_failed = item_failed || !found || found->access == modfile::Access::kPrivate;
        }
        NameRefusal why;
        if (!item_failed && !associate_module(*this, read.image, *r, &why)) {
            if (why.number) message(why.number, n, why.name, written_name(name));
            else message(kModuleNotUsable, n, written_name(name));
        }
    }
}

}  // namespace rzq::scan
