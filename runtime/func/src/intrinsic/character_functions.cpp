// The character intrinsic procedures: ADJUSTL, ADJUSTR, INDEX, SCAN,
// VERIFY, LEN, LEN_TRIM, TRIM, REPEAT, the ASCII comparisons LGE, LGT, LLE
// and LLT, CHAR and ICHAR, and zc_charnb. A character argument is its
// address; its length comes by value after the other arguments. A negative
// length counts as 0.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

constexpr unsigned char blank = ' ';
constexpr unsigned char outside_ascii = 26;  // what an uncorrected non-ASCII byte compares as

inline std::int32_t clamp(std::int32_t n)
{
    return n < 0 ? 0 : n;
}

inline std::int32_t trimmed_length(const char *s, std::int32_t n)
{
    n = clamp(n);
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) == blank)
        --n;
    return n;
}

bool occurs_in(unsigned char c, const char *set, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(set[i]) == c)
            return true;
    return false;
}

std::int32_t index_of(const char *s, const char *sub, std::int32_t ls, std::int32_t lsub, bool back)
{
    ls = clamp(ls);
    lsub = clamp(lsub);
    if (lsub == 0)
        return back ? ls + 1 : 1;
    const std::int32_t last = ls - lsub + 1;
    if (last < 1)
        return 0;
    if (!back) {
        for (std::int32_t p = 1; p <= last; ++p)
            if (std::memcmp(s + p - 1, sub, static_cast<std::size_t>(lsub)) == 0)
                return p;
        return 0;
    }
    for (std::int32_t p = last; p >= 1; --p) {
        std::int32_t i = lsub - 1;
        while (i >= 0 && s[p - 1 + i] == sub[i])
            --i;
        if (i < 0)
            return p;
    }
    return 0;
}

// SCAN (want true: the first byte in SET) and VERIFY (the first not in it).
std::int32_t search(const char *s, const char *set, std::int32_t ls, std::int32_t lset, bool back, bool want)
{
    ls = clamp(ls);
    lset = clamp(lset);
    if (ls == 0)
        return 0;
    if (lset == 0)
        return want ? 0 : (back ? ls : 1);
    if (!back) {
        for (std::int32_t i = 0; i < ls; ++i)
            if (occurs_in(static_cast<unsigned char>(s[i]), set, lset) == want)
                return i + 1;
    } else {
        for (std::int32_t i = ls - 1; i >= 0; --i)
            if (occurs_in(static_cast<unsigned char>(s[i]), set, lset) == want)
                return i + 1;
    }
    return 0;
}

// BACK as value, present flag and type code; an unknown type code counts
// as true.
bool back_of(const void *value, const std::int32_t *present, const std::uint8_t *type)
{
    if (!value || !present || *present == 0)
        return false;
    const std::uint8_t code = type ? *type : std::uint8_t{t_logical4};
    if (!is_logical(code))
        return true;
    return logical_true(value, code);
}

bool back_of(const std::int32_t *value)
{
    return value && *value != 0;
}

// A byte of an ASCII comparison: above 127 it is reported (message 256
// with the first three bytes of the name) and replaced by the byte the
// monitor corrected, else by 26.
unsigned char ascii_byte(unsigned char c, const char *name)
{
    for (int round = 0; c > 127; ++round) {
        unsigned char copy = outside_ascii;
        if (round >= max_retries)
            return outside_ascii;
        rzv::ErrorParameterBlock &b = rzv_lca.epb;
        b.ep_data[0] = &copy;
        rzv::start_error_report(b, 256);
        b.ep_insert_count = 1;
        b.ep_inserts[0] = {name, rzv::insert_text, 3};
        rzv_lca.error_monitor(&b.ep_number);
        if (b.ep_result == 0)
            return outside_ascii;
        c = copy;
    }
    return c;
}

enum class Lexical { ge, gt, le, lt };

const char *lexical_name(Lexical op)
{
    switch (op) {
    case Lexical::ge: return "LGE    ";
    case Lexical::gt: return "LGT    ";
    case Lexical::le: return "LLE    ";
    default: return "LLT    ";
    }
}

bool lexical(Lexical op, const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    const std::int32_t d = rzv_fasc(a, b, la, lb, lexical_name(op));
    switch (op) {
    case Lexical::ge: return d >= 0;
    case Lexical::gt: return d > 0;
    case Lexical::le: return d <= 0;
    default: return d < 0;
    }
}

// The words of a TRIM, zc_charnb or REPEAT record.
struct StringRecord {
    char *result;
    std::int32_t *length_cell;  // TRIM and zc_charnb
    const char *source;
    const void *fourth;         // TRIM: the source length; REPEAT: NCOPIES's address
    std::int32_t repeat_length; // REPEAT: the source length
};

StringRecord record_of(void **block, bool repeat)
{
    StringRecord r{};
    r.result = static_cast<char *>(block[0]);
    r.source = static_cast<const char *>(block[2]);
    if (repeat) {
        r.fourth = block[3];
        r.repeat_length = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(block[4]));
    } else {
        r.length_cell = static_cast<std::int32_t *>(block[1]);
        r.fourth = block[3];
    }
    return r;
}

void trim_into(void **block, std::int32_t at_least)
{
    StringRecord r = record_of(block, false);
    const auto length = clamp(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(r.fourth)));
    std::int32_t n = trimmed_length(r.source, length);
    if (n < at_least && length > 0)
        n = at_least;
    if (n > 0)
        std::memmove(r.result, r.source, static_cast<std::size_t>(n));
    *r.length_cell = n;
}

} // namespace

extern "C" {

RZV_CDECL void f_ajstl(char *result, std::int32_t result_length, const char *s, std::int32_t length)
{
    result_length = clamp(result_length);
    length = clamp(length);
    std::int32_t n = 0;
    while (n < length && static_cast<unsigned char>(s[n]) == blank)
        ++n;
    if (n == length)
        n = 0;
    // Forward: each byte is read at or after where it is written.
    f_cmove(result, s + n, result_length, length - n);
}

RZV_CDECL void f_ajstr(char *result, std::int32_t result_length, const char *s, std::int32_t length)
{
    result_length = clamp(result_length);
    length = clamp(length);
    std::int32_t m = length - trimmed_length(s, length);
    if (m == length)
        m = 0;
    // Backward: each byte is read at or before where it is written.
    const std::int32_t shown = result_length < length ? result_length : length;
    for (std::int32_t i = result_length - 1; i >= shown; --i)
        result[i] = ' ';
    for (std::int32_t i = shown - 1; i >= 0; --i)
        result[i] = i < m ? ' ' : s[i - m];
}

RZV_CDECL std::int32_t f_index(const char *s, const char *sub, std::int32_t ls, std::int32_t lsub)
{
    return index_of(s, sub, ls, lsub, false);
}

RZV_CDECL std::int64_t f_indexj(const char *s, const char *sub, std::int32_t ls, std::int32_t lsub)
{
    return index_of(s, sub, ls, lsub, false);
}

RZV_CDECL std::int32_t f_indexa(const char *s, const char *sub, const std::int32_t *back, std::int32_t ls,
                                std::int32_t lsub)
{
    return index_of(s, sub, ls, lsub, back_of(back));
}

RZV_CDECL std::int64_t f_indxaj(const char *s, const char *sub, const std::int32_t *back, std::int32_t ls,
                                std::int32_t lsub)
{
    return index_of(s, sub, ls, lsub, back_of(back));
}

RZV_CDECL std::int32_t f_indexo(const char *s, const char *sub, const void *back, const std::int32_t *present,
                                const std::uint8_t *type, std::int32_t ls, std::int32_t lsub)
{
    return index_of(s, sub, ls, lsub, back_of(back, present, type));
}

RZV_CDECL std::int64_t f_indxoj(const char *s, const char *sub, const void *back, const std::int32_t *present,
                                const std::uint8_t *type, std::int32_t ls, std::int32_t lsub)
{
    return index_of(s, sub, ls, lsub, back_of(back, present, type));
}

RZV_CDECL std::int32_t f_scan(const char *s, const char *set, const void *back, const std::int32_t *present,
                              const std::uint8_t *type, std::int32_t ls, std::int32_t lset)
{
    return search(s, set, ls, lset, back_of(back, present, type), true);
}

RZV_CDECL std::int64_t f_scanj(const char *s, const char *set, const void *back, const std::int32_t *present,
                               const std::uint8_t *type, std::int32_t ls, std::int32_t lset)
{
    return search(s, set, ls, lset, back_of(back, present, type), true);
}

RZV_CDECL std::int32_t f_verfy(const char *s, const char *set, const void *back, const std::int32_t *present,
                               const std::uint8_t *type, std::int32_t ls, std::int32_t lset)
{
    return search(s, set, ls, lset, back_of(back, present, type), false);
}

RZV_CDECL std::int64_t f_verfyj(const char *s, const char *set, const void *back, const std::int32_t *present,
                                const std::uint8_t *type, std::int32_t ls, std::int32_t lset)
{
    return search(s, set, ls, lset, back_of(back, present, type), false);
}

RZV_CDECL std::int32_t f_lena(const char *, std::int32_t length)
{
    return length;
}

RZV_CDECL std::int64_t f_lenaj(const char *, std::int32_t length)
{
    return length;
}

RZV_CDECL std::int32_t f_lntrm(const char *s, std::int32_t length)
{
    return trimmed_length(s, length);
}

RZV_CDECL std::int64_t f_lntrmj(const char *s, std::int32_t length)
{
    return trimmed_length(s, length);
}

RZV_CDECL void f_trim(void **block)
{
    trim_into(block, 0);
}

RZV_CDECL void zc_charnb(void **block)
{
    trim_into(block, 1);
}

RZV_CDECL void f_rpeat(void **block)
{
    StringRecord r = record_of(block, true);
    const std::int32_t copies = *static_cast<const std::int32_t *>(r.fourth);
    if (copies < 0) {
        report(1392, nullptr, nullptr);
        return;
    }
    const std::int32_t length = clamp(r.repeat_length);
    // The result length LEN * NCOPIES wraps past 32 bits.
    const std::int64_t bytes = static_cast<std::int64_t>(length) * copies;
    if (bytes != static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(block[1]))) {
        report_shortage(static_cast<std::uint64_t>(bytes));
        return;
    }
    char *out = r.result;
    for (std::int32_t k = 0; k < copies && length > 0; ++k, out += length)
        std::memcpy(out, r.source, static_cast<std::size_t>(length));
}

RZV_CDECL std::int32_t rzv_fasc(const char *a, const char *b, std::int32_t la, std::int32_t lb, const char *name)
{
    return padded_compare(a, b, la, lb, [name](unsigned char c) { return ascii_byte(c, name); });
}

RZV_CDECL std::int32_t f_lgea(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::ge, a, b, la, lb);
}

RZV_CDECL std::int32_t f_lgta(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::gt, a, b, la, lb);
}

RZV_CDECL std::int32_t f_llea(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::le, a, b, la, lb);
}

RZV_CDECL std::int32_t f_llta(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::lt, a, b, la, lb);
}

RZV_CDECL std::int64_t f_lgea8(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::ge, a, b, la, lb);
}

RZV_CDECL std::int64_t f_lgta8(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::gt, a, b, la, lb);
}

RZV_CDECL std::int64_t f_llea8(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::le, a, b, la, lb);
}

RZV_CDECL std::int64_t f_llta8(const char *a, const char *b, std::int32_t la, std::int32_t lb)
{
    return lexical(Lexical::lt, a, b, la, lb);
}

RZV_CDECL void f_chara(char *result, std::int32_t result_length, const std::int32_t *i)
{
    if (result_length > 0)
        result[0] = static_cast<char>(*i & 0xff);
}

RZV_CDECL std::int32_t f_ichara(const char *c, std::int32_t)
{
    return static_cast<unsigned char>(*c);
}

RZV_CDECL std::int64_t f_jchara(const char *c, std::int32_t)
{
    return static_cast<unsigned char>(*c);
}

} // extern "C"
