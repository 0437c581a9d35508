// DATE_AND_TIME, CPU_TIME and SYSTEM_CLOCK.
#include "subroutines.h"
#include "time_platform.h"

#include <climits>
#include <cstring>

namespace rzv::intrinsic {

namespace {

// Digits of v, n of them, zero-filled.
void digits(char *out, std::int32_t v, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// Stores the n characters of text into a CHARACTER argument, blank-filling
// a longer one; a shorter one reports 1302 and takes what fits.
void store_text(const CharacterArgument *a, const char *text, std::int32_t n, const char *name)
{
    if ((a->length < 0 ? 0 : a->length) < n)
        report(1302, name, nullptr);
    f_cmove(a->data, text, a->length, n);
}

void store_integer(void *p, std::uint8_t type, std::int64_t v)
{
    if (type == t_int8) {
        std::memcpy(p, &v, 8);
    } else {
        const auto w = static_cast<std::int32_t>(v);
        std::memcpy(p, &w, 4);
    }
}

void store_clock(void **block, bool wide)
{
    clock::LocalTime t{};
    if (block[0])
        clock::local_time(&t);
    const std::int64_t values[3] = {
        t.hour * 3600000LL + t.minute * 60000LL + t.second * 1000LL + t.millisecond, 1000, 86399999};
    for (int i = 0; i < 3; ++i)
        if (block[i])
            store_integer(block[i], wide ? t_int8 : t_int4, values[i]);
}

} // namespace

} // namespace rzv::intrinsic

using namespace rzv::intrinsic;

extern "C" {

RZV_CDECL void f_datim(void **block)
{
    clock::LocalTime t{};
    clock::local_time(&t);
    const auto *date = static_cast<const CharacterArgument *>(block[0]);
    const auto *time = static_cast<const CharacterArgument *>(block[1]);
    const auto *zone = static_cast<const CharacterArgument *>(block[2]);
    const auto *values = static_cast<const ArrayArgumentRecord *>(block[3]);
    if (date && date->data) {
        char text[8];
        digits(text, t.year, 4);
        digits(text + 4, t.month, 2);
        digits(text + 6, t.day, 2);
        store_text(date, text, 8, "DATE");
    }
    if (time && time->data) {
        char text[10];
        digits(text, t.hour, 2);
        digits(text + 2, t.minute, 2);
        digits(text + 4, t.second, 2);
        text[6] = '.';
        digits(text + 7, t.millisecond, 3);
        store_text(time, text, 10, "TIME");
    }
    std::int32_t d = 0;
    const bool known = clock::zone_difference(&d);
    if (zone && zone->data) {
        if (!known) {
            f_cmove(zone->data, "", zone->length, 0);
        } else {
            const std::int32_t m = d < 0 ? -d : d;
            char text[5];
            text[0] = d >= 0 ? '+' : '-';
            digits(text + 1, m / 60 * 100 + m % 60, 4);
            store_text(zone, text, 5, "ZONE");
        }
    }
    if (values && values->data_address) {
        const std::uint8_t type = values->type_code;
        const std::int64_t unknown = type == t_int8 ? INT64_MIN : INT32_MIN;
        const std::int64_t v[8] = {t.year, t.month, t.day, known ? d : unknown,
                                   t.hour, t.minute, t.second, t.millisecond};
        std::int32_t n = extent(*values, 0);
        if (n < 8)
            report(1303, nullptr, nullptr);
        else
            n = 8;
        const std::int32_t stride = *values->dims[0].stride_cell;
        auto *p = static_cast<char *>(values->data_address);
        for (std::int32_t i = 0; i < n; ++i)
            store_integer(p + static_cast<std::ptrdiff_t>(i) * stride, type, v[i]);
    }
}

RZV_CDECL void f_cputm(CpuTimeArgument *argument)
{
    rzv::ensure_started();
    long double t = -1.0L;
    std::uint64_t user = 0, kernel = 0;
    std::int64_t counter = 0;
    if (rzv_lca.os_platform == 2 && clock::process_times(&user, &kernel)) {
        t = (static_cast<long double>(user) + static_cast<long double>(kernel)) * 1e-7L;
    } else if (clock::performance_counter(&counter) && rzv_lca.perf_frequency != 0.0 &&
               rzv_lca.perf_count_start != 0.0) {
        t = (static_cast<long double>(counter) - rzv_lca.perf_count_start) / rzv_lca.perf_frequency;
    }
    switch (argument->type_code) {
    case t_real4: {
        const auto v = static_cast<float>(t);
        std::memcpy(argument->time, &v, 4);
        break;
    }
    case t_real8: {
        const auto v = static_cast<double>(t);
        std::memcpy(argument->time, &v, 8);
        break;
    }
    case t_real16:
        quad_from_double(static_cast<double>(t), argument->time);
        break;
    default:
        break;
    }
}

RZV_CDECL void f_syscl(void **block)
{
    store_clock(block, false);
}

RZV_CDECL void f_sysclj(void **block)
{
    store_clock(block, true);
}

} // extern "C"
