// Writes a COFF object of a compile unit of machine-level gens in virtual
// registers, optimized at level 1 by MPB (unless "plain" is given) and then
// taken through register allocation, the frame pass and code output:
//   SUMUP (K, TOTAL), linker name _sumup_: fills its 100-element local array
//        with I * K * (2 + 3), sums it, adds the element that the constant
//        index 3 selects and the product 6 * 7, and stores the sum in TOTAL;
//        on the way a load whose value feeds only an unused chain of
//        arithmetic, and a move of the sum into itself;
//   TWICE (N), linker name _twice_: the INTEGER function 2 * N, whose block
//        falls through into the return block;
//   MAIN, linker name _main: prints "sumup=" SUMUP(2), "twice=" SUMUP(1)
//        times 2 and "double=" TWICE(21) through tl_show; it stores the
//        arguments through the address constants of its variables, and
//        passes the address of TOTAL as taken from its address constant.
// With MPB the tool fails unless the phase removed gens from SUMUP and
// TWICE's block ends with a return of its own.
// Usage: rzq_mpb_object OUTPUT.obj [plain]
#include <cstdio>
#include <cstring>

#include "back/ra/register_allocation.h"
#include "back/tool/unit_builder.h"
#include "driver/base/option_block.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/unit_state.h"

using namespace rzq;
using namespace rzq::back;
using namespace rzq::back::tool;

namespace {

constexpr int kElements = 100;

int gen_count(const il::Pud& unit) {
    int n = 0;
    for (il::Oud* b = unit.first_block; b; b = opt::next_block(b))
        for (il::Record* g = b->begin; g; g = g->link) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const bool plain = argc == 3 && std::strcmp(argv[2], "plain") == 0;
    if (argc != 2 && !plain) {
        std::fprintf(stderr, "usage: rzq_mpb_object OUTPUT.obj [plain]\n");
        return 1;
    }
    il::Cud cud{};
    il::BackendEnvironment& env = start_tool_units(cud, "ALO");

    driver::OptionBlock options{};
    options.optimization_level = 1;
    il::Pud sum_unit{}, twice_unit{}, main_unit{};
    Unit s(sum_unit, 5, "SUMUP", "_sumup_");
    Unit w(twice_unit, 6, "TWICE", "_twice_");
    Unit m(main_unit, 1, "MAIN", "_main");
    for (il::Pud* u : {&sum_unit, &twice_unit, &main_unit}) u->option_block = &options;
    sum_unit.frame_flags = il::pud_frame::kRecursive;
    sum_unit.link = &twice_unit;
    twice_unit.link = &main_unit;
    cud.first_unit = &sum_unit;

    il::Var* sum_k = s.dummy();
    il::Var* sum_total = s.dummy();
    il::Var* sum_array = s.local(il::type::kI4, 4 * kElements, 4, true);
    il::Var* twice_n = w.dummy();
    il::Var* main_k = m.local(il::type::kI4, 4, 4);
    il::Var* main_total = m.local(il::type::kI4, 4, 4);
    il::Record* sum_label = string_address("sumup");
    il::Record* twice_label = string_address("twice");
    il::Record* double_label = string_address("double");
    alo_phase();

    il::Record* show = external("_tl_show");
    cud.routine_list = show;

    // SUMUP.
    {
        s.block();
        s.gen(kEntry);
        il::Prg *k = s.prg(), *i = s.prg(), *sum = s.prg(), *factor = s.prg();
        il::Record* kv = s.argument_value(sum_k);
        s.gen(kMove, k, kv);
        il::Std* five = s.std4();
        s.gen(kAdd, five, constant(2), constant(3));
        s.gen(kMult, factor, k, five);
        s.fill_and_sum(sum_array, factor, i, sum, kElements);
        s.block();
        // The dead chain: its last value is never used.
        il::Std *d1 = s.std4(), *d2 = s.std4(), *d3 = s.std4();
        s.gen(kLoad, d1, s.frame(sum_array));
        s.gen(kAdd, d2, d1, constant(1));
        s.gen(kMult, d3, d2, constant(2));
        // Element 3 through an index that holds a constant.
        il::Std* three = s.std4();
        s.gen(kMove, three, constant(3));
        il::Std* e3 = s.std4();
        s.gen(kLoad, e3, s.frame(sum_array, 0, three));
        s.gen(kAdd, sum, sum, e3);
        il::Std* product = s.std4();
        s.gen(kMult, product, constant(6), constant(7));
        s.gen(kAdd, sum, sum, product);
        s.gen(kMove, sum, sum);
        il::Std* pt = s.std4();
        s.gen(kLoad, pt, s.frame(sum_total));
        s.gen(kStore, s.at(pt), sum);
        s.gen(kReturn);
    }

    // TWICE: its one block falls through into the return block.
    il::Oud* twice_body = nullptr;
    {
        twice_body = w.block();
        w.gen(kEntry);
        il::Prg* v = w.prg();
        il::Record* n = w.argument_value(twice_n);
        w.gen(kAdd, v, n, n);
        il::Oud* exit = w.block();
        exit->flags |= il::kOudReturnBlock;
        w.gen(kReturn, v);
    }

    // MAIN.
    {
        m.block();
        m.gen(kEntry);
        // [t + 0], t holding the variable's address constant.
        auto through_address = [&](il::Var* v, int opcode, il::Record* value) {
            il::Std* t = m.std4();
            m.gen(kMove, t, il::make_adc(il::type::kI4, 0, v));
            il::Lgs* ref = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, v, 0, nullptr, t, nullptr,
                                        nullptr, nullptr);
            return m.gen(opcode, value, ref);
        };
        auto call_sumup = [&](int k) {
            il::Gen* store = through_address(main_k, kStore, nullptr);
            store->operand(1) = store->operand(2);
            store->operand(2) = constant(k);
            il::Std* at = m.std4();
            through_address(main_total, kAddr, at);
            m.gen(kPush, at);
            il::Std* ak = m.std4();
            m.gen(kAddr, ak, m.static_var(main_k));
            m.gen(kPush, ak);
            m.gen(kCall, nullptr, &sum_unit, nullptr);
            m.stack_release(8);
            il::Std* total = m.std4();
            m.gen(kLoad, total, m.static_var(main_total));
            return total;
        };
        auto print = [&](il::Record* label, il::Record* value) {
            m.gen(kPush, value);
            il::Std* l = m.std4();
            m.gen(kMove, l, label);
            m.gen(kPush, l);
            m.gen(kCall, nullptr, show, nullptr);
            m.stack_release(8);
        };
        print(sum_label, call_sumup(2));
        il::Std* once = call_sumup(1);
        il::Std* doubled = m.std4();
        m.gen(kMult, doubled, once, constant(2));
        print(twice_label, doubled);
        il::Gen* store = through_address(main_k, kStore, nullptr);
        store->operand(1) = store->operand(2);
        store->operand(2) = constant(21);
        il::Std* ak = m.std4();
        m.gen(kAddr, ak, m.static_var(main_k));
        m.gen(kPush, ak);
        il::Std* r = m.std4();
        m.gen(kCall, r, &twice_unit, nullptr);
        m.stack_release(4);
        print(double_label, r);
        il::Std* zero = m.std4();
        m.gen(kMove, zero, constant(0));
        m.gen(kReturn, zero);
    }

    if (!plain) {
        const int before = gen_count(sum_unit);
        env.phase_name = "MPB";
        env.module_id = 0x46;
        opt::MPB_phase();
        il::release_phase_pools();
        const int after = gen_count(sum_unit);
        if (after >= before) {
            std::fprintf(stderr, "rzq_mpb_object: MPB left SUMUP with %d gens of %d\n", after, before);
            return 3;
        }
        il::Gen* last = opt::gen_previous(twice_body->end);
        if (!last || last->opcode != kReturn) {
            std::fprintf(stderr, "rzq_mpb_object: TWICE's block does not return itself\n");
            return 3;
        }
    }

    env.phase_name = "RA";
    env.module_id = 0x81;
    ra::ra_phase();

    if (!write_unit_object(argv[1], "rzq_mpb_object", "mpb.f90")) return 2;
    il::release_unit_pools();
    return 0;
}
