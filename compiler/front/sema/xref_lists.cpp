#include "front/sema/xref_lists.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/listing.h"
#include "front/const/data_designators.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/scan/fe1.h"
#include "front/scan/type_layout.h"
#include "front/sema/fe2.h"
#include "front/sema/procedure_interfaces.h"

namespace rzq::sema {

namespace {

using front::CrossReference;
namespace usage = front::xref_usage;

constexpr int kClassCount = 29;
constexpr std::uint8_t kStatementNodeKind = 64;

// Row: the entry's class; column: the new reference's class. 1 and 9 use
// the entry, 2 uses it with the new class, 3 goes on to the next entry,
// 4 decides by the dummy-argument marks, 0 is a combination the classes
// rule out.
constexpr std::uint8_t kMerge[kClassCount][kClassCount] = {
    {1, 2, 2, 2, 2, 4, 2, 0, 3, 2, 2, 0, 2, 2, 0, 0, 2, 3, 0, 3, 2, 2, 0, 0, 0, 3, 2, 2, 0},
    {1, 1, 2, 9, 9, 4, 9, 9, 3, 9, 3, 9, 9, 3, 9, 9, 9, 3, 9, 3, 3, 9, 9, 9, 9, 3, 9, 9, 9},
    {1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 3, 9, 3, 9, 9, 9, 9, 9, 3, 9, 9, 9},
    {1, 9, 9, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 3, 9, 3, 9, 9, 9, 9, 9, 3, 9, 9, 9},
    {1, 9, 9, 9, 1, 9, 1, 9, 9, 9, 9, 9, 9, 3, 9, 9, 9, 3, 9, 3, 1, 9, 9, 9, 9, 3, 1, 9, 9},
    {4, 4, 9, 9, 9, 1, 1, 9, 9, 9, 9, 9, 2, 3, 9, 9, 2, 3, 9, 3, 1, 9, 9, 9, 9, 3, 1, 9, 9},
    {1, 9, 9, 9, 2, 2, 1, 2, 2, 9, 9, 0, 2, 3, 0, 0, 0, 3, 0, 3, 1, 9, 0, 0, 0, 3, 1, 0, 0},
    {0, 9, 9, 9, 9, 9, 1, 1, 0, 9, 9, 0, 0, 9, 0, 0, 0, 3, 0, 3, 0, 9, 0, 0, 0, 3, 0, 0, 0},
    {3, 9, 9, 9, 9, 9, 1, 0, 1, 9, 9, 0, 0, 9, 0, 0, 0, 3, 0, 3, 0, 9, 0, 0, 0, 3, 0, 0, 0},
    {1, 9, 9, 9, 9, 9, 9, 9, 9, 1, 9, 9, 9, 3, 9, 9, 9, 3, 9, 3, 1, 9, 9, 9, 9, 3, 9, 1, 9},
    {1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 9, 9, 3, 9, 9, 9, 3, 9, 3, 1, 9, 9, 9, 9, 3, 9, 1, 9},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 1, 0, 3, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 3, 1, 0, 0},
    {1, 9, 9, 9, 9, 1, 1, 0, 0, 9, 9, 0, 1, 3, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 3, 1, 0, 0},
    {1, 3, 9, 9, 3, 3, 3, 9, 9, 3, 3, 3, 3, 1, 9, 9, 9, 3, 9, 3, 9, 9, 9, 9, 9, 3, 3, 3, 9},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 1, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0},
    {1, 9, 9, 9, 9, 9, 0, 0, 1, 9, 9, 0, 0, 9, 0, 0, 1, 3, 0, 3, 0, 9, 0, 0, 0, 3, 0, 0, 0},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 3, 1, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 0, 0, 0, 3, 1, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 3, 0, 0, 3, 3, 0, 1, 3, 3, 3, 0, 0, 3, 0, 3, 0},
    {1, 3, 9, 9, 2, 2, 2, 0, 0, 2, 2, 0, 0, 9, 0, 0, 0, 3, 0, 3, 1, 9, 0, 0, 0, 3, 0, 1, 0},
    {1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 3, 9, 3, 9, 1, 9, 9, 9, 3, 9, 9, 9},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 0, 0, 0, 3, 0, 3, 0, 9, 1, 0, 0, 3, 0, 0, 0},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 9, 0, 1, 0, 3, 0, 0, 0},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 1, 3, 0, 0, 0},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3},
    {1, 9, 9, 9, 2, 2, 2, 2, 2, 9, 9, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 3, 1, 0, 0},
    {1, 9, 9, 9, 9, 9, 0, 0, 0, 2, 2, 0, 0, 3, 0, 0, 0, 3, 0, 3, 2, 9, 0, 0, 0, 3, 0, 1, 0},
    {0, 9, 9, 9, 9, 9, 0, 0, 0, 9, 9, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 1},
};

// Merge marks: each kind of source record contributes to an entry once.
enum : std::uint16_t {
    kFromVar = 0x1, kFromUnit = 0x2, kFromType = 0x4, kFromProcedureName = 0x8, kFromNode = 0x10,
    kFromExternal = 0x20, kFromStatementFunction = 0x40, kFromEntry = 0x80,
};

// Attribute word 1 bits.
namespace attr1 {
inline constexpr std::uint32_t kPublic = 0x1, kPrivate = 0x2, kAllocatable = 0x4, kDimension = 0x8;
inline constexpr std::uint32_t kIntentIn = 0x10, kIntentOut = 0x20, kIntentInout = 0x40, kOptional = 0x80;
inline constexpr std::uint32_t kSave = 0x100, kPointer = 0x200, kTarget = 0x400, kResult = 0x800;
inline constexpr std::uint32_t kCommon = 0x1000, kNamelist = 0x2000, kDummy = 0x4000;
inline constexpr std::uint32_t kOwn = 0x8000, kOutside = 0x10000;
inline constexpr std::uint32_t kEquivalence = 0x20000, kInitialisedOnEntry = 0x40000, kInitialised = 0x80000;
inline constexpr std::uint32_t kDummyStorage = 0x100000, kValue = 0x400000;
inline constexpr std::uint32_t kRecursive = 0x4000000, kPure = 0x8000000;
inline constexpr std::uint32_t kElemental = 0x10000000, kEntry = 0x20000000;
inline constexpr std::uint32_t kExported = 0x40000000, kImported = 0x80000000;
}  // namespace attr1
// Attribute word 2 bits.
inline constexpr std::uint32_t kAttr2Implicit = 0x1, kAttr2Volatile = 0x200;

struct ListedName {
    std::string text;             // as spelled in the source
    std::uint16_t length = 0;     // the name record's length
    const il::Spl* folded = nullptr;
    bool present = false;
};

ListedName listed(const il::Spl* s) {
    if (!s) return {};
    return {xref_spelling(s), s->length, s, true};
}

struct NameEntry {
    ListedName name;
    std::uint8_t cls = 0;
    std::uint8_t type_code = 0;
    const il::Ted* type = nullptr;
    const scan::DerivedTypeDef* definition = nullptr;
    const il::Var* character = nullptr;    // the entity a CHARACTER length is read from
    std::uint32_t attributes1 = 0, attributes2 = 0;
    std::uint16_t marks = 0;
    std::vector<const CrossReference*> references;   // in the order recorded
};

// Label kinds.
inline constexpr std::uint8_t kLabelFormat = 1, kLabelStatement = 2, kLabelMark = 3;

struct LabelEntry {
    std::uint32_t value;
    std::uint8_t kind;
    std::vector<const CrossReference*> references;   // in the order recorded
};

struct UnitNode {
    const il::Pud* unit;
    std::uint8_t cls;
    std::vector<NameEntry> names;
    std::vector<const scan::DerivedTypeDef*> types;
    std::vector<LabelEntry> labels;
};

std::uint8_t unit_class(const il::Pud& u) {
    switch (u.unit_kind) {
        case 1: return 1;
        case 2: return 4;
        case 3: case 4: return 5;
        case 5: case 6: return (u.flags & scan::kUnitInterfaceBody) ? 7 : 2;
        case 7: return 3;
        case 8: case 9: return 6;
        default: driver::report_fatal_error(101, 2801);
    }
}

// A variable's name record; null for a numbered (compiler-made) one.
const il::Spl* var_name(const il::Var& v) {
    return (v.flags & il::var_flag::kNumbered) ? nullptr : v.name.spelling;
}

const il::Var* first_var(const front::Der* d) {
    const void* o = d ? d->object : nullptr;
    return scan::record_kind(o) == il::kind::kVar ? static_cast<const il::Var*>(o) : nullptr;
}

// The name a reference is listed under; absent for a reference that is
// listed under none (blank COMMON, an object of a kind no entry takes).
ListedName referenced_name(const CrossReference& r) {
    const void* o = r.object;
    switch (scan::record_kind(o)) {
        case il::kind::kVar: return listed(var_name(*static_cast<const il::Var*>(o)));
        case front::kDerKind: {
            const il::Var* v = first_var(static_cast<const front::Der*>(o));
            return v ? listed(var_name(*v)) : ListedName{};
        }
        case il::kind::kPud: return listed(static_cast<const il::Pud*>(o)->name);
        case il::kind::kSpl: return listed(static_cast<const il::Spl*>(o));
        case scan::kDerivedTypeKind: return listed(static_cast<const scan::DerivedTypeDef*>(o)->name);
        case scan::kProcedureNameKind: return listed(static_cast<const scan::ProcedureName*>(o)->name);
        case scan::kReferenceNodeKind: return listed(static_cast<const scan::ReferenceNode*>(o)->name);
        case il::kind::kCom: return listed(static_cast<const il::CommonBlock*>(o)->name);
        case il::kind::kNln: return listed(static_cast<const scan::NamelistGroup*>(o)->name);
        case il::kind::kSed: return listed(static_cast<const il::Sed*>(o)->name);
        case il::kind::kErd: return listed(static_cast<const il::ExternalReference*>(o)->name);
        case scan::kStatementFunctionKind: return listed(static_cast<const scan::StatementFunction*>(o)->name);
        case scan::kGenericBlockKind: {
            const auto* b = static_cast<const scan::GenericBlock*>(o);
            if (r.usage != usage::kInterfaceOpe && r.usage != usage::kInterfaceAss) return listed(b->name);
            const std::string shown = generic_written(*b);
            if (shown.empty()) return {};
            ListedName n;
            n.text = "[" + shown + "]";
            n.length = static_cast<std::uint16_t>(n.text.size());
            n.present = true;
            return n;
        }
        default: return {};
    }
}

const scan::DerivedTypeDef* definition_of(const void* d) {
    return scan::record_kind(d) == scan::kDerivedTypeKind ? static_cast<const scan::DerivedTypeDef*>(d) : nullptr;
}

const scan::DerivedTypeDef* var_definition(const il::Var& v) {
    if (const scan::Attributes* a = scan::attributes_of(v))
        if (const scan::DerivedTypeDef* d = definition_of(a->derived_type)) return d;
    return v.descriptor ? definition_of(v.descriptor->size) : nullptr;
}

// The type fields a source supplies: the first code, type record and
// definition that an entry gets stay.
void take_type(NameEntry& e, std::uint8_t code, const il::Ted* type, const scan::DerivedTypeDef* definition) {
    if (!e.type_code) e.type_code = code;
    if (!e.type) e.type = type;
    if (!e.definition) e.definition = definition;
}

bool procedure_unit(const il::Pud& u) {
    return (u.unit_kind >= 3 && u.unit_kind <= 6) || u.unit_kind == 8 || u.unit_kind == 9;
}

// An initialised variable: set again at each entry (a local of a type
// with default initialisation, or one its procedure must set up), or once.
std::uint32_t initialisation_bit(const il::Var& v, const il::Pud& u, bool use_associated) {
    const scan::DerivedTypeDef* d = v.type == il::type::kStruct ? var_definition(v) : nullptr;
    const bool result = (v.flags2 & scan::kVar2FunctionResult) || (v.flags3 & scan::kVar3EntryResult);
    const bool pointer = v.flags2 & scan::kVar2Pointer;
    const bool plain = !(v.flags3 & scan::kVar3Saved) && !pointer && !scan::is_dummy(&v) && !result;
    const bool each_entry = procedure_unit(u) && d && (d->type_flags & scan::kTypeFlagDefaultInitial) &&
                            !use_associated && v.nesting_level == u.nesting_level &&
                            ((v.flags2 & scan::kVar2Allocatable) || (v.flags1 & scan::kVar1IntentOut) ||
                             (!pointer && result) || plain);
    return each_entry ? attr1::kInitialisedOnEntry : attr1::kInitialised;
}

// Whether the unit's own entity list holds the variable.
bool on_unit_list(const il::Var& v, const il::Pud& u) {
    for (const il::Var* w = u.variables; w; w = static_cast<const il::Var*>(w->link))
        if (w == &v) return true;
    return false;
}

void merge_var(NameEntry& e, const il::Var& v, const il::Pud& u) {
    take_type(e, v.type, v.descriptor, v.type == il::type::kStruct ? var_definition(v) : nullptr);
    if (v.type == il::type::kChar && !e.character) e.character = &v;
    std::uint32_t a = 0;
    if (u.unit_kind == 7) a |= (v.flags2 & scan::kVar2Private) ? attr1::kPrivate : attr1::kPublic;
    if (v.flags2 & scan::kVar2Allocatable) a |= attr1::kAllocatable;
    if (v.shape_flags & scan::kShapeArray) a |= attr1::kDimension;
    if (v.flags1 & scan::kVar1IntentIn) a |= attr1::kIntentIn;
    if (v.flags1 & scan::kVar1IntentOut) a |= attr1::kIntentOut;
    if (v.flags1 & scan::kVar1IntentInout) a |= attr1::kIntentInout;
    if (v.flags2 & scan::kVar2Optional) a |= attr1::kOptional;
    if (v.flags3 & scan::kVar3Saved) a |= attr1::kSave;
    if (v.flags2 & scan::kVar2Pointer) a |= attr1::kPointer;
    if (v.flags1 & scan::kVar1Target) a |= attr1::kTarget;
    if ((v.flags2 & scan::kVar2FunctionResult) || (v.flags3 & scan::kVar3EntryResult)) a |= attr1::kResult;
    if (v.flags2 & scan::kVar2CommonMember) a |= attr1::kCommon;
    if (v.flags2 & scan::kVar2NamelistMember) a |= attr1::kNamelist;
    if (scan::is_dummy(&v)) a |= attr1::kDummy;
    if (v.flags2 & scan::kVar2Equivalenced) a |= attr1::kEquivalence;
    if (v.storage_class == scan::kStorageDummy && !(v.flags2 & scan::kVar2Pointer)) a |= attr1::kDummyStorage;
    if (v.flags2 & scan::kVar2Value) a |= attr1::kValue;
    const bool use_associated = v.flags3 & scan::kVar3Excluded;
    if (use_associated) a |= on_unit_list(v, u) ? attr1::kOwn : attr1::kOutside;
    else if (v.nesting_level < u.nesting_level) a |= attr1::kOutside;
    if (v.flags1 & il::kVar1Initialised) a |= initialisation_bit(v, u, use_associated);
    e.attributes1 |= a;
    if (!(v.flags3 & scan::kVar3ExplicitType)) e.attributes2 |= kAttr2Implicit;
    if (v.flags3 & scan::kVar3Volatile) e.attributes2 |= kAttr2Volatile;
}

bool mark(NameEntry& e, std::uint16_t from) {
    if (e.marks & from) return false;
    e.marks |= from;
    return true;
}

void merge_source(NameEntry& e, const CrossReference& r, const il::Pud& u) {
    const void* o = r.object;
    switch (scan::record_kind(o)) {
        case il::kind::kVar:
            if (mark(e, kFromVar)) merge_var(e, *static_cast<const il::Var*>(o), u);
            break;
        case front::kDerKind:
            if (const il::Var* v = first_var(static_cast<const front::Der*>(o)))
                if (mark(e, kFromVar)) merge_var(e, *v, u);
            break;
        case il::kind::kPud: {
            const auto* p = static_cast<const il::Pud*>(o);
            if (e.cls == usage::kModuleProcedure && (p->unit_kind == 8 || p->unit_kind == 9))
                e.cls = p->unit_kind == 8 ? usage::kModuleSub : usage::kModuleFun;
            if (!mark(e, kFromUnit)) break;
            if (p->result) take_type(e, p->result->type, p->result->descriptor, var_definition(*p->result));
            if (p->flags & scan::kUnitElemental) e.attributes1 |= attr1::kElemental;
            if (p->frame_flags & il::pud_frame::kRecursive) e.attributes1 |= attr1::kRecursive;
            if (p->unit_attributes & il::pud_attr::kPure) e.attributes1 |= attr1::kPure;
            e.attributes1 |= (p == &u || p->parent == &u) ? attr1::kOwn : attr1::kOutside;
            if (u.unit_kind == 7 && p != &u)
                e.attributes1 |= (p->flags & scan::kUnitPrivate) ? attr1::kPrivate : attr1::kPublic;
            if (p->linkage & scan::kLinkageExported) e.attributes1 |= attr1::kExported;
            if (p->linkage & scan::kLinkageImported) e.attributes1 |= attr1::kImported;
            break;
        }
        case scan::kDerivedTypeKind: {
            const auto* d = static_cast<const scan::DerivedTypeDef*>(o);
            if (mark(e, kFromType)) take_type(e, il::type::kStruct, d->type, d);
            break;
        }
        case scan::kProcedureNameKind: {
            const auto* n = static_cast<const scan::ProcedureName*>(o);
            if (!mark(e, kFromProcedureName)) break;
            take_type(e, n->type ? n->type->type : 0, n->type, definition_of(n->derived_type));
            if (n->dll & scan::kDllExported) e.attributes1 |= attr1::kExported;
            if (n->dll & scan::kDllImported) e.attributes1 |= attr1::kImported;
            break;
        }
        case scan::kReferenceNodeKind: {
            const auto* n = static_cast<const scan::ReferenceNode*>(o);
            if (mark(e, kFromNode)) take_type(e, n->type ? n->type->type : 0, n->type, definition_of(n->derived_type));
            break;
        }
        case il::kind::kErd: {
            const auto* x = static_cast<const il::ExternalReference*>(o);
            if (!mark(e, kFromExternal)) break;
            take_type(e, x->type_code, x->type, nullptr);
            if (x->marks & il::kErdMarkPure) e.attributes1 |= attr1::kPure;
            break;
        }
        case scan::kStatementFunctionKind: {
            const auto* f = static_cast<const scan::StatementFunction*>(o);
            if (mark(e, kFromStatementFunction)) take_type(e, f->type ? f->type->type : 0, f->type, nullptr);
            break;
        }
        case il::kind::kSed:
            if (mark(e, kFromEntry)) e.attributes1 |= attr1::kEntry;
            break;
        default: break;
    }
}

bool dummy_var(const void* o) {
    return scan::record_kind(o) == il::kind::kVar && scan::is_dummy(static_cast<const il::Var*>(o));
}

// The entry of the name and class in the unit's sorted list, made when
// the merge table leaves none to share.
NameEntry& find_or_insert(std::vector<NameEntry>& list, const ListedName& name, std::uint8_t cls,
                          const CrossReference& r) {
    std::size_t i = 0;
    for (; i < list.size(); ++i) {
        NameEntry& e = list[i];
        const int order = compare_xref_spellings(e.name.text, name.text);
        if (order == 1) break;
        if (order != 2) continue;
        switch (kMerge[e.cls][cls]) {
            case 1: case 9: return e;
            case 2: e.cls = cls; return e;
            case 4:
                if ((e.cls == 0 || e.cls == 1) && (e.attributes1 & attr1::kDummy)) {
                    e.cls = cls;
                    return e;
                }
                if (e.cls == 5 && dummy_var(r.object)) return e;
                continue;
            default: continue;   // 3, and 0: listed apart
        }
    }
    NameEntry fresh;
    fresh.name = name;
    fresh.cls = cls;
    return *list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(fresh));
}

const scan::StatementNode* statement_of(const CrossReference& r) {
    return scan::record_kind(r.statement) == kStatementNodeKind ? static_cast<const scan::StatementNode*>(r.statement)
                                                               : nullptr;
}

// The unit of each statement: the units come host first, so a contained
// unit's statements end up with it.
using StatementOwners = std::unordered_map<const scan::StatementNode*, std::size_t>;

StatementOwners statement_owners(const std::vector<UnitNode>& units) {
    StatementOwners owners;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const il::Pud& u = *units[k].unit;
        for (const scan::StatementNode* s = u.first_statement; s; s = s->next) {
            owners[s] = k;
            if (s == u.last_statement) break;
        }
    }
    return owners;
}

// The unit of the reference's statement; the first unit when none has it.
UnitNode& owner_of(std::vector<UnitNode>& units, const StatementOwners& owners, const CrossReference& r) {
    const auto at = owners.find(statement_of(r));
    return at == owners.end() ? units.front() : units[at->second];
}

// Implicitly typed scalar names of unknown class in a module take the
// class of the module procedure of the same name.
void settle_module_names(UnitNode& n) {
    for (NameEntry& e : n.names) {
        if (e.cls != usage::kUnknown || (e.attributes1 & attr1::kDimension) || !(e.attributes2 & kAttr2Implicit))
            continue;
        for (const il::Pud* c = n.unit->first_child; c; c = static_cast<const il::Pud*>(c->link)) {
            if (!il::same_spelling(c->name, e.name.folded)) continue;
            e.cls = c->unit_kind == 8 ? usage::kModuleSub : c->unit_kind == 9 ? usage::kModuleFun : usage::kModuleProcedure;
            break;
        }
    }
}

// A label's value and kind: a FORMAT's record (FND), the block of a
// branch target (the label of its first statement), a mark (DSN).
bool label_of(const void* o, std::uint32_t& value, std::uint8_t& kind) {
    switch (scan::record_kind(o)) {
        case il::kind::kFnd:
            value = static_cast<const scan::FormatRecord*>(o)->number;
            kind = kLabelFormat;
            return true;
        case scan::kLabelMarkKind:
            value = static_cast<const scan::LabelMark*>(o)->number;
            kind = kLabelMark;
            return true;
        case il::kind::kOud: {
            const auto* item = static_cast<const scan::StatementItem*>(static_cast<const il::Oud*>(o)->first_statement);
            if (!item || !item->statement || !item->statement->label) return false;
            value = item->statement->label;
            kind = kLabelStatement;
            return true;
        }
        default: return false;
    }
}

// Labels in ascending order of value; a mark's entry takes the kind a
// later reference gives.
void add_label(std::vector<LabelEntry>& list, const CrossReference& r) {
    std::uint32_t value = 0;
    std::uint8_t kind = 0;
    if (!label_of(r.object, value, kind)) return;
    std::size_t i = 0;
    while (i < list.size() && list[i].value < value) ++i;
    if (i == list.size() || list[i].value != value)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), LabelEntry{value, kind, {}});
    LabelEntry& e = list[i];
    if (e.kind == kLabelMark) e.kind = kind;
    e.references.insert(e.references.begin(), &r);
}

void insert_type(std::vector<const scan::DerivedTypeDef*>& list, const scan::DerivedTypeDef* d) {
    std::size_t i = 0;
    if (d->name) {
        const std::string text = xref_spelling(d->name);
        while (i < list.size() && list[i]->name && compare_xref_spellings(xref_spelling(list[i]->name), text) != 1) ++i;
    } else {
        while (i < list.size() && (list[i]->name || list[i]->anonymous <= d->anonymous)) ++i;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), d);
}

std::vector<UnitNode> build_lists(const il::Pud* first, const front::CrossReference* references,
                                  const driver::OptionBlock& o) {
    std::vector<UnitNode> units;
    for (const il::Pud* u = first; u; u = next_program_unit(const_cast<il::Pud*>(u), 0))
        units.push_back({u, unit_class(*u), {}, {}, {}});
    if (units.empty()) return units;
    if (o.listing[1] || o.q_x) {
        const StatementOwners owners = statement_owners(units);
        for (const CrossReference* r = references; r; r = r->next) {
            if (r->usage == usage::kStatementLabel) {
                if (o.q_x) add_label(owner_of(units, owners, *r).labels, *r);
                continue;
            }
            if (r->usage >= kClassCount) continue;
            const ListedName name = referenced_name(*r);
            if (!name.present) continue;
            UnitNode& owner = owner_of(units, owners, *r);
            NameEntry& e = find_or_insert(owner.names, name, r->usage, *r);
            merge_source(e, *r, *owner.unit);
            // The list runs newest first: each chain ends up oldest first.
            e.references.insert(e.references.begin(), r);
        }
        for (UnitNode& n : units)
            if (n.cls == 3) settle_module_names(n);
    }
    if (o.listing[3])
        for (UnitNode& n : units)
            for (const scan::DerivedTypeDef* d = n.unit->info ? n.unit->info->derived_types : nullptr; d; d = d->next)
                if ((d->type_flags & scan::kTypeFlagDefinedHere) && !(d->type_flags & scan::kTypeFlagAlias))
                    insert_type(n.types, d);
    return units;
}

void put_name(XrefStream& s, const ListedName& n) {
    std::string text = n.text;
    text.resize(n.length, '\0');
    s.name(text.data(), text.size());
}

void put_spl(XrefStream& s, const il::Spl* name) { put_name(s, listed(name)); }

// CHARACTER length: 4 no type record, 3 assumed, 1 constant (and its
// value), 2 an expression.
void put_character_length(XrefStream& s, const il::Ted* type, const il::Var* v) {
    if (!type) {
        s.byte(4);
        return;
    }
    const std::int64_t length = v ? front::character_length(v) : 0;
    if (length > 0) {
        s.byte(1);
        s.value(length);
    } else {
        s.byte(type->size ? 2 : 3);
    }
}

// The source file's number: 0 for the main source file, else its place in
// the source-file list.
std::uint16_t file_number(const scan::StatementNode* s) {
    const front::FileNameRecord* f = s ? s->position.file : nullptr;
    if (!f || !driver::g_context) return 0;
    std::uint16_t index = 0;
    for (const driver::SourceFileEntry* e = driver::ctx().source_files; e; e = e->next, ++index)
        if (e->name_length == f->length && std::memcmp(e->name, f->text, f->length) == 0) return index;
    return 0;
}

void put_references(XrefStream& s, const std::vector<const CrossReference*>& references) {
    for (const CrossReference* r : references) {
        const scan::StatementNode* at = statement_of(*r);
        s.byte(r->occurrence);
        s.half(file_number(at));
        s.word(static_cast<std::uint32_t>(at ? at->position.head.line : 0));
    }
    s.tag(xref_tag::kReferencesEnd);
}

void put_name_entry(XrefStream& s, const NameEntry& e) {
    s.tag(xref_tag::kName);
    put_name(s, e.name);
    s.byte(e.cls);
    s.byte(e.type_code);
    if (e.type_code == il::type::kStruct) put_spl(s, e.definition ? e.definition->name : nullptr);
    if (e.type_code == il::type::kChar) put_character_length(s, e.type, e.character);
    s.wide(static_cast<std::uint64_t>(e.attributes2) << 32 | e.attributes1);
    put_references(s, e.references);
}

void put_component(XrefStream& s, const il::Var& c) {
    s.tag(xref_tag::kComponent);
    put_spl(s, var_name(c));
    s.byte(c.type);
    if (c.type == il::type::kStruct) {
        const scan::DerivedTypeDef* d = var_definition(c);
        put_spl(s, d ? d->name : nullptr);
    }
    if (c.type == il::type::kChar) put_character_length(s, c.descriptor ? c.descriptor : nullptr, &c);
    std::uint16_t flags = 0;
    if (c.flags2 & scan::kVar2Pointer) flags |= 0x1;
    if (c.shape_flags & scan::kShapeArray) flags |= 0x2;
    if (c.flags1 & scan::kVar1Initialised) {
        const scan::DerivedTypeDef* d = c.type == il::type::kStruct ? var_definition(c) : nullptr;
        flags |= d && (d->type_flags & scan::kTypeFlagDefaultInitial) ? 0x4 : 0x8;
    }
    if (c.flags2 & scan::kVar2Allocatable) flags |= 0x10;
    s.half(flags);
}

void put_type_entry(XrefStream& s, const scan::DerivedTypeDef& d) {
    s.tag(xref_tag::kTypeDefinition);
    put_spl(s, d.name);
    s.word(d.type_flags);
    for (const il::Record* c = d.first_component; c; c = c->link) {
        if (c->kind == scan::kBlockMarkerKind) {
            static constexpr std::uint8_t kTags[] = {0, xref_tag::kUnion, xref_tag::kEndUnion, xref_tag::kMap,
                                                     xref_tag::kEndMap};
            const std::uint8_t code = reinterpret_cast<const scan::BlockMarker*>(c)->code;
            if (code >= 1 && code <= 4) s.tag(kTags[code]);
        } else if (c->kind == il::kind::kVar) {
            put_component(s, *static_cast<const il::Var*>(c));
        }
    }
    s.tag(xref_tag::kTypeEnd);
}

// A bound of the stream's width: its constant, else 0.
std::int64_t bound_value(const scan::Dex* d) {
    if (!d || d->next || d->form != front::dex_form::kOperand || scan::record_kind(d->operand) != il::kind::kCnt)
        return 0;
    return front::integer_value(static_cast<const il::Cnt*>(d->operand));
}

// Bound forms: 0 explicit shape, 1 deferred, 2 assumed shape, 3 assumed size.
void put_bounds(XrefStream& s, const decl::ArraySpec& a) {
    std::uint8_t form = 0;
    if (a.shape2 & decl::kShapeExplicit) form = 0;
    else if (a.shape2 & decl::kShapeDeferred) form = 1;
    else if (a.shape & decl::kShapeAssumedShape) form = 2;
    else if (a.shape & decl::kShapeAssumedSize) form = 3;
    s.half(static_cast<std::uint16_t>(a.rank));
    s.byte(form);
    if (form == 1) return;
    for (std::uint32_t d = 0; d < a.rank && d < decl::kMaxRank; ++d) {
        const scan::Dex* lower = a.bounds ? a.bounds->bounds[2 * d] : nullptr;
        const scan::Dex* upper = a.bounds ? a.bounds->bounds[2 * d + 1] : nullptr;
        s.value(bound_value(lower));
        if (form == 0 || (form == 3 && upper)) s.value(bound_value(upper));
    }
}

void put_type_description(XrefStream& s, const scan::DerivedTypeDef& d) {
    s.tag(xref_tag::kTypeDescription);
    put_spl(s, d.full_name);
    put_spl(s, d.name);
    if (!d.name) s.half(static_cast<std::uint16_t>(d.anonymous));
    s.word(d.type_flags);
    s.half(static_cast<std::uint16_t>(d.type ? d.type->alignment : 0));
    // The size in bytes once the type is laid out; -1 when it is not known.
    const il::Record* size = d.type ? d.type->size : nullptr;
    std::int64_t bytes = d.type && d.type->size_bytes ? d.type->size_bytes : -1;
    if (size && size->kind == il::kind::kCnt) bytes = front::integer_value(static_cast<const il::Cnt*>(size));
    s.word(static_cast<std::uint32_t>(bytes));
    s.tag(xref_tag::kTypeDescriptionEnd);
}

inline constexpr std::uint32_t kEntityDimension = 0x8;

// Tag 23: name, storage class, type, CHARACTER length, the attribute words
// A, B and C, and an array's rank, bound form and bounds.
void put_entity(XrefStream& s, const il::Var& v) {
    s.tag(xref_tag::kEntity);
    put_spl(s, var_name(v));
    s.byte(v.storage_class);
    s.byte(v.type);
    if (v.type == il::type::kChar || v.type == il::type::kNchar) put_character_length(s, v.descriptor, &v);
    // Word A carries the DIMENSION mark in its bit 3.
    const bool array = v.shape_flags & scan::kShapeArray;
    s.word((v.flags1 & ~kEntityDimension) | (array ? kEntityDimension : 0));
    s.word(v.flags2);
    s.word(v.flags3);
    if (!array) return;
    const scan::Attributes* a = scan::attributes_of(v);
    const auto* spec = a ? static_cast<const decl::ArraySpec*>(a->dimension) : nullptr;
    if (spec) put_bounds(s, *spec);
    else {
        s.half(0);
        s.byte(0);
    }
    s.tag(xref_tag::kArrayEnd);
}

void put_definition_argument(XrefStream& s, const ProcedureArgument& a) {
    s.tag(xref_tag::kDefinitionArgument);
    s.byte(a.type);
    s.half(a.flags);
    if (!a.entity) return;
    put_entity(s, *a.entity);
    if (a.entity->type == il::type::kStruct)
        if (const scan::DerivedTypeDef* d = var_definition(*a.entity)) put_type_description(s, *d);
}

// Tag 22: type, flags, reference form, storage class, rank, CHARACTER
// length; a derived type's description after them.
void put_reference_argument(XrefStream& s, const ProcedureArgument& a) {
    s.tag(xref_tag::kReferenceArgument);
    s.byte(a.type);
    s.half(a.flags);
    s.byte(a.form);
    s.byte(a.storage);
    s.half(a.rank);
    s.word(a.length);
    if (const scan::DerivedTypeDef* d = a.type == il::type::kStruct ? definition_of(a.definition) : nullptr)
        put_type_description(s, *d);
}

void put_interfaces(XrefStream& s, const ProcedureInterface* first) {
    for (const ProcedureInterface* r = first; r; r = r->next) {
        s.tag(xref_tag::kInterface);
        s.byte(r->record_kind);
        s.byte(r->unit_kind);
        s.byte(r->convention);
        s.half(r->flags);
        s.half(r->argument_count);
        s.word(static_cast<std::uint32_t>(r->statement ? r->statement->position.head.line : 0));
        s.half(file_number(r->statement));
        put_spl(s, r->name);
        const bool reference = r->record_kind == kInterfaceReference;
        auto put = [&](const ProcedureArgument& a) {
            if (reference) put_reference_argument(s, a);
            else put_definition_argument(s, a);
        };
        if (r->result) put(*r->result);
        for (const ProcedureArgument* a = r->arguments; a; a = a->next) put(*a);
    }
    if (first) s.tag(xref_tag::kInterfacesEnd);
}

}  // namespace

std::uint32_t xref_listing_word(const driver::OptionBlock& o) {
    return (o.listing[1] ? 1u : 0u) | (o.listing[3] ? 2u : 0u) | (o.listing[4] ? 4u : 0u) | (o.q_x ? 8u : 0u);
}

std::string xref_spelling(const il::Spl* name) {
    if (!name) return {};
    const il::Spl* twin = name->twin();
    const il::Spl* shown = twin && scan::record_kind(twin) == il::kind::kSpl ? twin : name;
    return std::string(shown->text(), shown->length);
}

int compare_xref_spellings(const std::string& a, const std::string& b) {
    const int c = std::strcmp(a.c_str(), b.c_str());   // unsigned bytes, up to the NUL
    return c > 0 ? 1 : c == 0 ? 2 : 3;
}

XrefStream build_xref_stream(const il::Pud* first, const front::CrossReference* references,
                             const driver::OptionBlock& o, bool wide_values, const ProcedureInterface* interfaces) {
    XrefStream s(wide_values);
    s.tag(xref_tag::kHead);
    s.half(wide_values ? kXrefVersion64 : kXrefVersion32);
    put_spl(s, first ? first->name : nullptr);
    s.word(xref_listing_word(o));
    for (const UnitNode& n : build_lists(first, references, o)) {
        s.tag(xref_tag::kUnit);
        s.byte(n.cls);
        put_spl(s, n.unit->name);
        if (!n.names.empty()) {
            s.tag(xref_tag::kNamesBegin);
            for (const NameEntry& e : n.names) put_name_entry(s, e);
            s.tag(xref_tag::kNamesEnd);
        }
        if (!n.types.empty()) {
            s.tag(xref_tag::kTypesBegin);
            for (const scan::DerivedTypeDef* d : n.types) put_type_entry(s, *d);
            s.tag(xref_tag::kTypesEnd);
        }
        if (!n.labels.empty()) {
            s.tag(xref_tag::kLabelsBegin);
            for (const LabelEntry& l : n.labels) {
                s.tag(xref_tag::kLabel);
                s.word(l.value);
                s.byte(l.kind);
                put_references(s, l.references);
            }
            s.tag(xref_tag::kLabelsEnd);
        }
        s.tag(xref_tag::kUnitEnd);
    }
    put_interfaces(s, interfaces);
    s.tag(xref_tag::kStreamEnd);
    return s;
}

void write_xref_stream() {
    if (!driver::g_context) return;
    driver::CompilerContext& c = driver::ctx();
    const driver::OptionBlock* o = c.current_options;
    if (!c.information_name || !o || !(o->listing[1] || o->listing[3] || o->listing[4] || o->q_x)) return;
    il::Cud* group = compile_group();
    const il::Pud* first = group ? group->first_unit : nullptr;
    // A group with a serious message lists no procedure interfaces.
    const ProcedureInterface* interfaces = c.unit_level < driver::kLevelSerious ? procedure_interfaces() : nullptr;
    const XrefStream s = build_xref_stream(first, front::unit_references(), *o,
                                           (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0, interfaces);
    const std::string images = s.images();
    driver::write_xref_record(images.data(), static_cast<std::uint32_t>(images.size()),
                              static_cast<std::uint32_t>(s.blocks().size()));
}

}  // namespace rzq::sema
