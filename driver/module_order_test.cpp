#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "driver/module_order.h"
#include "driver/work_files.h"

namespace d = rzq::drv;
using Words = std::vector<std::string>;

namespace {

TEST(DriverModuleOrder, ListOutAndBack)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rzq_dnet_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    ::setenv("TMP", pattern.c_str(), 1);
    auto list = d::write_module_order_list({"b.f90", "a b.f90"});
    ASSERT_TRUE(list);
    Words order = {"old"};
    ASSERT_TRUE(d::read_module_order(*list, order));
    EXPECT_EQ(order, (Words{"b.f90", "a b.f90"}));

    // Quotes stay; a last line without its line end keeps its last character;
    // an over-long line is cut at 4095 characters.
    std::string result = pattern + "/result";
    std::ofstream(result) << "\"q.f90\"\n" << std::string(4100, 'x') << "\nlast.f90";
    ASSERT_TRUE(d::read_module_order(result, order));
    EXPECT_EQ(order, (Words{"\"q.f90\"", std::string(4095, 'x'), "xxxxx", "last.f90"}));
    // No file: the list stays.
    EXPECT_FALSE(d::read_module_order(pattern + "/none", order));
    EXPECT_EQ(order.size(), 4u);
    std::filesystem::remove(result);
    d::remove_work_files();
    EXPECT_TRUE(std::filesystem::is_empty(pattern));
    std::filesystem::remove_all(pattern);
    ::unsetenv("TMP");
    EXPECT_EQ(d::module_order_arguments({"-Am", "-I", "inc"}, "l", "r"),
              (Words{"-Am", "-I", "inc", "-ndnet=l", "-File", "-Z", "r"}));
}

TEST(DriverModuleOrder, ProcessorFamilyCodes)
{
    constexpr std::uint32_t kMmx = 1u << 23;
    struct Case {
        std::uint32_t eax, edx;
        int code;
    } cases[] = {
        {0x0543, 0, 1}, {0x0543, kMmx, 2}, {0x0686, 0, 3}, {0x0686, kMmx, 4},
        {0x0f29, kMmx, 6}, {0x0f29, 0, 6}, {0x0402, kMmx, 0}, {0x0a00, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d::processor_family_code(c.eax, c.edx), c.code) << std::hex << c.eax;
    int here = d::detect_processor();
    EXPECT_TRUE(here >= 0 && here <= 6 && here != 5);
}

}  // namespace
