// The checks of END and CONTAINS that concern the unit they end: the words
// after END, a CONTAINS without contained procedures, the unit's undefined
// statement labels and its declared sizes.
#include <cstdio>
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/decl/declaration_statements.h"
#include "front/decl/service_helpers.h"
#include "front/decl/statement_entities.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

struct EndWord {
    const char* word;
    int word_message, name_message;
};

// By unit kind 1-9.
constexpr EndWord kEndWords[10] = {
    {nullptr, 0, 0},           {"PROGRAM", 1075, 1070},  {"BLOCKDATA", 1071, 1066},
    {"FUNCTION", 1074, 1069},  {"SUBROUTINE", 1073, 1068}, {"SUBROUTINE", 1073, 1068},
    {"FUNCTION", 1074, 1069},  {"MODULE", 1072, 1067},   {"SUBROUTINE", 1073, 1068},
    {"FUNCTION", 1074, 1069},
};

const scan::StatementNode* previous_statement(scan::Fe1Unit& u) {
    const scan::StatementNode* current = u.current() ? u.current()->node : nullptr;
    for (std::size_t i = 1; i < u.nodes.size(); ++i)
        if (&u.nodes[i] == current) return &u.nodes[i - 1];
    return current;
}

il::Spl* label_text(scan::Fe1Unit& u, const scan::LabelItem& l, bool aligned = true) {
    char text[16];
    std::snprintf(text, sizeof text, aligned ? "%5u" : "%u", static_cast<unsigned>(l.number % 100000));
    return scan::make_name(declaration_area(u), text, text, static_cast<std::uint32_t>(std::strlen(text)), true);
}

// Whether a statement of the unit ending here carries the label.
bool labelled_in_unit(scan::Fe1Unit& u, std::uint32_t number) {
    const il::Pud* unit = u.scopes.scope;
    const scan::StatementNode* end = u.current() ? u.current()->node : nullptr;
    if (!unit || !unit->first_statement || !end) {
        for (std::size_t i = 0; i < u.nodes.size(); ++i)
            if (u.nodes[i].label == number) return true;
        return false;
    }
    for (const scan::StatementNode* n = unit->first_statement; n; n = n->next) {
        if (n->code == scan::code::kContains && n != end) return false;
        if (n->label == number) return true;
        if (n == end) break;
    }
    return false;
}

// 1027 for each label the unit references and no statement defines, at its
// first reference, with the number right-aligned in five characters (an
// open loop ending on it then gets no 1131 at the unit's end); for
// each branch from outside a block to a label inside it, 1028 when a DO
// loop is among the blocks it enters (1029 under -std=f66, where a branch
// back from a loop's extended range is allowed), 1030 when it was taken as
// the end of an outer loop's iteration, else 1065, at the branch; 1025 at
// each branch to a statement inside a WHERE or FORALL construct.
void check_statement_labels(scan::Fe1Unit& u) {
    const int into_loop = u.options().language_level == '6' ? 1029 : 1028;
    for (const scan::LabelItem* l = u.labels; l; l = l->next) {
        if (l->flags & scan::kLabelGenerated) continue;
        if (l->flags & scan::kLabelDefined) {
            constexpr std::uint16_t kNotBranch = scan::kRefFromAssign | scan::kRefDoTerminal | scan::kRefFromAt;
            const bool no_target = (l->flags & (scan::kLabelInWhere | scan::kLabelInForall)) != 0;
            for (const scan::LabelReference* r = l->references; r; r = r->next)
                if (no_target && !(r->flags & (scan::kRefDoTerminal | scan::kRefFromAt)))
                    u.pass_messages().unit_pass_message(1025, label_text(u, *l, false), nullptr, r->statement);
                else if ((r->flags & (scan::kRefLabelInOtherBlock | scan::kRefIntoBlock)) && !(r->flags & kNotBranch))
                    u.pass_messages().unit_pass_message((r->flags & scan::kRefEndsIteration) ? 1030
                                                        : (r->flags & scan::kRefEntersLoop)  ? into_loop
                                                                                             : 1065,
                                                        label_text(u, *l), nullptr, r->statement);
            continue;
        }
        if (!(l->flags & scan::kLabelReferenced)) continue;
        // A label on a statement of the unit that may not carry it has had
        // its message (the statements after its CONTAINS are its contained
        // procedures').
        if (labelled_in_unit(u, l->number)) continue;
        const scan::StatementNode* at = l->references ? l->references->statement : l->statement;
        u.pass_messages().unit_pass_message(1027, label_text(u, *l), nullptr, at);
        u.note_undefined_loop_label(l);
    }
}

// 1498 for each type a POINTER component or the FUNCTION statement named
// before a definition that the unit never gave, at that statement.
void check_forward_component_types(scan::Fe1Unit& u) {
    for (auto* b = static_cast<scan::TypeNameBinding*>(u.scopes.state.type_bindings); b; b = b->next) {
        if (!(b->state & scan::kBindingForwardComponent) || (b->state & scan::kBindingComplete)) continue;
        b->state = static_cast<std::uint8_t>(b->state & ~scan::kBindingForwardComponent);
        u.pass_messages().unit_pass_message(1498, b->name, nullptr, b->position);
    }
}

// The words after END against the unit's kind and name; 1 when a kind
// word was given (a wrong one has had its message).
bool check_end_words(scan::Fe1Unit& u, std::uint8_t kind, const scan::TokenPlace& end_at) {
    scan::Lexer& lx = u.lexer;
    lx.rewind();
    lx.read_keyword_text(3);
    if (kind < 1 || kind > 9) return false;
    // A unit whose header is unclassified (1302) may be any kind: its END
    // words are not checked.
    if (kind == 1 && u.unknown_header()) return true;
    const EndWord& k = kEndWords[kind];
    const Checkpoint cp = save(lx);
    // The look-ahead runs the word and the name together: quiet.
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    lx.suppress = quiet;
    if (lx.token_class == tok::kNone && lx.op == opc::kEnd) return false;
    if (lx.token_class != tok::kName) {
        report(u, k.word_message, end_at);
        return true;
    }
    if (u.options().a_U == 1) lx.fold_token_case();
    const std::size_t n = std::strlen(k.word);
    if (lx.length < n || std::strncmp(lx.token, k.word, n) != 0) {
        report(u, k.word_message, end_at);
        return true;
    }
    restore(lx, cp);
    if (kind == 2) {
        lx.read_keyword_text(5);
        lx.read_keyword_text(4);
    } else {
        lx.read_keyword_text(static_cast<int>(n));
    }
    const int keyword_end = lx.operator_start;
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kEnd) return true;
    // In free form a name that runs on from the word across a blank
    // ("END PROGRAMM P") means another word.
    const bool word_runs_on = lx.name_blank && lx.token_start == keyword_end;
    if (lx.token_class != tok::kName || lx.op != opc::kEnd || word_runs_on) {
        report(u, k.word_message, end_at);
        return true;
    }
    const scan::TokenPlace name_at = current_place(u);
    if (lx.token_start == keyword_end && free_form_check(u)) report(u, 3137, name_at);
    const il::Spl* unit_name = u.scopes.scope ? u.scopes.scope->name : nullptr;
    if (!unit_name || !scan::name_equals(unit_name, lx.token, lx.length)) {
        const std::string written(lx.written, lx.length);
        report(u, k.name_message, name_at, written.c_str());
    }
    return true;
}

// An internal procedure's END PROGRAM, or a module procedure's END
// MODULE: FE0 ends the host there as well.
bool end_names_host(scan::Fe1Unit& u, std::uint8_t kind) {
    const il::Pud* unit = u.scopes.scope;
    const il::Pud* host = unit ? unit->parent : nullptr;
    if (!host) return false;
    const char* word = nullptr;
    if ((kind == 3 || kind == 4) && host->unit_kind == 1) word = "PROGRAM";
    if ((kind == 8 || kind == 9) && host->unit_kind == 7) word = "MODULE";
    if (!word) return false;
    scan::Lexer& lx = u.lexer;
    lx.rewind();
    lx.read_keyword_text(3);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    lx.suppress = quiet;
    if (lx.token_class != tok::kName) return false;
    if (u.options().a_U == 1) lx.fold_token_case();
    const std::size_t n = std::strlen(word);
    return lx.length >= n && std::strncmp(lx.token, word, n) == 0;
}

}  // namespace

bool check_unit_end(scan::Fe1Unit& u, std::uint8_t code) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    const std::uint8_t state = u.unit_state;
    if (state == scan::kInInterfaceBlock || state == scan::kInInterfaceBody) return false;
    if (code == scan::code::kContains) {
        if (state != scan::kUnitStart && state != scan::kInUnit && state != scan::kInModuleProcedure) return false;
        finish_declared_sizes(u.scopes);
        lx.rewind();
        lx.read_keyword_text(8);
        lx.next_token();
        if (!u.implied_contains && !(lx.token_class == tok::kNone && lx.op == opc::kEnd))
            report(u, 1121, current_place(u));
        w.contained_counts.push_back(0);
        lx.rewind();
        return false;
    }
    const std::uint8_t kind = u.scopes.scope ? u.scopes.scope->unit_kind : 0;
    if (state == scan::kAfterModuleContains || state == scan::kAfterContains) {
        if (!w.contained_counts.empty()) {
            if (w.contained_counts.back() == 0) {
                const scan::StatementNode* at = previous_statement(u);
                u.pass_messages().unit_pass_message(1190, nullptr, nullptr, at);
            }
            w.contained_counts.pop_back();
            // The END of a procedure with a CONTAINS part of its own.
            if (!w.contained_counts.empty()) ++w.contained_counts.back();
        }
    } else {
        finish_declared_sizes(u.scopes);
    }
    const scan::TokenPlace end_at = statement_start_place(u);
    // A contained procedure taken as a subroutine (1313) has no END of its
    // own to lack: the host's END ends it without a message.
    const bool assumed_host_end =
        !u.implied_end && u.assumed_procedure && u.assumed_procedure == u.scopes.scope && end_names_host(u, kind);
    const bool word = u.implied_end || assumed_host_end || check_end_words(u, kind, end_at);
    const bool host_too = assumed_host_end || (word && !u.implied_end && end_names_host(u, kind));
    if (!word && (kind == 3 || kind == 4 || kind == 8 || kind == 9)) report(u, 1387, end_at);
    if (kind == 3 || kind == 4 || kind == 8 || kind == 9) check_dummy_internal_name_clash(u);
    if (kind == 2 || kind == 7) {
        finish_threadprivate_list(u);
    } else {
        const il::Pud* unit = u.scopes.scope;
        // The PURE prefix (an ELEMENTAL unit is marked pure too).
        if (unit && (unit->unit_attributes & il::pud_attr::kPure)) check_pure_dummy_intents(u);
        if (u.options().value_switch) mark_value_dummy_arguments(u);
        finish_threadprivate_list(u);
        u.omp_check_unsaved_threadprivate();
    }
    check_statement_labels(u);
    check_forward_component_types(u);
    list_module_procedure_specifics(u);
    mark_shared_common_blocks(u);
    if ((state == scan::kInModuleProcedure || state == scan::kInInternalProcedure) && !w.contained_counts.empty())
        ++w.contained_counts.back();
    lx.rewind();
    return host_too;
}

void fe1_end_statement(scan::Fe1Unit& u) {
    // An END PROGRAM or END MODULE that ends a contained procedure (with its
    // message) ends the host too.
    for (int ends = 1; ends > 0; --ends) {
        close_open_interface_block(u);
        if (u.current()) {
            u.report_open_definitions();
            if (check_unit_end(u, scan::code::kEnd)) ends = 2;
            if (u.unit_state != scan::kInInterfaceBody) u.close_open_constructs(1, 1, 1, 1, 1, 2);
        }
        u.end_unit_nesting();
    }
}

void fe1_contains_statement(scan::Fe1Unit& u) {
    close_open_interface_block(u);
    if (u.current()) {
        check_unit_end(u, scan::code::kContains);
        if (u.unit_state != scan::kInInterfaceBody) u.close_open_constructs(1, 1, 1, 1, 1, 2);
    }
    u.open_contained_part();
}

}  // namespace rzq::decl
