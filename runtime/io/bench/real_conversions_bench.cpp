// Conversion-speed benchmark of the run time's real conversions: decimal
// digits to REAL(4), REAL(8) and REAL(16) (rzv_iric, the input edits'
// conversion) and back (rzv_iroc, the output edits'), on fixed pseudo-random
// values: "typical" ones with decimal exponents near 0 and "full range" ones
// spread over the kind's whole exponent range. Prints conversions per
// second; it judges nothing.
#include "runtime.h"
#include "work_area.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

using namespace rzv;

namespace {

std::uint64_t state = 0x2545f4914f6cdd1dull;

std::uint32_t next()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 16);
}

double seconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Input {
    char digits[40];
    std::int32_t count;
    std::int32_t exponent;
};

constexpr int samples = 256;

// Runs convert over the samples until a quarter second has passed; returns
// conversions per second.
template <class F> double rate(F convert)
{
    long done = 0;
    double start = seconds(), now;
    do {
        for (int i = 0; i < samples; ++i)
            convert(i);
        done += samples;
        now = seconds();
    } while (now - start < 0.25);
    return static_cast<double>(done) / (now - start);
}

void kind(int length, int digits, int low, int high, const char *name)
{
    static unsigned char values[samples][16];
    for (int spread = 0; spread < 2; ++spread) {
        std::vector<Input> inputs(samples);
        for (Input &in : inputs) {
            in.count = digits;
            in.digits[0] = static_cast<char>('1' + next() % 9);
            for (int i = 1; i < digits; ++i)
                in.digits[i] = static_cast<char>('0' + next() % 10);
            in.exponent = spread ? low + static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(high - low))
                                 : static_cast<std::int32_t>(next() % 9) - 4;
        }
        auto to_binary = [&](int i) {
            ConversionRecord r{};
            r.length = static_cast<std::int16_t>(length);
            r.value = values[i];
            r.digits = inputs[static_cast<std::size_t>(i)].digits;
            r.count = inputs[static_cast<std::size_t>(i)].count;
            r.exponent = inputs[static_cast<std::size_t>(i)].exponent;
            rzv_iric(&r);
        };
        double in_rate = rate(to_binary);
        auto to_decimal = [&](int i) {
            char out[64];
            ConversionRecord r{};
            r.length = static_cast<std::int16_t>(length);
            r.value = values[i];
            r.digits = out;
            r.mode = mode_E;
            r.wanted = static_cast<std::uint8_t>(digits);
            rzv_iroc(&r);
        };
        double out_rate = rate(to_decimal);
        std::printf("%-8s %-10s %2d digits  input %10.0f/s  output %10.0f/s\n", name,
                    spread ? "full range" : "typical", digits, in_rate, out_rate);
    }
}

} // namespace

int main()
{
    kind(4, 9, -45, 39, "REAL(4)");
    kind(8, 17, -323, 309, "REAL(8)");
    kind(16, 36, -4965, 4933, "REAL(16)");
    return 0;
}
