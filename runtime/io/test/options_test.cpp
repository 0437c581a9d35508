// Run-time options read from DIRE90V at start-up, each case in a child
// process.
#include "child.h"
#include "runtime.h"
#include "unit.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using rzv::LibraryCommonArea;

// Starts the run time with DIRE90V set and prints what check reads.
ChildResult start_with(const char *value, std::function<std::string(const LibraryCommonArea &)> check)
{
    return run_child([&] {
        setenv("DIRE90V", value, 1);
        rzv::ensure_started();
        std::fputs(check(rzv_lca).c_str(), stdout);
    });
}

std::string num(std::int64_t v)
{
    return std::to_string(v);
}

struct OptionCase {
    const char *value;
    std::function<std::string(const LibraryCommonArea &)> check;
    std::string expected;
    bool invalid;
};

TEST(IoCoreOptions, ReadsDire90v)
{
    const OptionCase cases[] = {
        {"-Wl,e5,m6", [](auto &l) { return num(l.error_limit) + " " + num(l.error_unit); }, "5 6", false},
        {"-Wl,-li", [](auto &l) { return num(l.message_level); }, "0", false},
        {"-Wl,lw", [](auto &l) { return num(l.message_level); }, "4", false},
        {"-Wl,g64", [](auto &l) { return num(l.file_buffer_size) + num(rzv::explicit_options.g); }, "655361", false},
        {"-Wl,e0", [](auto &l) { return num(l.error_limit); }, "0", false},
        {"-Wl,e0032767", [](auto &l) { return num(l.error_limit); }, "32767", false},
        {"-Wl,e5 -Wl,m6/Wl,x", [](auto &l) { return num(l.error_limit) + num(l.error_unit) + num(l.opt_x); },
         "561", false},
        {"-Wl,Rm:err.log,Rs", [](auto &l) { return std::string(l.message_log_name) + num(l.opt_Rs); }, "err.log1",
         false},
        {"-Wl,C5,C105",
         [](auto &l) {
             return num(l.opt_C) + num(rzv::unit_listed(l.opt_C_units, 5)) + num(rzv::unit_listed(l.opt_C_units, 105)) +
                    num(rzv::unit_listed(l.opt_C_units, 6));
         },
         "1110", false},
        {"-Wl,T10,G7",
         [](auto &l) { return num(rzv::unit_listed(l.opt_T_units, 10)) + num(rzv::unit_listed(l.opt_G_units, 7)); },
         "11", false},
        {"-Wl,BL", [](auto &l) { return num(l.opt_BL) + num(l.opt_q); }, "11", false},
        {"-Wl,X7,Fs", [](auto &l) { return num(l.opt_X) + num(l.opt_F) + num(rzv::explicit_options.X); }, "101",
         false},
        {"-Wl,Bo,Ri,Rn,i",
         [](auto &l) {
             return num(l.opt_Bo) + num(l.opt_Ri) + num(l.opt_Rn) + num(l.fp_trap) + num(rzv::explicit_options.Bo) +
                    num(rzv::explicit_options.Ri) + num(rzv::explicit_options.Rn);
         },
         "1110111", false},
        {"-Wl,Q,Bp,t9999,f3,j2", [](auto &l) { return num(l.opt_Q) + num(l.opt_t) + num(l.file_buffer_count) + num(l.device_buffer_size); },
         "0999932048", false},
        // Invalid: the options before stay in force.
        {"-Wl,e5,e40000", [](auto &l) { return num(l.error_limit); }, "5", true},
        {"-Wl,e5,zz,m6", [](auto &l) { return num(l.error_limit) + " " + num(l.error_unit); }, "5 0", true},
        {"-Wl,d0", [](auto &l) { return num(l.opt_d); }, "0", true},
        {"-Wl,B", [](auto &) { return std::string(); }, "", true},
        {"-Wl,e5x", [](auto &l) { return num(l.error_limit); }, "0", true},
        {"-Wl;e5", [](auto &) { return std::string(); }, "", true},
        {"-Wl,g2097152", [](auto &) { return std::string(); }, "", true},
        {"-Wl,t0", [](auto &) { return std::string(); }, "", true},
        {"-Wl,m2147483648", [](auto &) { return std::string(); }, "", true},
        // Every unit, then one unit: the number is not read.
        {"-Wl,C,C5", [](auto &l) { return num(l.opt_C) + num(l.opt_C_units == nullptr); }, "11", true},
    };
    for (const OptionCase &c : cases) {
        ChildResult r = start_with(c.value, c.check);
        EXPECT_EQ(r.out, c.expected) << c.value;
        EXPECT_EQ(r.err.find("0909") != std::string::npos, c.invalid) << c.value << ": " << r.err;
        EXPECT_EQ(r.status, returned) << c.value;
    }
}

TEST(IoCoreOptions, OpPrintsTheOptionsRead)
{
    ChildResult r = start_with("-Wl,Op,e5", [](auto &) { return std::string(); });
    EXPECT_EQ(r.out, "specified run-time options\n,Op\t,e5\n");
    EXPECT_EQ(r.err, "");
}

} // namespace
