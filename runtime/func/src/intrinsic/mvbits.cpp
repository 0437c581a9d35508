// MVBITS for the four integer kinds: LEN bits of FROM from FROMPOS replace
// the LEN bits of TO from TOPOS.
#include "subroutines.h"

#include <type_traits>

namespace rzv::intrinsic {

namespace {

template <class T> void move_bits(const T *from, std::int32_t frompos, std::int32_t len, T *to, std::int32_t topos)
{
    constexpr std::int32_t n = static_cast<std::int32_t>(sizeof(T) * 8);
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    const char *bad = len < 0 || len > n                     ? "LEN"
                      : frompos < 0 || frompos > n - len     ? "FROMPOS"
                      : topos < 0 || topos > n - len         ? "TOPOS"
                                                             : nullptr;
    if (bad) {
        report(1301, bad, nullptr);
        *to = 0;
        return;
    }
    if (len == 0)
        return;
    if (len == n) {
        *to = *from;
        return;
    }
    const U width = (static_cast<U>(1) << len) - 1;
    const U field = (static_cast<U>(static_cast<std::make_unsigned_t<T>>(*from)) >> frompos) & width;
    const U kept = static_cast<U>(static_cast<std::make_unsigned_t<T>>(*to)) & ~(width << topos);
    *to = static_cast<T>(kept | field << topos);
}

} // namespace

} // namespace rzv::intrinsic

using rzv::intrinsic::move_bits;

extern "C" {

RZV_CDECL void f_mvbit1(const std::int8_t *from, const std::int32_t *frompos, const std::int32_t *len,
                        std::int8_t *to, const std::int32_t *topos)
{
    move_bits(from, *frompos, *len, to, *topos);
}

RZV_CDECL void f_mvbit2(const std::int16_t *from, const std::int32_t *frompos, const std::int32_t *len,
                        std::int16_t *to, const std::int32_t *topos)
{
    move_bits(from, *frompos, *len, to, *topos);
}

RZV_CDECL void f_mvbit(const std::int32_t *from, const std::int32_t *frompos, const std::int32_t *len,
                       std::int32_t *to, const std::int32_t *topos)
{
    move_bits(from, *frompos, *len, to, *topos);
}

RZV_CDECL void f_mvbitj(const std::int64_t *from, const std::int32_t *frompos, const std::int32_t *len,
                        std::int64_t *to, const std::int32_t *topos)
{
    move_bits(from, *frompos, *len, to, *topos);
}

} // extern "C"
