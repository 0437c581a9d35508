// Executable constructs: the block stack of DO loops and IF constructs,
// construct names, the IF forms, DO loops, END DO, CONTINUE, EXIT and CYCLE.
#include <cstring>
#include <string>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/scan/fe1.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"

namespace rzq::scan {

namespace {

bool is_loop(const ConstructBlock* b) { return b && b->block_kind >= blk::kDo && b->block_kind <= blk::kDoUntil; }

// The variable of a bare end bound or increment expression, else null.
il::Var* bare_variable(const Dex* x) {
    if (!x || x->next || x->form != 0 || !x->operand || record_kind(x->operand) != il::kind::kVar) return nullptr;
    return static_cast<il::Var*>(const_cast<void*>(static_cast<const void*>(x->operand)));
}

// The loop's variables are no longer those of an open loop.
void release_loop_variables(const DoControl& d) {
    if (d.variable) d.variable->flags3 &= ~kVar3ActiveDo;
    if (il::Var* v = bare_variable(d.end)) v->flags3 &= ~kVar3BareEndBound;
    if (il::Var* v = (d.flags & kDoNoIncrement) ? nullptr : bare_variable(d.increment))
        v->flags3 &= ~kVar3BareIncrement;
}

void store_targets(ConstructBlock& b, il::Oud* c, il::Oud* x) {
    if (b.block_kind == blk::kDo) {
        auto* d = static_cast<DoControl*>(b.data);
        d->continue_target = c;
        d->exit_target = x;
        release_loop_variables(*d);
    } else {
        auto* w = static_cast<WhileControl*>(b.data);
        w->continue_target = c;
        w->exit_target = x;
    }
}

}  // namespace

bool Fe1Unit::dispatch_construct_statement(std::uint8_t c) {
    if (!scopes.scope) return false;
    switch (c) {
    case code::kArithmeticIf: fe1_arithmetic_if_statement(); return true;
    case code::kLogicalIf: fe1_logical_if_statement(); return true;
    case code::kBlockIf: fe1_block_if_statement(); return true;
    case code::kElseIf: fe1_else_if_statement(false); return true;
    case code::kElse: fe1_else_if_statement(true); return true;
    case code::kEndIf: fe1_end_if_statement(); return true;
    case code::kDo: fe1_do_statement(); return true;
    case code::kDoWhile: fe1_do_while_statement(); return true;
    case code::kDoUntil: fe1_do_while_statement(); return true;
    case code::kEndDo: fe1_end_do_statement(); return true;
    case code::kContinue: fe1_continue_statement(); return true;
    case code::kCycle: fe1_exit_cycle_statement(false); return true;
    case code::kExit: fe1_exit_cycle_statement(true); return true;
    default: return false;
    }
}

bool Fe1Unit::take_misspelt_end(AssembledStatement& s) {
    std::string folded;
    for (char ch : s.text)
        if (ch != ' ' && ch != '\t') folded += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    if (folded.size() <= 3 || folded.compare(0, 3, "END") != 0 || folded[3] < 'A' || folded[3] > 'Z')
        return false;
    const char* text = nullptr;
    std::uint8_t c = 0;
    const il::Spl* name = nullptr;
    // A WHERE construct holds no other construct but WHERE, a FORALL
    // construct no DO, IF or SELECT CASE: the innermost is found so.
    if (where_depth_ > 0 && current_where_) {
        text = "END WHERE";
        c = code::kEndWhere;
        if (const auto* n = static_cast<const ConstructName*>(current_where_->head->name)) name = n->name;
    } else if (forall_depth_ > 0 && current_forall_) {
        text = "END FORALL";
        c = code::kEndForall;
        if (const auto* n = static_cast<const ConstructName*>(current_forall_->header->construct_name)) name = n->name;
    } else if (block_depth > 0) {
        const ConstructBlock* top = block_stack_[block_depth];
        const ConstructBlock* head = top->head ? top->head : top;
        // Constructs opened inside the block would be closed as left open.
        if (omp_depth_ > top->omp_depth || try_depth_ > top->try_depth) return false;
        if (is_loop(head)) {
            if (head->flags & kBlockLabelled) return false;
            text = "END DO";
            c = code::kEndDo;
        } else if (head->block_kind == blk::kSelectCase) {
            text = "END SELECT";
            c = code::kEndSelect;
        } else {
            text = "END IF";
            c = code::kEndIf;
        }
        if (head->flags & kBlockNamed) name = head->name;
    }
    if (!text) return false;
    s.text = text;
    if (name) {
        s.text += ' ';
        s.text.append(name->text(), name->length);
    }
    s.pieces.assign(1, {nullptr, 0, static_cast<int>(s.text.size())});
    s.node->code = c;
    s.node->executable = true;
    return true;
}

il::Oud* Fe1Unit::marked_label(std::uint32_t mark) {
    add_label_item(nullptr, 1);
    il::Oud* l = current_label();
    if (l && branch_marking()) l->flags |= mark;
    return l;
}

il::Oud* Fe1Unit::branch_target() {
    StatementItem* tail = scopes.state.item_tail;
    if (tail == label_items_from_ && current_label()) return current_label();
    add_label_item(nullptr, 1);
    return current_label();
}

int Fe1Unit::push_block(std::uint8_t kind, void* data, il::Oud* label, void* label_item, const il::Spl* name,
                        const LineRecord* line, int column) {
    const bool opens = kind <= blk::kIf || kind == blk::kSelectCase;
    if (opens) {
        if (block_depth >= kBlockStackSize) {
            if (current_ && current_->node)
                sink_.fe1_message({1112, current_->node, current_->node->position.file,
                                   line ? line->line : current_->node->position.head.line, line ? column : 0, ""});
            return 1;
        }
        ++blocks_opened_;
        ++block_depth;
        if (kind <= blk::kDoUntil) {
            ++open_do_;
            if (driver::g_context && open_do_ > driver::ctx().deepest_do_nesting)
                driver::ctx().deepest_do_nesting = open_do_;
        } else if (kind == blk::kIf) {
            ++open_if_;
        } else {
            ++open_select_;
        }
    }
    auto* b = static_cast<ConstructBlock*>(scope_area_.raw(sizeof(ConstructBlock)));
    b->kind = kConstructBlockKind;
    b->block_kind = kind;
    b->data = data;
    b->depth = block_depth;
    b->statement = current_ ? current_->node : nullptr;
    b->omp_depth = omp_depth_;
    b->try_depth = try_depth_;
    b->line = line;
    b->column = static_cast<std::uint16_t>(column);
    if (label_item) {
        b->flags |= kBlockLabelled;
        b->terminating_label = label;
        b->label_item = label_item;
        ConstructBlock* below = block_depth > 1 ? block_stack_[block_depth - 1] : nullptr;
        if (opens && below && below->label_item == label_item) {
            b->flags |= kBlockSharedLabel;
            below->flags |= kBlockSharedLabel;
        }
    }
    if (name) {
        b->flags |= kBlockNamed;
        b->name = name;
    }
    if (opens) {
        b->enclosing = block_depth > 1 ? block_stack_[block_depth - 1] : nullptr;
        b->last_conditional = b;
    } else {
        ConstructBlock* t = block_stack_[block_depth];
        b->enclosing = t->enclosing;
        b->head = t->head ? t->head : t;
        t->next_part = b;
        if (kind == blk::kElseIf) {
            b->previous_part = t;
            b->head->last_conditional = b;
        }
    }
    block_stack_[block_depth] = b;
    current_block_ = b;
    return 0;
}

int Fe1Unit::declare_construct_name(ScopeEntry** found, int use) {
    *found = nullptr;
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kConstructName, 0, {}, kLookupNormal)
                .status != 0 || !e)
        return 1;
    if (e->object && record_kind(e->object) != kConstructNameKind) {
        // The name stands for another entity of the scope, which it keeps
        // (an unset class the lookup made a construct name's is unset
        // again). A reference answers the entry, which names no construct;
        // a definition is refused.
        if (e->symbol_class == symclass::kConstructName) e->symbol_class = symclass::kUnset;
        if (use != 0) {
            *found = e;
            return 0;
        }
        const auto* v = record_kind(e->object) == il::kind::kVar ? static_cast<const il::Var*>(e->object) : nullptr;
        const int message = e->symbol_class != symclass::kUnset ? class_message(e->symbol_class)
                            : v && (v->flags1 & kVar1Dummy)     ? 1760
                                                                : 1723;
        symbol_message(message, e->name, true);
        return 1;
    }
    if (e->object) {
        // A name an EXIT, CYCLE or END named before any construct had it is
        // not defined yet: this construct defines it.
        auto* n = static_cast<ConstructName*>(e->object);
        if (use == 0) {
            auto* defined = static_cast<ConstructName*>(construct_names_);
            while (defined && defined != n) defined = defined->next;
            if (defined) {
                const std::string written(lexer.token, lexer.length);
                expression_message(1120, lexer.token_start, written.c_str());
                return 1;
            }
            n->next = static_cast<ConstructName*>(construct_names_);
            construct_names_ = n;
        }
    } else {
        auto* n = static_cast<ConstructName*>(scope_area_.raw(sizeof(ConstructName)));
        n->kind = kConstructNameKind;
        n->name = e->name;
        e->object = n;
        if (e->symbol_class == symclass::kUnset) e->symbol_class = symclass::kConstructName;
        if (use == 0) {
            n->next = static_cast<ConstructName*>(construct_names_);
            construct_names_ = n;
        }
    }
    if (references.cross_reference && references.area)
        add_reference(references, current_ ? current_->node : nullptr, e->object,
                      use == 0 ? kOccurrenceDefinition : kOccurrenceUse, front::xref_usage::kConstruct, nullptr);
    *found = e;
    return 0;
}

// The TRY and OpenMP closers come with their constructs; until then
// their depths stay 0 and only WHERE and FORALL constructs and blocks
// are closed.
void Fe1Unit::close_open_constructs(int block_level, int, int forall_level, int where_level, int, int mode) {
    if (where_level < 1) where_level = 1;
    if (where_depth_ >= where_level) close_where_constructs(where_level, mode);
    if (block_level < 1) block_level = 1;
    if (forall_level < 1) forall_level = 1;
    if (forall_depth_ >= forall_level) close_forall_constructs(forall_level, mode);
    if (block_depth >= block_level) close_blocks(block_level, mode);
}

// One end item (END DO or CONTINUE) of the loop on top of the stack: its
// exit target is a new label record, C its continue target; C becomes the
// exit target for an enclosing loop on the same label. fresh: the previous
// loop's OpenMP step asked for a new label record before this item.
void Fe1Unit::end_loop(ConstructBlock& b, std::uint8_t code, il::Oud*& c, bool& fresh) {
    if (fresh) {
        add_label_item(nullptr, 1);
        c = current_label();
        fresh = false;
    }
    append_statement_item(nullptr, code, sizeof(LoopItem));
    static_cast<LoopItem*>(scopes.state.item_tail)->control = b.data;
    add_label_item(nullptr, 1);
    il::Oud* x = current_label();
    store_targets(b, c, x);
    b.flags |= kBlockClosed;
    c = x;
    if (b.omp_loop) fresh = end_omp_do_loop(b) == 1;
    --open_do_;
    block_stack_[block_depth] = nullptr;
    --block_depth;
    current_block_ = block_depth > 0 ? block_stack_[block_depth] : nullptr;
}

// The end of an IF construct at the current point: its END IF item and
// targets.
void Fe1Unit::close_if_block(ConstructBlock& b) {
    il::Oud* t = branch_target();
    auto* head_item = static_cast<BlockIfItem*>(b.data);
    head_item->end_target = t;
    if (!(b.flags & kBlockElseSeen)) {
        ConstructBlock* last = b.last_conditional;
        if (last == &b) head_item->false_target = t;
        else static_cast<ElseIfItem*>(last->data)->false_target = t;
        if (t && branch_marking()) t->flags |= kOudConditionJoin;
    }
    auto* end = static_cast<ConstructItem*>(append_statement_item(nullptr, code::kEndIf, sizeof(ConstructItem)));
    end->construct = head_item;
    --open_if_;
}

// An END of a construct that is not open (1130) written for the innermost
// open one: that one's 1131 when the unit's END closes it would repeat it.
void Fe1Unit::note_wrong_end() {
    if (block_depth <= 0) return;
    ConstructBlock* top = block_stack_[block_depth];
    (top->head ? top->head : top)->end_reported = true;
}

void Fe1Unit::note_undefined_loop_label(const LabelItem* label) {
    for (int depth = 1; depth <= block_depth; ++depth) {
        ConstructBlock* b = block_stack_[depth];
        if (is_loop(b) && b->label_item == label) b->end_reported = true;
    }
}

void Fe1Unit::close_blocks(int level, int) {
    while (block_depth >= level && block_depth > 0) {
        ConstructBlock* top = block_stack_[block_depth];
        ConstructBlock* b = top->head ? top->head : top;
        if (b->statement && !b->end_reported)
            sink_.fe1_message({1131, b->statement, b->statement->position.file,
                               b->line ? b->line->line : b->statement->position.head.line, b->line ? b->column : 0,
                               ""});
        if (is_loop(b)) {
            add_label_item(nullptr, 1);
            il::Oud* c = current_label();
            void* label = b->label_item;
            bool fresh = false;
            end_loop(*b, code::kContinue, c, fresh);
            if (label) static_cast<LabelItem*>(label)->flags &= static_cast<std::uint16_t>(~kLabelEndsDo);
            // Loops on the same label close with it, without a message.
            while (block_depth > 0 && is_loop(block_stack_[block_depth]) && label &&
                   block_stack_[block_depth]->label_item == label)
                end_loop(*block_stack_[block_depth], code::kContinue, c, fresh);
            continue;
        }
        switch (b->block_kind) {
        case blk::kIf: close_if_block(*b); break;
        case blk::kSelectCase: close_select_construct(*b); break;
        default: driver::report_fatal_error(101, 1999);
        }
        block_stack_[block_depth] = nullptr;
        --block_depth;
    }
    current_block_ = block_depth > 0 ? block_stack_[block_depth] : nullptr;
}

// The name after an END or middle statement, checked against the head's.
void Fe1Unit::check_end_name(ConstructBlock* head, int unnamed, int differs, int missing) {
    const int after = lexer.position();
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        const int at = lexer.token_start;
        if (free_blank_checks() && at == after) expression_message(3137, at, nullptr);
        ScopeEntry* e = nullptr;
        if (declare_construct_name(&e, 1) == 0) {
            if (!head->name) expression_message(unnamed, at, lexer.token);
            else if (e->name != head->name) expression_message(differs, at, lexer.token);
        }
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
        return;
    }
    if (lexer.token_class != tok::kNone) {
        expression_message(1121, lexer.token_start, nullptr);
        return;
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    else if (head->name && missing) expression_message(missing, lexer.operator_start, nullptr);
}

ConstructBlock* Fe1Unit::find_if_head() {
    for (int d = block_depth; d > 0; --d) {
        ConstructBlock* b = block_stack_[d];
        if (b->block_kind == blk::kIf) return b;
        if (b->block_kind == blk::kElseIf || b->block_kind == blk::kElse) return b->head;
    }
    return nullptr;
}

Dex* Fe1Unit::parse_if_condition(int no_operand_message, int no_parenthesis_message) {
    lexer.sw.no_complex = true;
    lexer.next_token();
    lexer.sw.no_complex = false;
    Dex* condition = parse_expression(nullptr);
    // An empty condition comes back null without a message.
    if (!condition && expression_failed_) return nullptr;
    if (level_without_operand_) {
        expression_message(no_operand_message, lexer.operator_start, nullptr);
        return nullptr;
    }
    if (lexer.op != opc::kRightParen) {
        expression_message(no_parenthesis_message, lexer.operator_start, nullptr);
        return nullptr;
    }
    return condition;
}

void Fe1Unit::fe1_arithmetic_if_statement() {
    lexer.read_keyword_text(2);
    if (options_.f90_obsolescent_check || options_.f95_obsolescent_check)
        expression_message(3900, lexer.token_start, nullptr);
    auto* item = static_cast<ArithmeticIfItem*>(append_statement_item(nullptr, code::kArithmeticIf,
                                                                       sizeof(ArithmeticIfItem)));
    Dex* e = parse_if_condition(1231, 1118);
    if (!e) {
        item->code = 0;
        return;
    }
    item->expression = e;
    for (int i = 0; i < 3; ++i) {
        LabelItem* label = read_branch_target();
        if (!label) {
            item->code = 0;
            return;
        }
        item->targets[i] = label->label_record;
        if (i < 2 && lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            item->code = 0;
            return;
        }
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    unreachable = true;
}

void Fe1Unit::join_action_node() {
    if (!action_node_) return;
    if (action_after_->next != action_node_) {
        action_node_->next = action_after_->next;
        action_after_->next = action_node_;
    }
    action_node_ = action_after_ = nullptr;
}

void Fe1Unit::fe1_logical_if_statement() {
    lexer.read_keyword_text(2);
    auto* item = static_cast<LogicalIfItem*>(append_statement_item(nullptr, code::kLogicalIf, sizeof(LogicalIfItem)));
    Dex* condition = parse_if_condition(1150, 1034);
    if (!condition) {
        item->code = 0;
        return;
    }
    item->condition = condition;
    StatementNode* node = current_->node;
    const LineRecord* action = statement_action_records(unit_.statements, node->initial, options_.fixed_form != 0, &action_search_from_).first;
    std::uint8_t c = action ? action->code : 0;
    const bool executable = action && (action->flags & kRecExecutable);
    const int after = lexer.position();
    if (c == code::kGoto) {
        // The GO TO forms by what follows GO TO.
        const bool quiet = lexer.suppress;
        lexer.suppress = true;
        lexer.read_keyword_text(4);
        lexer.sw.no_kind_suffix = true;
        // GO TO (10, 20) is a label list, no complex constant.
        lexer.sw.no_complex = true;
        lexer.next_token();
        lexer.sw.no_complex = false;
        lexer.sw.no_kind_suffix = false;
        if (lexer.token_class == tok::kName) c = code::kAssignedGoto;
        else if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) c = code::kComputedGoto;
        lexer.suppress = quiet;
        lexer.set_position(after);
    }
    if (!executable || c == 0 || (c >= code::kLogicalIf && c <= code::kEndDo) || c == 19 || c == 20 || c == 22 ||
        c == code::kEnd || c == 117) {
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        expression_message(1233, lexer.token_start, nullptr);
        lexer.set_position(after);
        item->code = 0;
        return;
    }
    if (c == code::kGoto && !branch_marking()) {
        read_go_to();
        const int after_to = lexer.position();
        LabelItem* label = read_branch_target();
        if (label && free_blank_checks() && lexer.token_start == after_to)
            expression_message(3137, lexer.token_start, nullptr);
        if (!label) {
            item->code = 0;
            return;
        }
        item->true_target = label->label_record;
        item->flags |= kLogicalIfShortGoto;
        if (label->references_tail) label->references_tail->go_to_target = &item->true_target;
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    } else {
        StatementNode* copy = &nodes.emplace_back();
        *copy = *node;
        copy->code = c;
        copy->next = node->next;
        node->next = copy;
        // A RETURN action outside a subprogram: dropped, or taken as STOP.
        const bool dropped = c == code::kReturn && return_placement_check(*copy) != 0;
        c = copy->code;
        action_node_ = copy;
        action_after_ = node;
        item->true_target = marked_label(kOudConditionTrue);
        AssembledStatement s = *current_;
        s.node = copy;
        const AssembledStatement* outer = current_;
        current_ = &s;
        const bool labelled = labelled_;
        labelled_ = false;
        if (!dropped && !dispatch_unit_statement(c) && !dispatch_construct_statement(c) &&
            !dispatch_simple_statement(c))
            dispatch_specification_io_statement(c);
        labelled_ = labelled;
        current_ = outer;
    }
    unreachable = false;
    may_branch = false;
    item->false_target = marked_label(kOudConditionJoin);
}

// The construct name a construct statement starts with, declared; false,
// with a rejected item, when it cannot be.
bool Fe1Unit::read_leading_construct_name(const il::Spl** name) {
    if (!current_->node->construct_name) return true;
    lexer.next_token();
    ScopeEntry* e = nullptr;
    if (declare_construct_name(&e, 0) != 0) {
        append_statement_item(nullptr, 0, 0);
        return false;
    }
    *name = e->name;
    return true;
}

void Fe1Unit::fe1_block_if_statement() {
    const il::Spl* name = nullptr;
    if (!read_leading_construct_name(&name)) return;
    lexer.read_keyword_text(2);
    const TokenPlace place = token_position(*current_, lexer.token_start);
    auto* item = static_cast<BlockIfItem*>(append_statement_item(nullptr, code::kBlockIf, sizeof(BlockIfItem)));
    // A refused IF-THEN is dropped but its block stays open, so that its
    // ELSE and END IF get no second message.
    auto open_refused = [&] {
        item->code = 0;
        push_block(blk::kIf, item, nullptr, nullptr, name, place.line, place.column);
    };
    Dex* condition = parse_if_condition(1150, 1150);
    if (!condition) {
        open_refused();
        return;
    }
    item->condition = condition;
    item->true_target = marked_label(kOudConditionTrue);
    lexer.read_keyword_text(4);
    // Nothing after the condition: neither THEN nor an action.
    if (lexer.length == 0) {
        expression_message(1436, lexer.token_start, nullptr);
        open_refused();
        return;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start, nullptr);
        open_refused();
        return;
    }
    if (push_block(blk::kIf, item, nullptr, nullptr, name, place.line, place.column) != 0) item->code = 0;
}

void Fe1Unit::fe1_else_if_statement(bool plain_else) {
    lexer.read_keyword_text(4);
    const TokenPlace place = token_position(*current_, lexer.token_start);
    const int keyword = lexer.token_start;
    if (!plain_else) lexer.read_keyword_text(2);
    ConstructBlock* head = block_depth > 0 && open_if_ > 0 ? find_if_head() : nullptr;
    if (!head) {
        expression_message(1130, keyword, plain_else ? "ELSE" : "ELSE IF");
        append_statement_item(nullptr, 0, 0);
        return;
    }
    if (head->flags & kBlockElseSeen) {
        expression_message(1153, keyword, nullptr);
        append_statement_item(nullptr, 0, 0);
        return;
    }
    int top = head->depth;
    close_open_constructs(top + 1, head->try_depth + 1, 1, 1, head->omp_depth + 1, 2);
    auto* head_item = static_cast<BlockIfItem*>(head->data);
    auto* go = static_cast<GotoItem*>(append_statement_item(nullptr, code::kGoto, sizeof(GotoItem)));
    go->construct = head_item;
    for (StatementNode* n = head_item->statement; n; n = n->next)
        if (n->next == current_->node) go->statement = n;
    il::Oud* next_part = marked_label(kOudConditionJoin);
    ConstructBlock* last = head->last_conditional;
    if (last == head) head_item->false_target = next_part;
    else static_cast<ElseIfItem*>(last->data)->false_target = next_part;
    if (plain_else) {
        auto* item = static_cast<ConstructItem*>(append_statement_item(nullptr, code::kElse, sizeof(ConstructItem)));
        item->construct = head_item;
        head->flags |= kBlockElseSeen;
        check_end_name(head, 1435, 1435, 0);
        push_block(blk::kElse, item, nullptr, nullptr, nullptr, place.line, place.column);
        return;
    }
    auto* item = static_cast<ElseIfItem*>(append_statement_item(nullptr, code::kElseIf, sizeof(ElseIfItem)));
    item->construct = head_item;
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kLeftParen) {
        expression_message(1117, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    Dex* condition = parse_expression(nullptr);
    if (!condition && expression_failed_) {
        item->code = 0;
        return;
    }
    if (level_without_operand_ || lexer.op != opc::kRightParen) {
        expression_message(1150, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    item->condition = condition;
    item->true_target = marked_label(kOudConditionTrue);
    lexer.read_keyword_text(4);
    if (options_.a_U) lexer.fold_token_case();
    if (std::strcmp(lexer.token, "THEN") != 0) {
        expression_message(1154, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    check_end_name(head, 1435, 1435, 0);
    push_block(blk::kElseIf, item, nullptr, nullptr, nullptr, place.line, place.column);
}

void Fe1Unit::fe1_end_if_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(2);
    ConstructBlock* head = block_depth > 0 && open_if_ > 0 ? find_if_head() : nullptr;
    if (!head) {
        expression_message(1130, keyword, "END IF");
        note_wrong_end();
        append_statement_item(nullptr, 0, 0);
        return;
    }
    close_open_constructs(head->depth + 1, head->try_depth + 1, 1, 1, head->omp_depth + 1, 2);
    close_if_block(*head);
    check_end_name(head, 1442, 1437, 1437);
    block_stack_[block_depth] = nullptr;
    --block_depth;
    current_block_ = block_depth > 0 ? block_stack_[block_depth] : nullptr;
}

void Fe1Unit::undo_do_label_reference(LabelItem* label) {
    if (!label || !label->references_tail) return;
    LabelReference* last = label->references_tail;
    LabelReference* prev = nullptr;
    for (LabelReference* r = label->references; r && r != last; r = r->next) prev = r;
    if (prev) prev->next = nullptr;
    else label->references = nullptr;
    label->references_tail = prev;
    if (!label->references) label->flags &= static_cast<std::uint16_t>(~kLabelReferenced);
    // The label still ends the open loops that named it before.
    bool still_ends = false;
    for (int d = block_depth; d > 0 && !still_ends; --d)
        still_ends = is_loop(block_stack_[d]) && block_stack_[d]->label_item == label;
    if (!still_ends) label->flags &= static_cast<std::uint16_t>(~kLabelEndsDo);
}

// The terminating label of a DO, DO WHILE or DO UNTIL at the current token:
// the loops on one label must be the topmost blocks (1131 at the keyword).
// Null after a message, the label's reference taken back.
LabelItem* Fe1Unit::read_do_label(int keyword) {
    LabelItem* label = nullptr;
    if (read_label_reference(&label, true, 1) != 0) return nullptr;
    bool gap = false;
    for (int d = block_depth; d > 0; --d) {
        ConstructBlock* b = block_stack_[d];
        if (is_loop(b) && b->label_item == label) {
            if (gap) {
                expression_message(1131, keyword, nullptr);
                undo_do_label_reference(label);
                return nullptr;
            }
        } else {
            gap = true;
        }
    }
    label->flags |= kLabelEndsDo;
    return label;
}

// The construct name of a statement that begins with "name:"; 1 after a
// message, with an item of code 0.
int Fe1Unit::define_statement_construct_name(const il::Spl** name) {
    *name = nullptr;
    if (!current_->node->construct_name) return 0;
    lexer.next_token();
    ScopeEntry* e = nullptr;
    if (declare_construct_name(&e, 0) != 0) {
        append_statement_item(nullptr, 0, 0);
        return 1;
    }
    *name = e->name;
    return 0;
}

void Fe1Unit::fe1_do_statement() {
    const il::Spl* name = nullptr;
    lexer.sw.no_hollerith = true;
    lexer.sw.integer_only = true;
    auto reset = [this] {
        lexer.sw.no_hollerith = false;
        lexer.sw.integer_only = false;
    };
    if (define_statement_construct_name(&name) != 0) {
        reset();
        return;
    }
    lexer.read_keyword_text(2);
    const int keyword = lexer.token_start;
    const int after_do = lexer.position();
    const TokenPlace place = token_position(*current_, keyword);
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    const bool blank_checks = free_blank_checks();
    LabelItem* label = nullptr;
    auto undo = [&] {
        undo_do_label_reference(label);
        omp_do_pending_ = false;
        reset();
    };
    auto reject_early = [&] {
        append_statement_item(nullptr, 0, 0);
        undo();
    };
    bool plain = false;
    if (lexer.token_class == tok::kInteger) {
        if (blank_checks && lexer.token_start == after_do) expression_message(3137, lexer.token_start, nullptr);
        label = read_do_label(keyword);
        if (!label) {
            reject_early();
            return;
        }
        if (lexer.op == opc::kComma) {
            lexer.next_token();
            if (lexer.token_class != tok::kName) {
                expression_message(1110, lexer.token_start, nullptr);
                reject_early();
                return;
            }
        } else if (lexer.op == opc::kEnd) {
            plain = true;
        } else if (lexer.op != opc::kPrimaryFollows) {
            expression_message(1104, lexer.operator_start, nullptr);
            reject_early();
            return;
        } else {
            const int after_label = lexer.token_start + static_cast<int>(lexer.length);
            lexer.next_token();
            if (blank_checks && lexer.token_class == tok::kName && lexer.token_start == after_label)
                expression_message(3137, lexer.token_start, nullptr);
        }
    } else if (lexer.token_class == tok::kNone) {
        if (lexer.op == opc::kComma) {
            lexer.next_token();
            if (lexer.token_class != tok::kName) {
                expression_message(1110, lexer.token_start, nullptr);
                reject_early();
                return;
            }
        } else if (lexer.op == opc::kEnd) {
            plain = true;
        } else {
            expression_message(1104, lexer.operator_start, nullptr);
            reject_early();
            return;
        }
    } else if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start, nullptr);
        reject_early();
        return;
    } else if (blank_checks && lexer.token_start == after_do) {
        expression_message(3137, lexer.token_start, nullptr);
    }
    auto* control = items_.make<DoControl>(kDoControlKind);
    control->loop_top = branch_target();
    reset();
    auto* item = static_cast<DoItem*>(append_statement_item(nullptr, code::kDo, sizeof(DoItem)));
    item->control = control;
    auto reject = [&] {
        release_loop_variables(*control);
        item->code = 0;
        undo();
    };
    // The loop control; false after a message.
    auto read_control = [&]() -> bool {
        if (lexer.op == opc::kLeftParen || lexer.op == opc::kPercent) {
            expression_message(1640, lexer.token_start, nullptr);
            return false;
        }
        if (lexer.op != opc::kAssign) {
            expression_message(1125, lexer.operator_start, nullptr);
            return false;
        }
        const TokenPlace at = token_position(*current_, lexer.token_start);
        const std::string written(lexer.token, lexer.length);
        ScopeEntry* e = operand_entry(true);
        if (!e) return false;
        il::Var* v = record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
        if (!v) {
            expression_message(1640, lexer.token_start, nullptr);
            return false;
        }
        if (v->flags3 & kVar3ActiveDo) {
            expression_message(2320, lexer.token_start, written.c_str());
            return false;
        }
        v->flags3 |= kVar3ActiveDo | kVar3Referenced;
        control->variable = v;
        control->line = at.line;
        control->column = static_cast<std::uint16_t>(at.column);
        Dex** parts[3] = {&control->start, &control->end, &control->increment};
        for (int i = 0; i < 3; ++i) {
            Dex* last = nullptr;
            Dex* x = parse_expression(&last);
            if (!x) {
                if (!expression_failed_) expression_message(1145, lexer.operator_start, nullptr);
                return false;
            }
            if (level_without_operand_) {
                expression_message(1145, lexer.operator_start, nullptr);
                return false;
            }
            *parts[i] = x;
            if (il::Var* bare = i > 0 ? bare_variable(x) : nullptr) {
                bare->flags3 |= i == 1 ? kVar3BareEndBound : kVar3BareIncrement;
                if (bare == v && options_.source_dialect == 'F' &&
                    (options_.language_level == '6' || options_.language_level == '7'))
                    expression_message(1031, -1, written.c_str());
            }
            if (i == 0 && lexer.op != opc::kComma) {
                expression_message(1116, lexer.operator_start, nullptr);
                return false;
            }
            if (i == 1 && lexer.op == opc::kEnd) {
                control->flags |= kDoNoIncrement;
                Dex* one = make_expression_node(nullptr);
                one->op = opc::kEnd;
                if (constants_available()) {
                    const std::uint32_t v = 1;
                    one->operand = front::make_constant(front::kInteger4, 0, &v);
                }
                control->increment = one;
                break;
            }
            if (i == 1 && lexer.op != opc::kComma) {
                expression_message(1116, lexer.operator_start, nullptr);
                return false;
            }
            if (i == 2 && lexer.op != opc::kEnd) {
                expression_message(1121, lexer.operator_start, nullptr);
                return false;
            }
        }
        return true;
    };
    if (!plain) {
        if (!read_control()) {
            // A labelled loop is taken back; any other stays open without
            // loop control, so that its END DO still ends it.
            if (label) {
                reject();
                return;
            }
            release_loop_variables(*control);
            control->variable = nullptr;
            control->start = control->end = control->increment = nullptr;
            control->flags = kDoPlain;
            omp_do_pending_ = false;
        }
    } else {
        control->flags |= kDoPlain;
        if (omp_do_pending_) expression_message(1814, keyword, nullptr);
    }
    add_label_item(nullptr, 1);
    control->body = current_label();
    if (push_block(blk::kDo, control, label ? label->label_record : nullptr, label, name, place.line,
                   place.column) != 0) {
        reject();
        return;
    }
    own_label_reference(label);
}

// The DO statement's own reference to its terminal label belongs to the
// loop; an OpenMP DO directive waiting for it takes the loop.
void Fe1Unit::own_label_reference(LabelItem* label) {
    if (label && label->references_tail) {
        label->references_tail->block = current_block_;
        label->references_tail->flags |= kRefDoTerminal;
    }
    if (omp_do_pending_) {
        current_block_->omp_loop = 1;
        omp_do_pending_ = false;
        if (current_block_->data && record_kind(current_block_->data) == kDoControlKind)
            omp_check_do_variable(static_cast<DoControl*>(current_block_->data)->variable);
    }
    if (omp_current_ && current_block_ && current_block_->data && record_kind(current_block_->data) == kDoControlKind)
        omp_loop_index(static_cast<DoControl*>(current_block_->data)->variable);
}

void Fe1Unit::fe1_do_while_statement() {
    const bool until = current_->node->code == code::kDoUntil;
    const il::Spl* name = nullptr;
    if (define_statement_construct_name(&name) != 0) return;
    lexer.read_keyword_text(2);
    const int keyword = lexer.token_start;
    const int after_do = lexer.position();
    const TokenPlace place = token_position(*current_, keyword);
    if (until && lexer_options_.standard_check) expression_message(3100, keyword, nullptr);
    const bool blank_checks = free_blank_checks();
    int saved = lexer.position();
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    LabelItem* label = nullptr;
    bool owed = false;
    auto reject_early = [&] {
        append_statement_item(nullptr, 0, 0);
        undo_do_label_reference(label);
    };
    if (lexer.token_class == tok::kNone) {
        if (lexer.op != opc::kComma) {
            expression_message(1104, lexer.operator_start, nullptr);
            reject_early();
            return;
        }
    } else if (lexer.token_class == tok::kName) {
        owed = blank_checks && lexer.token_start == after_do;
        lexer.set_position(saved);
    } else if (lexer.token_class == tok::kInteger) {
        if (blank_checks && lexer.token_start == after_do) expression_message(3137, lexer.token_start, nullptr);
        label = read_do_label(keyword);
        if (!label) {
            reject_early();
            return;
        }
        if (lexer.op == opc::kPrimaryFollows) {
            const int after_label = lexer.token_start + static_cast<int>(lexer.length);
            saved = lexer.position();
            lexer.next_token();
            owed = blank_checks && lexer.token_start == after_label;
            lexer.set_position(saved);
        } else if (lexer.op != opc::kComma) {
            expression_message(1104, lexer.operator_start, nullptr);
            reject_early();
            return;
        }
    } else {
        expression_message(1216, lexer.token_start, nullptr);
        reject_early();
        return;
    }
    auto* control = items_.make<WhileControl>(kWhileControlKind);
    control->loop_top = branch_target();
    if (!until) {
        // The condition is evaluated at a label of its own.
        append_statement_item(nullptr, code::kContinue, sizeof(LoopItem));
        add_label_item(nullptr, 1);
        control->loop_top = current_label();
    }
    auto* item = static_cast<WhileItem*>(append_statement_item(nullptr, until ? code::kDoUntil : code::kDoWhile,
                                                                sizeof(WhileItem)));
    item->control = control;
    auto reject = [&] {
        item->code = 0;
        undo_do_label_reference(label);
    };
    // A refused condition: a labelled loop is taken back; any other stays
    // open as a DO without loop control, so that its END DO still ends it.
    auto open_plain = [&] {
        if (label) {
            reject();
            return;
        }
        item->code = 0;
        auto* d = items_.make<DoControl>(kDoControlKind);
        d->loop_top = control->loop_top;
        d->flags = kDoPlain;
        auto* plain = static_cast<DoItem*>(append_statement_item(nullptr, code::kDo, sizeof(DoItem)));
        plain->control = d;
        add_label_item(nullptr, 1);
        d->body = current_label();
        if (push_block(blk::kDo, d, nullptr, nullptr, name, place.line, place.column) != 0) plain->code = 0;
    };
    lexer.read_keyword_text(5);
    if (owed) expression_message(3137, lexer.token_start, nullptr);
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kLeftParen) {
        expression_message(1117, lexer.token_start, nullptr);
        open_plain();
        return;
    }
    Dex* condition = parse_expression(nullptr);
    if (!condition && expression_failed_) {
        open_plain();
        return;
    }
    if (level_without_operand_) {
        expression_message(1150, lexer.operator_start, nullptr);
        open_plain();
        return;
    }
    if (lexer.op != opc::kRightParen) {
        expression_message(1118, lexer.operator_start, nullptr);
        open_plain();
        return;
    }
    control->condition = condition;
    item->condition = condition;
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) expression_message(1121, lexer.token_start, nullptr);
    add_label_item(nullptr, 1);
    control->body = current_label();
    if (push_block(until ? blk::kDoUntil : blk::kDoWhile, control, label ? label->label_record : nullptr, label, name,
                   place.line, place.column) != 0) {
        reject();
        return;
    }
    own_label_reference(label);
}

void Fe1Unit::fe1_end_do_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(2);
    if (block_depth == 0 || open_do_ == 0) {
        expression_message(1130, keyword, "END DO");
        note_wrong_end();
        append_statement_item(nullptr, 0, 0);
        return;
    }
    void* label = label_ends_do_ ? statement_label_ : nullptr;
    ConstructBlock* loop = nullptr;
    for (int d = block_depth; d > 0 && !loop; --d) {
        ConstructBlock* b = block_stack_[d];
        if (!is_loop(b)) continue;
        if (label) {
            if (b->label_item == label) loop = b;
        } else if (!b->label_item) {
            loop = b;
        } else {
            expression_message(1123, keyword, nullptr);
            append_statement_item(nullptr, 0, 0);
            return;
        }
    }
    if (!loop) {
        // The label ends no open loop.
        expression_message(1130, keyword, "END DO");
        append_statement_item(nullptr, 0, 0);
        return;
    }
    close_open_constructs(loop->depth + 1, loop->try_depth + 1, 1, 1, loop->omp_depth + 1, 2);
    check_end_name(loop, 1443, 1432, 1432);
    il::Oud* c = branch_target();
    bool fresh = false;
    for (ConstructBlock* b = loop; b;) {
        close_open_constructs(b->depth + 1, b->try_depth + 1, 1, 1, b->omp_depth + 1, 2);
        const ConstructBlock* below = b->enclosing;
        if ((b->flags & kBlockSharedLabel) && below && below->label_item == b->label_item &&
            lexer_options_.standard_check)
            expression_message(3100, keyword, nullptr);
        end_loop(*b, code::kEndDo, c, fresh);
        b = label && block_depth > 0 && is_loop(block_stack_[block_depth]) &&
                    block_stack_[block_depth]->label_item == label
                ? block_stack_[block_depth]
                : nullptr;
    }
}

// Whether a loop that named the label as its terminal label is closed.
bool Fe1Unit::label_loop_closed(const LabelItem* label) const {
    for (const LabelReference* r = label ? label->references : nullptr; r; r = r->next)
        if ((r->flags & kRefDoTerminal) && r->block &&
            (static_cast<const ConstructBlock*>(r->block)->flags & kBlockClosed))
            return true;
    return false;
}

// The loops on the label of a statement that ends them, innermost first.
void Fe1Unit::close_labelled_loops() {
    if (block_depth == 0 || !statement_label_) return;
    void* label = statement_label_;
    ConstructBlock* top = block_stack_[block_depth];
    ConstructBlock* inner = top->head ? top->head : top;
    if (!(is_loop(inner) && inner->label_item == label)) {
        if (label_loop_closed(statement_label_)) return;
        ConstructBlock* loop = nullptr;
        for (int d = block_depth; d > 0 && !loop; --d)
            if (is_loop(block_stack_[d]) && block_stack_[d]->label_item == label) loop = block_stack_[d];
        if (!loop) return;
        close_open_constructs(loop->depth + 1, loop->try_depth + 1, 1, 1, loop->omp_depth + 1, 2);
    }
    il::Oud* c = branch_target();
    bool fresh = false;
    while (block_depth > 0 && is_loop(block_stack_[block_depth]) && block_stack_[block_depth]->label_item == label) {
        ConstructBlock* b = block_stack_[block_depth];
        if ((options_.f90_obsolescent_check || options_.f95_obsolescent_check) && b->statement)
            sink_.fe1_message({3902, b->statement, b->statement->position.file, b->statement->position.head.line, 0,
                               ""});
        end_loop(*b, code::kContinue, c, fresh);
    }
}

// A GO TO in the body of a loop whose CONTINUE it shares with inner loops,
// to that CONTINUE: it goes to the loop's continue target instead (the end
// of the loop's iteration), not into the inner loops.
void Fe1Unit::end_outer_iterations(void* label, ConstructBlock& loop, il::Oud* continue_target) {
    for (LabelReference* r = static_cast<LabelItem*>(label)->references; r; r = r->next) {
        if (!r->go_to_target || !(r->flags & kRefEntersLoop)) continue;
        auto* b = static_cast<ConstructBlock*>(r->block);
        while (b && !is_loop(b)) b = b->enclosing;
        if (b != &loop) continue;
        *r->go_to_target = continue_target;
        r->flags |= kRefEndsIteration;
        if (loop.block_kind == blk::kDo) static_cast<DoControl*>(loop.data)->flags |= kDoCycle;
        else static_cast<WhileControl*>(loop.data)->flags |= kWhileCycle;
    }
}

void Fe1Unit::fe1_continue_statement() {
    lexer.read_keyword_text(8);
    void* label = label_ends_do_ ? statement_label_ : nullptr;
    bool ended = false;
    if (label && block_depth > 0) {
        ConstructBlock* top = block_stack_[block_depth];
        ConstructBlock* inner = top->head ? top->head : top;
        ConstructBlock* loop = nullptr;
        for (int d = block_depth; d > 0 && !loop; --d)
            if (is_loop(block_stack_[d]) && block_stack_[d]->label_item == label) loop = block_stack_[d];
        if (!(is_loop(inner) && inner->label_item == label) && label_loop_closed(statement_label_)) {
            // The loops on the label are closed already: nothing to end.
            lexer.next_token();
            if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd)
                expression_message(1121, lexer.token_start, nullptr);
            return;
        }
        if (loop) {
            il::Oud* c = current_label();
            bool fresh = false;
            if (!(is_loop(inner) && inner->label_item == label)) {
                close_open_constructs(loop->depth + 1, loop->try_depth + 1, 1, 1, loop->omp_depth + 1, 2);
                c = branch_target();
            }
            bool innermost = true;
            while (block_depth > 0 && is_loop(block_stack_[block_depth]) &&
                   block_stack_[block_depth]->label_item == label) {
                ConstructBlock* b = block_stack_[block_depth];
                if (!innermost) end_outer_iterations(label, *b, c);
                innermost = false;
                const bool shared = (b->flags & kBlockSharedLabel) != 0;
                if (b->name && !shared) report_at_statement(1432);
                if (shared && (options_.f90_obsolescent_check || options_.f95_obsolescent_check) && b->statement)
                    sink_.fe1_message({3902, b->statement, b->statement->position.file,
                                       b->statement->position.head.line, 0, ""});
                close_open_constructs(b->depth + 1, b->try_depth + 1, 1, 1, b->omp_depth + 1, 2);
                end_loop(*b, code::kContinue, c, fresh);
            }
            ended = true;
        }
    }
    if (!ended) append_statement_item(nullptr, code::kContinue, sizeof(LoopItem));
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) expression_message(1121, lexer.token_start, nullptr);
}

void Fe1Unit::fe1_exit_cycle_statement(bool exit) {
    lexer.read_keyword_text(exit ? 4 : 5);
    const int keyword = lexer.token_start;
    ConstructBlock* loop = nullptr;
    for (int d = block_depth; d > 0 && !loop; --d)
        if (is_loop(block_stack_[d])) loop = block_stack_[d];
    if (!loop) {
        expression_message(1310, keyword, nullptr);
        return;
    }
    auto* item = static_cast<LoopItem*>(append_statement_item(nullptr, exit ? code::kExit : code::kCycle,
                                                               sizeof(LoopItem)));
    const int after = lexer.position();
    lexer.next_token();
    int named_depth = 0;
    if (lexer.token_class == tok::kName) {
        if (free_blank_checks() && lexer.token_start == after) expression_message(3137, lexer.token_start, nullptr);
        const std::string written(lexer.token, lexer.length);
        ScopeEntry* e = nullptr;
        if (declare_construct_name(&e, 1) != 0) {
            item->code = 0;
            return;
        }
        loop = nullptr;
        for (int d = block_depth; d > 0; --d) {
            ConstructBlock* b = block_stack_[d];
            if (b->name && b->name->length == e->name->length &&
                std::memcmp(b->name->text(), e->name->text(), e->name->length) == 0) {
                if (is_loop(b)) {
                    loop = b;
                    named_depth = d;
                }
                break;
            }
        }
        if (!loop) {
            expression_message(1426, lexer.token_start, written.c_str());
            item->code = 0;
            return;
        }
        if (lexer.op != opc::kEnd) {
            expression_message(1121, lexer.operator_start, nullptr);
            item->code = 0;
            return;
        }
    } else if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    item->control = loop->data;
    // Leaving an OpenMP construct: EXIT of a DO construct's own loop, CYCLE
    // of it out of an ORDERED construct, and either of a loop the innermost
    // construct does not enclose.
    const std::uint32_t context = omp_current_ ? omp_current_->context : 0;
    const char* word = exit ? "EXIT" : "CYCLE";
    int refused = 0;
    if (loop->omp_loop && exit && (context & kOmpContextDo)) refused = 1805;
    else if (loop->omp_loop && !exit && (context & kOmpContextOrdered)) refused = 1839;
    else if (omp_depth_ > loop->omp_depth) refused = 1842;
    if (refused) {
        expression_message(refused, keyword, word);
        item->code = 0;
    }
    auto mark = [](ConstructBlock* b, std::uint16_t dre, std::uint8_t dgr) {
        if (b->block_kind == blk::kDo) static_cast<DoControl*>(b->data)->flags |= dre;
        else static_cast<WhileControl*>(b->data)->flags |= dgr;
    };
    if (exit) mark(loop, kDoOwnExit | kDoMayLeave | kDoJumpedOut, kWhileMayLeave | kWhileJumpedOut | kWhileOwnExit);
    else mark(loop, kDoCycle, kWhileCycle);
    if (named_depth)
        for (int d = named_depth + 1; d <= block_depth; ++d)
            if (is_loop(block_stack_[d])) mark(block_stack_[d], kDoMayLeave | kDoJumpedOut, kWhileMayLeave | kWhileJumpedOut);
    unreachable = true;
}

void Fe1Unit::mark_innermost_loop_left(bool jump) {
    for (int d = block_depth; d > 0; --d) {
        ConstructBlock* b = block_stack_[d];
        if (!is_loop(b)) continue;
        if (b->block_kind == blk::kDo)
            static_cast<DoControl*>(b->data)->flags |= jump ? kDoMayLeave | kDoJumpedOut : kDoMayLeave;
        else
            static_cast<WhileControl*>(b->data)->flags |= jump ? kWhileMayLeave | kWhileJumpedOut : kWhileMayLeave;
        return;
    }
}

// The end of a loop that an OpenMP DO directive governs: 1 when the closer
// must start a new label record before its next end item. The directive's
// END DO is made now unless an OpenMP directive line follows the loop (it
// is then pending for that line), or made now as well when the loop below
// ends on the statement's label too.
int Fe1Unit::end_omp_do_loop(const ConstructBlock& loop) {
    // A loop the unit's END closes: its directive was closed already (1816).
    const OmpStackEntry* open = omp_current_;
    while (open && open->construct->directive != omp_kind::kDo) open = open->enclosing;
    if (!open) return 0;
    const LineRecord* r = current_ && current_->node && current_->node->initial ? current_->node->initial->next : nullptr;
    for (; r; r = r->next) {
        if (r->flags & (kRecFileMarker | kRecSkipped | kRecAction)) continue;
        if (r->kind == kLineInitial || r->kind == kLineContinuation) break;
    }
    bool now = true;
    if (r && r->code == code::kOpenMp) {
        ++omp_pending_end_do_;
        now = false;
        const ConstructBlock* below = loop.enclosing;
        if (label_ends_do_ && statement_label_ && below && below->label_item == statement_label_) {
            now = true;
            ++omp_preclosed_end_do_;
        }
    }
    if (!now) return 0;
    make_implicit_end_do(1);
    return 1;
}


}  // namespace rzq::scan
