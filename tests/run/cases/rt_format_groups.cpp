// Groups, repeat counts, slash, reversion and colon: byte code and text.
#include "rt_format.h"

using namespace rt;

static std::int32_t six = 6;
static std::int32_t values[4] = {1, 2, 3, 4};

static void write(const void *format, bool text, std::int32_t items)
{
    Statement s(write_kind | (text ? text_format : 0), &six, format);
    for (std::int32_t i = 0; i < items; ++i)
        s.item(int4, 4, values + i);
    rzv_isfm(s.bytes);
}

int main()
{
    FormatText slash("(I2/I2)");
    write(slash.bytes, true, 2);
    static const std::uint8_t group[] = {1, 60, 0, 2, 6, 2, 32, 0, 1, '-', 3, 4};
    write(group, false, 2);
    static const std::uint8_t plain[] = {1, 6, 3, 4};
    write(plain, false, 3);
    static const std::uint8_t nested[] = {1, 6, 2, 2, 1, 6, 3, 3, 4};
    write(nested, false, 4);
    FormatText nested_text("(I2,(I3))");
    write(nested_text.bytes, true, 4);
    FormatText colon("(I2,:,'x')");
    write(colon.bytes, true, 1);
    FormatText no_colon("(I2,'x')");
    write(no_colon.bytes, true, 1);
    FormatText twice("(2(I1,'.'),'|')");
    write(twice.bytes, true, 4);
    FormatText repeat("(2I3)");
    write(repeat.bytes, true, 3);
    rzv_xend();
}
