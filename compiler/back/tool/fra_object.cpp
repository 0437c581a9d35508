// Writes a COFF object of a compile unit with REAL(4) and REAL(8) code in
// virtual registers, through the compiler's storage layout, x87 stack
// allocation, register allocation, frame pass, code output and object
// writer:
//   AXPY8 (Y, Z, X), linker name _axpy8_: X = Y * TWO + Z in REAL(8), TWO
//        a static REAL(8) holding 2.0;
//   AXPY4 (Y, Z, X), linker name _axpy4_: the same in REAL(4);
//   F8 (Y), linker name _f8_: the REAL(8) function Y * Y - 1.0, its
//        result in st(0);
//   SUM8 (A, R8, R4), linker name _sum8_: R8 = A(1) + (A(2) + ... + A(8))
//        with all eight elements on the stack at once (one is spilled), and
//        R4 = P + P with P a REAL(4) PRG holding R8 (a memory temporary);
//   AXPYO (Y, Z, X, X2), linker name _axpyo_: X = Y * TWO + Z and
//        X2 = X * X in REAL(8), allocated as an optimised unit (loads folded
//        into the arithmetic, the store of X forwarded to its reload);
//   MAIN, linker name _main: sets Y8 = 1.5, Z8 = 0.25, Y4 = 1.5,
//        Z4 = 0.25, calls AXPY8, AXPY4 and F8 (Y8), and prints the bits
//        of the results, INT (100 * X8 + 7) through the x87 integer
//        store, whether X8 > Y8, the bits of SUM8's results for
//        A = 1 .. 8 and of AXPYO's, through tl_show.
// Usage: rzq_fra_object OUTPUT.obj
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "back/fra_phase.h"
#include "back/ra/register_allocation.h"
#include "driver/base/option_block.h"
#include "back/tool/unit_builder.h"

using namespace rzq;
using namespace rzq::back;
using namespace rzq::back::tool;

namespace {

constexpr int kDiv = 524, kCvload = 701, kCvstore = 702, kFcmpi = 590, kFbgtcc = 682, kGoto = 664;
constexpr int kR4 = il::type::kR4, kR8 = il::type::kR8;

il::Cnt* r8(std::uint64_t bits) { return il::make_r8_constant(&bits); }
il::Cnt* r4(std::uint32_t bits) { return il::make_r4_constant(&bits); }

// Loads the REAL value a dummy argument addresses.
il::Std* real_argument(Unit& u, il::Var* address, int type) {
    il::Std* p = u.std4();
    u.gen(kLoad, p, u.frame(address));
    il::Std* v = u.std4(type);
    u.gen(kLoad, v, u.at(p, 0, type), nullptr, type);
    return v;
}

// X = Y * TWO + Z through the dummies' addresses.
void axpy(Unit& u, il::Var* y, il::Var* z, il::Var* x, il::Var* two, int type) {
    u.block();
    u.gen(kEntry);
    il::Std* yv = real_argument(u, y, type);
    il::Std* factor = u.std4(type);
    u.gen(kLoad, factor, u.static_var(two, type), nullptr, type);
    il::Std* product = u.std4(type);
    u.gen(kMult, product, yv, factor, type);
    il::Std* zv = real_argument(u, z, type);
    il::Std* sum = u.std4(type);
    u.gen(kAdd, sum, product, zv, type);
    il::Std* px = u.std4();
    u.gen(kLoad, px, u.frame(x));
    u.gen(kStore, u.at(px, 0, type), sum, nullptr, type);
    u.gen(kReturn);
}

void push_address(Unit& u, il::Var* v) {
    il::Std* a = u.std4();
    u.gen(kAddr, a, u.static_var(v));
    u.gen(kPush, a);
}

// The labels' string constants, made before storage layout places them.
il::Record* label_address(const char* label) {
    static std::map<std::string, il::Record*> made;
    il::Record*& r = made[label];
    if (!r) r = string_address(label);
    return r;
}

void show(Unit& u, il::Record* show_routine, const char* label, il::Record* value) {
    u.gen(kPush, value);
    il::Std* text = u.std4();
    u.gen(kMove, text, label_address(label));
    u.gen(kPush, text);
    u.gen(kCall, nullptr, show_routine, nullptr);
    u.stack_release(8);
}

// Shows the words of a static REAL, high word first.
void show_bits(Unit& u, il::Record* show_routine, const char* label, il::Var* v, int words) {
    for (int w = words - 1; w >= 0; --w) {
        il::Std* bits = u.std4();
        u.gen(kLoad, bits, il::make_lgs(il::kind::kAxd, il::type::kI4, 4 * w, v, 0, nullptr, nullptr, nullptr,
                                        nullptr, nullptr));
        show(u, show_routine, label, bits);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rzq_fra_object OUTPUT.obj\n");
        return 1;
    }
    il::Cud cud{};
    il::BackendEnvironment& env = start_tool_units(cud, "ALO");

    il::Pud axpy8_unit{}, axpy4_unit{}, f8_unit{}, sum_unit{}, opt_unit{}, main_unit{};
    Unit a8(axpy8_unit, 5, "AXPY8", "_axpy8_");
    Unit a4(axpy4_unit, 5, "AXPY4", "_axpy4_");
    Unit f(f8_unit, 6, "F8", "_f8_");
    Unit m(main_unit, 1, "MAIN", "_main");
    axpy8_unit.link = &axpy4_unit;
    axpy4_unit.link = &f8_unit;
    f8_unit.link = &sum_unit;
    sum_unit.link = &opt_unit;
    opt_unit.link = &main_unit;
    Unit s8(sum_unit, 5, "SUM8", "_sum8_");
    Unit o(opt_unit, 5, "AXPYO", "_axpyo_");
    cud.first_unit = &axpy8_unit;

    il::Var *y8 = a8.dummy(), *z8 = a8.dummy(), *x8 = a8.dummy();
    il::Var *y4 = a4.dummy(), *z4 = a4.dummy(), *x4 = a4.dummy();
    il::Var* fy = f.dummy();
    il::Var* vy8 = m.local(kR8, 8, 8);
    il::Var* vz8 = m.local(kR8, 8, 8);
    il::Var* vx8 = m.local(kR8, 8, 8);
    il::Var* vf8 = m.local(kR8, 8, 8);
    il::Var* two8 = m.local(kR8, 8, 8);
    il::Var* vy4 = m.local(kR4, 4, 4);
    il::Var* vz4 = m.local(kR4, 4, 4);
    il::Var* vx4 = m.local(kR4, 4, 4);
    il::Var* two4 = m.local(kR4, 4, 4);
    il::Var* seven = m.local(il::type::kI4, 4, 4);
    il::Var* whole = m.local(il::type::kI4, 4, 4);
    il::Var* hundred = m.local(kR8, 8, 8);
    il::Var *sa = s8.dummy(), *sr8 = s8.dummy(), *sr4 = s8.dummy();
    il::Var *oy = o.dummy(), *oz = o.dummy(), *ox = o.dummy(), *ox2 = o.dummy();
    il::Var* vo8 = m.local(kR8, 8, 8);
    il::Var* vo2 = m.local(kR8, 8, 8);
    il::Var* array = m.local(kR8, 64, 8, true);
    il::Var* sum8 = m.local(kR8, 8, 8);
    il::Var* sum4 = m.local(kR4, 4, 4);
    for (const char* label : {"x8", "x4", "f8", "int", "q8", "gt", "s8", "s4", "o8", "o2"}) label_address(label);
    alo_phase();

    il::Record* show_routine = external("_tl_show");
    cud.routine_list = show_routine;

    axpy(a8, y8, z8, x8, two8, kR8);
    axpy(a4, y4, z4, x4, two4, kR4);

    // F8: Y * Y - 1.0, the constant from fld1.
    {
        f.block();
        f.gen(kEntry);
        il::Std* y = real_argument(f, fy, kR8);
        il::Std* square = f.std4(kR8);
        f.gen(kMult, square, y, y, kR8);
        il::Std* one = f.std4(kR8);
        f.gen(kMove, one, r8(0x3ff0000000000000ull), nullptr, kR8);
        il::Std* result = f.std4(kR8);
        f.gen(kSub, result, square, one, kR8);
        f.gen(kReturn, result, nullptr, nullptr, kR8);
    }

    // SUM8.
    {
        s8.block();
        s8.gen(kEntry);
        il::Std* pa = s8.std4();
        s8.gen(kLoad, pa, s8.frame(sa));
        il::Std* v[8];
        for (int i = 0; i < 8; ++i) {
            v[i] = s8.std4(kR8);
            s8.gen(kLoad, v[i], s8.at(pa, 8 * i, kR8), nullptr, kR8);
        }
        il::Std* sum = v[7];
        for (int i = 6; i >= 0; --i) {
            il::Std* t = s8.std4(kR8);
            s8.gen(kAdd, t, v[i], sum, kR8);
            sum = t;
        }
        il::Std* p8 = s8.std4();
        s8.gen(kLoad, p8, s8.frame(sr8));
        s8.gen(kStore, s8.at(p8, 0, kR8), sum, nullptr, kR8);
        il::Prg* p = il::new_prg(static_cast<il::ValueTypeCode>(kR4), &sum_unit);
        il::Std* again = s8.std4(kR8);
        s8.gen(kLoad, again, s8.at(p8, 0, kR8), nullptr, kR8);
        s8.gen(kMove, p, again, nullptr, kR4);
        s8.gen(kAdd, p, p, p, kR4);
        il::Std* p4 = s8.std4();
        s8.gen(kLoad, p4, s8.frame(sr4));
        s8.gen(kStore, s8.at(p4, 0, kR4), p, nullptr, kR4);
        s8.gen(kReturn);
    }

    // AXPYO.
    {
        o.block();
        o.gen(kEntry);
        il::Std* yv = real_argument(o, oy, kR8);
        il::Std* factor = o.std4(kR8);
        o.gen(kLoad, factor, o.static_var(two8, kR8), nullptr, kR8);
        il::Std* product = o.std4(kR8);
        o.gen(kMult, product, yv, factor, kR8);
        il::Std* zv = real_argument(o, oz, kR8);
        il::Std* sum = o.std4(kR8);
        o.gen(kAdd, sum, product, zv, kR8);
        il::Std* px = o.std4();
        o.gen(kLoad, px, o.frame(ox));
        o.gen(kStore, o.at(px, 0, kR8), sum, nullptr, kR8);
        il::Std* again = o.std4(kR8);
        o.gen(kLoad, again, o.at(px, 0, kR8), nullptr, kR8);
        il::Std* square = o.std4(kR8);
        o.gen(kMult, square, again, again, kR8);
        il::Std* px2 = o.std4();
        o.gen(kLoad, px2, o.frame(ox2));
        o.gen(kStore, o.at(px2, 0, kR8), square, nullptr, kR8);
        o.gen(kReturn);
    }

    // MAIN.
    {
        m.block();
        m.gen(kEntry);
        m.gen(kStore, m.static_var(vy8, kR8), r8(0x3ff8000000000000ull), nullptr, kR8);   // 1.5
        m.gen(kStore, m.static_var(vz8, kR8), r8(0x3fd0000000000000ull), nullptr, kR8);   // 0.25
        m.gen(kStore, m.static_var(two8, kR8), r8(0x4000000000000000ull), nullptr, kR8);  // 2.0
        m.gen(kStore, m.static_var(hundred, kR8), r8(0x4059000000000000ull), nullptr, kR8);
        m.gen(kStore, m.static_var(vy4, kR4), r4(0x3fc00000u), nullptr, kR4);
        m.gen(kStore, m.static_var(vz4, kR4), r4(0x3e800000u), nullptr, kR4);
        m.gen(kStore, m.static_var(two4, kR4), r4(0x40000000u), nullptr, kR4);
        m.gen(kStore, m.static_var(seven), constant(7));
        push_address(m, vx8);
        push_address(m, vz8);
        push_address(m, vy8);
        m.gen(kCall, nullptr, &axpy8_unit, nullptr);
        m.stack_release(12);
        push_address(m, vx4);
        push_address(m, vz4);
        push_address(m, vy4);
        m.gen(kCall, nullptr, &axpy4_unit, nullptr);
        m.stack_release(12);
        push_address(m, vy8);
        il::Std* fr = m.std4(kR8);
        m.gen(kCall, fr, &f8_unit, nullptr, kR8);
        m.stack_release(4);
        m.gen(kStore, m.static_var(vf8, kR8), fr, nullptr, kR8);
        show_bits(m, show_routine, "x8", vx8, 2);
        show_bits(m, show_routine, "x4", vx4, 1);
        show_bits(m, show_routine, "f8", vf8, 2);

        // INT (X8 * 100 + 7) through fild and fistp; X8 / 4.0 stays below X8.
        il::Std* x = m.std4(kR8);
        m.gen(kLoad, x, m.static_var(vx8, kR8), nullptr, kR8);
        il::Std* h = m.std4(kR8);
        m.gen(kLoad, h, m.static_var(hundred, kR8), nullptr, kR8);
        il::Std* scaled = m.std4(kR8);
        m.gen(kMult, scaled, x, h, kR8);
        il::Std* s7 = m.std4(kR8);
        m.gen(kCvload, s7, m.static_var(seven), nullptr, kR8);
        il::Std* total = m.std4(kR8);
        m.gen(kAdd, total, scaled, s7, kR8);
        m.gen(kCvstore, m.static_var(whole), total, nullptr, kR8);
        il::Std* w = m.std4();
        m.gen(kLoad, w, m.static_var(whole));
        show(m, show_routine, "int", w);
        il::Std* quarter = m.std4(kR8);
        m.gen(kLoad, quarter, m.static_var(vx8, kR8), nullptr, kR8);
        il::Std* two = m.std4(kR8);
        m.gen(kLoad, two, m.static_var(two8, kR8), nullptr, kR8);
        il::Std* half = m.std4(kR8);
        m.gen(kDiv, half, quarter, two, kR8);
        il::Std* q = m.std4(kR8);
        m.gen(kDiv, q, half, two, kR8);
        m.gen(kStore, m.static_var(vf8, kR8), q, nullptr, kR8);
        show_bits(m, show_routine, "q8", vf8, 2);

        // SUM8 of 1.0 .. 8.0.
        for (int i = 0; i < 8; ++i) {
            double d = i + 1.0;
            std::uint64_t bits;
            std::memcpy(&bits, &d, 8);
            m.gen(kStore,
                  il::make_lgs(il::kind::kAxd, static_cast<il::ValueTypeCode>(kR8), 8 * i, array, 0, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
                  r8(bits), nullptr, kR8);
        }
        push_address(m, sum4);
        push_address(m, sum8);
        push_address(m, array);
        m.gen(kCall, nullptr, &sum_unit, nullptr);
        m.stack_release(12);
        show_bits(m, show_routine, "s8", sum8, 2);
        show_bits(m, show_routine, "s4", sum4, 1);

        push_address(m, vo2);
        push_address(m, vo8);
        push_address(m, vz8);
        push_address(m, vy8);
        m.gen(kCall, nullptr, &opt_unit, nullptr);
        m.stack_release(16);
        show_bits(m, show_routine, "o8", vo8, 2);
        show_bits(m, show_routine, "o2", vo2, 2);

        // X8 > Y8: the floating branch becomes ja after the unordered test.
        il::Std* xv = m.std4(kR8);
        m.gen(kLoad, xv, m.static_var(vx8, kR8), nullptr, kR8);
        il::Std* yv = m.std4(kR8);
        m.gen(kLoad, yv, m.static_var(vy8, kR8), nullptr, kR8);
        il::Std* cc = m.std4(il::type::kCc);
        m.gen(kFcmpi, cc, xv, yv, kR8);
        il::Oud* greater = nullptr;
        il::Gen* branch = m.gen(kFbgtcc, nullptr, cc, nullptr, il::type::kCc);
        m.block();
        show(m, show_routine, "gt", constant(0));
        il::Oud* done = nullptr;
        il::Gen* to_done = m.gen(kGoto, nullptr);
        greater = m.block();
        show(m, show_routine, "gt", constant(1));
        done = m.block();
        branch->operand(1) = greater;
        to_done->operand(1) = done;
        il::Std* zero = m.std4();
        m.gen(kMove, zero, constant(0));
        m.gen(kReturn, zero);
    }

    // AXPYO is optimised for FRA alone (the allocator sees every unit
    // unoptimised).
    driver::OptionBlock optimised{};
    optimised.optimization_level = 2;
    opt_unit.option_block = &optimised;
    env.phase_name = "FRA ";
    env.module_id = 0x8e;
    fra_phase();
    opt_unit.option_block = nullptr;
    env.phase_name = "RA";
    env.module_id = 0x81;
    ra::ra_phase();

    if (!tool::write_unit_object(argv[1], "rzq_fra_object", "fra.f90")) return 2;
    il::release_unit_pools();
    return 0;
}
