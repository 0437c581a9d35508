// Binary128 arithmetic of constant folding: the shared core (quad/quad_core.h)
// with the folder's process-wide rounding mode and flags; an internal error of
// the emulator ends the compiler with status 1.
#include "il/binary128.h"

#include <cstdio>
#include <cstdlib>

#include "il/backend_env.h"
#include "quad/quad_core.h"

namespace rzq::il {
namespace {

using u128 = unsigned __int128;

int g_rounding_mode = 0;
unsigned g_last_flags = 0;
unsigned g_sticky_flags = 0;

[[noreturn]] void emulator_error(const char* routine) {
    std::fprintf(error_stream(), "IEEE754 Emulator Internal Error: %s\n", routine);
    std::fflush(error_stream());
    std::exit(1);
}

u128 to_u128(const std::uint32_t* v) {
    return (u128{v[3]} << 96) | (u128{v[2]} << 64) | (u128{v[1]} << 32) | v[0];
}

void from_u128(u128 x, std::uint32_t* v) {
    for (int i = 0; i < 4; ++i) v[i] = static_cast<std::uint32_t>(x >> (32 * i));
}

std::uint64_t to_u64(const std::uint32_t* v) { return (std::uint64_t{v[1]} << 32) | v[0]; }

void from_u64(std::uint64_t x, std::uint32_t* v) {
    v[0] = static_cast<std::uint32_t>(x);
    v[1] = static_cast<std::uint32_t>(x >> 32);
}

u128 sticky_shift_right(u128 x, int count) {
    if (count <= 0) return x;
    if (count >= 128) return x != 0;
    u128 lost = x & ((u128{1} << count) - 1);
    return (x >> count) | (lost != 0);
}

int bit_length(u128 x) {
    int n = 0;
    while (x) {
        x >>= 1;
        ++n;
    }
    return n;
}

void check_count(int count, const char* routine) {
    if (count < 0) emulator_error(routine);
}

quad::Quad to_core(const Binary128& a) { return quad::Quad{{a.w[0], a.w[1], a.w[2], a.w[3]}}; }
Binary128 from_core(const quad::Quad& a) { return Binary128{{a.w[0], a.w[1], a.w[2], a.w[3]}}; }

quad::QuadEnv fold_env() {
    quad::QuadEnv env;
    env.rounding_mode = g_rounding_mode;
    return env;
}

// Records the flags of a finished operation; a fault of the core can only be
// an unknown rounding mode met while rounding.
void record(const quad::QuadEnv& env) {
    if (env.fault) emulator_error("GRSRound");
    g_last_flags = env.flags;
    g_sticky_flags |= env.flags;
}

}  // namespace

QuadClass quad_class(const Binary128& a) { return static_cast<QuadClass>(quad::classify(to_core(a))); }

int quad_rounding_mode() { return g_rounding_mode; }
unsigned quad_last_flags() { return g_last_flags; }
unsigned quad_sticky_flags() { return g_sticky_flags; }

int RoundingModeSwap(int mode) {
    int old = g_rounding_mode;
    g_rounding_mode = mode;
    return old;
}

bool GRSRound(int sign, int last, int guard, int round, int sticky) {
    quad::QuadEnv env = fold_env();
    bool up = quad::grs_round(env, sign, last, guard, round, sticky);
    if (env.fault) emulator_error("GRSRound");
    return up;
}

void quad_add(const Binary128& a, const Binary128& b, Binary128& out) {
    quad::QuadEnv env = fold_env();
    quad::Quad r = quad::add(env, to_core(a), to_core(b));
    record(env);
    out = from_core(r);
}

void quad_subtract(const Binary128& a, const Binary128& b, Binary128& out) {
    quad_add(a, quad_negate(b), out);
}

void quad_multiply(const Binary128& a, const Binary128& b, Binary128& out) {
    quad::QuadEnv env = fold_env();
    quad::Quad r = quad::multiply(env, to_core(a), to_core(b));
    record(env);
    out = from_core(r);
}

void quad_divide(const Binary128& a, const Binary128& b, Binary128& out) {
    quad::QuadEnv env = fold_env();
    quad::Quad r = quad::divide(env, to_core(a), to_core(b));
    record(env);
    out = from_core(r);
}

int quad_compare(const Binary128& a, const Binary128& b) {
    quad::QuadEnv env = fold_env();
    int answer = quad::compare(env, to_core(a), to_core(b));
    record(env);
    return answer;
}

Binary128 quad_negate(const Binary128& a) { return from_core(quad::negate(to_core(a))); }

// ---- word-array shifts ----------------------------------------------------------

void Uint128ShiftL(std::uint32_t v[4], int count) {
    check_count(count, "Uint128ShiftL");
    from_u128(count >= 128 ? 0 : to_u128(v) << count, v);
}

void Uint128ShiftR(std::uint32_t v[4], int count) {
    check_count(count, "Uint128ShiftR");
    from_u128(count >= 128 ? 0 : to_u128(v) >> count, v);
}

void Uint128ShiftStickyR(std::uint32_t v[4], int count) {
    check_count(count, "Uint128ShiftStickyR");
    from_u128(sticky_shift_right(to_u128(v), count), v);
}

int Uint128ShiftLWhileLeading0(std::uint32_t v[4]) {
    u128 x = to_u128(v);
    if (x == 0) emulator_error("Uint128ShiftLWhileLeading0");
    int n = 128 - bit_length(x);
    from_u128(x << n, v);
    return n;
}

void Uint256ShiftL(std::uint32_t v[8], int count) {
    check_count(count, "Uint256ShiftL");
    u128 lo = to_u128(v), hi = to_u128(v + 4);
    if (count >= 256) {
        lo = hi = 0;
    } else if (count >= 128) {
        hi = lo << (count - 128);
        lo = 0;
    } else if (count > 0) {
        hi = (hi << count) | (lo >> (128 - count));
        lo <<= count;
    }
    from_u128(lo, v);
    from_u128(hi, v + 4);
}

void Uint256ShiftR(std::uint32_t v[8], int count) {
    check_count(count, "Uint256ShiftR");
    u128 lo = to_u128(v), hi = to_u128(v + 4);
    if (count >= 256) {
        lo = hi = 0;
    } else if (count >= 128) {
        lo = hi >> (count - 128);
        hi = 0;
    } else if (count > 0) {
        lo = (lo >> count) | (hi << (128 - count));
        hi >>= count;
    }
    from_u128(lo, v);
    from_u128(hi, v + 4);
}

void Uint64ShiftL(std::uint32_t v[2], int count) {
    check_count(count, "Uint64ShiftL");
    from_u64(count >= 64 ? 0 : to_u64(v) << count, v);
}

void Uint64ShiftR(std::uint32_t v[2], int count) {
    check_count(count, "Uint64ShiftR");
    from_u64(count >= 64 ? 0 : to_u64(v) >> count, v);
}

void Uint64ShiftStickyR(std::uint32_t v[2], int count) {
    check_count(count, "Uint64ShiftStickyR");
    std::uint64_t x = to_u64(v);
    if (count >= 64)
        x = x != 0;
    else if (count > 0)
        x = (x >> count) | ((x & ((std::uint64_t{1} << count) - 1)) != 0);
    from_u64(x, v);
}

int Uint64ShiftLWhileLeading0(std::uint32_t v[2]) {
    std::uint64_t x = to_u64(v);
    if (x == 0) emulator_error("Uint64ShiftLWhileLeading0");
    int n = __builtin_clzll(x);
    from_u64(x << n, v);
    return n;
}

void Uint32ShiftL(std::uint32_t& v, int count) {
    check_count(count, "Uint32ShiftL");
    v = count >= 32 ? 0 : v << count;
}

void Uint32ShiftR(std::uint32_t& v, int count) {
    check_count(count, "Uint32ShiftR");
    v = count >= 32 ? 0 : v >> count;
}

void Uint32ShiftStickyR(std::uint32_t& v, int count) {
    check_count(count, "Uint32ShiftStickyR");
    if (count >= 32)
        v = v != 0;
    else if (count > 0)
        v = (v >> count) | ((v & ((1u << count) - 1)) != 0);
}

int Uint32ShiftLWhileLeading0(std::uint32_t& v) {
    if (v == 0) emulator_error("Uint32ShiftLWhileLeading0");
    int n = __builtin_clz(v);
    v <<= n;
    return n;
}

}  // namespace rzq::il
