// The blank-padded CHARACTER moves that compiled code calls (f_cmove for
// CHARACTER data, f_scmov for data moved like other data): a shorter source
// is copied and the rest of the destination filled with blanks; a longer one
// is cut to the destination's length. The copy runs from the first byte to
// the last; a negative length counts as 0. f_ccomp compares two texts as if
// the shorter were blank-padded.
#include "intrinsic_lib.h"

namespace {

void padded_move(char *destination, const char *source, std::int32_t destination_length,
                 std::int32_t source_length)
{
    if (destination_length <= 0)
        return;
    std::int32_t n = source_length < 0 ? 0 : source_length;
    if (n > destination_length)
        n = destination_length;
    std::int32_t i = 0;
    for (; i < n; ++i)
        destination[i] = source[i];
    for (; i < destination_length; ++i)
        destination[i] = ' ';
}

} // namespace

extern "C" {

RZV_CDECL void f_cmove(char *destination, const char *source, std::int32_t destination_length,
                       std::int32_t source_length)
{
    padded_move(destination, source, destination_length, source_length);
}

RZV_CDECL void f_scmov(char *destination, const char *source, std::int32_t destination_length,
                       std::int32_t source_length)
{
    padded_move(destination, source, destination_length, source_length);
}

RZV_CDECL std::int32_t f_ccomp(const char *a, const char *b, std::int32_t a_length, std::int32_t b_length)
{
    return rzv::intrinsic::padded_compare(a, b, a_length, b_length, [](unsigned char c) { return c; });
}

} // extern "C"
