// Shared rules of the service routines.
#include "services.h"

#include <cstring>

namespace rzv {

void store_text(char *target, std::int32_t length, const char *text, std::size_t size)
{
    if (!target || length <= 0)
        return;
    std::size_t n = size < static_cast<std::size_t>(length) ? size : static_cast<std::size_t>(length);
    std::memcpy(target, text, n);
    std::memset(target + n, ' ', static_cast<std::size_t>(length) - n);
}

char *system_name(const char *name, std::int32_t length, bool strip)
{
    if (length < 0)
        length = 0;
    auto *copy = static_cast<char *>(get_storage(length + 1));
    if (!copy)
        return nullptr;
    std::int32_t n = length;
    if (strip)
        while (n > 0 && name[n - 1] == ' ')
            --n;
    if (n > 0)
        std::memcpy(copy, name, static_cast<std::size_t>(n));
    copy[n] = '\0';
    return copy;
}

void report_service_message(std::int32_t number, std::initializer_list<ErrorInsert> inserts)
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    for (const ErrorInsert &i : inserts)
        if (b.ep_insert_count < 5)
            b.ep_inserts[b.ep_insert_count++] = i;
    rzv_lca.error_monitor(&b.ep_number);
}

} // namespace rzv
