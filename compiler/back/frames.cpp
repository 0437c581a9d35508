// The frame pass in its present form: every procedure keeps ebp as its frame
// pointer (push ebp; mov ebp,esp), pushes the callee-saved registers it uses
// and restores them before each return (pop; mov esp,ebp; pop ebp). Frame
// slots below ebp, the stack adjustment and the probe wait for the storage
// layout's frame sizes.
#include "back/frames.h"

#include <unordered_map>

#include "back/gen_patterns.h"
#include "back/machine_operand.h"
#include "il/backend_env.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back {

namespace {

constexpr int kEntry = 640, kReturn = 650, kMove = 520, kPush = 697, kPop = 698;

std::unordered_map<const il::Pud*, std::uint64_t>& sets() {
    static std::unordered_map<const il::Pud*, std::uint64_t> s;
    return s;
}

il::Gen* next_gen(il::Record* r) { return static_cast<il::Gen*>(r); }

template <class F>
void for_each_gen(const il::Pud* unit, F f) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        il::Gen* g = b->begin_marker();
        while (g && !il::is_end_marker(g->opcode)) {
            il::Gen* next = next_gen(g->link);
            f(b, g);
            g = next;
        }
    }
}

// A register value naming one hardware register.
il::Prg* register_value() {
    auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
    p->type = il::type::kI4;
    return p;
}

il::Gen* one_register_gen(int opcode, il::ListPosition at, int reg) {
    il::Gen* g = il::new_gen(opcode, il::type::kI4, at, register_value());
    set_registers(g, 1, reg);
    return g;
}

il::Gen* move_gen(il::ListPosition at, int to, int from) {
    il::Gen* g = il::new_gen(kMove, il::type::kI4, at, register_value(), register_value());
    set_registers(g, 1, to);
    set_registers(g, 2, from);
    return g;
}

const int kSaveOrder[] = {reg::kEbx, reg::kEdi, reg::kEsi};

}  // namespace

std::uint64_t scan_register_use(const il::Pud* unit) {
    std::uint64_t set = 0;
    auto mark = [&](int r) {
        if (r >= 0 && r < 64) set |= std::uint64_t{1} << r;
        if (r == reg::kEbp) set |= std::uint64_t{1} << use_bit::kEbpUsed;
    };
    for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
        if (g->opcode < il::op::kFirstMachineOpcode || !g->extra) return;
        int n = il::operand_count(g->opcode);
        for (int k = 1; k <= n; ++k) {
            const il::Record* r = g->operand(k);
            if (!r) continue;
            if (r->kind == il::kind::kVar && static_cast<const il::Var*>(r)->area_kind == il::area_kind::kFp)
                set |= std::uint64_t{1} << use_bit::kFrameVariable;
            if (il::is_lgs_kind(r->kind)) {
                const il::Record* base = static_cast<const il::Lgs*>(r)->link;
                if (base && base->kind == il::kind::kVar &&
                    static_cast<const il::Var*>(base)->area_kind == il::area_kind::kFp)
                    set |= std::uint64_t{1} << use_bit::kFrameVariable;
            }
            mark(primary_register(g, k));
            mark(secondary_register(g, k));
        }
    });
    return set;
}

void frame_pass() {
    sets().clear();
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        if (!unit->first_block) continue;
        std::uint64_t set = scan_register_use(unit);
        sets()[unit] = set;
        for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
            if (g->opcode == kEntry) {
                il::Gen* at = one_register_gen(kPush, il::ListPosition(g->previous), reg::kEbp);
                at = move_gen(at, reg::kEbp, reg::kEsp);
                for (int r : kSaveOrder)
                    if (set & (std::uint64_t{1} << r)) at = one_register_gen(kPush, at, r);
                il::unlink_gen(g);
            } else if (g->opcode == kReturn) {
                for (auto it = std::rbegin(kSaveOrder); it != std::rend(kSaveOrder); ++it)
                    if (set & (std::uint64_t{1} << *it)) one_register_gen(kPop, il::ListPosition(g->previous), *it);
                move_gen(il::ListPosition(g->previous), reg::kEsp, reg::kEbp);
                one_register_gen(kPop, il::ListPosition(g->previous), reg::kEbp);
            }
        });
    }
}

std::uint64_t procedure_register_use(const il::Pud* unit) {
    auto it = sets().find(unit);
    return it == sets().end() ? 0 : it->second;
}

void reset_frame_pass() { sets().clear(); }

void clear_operand_registers(il::Gen* gen) {
    if (!gen->extra) return;
    int n = il::operand_count(gen->opcode);
    for (int k = 1; k <= n; ++k) set_registers(gen, k, -1, -1);
}

}  // namespace rzq::back
