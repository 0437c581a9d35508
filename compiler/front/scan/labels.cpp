// Statement labels: the scope's label table in ascending order, label kinds
// and their records, references in source order.
#include <cstdio>
#include <iterator>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

// What a kind-k use does to an item of kind e: -1 accepted, a new kind, or
// a message number.
int kind_change(std::uint8_t e, std::uint8_t k) {
    static constexpr int kTable[4][4] = {
        {-1, 1, 2, 1450},
        {-1, -1, 1023, 1023},
        {-1, 1024, -1, 1024},
        {1025, 1025, 1025, 1025},
    };
    return e < 4 && k < 4 ? kTable[e][k] : 1999;
}

}  // namespace

void Fe1Unit::label_message(int number, std::uint32_t label, std::int32_t line, int column) {
    if (!current_ || !current_->node) return;
    const StatementNode* n = current_->node;
    sink_.fe1_message({number, n, n->position.file, line ? line : n->position.head.line, line ? column : 0,
                       std::to_string(label)});
}

int Fe1Unit::read_label_reference(LabelItem** out, bool is_reference, std::uint8_t label_kind) {
    if (out) *out = nullptr;
    std::uint32_t slot[2] = {};
    const int fits = numeric_literal_value(slot, lexer.token, static_cast<int>(lexer.length), front::kInteger4);
    const auto value = static_cast<std::int32_t>(slot[0]);
    if (fits != front::kLiteralFits || value > 99999) {
        expression_message(1013, lexer.token_start, nullptr);
        return 1;
    }
    if (value <= 0) {
        const char level = options_.language_level;
        if (value < 0 || (level != '6' && level != '7')) {
            expression_message(1019, lexer.token_start, nullptr);
            return 1;
        }
        expression_message(1491, lexer.token_start, nullptr);
    }
    TokenPlace place = current_ && lexer.token_start >= 0 ? token_position(*current_, lexer.token_start) : TokenPlace{};
    return define_or_reference_label(out, static_cast<std::uint32_t>(value), is_reference, label_kind,
                                     place.line ? place.line->line : 0, place.column);
}

LabelItem* Fe1Unit::read_branch_target() {
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    if (lexer.token_class != tok::kInteger) {
        expression_message(1216, lexer.token_start, nullptr);
        return nullptr;
    }
    LabelItem* label = nullptr;
    if (read_label_reference(&label, true, 1) != 0) return nullptr;
    return label;
}

int Fe1Unit::define_or_reference_label(LabelItem** out, std::uint32_t number, bool is_reference,
                                       std::uint8_t label_kind, std::int32_t line, int column) {
    if (out) *out = nullptr;
    const std::uint8_t code = current_ && current_->node ? current_->node->code : 0;
    const bool do_statement = code == code::kDo || code == code::kDoWhile || code == code::kDoUntil;
    const bool else_or_case = code == code::kElseIf || code == code::kElse || code == code::kCase;
    auto& source = label_index->source;
    auto found = source.lower_bound(number);
    LabelItem* item = found != source.end() && found->first == number ? found->second : nullptr;
    bool new_record = false;
    if (item) {
        int refused = 0;
        if (item->label_kind == 1 && do_statement && is_reference && (item->flags & kLabelDefined)) refused = 1020;
        else if (((item->flags & kLabelOnElseOrCase) && is_reference) || (else_or_case && !is_reference)) refused = 1021;
        else if (!is_reference && (item->flags & kLabelDefined)) refused = 1022;
        if (!refused) {
            const int change = kind_change(item->label_kind, label_kind);
            if (change >= 1000) refused = change;
            else if (change >= 0) {
                item->label_kind = static_cast<std::uint8_t>(change);
                new_record = true;
            }
        }
        if (refused) {
            if (refused == 1999) driver::report_fatal_error(101, 1999);
            label_message(refused, number, line, column);
            return 1;
        }
    } else {
        item = new_label_item();
        item->number = number;
        item->label_kind = label_kind;
        if (else_or_case) item->flags |= kLabelOnElseOrCase;
        // Generated items follow every source label: a new source label goes
        // after the greatest smaller one.
        LabelItem** at = found == source.begin() ? &labels : &std::prev(found)->second->next;
        item->next = *at;
        *at = item;
        if (!item->next) label_index->tail = item;
        source.emplace_hint(found, number, item);
        new_record = true;
    }
    if (new_record) {
        auto new_mark = [&] {
            if (item->mark) return;
            LabelMark* m = permanent_.make<LabelMark>(kLabelMarkKind);
            m->number = number;
            m->next = label_marks;
            label_marks = m;
            item->mark = m;
        };
        if (item->label_kind == 1) {
            if (!item->label_record && constants_available()) front::make_label(&item->label_record, 0);
            if (item->label_record) {
                if (item->mark) item->mark->record = item->label_record;
                if (item->flags & kLabelAssigned) item->label_record->flags |= kOudNamedInAssign;
            }
        } else if (item->label_kind == 2 && !item->format) {
            FormatRecord* f = permanent_.make<FormatRecord>(il::kind::kFnd);
            f->number = number;
            if (item->flags & kLabelAssigned) f->flags |= kFormatAssigned;
            item->format = f;
            if (item->mark) item->mark->record = f;
        } else if (item->label_kind == 0 || (item->label_kind == 3 && references.cross_reference)) {
            new_mark();
        }
    }
    auto* block = static_cast<ConstructBlock*>(current_block_);
    if (is_reference) {
        item->flags |= kLabelReferenced;
        auto* r = static_cast<LabelReference*>(scope_area_.raw(sizeof(LabelReference)));
        r->kind = kLabelReferenceKind;
        r->statement = current_ ? current_->node : nullptr;
        r->block = block;
        r->blocks_opened = blocks_opened_;
        r->go_to_target = nullptr;
        if (code == code::kAssign) r->flags |= kRefFromAssign;
        if (item->references_tail) item->references_tail->next = r;
        else item->references = r;
        item->references_tail = r;
        if (item->label_kind == 1 && (item->flags & kLabelDefined) && item->block != r->block)
            note_branch_across_blocks(static_cast<ConstructBlock*>(item->block), block, *r, *item);
    } else {
        item->flags |= kLabelDefined;
        item->statement = current_ ? current_->node : nullptr;
        if (item->label_kind == 1 && item->label_record) {
            scopes.state.label = item->label_record;
            label_items_from_ = scopes.state.item_tail;
            begin_label_position(item->label_record);
        }
        if (item->label_kind == 1) {
            // Without the -v90o and -v95d checks the END IF counts as outside
            // its construct.
            if (code == code::kEndIf && !options_.f90_obsolescent_check && !options_.f95_deleted_check &&
                open_if_ > 0)
                if (ConstructBlock* head = find_if_head()) block = head->enclosing;
            // So does the END SELECT, which its CASE blocks may branch to.
            if (code == code::kEndSelect && open_select_ > 0)
                if (ConstructBlock* head = find_select_head()) block = head->enclosing;
            item->block = block;
            item->blocks_opened = blocks_opened_;
            for (LabelReference* r = item->references; r; r = r->next)
                if (r->block != item->block && !(r->flags & kRefFromAssign))
                    note_branch_across_blocks(block, static_cast<ConstructBlock*>(r->block), *r, *item);
        }
        if (item->label_kind == 2 && item->format) {
            FormatRecord* f = item->format;
            f->statement = item->statement;
            if (formats_tail) formats_tail->next = f;
            else formats = f;
            formats_tail = f;
        }
    }
    if (references.cross_reference && references.area) {
        const void* record = item->label_kind == 1 ? static_cast<const void*>(item->label_record)
                             : item->label_kind == 2 ? static_cast<const void*>(item->format)
                                                     : static_cast<const void*>(item->mark);
        if (record)
            add_reference(references, current_ ? current_->node : nullptr, record,
                          is_reference ? kOccurrenceUse : kOccurrenceDefinition, front::xref_usage::kStatementLabel, nullptr);
    }
    if (out) *out = item;
    return 0;
}

namespace {

bool is_loop_block(const ConstructBlock* b) {
    return b && b->block_kind >= blk::kDo && b->block_kind <= blk::kDoUntil;
}

// The nearest loop at or above b, else the outermost block reached.
ConstructBlock* nearest_loop(ConstructBlock* b) {
    while (!is_loop_block(b) && b->enclosing) b = b->enclosing;
    return b;
}

// The first block outwards from b that is no loop, else the outermost loop.
ConstructBlock* loop_top(ConstructBlock* b) {
    while (is_loop_block(b) && b->enclosing) b = b->enclosing;
    return b;
}

void mark_exited(ConstructBlock* b) {
    if (!is_loop_block(b)) return;
    if (b->block_kind == blk::kDo) static_cast<DoControl*>(b->data)->flags |= kDoMayLeave | kDoJumpedOut;
    else static_cast<WhileControl*>(b->data)->flags |= kWhileMayLeave | kWhileJumpedOut;
}

void mark_terminal(ConstructBlock* b) {
    if (!is_loop_block(b)) return;
    if (b->block_kind == blk::kDo) static_cast<DoControl*>(b->data)->flags |= kDoBranchTerminal;
    else static_cast<WhileControl*>(b->data)->flags |= kWhileBranchTerminal;
}

// Marks as exited b and every loop outwards from it, up to (not including) stop.
void mark_exited_outwards(ConstructBlock* b, const ConstructBlock* stop) {
    for (; b && b != stop; b = b->enclosing) mark_exited(b);
}

}  // namespace

void Fe1Unit::note_branch_across_blocks(ConstructBlock* l, ConstructBlock* b, LabelReference& r,
                                        const LabelItem& item) {
    if (!l && !b) return;
    // The blocks the branch enters: from the label's outwards, up to the
    // first that holds the reference.
    for (ConstructBlock* w = l; w; w = w->enclosing) {
        const ConstructBlock* v = b;
        while (v && v != w) v = v->enclosing;
        if (v) break;
        if (is_loop_block(w)) r.flags |= kRefEntersLoop;
    }
    if (!l) {
        // From inside blocks to the outermost level.
        r.flags |= kRefLeavesBlocks;
        mark_exited_outwards(nearest_loop(b), nullptr);
        return;
    }
    if (!b) {
        // From the outermost level into blocks.
        r.flags |= kRefLabelInOtherBlock;
        ConstructBlock* top = loop_top(l);
        if (!is_loop_block(top)) {
            r.flags |= kRefIntoBlock;
            return;
        }
        mark_terminal(nearest_loop(l));
        return;
    }
    if (l == b) return;
    bool into = false;
    ConstructBlock* tl = loop_top(l);
    ConstructBlock* tb = loop_top(b);
    if (tl != tb && !is_loop_block(tl)) {
        if (tl->depth < tb->depth) {
            ConstructBlock* w = tb;
            while (w && w != tl) w = w->enclosing;
            if (!w) {
                r.flags |= kRefLabelInOtherBlock | kRefIntoBlock;
                return;
            }
        } else {
            into = true;
        }
    }
    ConstructBlock* ll = nearest_loop(l);
    ConstructBlock* bl = nearest_loop(b);
    auto encloses = [](const ConstructBlock* outer, const ConstructBlock* inner) {
        for (const ConstructBlock* w = inner; w; w = w->enclosing)
            if (w == outer) return true;
        return false;
    };
    const bool either_loop = is_loop_block(ll) || is_loop_block(bl);
    if (ll == bl) {
        if (into && !(item.flags & kLabelEndsDo)) r.flags |= kRefLabelInOtherBlock | kRefIntoBlock;
    } else if (encloses(bl, ll)) {
        // Into a deeper loop.
        if (into) r.flags |= kRefIntoBlock;
        if (!((r.flags & kRefDoTerminal) && (item.flags & kLabelEndsDo))) {
            r.flags |= kRefLabelInOtherBlock;
            if (is_loop_block(ll)) mark_terminal(nearest_loop(l));
        }
    } else if (encloses(ll, bl)) {
        // Out of loops.
        if (either_loop) {
            r.flags |= kRefLeavesBlocks;
            if (is_loop_block(bl))
                for (ConstructBlock* w = bl; w && w != ll; w = w->enclosing) mark_exited(w);
        }
    } else {
        r.flags |= kRefLeavesBlocks | kRefLabelInOtherBlock;
        if (into) r.flags |= kRefIntoBlock;
        if (is_loop_block(bl)) mark_exited_outwards(bl, nullptr);
        if (is_loop_block(ll)) mark_terminal(nearest_loop(l));
    }
}

}  // namespace rzq::scan
