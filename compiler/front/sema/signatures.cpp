// Procedure signature records and their cross-unit comparison: two
// definitions of one external name in different files, COMMON blocks
// against procedures and against each other, and definitions against
// references.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/names.h"
#include "front/sema/procedure_references.h"
#include "front/sema/signatures.h"

namespace rzq::sema {

namespace {

ProcedureSignature* g_signatures = nullptr;
scan::RecordArena g_records;   // the signatures outlive FE2's work areas

// The list's signatures by name, in list order, and its last one; the list
// as it was when indexed starts at head (others than this file replace or
// extend it).
struct SignatureIndex {
    const ProcedureSignature* head = nullptr;
    ProcedureSignature* tail = nullptr;
    std::unordered_map<std::string, std::vector<ProcedureSignature*>> by_name;
};
SignatureIndex g_index;

std::string name_key(const il::Spl* n) { return std::string(n->text(), n->length); }

void index_signature(ProcedureSignature* s) {
    if (s->name) g_index.by_name[name_key(s->name)].push_back(s);
    g_index.tail = s;
}

// Brings the index up to the list.
void sync_index() {
    if (g_index.head != g_signatures || (g_signatures && !g_index.tail)) {
        g_index.by_name.clear();
        g_index.tail = nullptr;
        g_index.head = g_signatures;
        for (ProcedureSignature* x = g_signatures; x; x = x->next) index_signature(x);
        return;
    }
    if (g_index.tail)
        for (ProcedureSignature* x = g_index.tail->next; x; x = x->next) index_signature(x);
}

template <class T>
T* make_record() {
    return static_cast<T*>(g_records.raw(sizeof(T)));
}

// Names and file names are copied: the records they come from do not
// outlive their group's work areas.
const il::Spl* own_name(const il::Spl* n) {
    if (!n) return nullptr;
    il::Spl* c = signature_name(n->text(), n->length);
    if (const il::Spl* t = n->twin()) c->link = signature_name(t->text(), t->length);
    return c;
}

const front::FileNameRecord* own_file(const front::FileNameRecord* f) {
    if (!f) return nullptr;
    auto* c = static_cast<front::FileNameRecord*>(g_records.raw(sizeof(front::FileNameRecord) + f->length + 1));
    c->length = f->length;
    std::memcpy(c->text, f->text, f->length);
    return c;
}

bool same_file(const front::FileNameRecord* a, const front::FileNameRecord* b) {
    return a && b && a->length == b->length && std::memcmp(a->text, b->text, a->length) == 0;
}

const front::FileNameRecord* file_of(const void* position) {
    if (!position || scan::record_kind(position) != il::kind::kSib) return nullptr;
    return own_file(static_cast<const scan::StatementNode*>(position)->position.file);
}

std::uint32_t line_of(const void* position) {
    if (!position || scan::record_kind(position) != il::kind::kSib) return 0;
    return static_cast<std::uint32_t>(static_cast<const scan::StatementNode*>(position)->position.head.line);
}

std::int32_t constant_int(const void* c) {
    std::int64_t v = 0;
    return c && decl::integer_constant_value(c, &v) ? static_cast<std::int32_t>(v) : 0;
}

ArgumentDescriptor* new_descriptor(int rank) {
    auto* d = make_record<ArgumentDescriptor>();
    d->mode = 1;
    d->rank = static_cast<std::uint16_t>(rank);
    d->dimensions = static_cast<SignatureDimension*>(
        g_records.raw(sizeof(SignatureDimension) * static_cast<std::size_t>(rank > 0 ? rank : 1)));
    return d;
}

ArgumentDescriptor* describe_dummy(const il::Var& v) {
    const decl::ArraySpec* spec = array_spec(&v);
    const int rank = spec ? static_cast<int>(spec->rank) : 0;
    ArgumentDescriptor* d = new_descriptor(rank);
    d->type = v.type;
    d->name = own_name(v.name.spelling);
    if (spec) {
        d->flags |= kArgArray;
        if ((spec->shape2 & decl::kShapeDeferred) || (spec->shape & decl::kShapeAssumedShape))
            d->flags |= kArgDeferredShape;
        if (spec->shape & decl::kShapeAssumedSize) d->flags |= kArgAssumedSize;
        if (spec->extents) d->element_count = constant_int(spec->extents->element_count);
        for (int i = 0; i < rank; ++i) {
            SignatureDimension& x = d->dimensions[i];
            const void* extent = spec->extents ? spec->extents->extents[i] : nullptr;
            if (extent) x.extent = constant_int(extent);
            else x.flags |= kDimensionExtentNotConstant;
            x.flags |= kDimensionUpperNotConstant | kDimensionLowerNotConstant;
        }
    }
    if (v.flags2 & scan::kVar2Optional) d->flags |= kArgOptional;
    if (v.flags2 & scan::kVar2Pointer) d->flags |= kArgPointer;
    if (v.flags2 & scan::kVar2Allocatable) d->flags |= kArgAllocatable;
    if (v.flags1 & scan::kVar1IntentIn) d->flags |= kArgIntentIn;
    if (v.flags1 & scan::kVar1IntentOut) d->flags |= kArgIntentOut;
    if (v.flags1 & scan::kVar1IntentInout) d->flags |= kArgIntentInout;
    if (v.flags1 & scan::kVar1Target) d->flags |= kArgTarget;
    if (v.flags2 & scan::kVar2Value) d->flags |= kArgValue | kArgIntentIn;
    if (v.flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)) d->flags |= kArgProcedure;
    if (v.flags2 & scan::kVar2DummyFunction) d->flags |= kArgFunction;
    if (v.type == 17 && v.descriptor) {
        if (v.flags2 & scan::kVar2LengthNotConstant) d->flags |= kArgLengthNotConstant;
    }
    return d;
}

ArgumentDescriptor* describe_value(const Dco* t) {
    const int rank = t && t->shape ? static_cast<int>(t->shape->rank) : 0;
    ArgumentDescriptor* d = new_descriptor(rank);
    if (!t) return d;
    d->type = t->type;
    if (t->shape) {
        d->flags |= kArgArray;
        d->element_count = constant_int(t->shape->element_count);
        for (int i = 0; i < rank && i < decl::kMaxRank; ++i) {
            if (t->shape->extents[i]) d->dimensions[i].extent = constant_int(t->shape->extents[i]);
            else d->dimensions[i].flags |= kDimensionExtentNotConstant;
        }
    }
    return d;
}

ArgumentDescriptor* describe_actual(const scan::ActualArgument& a) {
    const void* v = a.value;
    switch (scan::record_kind(v)) {
    case il::kind::kVar: {
        // A numbered temporary (a copied value) has no name.
        if (static_cast<const il::Var*>(v)->flags & il::var_flag::kNumbered) {
            ArgumentDescriptor* d = describe_value(static_cast<const Dco*>(a.descriptor));
            d->flags |= kArgNoName | kArgNotDefinable;
            return d;
        }
        ArgumentDescriptor* d = describe_dummy(*static_cast<const il::Var*>(v));
        if (static_cast<const il::Var*>(v)->flags2 & scan::kVar2NamedConstant) {
            d->flags |= kArgNotDefinable | kArgNoName;
            d->name = nullptr;
        }
        return d;
    }
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(v);
        if (b->associated && !b->subscripts && !b->substring && b->entity) return describe_dummy(*b->entity);
        ArgumentDescriptor* d = describe_value(b->descriptor);
        d->flags |= kArgNoName | (b->subscripts ? kArgPartOfObject : 0);
        return d;
    }
    case il::kind::kOud: {
        ArgumentDescriptor* d = new_descriptor(0);
        d->flags = kArgAlternateReturn | kArgNoName;
        return d;
    }
    default: {
        ArgumentDescriptor* d = describe_value(static_cast<const Dco*>(a.descriptor));
        d->flags |= kArgNoName | kArgNotDefinable;
        return d;
    }
    }
}

// A function result: a CHARACTER one of a length neither assumed nor constant
// is marked so.
ArgumentDescriptor* describe_result(const il::Var& r) {
    ArgumentDescriptor* d = describe_dummy(r);
    const il::Record* length = r.type == 17 && r.descriptor ? r.descriptor->size : nullptr;
    if (length && length->kind != il::kind::kCnt) d->flags |= kArgLengthNotConstant;
    return d;
}

void add_arguments(ProcedureSignature& s, const front::Der* dummies) {
    ArgumentDescriptor** tail = &s.arguments;
    for (const front::Der* c = dummies; c; c = c->next, ++s.count) {
        ArgumentDescriptor* d;
        if (!c->object) {
            d = new_descriptor(0);
            d->flags = kArgAlternateReturn | kArgNoName;
        } else {
            d = describe_dummy(*static_cast<const il::Var*>(c->object));
        }
        *tail = d;
        tail = &d->next;
    }
}

ProcedureSignature* signature_of_unit(const il::Pud& u) {
    if (!u.first_statement) return nullptr;
    std::uint32_t kind_flag = 0;
    switch (u.unit_kind) {
    case 5: kind_flag = kSigSubroutine; break;
    case 6:
        if (!u.result) return nullptr;
        kind_flag = kSigFunction;
        break;
    case 1:
        if (!(u.flags & scan::kUnitProgram)) return nullptr;
        break;
    case 2: case 7: break;
    default: return nullptr;
    }
    if (!u.name) return nullptr;
    auto* s = make_record<ProcedureSignature>();
    s->mode = 1;
    s->line = line_of(u.first_statement);
    s->file = file_of(u.first_statement);
    s->name = own_name(u.name);
    s->flags = kind_flag | kSigAlways;
    if (u.frame_flags & il::pud_frame::kRecursive) s->flags |= kSigRecursive;
    if (u.unit_attributes & il::pud_attr::kPure) s->flags |= kSigPure;
    if (u.flags & scan::kUnitElemental) s->flags |= kSigElemental;
    if (u.flags & scan::kUnitInterfaceBody) s->flags |= kSigInterfaceBody | kSigReference;
    else s->flags |= kSigDefinition;
    if (kind_flag) add_arguments(*s, u.dummy_list);
    if (kind_flag == kSigFunction) s->result = describe_result(*u.result);
    return s;
}

// An ENTRY point of an external subroutine or function: a definition of
// its own name, with the ENTRY statement's dummies and result.
ProcedureSignature* signature_of_entry(const il::Sed& e) {
    const il::Pud* u = e.unit;
    if (!u || !e.name || !e.statement || u->parent) return nullptr;
    std::uint32_t kind_flag = 0;
    if (u->unit_kind == 5) kind_flag = kSigSubroutine;
    else if (u->unit_kind == 6 && e.result) kind_flag = kSigFunction;
    else return nullptr;
    auto* s = make_record<ProcedureSignature>();
    s->mode = 1;
    s->line = line_of(e.statement);
    s->file = file_of(e.statement);
    s->name = own_name(e.name);
    s->flags = kind_flag | kSigAlways | kSigDefinition | kSigEntry;
    if (u->frame_flags & il::pud_frame::kRecursive) s->flags |= kSigRecursive;
    if (u->unit_attributes & il::pud_attr::kPure) s->flags |= kSigPure;
    if (u->flags & scan::kUnitElemental) s->flags |= kSigElemental;
    add_arguments(*s, e.dummies);
    if (kind_flag == kSigFunction) s->result = describe_result(*e.result);
    return s;
}

ProcedureSignature* signature_of_common_block(const scan::CommonBlock& b) {
    if (!b.name || !b.statement) return nullptr;
    auto* s = make_record<ProcedureSignature>();
    s->mode = 1;
    s->line = line_of(b.statement);
    s->file = file_of(b.statement);
    s->name = own_name(b.name);
    s->count = b.size;
    s->flags = kSigCommon | kSigDefinition;
    return s;
}

ProcedureSignature* signature_of_reference(const scan::ProcedureReference& r) {
    const void* position = fe2_unit_state().fe2_position;
    const il::Spl* name = nullptr;
    if (scan::record_kind(r.callee) == il::kind::kErd) name = static_cast<const ExternalReference*>(r.callee)->name;
    else if (scan::record_kind(r.callee) == il::kind::kPud && static_cast<const il::Pud*>(r.callee)->result)
        name = static_cast<const il::Pud*>(r.callee)->name;
    if (!name) return nullptr;
    auto* s = make_record<ProcedureSignature>();
    s->mode = 1;
    s->line = line_of(position);
    s->file = file_of(position);
    s->name = own_name(name);
    s->flags = kSigReference | kSigAlways;
    s->implicit_interface =
        scan::record_kind(r.callee) == il::kind::kErd && scan::record_kind(r.interface) != il::kind::kPud;
    if (r.procedure_marks & scan::kDfrMarkPure) s->flags |= kSigPure;
    if (r.procedure_marks & scan::kDfrMarkElemental) s->flags |= kSigElemental;
    if (r.procedure_marks & scan::kDfrMarkRecursive) s->flags |= kSigRecursive;
    const bool function = (r.form & scan::kDfrFormSubroutine) == 0 && r.result;
    s->flags |= function ? kSigFunction : kSigSubroutine;
    ArgumentDescriptor** tail = &s->arguments;
    // The actuals are compared under -Eg only.
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next, ++s->count) {
        if (!global_check_on()) continue;
        ArgumentDescriptor* d = describe_actual(*a);
        *tail = d;
        tail = &d->next;
    }
    if (function && global_check_on()) {
        s->result = describe_value(static_cast<const Dco*>(r.result));
        s->result->flags |= kArgNoName;
    }
    return s;
}

// ---- the check ------------------------------------------------------------------------


const char* keep(const std::string& text) {
    auto* p = static_cast<char*>(g_records.raw(text.size() + 1));
    std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

std::string position_text(const ProcedureSignature& now, const ProcedureSignature& older) {
    if (older.line == 0) driver::report_fatal_error(101, 2965);
    std::string line = "line " + std::to_string(older.line);
    if (same_file(now.file, older.file) || !older.file) return line;
    return "\"" + std::string(older.file->text, older.file->length) + "\", " + line;
}

void report(int number, const ProcedureSignature& at, const std::string& a, const std::string& b,
            const std::string& c = {}, int count = 2) {
    front::PositionRecord where{};
    where.line = static_cast<std::int32_t>(at.line);
    const front::FileNameRecord* file = at.file;
    if (!file) return;
    constexpr std::uint32_t modes = front::kInsert1Text | front::kInsert2Text | front::kInsert3Text;
    front::issue_diagnostic(number, &where, file, 0, 0, count, modes, keep(a), keep(b), count > 2 ? keep(c) : nullptr);
}

bool is_function(const ProcedureSignature& s) { return (s.flags & kSigFunction) != 0; }
bool is_call(const ProcedureSignature& s) { return !(s.flags & kSigInterfaceBody); }

// A definition whose references need an explicit interface: an assumed-shape,
// OPTIONAL, POINTER or ALLOCATABLE dummy, an array or POINTER result, or a
// CHARACTER result of a length neither assumed nor constant.
bool needs_explicit_interface(const ProcedureSignature& d) {
    for (const ArgumentDescriptor* a = d.arguments; a; a = a->next) {
        if (a->flags & (kArgOptional | kArgPointer | kArgAllocatable)) return true;
        if ((a->flags & kArgDeferredShape) && !(a->flags & kArgProcedure)) return true;
    }
    return d.result && (d.result->flags & (kArgArray | kArgPointer | kArgLengthNotConstant));
}

// A reference without an explicit interface of a procedure of the same file that needs one.
constexpr int kExplicitInterfaceNeeded = 2549;

void compare_signatures(const ProcedureSignature& d, const ProcedureSignature& r, int order) {
    const bool df = is_function(d), rf = is_function(r);
    if (df == ((d.flags & kSigSubroutine) != 0) || rf == ((r.flags & kSigSubroutine) != 0))
        driver::report_fatal_error(101, 2954);
    const ProcedureSignature& now = order == 2 ? r : d;
    const ProcedureSignature& older = order == 2 ? d : r;
    const std::string name = scan::written_name(now.name);
    if (r.implicit_interface && same_file(d.file, r.file) && needs_explicit_interface(d)) {
        report(kExplicitInterfaceNeeded, r, scan::written_name(d.name), {}, {}, 1);
    }
    if (!global_check_on()) return;
    const std::string where = position_text(now, older);
    if (!df && rf) {
        report(is_call(r) ? (order == 2 ? 2606 : 2636) : (order == 2 ? 2637 : 2638), now, name, where);
        return;
    }
    if (df && !rf) {
        report(is_call(r) ? (order == 2 ? 2607 : 2639) : (order == 2 ? 2640 : 2641), now, name, where);
        return;
    }
    if (d.count != r.count) {
        report(is_call(r) ? 2602 : 2608, now, scan::written_name(d.name), where);
        return;
    }
    int k = 1;
    for (const ArgumentDescriptor *a = d.arguments, *b = r.arguments; a && b; a = a->next, b = b->next, ++k) {
        const bool data = !(a->flags & kArgProcedure) && !(b->flags & kArgProcedure);
        if (data && (a->flags & kArgAlternateReturn) == 0 && (b->flags & kArgAlternateReturn) == 0 &&
            a->type != b->type && a->type != 0 && b->type != 0) {
            report(is_call(r) ? 2603 : 2609, now, scan::written_name(d.name), std::to_string(k), where, 3);
        }
    }
    if (df && rf && d.result && r.result && d.result->type != r.result->type)
        report(is_call(r) ? 2617 : 2618, now, name, where);
}

void remove_signature(ProcedureSignature* s) {
    if (!g_signatures) driver::report_fatal_error(101, 2956);
    ProcedureSignature* previous = nullptr;
    for (ProcedureSignature** p = &g_signatures; *p; previous = *p, p = &(*p)->next)
        if (*p == s) {
            *p = s->next;
            if (g_index.tail == s) g_index.tail = previous;
            g_index.head = g_signatures;
            if (s->name) {
                std::vector<ProcedureSignature*>& same = g_index.by_name[name_key(s->name)];
                for (auto i = same.begin(); i != same.end(); ++i)
                    if (*i == s) {
                        same.erase(i);
                        break;
                    }
            }
            return;
        }
    driver::report_fatal_error(101, 2957);
}

}  // namespace

il::Spl* signature_name(const char* text, std::size_t length) {
    auto* s = static_cast<il::Spl*>(g_records.raw(sizeof(il::Spl) + length + 1));
    s->kind = il::kind::kSpl;
    s->length = static_cast<std::uint16_t>(length);
    std::memcpy(s->text(), text, length);
    s->text()[length] = '\0';
    return s;
}

ProcedureSignature*& procedure_signatures() { return g_signatures; }

ProcedureSignature* make_procedure_signature(const void* record) {
    if (!record) return nullptr;
    switch (scan::record_kind(record)) {
    case il::kind::kPud: return signature_of_unit(*static_cast<const il::Pud*>(record));
    case il::kind::kCom: return signature_of_common_block(*static_cast<const scan::CommonBlock*>(record));
    case scan::kProcedureReferenceKind:
        return signature_of_reference(*static_cast<const scan::ProcedureReference*>(record));
    case il::kind::kSed: return signature_of_entry(*static_cast<const il::Sed*>(record));
    default: driver::report_fatal_error(101, 2958); return nullptr;
    }
}

void check_procedure_signature(ProcedureSignature* s) {
    if (!s) return;
    bool append = true;
    sync_index();
    // Only the signatures of its name count, in list order.
    std::vector<ProcedureSignature*> named;
    if (s->name)
        if (auto f = g_index.by_name.find(name_key(s->name)); f != g_index.by_name.end()) named = f->second;
    for (std::size_t k = 0; k < named.size(); ++k) {
        ProcedureSignature* x = named[k];
        if ((x->flags & kSigReference) && (s->flags & kSigReference)) {
            continue;
        }
        const bool xc = (x->flags & kSigCommon) != 0, sc = (s->flags & kSigCommon) != 0;
        if (xc != sc) {
            if (global_check_on()) report(2604, *s, scan::written_name(s->name), position_text(*s, *x));
            break;
        }
        if ((x->flags & kSigDefinition) && (s->flags & kSigDefinition) && !xc) {
            // In one source FE1 refuses a unit or ENTRY named as an earlier
            // unit (1374); a name of an earlier ENTRY is refused here.
            if (!same_file(x->file, s->file)) {
                if (global_check_on()) report(2601, *s, scan::written_name(s->name), position_text(*s, *x));
            } else if (x->flags & kSigEntry) {
                report(1374, *s, scan::written_name(s->name), {}, {}, 1);
            }
            break;
        }
        if (xc && sc) {
            if (x->count != s->count && !same_file(x->file, s->file) && global_check_on())
                report(2605, *s, scan::written_name(s->name), position_text(*s, *x));
            continue;
        }
        const bool xp = (x->flags & (kSigFunction | kSigSubroutine)) != 0;
        const bool sp = (s->flags & (kSigFunction | kSigSubroutine)) != 0;
        if (xp && sp) {
            if ((x->flags & kSigReference) && (s->flags & kSigDefinition)) {
                compare_signatures(*s, *x, 1);
                remove_signature(x);
                continue;
            }
            if ((x->flags & kSigDefinition) && (s->flags & kSigReference)) {
                compare_signatures(*x, *s, 2);
                append = false;
                break;
            }
        }
    }
    if (!append) return;
    s->next = nullptr;
    if (g_index.tail) g_index.tail->next = s;
    else g_signatures = s;
    g_index.head = g_signatures;
    index_signature(s);
}

bool global_check_on() {
    const driver::OptionBlock* o = fe2_options();
    return o && o->e_g;
}

void note_unit_signatures(il::Pud& u) {
    check_procedure_signature(make_procedure_signature(&u));
    for (const il::Record* e = reinterpret_cast<const il::Record*>(u.entries); e; e = e->link)
        check_procedure_signature(make_procedure_signature(e));
    for (const scan::CommonBlock* b = u.common_blocks; b; b = b->next)
        check_procedure_signature(make_procedure_signature(b));
}

}  // namespace rzq::sema
