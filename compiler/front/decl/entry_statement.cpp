// The ENTRY statement: its placement, the entry name's binding, the ENTRY
// record with its label, dummy arguments and result, and the unit's list of
// ENTRY records.
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/decl/service_helpers.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

bool function_kind(std::uint8_t kind) { return kind == 6 || kind == 9; }

// The procedure record of the next announced ENTRY point, marked taken;
// a new record when the point has none.
il::Sed* take_entry_record(scan::Fe1Unit& u) {
    if (scan::UnitScopeNode* scope = u.current_scope_node()) {
        for (scan::UnitScopeNode* n = scope->entries; n; n = n->next) {
            if (n->flags & scan::kNodeUsed) continue;
            n->flags |= scan::kNodeUsed;
            const auto* p = static_cast<const il::Pud*>(n->descriptor);
            if (p && p->info && scan::record_kind(p->info->procedure_record) == il::kind::kSed)
                return static_cast<il::Sed*>(p->info->procedure_record);
            break;
        }
    }
    return declaration_area(u).make<il::Sed>(il::kind::kSed);
}

// The attributes of the entry name's entity that a RESULT clause
// contradicts: a type, PRIVATE, an array, TARGET, POINTER, an ENTRY result.
bool carries_attributes(const il::Var* v) {
    return (v->flags3 & (scan::kVar3ExplicitType | scan::kVar3EntryResult)) || (v->flags2 & scan::kVar2Private) ||
           (v->shape_flags & scan::kShapeArray) || (v->flags1 & scan::kVar1Target) ||
           (v->flags2 & scan::kVar2Pointer);
}

// The dummy list as DER cells naming the dummies; the alternate-return bit
// when one is an alternate return.
void store_dummies(scan::Fe1Unit& u, il::Sed& record, const DummyList* list) {
    scan::Der* tail = nullptr;
    for (const DummyNode* n = list ? list->first : nullptr; n; n = n->next) {
        auto* cell = u.permanent_area().make<scan::Der>(scan::kDerKind);
        cell->object = n->symbol;
        if (n->flags & kDummyAlternateReturn) record.entry_flags |= il::sed_entry::kAlternateReturn;
        if (tail) tail->next = cell;
        else record.dummies = cell;
        tail = cell;
    }
}

// A symbol entry of the scope for the binding, marked as a result.
il::Var* result_entity(scan::Fe1Unit& u, scan::ScopeEntry& e) {
    il::Var* v = scan::record_kind(e.object) == il::kind::kVar ? static_cast<il::Var*>(e.object) : nullptr;
    if (!v) {
        u.scopes.pending_type = nullptr;
        u.scopes.pending_derived = nullptr;
        scan::make_symbol_entry(u.scopes, &v, e.name, false);
        e.object = v;
    }
    e.symbol_class = scan::symclass::kDataEntity;
    v->flags2 |= scan::kVar2FunctionResult;
    return v;
}

struct EntryReader {
    scan::Fe1Unit& u;
    scan::Lexer& lx;
    il::Pud& unit;
    std::uint8_t kind;
    il::Sed* record = nullptr;
    scan::ScopeEntry* name_entry = nullptr;
    bool contradicting = false;
    bool result_clause = false;

    // 0 when the name may name this entry; 1 after a message.
    int bind_name(const scan::TokenPlace& at) {
        if ((kind == 8 || kind == 9) && unit.parent) {
            // A module procedure's entry is known in the module: another
            // procedure of the module may not have its name.
            lx.hash_token_name();
            scan::ScopeEntry* in_module = nullptr;
            scan::find_name_in_scope(u.scopes, &in_module, unit.parent, 0);
            const auto* node = in_module && scan::record_kind(in_module->object) == scan::kReferenceNodeKind
                                   ? static_cast<const scan::ReferenceNode*>(in_module->object)
                                   : nullptr;
            if (node && node->procedure_record != record) {
                const std::string written(lx.written, lx.length);
                report(u, in_module->symbol_class == scan::symclass::kModuleFunction ? 1727 : 1726, at,
                       written.c_str());
                return 1;
            }
        }
        u.check_unit_name();
        scan::ScopeEntry* e = nullptr;
        if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, &unit, scan::symclass::kUnset, 0, {},
                                scan::kLookupNormal).status != 0 ||
            !e)
            return 1;
        name_entry = e;
        const std::string written(lx.written, lx.length);
        if (auto* node = scan::record_kind(e->object) == scan::kReferenceNodeKind
                             ? static_cast<scan::ReferenceNode*>(e->object)
                             : nullptr) {
            // A procedure name: this entry's, or another procedure's.
            if (node->procedure_record != record) {
                const bool function = e->symbol_class == scan::symclass::kFunction ||
                                      e->symbol_class == scan::symclass::kModuleFunction ||
                                      e->symbol_class == scan::symclass::kInternalFunction;
                report(u, function ? 1712 : 1711, at, written.c_str());
                return 1;
            }
            contradicting = (node->flags & scan::kRefTyped) != 0;
            return 0;
        }
        if (auto* v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr) {
            // This entry's result, made when the unit began; anything else
            // (the function's own result among them) already is an entity
            // of its own.
            if ((record->result && record->result != v) || (v->flags3 & scan::kVar3EntryResult) ||
                !(v->flags2 & scan::kVar2FunctionResult) || !function_kind(kind) ||
                v == unit.result) {
                report(u, 1782, at, written.c_str());
                return 1;
            }
            contradicting = carries_attributes(v);
            return 0;
        }
        if (e->object) {
            // Any other record the name already names (a namelist group, a
            // statement function, ...).
            report(u, function_kind(kind) ? 1712 : 1711, at, written.c_str());
            return 1;
        }
        return 0;
    }

    // The RESULT clause at the current token (RESULT followed by "("):
    // 0 with the result entity; 1 after a message.
    int read_result() {
        lx.next_token();
        const scan::TokenPlace at = current_place(u);
        if (lx.token_class != tok::kName) return report(u, 1333, at), 1;
        if (u.options().a_U == 1) lx.fold_token_case();
        scan::ScopeEntry* r = nullptr;
        // A dummy argument cannot be the result (1760).
        if (scan::lookup_symbol(u.scopes, &r, scan::kLookupLocal, &unit, scan::symclass::kUnset, 0, {0x4, 0, 0},
                                scan::kLookupNormal).status != 0 ||
            !r)
            return 1;
        const std::uint8_t after = lx.op;
        auto* v = scan::record_kind(r->object) == il::kind::kVar ? static_cast<il::Var*>(r->object) : nullptr;
        if (r->object && !v) return report(u, 1782, at, r->name), 1;
        if (v && (v->flags2 & scan::kVar2FunctionResult) && !(v->flags3 & scan::kVar3EntryResult))
            return report(u, 1782, at, r->name), 1;
        il::Var* result = result_entity(u, *r);
        result->flags3 |= scan::kVar3EntryResult;
        // An entity made earlier as this entry's result is superseded.
        if (record->result && record->result != result) {
            record->result->flags2 &= ~scan::kVar2FunctionResult;
            record->result->flags2 |= scan::kVarCalled;
            record->result->flags3 |= scan::kVarCalled;
        }
        record->result = result;
        result_clause = true;
        if (contradicting) report(u, 1739, statement_start_place(u), name_entry->name);
        if (after != opc::kRightParen) return report(u, 1034, delimiter_place(u)), 1;
        lx.next_token();
        return 0;
    }
};

bool blank_missing(scan::Fe1Unit& u) {
    if (u.options().fixed_form || u.options().f95_standard_level != 4 || !u.current()) return false;
    const auto at = static_cast<std::size_t>(u.lexer.position());
    const std::string& t = u.current()->text;
    return at < t.size() && t[at] != ' ' && t[at] != '\t';
}

}  // namespace

void fe1_entry_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    il::Pud* unit = u.scopes.scope;
    const std::uint8_t kind = unit ? unit->unit_kind : 0;
    const scan::TokenPlace at = statement_start_place(u);
    if (u.unit_state == scan::kInInterfaceBody) return report(u, 1371, at);
    if (kind == 7) return report(u, 1372, at);
    if (kind != 5 && kind != 6 && kind != 8 && kind != 9) return report(u, 1319, at);
    lx.rewind();
    lx.read_keyword_text(5);
    const bool joined = blank_missing(u);
    il::Sed* record = take_entry_record(u);
    if (u.scopes.state.open_derived_type) return report(u, 1401, at);
    // "(/" after the name opens a dummy list, not an array constructor.
    const bool brackets = lx.sw.no_array_brackets;
    lx.sw.no_array_brackets = true;
    struct Restore {
        scan::Lexer& lx;
        bool brackets;
        ~Restore() { lx.sw.no_array_brackets = brackets; }
    } restore_mode{lx, brackets};
    lx.next_token();
    const scan::TokenPlace name_at = current_place(u);
    if (lx.token_class != tok::kName) return report(u, 1333, name_at);
    if (joined) report(u, 3137, name_at);
    if (u.options().a_U == 1) lx.fold_token_case();
    EntryReader r{u, lx, *unit, kind, record};
    if (r.bind_name(name_at)) return;
    scan::ScopeEntry& e = *r.name_entry;
    record->name = e.name;
    record->unit = unit;
    record->convention = unit->convention;
    record->statement = u.current() ? u.current()->node : nullptr;
    // The ENTRY's label item and its entry label.
    scan::LabelItem* item = u.add_label_item(nullptr, 1);
    record->label_item = item;
    if (item && item->label_record) {
        item->label_record->flags |= scan::kLabelScopeEntry;
        record->block = item->label_record;  // the label item does not outlive FE1
    }
    if (scan::constants_available()) {
        front::make_label(&record->entry_label, 1);
        if (record->entry_label) record->entry_label->flags |= scan::kLabelScopeExit;
    }
    const bool parenthesis = lx.op == opc::kLeftParen;
    if (parenthesis) {
        DummyList* list = nullptr;
        if (read_dummy_argument_list(u, &list) != 0) return;
        if (!list && lx.op != opc::kRightParen) return;
        store_dummies(u, *record, list);
        lx.next_token();
        if (u.options().a_U == 1 && lx.token_class == tok::kName) lx.fold_token_case();
        if (function_kind(kind) && lx.token_class == tok::kName && lx.op == opc::kLeftParen &&
            lx.length == 6 && std::strncmp(lx.token, "RESULT", 6) == 0) {
            if (r.read_result()) return;
        }
        if (lx.token_class != tok::kNone || lx.op != opc::kEnd) return report(u, 1121, current_place(u));
    } else if (lx.op != opc::kEnd) {
        return report(u, 1121, delimiter_place(u));
    }
    // The name: a function's result entity unless RESULT named another, a
    // subroutine's procedure name.
    if (function_kind(kind)) {
        if (!r.result_clause) {
            record->result = result_entity(u, e);
        } else if (scan::record_kind(e.object) != scan::kReferenceNodeKind) {
            scan::ReferenceNode* node = nullptr;
            scan::make_reference_node(u.scopes, &node, e.name, record->result->descriptor, true);
            node->procedure = unit;
            node->procedure_record = record;
            e.object = node;
            e.symbol_class = scan::symclass::kFunction;
        }
    } else {
        if (!e.object) {
            scan::ReferenceNode* node = nullptr;
            scan::make_reference_node(u.scopes, &node, e.name, nullptr, true);
            node->procedure = unit;
            node->procedure_record = record;
            e.object = node;
            e.symbol_class = scan::symclass::kSubroutine;
        }
    }
    // The unit's ENTRY list, in source order; the latest ENTRY is the one
    // whose dummies executable statements may use.
    record->link = nullptr;
    il::Sed** slot = &unit->entries;
    while (*slot) slot = reinterpret_cast<il::Sed**>(&(*slot)->link);
    *slot = record;
    u.scopes.state.entry_tail = record;
}

}  // namespace rzq::decl
