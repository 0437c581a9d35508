// Formatted READ from standard input: integers and reals, blanks in a
// numeric field under BLANK=NULL, and a short record padded with blanks.
#include "rt_format.h"

using namespace rt;

static std::int32_t five = 5;

int main()
{
    std::int32_t i = 0;
    float x = 0;
    FormatText f1("(I3,F5.2)");
    {
        Statement s(read_kind | text_format, &five, f1.bytes);
        s.item(int4, 4, &i).item(real4, 4, &x);
        rzv_isfm(s.bytes);
    }
    printf("%d %.2f\n", static_cast<int>(i), static_cast<double>(x));
    static const std::uint8_t i5[] = {1, 6, 5, 4};
    std::int32_t j = 0;
    {
        Statement s(read_kind, &five, i5);
        s.item(int4, 4, &j);
        rzv_isfm(s.bytes);
    }
    printf("%d\n", static_cast<int>(j));
    static char text[10];
    FormatText f3("(A10)");
    {
        Statement s(read_kind | text_format, &five, f3.bytes);
        s.item(character, 10, text);
        rzv_isfm(s.bytes);
    }
    show("", text, 10);
    std::int32_t p = 0, q = 0;
    FormatText f4("(T4,I2,TL4,I1)");
    {
        Statement s(read_kind | text_format, &five, f4.bytes);
        s.item(int4, 4, &p).item(int4, 4, &q);
        rzv_isfm(s.bytes);
    }
    printf("%d %d\n", static_cast<int>(p), static_cast<int>(q));
    flush();
    rzv_xend();
}
