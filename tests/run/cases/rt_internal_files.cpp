// READ and WRITE on internal files: a CHARACTER*10 variable, the
// list-directed WRITE of a number into a CHARACTER(25) temporary, records
// of a character array and its end.
#include "rt_format.h"

using namespace rt;

// An InternalFileDescriptor of a scalar variable.
struct Scalar {
    alignas(4) std::uint8_t bytes[16] = {};
    Scalar(char *text, std::int32_t length)
    {
        bytes[1] = character;
        put(bytes + 4, length);
        put(bytes + 8, text);
    }
};

// The array item of a rank-1 array (a block of its own) and the
// InternalFileDescriptor of it.
struct Array {
    alignas(4) std::uint8_t desc[ioctl::array_bytes(1, 1)] = {};
    alignas(4) std::uint8_t bytes[12] = {};
    Array(char *first, std::int32_t extent, std::int32_t length)
    {
        desc[0] = ioctl::item_separate;
        desc[ioctl::at_array_levels] = 1;
        desc[ioctl::at_array_groups] = 1;
        put(desc + ioctl::at_array_counts, extent);
        std::uint8_t *group = desc + ioctl::at_array_counts + 4;
        group[ioctl::at_item_type] = character;
        group[ioctl::at_item_attributes] = ioctl::item_counted;
        put(group + ioctl::at_group_length, length);
        put(group + ioctl::at_group_address, first);
        put(group + ioctl::at_group_advance, length);
        bytes[0] = ioctl::ifd_array;
        put(bytes + ioctl::at_ifd_address, static_cast<const std::uint8_t *>(desc));
    }
};

int main()
{
    static char ten[10];
    std::int32_t n = 42;
    static const std::uint8_t i5[] = {1, 6, 5, 4};
    {
        Scalar file(ten, 10);
        Statement s(write_kind, file.bytes, i5);
        s.item(int4, 4, &n);
        rzv_iinf(s.bytes);
    }
    show("ten", ten, 10);
    // The block of a variable FORMAT's number: list-directed WRITE (v)
    // into the CHARACTER(25) temporary t.
    static char t[25];
    std::int32_t v = 5;
    {
        alignas(4) static std::uint8_t file[12] = {0, 17, 0, 0};
        put(file + 4, std::int32_t{25});
        put(file + 8, t);
        alignas(4) static std::uint8_t block[44] = {0x09, 0x82, 0, 0};
        put(block + ioctl::at_unit, static_cast<const std::uint8_t *>(file));
        std::uint8_t *item = block + ioctl::at_items;
        item[0] = 0x61;
        item[1] = int4;
        put(item + 4, std::int32_t{4});
        put(item + 8, &v);
        rzv_iinf(block);
    }
    show("t", t, 25);
    // READ (lines, '(I2)') from a 3-element CHARACTER*4 array: 3 records.
    static char lines[12] = {'1', '1', ' ', ' ', '2', '2', ' ', ' ', '3', '3', ' ', ' '};
    std::int32_t r[3] = {};
    static const std::uint8_t i2[] = {1, 6, 2, 4};
    {
        Array file(lines, 3, 4);
        Statement s(read_kind, file.bytes, i2);
        s.item(int4, 4, r, 3);
        rzv_iinf(s.bytes);
    }
    printf("%d %d %d\n", static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]));
    // WRITE (lines, '(A4)') four items: the end of the file.
    static const char words[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
    static const std::uint8_t a4[] = {1, 59, 0, 4, 4};
    for (int with_iostat = 1; with_iostat >= 0; --with_iostat) {
        std::int32_t iostat = -99;
        Array file(lines, 3, 4);
        Statement s(write_kind, file.bytes, a4, with_iostat ? &iostat : nullptr);
        s.item(character, 4, words, 4);
        rzv_iinf(s.bytes);
        flush();
        printf("iostat %d\n", static_cast<int>(iostat));
        show("lines", lines, 12);
    }
    rzv_xend();
}
