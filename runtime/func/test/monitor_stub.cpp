#include "monitor_stub.h"

#include <cstring>

std::vector<Report> MonitorFixture::reports;
std::function<bool(const Report &)> MonitorFixture::on_report;

namespace {

constexpr std::uint16_t test_cw = 0x027F;

RZV_CDECL void stub_monitor(std::int32_t *number)
{
    rzv::ErrorParameterBlock &b = rzv_lca.epb;
    EXPECT_EQ(number, &b.ep_number);
    EXPECT_EQ(b.ep_result_cell, &b.ep_result);
    EXPECT_EQ(b.ep_flags, 0);
    EXPECT_EQ(b.ep_unit_block, nullptr);
    EXPECT_EQ(b.ep_line, 0);
    Report r{};
    r.number = b.ep_number;
    r.insert_count = b.ep_insert_count;
    // The values now: an insert may be a slot of the reporting routine's frame.
    for (int i = 0; i < r.insert_count && i < 3; ++i) {
        r.inserts[i] = b.ep_inserts[i];
        const void *a = b.ep_inserts[i].address;
        switch (b.ep_inserts[i].type) {
        case rzv::insert_text: r.texts.emplace_back(static_cast<const char *>(a), b.ep_inserts[i].length); break;
        case rzv::insert_real4: r.values[i] = *static_cast<const float *>(a); break;
        case rzv::insert_real8: r.values[i] = *static_cast<const double *>(a); break;
        case rzv::insert_real16: std::memcpy(&r.quad[i], a, sizeof r.quad[i]); break;
        case rzv::insert_int4: r.values[i] = *static_cast<const std::int32_t *>(a); break;
        case rzv::insert_int8: r.values[i] = static_cast<double>(*static_cast<const std::int64_t *>(a)); break;
        default: break;
        }
    }
    r.value1 = r.values[0];
    r.arg1 = b.ep_data[0];
    r.arg2 = b.ep_data[1];
    // What the monitor leaves behind: the block from ep_number on cleared
    // but for the insert descriptions.
    std::memset(&b.ep_number, 0, offsetof(rzv::ErrorParameterBlock, ep_inserts) -
                                     offsetof(rzv::ErrorParameterBlock, ep_number));
    MonitorFixture::reports.push_back(r);
    b.ep_result = MonitorFixture::on_report && MonitorFixture::on_report(r) ? 1 : 0;
}

} // namespace

std::uint16_t x87_control_word()
{
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void set_x87_control_word(std::uint16_t cw)
{
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

void MonitorFixture::SetUp()
{
    saved_monitor_ = rzv_lca.error_monitor;
    saved_[0] = rzv_lca.opt_Ri;
    saved_[1] = rzv_lca.opt_Rn;
    saved_[2] = rzv_lca.fp_trap;
    saved_init_ = rzv_x_init;
    rzv_x_init = 1;  // as if started: the operator helpers must not start it
    rzv_lca.error_monitor = stub_monitor;
    rzv_lca.opt_Rn = 0;
    arithmetic_reports(true);
    reports.clear();
    on_report = nullptr;
    std::memset(&rzv_lca.epb, 0, sizeof rzv_lca.epb);
    set_x87_control_word(test_cw);
}

void MonitorFixture::TearDown()
{
    EXPECT_EQ(x87_control_word(), test_cw);
    rzv_lca.error_monitor = saved_monitor_;
    rzv_lca.opt_Ri = saved_[0];
    rzv_lca.opt_Rn = saved_[1];
    rzv_lca.fp_trap = saved_[2];
    rzv_x_init = saved_init_;
}

void MonitorFixture::arithmetic_reports(bool on)
{
    rzv_lca.fp_trap = on ? 1 : 0;
    rzv_lca.opt_Ri = 0;
}
