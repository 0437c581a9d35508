// Error control table: the initial contents by runs of numbers, expanded at
// compile time into the 18 ranges that the monitor and the service routines
// change in place.
#include "error_table.h"

#include <array>

namespace rzv {

namespace {

struct Run {
    std::int32_t first;
    std::int32_t last;
    std::uint8_t stop_limit;
    std::uint8_t print_limit;
    std::uint8_t flags;
    std::int16_t level;
};

constexpr Run runs[] = {
    {3, 4, 1, 1, 0x40, level_s},
    {5, 5, 1, 1, 0x42, level_s},
    {6, 8, 1, 1, 0x00, level_u},
    {9, 10, 10, 5, 0x42, level_e},
    {11, 15, 1, 1, 0x40, level_u},
    {16, 16, 10, 5, 0x42, level_e},
    {17, 20, 1, 1, 0x40, level_u},
    {21, 23, 1, 1, 0x42, level_s},
    {24, 25, 10, 5, 0x42, level_e},
    {26, 26, 1, 1, 0x42, level_s},
    {27, 27, 1, 1, 0x00, level_s},
    {28, 28, 1, 1, 0x42, level_s},
    {29, 31, 10, 5, 0x42, level_e},
    {32, 32, 1, 1, 0x42, level_s},
    {33, 43, 10, 5, 0x42, level_e},
    {44, 44, 0, 5, 0x42, level_w},
    {45, 53, 10, 5, 0x42, level_e},
    {54, 54, 0, 5, 0x42, level_w},
    {55, 65, 10, 5, 0x42, level_e},
    {66, 66, 0, 5, 0x42, level_w},
    {67, 82, 10, 5, 0x42, level_e},
    {83, 86, 0, 5, 0x42, level_w},
    {87, 90, 10, 5, 0x42, level_e},
    {91, 91, 0, 5, 0x02, level_w},
    {92, 92, 0, 5, 0x42, level_w},
    {93, 93, 0, 5, 0x02, level_w},
    {94, 94, 0, 5, 0x42, level_w},
    {95, 95, 10, 5, 0x42, level_e},
    {96, 96, 0, 0, 0x02, level_w},
    {97, 97, 0, 5, 0x42, level_w},
    {98, 98, 10, 5, 0x42, level_e},
    {99, 101, 0, 5, 0x42, level_w},
    {102, 103, 10, 5, 0x42, level_e},
    {104, 104, 0, 5, 0x42, level_w},
    {105, 107, 10, 5, 0x42, level_e},
    {108, 108, 0, 5, 0x42, level_w},
    {109, 116, 10, 5, 0x42, level_e},
    {117, 117, 0, 5, 0x42, level_w},
    {118, 118, 10, 5, 0x42, level_e},
    {119, 119, 0, 5, 0x42, level_w},
    {120, 139, 10, 5, 0x42, level_e},
    {140, 147, 0, 5, 0x42, level_w},
    {148, 149, 10, 5, 0x42, level_e},
    {150, 150, 0, 10, 0x40, level_w},
    {151, 151, 10, 5, 0x42, level_e},
    {152, 152, 0, 1, 0x42, level_w},
    {153, 154, 0, 5, 0x42, level_w},
    {155, 157, 10, 5, 0x42, level_e},
    {158, 158, 0, 5, 0x42, level_w},
    {159, 159, 0, 1, 0x42, level_w},
    {160, 161, 10, 5, 0x42, level_e},
    {162, 162, 0, 5, 0x42, level_w},
    {163, 172, 10, 5, 0x42, level_e},
    {173, 175, 0, 5, 0x4a, level_w},
    {176, 179, 10, 5, 0x42, level_e},
    {180, 181, 10, 5, 0x4a, level_e},
    {182, 183, 0, 1, 0x42, level_w},
    {184, 189, 10, 5, 0x4a, level_e},
    {190, 190, 0, 1, 0x42, level_w},
    {191, 193, 10, 5, 0x4a, level_e},
    {194, 200, 10, 5, 0x42, level_e},
    {201, 201, 1, 1, 0x40, level_s},
    {202, 255, 10, 5, 0x42, level_e},
    {256, 256, 0, 1, 0x42, level_w},
    {257, 257, 10, 5, 0x42, level_s},
    {258, 291, 10, 5, 0x42, level_e},
    {292, 292, 1, 1, 0x42, level_u},
    {293, 300, 10, 5, 0x42, level_e},
    {301, 302, 10, 5, 0x42, level_w},
    {303, 304, 0, 5, 0x42, level_w},
    {305, 305, 0, 255, 0x42, level_w},
    {306, 306, 1, 1, 0x00, level_u},
    {307, 307, 10, 5, 0x42, level_e},
    {308, 308, 1, 1, 0x42, level_s},
    {309, 310, 10, 5, 0x42, level_e},
    {311, 319, 0, 255, 0x62, level_w},
    {320, 320, 10, 5, 0x42, level_w},
    {321, 321, 0, 5, 0x42, level_w},
    {322, 322, 10, 5, 0x42, level_w},
    {323, 324, 0, 5, 0x42, level_w},
    {325, 325, 0, 255, 0x62, level_w},
    {326, 326, 0, 5, 0x42, level_w},
    {327, 327, 0, 255, 0x62, level_w},
    {328, 328, 1, 1, 0x40, level_s},
    {329, 329, 1, 1, 0x42, level_s},
    {330, 330, 0, 255, 0x62, level_w},
    {331, 350, 10, 5, 0x42, level_e},
    {1001, 1001, 1, 1, 0x42, level_s},
    {1002, 1002, 0, 5, 0x42, level_i},
    {1003, 1006, 1, 1, 0x42, level_s},
    {1016, 1016, 1, 1, 0x40, level_u},
    {1031, 1031, 1, 1, 0x42, level_s},
    {1032, 1032, 0, 5, 0x02, level_w},
    {1033, 1033, 0, 5, 0x42, level_i},
    {1034, 1034, 0, 5, 0x42, level_w},
    {1035, 1035, 1, 1, 0x40, level_u},
    {1036, 1037, 0, 5, 0x42, level_w},
    {1038, 1038, 1, 1, 0x42, level_s},
    {1039, 1039, 1, 1, 0x42, level_u},
    {1040, 1041, 1, 1, 0x42, level_s},
    {1042, 1042, 0, 5, 0x02, level_w},
    {1043, 1043, 0, 5, 0x02, level_i},
    {1044, 1045, 1, 1, 0x40, level_u},
    {1046, 1046, 0, 5, 0x42, level_w},
    {1051, 1051, 10, 5, 0x42, level_e},
    {1071, 1072, 10, 5, 0x42, level_e},
    {1111, 1113, 10, 5, 0x42, level_e},
    {1114, 1116, 0, 5, 0x42, level_w},
    {1117, 1117, 10, 5, 0x42, level_e},
    {1141, 1143, 10, 5, 0x42, level_e},
    {1144, 1145, 1, 1, 0x42, level_s},
    {1161, 1161, 1, 1, 0x42, level_s},
    {1162, 1163, 0, 5, 0x42, level_w},
    {1164, 1164, 1, 1, 0x42, level_s},
    {1181, 1181, 10, 5, 0x42, level_e},
    {1201, 1203, 0, 5, 0x4a, level_w},
    {1231, 1231, 10, 5, 0x42, level_e},
    {1301, 1301, 10, 5, 0x42, level_e},
    {1302, 1302, 0, 5, 0x42, level_w},
    {1303, 1304, 10, 5, 0x42, level_e},
    {1305, 1305, 1, 1, 0x42, level_s},
    {1351, 1370, 10, 5, 0x42, level_e},
    {1371, 1371, 0, 5, 0x42, level_w},
    {1372, 1372, 10, 5, 0x42, level_e},
    {1373, 1373, 0, 5, 0x42, level_w},
    {1374, 1392, 1, 1, 0x42, level_s},
    {1393, 1393, 10, 5, 0x42, level_e},
    {1394, 1395, 1, 1, 0x42, level_s},
    {1396, 1414, 10, 5, 0x42, level_e},
    {1415, 1415, 1, 1, 0x42, level_s},
    {1416, 1417, 10, 5, 0x42, level_e},
    {1418, 1419, 1, 1, 0x42, level_s},
    {1551, 1551, 10, 5, 0x42, level_e},
    {1561, 1561, 0, 255, 0x62, level_w},
    {1562, 1562, 0, 255, 0x62, level_i},
    {1563, 1564, 1, 1, 0x40, level_u},
    {1565, 1566, 0, 255, 0x62, level_w},
    {1567, 1567, 0, 255, 0x62, level_i},
    {1568, 1571, 0, 255, 0x62, level_w},
    {1572, 1575, 1, 1, 0x62, level_s},
    {1581, 1581, 0, 5, 0x42, level_w},
    {1582, 1582, 0, 255, 0x62, level_w},
    {1651, 1651, 0, 255, 0x02, level_w},
};

constexpr ErrorEntry initial_entry(std::int32_t number)
{
    for (const Run &r : runs)
        if (number >= r.first && number <= r.last)
            return ErrorEntry{r.stop_limit, r.print_limit, 0, r.flags, no_user_exit, r.level, 0};
    return ErrorEntry{};
}

// Every number of every range has exactly one run, and runs ascend.
constexpr bool covered(std::int32_t first, std::int32_t last)
{
    for (std::int32_t n = first; n <= last; ++n) {
        int hits = 0;
        for (const Run &r : runs)
            hits += n >= r.first && n <= r.last;
        if (hits != 1)
            return false;
    }
    return true;
}

template <std::int32_t First, std::int32_t Last> struct RangeBlock {
    ErrorRange head;
    std::array<ErrorEntry, Last - First + 1> entries;
};

template <std::int32_t First, std::int32_t Last> constexpr RangeBlock<First, Last> make_range()
{
    static_assert(covered(First, Last), "error control table run missing or doubled");
    RangeBlock<First, Last> b{};
    b.head = ErrorRange{First, Last, Last - First + 1};
    for (std::int32_t n = First; n <= Last; ++n)
        b.entries[static_cast<std::size_t>(n - First)] = initial_entry(n);
    return b;
}

using Range3 = RangeBlock<3, 350>;
// The entries follow their header without a gap.
static_assert(offsetof(Range3, entries) == sizeof(ErrorRange));

} // namespace

// The ranges, changed in place by the monitor and the service routines.
constinit RangeBlock<3, 350> rzv_ertb = make_range<3, 350>();
constinit RangeBlock<1001, 1006> ertb_xst = make_range<1001, 1006>();
constinit RangeBlock<1016, 1016> ertb_xex = make_range<1016, 1016>();
constinit RangeBlock<1031, 1046> ertb_xoo = make_range<1031, 1046>();
constinit RangeBlock<1051, 1051> ertb_imc = make_range<1051, 1051>();
constinit RangeBlock<1071, 1072> ertb_ifc = make_range<1071, 1072>();
constinit RangeBlock<1111, 1117> ertb_isp = make_range<1111, 1117>();
constinit RangeBlock<1141, 1145> ertb_ics = make_range<1141, 1145>();
constinit RangeBlock<1161, 1164> ertb_ili = make_range<1161, 1164>();
constinit RangeBlock<1181, 1181> ertb_ifm = make_range<1181, 1181>();
constinit RangeBlock<1201, 1203> ertb_ide = make_range<1201, 1203>();
constinit RangeBlock<1231, 1231> ertb_ioo = make_range<1231, 1231>();
constinit RangeBlock<1301, 1305> ertb_fsb = make_range<1301, 1305>();
constinit RangeBlock<1351, 1419> ertb_ffc = make_range<1351, 1419>();
constinit RangeBlock<1551, 1551> ertb_ssb = make_range<1551, 1551>();
constinit RangeBlock<1561, 1575> ertb_sdb = make_range<1561, 1575>();
constinit RangeBlock<1581, 1582> ertb_soo = make_range<1581, 1582>();
constinit RangeBlock<1651, 1651> ertb_ooo = make_range<1651, 1651>();

namespace {

ErrorRange *const err_tbl[] = {
    &rzv_ertb.head, &ertb_xst.head, &ertb_xex.head, &ertb_xoo.head, &ertb_imc.head,
    &ertb_ifc.head, &ertb_isp.head, &ertb_ics.head, &ertb_ili.head, &ertb_ifm.head,
    &ertb_ide.head, &ertb_ioo.head, &ertb_fsb.head, &ertb_ffc.head, &ertb_ssb.head,
    &ertb_sdb.head, &ertb_soo.head, &ertb_ooo.head, nullptr,
};

} // namespace

} // namespace rzv

using namespace rzv;

extern "C" {

RZV_CDECL ErrorRange *const *rzv_egtb()
{
    return err_tbl;
}

RZV_CDECL ErrorRange *rzv_etbl(std::int32_t number)
{
    for (ErrorRange *const *r = err_tbl; *r; ++r)
        if ((*r)->first <= number && (*r)->last >= number)
            return *r;
    return no_range;
}

RZV_CDECL ErrorEntry *rzv_eitm(std::int32_t number)
{
    ErrorRange *r = rzv_etbl(number);
    if (r == no_range)
        return no_entry;
    // The entries follow the header: entry n is 12 * (n - first + 1) bytes on.
    return reinterpret_cast<ErrorEntry *>(reinterpret_cast<char *>(r) +
                                          sizeof(ErrorEntry) * static_cast<std::size_t>(number - r->first + 1));
}

RZV_CDECL void rzv_ebtl() {}

} // extern "C"
