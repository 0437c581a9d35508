// Bit, conversion, search, sort and storage service routines.
#include "services.h"
#include "work_area.h"

#include <cstring>

namespace {

using namespace rzv;

// The word and bit a bit number selects: under option Li the INTEGER(8)
// number 0-63 of an INTEGER(8) word, else 0-31 of a four-byte word; null
// for any other number.
std::uint32_t *selected_bit(const std::int32_t *ibit, std::int32_t *word, std::uint32_t *mask)
{
    auto *w = reinterpret_cast<std::uint32_t *>(word);
    if (rzv_lca.opt_Li) {
        std::uint32_t low = static_cast<std::uint32_t>(ibit[0]);
        if (ibit[1] != 0 || low > 63)
            return nullptr;
        *mask = 1u << (low & 31);
        return low < 32 ? w : w + 1;
    }
    if (*ibit < 0 || *ibit > 31)
        return nullptr;
    *mask = 1u << *ibit;
    return w;
}

void swap_elements(char *a, char *b, char *work, std::size_t size)
{
    if (a == b)
        return;
    std::memcpy(work, a, size);
    std::memcpy(a, b, size);
    std::memcpy(b, work, size);
}

using Comparator = std::int32_t(RZV_CDECL *)(const void *, const void *);

// The sort of qsort_: the middle element as pivot in front, the elements
// the comparator finds below it moved before it; the part in front sorted
// recursively, the part behind by looping. The comparator's result is taken
// as INTEGER(2): its low 16 bits, whatever the upper half of EAX holds.
void rzv_sqsr(char *base, std::int32_t m, std::size_t size, Comparator compar, char *work)
{
    while (m > 1) {
        swap_elements(base, base + static_cast<std::size_t>(m / 2) * size, work, size);
        std::int32_t g = 0;
        for (std::int32_t k = 1; k < m; ++k) {
            char *element = base + static_cast<std::size_t>(k) * size;
            if (static_cast<std::int16_t>(compar(element, base)) < 0) {
                swap_elements(element, base + static_cast<std::size_t>(g + 1) * size, work, size);
                ++g;
            }
        }
        swap_elements(base, base + static_cast<std::size_t>(g) * size, work, size);
        rzv_sqsr(base, g, size, compar, work);
        base += static_cast<std::size_t>(g + 1) * size;
        m -= g + 1;
    }
}

} // namespace

extern "C" {

RZV_CDECL void bic_(const std::int32_t *ibit, std::int32_t *word)
{
    ensure_started();
    std::uint32_t mask;
    if (std::uint32_t *w = selected_bit(ibit, word, &mask))
        *w &= ~mask;
}

RZV_CDECL void bis_(const std::int32_t *ibit, std::int32_t *word)
{
    ensure_started();
    std::uint32_t mask;
    if (std::uint32_t *w = selected_bit(ibit, word, &mask))
        *w |= mask;
}

RZV_CDECL std::int32_t bit_(const std::int32_t *ibit, std::int32_t *word)
{
    ensure_started();
    std::uint32_t mask;
    std::uint32_t *w = selected_bit(ibit, word, &mask);
    return w && (*w & mask) ? 1 : 0;
}

RZV_CDECL void setbit_(const std::int32_t *ibit, std::int32_t *word, const std::int32_t *value)
{
    if (*ibit < 0 || *ibit > 31)
        return;
    auto *w = reinterpret_cast<std::uint32_t *>(word);
    std::uint32_t mask = 1u << *ibit;
    *w = *value ? *w | mask : *w & ~mask;
}

RZV_CDECL std::int32_t long_(const std::int16_t *i)
{
    ensure_started();
    return *i;
}

RZV_CDECL std::int16_t short_(const std::int32_t *i)
{
    ensure_started();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(*i)));
}

// IBM System/370 floating point to IEEE (mtoie_) and back (ietom_): one
// value of four (kind 0) or eight (kind 1) bytes; ierr receives the
// conversion's result (0, 4 or 8), or 12 for another kind.
RZV_CDECL void mtoie_(const void *src, void *dst, const std::int32_t *kind, std::int32_t *ierr)
{
    ensure_started();
    if (*kind != 0 && *kind != 1) {
        store_integer(ierr, 12);
        return;
    }
    ConversionDescriptor d{src, dst, *kind == 0 ? 4 : 8, 1};
    store_integer(ierr, rzv_iffi(&d, 1));
}

RZV_CDECL void ietom_(const void *src, void *dst, const std::int32_t *kind, std::int32_t *ierr)
{
    ensure_started();
    if (*kind != 0 && *kind != 1) {
        store_integer(ierr, 12);
        return;
    }
    ConversionDescriptor d{src, dst, *kind == 0 ? 4 : 8, 1};
    store_integer(ierr, rzv_iffo(&d, 1));
}

RZV_CDECL void ibtod_(char *dst, const std::int32_t *i)
{
    ensure_started();
    if (!rzv_lca.opt_Li) {
        std::memset(dst, ' ', 4);
        std::uint32_t v = *i == INT32_MIN ? 3648u : static_cast<std::uint32_t>(*i < 0 ? -*i : *i);
        std::int32_t k = 0;
        do {
            dst[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0 && k < 4);
        return;
    }
    std::int64_t value;
    std::memcpy(&value, i, sizeof value);
    std::uint64_t v = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::memset(dst, ' ', 8);
    char fill = ' ';
    if (v >= (std::uint64_t{1} << 31)) {
        v %= 10000;
        fill = '0';
    }
    std::memset(dst, fill, 8);
    for (std::int32_t k = 7; k >= 0 && v != 0; --k) {
        dst[k] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

RZV_CDECL std::int32_t inmax_()
{
    ensure_started();
    return 2147483647;
}

RZV_CDECL void ivalue_(void *dst, const std::int32_t *n, const void *value)
{
    ensure_started();
    std::size_t size = rzv_lca.opt_Li ? 8 : 4;
    auto *out = static_cast<char *>(dst);
    for (std::int32_t k = 0; k < *n; ++k)
        std::memcpy(out + static_cast<std::size_t>(k) * size, value, size);
}

RZV_CDECL std::int32_t lnblnk_(const char *string, std::int32_t length)
{
    ensure_started();
    while (length > 0 && string[length - 1] == ' ')
        --length;
    return length > 0 ? length : 0;
}

RZV_CDECL std::int32_t rindex_(const char *string, const char *substring, std::int32_t length,
                               std::int32_t sub_length)
{
    ensure_started();
    if (sub_length <= 0)
        return (length > 0 ? length : 0) + 1;
    for (std::int32_t p = length - sub_length; p >= 0; --p)
        if (std::memcmp(string + p, substring, static_cast<std::size_t>(sub_length)) == 0)
            return p + 1;
    return 0;
}

RZV_CDECL void qsort_(void *array, const std::int32_t *n, const std::int32_t *size, Comparator compar)
{
    ensure_started();
    if (*n <= 1 || *size <= 0)
        return;
    auto *work = static_cast<char *>(get_storage(*size));
    if (!work)
        return;
    rzv_sqsr(static_cast<char *>(array), *n, static_cast<std::size_t>(*size), compar, work);
    free_storage(work);
}

RZV_CDECL std::int32_t malloc_(const std::int32_t *size)
{
    ensure_started();
    if (*size <= 0)
        return 0;
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(get_storage(*size, storage_quiet)));
}

RZV_CDECL void free_(const std::int32_t *address)
{
    ensure_started();
    free_storage(reinterpret_cast<void *>(static_cast<std::intptr_t>(*address)));
}

RZV_CDECL void prnset_(const std::int32_t *n)
{
    ensure_started();
    std::int32_t v = n[0];
    bool negative = v < 0, above = v > 15;
    if (rzv_lca.opt_Li) {
        negative = n[1] < 0;
        above = !negative && (n[1] != 0 || static_cast<std::uint32_t>(n[0]) > 15);
    }
    if (!negative && !above) {
        rzv_lca.xpr_word = static_cast<std::int32_t>(0xffffffffu << v);
        return;
    }
    report_service_message(304, {ErrorInsert{n, static_cast<std::uint16_t>(rzv_lca.opt_Li ? insert_int8 : insert_int4),
                                             static_cast<std::uint16_t>(rzv_lca.opt_Li ? 8 : 4)}});
    rzv_lca.xpr_word = negative ? -1 : static_cast<std::int32_t>(0xffffffffu << 15);
}

} // extern "C"
