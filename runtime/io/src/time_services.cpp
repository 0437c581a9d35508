// Calendar, date, time-of-day, processor-time and interval service
// routines.
#include "calendar.h"
#include "services.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

namespace rzv {

bool is_leap_year(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

namespace {

constexpr std::int32_t month_days[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};
constexpr char day_names[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char month_names[13][4] = {"   ", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::int32_t floor_div(std::int64_t a, std::int64_t b, std::int64_t *rem)
{
    std::int64_t q = a / b, r = a % b;
    if (r < 0) {
        --q;
        r += b;
    }
    *rem = r;
    return static_cast<std::int32_t>(q);
}

std::int32_t wrap32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

} // namespace

std::int32_t days_since_1970(std::int32_t year, std::int32_t month, std::int32_t day)
{
    std::int32_t days = 0;
    for (std::int32_t y = 1970; y < year; ++y)
        days += is_leap_year(y) ? 366 : 365;
    for (std::int32_t y = year; y < 1970; ++y)
        days -= is_leap_year(y) ? 366 : 365;
    const std::int32_t *m = month_days[is_leap_year(year)];
    for (std::int32_t i = 0; i + 1 < month && i < 12; ++i)
        days += m[i];
    return days + day - 1;
}

std::int32_t local_to_seconds(const platform::LocalTime &t)
{
    std::int64_t s = days_since_1970(t.year, t.month, t.day);
    s = ((s * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
    std::int32_t bias;
    bool daylight;
    if (platform::zone_bias(&bias, &daylight))
        s += 60 * static_cast<std::int64_t>(bias);
    return wrap32(s);
}

std::int32_t current_seconds()
{
    platform::LocalTime t;
    platform::local_time(&t);
    return local_to_seconds(t);
}

BrokenDownTime broken_down(std::int32_t seconds, std::int32_t offset, std::int32_t daylight)
{
    std::int64_t t = static_cast<std::int64_t>(seconds) + offset;
    std::int64_t in_day;
    std::int32_t days = floor_div(t, 86400, &in_day);
    BrokenDownTime b{};
    std::int64_t w;
    floor_div(static_cast<std::int64_t>(days) + 4, 7, &w);
    b.weekday = static_cast<std::int32_t>(w);
    b.hour = static_cast<std::int32_t>(in_day / 3600);
    b.minute = static_cast<std::int32_t>(in_day % 3600 / 60);
    b.second = static_cast<std::int32_t>(in_day % 60);
    std::int32_t year = 1970;
    std::int32_t r = days;
    while (r < 0) {
        --year;
        r += is_leap_year(year) ? 366 : 365;
    }
    while (r >= (is_leap_year(year) ? 366 : 365)) {
        r -= is_leap_year(year) ? 366 : 365;
        ++year;
    }
    b.year = year;
    b.year_day = r;
    const std::int32_t *m = month_days[is_leap_year(year)];
    std::int32_t month = 0;
    while (r >= m[month]) {
        r -= m[month];
        ++month;
    }
    b.month = month + 1;
    b.day = r + 1;
    b.daylight = daylight;
    return b;
}

BrokenDownTime local_broken_down(std::int32_t seconds)
{
    std::int32_t bias;
    bool daylight;
    if (!platform::zone_bias(&bias, &daylight))
        return broken_down(seconds, 0, 0);
    return broken_down(seconds, -bias * 60, daylight ? 1 : 0);
}

BrokenDownTime utc_broken_down(std::int32_t seconds)
{
    return broken_down(seconds, 0, 0);
}

void clock_text(std::int32_t seconds, char text[24])
{
    BrokenDownTime b = local_broken_down(seconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d %04d", day_names[b.weekday], month_names[b.month],
                  static_cast<int>(b.day), static_cast<int>(b.hour), static_cast<int>(b.minute),
                  static_cast<int>(b.second), static_cast<int>(b.year % 10000));
    std::memcpy(text, buffer, 24);
}

} // namespace rzv

namespace {

using namespace rzv;

// Stores the nine elements of a broken-down time as ltime_ and gmtime_ do.
void store_tarray(std::int32_t *tarray, const BrokenDownTime &b)
{
    const std::int32_t values[9] = {b.second, b.minute,  b.hour,     b.day,     b.month - 1,
                                    b.year - 1900, b.weekday, b.year_day, b.daylight};
    std::int32_t step = rzv_lca.opt_Li ? 2 : 1;
    for (std::int32_t i = 0; i < 9; ++i)
        store_integer(tarray + i * step, values[i]);
}

void store_three(std::int32_t *array, std::int32_t a, std::int32_t b, std::int32_t c)
{
    std::int32_t step = rzv_lca.opt_Li ? 2 : 1;
    store_integer(array, a);
    store_integer(array + step, b);
    store_integer(array + 2 * step, c);
}

// Message 1582 under option Ry (a two-digit year).
void report_two_digit_year(const char *name)
{
    if (rzv_lca.opt_Ry)
        report_service_message(1582, {text_insert(name)});
}

void two_digits(char *out, std::int32_t v)
{
    out[0] = static_cast<char>('0' + v / 10 % 10);
    out[1] = static_cast<char>('0' + v % 10);
}

// The user and system times in seconds; -1.0 each when unknown.
void process_seconds(double *user, double *system)
{
    std::int64_t u, s;
    if (!platform::process_times(&u, &s)) {
        *user = *system = -1.0;
        return;
    }
    *user = static_cast<double>(u) / 1.0e7;
    *system = static_cast<double>(s) / 1.0e7;
}

// A REAL(8) widened to REAL(16), the four words low first.
void store_real16(std::uint32_t *target, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint32_t sign = static_cast<std::uint32_t>(bits >> 63) << 31;
    std::int32_t exponent = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    target[0] = 0;
    target[1] = 0;
    if (exponent == 0 && fraction == 0) {
        target[2] = 0;
        target[3] = sign;
        return;
    }
    // Values of the clocks are normal numbers: the fraction moves up by 60
    // bits and the exponent is rebiased.
    std::uint32_t e = static_cast<std::uint32_t>(exponent - 1023 + 16383);
    target[1] = static_cast<std::uint32_t>(fraction << 28);
    target[2] = static_cast<std::uint32_t>(fraction >> 4);
    target[3] = sign | (e << 16) | static_cast<std::uint32_t>(fraction >> 36);
}

// clock_ and clockm_: the processor time in a unit (0 s, 1 ms, 2 us),
// stored as kind 0 INTEGER(4), 1 REAL(4), 2 REAL(8), 3 REAL(16) or 4
// INTEGER(8).
void rzv_sclc(void *result, std::int32_t unit, std::int32_t kind)
{
    if (unit < 0 || unit > 2) {
        static std::int32_t value;
        value = unit;
        report_service_message(301, {text_insert(" 2"), ErrorInsert{&value, insert_int4, 4}});
        unit = 1;
    }
    if (kind < 0 || kind > 4) {
        static std::int32_t value;
        value = kind;
        report_service_message(301, {text_insert(" 3"), ErrorInsert{&value, insert_int4, 4}});
        kind = 0;
    }
    static constexpr double divisors[3] = {1.0e7, 1.0e4, 10.0};
    static constexpr double scales[3] = {1.0, 1000.0, 1.0e6};
    double t = -1.0;
    std::int64_t user, system, counter;
    if (platform::process_times(&user, &system)) {
        t = static_cast<double>(system) / divisors[unit] + static_cast<double>(user) / divisors[unit];
    } else if (platform::performance_counter(&counter) && rzv_lca.perf_count_start != 0.0 &&
               rzv_lca.perf_frequency != 0.0) {
        t = (static_cast<double>(counter) - rzv_lca.perf_count_start) / rzv_lca.perf_frequency * scales[unit];
    }
    switch (kind) {
    case 0:
        *static_cast<std::int32_t *>(result) = static_cast<std::int32_t>(t);
        break;
    case 1:
        *static_cast<float *>(result) = static_cast<float>(t);
        break;
    case 2:
        *static_cast<double *>(result) = t;
        break;
    case 3:
        store_real16(static_cast<std::uint32_t *>(result), t);
        break;
    default: {
        std::int64_t v = static_cast<std::int64_t>(t);
        std::memcpy(result, &v, sizeof v);
        break;
    }
    }
}

} // namespace

extern "C" {

RZV_CDECL void ctime_(char *result, std::int32_t length, const std::int32_t *stime)
{
    ensure_started();
    char text[24];
    clock_text(*stime, text);
    store_text(result, length, text, sizeof text);
}

RZV_CDECL void fdate_(char *result, std::int32_t length)
{
    ensure_started();
    char text[24];
    clock_text(current_seconds(), text);
    store_text(result, length, text, sizeof text);
}

RZV_CDECL void ltime_(const std::int32_t *stime, std::int32_t *tarray)
{
    ensure_started();
    store_tarray(tarray, local_broken_down(*stime));
}

RZV_CDECL void gmtime_(const std::int32_t *stime, std::int32_t *tarray)
{
    ensure_started();
    store_tarray(tarray, utc_broken_down(*stime));
}

RZV_CDECL double rtc_()
{
    ensure_started();
    return static_cast<double>(current_seconds());
}

RZV_CDECL void date_(char *string, std::int32_t length)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    char text[8];
    std::int32_t first = t.month, second = t.day;
    char separator = '/';
    if (!rzv_lca.no_message_id) {
        first = t.year % 100;
        second = t.month;
        separator = '-';
    }
    std::int32_t third = rzv_lca.no_message_id ? t.year % 100 : t.day;
    two_digits(text, first);
    text[2] = separator;
    two_digits(text + 3, second);
    text[5] = separator;
    two_digits(text + 6, third);
    if (rzv_lca.opt_Ls) {
        std::int32_t n = length < 8 ? length : 8;
        if (n > 0)
            std::memcpy(string, text, static_cast<std::size_t>(n));
    } else {
        store_text(string, length, text, sizeof text);
    }
    report_two_digit_year("DATE");
}

RZV_CDECL void jdate_(char *result, std::int32_t length)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    std::int32_t d = days_since_1970(t.year, t.month, t.day) - days_since_1970(t.year, 1, 1) + 1;
    char text[5];
    two_digits(text, t.year % 100);
    text[2] = static_cast<char>('0' + d / 100 % 10);
    two_digits(text + 3, d % 100);
    store_text(result, length, text, sizeof text);
    report_two_digit_year("JDATE");
}

RZV_CDECL void idate_(std::int32_t *iarray)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    store_three(iarray, t.day, t.month, t.year);
}

RZV_CDECL void itime_(std::int32_t *iarray)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    store_three(iarray, t.hour, t.minute, t.second);
}

RZV_CDECL void getdat_(std::int16_t *year, std::int16_t *month, std::int16_t *day)
{
    platform::LocalTime t;
    platform::local_time(&t);
    *year = static_cast<std::int16_t>(t.year);
    *month = static_cast<std::int16_t>(t.month);
    *day = static_cast<std::int16_t>(t.day);
}

RZV_CDECL void gettim_(std::int16_t *hour, std::int16_t *minute, std::int16_t *second, std::int16_t *hundredths)
{
    platform::LocalTime t;
    platform::local_time(&t);
    *hour = static_cast<std::int16_t>(t.hour);
    *minute = static_cast<std::int16_t>(t.minute);
    *second = static_cast<std::int16_t>(t.second);
    *hundredths = static_cast<std::int16_t>(t.millisecond / 10);
}

RZV_CDECL std::int32_t setdat_(const std::int16_t *year, const std::int16_t *month, const std::int16_t *day)
{
    platform::LocalTime t;
    platform::local_time(&t);
    t.year = *year;
    t.month = *month;
    t.day = *day;
    return platform::set_local_time(t) ? 1 : 0;
}

RZV_CDECL std::int32_t settim_(const std::int16_t *hour, const std::int16_t *minute, const std::int16_t *second,
                               const std::int16_t *millisecond)
{
    platform::LocalTime t;
    platform::local_time(&t);
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
    t.millisecond = *millisecond;
    return platform::set_local_time(t) ? 1 : 0;
}

RZV_CDECL void timer_(std::int32_t *itime)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    *itime = t.millisecond / 10 + t.second * 100 + t.minute * 6000 + t.hour * 360000;
}

RZV_CDECL float secnds_(const float *x)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    double s = t.hour * 3600 + t.minute * 60 + t.second;
    s += t.millisecond / 1000.0;
    return static_cast<float>(s) - *x;
}

RZV_CDECL double timef_()
{
    ensure_started();
    static double previous = -1.0;
    platform::LocalTime t;
    platform::local_time(&t);
    double now = local_to_seconds(t) + t.millisecond / 1000.0;
    double result = previous == -1.0 ? 0.0 : now - previous;
    previous = now;
    return result;
}

RZV_CDECL std::int32_t time_(void *argument, std::int32_t length)
{
    ensure_started();
    platform::LocalTime t;
    platform::local_time(&t);
    if (rzv_lca.no_message_id) {
        static char text[11] = {' ', ' ', ':', ' ', ' ', ':', ' ', ' ', '.', ' ', ' '};
        if (!argument || length <= 0)
            return 0;
        two_digits(text, t.hour);
        two_digits(text + 3, t.minute);
        two_digits(text + 6, t.second);
        two_digits(text + 9, t.millisecond / 10);
        if (length >= 12)
            store_text(static_cast<char *>(argument), length, text, sizeof text);
        else
            std::memcpy(argument, text, static_cast<std::size_t>(length));
        return 0;
    }
    if (!rzv_lca.opt_Ls)
        return current_seconds();
    store_integer(static_cast<std::int32_t *>(argument),
                  t.hour * 3600000 + t.minute * 60000 + t.second * 1000 + t.millisecond);
    return 0;
}

RZV_CDECL void sleep_(const std::int32_t *seconds)
{
    ensure_started();
    if (*seconds > 0)
        platform::sleep_milliseconds(static_cast<std::uint32_t>(*seconds) * 1000u);
}

RZV_CDECL float etime_(float *tarray)
{
    ensure_started();
    double user, system;
    process_seconds(&user, &system);
    tarray[0] = static_cast<float>(user);
    tarray[1] = static_cast<float>(system);
    if (user == -1.0)
        return -1.0f;
    return tarray[0] + tarray[1];
}

RZV_CDECL float dtime_(float *tarray)
{
    ensure_started();
    static double previous[2] = {0.0, 0.0};
    double user, system;
    process_seconds(&user, &system);
    if (user == -1.0) {
        tarray[0] = tarray[1] = -1.0f;
        return -1.0f;
    }
    float result = (static_cast<float>(user) + static_cast<float>(system)) -
                   (static_cast<float>(previous[0]) + static_cast<float>(previous[1]));
    tarray[0] = static_cast<float>(user) - static_cast<float>(previous[0]);
    tarray[1] = static_cast<float>(system) - static_cast<float>(previous[1]);
    previous[0] = user;
    previous[1] = system;
    return result;
}

RZV_CDECL float second_()
{
    ensure_started();
    double user, system;
    process_seconds(&user, &system);
    return static_cast<float>(user);
}

RZV_CDECL void clock_(void *result, const std::int32_t *unit, const std::int32_t *kind)
{
    ensure_started();
    rzv_sclc(result, *unit, *kind);
}

RZV_CDECL void clockm_(void *result)
{
    ensure_started();
    rzv_sclc(result, 1, rzv_lca.opt_Li ? 4 : 0);
}

} // extern "C"
