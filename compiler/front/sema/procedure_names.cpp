// Procedure-name resolution: each name used as a procedure becomes an
// intrinsic or an external procedure; each external name gets one external
// reference record per compile group.
#include <cctype>
#include <cstring>

#include "driver/base/context.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/sema/calls.h"
#include "front/sema/fe2.h"
#include "front/sema/type_promotion.h"

namespace rzq::sema {

namespace {

void note_external(const scan::ProcedureName& d) {
    il::Cud* cu = compile_group();
    if (!cu) return;
    // The linker name of a DLLIMPORT, CHANGEENTRY or $PRAGMA name, as its references have it.
    const bool imported = (d.dll & scan::kDllImported) != 0;
    il::Spl* name = d.external_name ? d.external_name : d.name;
    for (il::Record* r = cu->routine_list; r; r = r->link)
        if (r->kind == il::kind::kErd) {
            const auto* c = static_cast<ExternalReference*>(static_cast<void*>(r));
            if (il::same_spelling(c->name, name) && ((c->marks & kErdMarkLinkage3) != 0) == imported) return;
        }
    auto* e = fe2_arena().make<ExternalReference>(il::kind::kErd);
    e->type_code = d.type ? d.type->type : 0;
    e->name = name;
    if (imported) e->marks |= kErdMarkLinkage3;
    e->type = d.type;
    e->convention = d.calling_convention;
    if (d.flags & scan::kDonExternal) e->flags |= kErdDeclaredExternal;
    e->link = cu->routine_list;
    cu->routine_list = reinterpret_cast<il::Record*>(e);
}

// Where messages about the name go: the statement that made it, else its
// entity's declaration, else the unit's header.
const void* position_of(const scan::ProcedureName& d, const il::Pud& u) {
    if (d.statement) return d.statement;
    if (d.var && scan::attributes_of(d.var) && scan::attributes_of(d.var)->declared_at)
        return scan::attributes_of(d.var)->declared_at;
    return u.first_statement;
}

// A COMMON block of the unit named like a procedure of the unit or of a
// host (2521, at the block's COMMON statement).
void check_common_names(il::Pud& u) {
    for (scan::CommonBlock* b = u.common_blocks; b; b = b->next) {
        if (!b->name) continue;
        bool clash = false;
        for (const il::Pud* h = &u; h && !clash; h = h->parent)
            for (const scan::ProcedureName* d = h->info ? h->info->procedure_references : nullptr; d && !clash;
                 d = d->next)
                clash = !d->var && (d->flags & (scan::kDonIntrinsic | scan::kDonExternal)) &&
                        il::same_spelling(d->name, b->name);
        if (!clash) continue;
        fe2_set_current_statement(b->statement ? static_cast<const void*>(b->statement) : u.first_statement);
        fe2_diagnose_entity(2521, b->name);
    }
}

}  // namespace

int lookup_intrinsic_function(const void** row, const il::Spl* name) {
    if (row) *row = nullptr;
    const front::IntrinsicRow* r = front::find_intrinsic_function(name);
    if (!r) return 1;
    if (row) *row = r;
    return 0;
}

namespace {

const front::IntrinsicRow* row_of_name(const il::Spl* name) {
    const void* row = nullptr;
    return lookup_intrinsic_function(&row, name) == 0 ? static_cast<const front::IntrinsicRow*>(row) : nullptr;
}

// The first row that names the specific of that code.
const front::IntrinsicRow* row_of_code(int code) {
    const front::IntrinsicRow* t = front::intrinsic_table();
    for (std::size_t i = 0; i < front::intrinsic_table_size(); ++i)
        if (t[i].code == code && !front::is_continuation_row(t[i])) return &t[i];
    return nullptr;
}

// The named row of the nearest code after `code` whose result is of one of
// the two types: codes run in the order of each family's forms (SIN, DSIN,
// QSIN, CSIN, CDSIN, CQSIN), so this is the same family's wider form.
const front::IntrinsicRow* next_form_of_type(int code, int a, int b) {
    constexpr int kFamilyForms = 6;
    for (int c = code + 1; c <= code + kFamilyForms; ++c)
        if (const front::IntrinsicRow* x = row_of_code(c); x && (x->result_type == a || x->result_type == b))
            return x;
    return nullptr;
}

bool in_range(int code, int low, int high) { return code >= low && code <= high; }

// Specifics that may never be passed, and those a default-kind switch takes away.
bool never_passed(int code, const driver::OptionBlock& o) {
    static constexpr int kCodes[] = {601, 882, 863, 876, 877, 878, 382, 987, 991, 953, 954};
    for (int c : kCodes)
        if (code == c) return true;
    if (in_range(code, 1001, 1008) || in_range(code, 18, 20) || in_range(code, 51, 64)) return true;
    if (o.default_real_to_r8 && in_range(code, 6, 9)) return true;
    if (o.default_logical_to_l8 && code == 205) return true;
    if (o.default_integer_mapping == 1 && (in_range(code, 1, 4) || in_range(code, 34, 36))) return true;
    if (o.double_to_real16 && (in_range(code, 10, 13) || code == 49)) return true;
    return false;
}

// 0, or the message that keeps the row from being passed at the language level.
int level_message(const front::IntrinsicRow& row, const driver::OptionBlock& o) {
    const int c = row.row_class;
    switch (o.language_level) {
    case '9':
        if (row.marks & front::intrinsic_mark::kFortran90) return 2243;
        if (c == 1 || (c == 7 && !o.obsfun)) return 2212;
        return 0;
    case '6':
    case '7':
        if (c == 7 && !o.obsfun) return 2212;
        if (o.language_level == '6' ? (c == 2 || c == 3) : (c == 1 || c == 3)) return 2212;
        return 0;
    default: return 0;
    }
}

// The type of the entry a row passes: SIGN and DIM pass their REAL(4)
// specifics, though their generic rows give an INTEGER result.
int passed_entry_type(const front::IntrinsicRow& row) {
    constexpr int kSign = 41, kDim = 45;
    if ((row.marks & front::intrinsic_mark::kGenericHead) && (row.code == kSign || row.code == kDim))
        return front::kReal4;
    return row.result_type;
}

// The AUTODBL digits widen the unit's dummies of the type, which a passed
// procedure is called with; the dummy procedure keeps its type. The REAL(8)
// entries return where the REAL(4) ones do, so promoted_row exchanges them
// (and IDNINT for NINT); passed_form gives the other types their entries.
bool digits_widen(const driver::OptionBlock& o, int type) {
    const std::uint32_t w = o.autodbl_mask;
    return (w & kPromoteStorage) && (w & (kPromoteAll | kPromoteDummies)) && type_promotable(type);
}
bool digits_widen_real4(const driver::OptionBlock& o) { return digits_widen(o, front::kReal4); }

// The row a promotion switch passes instead (2238 where there is none): the
// specific the promoted reference calls.
const front::IntrinsicRow* promoted_row(const front::IntrinsicRow* row, const driver::OptionBlock& o,
                                        const void* insert) {
    using namespace front;
    const bool to_r8 = o.double_switch || o.default_real_to_r8 || o.real4_to_real8;
    const bool to_r16 = o.quad_switch || o.double_to_real16 || o.real8_to_real16;
    constexpr int kNint = 34, kIdnint = 35;
    const int code = row->code;
    const int type = passed_entry_type(*row);
    const bool real4 = type == kReal4 || code == kNint;
    if ((to_r8 && (real4 || type == kComplex4)) || (real4 && digits_widen_real4(o))) {
        int target = 0;
        if (code == 6 || code == 7) target = 11;
        else if (code == 8 || code == 9) target = 12;
        else if (code == 18) target = 19;
        else if (code == 68) target = 70;
        else if (code == kNint) target = kIdnint;
        if (code == 56 || code == 63) {
            fe2_diagnose_entity(2238, insert);
            return row;
        }
        const IntrinsicRow* x = target ? row_of_code(target) : next_form_of_type(code, kReal8, kComplex8);
        return x ? x : row;
    }
    if (to_r16 && (type == kReal8 || type == kComplex8 || code == kIdnint)) {
        int target = 0;
        if (code == 10) target = 16;
        else if (code == 11) target = 15;
        else if (code == 13) target = 17;
        else if (code == 19) target = 20;
        else if (code == kIdnint) target = 36;
        if (code == 12) {
            fe2_diagnose_entity(2238, insert);
            return row;
        }
        const IntrinsicRow* x = target ? row_of_code(target) : next_form_of_type(code, kReal16, kComplex16);
        return x ? x : row;
    }
    return row;
}

// The entries passed where the arguments and the dummy function's result
// differ from the row's: 1700 + the wider form's code takes that form's
// arguments and returns the narrower form's result (the AUTODBL digits widen
// the dummies of the row's type but not the dummy function); the products
// take their arguments by address.
constexpr int kPassedFormBase = 1700;
constexpr int kWideFormsPassed[] = {24, 30, 33, 40, 44, 48, 74, 80, 86, 92, 95, 98, 101, 104, 107, 110, 113, 126,
                                    133, 140, 71, 27, 66, 76, 82, 115, 128, 142, 67, 77, 83, 116, 129, 143};
constexpr int kDprod = 49, kQprod = 50, kIdnint = 35, kIqnint = 36;
constexpr int kDprodOfReal8 = 1890, kDprodOfReal4ToReal16 = 1891, kQprodByAddress = 1892, kReal16Multiply = 533;

constexpr int kReal8Identity = 1893, kReal16Identity = 1894, kQrealToReal8 = 1717;

// The type a declared type has in a unit compiled under the options: a
// dummy argument's (switches, else the AUTODBL digits) or a dummy
// function's (the switches only).
int switched_type(int type, bool to_r8, bool to_r16) {
    using namespace front;
    if (to_r8 && (type == kReal4 || type == kComplex4)) return type + 1;
    if (to_r16 && (type == kReal8 || type == kComplex8)) return type + 1;
    return type;
}
int dummy_type(int type, bool to_r8, bool to_r16, const driver::OptionBlock& o) {
    const int s = switched_type(type, to_r8, to_r16);
    if (s != type) return s;
    return digits_widen(o, type) ? type + 1 : type;
}

// The conversion specifics' argument and result types, and the entries
// (codes from 1700) of the pairs no specific converts.
struct Conversion {
    int code, argument, result;
};
constexpr Conversion kConversions[] = {
    {1, front::kReal4, front::kInteger4},     {2, front::kReal4, front::kInteger4},
    {3, front::kReal8, front::kInteger4},     {4, front::kReal16, front::kInteger4},
    {8, front::kReal8, front::kReal4},        {9, front::kReal16, front::kReal4},
    {10, front::kReal4, front::kReal8},       {12, front::kReal16, front::kReal8},
    {14, front::kReal4, front::kReal16},      {16, front::kReal8, front::kReal16},
    {13, front::kComplex8, front::kReal8},    {17, front::kComplex16, front::kReal16},
    {kReal8Identity, front::kReal8, front::kReal8}, {kReal16Identity, front::kReal16, front::kReal16},
    {kQrealToReal8, front::kComplex16, front::kReal8},
};

// 0, or the entry a conversion specific passes for the argument and result
// types its dummy function is called with (its own where that is one).
int conversion_form(const front::IntrinsicRow& named, const front::IntrinsicRow& row, bool to_r8, bool to_r16,
                    const driver::OptionBlock& o) {
    const Conversion* c = nullptr;
    for (const Conversion& x : kConversions)
        if (x.code == named.code && x.code < kPassedFormBase) c = &x;
    if (!c) return 0;
    const int argument = dummy_type(c->argument, to_r8, to_r16, o);
    const int result = switched_type(c->result, to_r8, to_r16);
    int entry = 0;
    for (const Conversion& x : kConversions)
        if (x.argument == argument && x.result == result) {
            entry = x.code;
            if (entry == named.code) break;
        }
    return entry != row.code ? entry : 0;
}

// 0, or the code of the entry passed instead of the row's (`named` is the
// row of the name passed, `row` the one the promotion switches chose).
int passed_form(const front::IntrinsicRow& named, const front::IntrinsicRow& row, const driver::OptionBlock& o) {
    using namespace front;
    const bool to_r8 = o.double_switch || o.default_real_to_r8 || o.real4_to_real8;
    const bool to_r16 = o.quad_switch || o.double_to_real16 || o.real8_to_real16;
    if (const int c = conversion_form(named, row, to_r8, to_r16, o)) return c;
    const bool real8_args = to_r8 || digits_widen(o, kReal4);
    if (named.code == kDprod) {
        if (to_r16) return real8_args ? kQprodByAddress : kDprodOfReal4ToReal16;
        return real8_args ? kDprodOfReal8 : 0;
    }
    if (named.code == kQprod) return to_r16 || digits_widen(o, kReal8) ? kReal16Multiply : kQprodByAddress;
    if (&named != &row) return 0;
    if (named.code == kIdnint && digits_widen(o, kReal8)) return kIqnint;
    const IntrinsicRow* wide = nullptr;
    if (named.result_type == kReal8 && digits_widen(o, kReal8)) wide = next_form_of_type(named.code, kReal16, kReal16);
    else if (named.result_type == kComplex4 && digits_widen(o, kComplex4))
        wide = next_form_of_type(named.code, kComplex8, kComplex8);
    else if (named.result_type == kComplex8 && digits_widen(o, kComplex8))
        wide = next_form_of_type(named.code, kComplex16, kComplex16);
    if (!wide) return 0;
    for (int c : kWideFormsPassed)
        if (c == wide->code) return kPassedFormBase + c;
    return 0;
}

}  // namespace

bool names_external_procedure(const scan::ProcedureName* don) {
    return don && (don->flags & scan::kDonExternal) && !(don->flags & scan::kDonIntrinsic);
}

bool passed_as_intrinsic(const void* record) {
    if (scan::record_kind(record) == scan::kGenericBlockKind) return true;
    if (scan::record_kind(record) != scan::kProcedureNameKind) return false;
    const auto* don = static_cast<const scan::ProcedureName*>(record);
    if (don->flags & scan::kDonIntrinsic) return true;
    return !(don->flags & scan::kDonExternal) && row_of_name(don->name);
}

int resolve_procedure_name_argument(int, const void* record, void** procedure, Dco** result) {
    *procedure = nullptr;
    *result = nullptr;
    const driver::OptionBlock* options = fe2_options();
    if (!options) return 0;
    const driver::OptionBlock& o = *options;
    const auto* don = scan::record_kind(record) == scan::kProcedureNameKind
                          ? static_cast<const scan::ProcedureName*>(record)
                          : nullptr;
    const il::Spl* name = don ? don->name : static_cast<const scan::GenericBlock*>(record)->name;
    const void* insert = don && don->var ? static_cast<const void*>(don->var) : name;
    if (!name) return 0;
    if (!names_external_procedure(don) && front::intrinsic_subroutine_code(name, 0, 0)) {
        fe2_diagnose_entity(2243, insert);
        return 1;
    }
    const front::IntrinsicRow* row = passed_as_intrinsic(record) ? row_of_name(name) : nullptr;
    // A row the language level leaves out (2212, a warning) is passed as an external procedure.
    const int level = row && !never_passed(row->code, o) ? level_message(*row, o) : 0;
    if (level == 2212) fe2_diagnose_entity(2212, insert);
    if (!passed_as_intrinsic(record) || level == 2212) {
        // An external procedure: the compile unit's record of the name.
        il::Cud* cu = compile_group();
        ExternalReference* e = nullptr;
        for (il::Record* x = cu ? cu->routine_list : nullptr; x; x = x->link)
            if (x->kind == il::kind::kErd &&
                il::same_spelling(static_cast<ExternalReference*>(static_cast<void*>(x))->name, name))
                e = static_cast<ExternalReference*>(static_cast<void*>(x));
        if (!e) {
            e = fe2_arena().make<ExternalReference>(il::kind::kErd);
            e->name = const_cast<il::Spl*>(name);
            e->type = don ? don->type : nullptr;
            const int fallback = o.default_integer_mapping == 1 ? int{front::kInteger8} : int{front::kInteger4};
            e->type_code = static_cast<std::uint8_t>(don && don->type ? int{don->type->type} : fallback);
            e->convention = don ? don->calling_convention : 0;
            if (cu) {
                e->link = cu->routine_list;
                cu->routine_list = reinterpret_cast<il::Record*>(e);
            }
        }
        e->marks |= kErdMarkReferenced;
        *procedure = e;
        *result = new_value_descriptor(e->type_code, e->type_code, nullptr);
        return 0;
    }
    if (!row) return 0;
    auto refuse = [&](int number) {
        fe2_diagnose_entity(number, insert);
        return 1;
    };
    if (never_passed(row->code, o)) return refuse(2243);
    if (const int m = level_message(*row, o)) return refuse(m);
    const front::IntrinsicRow* named = row;
    row = promoted_row(row, o, insert);
    const int form = passed_form(*named, *row, o);
    *procedure = front::note_helper_routine(form ? form : row->code, row->result_type);
    *result = new_value_descriptor(row->result_type, row->result_type, nullptr);
    return 0;
}

void resolve_procedure_names(il::Pud& u) {
    if (!u.info) return;
    const void* saved = fe2_unit_state().fe2_position;
    for (scan::ProcedureName** p = &u.info->procedure_references; *p;) {
        if ((*p)->flags & scan::kDonDiscard) {
            *p = (*p)->next;
            continue;
        }
        p = &(*p)->next;
    }
    for (scan::ProcedureName* d = u.info->procedure_references; d; d = d->next) {
        const bool intrinsic = (d->flags & scan::kDonIntrinsic) != 0;
        if (!intrinsic && !(d->flags & scan::kDonExternal) &&
            ((d->flags & scan::kDonTreatExternal) || d->calling_convention != 4))
            d->flags |= scan::kDonExternal;
        if (d->flags & scan::kDonExternal) {
            if (!d->var) note_external(*d);
            continue;
        }
        const void* row = nullptr;
        if (lookup_intrinsic_function(&row, d->name) == 0) continue;
        const int g = front::intrinsic_subroutine_code(d->name, 0, 0);
        if (g != 0) continue;
        if (intrinsic) {
            fe2_set_current_statement(position_of(*d, u));
            fe2_diagnose_entity(2002, d->name);
            d->flags &= ~scan::kDonIntrinsic;
        }
        d->flags |= scan::kDonExternal;
    }
    check_common_names(u);
    fe2_set_current_statement(saved);
}

}  // namespace rzq::sema
