// Subscript linear forms for the optimizer's dependence analyses: each
// subscript of a list as the terms of a simple sum, a triplet of such
// forms, or an empty form when it is not representable.
#include <vector>

#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"

#include "front/sema/expression_analysis.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

namespace {

inline constexpr std::uint8_t kPlus = 3, kComma = 21, kColon = 22, kClose = 37, kEnd = 48;
inline constexpr std::uint8_t kLeftParenthesis = 32;
inline constexpr std::uint8_t kNestedExpressionKind = 40;
inline constexpr int kMaxTerms = 128;

bool separator(std::uint8_t op) { return op == kComma || op == kClose || op == kEnd; }

il::Sst* new_form(int terms) {
    auto* f = fe2_arena().make<il::Sst>(il::kind::kSst, static_cast<std::size_t>(terms) * sizeof(il::SstEntry));
    f->count = static_cast<std::uint16_t>(terms);
    return f;
}

bool array_entity(const void* x) {
    return scan::record_kind(x) == il::kind::kVar &&
           (static_cast<const il::Var*>(x)->shape_flags & scan::kShapeArray) != 0;
}

bool constant_one(const void* x) {
    if (scan::record_kind(x) != il::kind::kCnt) return false;
    const auto* c = static_cast<const il::Cnt*>(x);
    return c->type >= 1 && c->type <= 4 && c->word(0) == 1 && (c->type != 4 || c->word(1) == 0);
}

const il::Cnt* one() {
    const std::uint32_t w = 1;
    return front::make_constant(3, 0, &w);
}

// The form of the tokens [first, last] (one part: no separator inside).
il::Sst* part_form(const std::vector<front::Dex*>& tokens) {
    if (tokens.size() == 1) {
        const front::Dex* t = tokens[0];
        if (t->form != 0 || !t->operand || scan::record_kind(t->operand) == kNestedExpressionKind ||
            array_entity(t->operand))
            return new_form(0);
        il::Sst* f = new_form(1);
        f->entries()[0].operand = static_cast<il::Record*>(t->operand);
        f->entries()[0].kind = kPlus;
        return f;
    }
    int n = 0, m = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const front::Dex* t = tokens[i];
        const bool last = i + 1 == tokens.size();
        if (t->form != 0) return new_form(0);   // a nested reference or group
        if (t->operand) {
            const std::uint8_t k = scan::record_kind(t->operand);
            if (k == kNestedExpressionKind || k == front::kExpressionKind) return new_form(0);
            if (!last && t->op >= 7 && t->op <= 19) return new_form(0);
            ++n;
        } else {
            if (t->op == kLeftParenthesis || t->op == 7 || t->op == 14) return new_form(0);
            if (i != 0) ++m;
        }
    }
    if (m >= n || n > kMaxTerms) return new_form(0);
    il::Sst* f = new_form(n);
    int j = 0;
    std::uint8_t before = kPlus;
    for (const front::Dex* t : tokens) {
        if (t->operand) {
            f->entries()[j].operand = static_cast<il::Record*>(t->operand);
            f->entries()[j].kind = before;
            ++j;
        }
        if (t->op != kLeftParenthesis) before = t->op;
    }
    return f;
}

// An empty part (a delimiter without operand) yields no form.
bool empty_part(const std::vector<front::Dex*>& tokens) {
    return tokens.size() == 1 && tokens[0]->form == 0 && !tokens[0]->operand;
}

il::Sst* triplet_form(const std::vector<std::vector<front::Dex*>>& parts) {
    il::Sst* f = new_form(3);
    f->flags |= kSstTriplet;
    const bool lower_omitted = empty_part(parts[0]);
    const bool upper_omitted = parts.size() < 2 || empty_part(parts[1]);
    il::Sst* slots[3] = {};
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
        if (!empty_part(parts[i])) slots[i] = part_form(parts[i]);
    const bool stride_written = parts.size() == 3 && slots[2];
    if (!slots[2]) {
        il::Sst* s = new_form(1);
        s->entries()[0].operand = const_cast<il::Cnt*>(one());
        s->entries()[0].kind = kPlus;
        slots[2] = s;
    }
    const bool upper_no_term = !upper_omitted && slots[1] && slots[1]->count == 0;
    if (lower_omitted && ((parts.size() < 3 && upper_omitted) || upper_no_term)) f->flags |= kSstWholeExtent;
    if (lower_omitted && upper_omitted && stride_written && parts[2].size() == 1 && constant_one(parts[2][0]->operand))
        f->flags |= kSstWholeExtent;
    for (int i = 0; i < 3; ++i) f->entries()[i].operand = slots[i];
    return f;
}

}  // namespace

il::Sst* make_subscript_linear_forms(front::Dex* first) {
    const std::uint32_t gate = fe2_unit_state().fe2_message_gate;
    const driver::OptionBlock* o = fe2_options();
    const bool loop_analysis = o && o->loop_optimization;
    if (!loop_analysis && !(gate & (phase::kArrayContext | phase::kArrayOperand | kPhaseLoopForms))) return nullptr;
    il::Sst* head = nullptr;
    il::Sst* tail = nullptr;
    front::Dex* t = first;
    while (t) {
        // One subscript: its parts up to the next separator.
        std::vector<std::vector<front::Dex*>> parts(1);
        front::Dex* last = nullptr;
        for (; t; t = t->next) {
            parts.back().push_back(t);
            last = t;
            if (t->op == kColon) parts.emplace_back();
            else if (separator(t->op)) break;
        }
        if (parts.back().empty()) parts.pop_back();
        il::Sst* f = parts.size() > 1 || (last && last->op == kColon) ? triplet_form(parts) : part_form(parts[0]);
        if (tail) tail->link = f;
        else head = f;
        tail = f;
        if (!last || last->op != kComma) break;
        t = last->next;
    }
    return head;
}

}  // namespace rzq::sema
