// Accuracy benchmark of the math library (i386, under qemu-i386-static,
// run by scripts/bench-math-accuracy.sh): reads sweep cases, one a line
// as "family kind" and 16 hex words (x, y, reference, imaginary part),
// evaluates each family's entry of the kind and prints the largest error
// in units in the last place per family and kind. It judges nothing.
#include "math_accuracy_entries.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

int main()
{
    using namespace math_accuracy;
    std::map<std::pair<std::string, int>, std::pair<double, long>> worst;
    char family[32];
    int kind;
    while (std::scanf("%31s %d", family, &kind) == 2) {
        AccuracyCase c{nullptr, kind, {}, {}, {}, {}};
        std::uint32_t *parts[4] = {c.x, c.y, c.re, c.im};
        bool ok = true;
        for (std::uint32_t *p : parts)
            for (int i = 0; i < 4; ++i)
                ok = ok && std::scanf("%x", &p[i]) == 1;
        if (!ok)
            break;
        std::string name = family;
        c.family = name.c_str();
        Q got = 0;
        if (!evaluate(c, got))
            continue;
        double e = ulps(got, q_of(c.re), kind);
        auto &w = worst[{name, kind}];
        if (e > w.first)
            w.first = e;
        ++w.second;
    }
    std::printf("%-8s %5s %8s %12s\n", "family", "kind", "cases", "max ulps");
    for (const auto &[key, w] : worst)
        std::printf("%-8s %5d %8ld %12.3f\n", key.first.c_str(), key.second, w.second, w.first);
    return 0;
}
