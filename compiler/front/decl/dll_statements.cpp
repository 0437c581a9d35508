// DLLIMPORT (DLL_IMPORT), DLLEXPORT (DLL_EXPORT) and CHANGEENTRY
// (ML_EXTERNAL): the names listed are marked for mixed-language linking,
// with the calling convention the statement names.
#include <cstring>

#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"
#include "front/scan/names.h"
#include "front/scan/type_records.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

enum class DllForm { kImport, kExport, kChangeEntry };

struct DllStatement {
    DllForm form;
    const char* keyword;        // as written: the insert of 1130
    std::uint8_t convention;    // the code every listed name takes
    bool managed;
};

// Cross-reference usages of a listed name, by what it names.
constexpr std::uint8_t kUsageSubroutine = 4, kUsageProcedure = 5, kUsageName = 6, kUsageModule = 18,
                       kUsageCommon = 19, kUsageVariable = 0;

bool name_class(std::uint8_t cls) { return cls == tok::kName || cls == 3; }

scan::LookupRequest request_of(const scan::Fe1Unit& u, DllForm form) {
    const bool m = u.options().managed_target != 0;
    switch (form) {
    case DllForm::kImport: return {m ? 0xa7u : 0xa6u, m ? 0x1f4u : 0x1e4u, m ? 0x7ffffffu : 0x4ff237fu};
    case DllForm::kExport: return {0x7eu, m ? 0x1f8u : 0x1b8u, m ? 0x7efc37fu : 0x4ef036du};
    case DllForm::kChangeEntry: break;
    }
    return {0x100e2u, 0x1a0u, 0x4ef036du};
}

std::uint32_t class_mask_of(const scan::Fe1Unit& u, DllForm form) {
    const bool block_data = u.scopes.scope && u.scopes.scope->unit_kind == 2;
    const bool m = u.options().managed_target != 0;
    switch (form) {
    case DllForm::kImport: return (block_data ? 0x77df7e4u : 0x77df7a4u) | (m ? 0x820843u : 0u);
    case DllForm::kExport: return (block_data ? 0x7fd7fa7u : 0x7fd7fe7u) | (m ? 0x820040u : 0u);
    case DllForm::kChangeEntry: break;
    }
    return 0x77f77e4u;
}

std::uint32_t dll_mark(DllForm form) {
    return form == DllForm::kImport ? scan::kDllImported
         : form == DllForm::kExport ? scan::kDllExported : scan::kDllNameChanged;
}

std::uint8_t linkage_mark(DllForm form) {
    return form == DllForm::kImport ? scan::kLinkageImported
         : form == DllForm::kExport ? scan::kLinkageExported : scan::kLinkageNameChanged;
}

// The mark that excludes this statement's: an imported name cannot be
// exported, nor an exported one imported.
std::uint8_t opposite_linkage(DllForm form) {
    return form == DllForm::kImport ? scan::kLinkageExported
         : form == DllForm::kExport ? scan::kLinkageImported : 0;
}

// A procedure of this compile (a program unit) takes the statement's mark;
// an exported one is named by a linker directive of its object.
void mark_unit(il::Pud& p, const DllStatement& s) {
    p.linkage |= linkage_mark(s.form);
    p.convention = s.convention;
    if (s.form == DllForm::kExport) p.marks |= il::pud_mark::kExport;
}

// The record of an ENTRY of the current unit whose procedure is p (or,
// for a function's entry, whose result is v); null for anything else.
il::Sed* entry_record_of(scan::Fe1Unit& u, const il::Pud* p, const il::Var* v) {
    scan::UnitScopeNode* scope = u.current_scope_node();
    if (!scope) return nullptr;
    for (scan::UnitScopeNode* n = scope->entries; n; n = n->next) {
        const auto* e = static_cast<const il::Pud*>(n->descriptor);
        if (!e || e == u.scopes.scope || !e->info || scan::record_kind(e->info->procedure_record) != il::kind::kSed)
            continue;
        if ((p && e == p) || (v && e->result == v)) return static_cast<il::Sed*>(e->info->procedure_record);
    }
    return nullptr;
}

// An exported ENTRY is named by a linker directive as its unit is.
void mark_entry(il::Sed& entry, const DllStatement& s) {
    if (s.form == DllForm::kExport) entry.flags |= il::sed_flag::kExport;
}

// A unit carrying the opposite mark is 1759 (false); else it takes this one.
bool mark_unit_unless_opposite(scan::Fe1Unit& u, il::Pud& p, const DllStatement& s, const scan::TokenPlace& at,
                               const il::Spl* name) {
    if (p.linkage & opposite_linkage(s.form)) {
        report(u, 1759, at, name);
        return false;
    }
    mark_unit(p, s);
    return true;
}

scan::ReferenceNode* reference_node_for(scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var* v) {
    scan::ReferenceNode* n = nullptr;
    scan::make_reference_node(u.scopes, &n, e.name, v ? v->descriptor : nullptr, true);
    if (v) {
        n->var = v;
        if (scan::Attributes* d = scan::attributes_of(v)) n->derived_type = d->derived_type;
    }
    e.object = n;
    return n;
}

scan::ProcedureName* procedure_name_for(scan::Fe1Unit& u, scan::ReferenceNode& n, const DllStatement& s) {
    scan::ProcedureName* don = new_procedure_name(u, n, s.convention);
    don->dll = dll_mark(s.form);
    if (n.var && (n.var->flags3 & scan::kVar3ExplicitType)) don->flags |= scan::kDonFunction;
    return don;
}

// The procedure reference record of a node: marked, or made marked. False
// after 1759 (the name carries the opposite DLL mark).
bool mark_reference(scan::Fe1Unit& u, scan::ReferenceNode& n, const DllStatement& s, const scan::TokenPlace& at,
                    const il::Spl* name) {
    auto* don = static_cast<scan::ProcedureName*>(n.procedure_reference);
    if (!don) {
        procedure_name_for(u, n, s);
        return true;
    }
    const std::uint32_t opposite = s.form == DllForm::kImport ? scan::kDllExported
                                 : s.form == DllForm::kExport ? scan::kDllImported : 0;
    if (don->dll & opposite) {
        report(u, 1759, at, name);
        return false;
    }
    don->dll |= dll_mark(s.form);
    don->calling_convention = s.convention;
    return true;
}

// CHANGEENTRY with folded names, under -Ag or the suite driver: an
// external procedure named in it is linked by its name as written.
bool keeps_written_spelling(const scan::Fe1Unit& u, const DllStatement& s) {
    const driver::OptionBlock& o = u.options();
    return s.form == DllForm::kChangeEntry && o.a_U != 1 && (o.a_g || o.extension_language);
}

// After the lookup of the current token, whose record it marked: the
// procedure-name record, or the external subprogram of the file (the
// current unit among them) takes the spelling.
void give_external_name(scan::Fe1Unit& u, const DllStatement& s, const scan::ScopeEntry& e) {
    if (!keeps_written_spelling(u, s)) return;
    il::Pud* unit = nullptr;
    scan::ProcedureName* don = nullptr;
    if (scan::record_kind(e.object) == scan::kReferenceNodeKind) {
        auto* n = static_cast<scan::ReferenceNode*>(e.object);
        unit = scan::record_kind(n->procedure) == il::kind::kPud ? static_cast<il::Pud*>(n->procedure) : nullptr;
        don = static_cast<scan::ProcedureName*>(n->procedure_reference);
    } else if (u.scopes.scope && e.object == u.scopes.scope->result) {
        unit = u.scopes.scope;
    }
    if (unit && (unit->linkage & scan::kLinkageNameChanged) && (unit->unit_kind == 5 || unit->unit_kind == 6))
        unit->external_name = scan::make_written_name(u.lexer, declaration_area(u));
    else if (!unit && don && (don->dll & scan::kDllNameChanged))
        don->external_name = scan::make_written_name(u.lexer, declaration_area(u));
}

// One name of the list; false when a message ends the statement.
bool dll_item(scan::Fe1Unit& u, const DllStatement& s) {
    const scan::TokenPlace at = current_place(u);
    scan::ScopeEntry* e = nullptr;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope,
                            s.form == DllForm::kChangeEntry ? scan::symclass::kGenericName : scan::symclass::kDllName,
                            class_mask_of(u, s.form), request_of(u, s.form), scan::kLookupNormal)
                .status != 0 ||
        !e)
        return false;
    if (e->object && (e->flags & scan::kEntryHostDeclaration)) recreate_host_entity(u, *e);
    il::Pud* unit = u.scopes.scope;
    std::uint8_t usage = kUsageName;
    void* referenced = nullptr;   // a COMMON block's record, for the cross reference
    const std::uint8_t kind = scan::record_kind(e->object);
    if (e->symbol_class == scan::symclass::kCommonBlock) {
        // A COMMON block of the unit: its records of the name take the mark.
        const std::uint16_t opposite = s.form == DllForm::kImport ? il::kCommonExported : il::kCommonImported;
        const std::uint16_t mark = s.form == DllForm::kImport ? il::kCommonImported : il::kCommonExported;
        for (il::CommonBlock* b = unit ? unit->common_blocks : nullptr; b; b = b->next) {
            if (b->name != e->name || s.form == DllForm::kChangeEntry) continue;
            if (b->flags & opposite) {
                report(u, 1759, at, e->name);
                return false;
            }
        }
        for (il::CommonBlock* b = unit ? unit->common_blocks : nullptr; b; b = b->next)
            if (b->name == e->name) {
                if (s.form != DllForm::kChangeEntry) b->flags |= mark;
                if (!referenced) referenced = b;
            }
        usage = kUsageCommon;
    } else if (!e->object) {
        // Not yet declared: a procedure named for the linker.
        procedure_name_for(u, *reference_node_for(u, *e, nullptr), s);
    } else if (e->symbol_class == scan::symclass::kModule && kind == scan::kReferenceNodeKind) {
        auto* module = static_cast<il::Pud*>(static_cast<scan::ReferenceNode*>(e->object)->procedure);
        const bool itself = module && module == unit;
        if (s.form == DllForm::kImport ? itself : !itself) {
            report(u, 1725, at, e->name);
            return false;
        }
        if (module) {
            module->linkage |= linkage_mark(s.form);
            if (s.form == DllForm::kImport)
                for (il::Pud* p = module->first_child; p; p = static_cast<il::Pud*>(p->link)) mark_unit(*p, s);
        }
        usage = kUsageModule;
    } else if (kind == scan::kReferenceNodeKind) {
        auto* n = static_cast<scan::ReferenceNode*>(e->object);
        auto* p = static_cast<il::Pud*>(n->procedure);
        if (p) {
            if (s.form == DllForm::kExport && p != unit && (p->flags & scan::kUnitInterfaceBody)) {
                report(u, 1764, at, e->name);
                return false;
            }
            if (!mark_unit_unless_opposite(u, *p, s, at, e->name)) return false;
            if (il::Sed* entry = p != unit ? entry_record_of(u, p, nullptr) : nullptr) mark_entry(*entry, s);
        } else if (!mark_reference(u, *n, s, at, e->name)) {
            return false;
        }
        usage = e->symbol_class == scan::symclass::kSubroutine ? kUsageSubroutine : kUsageProcedure;
    } else if (kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e->object);
        if (unit && v == unit->result) {
            // A function's own name inside it stands for the function.
            if (!mark_unit_unless_opposite(u, *unit, s, at, e->name)) return false;
            usage = kUsageProcedure;
        } else if (il::Sed* entry = s.form == DllForm::kExport ? entry_record_of(u, nullptr, v) : nullptr) {
            // A function's ENTRY name inside it stands for the entry.
            mark_entry(*entry, s);
            usage = kUsageProcedure;
        } else if (s.form == DllForm::kExport) {
            report(u, 1723, at, e->name);
            return false;
        } else {
            // A variable becomes a procedure: a dummy argument a dummy procedure.
            note_declaring_statement(u, *v);
            if (v->flags1 & scan::kVar1Dummy) v->flags2 |= scan::kVar2DummyProcedure;
            e->symbol_class = (v->flags3 & scan::kVar3ExplicitType) ? scan::symclass::kFunction
                                                                    : scan::symclass::kGenericName;
            procedure_name_for(u, *reference_node_for(u, *e, v), s);
            usage = kUsageVariable;
        }
    } else {
        report(u, 1723, at, e->name);
        return false;
    }
    give_external_name(u, s, *e);
    if (u.references.cross_reference && u.current())
        scan::add_reference(u.references, u.current()->node, referenced ? referenced : e->object, 2, usage, nullptr);
    return true;
}

// Where the managed target admits the statement: DLLIMPORT in a main
// program, an external subprogram or a module; DLLEXPORT in an interface
// body of an external subprogram whose outermost host is one of those.
bool placement_allowed(const scan::Fe1Unit& u, DllForm form) {
    const il::Pud* p = u.scopes.scope;
    if (!p) return false;
    auto outer_kind_ok = [](std::uint8_t k) { return k == 1 || k == 5 || k == 6 || k == 7; };
    if (form == DllForm::kImport) return outer_kind_ok(p->unit_kind);
    if (form == DllForm::kChangeEntry) return true;
    if (u.unit_state != scan::kInInterfaceBody || (p->unit_kind != 5 && p->unit_kind != 6)) return false;
    const il::Pud* top = p->interface_host ? p->interface_host : p->parent;
    while (top && top->parent) top = top->parent;
    return top && outer_kind_ok(top->unit_kind);
}

// The attribute list after "(": a calling-convention name and, under the
// managed target, the assembly's name. False after a message.
bool attribute_list(scan::Fe1Unit& u, DllStatement& s) {
    scan::Lexer& lx = u.lexer;
    const int wrong = s.managed ? 1698 : 1110;
    bool convention_seen = false, assembly_seen = false;
    for (;;) {
        lx.next_token();
        const scan::TokenPlace at = current_place(u);
        if (lx.token_class == tok::kCharacter && s.managed && s.form != DllForm::kChangeEntry) {
            if (assembly_seen) return report(u, 1698, at), false;
            assembly_seen = true;
        } else if (name_class(lx.token_class) && !convention_seen) {
            if (calling_convention(u, &s.convention, false)) return report(u, wrong, at), false;
            convention_seen = true;
        } else {
            return report(u, wrong, at), false;
        }
        if (lx.op == opc::kRightParen) break;
        if (lx.op != opc::kComma || s.form == DllForm::kChangeEntry)
            return report(u, s.form == DllForm::kChangeEntry ? 1110 : 1104, delimiter_place(u)), false;
    }
    if (s.managed && s.form == DllForm::kImport && !assembly_seen) return report(u, 1698, delimiter_place(u)), false;
    return true;
}

void dll_statement(scan::Fe1Unit& u, DllForm form) {
    scan::Lexer& lx = u.lexer;
    DllStatement s{form, "CHANGEENTRY", 0, u.options().managed_target != 0};
    int length = 11;
    if (form != DllForm::kChangeEntry) {
        const char* joined = form == DllForm::kImport ? "DLLIMPORT" : "DLLEXPORT";
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (u.options().a_U == 1) lx.fold_token_case();
        const bool plain = lx.length >= 9 && std::strncmp(lx.token, joined, 9) == 0;
        restore(lx, cp);
        length = plain ? 9 : 10;
        s.keyword = plain ? joined : form == DllForm::kImport ? "DLL_IMPORT" : "DLL_EXPORT";
    }
    lx.read_keyword_text(length);
    const scan::TokenPlace keyword_at = current_place(u);
    const int keyword_end = lx.operator_start;
    if (u.options().f95_standard_level == 4) report(u, 3100, keyword_at);
    if (s.managed && !placement_allowed(u, form)) return report(u, 1130, keyword_at, s.keyword);
    calling_convention(u, &s.convention, true);
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kDoubleColon) {
        if (s.managed && form != DllForm::kChangeEntry) return report(u, 1698, current_place(u));
        lx.next_token();
    } else if (lx.token_class == tok::kNone && lx.op == opc::kLeftParen) {
        if (!attribute_list(u, s)) return;
        lx.next_token();
        if (lx.token_class == tok::kNone && lx.op == opc::kDoubleColon) lx.next_token();
    } else if (name_class(lx.token_class)) {
        if (s.managed && form != DllForm::kChangeEntry) return report(u, 1698, current_place(u));
        if (lx.token_start == keyword_end && free_form_check(u)) report(u, 3137, current_place(u));
    }
    for (;;) {
        if (!name_class(lx.token_class)) return report(u, 1110, current_place(u));
        if (!dll_item(u, s)) return;
        if (lx.op == opc::kEnd) return;
        if (lx.op != opc::kComma) return report(u, 1116, delimiter_place(u));
        lx.next_token();
    }
}

}  // namespace

void fe1_dllimport_statement(scan::Fe1Unit& u) { dll_statement(u, DllForm::kImport); }
void fe1_dllexport_statement(scan::Fe1Unit& u) { dll_statement(u, DllForm::kExport); }
void fe1_changeentry_statement(scan::Fe1Unit& u) { dll_statement(u, DllForm::kChangeEntry); }

}  // namespace rzq::decl
