// Common frame of the array intrinsics: element lengths, LOGICAL truth,
// argument-error reports.
#include "intrinsic_lib.h"

namespace rzv::intrinsic {

namespace {

const std::uint8_t lengths[27] = {
    0, 1, 2, 4, 8, 0, 0, 0, 0, 4, 8, 16, 8, 16, 32, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 2, 8,
};

} // namespace

std::uint32_t element_length_of(std::uint8_t code)
{
    return code < sizeof lengths ? lengths[code] : 0;
}

std::uint32_t element_length_of(const ArrayArgumentRecord &r)
{
    if (r.type_code == t_character || r.type_code == t_derived)
        return r.element_length;
    return element_length_of(r.type_code);
}

bool logical_true(const void *p, std::uint8_t code)
{
    switch (code) {
    case t_logical1:
        return *static_cast<const std::uint8_t *>(p) != 0;
    case t_logical2: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v != 0;
    }
    case t_logical4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v != 0;
    }
    case t_logical8: {
        std::uint32_t v[2];
        std::memcpy(v, p, 8);
        return (v[0] | v[1]) != 0;
    }
    default:
        return false;
    }
}

void report(std::int32_t number, const char *insert1, const char *insert2, const char *insert3)
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number);
    const char *inserts[3] = {insert1, insert1 ? insert2 : nullptr, insert1 && insert2 ? insert3 : nullptr};
    int count = 0;
    for (const char *text : inserts) {
        if (!text)
            break;
        b.ep_inserts[count++] = {text, insert_text, static_cast<std::uint16_t>(std::strlen(text))};
    }
    if (count)
        b.ep_insert_count = count;
    rzv_lca.error_monitor(&b.ep_number);
}

void report_shortage(std::uint64_t required)
{
    static char used[9] = "00000000", wanted[9];
    std::uint64_t kb = (required + 1023) / 1024;
    if (kb > 99999999)
        kb = 99999999;
    for (int k = 7; k >= 0; --k, kb /= 10)
        wanted[k] = static_cast<char>('0' + kb % 10);
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 912, origin_dynamic_area);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 2;
    b.ep_inserts[0] = {used, insert_text, 8};
    b.ep_inserts[1] = {wanted, insert_text, 8};
    rzv_lca.error_monitor(&b.ep_number);
}

void empty_result(const ArrayArgumentRecord &result)
{
    if (!result.array_flag)
        return;
    int rank = result.rank;
    if (rank > max_rank)
        rank = max_rank;
    for (int i = 0; i < rank; ++i) {
        *result.dims[i].stride_cell = 0;
        *result.dims[i].extent_cell = 0;
    }
}

} // namespace rzv::intrinsic
