// The library common area as the other libraries and compiled code see it:
// bytes at their offsets, with their load-time values.
#include "rzv/common_area.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

template <class T> T at(std::size_t offset)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const unsigned char *>(&rzv_lca) + offset, sizeof v);
    return v;
}

// This process never starts the run time: the values are the load-time ones.
TEST(IoCoreLayout, LoadTimeValuesAtTheirOffsets)
{
    EXPECT_EQ(rzv_x_init, 0);
    EXPECT_EQ(_fdivflag, 0);
    EXPECT_EQ(sizeof(rzv_lca), 2432u);
    EXPECT_EQ(at<std::int32_t>(0), -1);          // xpr_word
    EXPECT_EQ(at<std::uint8_t>(549), 1);
    EXPECT_EQ(at<std::uint8_t>(813), 1);         // opt_X
    EXPECT_EQ(at<std::uint8_t>(814), 4);         // message_level w
    EXPECT_EQ(at<std::int32_t>(820), 5);         // input_unit
    EXPECT_EQ(at<std::int32_t>(824), 6);         // output_unit
    EXPECT_EQ(at<std::int32_t>(828), 0);         // error_unit
    EXPECT_EQ(at<std::int32_t>(844), 1);         // file_buffer_count
    EXPECT_EQ(at<std::int32_t>(848), 512);       // device_buffer_size
    EXPECT_EQ(at<std::uint8_t>(1250), 1);        // fp_trap
    EXPECT_EQ(at<std::uint8_t>(1252), 1);        // opt_Q
    EXPECT_EQ(at<std::uint8_t>(1274), 1);        // opt_Lg
    EXPECT_EQ(at<std::int32_t>(1356), 2147483647); // max_unit
    EXPECT_EQ(at<std::int32_t>(528), 0);         // exit_code
    EXPECT_EQ(at<std::int32_t>(716), 0);         // ep_number
    for (int u = 0; u < 100; ++u)
        EXPECT_EQ(at<void *>(1384 + 4 * u), nullptr);
    // ep_exit_args holds the address of the seven-address list at +688.
    EXPECT_EQ(at<void *>(728), reinterpret_cast<unsigned char *>(&rzv_lca) + 688);
}

TEST(IoCoreLayout, RoutineVectorIsFilledStatically)
{
    EXPECT_EQ(at<void *>(2256), reinterpret_cast<void *>(rzv_xend));
    for (std::size_t slot : {2276u, 2284u, 2292u, 2296u})
        EXPECT_EQ(at<void *>(slot), reinterpret_cast<void *>(rzv_xbsg)) << slot;
    for (std::size_t slot : {2280u, 2288u})
        EXPECT_EQ(at<void *>(slot), reinterpret_cast<void *>(rzv_xbfh)) << slot;
    EXPECT_EQ(at<void *>(2300), reinterpret_cast<void *>(rzv_eerm));
    EXPECT_EQ(at<void *>(2304), reinterpret_cast<void *>(rzv_icui));
    EXPECT_EQ(at<void *>(2308), reinterpret_cast<void *>(rzv_iosf));
    EXPECT_EQ(at<void *>(2312), reinterpret_cast<void *>(rzv_ioef));
    EXPECT_EQ(at<void *>(2316), reinterpret_cast<void *>(rzv_iluc));
    EXPECT_EQ(at<void *>(2320), nullptr);
}

TEST(IoCoreLayout, StorageSlotsAlignAndRound)
{
    std::uint8_t quiet = 0;
    for (std::int32_t size : {0, 1, 7, 8, 100}) {
        void *p = rzv_lca.storage_get(&quiet, size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        // (size / 8) * 8 + 8 bytes are usable.
        std::memset(p, 0xab, static_cast<std::size_t>(size / 8 * 8 + 8));
        rzv_lca.storage_free(&quiet, p);
    }
    // Quiet mode: a request that cannot be met gives null and no message.
    EXPECT_EQ(rzv_lca.storage_get(&quiet, -1), nullptr);
}

} // namespace

// The statement control block head as compiled code lays it out.
TEST(IoCoreLayout, ControlBlockHead)
{
    using namespace rzv::ioctl;
    const std::uint32_t offsets[] = {at_flags_a, at_flags_b, at_stmt_id, at_line, at_unit, at_iostat,
                                     at_err,     at_end,     at_rec,     at_format, at_items};
    const std::uint32_t golden[] = {0, 1, 3, 4, 8, 12, 16, 20, 24, 28, 32};
    for (std::size_t i = 0; i < sizeof golden / sizeof golden[0]; ++i)
        EXPECT_EQ(offsets[i], golden[i]) << i;
    EXPECT_EQ(at_advance, 36u);
    EXPECT_EQ(at_unfilled, 40u);
    EXPECT_EQ(at_eor, 44u);
    EXPECT_EQ(at_items_extended, 48u);
    EXPECT_EQ(a_typed_targets, 0x01);
    EXPECT_EQ(a_first_call, 0x08);
    EXPECT_EQ(a_no_items, 0x20);
    EXPECT_EQ(a_ends, 0x40);
    EXPECT_EQ(a_end_only, 0x80);
    EXPECT_EQ(b_extended, 0x04);
    EXPECT_EQ(b_default_unit, 0x20);
    EXPECT_EQ(target_type, 3u);
    EXPECT_EQ(target_address, 4u);
}
