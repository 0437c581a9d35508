// Registers for an expanded unit, given by hand in place of register
// allocation (tests and test tools): the frame bases get ebp and esp, call
// results and returned values eax, every other value the next register of
// ecx, edx, ebx, esi and edi in turn. Good for short straight-line units
// whose values do not live across a call.
#pragma once

#include <unordered_map>

#include "back/gen_patterns.h"
#include "back/ie/ie.h"
#include "back/machine_operand.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"

namespace rzq::back::ie::testing {

class RegisterAssigner {
public:
    int of(const Record* r) {
        if (!r) return reg::kNone;
        if (r->kind == il::kind::kVar) {
            int area = static_cast<const Var*>(r)->area_kind;
            return area == il::area_kind::kSp ? reg::kEsp : reg::kEbp;
        }
        auto it = assigned_.find(r);
        if (it != assigned_.end()) return it->second;
        static const int kPool[] = {reg::kEcx, reg::kEdx, reg::kEbx, reg::kEsi, reg::kEdi};
        int n = kPool[next_++ % 5];
        assigned_[r] = n;
        return n;
    }
    // Marks the operand that the gen leaves in eax or expects there.
    void bind_accumulator(Gen* g) {
        if (g->opcode != mop::kCall && g->opcode != mop::kReturn) return;
        const Record* v = g->operand(1);
        if (v && (v->kind == il::kind::kStd || v->kind == il::kind::kPrg)) assigned_[v] = reg::kEax;
    }
    void assign(Gen* g) {
        for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
            Record* r = g->operand(k);
            if (!r) continue;
            switch (r->kind) {
                case il::kind::kVar: {
                    // A frame base named as an operand is its register.
                    auto* v = static_cast<Var*>(r);
                    if (v->area_kind == il::area_kind::kSp || v->area_kind == il::area_kind::kFp)
                        v->flag_byte |= il::kVarByteFlagRegister;
                    set_registers(g, k, of(r));
                    break;
                }
                case il::kind::kStd: case il::kind::kPrg: set_registers(g, k, of(r)); break;
                case il::kind::kCtd: {
                    auto* c = static_cast<Ctd*>(r);
                    set_registers(g, k, of(c->first), of(c->second));
                    break;
                }
                case il::kind::kBxd: case il::kind::kAxd: {
                    auto* l = static_cast<Lgs*>(r);
                    set_registers(g, k, of(l->second), of(l->first));
                    break;
                }
                default: break;
            }
        }
    }
    // Every gen of the unit, the accumulator values bound first.
    void assign_unit(Pud* unit) {
        for (int pass = 0; pass < 2; ++pass)
            for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
                for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                    auto* g = static_cast<Gen*>(r);
                    if (pass == 0) bind_accumulator(g);
                    else assign(g);
                    if (g == b->end) break;
                }
    }

private:
    std::unordered_map<const Record*, int> assigned_;
    int next_ = 0;
};

}  // namespace rzq::back::ie::testing
