#include "opt/inline/power_calls.h"

#include <cstdio>
#include <deque>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/gen_utils.h"
#include "opt/inline/complex_power.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kMove = 8, kMult = 11, kSqrt = 30, kCallpe = 96;
constexpr std::uint32_t kSqrtCallFlag = 0x10;
constexpr int kPowerMessage = 8213;

bool is_kind(const Record* r, std::uint8_t k) { return r && r->kind == k; }

bool is_decompose_code(std::uint32_t code) {
    return (code >= 297 && code <= 302) || (code >= 315 && code <= 317);
}

bool is_floating(int type) { return il::type_in_class(type, il::type_class::kReal); }

// A VAR or PRG that has no coordinate id cannot be tracked.
bool untracked_variable(const Record* r) {
    if (is_kind(r, il::kind::kVar)) return static_cast<const il::Var*>(r)->coordinate_id == -1;
    if (is_kind(r, il::kind::kPrg)) return static_cast<const il::Prg*>(r)->coordinate_id == -1;
    return false;
}

bool is_value_result(const Record* r) {
    return is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg) || is_kind(r, il::kind::kStd);
}

// A gen of two sources before the call, its reads counted.
Gen* emit_before(int opcode, il::ValueTypeCode type, Record* result, Record* a, Record* b, Gen* call) {
    Gen* g = MP_make_gen_from_template(opcode, type, result, a, b, call, kBefore);
    MP_adjust_use_counts(g, +1);
    return g;
}

std::deque<PowerTreeNode>& tree_pool() {
    static std::deque<PowerTreeNode> pool;
    return pool;
}

PowerTreeNode* new_node(int count, PowerTreeNode* parent) {
    PowerTreeNode& n = tree_pool().emplace_back();
    n.count = count;
    n.parent = parent;
    return &n;
}

void build(PowerTreeNode* n) {
    if (n->count <= 1) return;
    n->left = new_node(n->count / 2, n);
    n->right = new_node(n->count - n->count / 2, n);
    build(n->left);
    build(n->right);
}

void emit_node(PowerTreeNode* n, Gen* call) {
    if (!n || n->count <= 1) return;
    emit_node(n->left, call);
    emit_node(n->right, call);
    emit_before(kMult, n->value->type, n->value, n->left->value, n->right->value, call);
}

int sqrt_routine_code(int type) {
    switch (type) {
        case il::type::kR4: return 138;
        case il::type::kR8: return 139;
        case il::type::kR16: return 140;
        case il::type::kR10: il::backend_internal_error(0x420000);
        default: return 0;
    }
}

}  // namespace

int MP_power_decompose_limit() {
    int n = mpa_switches().snipe_limits[1];
    return n == 0 ? 10 : n;
}

int MP_power_inline_limit() {
    int n = mpa_switches().snipe_limits[0];
    return n == 0 ? 5 : n;
}

int MP_power_block_allows_eval(Oud* block) {
    if (!block || !is_kind(block->region, il::kind::kScr)) return 0;
    return MP_loop_allows_eval(current_pud(), block->region) ? 1 : 0;
}

int MP_power_half_exponent(Cnt* y, int limit) {
    for (int k = 0; 2 * k + 1 < 2 * limit; ++k) {
        Cnt* c = il::make_r4_ratio_constant(2 * k + 1, 2);
        if (!c) return -1;
        if (c->type != y->type) {
            c = MP_fold_convert(y->type, c);
            if (!c) return -1;
        }
        Cnt* equal = MP_fold(il::fold_code::kEqual, y->type, y, c);
        if (!equal) return -1;
        if (il::is_nonzero_constant(equal)) return k;
    }
    return -1;
}

Gen* MP_power_make_sqrt(Record* x, Gen* call) {
    const il::ValueTypeCode type = x->type;
    il::Std* root = il::new_std(type);
    const MpUnitOptions options = mp_unit_options(current_pud());
    if (options.processor_code == 10) {
        // The square root by its run-time routine.
        il::Ind* routine = il::find_or_add_ind(static_cast<std::uint32_t>(sqrt_routine_code(type)));
        routine->type = type;
        il::Aad* list = il::new_aad(current_pud());
        list->type = type;
        auto* item = il::new_perm_record<il::Aae>(il::kind::kAae);
        item->value = x;
        item->type = type;
        item->use = 1;
        item->position = 1;
        list->words[0] = item;
        list->count = 1;
        Gen* g = MP_make_gen_from_template(kCallpe, il::type::kNone, root, routine, list, call, kBefore);
        MP_adjust_use_counts(g, +1);
        return g;
    }
    return emit_before(kSqrt, type, root, x, nullptr, call);
}

PowerTreeNode* MP_power_build_tree(int k) {
    PowerTreeNode* root = new_node(k, nullptr);
    build(root);
    return root;
}

void MP_power_assign_values(PowerTreeNode* root, Record* x) {
    if (!root) return;
    root->value = root->count > 1 ? static_cast<Record*>(il::new_std(x->type)) : x;
    MP_power_assign_values(root->left, x);
    MP_power_assign_values(root->right, x);
}

void MP_power_emit_tree(PowerTreeNode* root, Gen* call) { emit_node(root, call); }

int MP_power_decompose(Gen* call, int limit) {
    Record *x = nullptr, *y = nullptr;
    if (!MP_power_call_args(call, &x, &y) || !x || !is_kind(y, il::kind::kCnt)) return 0;
    if (!is_kind(x, il::kind::kStd) && !((is_kind(x, il::kind::kVar) || is_kind(x, il::kind::kPrg)) &&
                                         !untracked_variable(x)))
        return 0;
    if (!is_floating(x->type) || !is_floating(y->type)) return 0;
    const int k = MP_power_half_exponent(static_cast<Cnt*>(y), limit);
    if (k < 0) return 0;
    Record* result = call->operand(1);
    if (!result || result->type != x->type || untracked_variable(result)) return 0;
    const il::ValueTypeCode type = x->type;
    Record* product = x;
    if (k >= 2) {
        PowerTreeNode* root = MP_power_build_tree(k);
        MP_power_assign_values(root, x);
        MP_power_emit_tree(root, call);
        product = root->value;
    }
    Gen* s = MP_power_make_sqrt(x, call);
    if (k == 0) emit_before(kMove, type, result, s->operand(1), nullptr, call);
    else emit_before(kMult, type, result, product, s->operand(1), call);
    if (s->opcode == kSqrt && mp_unit_options(current_pud()).processor_code == 10) s->flags |= kSqrtCallFlag;
    if (mpa_switches().mpa_pass_mask & power_switch::kDecomposeTrace)
        std::printf("!opt-msg: mpa: decompose power call(0x%x)\n",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(call)));
    MP_issue_opt_message_near(kPowerMessage, call);
    MP_delete_gen(call, nullptr, 1);
    tree_pool().clear();
    return 1;
}

void MP_power_rewrite_block(Oud* block) {
    if (!MP_power_block_allows_eval(block)) return;
    const std::uint32_t sw = mpa_switches().mpa_pass_mask;
    for (Gen* g = static_cast<Gen*>(block->begin_marker()->link); g && g != block->end;) {
        Gen* next = static_cast<Gen*>(g->link);
        if (g->opcode == kCallpe && g->operand(1) && is_kind(g->operand(3), il::kind::kAad) &&
            is_kind(g->operand(2), il::kind::kInd)) {
            const std::uint32_t code = static_cast<il::Ind*>(g->operand(2))->key;
            if (!(sw & power_switch::kNoInline) && MP_power_is_inline_code(code) &&
                is_kind(g->operand(1), il::kind::kCtd)) {
                const int limit = MP_power_inline_limit();
                if (limit > 1) MP_power_inline(g, block, limit);
            } else if (!(sw & power_switch::kNoDecompose) && is_decompose_code(code) &&
                       is_value_result(g->operand(1)) && is_floating(g->operand(1)->type)) {
                const int limit = MP_power_decompose_limit();
                if (limit > 1) MP_power_decompose(g, limit);
            }
        }
        g = next;
    }
}

}  // namespace rzq::opt
