// Intrinsic type declaration statements: attribute lists and entity
// declarations with their suffixes and initializations.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "driver/base/diagnostics.h"
#include "front/decl/service_helpers.h"
#include "front/decl/statement_entities.h"
#include "front/scan/decl_standins.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

// Attribute numbers.
enum : int {
    kNoParameter, kNoAllocatable, kNoDimension, kNoIntent, kNoSave, kNoExternal, kNoIntrinsic, kNoPublic,
    kNoPrivate, kNoOptional, kNoPointer, kNoTarget, kNoValue, kNoAutomatic, kNoStatic, kNoDllExport,
    kNoDllImport, kNoChangeEntry, kNoVolatile, kNoReference, kNoExtensible, kNoExtends, kNoImplements,
    kNoNamespace, kNoPass, kNoNonOverridable, kNoFamily, kNoDelegate, kNoEvent, kNoNopass, kAttributeCount
};

constexpr const char* kSpelling[kAttributeCount] = {
    "PARAMETER", "ALLOCATABLE", "DIMENSION", "INTENT",     "SAVE",      "EXTERNAL",        "INTRINSIC",
    "PUBLIC",    "PRIVATE",     "OPTIONAL",  "POINTER",    "TARGET",    "VALUE",           "AUTOMATIC",
    "STATIC",    "DLLEXPORT",   "DLLIMPORT", "CHANGEENTRY", "VOLATILE", "REFERENCE",       "EXTENSIBLE",
    "EXTENDS",   "IMPLEMENTS",  "NAMESPACE", "PASS",       "NON_OVERRIDABLE", "FAMILY",   "DELEGATE",
    "EVENT",     "NOPASS",
};

// The bit of each attribute in the attribute-set word (INTENT: its first).
constexpr int kBit[kAttributeCount] = {0,  3,  4,  6,  12, 5,  9,  1,  2,  10, 11, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

constexpr std::uint32_t bits(std::initializer_list<int> numbers) {
    std::uint32_t m = 0;
    for (int n : numbers) m |= 1u << n;
    return m;
}

// The attributes each may be combined with (by number); every other pair
// conflicts. DIMENSION's own list leaves DLLIMPORT out of its conflicts:
// the pair is reported from DLLIMPORT's side only.
constexpr std::uint32_t kCombines[kAttributeCount] = {
    bits({kNoDimension, kNoPublic, kNoPrivate}),
    bits({kNoDimension, kNoIntent, kNoSave, kNoPublic, kNoPrivate, kNoOptional, kNoTarget, kNoAutomatic, kNoStatic,
          kNoVolatile, kNoReference, kNoFamily}),
    bits({kNoParameter, kNoAllocatable, kNoIntent, kNoSave, kNoPublic, kNoPrivate, kNoOptional, kNoPointer,
          kNoTarget, kNoAutomatic, kNoStatic, kNoDllExport, kNoDllImport, kNoChangeEntry, kNoVolatile, kNoReference,
          kNoFamily}),
    bits({kNoAllocatable, kNoDimension, kNoOptional, kNoTarget, kNoValue, kNoVolatile, kNoReference}),
    bits({kNoAllocatable, kNoDimension, kNoPublic, kNoPrivate, kNoPointer, kNoTarget, kNoStatic, kNoVolatile}),
    bits({kNoPublic, kNoPrivate, kNoOptional, kNoDllImport, kNoChangeEntry}),
    bits({kNoPublic, kNoPrivate}),
    bits({kNoParameter, kNoAllocatable, kNoDimension, kNoSave, kNoExternal, kNoIntrinsic, kNoPointer, kNoTarget,
          kNoStatic, kNoDllExport, kNoDllImport, kNoChangeEntry, kNoVolatile, kNoExtensible, kNoExtends,
          kNoImplements, kNoNamespace, kNoPass, kNoNonOverridable, kNoDelegate, kNoEvent, kNoNopass}),
    bits({kNoParameter, kNoAllocatable, kNoDimension, kNoSave, kNoExternal, kNoIntrinsic, kNoPointer, kNoTarget,
          kNoStatic, kNoDllExport, kNoDllImport, kNoChangeEntry, kNoVolatile, kNoExtensible, kNoExtends,
          kNoImplements, kNoNamespace, kNoPass, kNoNonOverridable, kNoDelegate, kNoEvent, kNoNopass, kNoFamily}),
    bits({kNoAllocatable, kNoDimension, kNoIntent, kNoExternal, kNoPointer, kNoTarget, kNoVolatile, kNoReference}),
    bits({kNoDimension, kNoSave, kNoPublic, kNoPrivate, kNoOptional, kNoAutomatic, kNoStatic, kNoDllExport,
          kNoChangeEntry, kNoVolatile, kNoReference, kNoFamily, kNoEvent}),
    bits({kNoAllocatable, kNoDimension, kNoIntent, kNoSave, kNoPublic, kNoPrivate, kNoOptional, kNoValue,
          kNoAutomatic, kNoStatic, kNoDllExport, kNoDllImport, kNoChangeEntry, kNoVolatile, kNoReference}),
    bits({kNoIntent, kNoTarget, kNoVolatile}),
    bits({kNoAllocatable, kNoDimension, kNoPointer, kNoTarget, kNoVolatile}),
    bits({kNoAllocatable, kNoDimension, kNoSave, kNoPublic, kNoPrivate, kNoPointer, kNoTarget, kNoVolatile,
          kNoFamily, kNoEvent}),
    bits({kNoDimension, kNoPublic, kNoPrivate, kNoPointer, kNoTarget}),
    bits({kNoExternal, kNoPublic, kNoPrivate, kNoTarget}),
    bits({kNoDimension, kNoExternal, kNoPublic, kNoPrivate, kNoPointer, kNoTarget}),
    bits({kNoAllocatable, kNoDimension, kNoIntent, kNoSave, kNoPublic, kNoPrivate, kNoOptional, kNoPointer,
          kNoTarget, kNoValue, kNoAutomatic, kNoStatic, kNoReference}),
    bits({kNoAllocatable, kNoDimension, kNoIntent, kNoOptional, kNoPointer, kNoTarget, kNoVolatile}),
    bits({kNoPublic, kNoPrivate, kNoImplements, kNoNamespace}),
    bits({kNoPublic, kNoPrivate, kNoImplements, kNoNamespace}),
    bits({kNoPublic, kNoPrivate, kNoExtensible, kNoExtends, kNoNamespace}),
    bits({kNoPublic, kNoPrivate, kNoExtensible, kNoExtends, kNoImplements}),
    bits({kNoPublic, kNoPrivate, kNoNonOverridable, kNoFamily}),
    bits({kNoPublic, kNoPrivate, kNoPass, kNoFamily, kNoNopass}),
    bits({kNoAllocatable, kNoDimension, kNoPrivate, kNoPointer, kNoStatic, kNoPass, kNoNonOverridable, kNoEvent,
          kNoNopass}),
    bits({kNoPublic, kNoPrivate}),
    bits({kNoPublic, kNoPrivate, kNoPointer, kNoStatic, kNoFamily}),
    bits({kNoPublic, kNoPrivate, kNoNonOverridable, kNoFamily}),
};

bool conflicts(int i, int j) { return i != j && !(kCombines[i] & (1u << j)); }

bool procedure_unit(std::uint8_t kind) { return (kind >= 3 && kind <= 6) || kind == 8 || kind == 9; }

std::uint8_t unit_kind(const scan::Fe1Unit& u) { return u.scopes.scope ? u.scopes.scope->unit_kind : 1; }

// Statement codes of the intrinsic type statements: type class and keyword words.
struct TypeStatement {
    std::uint8_t code;
    std::uint8_t type_class;
    int words[3];
};
constexpr TypeStatement kTypeStatements[] = {
    {81, keyword::kInteger, {7, 0, 0}},         {94, keyword::kReal, {4, 0, 0}},
    {64, keyword::kComplex, {7, 0, 0}},         {84, keyword::kLogical, {7, 0, 0}},
    {69, keyword::kDoublePrecision, {6, 9, 0}}, {62, keyword::kCharacter, {9, 0, 0}},
    {105, keyword::kDouble, {6, 0, 0}},         {106, keyword::kDoubleInteger, {6, 7, 0}},
    {107, keyword::kDoublePrecisionComplex, {6, 9, 7}}, {135, keyword::kDoubleComplex, {6, 7, 0}},
    {136, keyword::kByte, {4, 0, 0}},           {230, keyword::kVoid, {4, 0, 0}},
    {128, keyword::kUinteger, {8, 0, 0}},
};

bool punctuation(const scan::Lexer& lx) { return lx.token_class == tok::kNone; }

}  // namespace

const char* spell_attribute(const scan::Fe1Unit& u, int n) {
    if (n < 0 || n >= kAttributeCount) driver::report_fatal_error(101, 1999);
    if (u.options().extension_language) {
        if (n == kNoDllExport) return "DLL_EXPORT";
        if (n == kNoDllImport) return "DLL_IMPORT";
        if (n == kNoChangeEntry) return "ML_EXTERNAL";
    }
    return kSpelling[n];
}

int double_colon_follows(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    int depth = 0, result = 2;
    while (lx.op != opc::kEnd) {
        lx.next_token();
        if (lx.op == opc::kLeftParen || lx.op == opc::kArrayOpen) ++depth;
        else if (lx.op == opc::kRightParen || lx.op == opc::kArrayClose) --depth;
        else if (lx.op == opc::kDoubleColon && depth <= 0) {
            result = 1;
            break;
        }
    }
    lx.suppress = quiet;
    restore(lx, cp);
    return result;
}

int parse_attribute_list(scan::Fe1Unit& u, int mode) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    const std::uint8_t kind = unit_kind(u);
    const bool managed = u.options().managed_target != 0;
    scan::TokenPlace place[kAttributeCount] = {};
    int order[64];
    std::uint32_t given_bits[kAttributeCount] = {};
    int given = 0;
    w.dimension = nullptr;
    auto duplicate = [&](int n) {
        const std::uint32_t mask = n == kNoIntent ? attr::kIntent : 1u << kBit[n];
        return (w.attribute_set & mask) != 0;
    };
    for (;;) {
        lx.next_token();
        const scan::TokenPlace at = current_place(u);
        if (lx.token_class != tok::kName) return report(u, 1334, at), 1;
        if (u.options().a_U == 1) lx.fold_token_case();
        int n = -1;
        for (int k = 0; k < kAttributeCount; ++k)
            if (std::strcmp(lx.token, kSpelling[k]) == 0) n = k;
        if (std::strcmp(lx.token, "DLL_EXPORT") == 0) n = kNoDllExport;
        if (std::strcmp(lx.token, "DLL_IMPORT") == 0) n = kNoDllImport;
        if (std::strcmp(lx.token, "ML_EXTERNAL") == 0) n = kNoChangeEntry;
        if (n < 0 || (n >= kNoReference && !managed)) return report(u, 1334, at), 1;
        const std::string spelled = spell_attribute(u, n);
        if (duplicate(n)) return report(u, 1335, at), 1;
        place[n] = at;
        if (given < 64) order[given++] = n;
        std::uint32_t bit = 1u << kBit[n];
        switch (n) {
        case kNoSave:
            if (kind == 1) report(u, 1321, at);
            break;
        case kNoExternal: case kNoAllocatable:
            if (kind == 2) return report(u, 1172, at, spelled.c_str()), 1;
            break;
        case kNoOptional:
            if (!procedure_unit(kind)) return report(u, 1363, at), 1;
            break;
        case kNoValue:
            if (!procedure_unit(kind)) return report(u, 1062, at), 1;
            break;
        case kNoPublic: case kNoPrivate:
            if (mode == 2 && !managed) return report(u, 1397, at, spelled.c_str()), 1;
            if (kind != 7) return report(u, 1364, at), 1;
            break;
        case kNoStatic:
            if (mode == 2 && !managed) return report(u, 1397, at, spelled.c_str()), 1;
            if (mode != 2 && (kind == 7 || kind == 2)) return report(u, 1614, at), 1;
            break;
        case kNoAutomatic:
            if (kind == 7 || kind == 2) return report(u, 1613, at), 1;
            break;
        case kNoDllExport: case kNoDllImport: case kNoChangeEntry:
            if (managed) report(u, 4008, at, spelled.c_str());
            calling_convention(u, &w.attribute_convention, true);
            if (lx.op == opc::kLeftParen) {
                lx.next_token();
                const bool name = lx.token_class == tok::kName && lx.op == opc::kRightParen;
                if (!name || calling_convention(u, &w.attribute_convention, false)) return report(u, 1104, at), 1;
                lx.next_token();
                if (!punctuation(lx)) return report(u, 1104, at), 1;
            }
            break;
        case kNoIntent: {
            if (!procedure_unit(kind)) return report(u, 1324, at), 1;
            if (lx.op != opc::kLeftParen) return report(u, 1117, delimiter_place(u)), 1;
            lx.next_token();
            if (u.options().a_U == 1) lx.fold_token_case();
            if (lx.token_class == tok::kName && std::strcmp(lx.token, "IN") == 0 && lx.op == opc::kPrimaryFollows) {
                lx.next_token();
                if (u.options().a_U == 1) lx.fold_token_case();
                if (lx.token_class != tok::kName || std::strcmp(lx.token, "OUT") != 0)
                    return report(u, 1403, current_place(u)), 1;
                bit = attr::kIntentInout;
            } else if (lx.token_class == tok::kName && std::strcmp(lx.token, "IN") == 0) {
                bit = attr::kIntentIn;
            } else if (lx.token_class == tok::kName && std::strcmp(lx.token, "OUT") == 0) {
                bit = attr::kIntentOut;
            } else if (lx.token_class == tok::kName && std::strcmp(lx.token, "INOUT") == 0) {
                bit = attr::kIntentInout;
            } else {
                return report(u, 1403, current_place(u)), 1;
            }
            if (lx.op != opc::kRightParen) return report(u, 1118, delimiter_place(u)), 1;
            lx.next_token();
            if (!punctuation(lx)) return report(u, 1116, current_place(u)), 1;
            break;
        }
        case kNoDimension: {
            if (lx.op != opc::kLeftParen) return report(u, 1117, delimiter_place(u)), 1;
            const scan::TokenPlace paren = delimiter_place(u);
            w.dimension = read_array_spec(u, nullptr, paren.line, paren.column);
            if (!w.dimension) return 1;
            w.statement_not_constant = w.not_constant;
            if (lx.op != opc::kRightParen) driver::report_fatal_error(101, 1999);
            lx.next_token();
            if (!punctuation(lx)) return report(u, 1116, current_place(u)), 1;
            break;
        }
        default:
            break;
        }
        // The context table: mode 1 takes the attributes 0-19.
        if (mode == 1 && n > kNoReference) return report(u, 1675, at, spelled.c_str()), 1;
        if (mode == 2 && !(n == kNoAllocatable || n == kNoDimension || n == kNoPublic || n == kNoPrivate ||
                           n == kNoPointer || n == kNoStatic || n == kNoFamily || n == kNoEvent))
            return report(u, 1397, at, spelled.c_str()), 1;
        if (mode == 3 && !(n == kNoPublic || n == kNoPrivate || n == kNoExtensible || n == kNoExtends ||
                           n == kNoImplements || n == kNoNamespace || n == kNoDelegate))
            return report(u, 1676, at, spelled.c_str()), 1;
        w.attribute_set |= bit;
        given_bits[n] = bit;
        if (lx.op == opc::kComma) continue;
        if (lx.op != opc::kDoubleColon) return report(u, 1116, delimiter_place(u)), 1;
        break;
    }
    // Conflicts, each pair once: at the later attribute's position.
    std::uint32_t set = 0;
    for (int k = 0; k < given; ++k) set |= 1u << order[k];
    bool conflict = false;
    for (int k = 0; k < given; ++k) {
        const int i = order[k];
        std::uint32_t hit = 0;
        for (int j = 0; j < kAttributeCount; ++j)
            if ((set & (1u << j)) && conflicts(i, j)) hit |= 1u << j;
        if (!hit) continue;
        set &= ~(1u << i);
        for (int j = 0; j < kAttributeCount; ++j) {
            if (!(hit & (1u << j))) continue;
            const std::string first = spell_attribute(u, i), second = spell_attribute(u, j);
            u.report_at(1638, place[j].line, place[j].column, first.c_str(), second.c_str());
            conflict = true;
        }
    }
    if (!conflict) return 0;
    // The declarations go on without the attributes that conflict with one
    // kept before them. POINTER beside INTENT comes first (the pointer's
    // uses then give no further messages), then the dummy argument
    // attributes (the argument list makes the name a dummy anyway), then
    // PARAMETER (its value stays usable), EXTERNAL and INTRINSIC, then the
    // rest as written.
    std::uint32_t kept = 0;
    auto keep = [&](int n) {
        for (int j = 0; j < kAttributeCount; ++j)
            if ((kept & (1u << j)) && (conflicts(n, j) || conflicts(j, n))) {
                w.attribute_set &= ~given_bits[n];
                if (n == kNoDimension) w.dimension = nullptr;
                return;
            }
        kept |= 1u << n;
    };
    constexpr int kFirst[] = {kNoIntent, kNoOptional, kNoValue, kNoParameter, kNoExternal, kNoIntrinsic};
    if (given_bits[kNoIntent] && given_bits[kNoPointer]) keep(kNoPointer);
    for (int n : kFirst)
        if (given_bits[n]) keep(n);
    for (int k = 0; k < given; ++k)
        if (std::find(std::begin(kFirst), std::end(kFirst), order[k]) == std::end(kFirst)) keep(order[k]);
    return 2;
}

namespace {

// The binding masks of an entity under the statement's attributes.
struct Masks {
    std::uint32_t mask = 0x076E672C;
    scan::LookupRequest words{0x22, 2, 0};
};

Masks binding_masks(std::uint32_t a, std::uint8_t kind) {
    Masks m;
    auto add = [&](std::uint32_t mask, std::uint32_t w1, std::int64_t w2, std::uint32_t w3, bool set2 = false) {
        m.mask |= mask;
        m.words.w1 |= w1;
        if (set2) m.words.w2 = static_cast<std::uint32_t>(w2);
        else m.words.w2 |= static_cast<std::uint32_t>(w2);
        m.words.w3 |= w3;
    };
    if (a & attr::kParameter) {
        m.mask = 0x07FF7FBE;
        m.words = {0xFFE6, 0x1FF, 0x07FE7FFD};
    }
    if (a & (attr::kPublic | attr::kPrivate)) add(0x03023764, 0x1E, 0, 0x400000);
    if (a & attr::kAllocatable) add(0x07FF7FBE, 0x18E2, 0, 0x032FDF31);
    if (a & attr::kDimension) add(0x07FF7FBE, 0xA2, 0x1FF, 0x0221C802, true);
    if (a & attr::kExternal) add(0x076FF7CC, 0x1FF62, 0x174, 0x06EFFF65);
    if (a & attr::kIntent) add(0x077F7FBE, 0x21FA, 0, 0xC22374);
    if (a & attr::kIntrinsic) {
        add(0x07DFF77E, 0x1FFE6, 0x1F6, 0);
        m.words.w3 = 0x07FFFFFF;
    }
    if (a & attr::kOptional) add(0x075F7FA4, 0x21FA, 0x1AF, 0xE22368);
    if (a & attr::kPointer) add(0x07FF7FBE, 0x18E2, 0x1FF, 0x052D1DB5, true);
    if (a & attr::kSave) add(0x07FF7FBE, 0xE6, 0x1FF, 0x046C206C, true);
    if (a & attr::kTarget) add(0x07FF7FBE, 0xE2, 0x1FF, 0xB0, true);
    if (a & attr::kValue) add(0x07FF7FBE, 0x21FA, 0x1FF, 0x04FE237B, true);
    if (a & attr::kAutomatic) add(0x07FF7FBE, 0x21FE, 0, 0x04EE236C);
    if (a & attr::kStatic) add(0x07FF7FBE, 0xFE, 0x1FF, 0x04EC202C, true);
    if (a & attr::kDllExport) add(kind == 2 ? 0x07FD7FA7 : 0x07FD7FE7, 0x7E, 0x1B8, 0x04EF036D);
    if (a & attr::kDllImport) add(kind == 2 ? 0x077DF7E4 : 0x077DF7A4, 0xA6, 0x1E4, 0x04FF237F);
    if (a & attr::kChangeEntry) add(0x077F77E4, 0x100E2, 0x1A0, 0x04EF036D);
    if (a & attr::kVolatile) add(0x07FF7FFE, 0x41C0, 0x1FF, 0, true);
    if (a & attr::kReference) add(0x07FF7FBE, 0x21FA, 0x1FF, 0x04E22370, true);
    return m;
}

// The marks of the attributes on a variable; a message number, or 0.
int apply_attributes(std::uint32_t a, il::Var& v, const scan::ScopeEntry* e) {
    scan::Attributes* d = scan::attributes_of(v);
    const bool pointer = v.flags2 & scan::kVar2Pointer;
    const bool dummy_object = v.storage_class == scan::kStorageDummy && !pointer;
    if (a & attr::kIntent) {
        if (v.flags1 & scan::kVar1Intent) return 1771;
        if ((a & (attr::kIntentOut | attr::kIntentInout)) && ((a & attr::kValue) || (v.flags2 & scan::kVar2Value)))
            return 1649;
        v.flags1 |= (a & attr::kIntentIn) ? scan::kVar1IntentIn : (a & attr::kIntentOut) ? scan::kVar1IntentOut
                                                                                         : scan::kVar1IntentInout;
    }
    if (a & attr::kTarget) {
        if (v.flags1 & scan::kVar1Target) return 1776;
        if (pointer) return 1773;
        if (dummy_object) return 1774;
        v.flags1 |= scan::kVar1Target;
        v.flags |= il::var_flag::kTarget;  // as the TARGET statement: pointers may reach it
    }
    if (a & attr::kAllocatable) {
        if (pointer) return 1773;
        if (dummy_object) return 1774;
        v.flags2 |= scan::kVar2Allocatable;
    }
    if (a & attr::kPointer) {
        if (v.flags1 & scan::kVar1Intent && !(a & attr::kIntent)) return 1771;
        if (pointer) return 1773;
        if (v.flags1 & scan::kVar1Target) return 1776;
        if (v.flags2 & scan::kVar2Allocatable) return 1769;
        if (v.flags1 & scan::kVar1Initialised) return 1786;
        if (v.flags2 & scan::kVar2Value) return 1793;
        v.flags2 |= scan::kVar2Pointer;
    }
    if (a & attr::kSave) {
        if (v.flags3 & scan::kVar3Saved) return 1775;
        if (v.flags2 & scan::kVar2NamedConstant) return 1724;
        if ((v.flags2 & scan::kVar2FunctionResult) || (v.flags3 & scan::kVar3EntryResult)) return 1782;
        if (v.flags2 & scan::kVar2Value) return 1793;
        if (d && (d->size_flags & scan::kSizeAutomatic)) return 1795;
        v.flags3 |= scan::kVar3Saved;
        if (v.storage_class == scan::kStorageDefault) v.storage_class = il::storage_class::kStatic;
    }
    if (a & attr::kOptional) {
        if (v.flags2 & scan::kVar2Optional) return 1772;
        if (v.flags2 & scan::kVar2Value) return 1793;
        v.flags2 |= scan::kVar2Optional;
    }
    if (a & attr::kValue) {
        if (v.flags2 & scan::kVar2Allocatable) return 1769;
        if (v.shape_flags & scan::kShapeArray) return 1770;
        if (v.flags2 & scan::kVar2Optional && !(a & attr::kOptional)) return 1772;
        if (v.flags2 & scan::kVar2Pointer) return 1773;
        if (v.flags3 & scan::kVar3Saved) return 1775;
        if (v.flags1 & scan::kVar1Initialised) return 1786;
        if (v.flags1 & scan::kVar1ByAddress) return 1459;
        if (v.flags2 & scan::kVar2Value) return 1793;
        if (v.flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout)) return 1649;
        v.flags2 |= scan::kVar2Value;
        v.flags1 |= scan::kVar1IntentIn;
    }
    if (a & (attr::kAutomatic | attr::kStatic)) {
        if (v.flags1 & scan::kVar1Dummy) return 1760;
        if (v.flags1 & scan::kVar1Intent) return 1771;
        if (v.flags2 & scan::kVar2Optional) return 1772;
        if ((v.flags2 & scan::kVar2FunctionResult) || (v.flags3 & scan::kVar3EntryResult)) return 1782;
        if (v.flags2 & scan::kVar2Value) return 1793;
        if (d && (d->size_flags & scan::kSizeAutomatic)) return 1795;
        if (d && (d->size_flags & scan::kSizeDeclaredStatic)) return 1796;
        if (a & attr::kAutomatic) {
            if (d) d->size_flags |= scan::kSizeAutomatic;
            if (v.storage_class == scan::kStorageDefault) v.storage_class = il::storage_class::kAuto;
        } else {
            if (d) d->size_flags |= scan::kSizeDeclaredStatic;
            if (v.storage_class == scan::kStorageDefault) v.storage_class = il::storage_class::kStatic;
        }
    }
    if (a & attr::kVolatile) v.flags3 |= scan::kVar3Volatile;
    // The opposite access given before: a PUBLIC statement marks the
    // binding, PRIVATE the entity.
    if (a & attr::kPrivate) {
        if (e && (e->flags & scan::kEntryPassedOver)) return 1762;
        v.flags2 |= scan::kVar2Private;
        if (d) d->access = scan::kAccessPrivate;
    }
    if (a & attr::kPublic) {
        if (v.flags2 & scan::kVar2Private) return 1762;
        if (d) d->access = scan::kAccessPublic;
    }
    return 0;
}

// The initialization after the entity (or a PARAMETER's value); 1 after a message.
int read_initialization(scan::Fe1Unit& u, scan::ScopeEntry* e, il::Var& v, bool double_colon,
                        const scan::TokenPlace& at) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    const std::uint32_t a = w.attribute_set;
    const il::Spl* name = v.name.spelling;
    const std::uint8_t code = lx.op;
    if ((a & attr::kParameter) && code != opc::kAssign) return report(u, 1161, at, name), 1;
    if (code == opc::kAssign || code == opc::kPointsTo) {
        if (!double_colon) return report(u, 1622, at, name), 1;
        if (code == opc::kAssign && (a & attr::kPointer)) return report(u, 1621, at, name), 1;
        const std::uint32_t refused = code == opc::kAssign
            ? attr::kReference | attr::kIntent | attr::kExternal | attr::kOptional | attr::kIntrinsic |
                  attr::kChangeEntry | attr::kValue | attr::kDllImport | attr::kDllExport | attr::kAllocatable
            : attr::kReference | attr::kIntent | attr::kExternal | attr::kOptional | attr::kIntrinsic |
                  attr::kTarget | attr::kValue | attr::kAllocatable | attr::kParameter;
        if (a & refused) return report(u, 1623, at, name), 1;
    } else if (code != opc::kSlash) {
        return 0;
    }
    if (a & attr::kParameter) {
        if (v.flags2 & scan::kVar2LengthNotConstant) {
            scan::Attributes* d = scan::attributes_of(v);
            if (d->size_flags & scan::kSizeLengthFromImplicit)
                evaluate_declared_sizes(u.scopes, &v, nullptr, scan::kSizeNoteLength);
            if (d->size_flags & scan::kSizeBoundsPending) {
                evaluate_declared_sizes(u.scopes, &v, nullptr, scan::kSizeNoteBounds);
                pad_first_dimension(u.scopes, &v);
            }
        }
        if (v.flags3 & scan::kVar3Saved) return report(u, 1775, at, name), 1;
        if (define_named_constant(u, e, &v, at)) return 1;
        if (lx.op != opc::kComma && lx.op != opc::kEnd) return report(u, 1104, delimiter_place(u)), 1;
        return 0;
    }
    scan::ValueItem* values = read_initial_values(u);
    if (!values) return 1;
    if (code == opc::kSlash) {
        lx.next_token();
        if (!punctuation(lx) || (lx.op != opc::kComma && lx.op != opc::kEnd))
            return report(u, 1104, current_place(u)), 1;
    }
    scan::Dex* object = u.make_expression_node(nullptr);
    object->op = opc::kEnd;
    object->operand = &v;
    // An entity's initialization is an item of the unit's DATA list, a
    // component's one of the initialization list.
    const void* owner = scan::attributes_of(v)->owning_type;
    const bool component = owner != nullptr;
    // An initialised component, by "=" or in slashes (a STRUCTURE field's
    // "/value/"): the type has default initialisation.
    if (component)
        static_cast<scan::DerivedTypeDef*>(const_cast<void*>(owner))->type_flags |= scan::kTypeFlagDefaultInitial;
    append_data_item(u, object, values, component ? 1 : 0);
    v.flags1 |= scan::kVar1Initialised;
    if (!component && v.storage_class == scan::kStorageDefault) v.storage_class = il::storage_class::kStatic;
    scan::attributes_of(v)->size_flags |= scan::kSizeDataObject;
    return 0;
}

bool same_type(const il::Ted* a, const il::Ted* b) {
    if (a == b) return true;
    if (!a || !b || a->type != b->type) return false;
    if (a->type != 17) return a->size == b->size;
    std::int64_t x = 0, y = 0;
    return integer_constant_value(a->size, &x) && integer_constant_value(b->size, &y) && x == y &&
           (a->flags & scan::kTypeCopyPerEntity) == (b->flags & scan::kTypeCopyPerEntity);
}

// A component of the open definition named by the current token: made
// (not bound in the scope) with the working type; null after a message.
il::Var* make_component(scan::Fe1Unit& u, scan::TypeNameBinding& b, il::Ted* type, std::uint32_t a,
                        const scan::TokenPlace& at) {
    if (b.open_map && (a & attr::kPointer)) return report(u, 1191, at), nullptr;
    if (b.open_map && (a & attr::kAllocatable)) return report(u, 1645, at), nullptr;
    il::Spl* name = scan::make_name_from_token(u.lexer, declaration_area(u), u.options().a_U != 0);
    for (const il::Record* c = b.definition->first_component; c; c = c->link)
        if (scan::record_kind(c) == il::kind::kVar && il::same_spelling(static_cast<const il::Var*>(c)->name.spelling, name))
            return report(u, 1396, at, name), nullptr;
    u.scopes.pending_type = type;
    il::Var* v = nullptr;
    scan::make_symbol_entry(u.scopes, &v, name, true);
    return v;
}

// Takes the last component off the open definition again.
void drop_last_component(scan::TypeNameBinding& b, il::Var& v) {
    scan::DerivedTypeDef* t = b.definition;
    if (b.tail != &v) return;
    il::Record* previous = nullptr;
    for (il::Record* c = t->first_component; c && c != &v; c = c->link) previous = c;
    if (previous) previous->link = nullptr;
    else t->first_component = nullptr;
    b.tail = static_cast<il::Var*>(previous);
    --t->member_count;
    --t->instance_components;
}

// The shape and length rules of a component; true when the component was
// taken off its definition again (the entity ends).
bool component_rules(scan::Fe1Unit& u, scan::TypeNameBinding& b, il::Var& v, std::uint32_t a,
                     bool bounds_not_constant, const scan::TokenPlace& at) {
    WorkArea& w = work_area(u);
    scan::Attributes* d = scan::attributes_of(v);
    const auto* spec = d ? static_cast<const ArraySpec*>(d->dimension) : nullptr;
    bool wrong_shape = false;
    if (spec && (a & (attr::kPointer | attr::kAllocatable))) wrong_shape = !(spec->shape2 & kShapeDeferred);
    else if (spec) wrong_shape = !(spec->shape2 & kShapeExplicit) || bounds_not_constant;
    else wrong_shape = (a & attr::kAllocatable) != 0;
    if (wrong_shape) {
        report(u, 1376, at, v.name.spelling);
        if (spec) {
            v.shape_flags &= static_cast<decltype(v.shape_flags)>(~scan::kShapeArray);
            d->dimension = nullptr;
            spec = nullptr;
        }
    }
    // The shape the type's layout folds and fills.
    if (spec && spec->bounds && spec->rank <= static_cast<std::uint32_t>(scan::kMaxRank)) {
        auto* shape = declaration_area(u).make<scan::ComponentShape>(0);
        shape->rank = static_cast<std::int16_t>(spec->rank);
        for (std::uint32_t i = 0; i < spec->rank; ++i) {
            shape->lower[i] = spec->bounds->lower(static_cast<int>(i));
            shape->upper[i] = spec->bounds->upper(static_cast<int>(i));
        }
        shape->deferred = (spec->shape2 & kShapeDeferred) != 0;
        d->shape = shape;
    }
    auto constant_length = [](std::uint8_t state) {
        return state == kSelectorNone || state == kSelectorStar || state == kSelectorConstant;
    };
    if (!constant_length(w.selector_state) || !constant_length(w.statement_selector_state)) {
        report(u, 1393, at, v.name.spelling);
        drop_last_component(b, v);
        if (u.lexer.op != opc::kComma && u.lexer.op != opc::kEnd) u.lexer.skip_to_delimiter(3);
        return true;
    }
    return false;
}

}  // namespace

il::Var* parse_entity_declaration(scan::Fe1Unit& u, bool double_colon) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    scan::ScopeContext& c = u.scopes;
    w.selector_state = w.statement_selector_state;
    w.selector_value = w.statement_selector_value;
    w.selector_constant = w.statement_selector_constant;
    w.resolved_type = w.statement_resolved_type;
    il::Ted* type = w.statement_type;
    const std::uint32_t a = w.attribute_set;
    scan::TypeNameBinding* definition = u.open_type_definition();
    il::Var* component = nullptr;
    auto skip = [&]() -> il::Var* {
        if (lx.op != opc::kComma && lx.op != opc::kEnd) lx.skip_to_delimiter(3);
        return component;
    };
    c.pending_derived = w.statement_derived;
    lx.next_token();
    const scan::TokenPlace at = current_place(u);
    if (lx.token_class != tok::kName) {
        report(u, 1110, at);
        return skip();
    }
    scan::ScopeEntry* e = nullptr;
    if (!definition) {
        const Masks m = binding_masks(a, unit_kind(u));
        if (scan::lookup_symbol(c, &e, scan::kLookupLocal, c.scope, scan::symclass::kUnset, m.mask, m.words,
                                scan::kLookupNormal).status != 0 || !e)
            return skip();
    }
    if (type && type->type == 17 && w.selector_state == kSelectorExpression) {
        il::Ted* t = scan::make_type_record(u.types, declaration_area(u), 17, nullptr);
        t->size = type->size;
        type = t;
    } else if (type && type->type == 17 && w.selector_state == kSelectorAssumed) {
        il::Ted* t = scan::make_type_record(u.types, declaration_area(u), 17, nullptr);
        t->flags |= scan::kTypeCopyPerEntity;
        type = t;
    }
    il::Var* v = nullptr;
    bool typed_before = false;
    il::Ted* earlier = nullptr;
    if (definition) {
        v = component = make_component(u, *definition, type, a, at);
        if (!v) return skip();
    } else {
        v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
        if (e->object && !v) {
            // Procedure names and statement functions take the type only.
            if (scan::record_kind(e->object) == scan::kReferenceNodeKind && type) {
                auto* node = static_cast<scan::ReferenceNode*>(e->object);
                // The name of the function being compiled, whose RESULT clause
                // names the entity the type belongs to.
                if (node->procedure && node->procedure == c.scope) {
                    report(u, 1712, at, e->name);
                    return skip();
                }
                node->type = type;
                node->flags |= scan::kRefTyped;
                if (auto* don = static_cast<scan::ProcedureName*>(node->procedure_reference)) don->type = type;
                // A dummy procedure is called through its variable: it takes the type too.
                if (il::Var* dummy = node->var; dummy && (dummy->flags1 & scan::kVar1Dummy) &&
                                                !(dummy->flags3 & scan::kVar3ExplicitType)) {
                    c.pending_type = type;
                    scan::make_symbol_entry(c, &dummy, dummy->name.spelling, false);
                    dummy->flags3 |= scan::kVar3ExplicitType;
                }
            }
            if (lx.op == opc::kLeftParen) {
                report(u, 1719, at, e->name);
                return skip();
            }
            return skip();
        }
        if (!v) {
            c.pending_type = type;
            scan::make_symbol_entry(c, &v, e->name, false);
            e->object = v;
            e->symbol_class = scan::symclass::kDataEntity;
        } else {
            // A name only used so far (a PUBLIC statement is no use).
            const bool used_only = !(v->shape_flags & scan::kShapeArray) && !(v->flags3 & scan::kVar3ExplicitType) &&
                                   !(v->flags2 & (scan::kVar2Private | scan::kVar2Pointer)) &&
                                   !(e->flags & scan::kEntryPassedOver);
            if ((a & attr::kParameter) && used_only) {
                report(u, 1723, at, v->name.spelling);
                return skip();
            }
            if ((v->flags1 & scan::kVar1Dummy) && (a & (attr::kParameter | attr::kSave | attr::kDllExport))) {
                report(u, 1760, at, v->name.spelling);
                return skip();
            }
            if ((v->flags2 & scan::kVar2NamedConstant) && (a & ~(attr::kPublic | attr::kPrivate | attr::kVolatile))) {
                report(u, 1724, at, v->name.spelling);
                return skip();
            }
            typed_before = (v->flags3 & scan::kVar3ExplicitType) != 0;
            earlier = v->descriptor;
            if (!typed_before) {
                c.pending_type = type;
                scan::make_symbol_entry(c, &v, v->name.spelling, false);
            }
        }
    }
    v->flags3 |= scan::kVar3ExplicitType;
    // SAVE after a THREADPRIVATE directive: the block it joined is static.
    std::uint32_t applied = a;
    if ((a & attr::kSave) && !(v->flags2 & scan::kVar2NamedConstant) && u.omp_threadprivate_saved(v))
        applied &= ~attr::kSave;
    if (const int number = apply_attributes(applied, *v, e)) {
        report(u, number, at, v->name.spelling);
        return skip();
    }
    // PUBLIC on the statement keeps the entity out of a PRIVATE default.
    if ((a & attr::kPublic) && !definition) e->flags |= scan::kEntryPassedOver;
    if (component) {
        u.add_component(*v);
        if (definition->open_map) v->flags2 |= scan::kVar2Equivalenced;
    }
    bool bounds_not_constant = false;
    il::Ted* own = type;
    bool star_seen = false, own_spec = false;
    const bool character = w.type_class == keyword::kCharacter;
    while (lx.op == opc::kStar || lx.op == opc::kLeftParen) {
        if (lx.op == opc::kStar) {
            if (star_seen) break;
            star_seen = true;
            if (!character && u.options().f95_standard_level == 4) report(u, 3101, delimiter_place(u));
            const Checkpoint cp = save(lx);
            lx.next_token();
            if (lx.token_class == tok::kInteger) {
                restore(lx, cp);
            } else if (!(punctuation(lx) && lx.op == opc::kLeftParen)) {
                report(u, 1117, current_place(u));
                return skip();
            }
            const std::uint8_t was = lx.token_class;
            if (was == tok::kInteger) lx.op = opc::kStar;
            parse_type_selector(u);
            if (w.selector_state == kSelectorError) return skip();
            if (w.selector_state == kSelectorExpression && !character) {
                report(u, 1326, scan::TokenPlace{nullptr, 0});
                return skip();
            }
            il::Ted* t = nullptr;
            if (make_declared_type(u, &t, false, at.line, at.column)) return skip();
            own = t;
            if (!typed_before) {
                v->descriptor = t;
                v->type = t ? t->type : v->type;
            }
            if (w.selector_state == kSelectorStar) {
                if (lx.op == opc::kPrimaryFollows || lx.op == opc::kDoubleColon) {
                    report(u, 1104, delimiter_place(u));
                    return skip();
                }
            } else {
                lx.next_token();
                if (!punctuation(lx)) {
                    report(u, 1104, current_place(u));
                    return skip();
                }
            }
            continue;
        }
        // An array specification; a named constant's shape is its definition's.
        if ((v->shape_flags & scan::kShapeArray) && !(a & attr::kDimension)) {
            report(u, 1770, at, v->name.spelling);
            return skip();
        }
        if (!component && (v->flags2 & scan::kVar2NamedConstant)) {
            report(u, 1724, at, v->name.spelling);
            return skip();
        }
        if (!component && u.called_as_function(*v)) {
            report(u, 1733, at, v->name.spelling);
            return skip();
        }
        const scan::TokenPlace paren = delimiter_place(u);
        ArraySpec* spec = read_array_spec(u, v, paren.line, paren.column);
        if (!spec) return skip();
        bounds_not_constant = w.not_constant;
        if (component) {
            w.not_constant = false;
        } else if (w.not_constant || (spec->shape & kShapeAssumedSize) || (spec->shape2 & kShapeDeferred) ||
            (spec->shape & kShapeAssumedShape)) {
            scan::note_nonconstant_size(declaration_area(u), *c.info, *v, scan::kSizeNoteBounds, false,
                                        u.current() ? u.current()->node : nullptr);
            if (!(v->flags1 & scan::kVar1Dummy) && w.not_constant) {
                scan::attributes_of(v)->size_flags |= scan::kSizeBoundsPending;
                v->flags2 |= scan::kVar2LengthNotConstant;
            }
        }
        if (!component && (a & attr::kAllocatable) && !(spec->shape2 & kShapeDeferred)) {
            report(u, 1165, at, v->name.spelling);
            return skip();
        }
        v->shape_flags |= scan::kShapeArray;
        scan::attributes_of(v)->dimension = spec;
        own_spec = true;
        pad_first_dimension(c, v);
        lx.next_token();
        if (!punctuation(lx)) {
            report(u, 1104, current_place(u));
            return skip();
        }
    }
    if ((a & attr::kDimension) && !own_spec) {
        // The statement's specification.
        if (v->shape_flags & scan::kShapeArray) {
            report(u, 1770, at, v->name.spelling);
            return skip();
        }
        if (!component && u.called_as_function(*v)) {
            report(u, 1733, at, v->name.spelling);
            return skip();
        }
        v->shape_flags |= scan::kShapeArray;
        scan::attributes_of(v)->dimension = copy_array_spec(u, *w.dimension);
        bounds_not_constant = w.statement_not_constant;
        if (w.statement_not_constant && !component)
            scan::note_nonconstant_size(declaration_area(u), *c.info, *v, scan::kSizeNoteBounds, false,
                                        u.current() ? u.current()->node : nullptr);
    }
    if (!component && (a & (attr::kPointer | attr::kAllocatable)) && scan::attributes_of(v)->dimension &&
        (static_cast<const ArraySpec*>(scan::attributes_of(v)->dimension)->shape2 & kShapeExplicit)) {
        report(u, 1345, at, v->name.spelling);
        return skip();
    }
    if (component && component_rules(u, *definition, *v, a, bounds_not_constant, at)) return nullptr;
    if (character && !component && w.selector_state == kSelectorExpression && !(v->flags1 & scan::kVar1Dummy)) {
        scan::note_nonconstant_size(declaration_area(u), *c.info, *v, scan::kSizeNoteLength, false,
                                    u.current() ? u.current()->node : nullptr);
        scan::attributes_of(v)->size_flags |= scan::kSizeLengthFromImplicit;
        v->flags2 |= scan::kVar2LengthNotConstant;
    }
    if (typed_before) {
        if (!same_type(earlier, own)) {
            report(u, 1056, at, v->name.spelling);
            return skip();
        }
        report(u, 1061, at, v->name.spelling);
    }
    if (read_initialization(u, e, *v, double_colon, at)) return skip();
    if (lx.op != opc::kComma && lx.op != opc::kEnd) {
        report(u, 1104, delimiter_place(u));
        return skip();
    }
    if (!component) note_declaring_statement(u, *v);
    if (!component && e && (a & attr::kExternal)) make_external_variable(u, *e, *v, scan::kDonExternal);
    if (!component && e && (a & attr::kIntrinsic)) {
        const std::uint8_t former_role = e->symbol_class;
        make_intrinsic_variable(u, *e, *v);
        take_intrinsic_role(*e, former_role);
    }
    return v;
}

void fe1_intrinsic_type_declaration(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    const std::uint8_t code = u.current() && u.current()->node ? u.current()->node->code : 0;
    const TypeStatement* s = nullptr;
    for (const TypeStatement& t : kTypeStatements)
        if (t.code == code) s = &t;
    if (!s) driver::report_fatal_error(101, 1999);
    lx.read_keyword_text(s->words[0]);
    const scan::TokenPlace at = current_place(u);
    for (int k = 1; k < 3; ++k)
        if (s->words[k]) lx.read_keyword_text(s->words[k]);
    if (u.options().f95_standard_level == 4 && (code == 135 || code == 136 || code == 230 || code == 128))
        report(u, 3118, at);
    w.attribute_set = 0;
    w.dimension = nullptr;
    w.statement_not_constant = false;
    w.type_class = s->type_class;
    w.selector_state = kSelectorNone;
    w.selector_value = 0;
    w.selector_constant = nullptr;
    const Checkpoint after_keyword = save(lx);
    const bool character = s->type_class == keyword::kCharacter;
    // "(5, 1)" after CHARACTER is a length and a kind, no complex constant.
    const bool complex_allowed = !lx.sw.no_complex;
    if (character) lx.sw.no_complex = true;
    lx.next_token();
    lx.sw.no_complex = !complex_allowed;
    const bool first_punctuation = punctuation(lx);
    const std::uint8_t first_op = lx.op;
    if (first_punctuation && first_op == opc::kStar) {
        if (!character && u.options().f95_standard_level == 4) report(u, 3101, current_place(u));
        if (character && u.options().f95_obsolescent_check) report(u, 3910, current_place(u));
        const Checkpoint cp = save(lx);
        // A look at what follows '*' (8 D1 is no real constant here) says nothing.
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        lx.suppress = quiet;
        if (!(punctuation(lx) && lx.op == opc::kLeftParen)) {
            restore(lx, cp);
            lx.op = opc::kStar;
        }
        parse_type_selector(u);
        if (w.selector_state == kSelectorError) return;
    } else if (first_punctuation && first_op == opc::kLeftParen && character) {
        if (character_selector_list(u)) return;
    } else if (first_punctuation && first_op == opc::kLeftParen) {
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (u.options().a_U == 1) lx.fold_token_case();
        if (!token_is(lx, "KIND", opc::kAssign)) {
            restore(lx, cp);
            lx.op = opc::kAssign;
        }
        parse_type_selector(u);
        if (w.selector_state == kSelectorError) return;
    }
    il::Ted* pending = nullptr;
    if (make_declared_type(u, &pending, true, at.line, at.column)) return;
    bool attributes = false, double_colon = false;
    if (w.selector_state == kSelectorNone) {
        if (first_punctuation && first_op == opc::kDoubleColon) {
            double_colon = true;
        } else if (first_punctuation && first_op == opc::kComma && double_colon_follows(u) == 1) {
            attributes = double_colon = true;
        } else {
            restore(lx, after_keyword);
        }
    } else if (w.selector_state == kSelectorStar && lx.token_class != tok::kNone) {
        if (lx.op == opc::kComma && double_colon_follows(u) == 1) attributes = double_colon = true;
        else if (lx.op == opc::kDoubleColon) double_colon = true;
        else if (lx.op == opc::kEnd) return report(u, 1110, current_place(u));
        else if (lx.op != opc::kPrimaryFollows) return report(u, 1104, delimiter_place(u));
    } else {
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (punctuation(lx) && lx.op == opc::kDoubleColon) double_colon = true;
        else if (punctuation(lx) && lx.op == opc::kComma && double_colon_follows(u) == 1)
            attributes = double_colon = true;
        else restore(lx, cp);
    }
    w.statement_type = pending;
    w.statement_selector_state = w.selector_state;
    w.statement_selector_value = w.selector_value;
    w.statement_selector_constant = w.selector_constant;
    w.statement_resolved_type = w.resolved_type;
    if (attributes && parse_attribute_list(u, u.scopes.state.open_derived_type ? 2 : 1) == 1) {
        w.attribute_set = 0;
        return;
    }
    // A comma right after the type (attributes without "::") gets its
    // message at the first entity, and the statement is read no further.
    bool leading_comma = false;
    if (!double_colon) {
        const Checkpoint cp = save(lx);
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        lx.suppress = quiet;
        leading_comma = lx.token_class == tok::kNone && lx.op == opc::kComma;
        restore(lx, cp);
    }
    for (;;) {
        const int before = lx.position();
        parse_entity_declaration(u, double_colon);
        if (leading_comma || lx.op != opc::kComma || lx.position() == before) break;
    }
    w.attribute_set = 0;
    w.statement_type = nullptr;
    u.scopes.pending_type = nullptr;
}

}  // namespace rzq::decl
