// RANDOM_NUMBER and RANDOM_SEED: one process-wide multiplicative generator
// on the unit interval for REAL(4) and REAL(8) harvests (with a buffer for
// scalar calls), an integer generator for REAL(16) harvests, and the seeds
// that RANDOM_SEED reads, sets and makes from the clock.
#include "subroutines.h"
#include "time_platform.h"

#include <cstring>

namespace rzv::intrinsic {

namespace {

constexpr double multiplier = 13967501.0;
constexpr double huge_i8 = 4294967295.0 + 0x1p-21;  // scale between the real state and an integer seed
constexpr int buffer_size = 1024;
constexpr std::int32_t ia = 131, ic = 32743;
constexpr std::uint32_t state_mask = 0x7FFFFFFF;
constexpr std::int64_t modulus_j = 2147483647;
// 1 / (2^31 - 1) as REAL(16), low word first.
constexpr std::uint32_t scale_words[4] = {0x00080000, 0x00040000, 0x00020000, 0x3FE00000};

double dwSeed = 13967501.0 * 0x1p-40;
double rand_double[buffer_size];
std::int32_t BufferCount = 0;
std::int32_t seed32 = 1234567891;
std::int64_t seed64 = 1234567891;
std::int32_t Seed = 1;

// The x87 control word with rounding by truncation; restored on leaving.
class TruncatingRounding {
public:
    TruncatingRounding()
    {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        std::uint16_t cw = static_cast<std::uint16_t>(saved_ | 0x0C00);
        __asm__ volatile("fldcw %0" : : "m"(cw));
    }
    ~TruncatingRounding() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
    TruncatingRounding(const TruncatingRounding &) = delete;
    TruncatingRounding &operator=(const TruncatingRounding &) = delete;

private:
    std::uint16_t saved_ = 0;
};

// One step: the fractional part of x times the multiplier, in the unit's
// working precision and rounding, stored as REAL(8).
double step(double x)
{
    double r;
    __asm__ volatile("fmull %2\n\t"
                     "fld1\n\t"
                     "fxch\n"
                     "1:\n\t"
                     "fprem\n\t"
                     "fnstsw %%ax\n\t"
                     "testb $4, %%ah\n\t"
                     "jnz 1b\n\t"
                     "fstp %%st(1)\n\t"
                     "fstpl %0"
                     : "=m"(r)
                     : "t"(x), "m"(multiplier)
                     : "ax", "st", "cc");
    return r;
}

// REAL(8) to REAL(4) in the current rounding mode.
float to_single(double x)
{
    float f;
    __asm__ volatile("fldl %1\n\tfstps %0" : "=m"(f) : "m"(x) : "st");
    return f;
}

double zero_replacement(std::uint8_t type)
{
    return type == t_real4 ? 0x1p-23 : 0x1p-52;
}

void store_element(void *p, std::uint8_t type, double x)
{
    if (type == t_real4) {
        float f = to_single(x);
        if (f == 1.0f)
            f = 0.0f;
        std::memcpy(p, &f, 4);
    } else {
        if (x == 1.0)
            x = 0.0;
        std::memcpy(p, &x, 8);
    }
}

std::uint32_t to_seed(double x)
{
    return static_cast<std::uint32_t>(x * huge_i8);
}

// n values of the real generator into dest (REAL(4) or REAL(8)).
void generate(void *dest, std::int32_t n, std::uint8_t type, std::uint8_t kind)
{
    double x = dwSeed == 0.0 ? zero_replacement(type) : dwSeed;
    {
        TruncatingRounding truncating;
        auto *p = static_cast<char *>(dest);
        const std::uint32_t size = type == t_real4 ? 4 : 8;
        for (std::int32_t i = 0; i < n; ++i) {
            x = step(x);
            store_element(p + static_cast<std::size_t>(i) * size, type, x);
        }
    }
    dwSeed = x;
    if (kind == 4)
        seed64 = to_seed(x);
    else
        seed32 = static_cast<std::int32_t>(to_seed(x));
}

// The buffer refilled from the real generator.
void refill(std::uint8_t type)
{
    const double replacement = zero_replacement(type);
    double x = dwSeed == 0.0 ? replacement : dwSeed;
    {
        TruncatingRounding truncating;
        for (double &v : rand_double) {
            x = step(x);
            v = x;
            if (x == 0.0)
                x = replacement;
        }
    }
    BufferCount = buffer_size;
    dwSeed = x;
}

// The next buffered value into p.
void take_buffered(void *p, std::uint8_t type)
{
    store_element(p, type, rand_double[buffer_size - BufferCount]);
    --BufferCount;
}

void scalar_harvest(ArrayArgumentRecord **block, std::uint8_t type)
{
    ArrayArgumentRecord *r = block[0];
    if (BufferCount == 0)
        refill(type);
    take_buffered(r->data_address, type);
}

bool quad_is_one(const void *p)
{
    std::uint32_t w[4];
    std::memcpy(w, p, 16);
    return w[3] == 0x3FFF0000 && w[2] == 0 && w[1] == 0 && w[0] == 0;
}

// n values of the integer generator into dest (REAL(16)).
void generate_quad(void *dest, std::int32_t n, std::uint8_t kind)
{
    auto *p = static_cast<char *>(dest);
    for (std::int32_t i = 0; i < n; ++i, p += 16) {
        alignas(16) unsigned char value[16];
        if (kind == 4) {
            std::int64_t t = seed64 & INT64_MAX;
            const std::int64_t a = ia, c = ic;
            t = rzv_fmul(&a, &t);
            t = rzv_fadd(&t, &c);
            t &= INT64_MAX;
            seed64 = t;
            quad_from_integer(static_cast<std::uint64_t>(t % modulus_j + 1), value);
        } else {
            seed32 = static_cast<std::int32_t>((static_cast<std::uint32_t>(ia) * static_cast<std::uint32_t>(seed32) +
                                                static_cast<std::uint32_t>(ic)) &
                                               state_mask);
            quad_from_integer(static_cast<std::uint32_t>(seed32), value);
        }
        g_aqmq(p, value, scale_words);
        if (quad_is_one(p))
            std::memset(p, 0, 16);
    }
    if (kind == 4)
        dwSeed = static_cast<double>(seed64) * 0x1p-63;
    else
        dwSeed = static_cast<double>(seed32) / huge_i8;
}

// The HARVEST record: an array-argument record with a stride and an extent
// cell for every dimension of any declared array, not only seven.
constexpr int harvest_rank = max_declared_rank;
using HarvestRecord = ArrayRecordOf<harvest_rank>;

int harvest_rank_of(const HarvestRecord &r)
{
    return r.rank < 0 ? 0 : (r.rank > harvest_rank ? harvest_rank : r.rank);
}

std::int32_t extent(const HarvestRecord &r, int i)
{
    std::int32_t e = *r.dims[i].extent_cell;
    return e < 0 ? 0 : e;
}

bool contiguous(const HarvestRecord &r, std::uint32_t size)
{
    std::int64_t expected = size;
    for (int i = 0; i < harvest_rank_of(r); ++i) {
        if (*r.dims[i].stride_cell != expected)
            return false;
        expected *= extent(r, i);
    }
    return true;
}

// Copies n contiguous elements into the strided array of the record.
void scatter(const HarvestRecord &r, const char *from, std::int64_t n, std::uint32_t size)
{
    const int rank = harvest_rank_of(r);
    std::int32_t index[harvest_rank] = {};
    for (std::int64_t k = 0; k < n; ++k) {
        char *to = static_cast<char *>(r.data_address);
        for (int i = 0; i < rank; ++i)
            to += static_cast<std::ptrdiff_t>(index[i]) * *r.dims[i].stride_cell;
        std::memcpy(to, from + k * size, size);
        for (int i = 0; i < rank; ++i) {
            if (++index[i] < extent(r, i))
                break;
            index[i] = 0;
        }
    }
}

// Whether the argument at p is present: a record's data must be too.
bool present_record(const void *p)
{
    return p && static_cast<const ArrayArgumentRecord *>(p)->data_address;
}

void put_seed(const ArrayArgumentRecord &r)
{
    std::int32_t n = *r.dims[0].extent_cell;
    if (n <= 0) {
        report(1304, "PUT", nullptr);
        n = *r.dims[0].extent_cell;
    }
    const char *p = static_cast<const char *>(r.data_address);
    const std::int32_t stride = *r.dims[0].stride_cell;
    for (std::int32_t i = 0; i < n; ++i, p += stride) {
        if (r.type_code == t_int8) {
            std::memcpy(&seed64, p, 8);
            dwSeed = static_cast<std::uint32_t>(seed64) / huge_i8;
        } else {
            std::memcpy(&seed32, p, 4);
            dwSeed = static_cast<std::uint32_t>(seed32) / huge_i8;
        }
    }
    BufferCount = 0;
}

void get_seed(const ArrayArgumentRecord &r)
{
    std::int32_t n = *r.dims[0].extent_cell;
    if (n <= 0) {
        report(1304, "GET", nullptr);
        n = *r.dims[0].extent_cell;
    }
    const double x = BufferCount > 0 ? rand_double[buffer_size - 1 - BufferCount] : dwSeed;
    const std::uint32_t v = to_seed(x);
    char *p = static_cast<char *>(r.data_address);
    const std::int32_t stride = *r.dims[0].stride_cell;
    for (std::int32_t i = 0; i < n; ++i, p += stride) {
        if (r.type_code == t_int8) {
            const std::int64_t w = v;
            std::memcpy(p, &w, 8);
        } else {
            std::memcpy(p, &v, 4);
        }
    }
}

std::int32_t clock_step(std::int32_t v)
{
    const auto w = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) * 214013u + 2531011u);
    return (w >> 16) & 0x7FFF;
}

// Seeds made from the local time and the tick count.
void clock_seed(std::uint32_t *first, std::uint64_t *second)
{
    clock::LocalTime t{};
    clock::local_time(&t);
    clock::wait_one_millisecond();
    const std::uint32_t ticks = clock::tick_count();
    const std::uint32_t sum =
        static_cast<std::uint32_t>(t.year + t.month + t.day + t.hour + t.minute + t.second + t.millisecond) - 1u;
    Seed = clock_step(static_cast<std::int32_t>(sum * (ticks % 100000u)));
    std::uint32_t low = static_cast<std::uint32_t>(Seed) & 0xFFFF;
    Seed = clock_step(Seed);
    *first = low | (static_cast<std::uint32_t>(Seed) << 16);
    std::uint64_t words = 0;
    for (int i = 0; i < 4; ++i) {
        Seed = clock_step(Seed);
        words |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(Seed) & 0xFFFF) << (16 * i);
    }
    *second = words;
}

void random_seed(void **block, bool records)
{
    const void *size = block[0];
    const auto *put = static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto *get = static_cast<const ArrayArgumentRecord *>(block[2]);
    const bool has_size = records ? present_record(size) : size != nullptr;
    const bool has_put = present_record(put), has_get = present_record(get);
    if (has_size + has_put + has_get > 1) {
        report(1305, nullptr, nullptr);
        return;
    }
    if (has_size) {
        if (!records) {
            const std::int32_t one = 1;
            std::memcpy(const_cast<void *>(size), &one, 4);
        } else {
            const auto *r = static_cast<const ArrayArgumentRecord *>(size);
            if (r->type_code == t_int8) {
                const std::int64_t one = 1;
                std::memcpy(r->data_address, &one, 8);
            } else {
                const std::int32_t one = 1;
                std::memcpy(r->data_address, &one, 4);
            }
        }
        return;
    }
    if (has_put) {
        put_seed(*put);
        return;
    }
    if (has_get) {
        get_seed(*get);
        return;
    }
    std::uint32_t first = 0;
    std::uint64_t second = 0;
    clock_seed(&first, &second);
    seed32 = static_cast<std::int32_t>(first);
    seed64 = static_cast<std::int64_t>(second);
    BufferCount = 0;
    dwSeed = records && seed32 == 0 ? 0x1p-1022 : static_cast<std::uint32_t>(seed32) / huge_i8;
}

} // namespace

void quad_from_double(double x, void *result)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, 8);
    const std::uint64_t sign = bits >> 63;
    std::int32_t e = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((1ULL << 52) - 1);
    std::uint64_t high = sign << 63, low = 0;
    if (e == 0x7FF) {
        high |= 0x7FFFULL << 48 | m >> 4;
        low = m << 60;
    } else if (e != 0 || m != 0) {
        std::int32_t exponent = e - 1023;
        if (e == 0) {
            exponent = -1022;
            while (!(m & (1ULL << 52))) {
                m <<= 1;
                --exponent;
            }
            m &= (1ULL << 52) - 1;
        }
        high |= static_cast<std::uint64_t>(exponent + 16383) << 48 | m >> 4;
        low = m << 60;
    }
    std::memcpy(result, &low, 8);
    std::memcpy(static_cast<char *>(result) + 8, &high, 8);
}

void quad_from_integer(std::uint64_t v, void *result)
{
    std::uint64_t high = 0, low = 0;
    if (v) {
        int p = 63;
        while (!(v >> p))
            --p;
        const std::uint64_t f = v & ((p ? (1ULL << p) : 1ULL) - 1);
        const int s = 112 - p;
        if (s >= 64) {
            high = f << (s - 64);
        } else {
            high = f >> (64 - s);
            low = f << s;
        }
        high |= static_cast<std::uint64_t>(p + 16383) << 48;
    }
    std::memcpy(result, &low, 8);
    std::memcpy(static_cast<char *>(result) + 8, &high, 8);
}

RandomState random_state()
{
    return {dwSeed, BufferCount, seed32, seed64};
}

void set_random_state(const RandomState &s)
{
    dwSeed = s.seed;
    BufferCount = s.buffer_count;
    seed32 = s.seed32;
    seed64 = s.seed64;
}

} // namespace rzv::intrinsic

using namespace rzv::intrinsic;

extern "C" {

RZV_CDECL void f_ffrn(ArrayArgumentRecord **block)
{
    scalar_harvest(block, t_real4);
}

RZV_CDECL void f_fdrn(ArrayArgumentRecord **block)
{
    scalar_harvest(block, t_real8);
}

RZV_CDECL void f_rndom(ArrayArgumentRecord **block)
{
    const auto &r = *reinterpret_cast<const HarvestRecord *>(block[0]);
    const std::uint8_t type = r.type_code;
    if (type != t_real4 && type != t_real8 && type != t_real16)
        return;
    const std::uint32_t size = element_length_of(type);
    std::int64_t n = 1;
    for (int i = 0; i < harvest_rank_of(r); ++i)
        n *= extent(r, i);
    if (n == 0)
        return;
    const bool direct = r.rank == 0 || contiguous(r, size);
    char *dest = static_cast<char *>(r.data_address);
    if (!direct) {
        const std::uint8_t mode = 1;
        dest = static_cast<char *>(rzv_lca.storage_get(&mode, static_cast<std::int32_t>(n * size)));
        if (!dest)
            return;
    }
    if (type == t_real16) {
        generate_quad(dest, static_cast<std::int32_t>(n), r.aux_byte);
    } else {
        std::int64_t m = n < BufferCount ? n : BufferCount;
        for (std::int64_t k = 0; k < m; ++k)
            take_buffered(dest + k * size, type);
        generate(dest + m * size, static_cast<std::int32_t>(n - m), type, r.aux_byte);
    }
    if (!direct) {
        scatter(r, dest, n, size);
        const std::uint8_t mode = 1;
        rzv_lca.storage_free(&mode, dest);
    }
}

RZV_CDECL void f_rdmsd(void **block)
{
    random_seed(block, false);
}

RZV_CDECL void f_rdmsdj(void **block)
{
    random_seed(block, true);
}

RZV_CDECL std::int64_t rzv_fmul(const std::int64_t *a, const std::int64_t *b)
{
    const bool negative = (*a < 0) != (*b < 0);
    std::uint64_t x = *a < 0 ? 0 - static_cast<std::uint64_t>(*a) : static_cast<std::uint64_t>(*a);
    std::uint64_t y = *b < 0 ? 0 - static_cast<std::uint64_t>(*b) : static_cast<std::uint64_t>(*b);
    if (x < y) {
        const std::uint64_t t = x;
        x = y;
        y = t;
    }
    if (x == 1ULL << 63)
        return y == 1 && negative ? INT64_MIN : 0;
    const std::uint64_t product = x * static_cast<std::uint32_t>(y);
    return static_cast<std::int64_t>(negative ? 0 - product : product);
}

RZV_CDECL std::int64_t rzv_fadd(const std::int64_t *a, const std::int64_t *b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(*a) + static_cast<std::uint64_t>(*b));
}

} // extern "C"
