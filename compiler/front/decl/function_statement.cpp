// The FUNCTION statement: prefixes, the function name bound in its host and
// its own scope, the dummy arguments and the result variable.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/decl/service_helpers.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

// ReferenceNode flags of a function name that a RESULT clause replaced.
constexpr std::uint32_t kRefFunctionName = 0x1;
constexpr std::uint32_t kRefNamesUnit = scan::kRefSubroutine4;
constexpr std::uint32_t kRefTypedHeader = scan::kRefTyped;
// Marks the internal function's own FUNCTION statement on the host's node.
constexpr std::uint32_t kRefInternalDefined = 0x100;

struct PrefixWord {
    const char* text;
    std::uint8_t type;   // TypeKeywordCode; 0 for RECURSIVE, PURE, ELEMENTAL, FUNCTION
};
constexpr PrefixWord kWords[] = {
    {"RECURSIVE", 0}, {"PURE", 0}, {"ELEMENTAL", 0}, {"FUNCTION", 0},
    {"DOUBLEPRECISIONCOMPLEX", keyword::kDoublePrecisionComplex}, {"DOUBLEPRECISION", keyword::kDoublePrecision},
    {"DOUBLEINTEGER", keyword::kDoubleInteger}, {"DOUBLECOMPLEX", keyword::kDoubleComplex},
    {"CHARACTER", keyword::kCharacter}, {"UINTEGER", keyword::kUinteger}, {"INTEGER", keyword::kInteger},
    {"COMPLEX", keyword::kComplex}, {"LOGICAL", keyword::kLogical}, {"DOUBLE", keyword::kDouble},
    {"CLASS", keyword::kType}, {"REAL", keyword::kReal}, {"TYPE", keyword::kType}, {"BYTE", keyword::kByte},
};

// Skips from the current "(" (or "=") to the ")" or "," at depth zero that
// closes the selector item: true at one of them (a "," only when allowed).
bool skip_selector_item(scan::Lexer& lx, bool comma_ends) {
    int depth = 0;
    for (;;) {
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        lx.suppress = quiet;
        const std::uint8_t op = lx.op;
        if (op == opc::kEnd) return false;
        if (op == opc::kLeftParen) ++depth;
        else if (op == opc::kRightParen && depth-- == 0) return true;
        else if (op == opc::kComma && depth == 0 && comma_ends) return true;
    }
}

// The selector after a prefix type keyword at its "*" or "(": 4 when well
// formed, 3 (after a message where one is due) when not.
int skip_type_selector(scan::Fe1Unit& u, std::uint8_t type) {
    scan::Lexer& lx = u.lexer;
    if (lx.op == opc::kStar) {
        const Checkpoint cp = save(lx);
        const bool silent = lx.suppress;
        lx.suppress = true;
        lx.sw.integer_only = true;
        lx.next_token();
        lx.sw.integer_only = false;
        lx.suppress = silent;
        if (lx.token_class == tok::kNone && lx.op == opc::kLeftParen) {
            const Checkpoint inner = save(lx);
            const bool quiet = lx.suppress;
            lx.suppress = true;
            lx.next_token();
            if (type == keyword::kCharacter && lx.token_class == tok::kNone && lx.op == opc::kStar) {
                lx.next_token();
                lx.suppress = quiet;
                return lx.token_class == tok::kNone && lx.op == opc::kRightParen ? 4 : 3;
            }
            lx.suppress = quiet;
            restore(lx, inner);
            return skip_selector_item(lx, false) ? 4 : 3;
        }
        if (lx.token_class == tok::kInteger) return 4;
        restore(lx, cp);
        return 3;
    }
    if (lx.op != opc::kLeftParen) return 3;
    if (type == keyword::kType) {
        lx.next_token();
        if (lx.token_class != tok::kName) return 3;
        return lx.op == opc::kRightParen || skip_selector_item(lx, false) ? 4 : 3;
    }
    if (type != keyword::kCharacter) return skip_selector_item(lx, false) ? 4 : 3;
    // CHARACTER: at most two items, LEN=, KIND= or by position.
    bool len = false, kind = false;
    for (int item = 0;; ++item) {
        const Checkpoint before = save(lx);
        lx.next_token();
        const scan::TokenPlace at = current_place(u);
        int word = 0;   // 1 LEN, 2 KIND
        if (lx.token_class == tok::kName && lx.op == opc::kAssign) {
            std::string t(lx.token, lx.length);
            for (char& ch : t) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            if (t == "LEN") word = 1;
            else if (t == "KIND") word = 2;
        }
        if (!word) {
            restore(lx, before);
            word = !len && item == 0 ? 1 : !kind ? 2 : 0;
            if (!word || (item == 1 && len && kind)) {
                report(u, 1326, at);
                return 3;
            }
        } else if ((word == 1 && len) || (word == 2 && kind)) {
            report(u, 1326, at);
            return 3;
        }
        if (item == 2) {
            report(u, 1326, at);
            return 3;
        }
        (word == 1 ? len : kind) = true;
        const Checkpoint value = save(lx);
        lx.next_token();
        if (word == 1 && lx.token_class == tok::kNone && lx.op == opc::kStar) {
            lx.next_token();
            if (!(lx.token_class == tok::kNone && (lx.op == opc::kRightParen || lx.op == opc::kComma))) return 3;
        } else {
            restore(lx, value);
            if (!skip_selector_item(lx, true)) return 3;
        }
        if (lx.op == opc::kRightParen) return 4;
        if (item == 1) {
            report(u, 1326, current_place(u));
            return 3;
        }
    }
}

// The text of a name token, folded to upper case.
std::string folded_token(const scan::Lexer& lx) {
    std::string t(lx.token, lx.length);
    for (char& ch : t) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return t;
}

void mark_written_name(il::Pud& unit, il::Spl* name) {
    unit.name = name;
    if (unit.info) unit.info->name = name;
}

}  // namespace

namespace {
// 0 when the header was read whole (the deferred prefix may type the result).
int read_function_header(scan::Fe1Unit& u, bool* typed);
}  // namespace

void fe1_function_statement(scan::Fe1Unit& u) {
    bool typed = false;
    u.lexer.sw.no_complex = true;
    const int failed = read_function_header(u, &typed);
    u.lexer.sw.no_complex = false;
    if (failed || !typed) u.deferred_header = nullptr;
}

namespace {

int read_function_header(scan::Fe1Unit& u, bool* typed) {
    scan::Lexer& lx = u.lexer;
    il::Pud* unit = u.scopes.scope;
    const scan::StatementNode* statement = u.current() ? u.current()->node : nullptr;
    if (!unit || !statement) return 1;
    if (unit->first_statement && unit->first_statement != statement) {
        lx.next_token();
        return report(u, 1130, current_place(u), "FUNCTION"), 1;
    }
    bool recursive = false, pure = false, elemental = false;
    std::uint8_t type = 0;
    for (;;) {
        const Checkpoint cp = save(lx);
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        lx.suppress = quiet;
        const scan::TokenPlace at = current_place(u);
        if (lx.token_class != tok::kName) return report(u, 1091, at), 1;
        const std::string head = folded_token(lx);
        restore(lx, cp);
        const PrefixWord* word = nullptr;
        for (const PrefixWord& w : kWords) {
            const std::size_t n = std::strlen(w.text);
            if (w.type && type) continue;
            if (head.compare(0, n, w.text) != 0) continue;
            if (std::strcmp(w.text, "RECURSIVE") == 0 && recursive) continue;
            if (std::strcmp(w.text, "PURE") == 0 && pure) continue;
            if (std::strcmp(w.text, "ELEMENTAL") == 0 && elemental) continue;
            word = &w;
            break;
        }
        if (!word) {
            lx.next_token();
            return report(u, 1091, at), 1;
        }
        const int length = static_cast<int>(std::strlen(word->text));
        if (std::strncmp(word->text, "DOUBLE", 6) == 0 && length > 6) {
            lx.read_keyword_text(6);
            lx.read_keyword_text(length - 6 > 9 ? 9 : length - 6);
            if (length > 15) lx.read_keyword_text(length - 15);
        } else {
            lx.read_keyword_text(length);
        }
        if (std::strcmp(word->text, "FUNCTION") == 0) break;
        if (std::strcmp(word->text, "RECURSIVE") == 0) {
            if (elemental) report(u, 1655, at);
            recursive = true;
            continue;
        }
        if (std::strcmp(word->text, "PURE") == 0 || std::strcmp(word->text, "ELEMENTAL") == 0) {
            const bool is_pure = word->text[0] == 'P';
            if (u.options().f95_extension_check) report(u, 3601, at);
            if (!is_pure && recursive) report(u, 1655, at);
            (is_pure ? pure : elemental) = true;
            continue;
        }
        type = word->type;
        // A selector after the type word.
        const Checkpoint after = save(lx);
        lx.suppress = true;
        lx.next_token();
        lx.suppress = quiet;
        const bool selector = lx.token_class == tok::kNone && (lx.op == opc::kLeftParen || lx.op == opc::kStar);
        if (!selector) {
            restore(lx, after);
            continue;
        }
        if (skip_type_selector(u, type) != 4) {
            lx.skip_to_delimiter(4);
            return 1;
        }
    }
    *typed = type != 0;
    // The unit kind from where the header stands.
    switch (u.unit_state) {
    case scan::kUnitStart: unit->unit_kind = 6; break;
    case scan::kInModuleProcedure: unit->unit_kind = 9; break;
    case scan::kInInternalProcedure: unit->unit_kind = 3; break;
    case scan::kInInterfaceBody: unit->unit_kind = 6; unit->flags |= scan::kUnitInterfaceBody; break;
    default: driver::report_fatal_error(101, 1999);
    }
    unit->first_statement = statement;
    lx.next_token();
    const scan::TokenPlace name_at = current_place(u);
    if (lx.token_class != tok::kName) return report(u, 1333, name_at), 1;
    const std::string written(lx.written, lx.length);
    const Checkpoint name_token = save(lx);
    if (type && type != keyword::kType && lx.op == opc::kStar) {
        // An old-style length after the name.
        if (skip_type_selector(u, type) != 4) return 1;
        // A length constant ends at the "(" of the dummy arguments; "*(len)" at its ")".
        if (lx.op == opc::kRightParen) lx.next_token();
        if (lx.token_class != tok::kNone && lx.token_class != tok::kInteger)
            return report(u, 1347, current_place(u)), 1;
    }
    const std::uint8_t follows = lx.op;
    const int follows_at = lx.operator_start;
    const int resume = lx.position();
    restore(lx, name_token);
    // The name in the host (module and internal procedures, interface
    // bodies), then in the function's own scope.
    il::Pud* host = nullptr;
    int host_class = scan::symclass::kUnset;
    if (u.unit_state == scan::kInInterfaceBody) {
        host = unit->interface_host;
        host_class = scan::symclass::kFunction;
    } else if (u.unit_state == scan::kInModuleProcedure) {
        host = unit->parent;
        host_class = scan::symclass::kModuleFunction;
    } else if (u.unit_state == scan::kInInternalProcedure) {
        host = unit->parent;
        host_class = scan::symclass::kInternalFunction;
    }
    scan::ScopeEntry* host_entry = nullptr;
    void* host_generic = nullptr;
    if (host) {
        const bool body = u.unit_state == scan::kInInterfaceBody;
        if (scan::lookup_symbol(u.scopes, &host_entry, scan::kLookupLocal, host, host_class,
                                body ? scan::kInterfaceBodyHostMask : 0,
                                body ? scan::kInterfaceBodyHostRequest : scan::LookupRequest{},
                                scan::kLookupNormal).status != 0 ||
            !host_entry) {
            mark_written_name(*unit, nullptr);
            return 1;
        }
        auto* node = scan::record_kind(host_entry->object) == scan::kReferenceNodeKind
                         ? static_cast<scan::ReferenceNode*>(host_entry->object)
                         : nullptr;
        if (u.unit_state == scan::kInInterfaceBody) {
            if (host_entry->flags & scan::kEntryInterfaceBody) {
                report(u, 1712, name_at, written.c_str());
                mark_written_name(*unit, nullptr);
                return 1;
            }
            host_entry->flags |= scan::kEntryInterfaceBody;
        } else if (const int clash = scan::names_host_entry_result(host_entry->object, host)
                                         ? 1
                                         : scan::contained_name_clash(node, unit);
                   clash == 1 || clash < 0) {
            if (clash == 1)
                report(u, u.unit_state == scan::kInInternalProcedure ? 1717 : 1727, name_at, written.c_str());
            return 1;
        } else {
            // A name the host declared EXTERNAL is reported, and the function defined.
            if (clash) report(u, clash, name_at, written.c_str());
            if (node && u.unit_state == scan::kInInternalProcedure) node->flags |= kRefInternalDefined;
        }
        // A generic of the host named as this function: the name stays generic inside.
        if (node && u.unit_state != scan::kInInterfaceBody && scan::record_kind(node->generic) == scan::kGenericBlockKind)
            host_generic = node->generic;
        restore(lx, name_token);
    }
    scan::ScopeEntry* e = nullptr;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, unit, scan::symclass::kDataEntity, 0, {},
                            host ? scan::kLookupQuiet : scan::kLookupNormal).status != 0 ||
        !e) {
        if (host) driver::report_fatal_error(101, 1999);
        return 1;
    }
    // The function's symbol entry: the result unless RESULT names another.
    il::Var* v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
    u.scopes.pending_type = nullptr;
    u.scopes.pending_derived = nullptr;
    scan::make_symbol_entry(u.scopes, &v, e->name, false);
    e->object = v;
    e->symbol_class = scan::symclass::kDataEntity;
    v->flags2 |= scan::kVar2FunctionResult;
    mark_written_name(*unit, e->name);
    if (follows != opc::kLeftParen) return report(u, 1347, name_at), 1;
    if (type) v->flags3 |= scan::kVar3ExplicitType;
    unit->result = v;
    if (recursive || (!elemental && u.options().recursive)) unit->frame_flags |= il::pud_frame::kRecursive;
    if (pure || elemental) unit->unit_attributes |= il::pud_attr::kPure;
    if (elemental) unit->flags |= scan::kUnitElemental;
    const il::Pud* outer = unit->parent;
    if (outer && (outer->unit_attributes & il::pud_attr::kPure) && !(unit->unit_attributes & il::pud_attr::kPure))
        report(u, 1087, name_at, written.c_str());
    lx.set_position(resume);
    lx.op = follows;
    lx.operator_start = follows_at;
    DummyList* list = nullptr;
    if (read_dummy_argument_list(u, &list) != 0) return 1;
    if (list) {
        scan::Der* tail = nullptr;
        for (DummyNode* n = list->first; n; n = n->next) {
            auto* cell = u.permanent_area().make<scan::Der>(scan::kDerKind);
            cell->object = n->symbol;
            if (tail) tail->next = cell;
            else unit->dummy_list = cell;
            tail = cell;
        }
    } else if (lx.op != opc::kRightParen) {
        return 1;
    }
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kEnd) return 0;
    if (!(lx.token_class == tok::kName && lx.op == opc::kLeftParen && folded_token(lx) == "RESULT"))
        return report(u, 1121, current_place(u)), 1;
    lx.next_token();
    if (lx.token_class != tok::kName) return report(u, 1110, current_place(u)), 1;
    scan::ScopeEntry* r = nullptr;
    // A dummy argument cannot be the result (1760).
    if (scan::lookup_symbol(u.scopes, &r, scan::kLookupLocal, unit, scan::symclass::kDataEntity, 0, {0x4, 0, 0},
                            scan::kLookupNormal).status != 0 ||
        !r)
        return 1;
    if (r == e) {
        // Refused; the function name stays its result.
        report(u, 1494, current_place(u), r->name);
        if (lx.op != opc::kRightParen) return 1;
        lx.next_token();
        return lx.token_class == tok::kNone && lx.op == opc::kEnd ? 0 : 1;
    }
    const std::uint8_t after_result = lx.op;
    il::Var* result = scan::record_kind(r->object) == il::kind::kVar ? static_cast<il::Var*>(r->object) : nullptr;
    scan::make_symbol_entry(u.scopes, &result, r->name, false);
    r->object = result;
    r->symbol_class = scan::symclass::kDataEntity;
    result->flags2 |= scan::kVar2FunctionResult;
    result->flags3 |= scan::kVar3EntryResult;
    if (type) result->flags3 |= scan::kVar3ExplicitType;
    unit->result = result;
    // The function name now stands for the unit, typed like its result.
    scan::ReferenceNode* node = nullptr;
    scan::make_reference_node(u.scopes, &node, e->name, result->descriptor, true);
    node->flags |= kRefFunctionName | kRefNamesUnit | (type ? kRefTypedHeader : 0);
    node->procedure = unit;
    node->generic = host_generic;
    e->object = node;
    e->symbol_class = u.unit_state == scan::kInModuleProcedure     ? scan::symclass::kModuleFunction
                      : u.unit_state == scan::kInInternalProcedure ? scan::symclass::kInternalFunction
                                                                   : scan::symclass::kFunction;
    // The entry the name had is superseded (the bit of both words).
    v->flags2 |= scan::kVarCalled;
    v->flags3 |= scan::kVarCalled;
    if (after_result != opc::kRightParen) return report(u, 1116, delimiter_place(u)), 1;
    lx.next_token();
    if (lx.token_class != tok::kNone || lx.op != opc::kEnd) return report(u, 1121, current_place(u)), 1;
    return 0;
}

}  // namespace

}  // namespace rzq::decl
