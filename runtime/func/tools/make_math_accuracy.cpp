// Writes the argument/reference pairs of the math accuracy tests
// (runtime/func/test/math_accuracy_cases.inc) from the host's libquadmath.
// Build and run on an x86-64 host:
//   g++ -O2 -std=gnu++20 -fext-numeric-literals make_math_accuracy.cpp -lquadmath -o make_math_accuracy
//   ./make_math_accuracy > ../test/math_accuracy_cases.inc
// "./make_math_accuracy sweep N" writes N arguments per family and kind
// over each family's range instead, one case a line as 16 hex words, for
// scripts/bench-math-accuracy.sh.
// References are REAL(16) values for every kind, so the tests measure the
// narrower kinds' errors against more than their own precision; quarter-turn and degree references reduce the argument by
// whole right angles exactly before the radian function.
#include <quadmath.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Q = __float128;

struct Case {
    const char *family;
    int kind; // 4, 8, 16, or 32 for COMPLEX(16)
    Q x, y, re, im;
};

std::vector<Case> cases;

// An argument exactly representable in the kind.
Q arg_of(Q v, int kind)
{
    if (kind == 4)
        return static_cast<float>(v);
    if (kind == 8)
        return static_cast<double>(v);
    return v;
}

void add1(const char *family, int kind, std::function<Q(Q)> f, std::initializer_list<Q> xs)
{
    for (Q x0 : xs) {
        Q x = arg_of(x0, kind);
        cases.push_back({family, kind, x, 0, f(x), 0});
    }
}

void add2(const char *family, int kind, std::function<Q(Q, Q)> f, std::initializer_list<std::pair<Q, Q>> xs)
{
    for (auto [y0, x0] : xs) {
        Q y = arg_of(y0, kind), x = arg_of(x0, kind);
        cases.push_back({family, kind, y, x, f(y, x), 0});
    }
}

// sin or cos of x units of right angle `right` (radians per unit `scale`).
Q unit_sine(Q x, Q right, Q scale, bool cosine)
{
    Q t = fmodq(x, 4 * right);
    Q k = roundq(t / right);
    Q r = t - k * right; // exact
    int n = static_cast<int>(fmodq(k, 4));
    if (n < 0)
        n += 4;
    if (cosine)
        n = (n + 1) & 3;
    Q a = r * scale;
    switch (n) {
    case 0: return sinq(a);
    case 1: return cosq(a);
    case 2: return -sinq(a);
    default: return -cosq(a);
    }
}

const Q pi = M_PIq;

void print_words(Q v)
{
    std::uint32_t w[4];
    std::memcpy(w, &v, 16);
    std::printf("{0x%08X, 0x%08X, 0x%08X, 0x%08X}", w[0], w[1], w[2], w[3]);
}

// The dense sweep: N evenly spaced arguments in [lo, hi] per family.
struct Sweep {
    const char *family;
    std::function<Q(Q)> f;
    Q lo, hi;
    bool narrow; // also at REAL(4) and REAL(8)
};

void sweep(int n)
{
    const Sweep sweeps[] = {
        {"sin", sinq, -10, 10, true},        {"cos", cosq, -10, 10, true},
        {"exp", expq, -80, 80, true},        {"log", logq, 0.001Q, 1000, true},
        {"sqrt", sqrtq, 0, 1000, true},      {"atan", atanq, -20, 20, true},
        {"erf", erfq, -6, 6, true},          {"erfc", erfcq, -3, 9, true},
        {"gamma", tgammaq, 0.01Q, 30, true}, {"lgamma", lgammaq, 0.01Q, 1000, true},
        {"sind", [](Q x) { return unit_sine(x, 90, pi / 180, false); }, -720, 720, true},
        {"cosd", [](Q x) { return unit_sine(x, 90, pi / 180, true); }, -720, 720, true},
        {"sinq", [](Q x) { return unit_sine(x, 1, pi / 2, false); }, -8, 8, true},
        {"cosq", [](Q x) { return unit_sine(x, 1, pi / 2, true); }, -8, 8, true},
        {"asind", [](Q x) { return asinq(x) * 180 / pi; }, -1, 1, true},
        {"acosq", [](Q x) { return acosq(x) * 2 / pi; }, -1, 1, true},
        {"tan", tanq, -1.5Q, 1.5Q, false},   {"asin", asinq, -1, 1, false},
        {"acos", acosq, -1, 1, false},       {"sinh", sinhq, -20, 20, false},
        {"cosh", coshq, -20, 20, false},     {"tanh", tanhq, -5, 5, false},
        {"cbrt", cbrtq, -100, 100, false},   {"exp2", exp2q, -100, 100, false},
        {"exp10", [](Q x) { return powq(10, x); }, -30, 30, false},
        {"log10", log10q, 0.001Q, 1000, false}, {"log2", log2q, 0.001Q, 1000, false},
    };
    for (const Sweep &w : sweeps)
        for (int kind : {4, 8, 16}) {
            if (kind != 16 && !w.narrow)
                continue;
            for (int i = 0; i < n; ++i) {
                Q x = arg_of(w.lo + (w.hi - w.lo) * i / (n - 1), kind);
                cases.push_back({w.family, kind, x, 0, w.f(x), 0});
            }
        }
    for (const Case &c : cases) {
        std::printf("%s %d", c.family, c.kind);
        for (Q v : {c.x, c.y, c.re, c.im}) {
            std::uint32_t words[4];
            std::memcpy(words, &v, 16);
            for (std::uint32_t word : words)
                std::printf(" %08X", word);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "sweep") == 0) {
        sweep(std::atoi(argv[2]) < 2 ? 2 : std::atoi(argv[2]));
        return 0;
    }
    for (int kind : {4, 8, 16}) {
        add1("sin", kind, sinq, {0.5Q, -1.25Q, 3.0Q, 100.0Q, 1e-20Q, 1e5Q});
        add1("cos", kind, cosq, {0.5Q, -1.25Q, 3.0Q, 100.0Q, 1e-20Q, 1e5Q});
        add1("exp", kind, expq, {0.5Q, -1.25Q, 10.0Q, -30.0Q, 1e-20Q, 80.0Q});
        add1("log", kind, logq, {0.5Q, 1.25Q, 10.0Q, 1e-30Q, 1.0Q + 1e-6Q, 1e30Q});
        add1("sqrt", kind, sqrtq, {0.5Q, 2.0Q, 10.0Q, 1e-30Q, 1e30Q});
        add1("atan", kind, atanq, {0.5Q, -1.25Q, 10.0Q, 1e-20Q, -1e20Q});
        add1("erf", kind, erfq, {0.25Q, -0.75Q, 1.5Q, 2.5Q, -3.5Q, 5.0Q, 1e-10Q});
        add1("erfc", kind, erfcq, {0.25Q, -0.75Q, 1.5Q, 2.5Q, 5.0Q, 9.0Q, 0.0Q});
        add1("gamma", kind, tgammaq, {0.5Q, 1.0Q, 5.0Q, 2.5Q, 10.25Q, 0.001Q, 30.0Q});
        add1("lgamma", kind, lgammaq, {0.5Q, 1.0Q, 2.0Q, 3.5Q, 100.0Q, 1e10Q, 0.001Q});
        auto sind = [](Q x) { return unit_sine(x, 90, pi / 180, false); };
        auto cosd = [](Q x) { return unit_sine(x, 90, pi / 180, true); };
        auto sinq_ = [](Q x) { return unit_sine(x, 1, pi / 2, false); };
        auto cosq_ = [](Q x) { return unit_sine(x, 1, pi / 2, true); };
        add1("sind", kind, sind, {90.0Q, 180.0Q, 30.0Q, 45.0Q, -100.5Q, 1e6Q + 0.25Q, 1e-10Q});
        add1("cosd", kind, cosd, {90.0Q, 180.0Q, 60.0Q, 45.0Q, -100.5Q, 1e6Q + 0.25Q, 1e-10Q});
        add1("sinq", kind, sinq_, {1.0Q, 2.0Q, -3.0Q, 0.5Q, 0.3Q, 1001.75Q, 1e-10Q});
        add1("cosq", kind, cosq_, {1.0Q, 2.0Q, -3.0Q, 0.5Q, 0.3Q, 1001.75Q, 1e-10Q});
        add1("asind", kind, [](Q x) { return asinq(x) * 180 / pi; }, {1.0Q, -1.0Q, 0.5Q, 0.1Q, -0.9Q});
        add1("acosq", kind, [](Q x) { return acosq(x) * 2 / pi; }, {1.0Q, -1.0Q, 0.5Q, 0.1Q, -0.9Q, 0.0Q});
        add2("atan2d", kind, [](Q y, Q x) { return atan2q(y, x) * 180 / pi; },
             {{1, -1}, {-1, -1}, {1, 0}, {0.5Q, 3}, {-2, 0.125Q}});
        add2("atan2q", kind, [](Q y, Q x) { return atan2q(y, x) * 2 / pi; },
             {{1, -1}, {-1, -1}, {1, 0}, {0.5Q, 3}, {-2, 0.125Q}});
    }
    // REAL(16) only: the functions the narrower kinds leave to the landed
    // library, and the range boundaries of the REAL(16) entries.
    add1("tan", 16, tanq, {0.5Q, -1.25Q, 1.5Q, 100.0Q});
    add1("asin", 16, asinq, {0.5Q, -1.0Q, 0.999Q, 1e-20Q});
    add1("acos", 16, acosq, {0.5Q, -1.0Q, 0.999Q, 1e-20Q});
    add1("sinh", 16, sinhq, {0.5Q, -1e-10Q, 20.0Q, 11000.0Q});
    add1("cosh", 16, coshq, {0.5Q, -1e-10Q, 20.0Q, 11000.0Q});
    add1("tanh", 16, tanhq, {0.5Q, -1e-10Q, 20.0Q, 3.0Q});
    add1("cbrt", 16, cbrtq, {0.5Q, -27.0Q, 1e-30Q, 3.0Q});
    add1("exp2", 16, exp2q, {0.5Q, -1.25Q, 16383.5Q, 100.0Q});
    add1("exp10", 16, [](Q x) { return powq(10, x); }, {0.5Q, -1.25Q, 4932.0Q, 3.0Q});
    add1("log10", 16, log10q, {0.5Q, 1000.0Q, 1e-300Q, 7.0Q});
    add1("log2", 16, log2q, {0.5Q, 1024.0Q, 1e-300Q, 7.0Q});
    add1("exp", 16, expq, {11356.0Q, -11000.0Q});
    add1("sin", 16, sinq, {1e18Q, 2.0Q});
    add1("gamma", 16, tgammaq, {1754.5Q, 170.5Q});
    add2("pow", 16, powq, {{2, 0.5Q}, {10, -3}, {0.5Q, 1000}, {3, 1.5Q}});
    // COMPLEX(16).
    auto complex1 = [](const char *family, std::function<__complex128(__complex128)> f,
                       std::initializer_list<std::pair<Q, Q>> zs) {
        for (auto [re, im] : zs) {
            __complex128 z;
            __real__ z = re;
            __imag__ z = im;
            __complex128 r = f(z);
            cases.push_back({family, 32, re, im, crealq(r), cimagq(r)});
        }
    };
    complex1("cexp", cexpq, {{1, 2}, {-3, 0.5Q}, {0, 1}});
    complex1("clog", clogq, {{1, 2}, {-3, 0.5Q}, {0, 1}});
    complex1("csqrt", csqrtq, {{1, 2}, {-3, 0.5Q}, {0, 1}, {-4, 0}});
    complex1("csin", csinq, {{1, 2}, {-3, 0.5Q}, {0, 1}});
    complex1("ccos", ccosq, {{1, 2}, {-3, 0.5Q}, {0, 1}});

    std::printf("// Generated by runtime/func/tools/make_math_accuracy.cpp; do not edit.\n");
    std::printf("// family, kind (4, 8, 16; 32 COMPLEX(16)), x (or y, or the real part), second\n");
    std::printf("// argument (or x, or the imaginary part), reference (real part), imaginary part;\n");
    std::printf("// REAL(16) patterns, low word first.\n");
    for (const Case &c : cases) {
        std::printf("{\"%s\", %d, ", c.family, c.kind);
        print_words(c.x);
        std::printf(", ");
        print_words(c.y);
        std::printf(", ");
        print_words(c.re);
        std::printf(", ");
        print_words(c.im);
        std::printf("},\n");
    }
    return 0;
}
