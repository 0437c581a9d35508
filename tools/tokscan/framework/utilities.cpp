#include "tools/tokscan/framework/utilities.h"

#include <cstring>

namespace rzq::tokscan {

int lookup_value_pair(PairTable &table, int column, std::int32_t *first, std::int32_t *second)
{
    const std::int32_t *keys = column ? table.column1 : table.column0;
    const std::int32_t *values = column ? table.column0 : table.column1;
    std::int32_t key = column ? *second : *first;
    std::int32_t *result = column ? first : second;
    std::int32_t start = table.cursor < 0 || table.cursor > table.count ? 0 : table.cursor;
    auto hit = [&](std::int32_t i) {
        table.cursor = i + 1;
        *result = values[i];
        return 0;
    };
    for (std::int32_t i = start; i < table.count; ++i)
        if (keys[i] == key)
            return hit(i);
    for (std::int32_t i = 0; i < start; ++i)
        if (keys[i] == key)
            return hit(i);
    table.cursor = 0;
    *result = -999;
    return 1;
}

void append_text(char *destination, const char *source)
{
    std::memmove(destination + std::strlen(destination), source, std::strlen(source) + 1);
}

namespace {
constexpr std::int32_t kFirst0[] = {2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::int32_t kFirst1[] = {56, 53, 41, 43, 42, 59, 56, 43};
constexpr std::int32_t kSecond0[] = {2, 3, 4};
constexpr std::int32_t kSecond1[] = {47, 58, 46};
constexpr std::int32_t kThird0[] = {2, 3, 4};
constexpr std::int32_t kThird1[] = {52, 58, 53};
PairTable g_first{8, 0, kFirst0, kFirst1};
PairTable g_second{3, 0, kSecond0, kSecond1};
PairTable g_third{3, 0, kThird0, kThird1};
}  // namespace

PairTable &first_pair_table() { return g_first; }
PairTable &second_pair_table() { return g_second; }
PairTable &third_pair_table() { return g_third; }

}  // namespace rzq::tokscan
