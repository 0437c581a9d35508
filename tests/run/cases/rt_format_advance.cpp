// Nonadvancing WRITE and READ: a record built by two statements, a record
// shorter than the field (end of record with SIZE=), then the next record.
#include "rt_format.h"

using namespace rt;

static std::int32_t five = 5, six = 6;

int main()
{
    static const std::uint8_t a3[] = {1, 59, 0, 3, 4};
    static const std::uint8_t a2[] = {1, 59, 0, 2, 4};
    {
        Statement s(write_kind, &six, a3);
        s.advance("NO").item(character, 3, "abc");
        rzv_isfm(s.bytes);
    }
    {
        Statement s(write_kind, &six, a2);
        s.item(character, 2, "de");
        rzv_isfm(s.bytes);
    }
    static char text[10];
    std::int32_t size = -1, iostat = -99;
    FormatText a10("(A10)");
    {
        Statement s(read_kind | text_format, &five, a10.bytes, &iostat);
        s.advance("no", &size).item(character, 10, text);
        rzv_isfm(s.bytes);
    }
    flush();
    printf("iostat %d size %d\n", static_cast<int>(iostat), static_cast<int>(size));
    show("text", text, 10);
    std::int32_t i = 0;
    FormatText i3("(I3)");
    {
        Statement s(read_kind | text_format, &five, i3.bytes);
        s.item(int4, 4, &i);
        rzv_isfm(s.bytes);
    }
    printf("%d\n", static_cast<int>(i));
    flush();
    rzv_xend();
}
