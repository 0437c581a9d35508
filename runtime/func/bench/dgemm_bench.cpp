// Speed of REAL(8) MATMUL on 200 x 200 matrices: the plain MATMUL kernel
// of the math library (g_matmld) and the SSE2 DGEMM of the SSE2 set. Prints
// MFLOP/s of each; under qemu the figures only compare the two paths.
#include "array_records.h"
#include "math_lib.h"
#include "sse2/sse2_math.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace rzv::intrinsic;

namespace {

constexpr int n = 200;

template <class F> double mflops(F product)
{
    using clock = std::chrono::steady_clock;
    int rounds = 0;
    auto start = clock::now();
    double seconds = 0;
    do {
        product();
        ++rounds;
        seconds = std::chrono::duration<double>(clock::now() - start).count();
    } while (seconds < 1.0);
    return 2.0 * n * n * n * rounds / seconds / 1e6;
}

} // namespace

int main()
{
    std::vector<double> a(n * n), b(n * n), c(n * n);
    for (int i = 0; i < n * n; ++i) {
        a[i] = (i % 17) * 0.25 - 2;
        b[i] = (i % 13) * 0.5 - 3;
    }
    Array ma(a.data(), t_real8, {n, n}), mb(b.data(), t_real8, {n, n});
    double plain = mflops([&] {
        Result r(c.data(), t_real8, 2);
        void *block[3] = {&r.rec, &ma.rec, &mb.rec};
        g_matmld(block);
    });
    double sse2 = mflops([&] { rzv::sse2::dgemm('N', 'N', n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(), n); });
    std::printf("MATMUL REAL(8) %d x %d\n", n, n);
    std::printf("  plain kernel (g_matmld): %10.1f MFLOP/s\n", plain);
    std::printf("  SSE2 DGEMM             : %10.1f MFLOP/s\n", sse2);
    return 0;
}
