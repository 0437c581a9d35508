// Bit intrinsics of scalar integers: IAND, IOR, IEOR, NOT, IBCLR, IBSET,
// IBCHNG, BTEST, IBITS, ISHFT, ISHFTC, ISHA, LSHIFT, RSHIFT, the logical
// right shift and the zero extensions. Kinds 1 and 2 deliver their value
// in the low 8 or 16 bits of the 32-bit result.
#include "intrinsic_lib.h"

#include <type_traits>

using namespace rzv::intrinsic;

namespace {

template <class T> using Unsigned = std::make_unsigned_t<T>;
template <class T> constexpr std::int64_t width = sizeof(T) * 8;

template <class T> Unsigned<T> field_mask(std::int64_t length)
{
    return length >= width<T> ? static_cast<Unsigned<T>>(~Unsigned<T>{0})
                              : static_cast<Unsigned<T>>((Unsigned<T>{1} << length) - 1);
}

enum class BitChange { clear, set, invert };

// IBCLR, IBSET, IBCHNG: an out-of-range position reports 257 and leaves
// the value.
template <class T> T change_bit(T value, std::int64_t pos, BitChange how, const char *name)
{
    if (pos < 0 || pos >= width<T>) {
        report(257, name, nullptr);
        return value;
    }
    const Unsigned<T> bit = static_cast<Unsigned<T>>(Unsigned<T>{1} << pos);
    Unsigned<T> u = static_cast<Unsigned<T>>(value);
    u = how == BitChange::clear ? static_cast<Unsigned<T>>(u & ~bit)
        : how == BitChange::set ? static_cast<Unsigned<T>>(u | bit)
                                : static_cast<Unsigned<T>>(u ^ bit);
    return static_cast<T>(u);
}

template <class T> bool test_bit(T value, std::int32_t pos)
{
    if (pos < 0 || pos >= width<T>) {
        report(257, "BTEST", nullptr);
        return false;
    }
    return ((static_cast<Unsigned<T>>(value) >> pos) & 1u) != 0;
}

template <class T> T bit_field(T value, std::int32_t pos, std::int32_t len)
{
    const char *bad = pos < 0 || pos > width<T> ? "POS" : len < 0 || len > width<T> - pos ? "LEN" : nullptr;
    if (bad) {
        report(1372, bad, nullptr);
        return 0;
    }
    if (len == 0)
        return 0;
    if (len == width<T>)
        return value;
    return static_cast<T>((static_cast<Unsigned<T>>(value) >> pos) & field_mask<T>(len));
}

// ISHFT: a logical shift, left for a positive count.
template <class T> T logical_shift(T value, std::int64_t shift)
{
    const std::int64_t m = shift < 0 ? -shift : shift;
    if (m > width<T>) {
        report(1373, nullptr, nullptr);
        return 0;
    }
    if (m == width<T>)
        return 0;
    const Unsigned<T> u = static_cast<Unsigned<T>>(value);
    return static_cast<T>(shift > 0 ? static_cast<Unsigned<T>>(u << m) : static_cast<Unsigned<T>>(u >> m));
}

// ISHFTC: the low SIZE bits rotated; an out-of-range SIZE or SHIFT is
// reported and replaced before the rotation.
template <class T> T circular_shift(T value, std::int64_t shift, std::int64_t size)
{
    if (size < 1 || size > width<T>) {
        report(1371, "SIZE", nullptr);
        size = width<T>;
    }
    if (shift < -size || shift > size) {
        report(1371, "SHIFT", nullptr);
        shift = size;
    }
    if (shift == 0 || shift == size || shift == -size)
        return value;
    if (shift < 0)
        shift += size;
    const Unsigned<T> mask = field_mask<T>(size);
    const Unsigned<T> u = static_cast<Unsigned<T>>(value);
    const Unsigned<T> f = static_cast<Unsigned<T>>(u & mask);
    const Unsigned<T> turned = static_cast<Unsigned<T>>(((f << shift) | (f >> (size - shift))) & mask);
    return static_cast<T>(static_cast<Unsigned<T>>((u & ~mask) | turned));
}

// The optional SIZE of ISHFTC by its type code; absent is the bit size.
template <class T> std::int64_t optional_size(const void *size, const std::int32_t *present, const std::uint8_t *type)
{
    if (!present || *present == 0)
        return width<T>;
    if (*type == t_int8) {
        std::int32_t w[2];
        std::memcpy(w, size, 8);
        return w[1] < 0 ? -1 : static_cast<std::int64_t>(static_cast<std::uint32_t>(w[0]));
    }
    return read_integer(size, *type);
}

// ISHA: sign copies come in from the left.
template <class T> T arithmetic_shift(T value, std::int32_t shift)
{
    const std::int64_t m = shift < 0 ? -static_cast<std::int64_t>(shift) : shift;
    if (m >= width<T>)
        return shift > 0 ? 0 : (value < 0 ? -1 : 0);
    if (shift > 0)
        return static_cast<T>(static_cast<Unsigned<T>>(static_cast<Unsigned<T>>(value) << m));
    return static_cast<T>(value >> m);
}

enum class Direction { left, right_arithmetic, right_logical };

// LSHIFT, RSHIFT and the logical right shift: kind 4 counts modulo 32,
// kind 8 by the count's low 8 bits.
template <class T> T plain_shift(T value, std::int32_t count, Direction d)
{
    const std::int64_t m = sizeof(T) == 8 ? (count & 255) : (count & 31);
    const Unsigned<T> u = static_cast<Unsigned<T>>(value);
    if (m >= width<T>)
        return d == Direction::right_arithmetic && value < 0 ? -1 : 0;
    switch (d) {
    case Direction::left: return static_cast<T>(static_cast<Unsigned<T>>(u << m));
    case Direction::right_arithmetic: return static_cast<T>(value >> m);
    default: return static_cast<T>(u >> m);
    }
}

std::int32_t low(std::int16_t v) { return v; }

} // namespace

extern "C" {

// IAND, IOR, IEOR, NOT.
RZV_CDECL std::int32_t f_iand(const std::int32_t *a, const std::int32_t *b) { return *a & *b; }
RZV_CDECL std::int64_t f_jand(const std::int64_t *a, const std::int64_t *b) { return *a & *b; }
RZV_CDECL std::int32_t f_iiand(const std::int16_t *a, const std::int16_t *b) { return low(*a & *b); }
RZV_CDECL std::int32_t f_ior(const std::int32_t *a, const std::int32_t *b) { return *a | *b; }
RZV_CDECL std::int64_t f_jor(const std::int64_t *a, const std::int64_t *b) { return *a | *b; }
RZV_CDECL std::int32_t f_iior(const std::int16_t *a, const std::int16_t *b) { return low(*a | *b); }
RZV_CDECL std::int32_t f_ieor(const std::int32_t *a, const std::int32_t *b) { return *a ^ *b; }
RZV_CDECL std::int64_t f_jeor(const std::int64_t *a, const std::int64_t *b) { return *a ^ *b; }
RZV_CDECL std::int32_t f_iieor(const std::int16_t *a, const std::int16_t *b) { return low(*a ^ *b); }
RZV_CDECL std::int32_t f_not(const std::int32_t *a) { return ~*a; }
RZV_CDECL std::int64_t f_jnot(const std::int64_t *a) { return ~*a; }
RZV_CDECL std::int32_t f_inot(const std::int16_t *a) { return low(static_cast<std::int16_t>(~*a)); }

// IBCLR.
RZV_CDECL std::int32_t f_ibcr1(const std::int8_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::clear, "IBCLR");
}
RZV_CDECL std::int32_t f_ibcr2(const std::int16_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::clear, "IBCLR");
}
RZV_CDECL std::int32_t f_ibr22(const std::int16_t *i, const std::int32_t *pos) { return f_ibcr2(i, pos); }
RZV_CDECL std::int32_t f_ibclr(const std::int32_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::clear, "IBCLR");
}
RZV_CDECL std::int64_t f_ibcrj(const std::int64_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::clear, "IBCLR");
}
RZV_CDECL std::int64_t f_ibcr8(const std::int64_t *i, const std::int64_t *pos)
{
    return change_bit(*i, *pos, BitChange::clear, "IBCLR");
}

// IBSET.
RZV_CDECL std::int32_t f_ibst1(const std::int8_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::set, "IBSET");
}
RZV_CDECL std::int32_t f_ibst2(const std::int16_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::set, "IBSET");
}
RZV_CDECL std::int32_t f_ibt22(const std::int16_t *i, const std::int32_t *pos) { return f_ibst2(i, pos); }
RZV_CDECL std::int32_t f_ibset(const std::int32_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::set, "IBSET");
}
RZV_CDECL std::int64_t f_ibstj(const std::int64_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::set, "IBSET");
}
RZV_CDECL std::int64_t f_ibst8(const std::int64_t *i, const std::int64_t *pos)
{
    return change_bit(*i, *pos, BitChange::set, "IBSET");
}

// IBCHNG.
RZV_CDECL std::int32_t f_ibchn1(const std::int8_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::invert, "IBCHNG");
}
RZV_CDECL std::int32_t f_ibchn2(const std::int16_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::invert, "IBCHNG");
}
RZV_CDECL std::int32_t f_ibchn(const std::int32_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::invert, "IBCHNG");
}
RZV_CDECL std::int64_t f_ibchn8(const std::int64_t *i, const std::int32_t *pos)
{
    return change_bit(*i, *pos, BitChange::invert, "IBCHNG");
}

// BTEST, LOGICAL(4) and LOGICAL(8) results.
RZV_CDECL std::int32_t f_btst1(const std::int8_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int64_t f_btst18(const std::int8_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int32_t f_btst2(const std::int16_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int64_t f_btst28(const std::int16_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int32_t f_btest(const std::int32_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int64_t f_btest8(const std::int32_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int32_t f_btstj(const std::int64_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }
RZV_CDECL std::int64_t f_btesj8(const std::int64_t *i, const std::int32_t *pos) { return test_bit(*i, *pos); }

// IBITS.
RZV_CDECL std::int32_t f_ibits1(const std::int8_t *i, const std::int32_t *pos, const std::int32_t *len)
{
    return bit_field(*i, *pos, *len);
}
RZV_CDECL std::int32_t f_ibits2(const std::int16_t *i, const std::int32_t *pos, const std::int32_t *len)
{
    return bit_field(*i, *pos, *len);
}
RZV_CDECL std::int32_t f_ibits(const std::int32_t *i, const std::int32_t *pos, const std::int32_t *len)
{
    return bit_field(*i, *pos, *len);
}
RZV_CDECL std::int64_t f_ibitsj(const std::int64_t *i, const std::int32_t *pos, const std::int32_t *len)
{
    return bit_field(*i, *pos, *len);
}

// ISHFT.
RZV_CDECL std::int32_t f_ishft1(const std::int8_t *i, const std::int32_t *shift) { return logical_shift(*i, *shift); }
RZV_CDECL std::int32_t f_ishft2(const std::int16_t *i, const std::int32_t *shift) { return logical_shift(*i, *shift); }
RZV_CDECL std::int32_t f_isht22(const std::int16_t *i, const std::int32_t *shift) { return f_ishft2(i, shift); }
RZV_CDECL std::int32_t f_ishft(const std::int32_t *i, const std::int32_t *shift) { return logical_shift(*i, *shift); }
RZV_CDECL std::int64_t f_ishftj(const std::int64_t *i, const std::int32_t *shift) { return logical_shift(*i, *shift); }
RZV_CDECL std::int64_t f_ishft8(const std::int64_t *i, const std::int64_t *shift)
{
    // A count that is not a sign-extended 32-bit value is out of range.
    if (*shift != static_cast<std::int32_t>(*shift)) {
        report(1373, nullptr, nullptr);
        return 0;
    }
    return logical_shift(*i, *shift);
}

// ISHFTC with SIZE given.
RZV_CDECL std::int32_t f_isftc1(const std::int8_t *i, const std::int32_t *shift, const std::int32_t *size)
{
    return circular_shift(*i, *shift, *size);
}
RZV_CDECL std::int32_t f_isftc2(const std::int16_t *i, const std::int32_t *shift, const std::int32_t *size)
{
    return circular_shift(*i, *shift, *size);
}
RZV_CDECL std::int32_t f_isftc(const std::int32_t *i, const std::int32_t *shift, const std::int32_t *size)
{
    return circular_shift(*i, *shift, *size);
}
RZV_CDECL std::int64_t f_isftcj(const std::int64_t *i, const std::int32_t *shift, const std::int32_t *size)
{
    return circular_shift(*i, *shift, *size);
}

// ISHFTC with an optional SIZE: its value, present flag and type code.
RZV_CDECL std::int32_t f_isfco1(const std::int8_t *i, const std::int32_t *shift, const void *size,
                                const std::int32_t *present, const std::uint8_t *type)
{
    return circular_shift(*i, *shift, optional_size<std::int8_t>(size, present, type));
}
RZV_CDECL std::int32_t f_isfco2(const std::int16_t *i, const std::int32_t *shift, const void *size,
                                const std::int32_t *present, const std::uint8_t *type)
{
    return circular_shift(*i, *shift, optional_size<std::int16_t>(size, present, type));
}
RZV_CDECL std::int32_t f_isfco(const std::int32_t *i, const std::int32_t *shift, const void *size,
                               const std::int32_t *present, const std::uint8_t *type)
{
    return circular_shift(*i, *shift, optional_size<std::int32_t>(size, present, type));
}
RZV_CDECL std::int64_t f_isfcoj(const std::int64_t *i, const std::int32_t *shift, const void *size,
                                const std::int32_t *present, const std::uint8_t *type)
{
    return circular_shift(*i, *shift, optional_size<std::int64_t>(size, present, type));
}

// ISHA.
RZV_CDECL std::int32_t f_isha1(const std::int8_t *i, const std::int32_t *shift) { return arithmetic_shift(*i, *shift); }
RZV_CDECL std::int32_t f_isha2(const std::int16_t *i, const std::int32_t *shift)
{
    return arithmetic_shift(*i, *shift);
}
RZV_CDECL std::int32_t f_isha(const std::int32_t *i, const std::int32_t *shift) { return arithmetic_shift(*i, *shift); }
RZV_CDECL std::int64_t f_isha8(const std::int64_t *i, const std::int32_t *shift)
{
    return arithmetic_shift(*i, *shift);
}

// LSHIFT, RSHIFT, logical right shift.
RZV_CDECL std::int32_t f_lshft(const std::int32_t *i, const std::int32_t *n)
{
    return plain_shift(*i, *n, Direction::left);
}
RZV_CDECL std::int64_t f_lshftj(const std::int64_t *i, const std::int32_t *n)
{
    return plain_shift(*i, *n, Direction::left);
}
RZV_CDECL std::int32_t f_rshft(const std::int32_t *i, const std::int32_t *n)
{
    return plain_shift(*i, *n, Direction::right_arithmetic);
}
RZV_CDECL std::int64_t f_rshftj(const std::int64_t *i, const std::int32_t *n)
{
    return plain_shift(*i, *n, Direction::right_arithmetic);
}
RZV_CDECL std::int32_t f_lrsft(const std::int32_t *i, const std::int32_t *n)
{
    return plain_shift(*i, *n, Direction::right_logical);
}
RZV_CDECL std::int64_t f_lrsftj(const std::int64_t *i, const std::int32_t *n)
{
    return plain_shift(*i, *n, Direction::right_logical);
}

// Zero extensions.
RZV_CDECL std::int32_t f_izext(const std::uint8_t *i) { return *i; }
RZV_CDECL std::int32_t f_izext2(const std::int16_t *i) { return *i; }
RZV_CDECL std::int32_t f_jzext2(const std::uint16_t *i) { return *i; }
RZV_CDECL std::int32_t f_jzext(const std::int32_t *i) { return *i; }
RZV_CDECL std::int32_t f_jzext4(const std::int32_t *i) { return *i; }

} // extern "C"
