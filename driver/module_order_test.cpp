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

    // One pair of quotes around a name goes; a last line without its line
    // end keeps its last character; an over-long line is cut at 4095
    // characters.
    std::string result = pattern + "/result";
    std::ofstream(result) << "\"q r.f90\"\n\"\"two\"\"\n\"half.f90\n" << std::string(4100, 'x')
                          << "\nlast.f90";
    ASSERT_TRUE(d::read_module_order(result, order));
    EXPECT_EQ(order, (Words{"q r.f90", "\"two\"", "\"half.f90", std::string(4095, 'x'), "xxxxx",
                            "last.f90"}));
    // No file: the list stays.
    EXPECT_FALSE(d::read_module_order(pattern + "/none", order));
    EXPECT_EQ(order.size(), 6u);
    std::filesystem::remove(result);
    d::remove_work_files();
    EXPECT_TRUE(std::filesystem::is_empty(pattern));
    std::filesystem::remove_all(pattern);
    ::unsetenv("TMP");
    EXPECT_EQ(d::module_order_arguments({"-Am", "-I", "inc"}, "l", "r"),
              (Words{"-Am", "-I", "inc", "-Kpass-unknown", "-ndnet=l", "-File", "-Z", "r"}));
}

TEST(DriverModuleOrder, CompilerWordsCarryModuleOrderMode)
{
    d::DriverOptions o;
    o.include_dirs = {"inc"};
    o.module_dirs = {"mods"};
    EXPECT_EQ(d::module_order_compiler_words(o), (Words{"-X9", "-Iinc", "-Mmods", "-Am"}));
    o.form = d::FileKind::kFreeSource;
    o.language_level = '7';
    o.compiler_args = {"-Nsave", "-AUm"};
    EXPECT_EQ(d::module_order_compiler_words(o), (Words{"-X7", "-Free", "-Iinc", "-Mmods", "-Nsave", "-AUm"}));
    o.form = d::FileKind::kFixedSource;
    o.compiler_args = {"-AU", "-m"};
    EXPECT_EQ(d::module_order_compiler_words(o), (Words{"-X7", "-Fixed", "-Iinc", "-Mmods", "-AU", "-m", "-Am"}));
}

}  // namespace
