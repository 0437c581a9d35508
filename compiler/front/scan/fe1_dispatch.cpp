// Statement dispatch: the handler of each statement code, and the
// dispatcher's own checks under the managed target.
#include <cstring>

#include "front/scan/declaration_handlers.h"
#include "front/scan/fe1.h"

namespace rzq::scan {

namespace {

// Codes that have a handler; every other code takes the empty case.
constexpr std::uint8_t kHandled[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,
    19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  37,  38,  39,  40,  41,
    42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  55,  56,  61,  62,  63,  64,
    65,  66,  67,  68,  69,  71,  72,  73,  74,  76,  77,  78,  79,  80,  81,  82,  83,  84,
    85,  86,  88,  89,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 105, 106, 107, 108,
    109, 118, 119, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138,
    139, 141, 142, 143, 144, 145, 146, 147, 148, 149, 184, 185, 186, 190, 191, 192, 193, 194,
    195, 196, 230,
};

struct ManagedCheck {
    std::uint8_t code;
    std::uint16_t number;
    const char* name;
};
constexpr ManagedCheck kManagedChecks[] = {
    {38, 4001, "FORALL"},   {39, 4001, "END FORALL"}, {43, 4001, "FIND"},
    {44, 9999, "This I/O statement"}, {45, 9999, "This I/O statement"},
    {46, 9999, "This I/O statement"}, {47, 9999, "This I/O statement"},
    {48, 9999, "This I/O statement"}, {49, 9999, "This I/O statement"},
    {50, 9999, "This I/O statement"}, {51, 9999, "This I/O statement"},
    {55, 9999, "This I/O statement"}, {56, 9999, "This I/O statement"},
    {52, 4001, "ENCODE"},   {53, 4001, "DECODE"},     {67, 4001, "DEFINEFILE"},
    {73, 4001, "ENTRY"},    {77, 9999, "FORMAT statement"}, {86, 4001, "NAMELIST"},
    {193, 4001, "UNION"},   {194, 4001, "END UNION"}, {195, 4001, "MAP"},
    {196, 4001, "END MAP"},
};

}  // namespace

bool Fe1Unit::has_handler(std::uint8_t c) {
    for (std::uint8_t h : kHandled)
        if (h == c) return true;
    return false;
}

void Fe1Unit::report_unsupported_managed(int number, const char* name) {
    const int saved = lexer.position();
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    lexer.rewind();
    lexer.next_token();
    TokenPlace place = token_position(*current_, lexer.token_start);
    lexer.suppress = quiet;
    lexer.set_position(saved);
    const StatementNode* n = current_->node;
    sink_.fe1_message({number, n, n->position.file, place.line ? place.line->line : 0, place.column, name});
}

// The INTERFACE and END INTERFACE handlers keep the unit's nesting; until
// they are built, their nesting is followed here.
void Fe1Unit::follow_unit_nesting(std::uint8_t c, bool first) {
    (void)first;
    if (c == code::kInterface) {
        nesting_.push_back({Frame::kInterfaceBlock, unit_state, nullptr, {}, false});
        unit_state = kInInterfaceBlock;
    } else if (c == code::kEndInterface) {
        // An interface body left without its END is closed as if it had one.
        if (!nesting_.empty() && nesting_.back().frame == Frame::kInterfaceBody) {
            if (const StatementNode* header = scopes.scope ? scopes.scope->first_statement : nullptr)
                sink_.fe1_message({1276, header, header->position.file, header->position.head.line, 0, ""});
            end_unit_nesting();
        }
        if (!nesting_.empty() && nesting_.back().frame == Frame::kInterfaceBlock) {
            unit_state = nesting_.back().unit_state;
            nesting_.pop_back();
        }
    }
}

void Fe1Unit::open_contained_part() {
    after_contains_ = true;
    assumed_procedure = nullptr;
    contains_saved_ = true;
    contains_label_ = label_after_construct;
    unreachable = case_expected = false;
    if (unit_state != kInInterfaceBlock && unit_state != kInInterfaceBody)
        unit_state = nesting_.empty() && unit_.kind == 7 ? kAfterModuleContains : kAfterContains;
}

void Fe1Unit::end_unit_nesting() {
    unreachable = case_expected = false;
    if (!nesting_.empty() && nesting_.back().frame != Frame::kInterfaceBlock) {
        unit_state = nesting_.back().unit_state;
        labels = nesting_.back().labels;
        label_index = nesting_.back().label_index;
        contains_saved_ = nesting_.back().contains_saved;
        contains_label_ = nesting_.back().contains_label;
        const Nesting closed = nesting_.back();
        nesting_.pop_back();
        close_nested_scope(closed);
    } else {
        end_seen = true;
    }
    // A definition left open ends with its scope.
    if (scopes.scope) {
        open_definition_ = nullptr;
        open_enum_ = nullptr;
        structure_depth_ = 0;
        open_union_ = open_map_ = nullptr;
        directly_in_union_ = false;
    }
}

// A contained procedure's or interface body's scope, inside its host's.
void Fe1Unit::push_contained_scope(bool interface_body) {
    drop_definitions();
    nesting_.push_back({interface_body ? Frame::kInterfaceBody : Frame::kContained, unit_state, labels,
                        scopes.state, false, contains_saved_, contains_label_});
    nesting_.back().label_index = label_index;
    contains_saved_ = contains_label_ = false;
    unreachable = case_expected = label_after_construct = false;
    labels = nullptr;
    label_index = std::make_shared<LabelIndex>();
    use_part_ended_ = false;
    nesting_.back().framed = open_nested_scope(interface_body);
}

// In states 3, 5 and 7 a statement other than those that end the part
// starts the next contained procedure or interface body, in the scope a
// directive line before it opened when there is one; a statement that ends
// the part withdraws such a scope (1208 at the directive line). The
// statements that end the part get back the CONTAINS copy of the
// label-after-construct flag.
void Fe1Unit::start_contained(std::uint8_t c) {
    first_in_scope_ = false;
    const bool block = unit_state == kInInterfaceBlock;
    if (!block && unit_state != kAfterModuleContains && unit_state != kAfterContains) return;
    const bool ends_part = c == code::kEnd || (block && (c == code::kContains || c == code::kEndInterface ||
                                                         c == code::kModuleProcedure));
    if (ends_part) {
        if (scopes.state.early_scope) withdraw_early_scope();
        if (contains_saved_) label_after_construct = contains_label_;
        return;
    }
    if (scopes.state.early_scope) {
        scopes.state.early_scope = false;
        early_line_ = nullptr;
        if (scopes.scope && current_) scopes.scope->first_statement = current_->node;
    } else {
        push_contained_scope(block);
    }
    unit_state = static_cast<std::uint8_t>(unit_state + 1);
    first_in_scope_ = true;
}

void Fe1Unit::withdraw_early_scope() {
    if (early_line_) sink_.fe1_message({1208, nullptr, early_file_, early_line_->line, 0, ""});
    const Nesting closed = nesting_.back();
    nesting_.pop_back();
    UnitScopeNode* node = scope_nodes_.empty() ? nullptr : scope_nodes_.back();
    il::Pud* u = closed.framed ? scopes.scope : nullptr;
    if (il::Pud* host = u ? u->interface_host : nullptr; host && host->info) {
        unlink_linked(reinterpret_cast<il::Pud*&>(host->info->interface_bodies), u);
    } else if (u && u->parent) {
        unlink_linked(u->parent->first_child, u);
        scopes.child_tail = nullptr;
        scopes.sibling_names.host = nullptr;
    }
    close_nested_scope(closed);
    // The procedure or body is still to come: its node is taken again, and
    // its first statement is its own.
    if (u) u->first_statement = u->last_statement = nullptr;
    if (u && node) {
        release_unit_node(*node);
        taken_nodes_.clear();
    }
    labels = closed.labels;
    label_index = closed.label_index;
    unit_state = closed.unit_state;
    contains_saved_ = closed.contains_saved;
    contains_label_ = closed.contains_label;
    scopes.state.early_scope = false;
    early_line_ = nullptr;
}

// A contained procedure whose first statement is no header is taken as a
// subroutine.
void Fe1Unit::set_default_unit_kind() {
    const std::uint8_t kind = unit_state == kInModuleProcedure ? 8 : unit_state == kInInternalProcedure ? 4 : 5;
    if (scope_nodes_.size() > 1 && scope_nodes_.back() && scopes.scope) scopes.scope->unit_kind = kind;
}

void Fe1Unit::dispatch_statement(AssembledStatement& s) {
    const std::uint8_t c = s.node->code;
    if (c == 0 || c > 230 || !has_handler(c)) return;
    if (options_.managed_target) {
        for (const auto& m : kManagedChecks)
            if (m.code == c) report_unsupported_managed(m.number, m.name);
        if (c == code::kChangeEntry) {
            const int saved = lexer.position();
            const bool quiet = lexer.suppress;
            lexer.suppress = true;
            lexer.rewind();
            lexer.read_keyword_text(11);
            if (options_.a_U == 1) lexer.fold_token_case();
            bool change = std::strcmp(lexer.token, "CHANGEENTRY") == 0;
            lexer.suppress = quiet;
            lexer.set_position(saved);
            report_unsupported_managed(4001, change ? "CHANGEENTRY" : "ML_EXTERNAL");
        }
    }
    if (c == code::kOpenMp) {
        fe1_omp_directive();
        return;
    }
    omp_pending_statement(c);
    // END and CONTAINS keep the unit's nesting themselves.
    if (c == code::kEnd || c == code::kContains) {
        declaration_handlers().statement(*this, c);
        return;
    }
    // The statement handlers come with their statements; until then each
    // statement is accepted as it stands, with the flow state it leaves.
    follow_unit_nesting(c, unit_state == kUnitStart);
    const bool action = s.node->initial && (s.node->initial->flags & kRecAction);
    const bool was_unreachable = unreachable;
    if (dispatch_unit_statement(c)) return;
    if (declaration_handlers().statement(*this, c)) return;
    if (declaration_handlers().remaining(*this, c)) return;
    if (dispatch_construct_statement(c)) return;
    if (dispatch_simple_statement(c)) {
        // A logical IF's action statement leaves the flow going on.
        if (action) unreachable = was_unreachable;
        return;
    }
    if (dispatch_specification_io_statement(c)) {
        if (action) unreachable = was_unreachable;
        return;
    }
    if (!action && (c == code::kGoto || c == code::kAssignedGoto || c == code::kCycle ||
                    c == code::kExit || c == code::kReturn))
        unreachable = true;
}

}  // namespace rzq::scan
