// Writes a COFF object of a compile unit whose machine-level gens use
// virtual registers (PRG and STD values), through the compiler's own
// storage layout, register allocation, frame pass, code output and object
// writer:
//   FACT (N), linker name _fact_: the recursive INTEGER factorial, N by
//        reference;
//   FILLSUM (K, TOTAL), linker name _fillsum_: a recursive subroutine that
//        fills its 4,000-byte local array with I * K (I = 0 .. 999), sums
//        it, adds FILLSUM (K - 1) for K > 1 and stores the sum in TOTAL;
//   CHAR3 (N), linker name _char3_: a CHARACTER(3) function giving
//        "x", the digit N and "!";
//   MAIN, linker name _main: prints "fact=" FACT(5) and "fillsum="
//        FILLSUM(3) through tl_show, and CHAR3(7) through tl_puts.
// Usage: rzq_ra_object OUTPUT.obj
#include <cstdio>

#include "back/ra/register_allocation.h"
#include "back/tool/unit_builder.h"

using namespace rzq;
using namespace rzq::back;
using namespace rzq::back::tool;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rzq_ra_object OUTPUT.obj\n");
        return 1;
    }
    il::Cud cud{};
    il::BackendEnvironment& env = start_tool_units(cud, "ALO");

    il::Pud fact_unit{}, fill_unit{}, char_unit{}, main_unit{};
    Unit f(fact_unit, 6, "FACT", "_fact_");
    Unit s(fill_unit, 5, "FILLSUM", "_fillsum_");
    Unit c(char_unit, 6, "CHAR3", "_char3_");
    Unit m(main_unit, 1, "MAIN", "_main");
    fact_unit.frame_flags = il::pud_frame::kRecursive;
    fill_unit.frame_flags = il::pud_frame::kRecursive;
    fact_unit.link = &fill_unit;
    fill_unit.link = &char_unit;
    char_unit.link = &main_unit;
    cud.first_unit = &fact_unit;

    // Declarations, then the layout, then the gens that address the places.
    il::Var* fact_n = f.dummy();
    il::Var* fact_arg = f.local(il::type::kI4, 4, 4);
    il::Var* fill_k = s.dummy();
    il::Var* fill_total = s.dummy();
    il::Var* fill_array = s.local(il::type::kI4, 4000, 4, true);
    il::Var* fill_kk = s.local(il::type::kI4, 4, 4);
    il::Var* fill_sub = s.local(il::type::kI4, 4, 4);
    char_unit.result = c.local(il::type::kChar, 3, 1);
    char_unit.result->storage_class = il::storage_class::kDummy;
    char_unit.result_address = c.dummy();
    char_unit.result_length = c.dummy();
    char_unit.dummies = nullptr;
    il::Var* char_n = c.dummy();
    il::Var* main_n = m.local(il::type::kI4, 4, 4);
    il::Var* main_total = m.local(il::type::kI4, 4, 4);
    il::Var* main_buffer = m.local(il::type::kChar, 4, 1);
    il::Record* fact_label = string_address("fact");
    il::Record* fill_label = string_address("fillsum");
    alo_phase();

    il::Record* show = external("_tl_show");
    il::Record* puts = external("_tl_puts");
    show->link = puts;
    cud.routine_list = show;

    // FACT: n <= 1 gives 1, else n * FACT(n - 1).
    {
        il::Oud* entry = f.block();
        f.gen(kEntry);
        il::Prg* n = f.prg();
        il::Std* p = f.std4();
        f.gen(kLoad, p, f.frame(fact_n));
        f.gen(kLoad, n, f.at(p));
        il::Oud* small = f.block();
        il::Std* one = f.std4();
        f.gen(kMove, one, constant(1));
        f.gen(kReturn, one);
        il::Oud* large = f.block();
        il::Std* m1 = f.std4();
        f.gen(kSub, m1, n, constant(1));
        f.gen(kStore, f.frame(fact_arg), m1);
        il::Std* a = f.std4();
        f.gen(kAddr, a, f.frame(fact_arg));
        f.gen(kPush, a);
        il::Std* r = f.std4();
        f.gen(kCall, r, &fact_unit, nullptr);
        f.stack_release(4);
        il::Std* product = f.std4();
        f.gen(kMult, product, r, n);
        f.gen(kReturn, product);
        f.at_end(entry);
        il::Std* cc = f.condition(n, constant(1));
        f.gen(kBlecc, small, cc);
        il::Gen* to_large = f.gen(664, large);
        (void)to_large;
    }

    // FILLSUM: the array, its sum and the recursion.
    {
        il::Oud* entry = s.block();
        s.gen(kEntry);
        il::Prg *k = s.prg(), *i = s.prg(), *sum = s.prg();
        il::Record* kv = s.argument_value(fill_k);
        s.gen(kMove, k, kv);
        s.fill_and_sum(fill_array, k, i, sum, 1000);
        il::Oud* test = s.block();
        il::Oud* recurse = s.block();
        il::Std* km1 = s.std4();
        s.gen(kSub, km1, k, constant(1));
        s.gen(kStore, s.frame(fill_kk), km1);
        il::Std* a_sub = s.std4();
        s.gen(kAddr, a_sub, s.frame(fill_sub));
        s.gen(kPush, a_sub);
        il::Std* a_kk = s.std4();
        s.gen(kAddr, a_kk, s.frame(fill_kk));
        s.gen(kPush, a_kk);
        s.gen(kCall, nullptr, &fill_unit, nullptr);
        s.stack_release(8);
        il::Std* v = s.std4();
        s.gen(kLoad, v, s.frame(fill_sub));
        s.gen(kAdd, sum, sum, v);
        il::Oud* done = s.block();
        il::Std* pt = s.std4();
        s.gen(kLoad, pt, s.frame(fill_total));
        s.gen(kStore, s.at(pt), sum);
        s.gen(kReturn);
        s.at_end(test);
        il::Std* cc3 = s.condition(k, constant(1));
        s.gen(kBlecc, done, cc3);
        (void)entry;
        (void)recurse;
    }

    // CHAR3: "x", the digit, "!" into the result.
    {
        c.block();
        c.gen(kEntry);
        il::Std* p = c.std4();
        c.gen(kLoad, p, c.frame(char_unit.result_address));
        c.gen(kStore, c.at(p, 0, il::type::kI1), constant('x', il::type::kI1), nullptr, il::type::kI1);
        il::Record* n = c.argument_value(char_n);
        il::Std* digit = c.std4();
        c.gen(kAdd, digit, n, constant('0'));
        il::Std* byte = c.std4(il::type::kI1);
        c.gen(kConv, byte, digit, nullptr, il::type::kI1);
        c.gen(kStore, c.at(p, 1, il::type::kI1), byte, nullptr, il::type::kI1);
        c.gen(kStore, c.at(p, 2, il::type::kI1), constant('!', il::type::kI1), nullptr, il::type::kI1);
        c.gen(kReturn);
    }

    // MAIN.
    {
        m.block();
        m.gen(kEntry);
        m.gen(kStore, m.static_var(main_n), constant(5));
        il::Std* a = m.std4();
        m.gen(kAddr, a, m.static_var(main_n));
        m.gen(kPush, a);
        il::Std* r = m.std4();
        m.gen(kCall, r, &fact_unit, nullptr);
        m.stack_release(4);
        m.gen(kPush, r);
        il::Std* label = m.std4();
        m.gen(kMove, label, fact_label);
        m.gen(kPush, label);
        m.gen(kCall, nullptr, show, nullptr);
        m.stack_release(8);

        m.gen(kStore, m.static_var(main_n), constant(3));
        il::Std* at = m.std4();
        m.gen(kAddr, at, m.static_var(main_total));
        m.gen(kPush, at);
        il::Std* ak = m.std4();
        m.gen(kAddr, ak, m.static_var(main_n));
        m.gen(kPush, ak);
        m.gen(kCall, nullptr, &fill_unit, nullptr);
        m.stack_release(8);
        il::Std* total = m.std4();
        m.gen(kLoad, total, m.static_var(main_total));
        m.gen(kPush, total);
        il::Std* label2 = m.std4();
        m.gen(kMove, label2, fill_label);
        m.gen(kPush, label2);
        m.gen(kCall, nullptr, show, nullptr);
        m.stack_release(8);

        m.gen(kStore, m.static_var(main_n), constant(7));
        il::Std* an = m.std4();
        m.gen(kAddr, an, m.static_var(main_n));
        m.gen(kPush, an);
        m.gen(kPush, constant(3));
        il::Std* ab = m.std4();
        m.gen(kAddr, ab, m.static_var(main_buffer));
        m.gen(kPush, ab);
        m.gen(kCall, nullptr, &char_unit, nullptr);
        m.stack_release(12);
        il::Std* ab2 = m.std4();
        m.gen(kAddr, ab2, m.static_var(main_buffer));
        m.gen(kPush, ab2);
        m.gen(kCall, nullptr, puts, nullptr);
        m.stack_release(4);
        il::Std* zero = m.std4();
        m.gen(kMove, zero, constant(0));
        m.gen(kReturn, zero);
    }

    env.phase_name = "RA";
    env.module_id = 0x81;
    ra::ra_phase();

    if (!tool::write_unit_object(argv[1], "rzq_ra_object", "ra.f90")) return 2;
    il::release_unit_pools();
    return 0;
}
