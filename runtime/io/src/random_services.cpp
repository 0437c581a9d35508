// Random-number service routines: the buffered multiplicative generator
// (zc_rnd, zc_rrand, zc_rands), the rand_ family and ran_.
#include "platform/rt_platform.h"
#include "services.h"

#include <cfenv>
#include <cmath>
#include <cstring>

namespace {

using namespace rzv;

double seed_of_buffer()
{
    const std::uint64_t bits = 0x3EEAA411A0000000ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

double dwSeed = seed_of_buffer();
double rand_double[1024];
std::int32_t BufferCount;
constexpr double MULT = 13967501.0;
std::int32_t Seed = 1;

float handed_out(double v)
{
    float f = static_cast<float>(v);
    return f == 1.0f ? 0.0f : f;
}

// Fills the buffer from dwSeed: x = frac(x * MULT), products chopped.
float refill()
{
    int mode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    volatile double x = dwSeed;
    for (double &slot : rand_double) {
        volatile double product = x * MULT;
        x = product - std::trunc(product);
        slot = x;
    }
    std::fesetround(mode);
    dwSeed = rand_double[1023];
    BufferCount = 1023;
    return handed_out(rand_double[0]);
}

std::int32_t rzv_sran()
{
    std::uint32_t s = static_cast<std::uint32_t>(Seed) * 214013u + 2531011u;
    Seed = (static_cast<std::int32_t>(s) >> 16) & 0x7fff;
    return Seed;
}

// One step of the rand_ family: seed = (seed * 32771 + 1234567891) mod 2^31.
constexpr std::int32_t first_seed = 1234567891;

std::int32_t step(std::int32_t *seed, std::int32_t iflag)
{
    if (iflag != 0)
        *seed = iflag < 0 ? -iflag : iflag;
    double s = *seed * 32771.0 + 1234567891.0;
    double q = std::trunc(s / 2147483648.0);
    s -= q * 2147483648.0;
    *seed = static_cast<std::int32_t>(s);
    return *seed;
}

double ci()
{
    const std::uint64_t bits = 0x3E000000000000EFull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace

extern "C" {

RZV_CDECL float zc_rnd()
{
    ensure_started();
    if (BufferCount != 0)
        return handed_out(rand_double[1024 - BufferCount--]);
    return refill();
}

RZV_CDECL float zc_rrand()
{
    ensure_started();
    platform::sleep_milliseconds(1);
    std::int32_t t = static_cast<std::int32_t>(platform::tick_count() % 10000);
    BufferCount = 0;
    platform::LocalTime lt;
    platform::local_time(&lt);
    std::uint32_t sum = static_cast<std::uint32_t>(lt.year + lt.month + lt.day + lt.hour + lt.minute + lt.second +
                                                   lt.millisecond - 1);
    Seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(t) * sum);
    std::int32_t lo = rzv_sran();
    std::int32_t hi = rzv_sran() & 0x7fff;
    std::int32_t v = lo + hi * 65536;
    dwSeed = std::fabs(static_cast<double>(v)) / 2147483647.0;
    return refill();
}

RZV_CDECL float zc_rands(const float *seed)
{
    ensure_started();
    dwSeed = *seed < 0.0f || *seed >= 1.0f ? 0.0 : static_cast<double>(*seed);
    BufferCount = 0;
    return refill();
}

RZV_CDECL float rand_(const std::int32_t *iflag)
{
    ensure_started();
    static std::int32_t seed;
    if (*iflag == 1) {
        seed = first_seed;
        return static_cast<float>(first_seed * ci());
    }
    return static_cast<float>(step(&seed, *iflag) * ci());
}

RZV_CDECL double drand_(const std::int32_t *iflag)
{
    ensure_started();
    static std::int32_t seed;
    if (*iflag == 1) {
        seed = first_seed;
        return first_seed / 2147483648.0;
    }
    return step(&seed, *iflag) * ci();
}

RZV_CDECL std::int32_t irand_(const std::int32_t *iflag)
{
    ensure_started();
    static std::int32_t seed;
    if (*iflag == 1) {
        seed = first_seed;
        return first_seed;
    }
    return step(&seed, *iflag);
}

RZV_CDECL float ran_(std::int32_t *iseed)
{
    ensure_started();
    std::uint32_t x = (static_cast<std::uint32_t>(*iseed) * 131u + 32743u) & 0x7fffffffu;
    *iseed = static_cast<std::int32_t>(x);
    return static_cast<float>(x) * 4.656612873077392578125e-10f;
}

} // extern "C"
