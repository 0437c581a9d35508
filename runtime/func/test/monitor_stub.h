// A stand-in for the error monitor: records each report, optionally
// corrects the first argument and asks for a retry.
#pragma once

#include <rzv/common_area.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct Report {
    std::int32_t number;
    std::int32_t insert_count;
    std::vector<std::string> texts;  // name-text inserts
    rzv::ErrorInsert inserts[3];     // their addresses are good during the report only
    double value1;                   // first numeric insert, widened
    double values[3];                // each numeric insert, widened
    __float128 quad[3];              // each REAL(16) insert
    void *arg1;
    void *arg2;
};

// Installs the stub and a known x87 control word (53-bit precision,
// rounding to nearest, all exceptions masked); checks it is unchanged.
class MonitorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Set reporting of the operator helpers on or off.
    static void arithmetic_reports(bool on);

public:
    static std::vector<Report> reports;
    // Called for each report; may write through arg1 and return true for a
    // retry.
    static std::function<bool(const Report &)> on_report;

private:
    rzv::ErrorMonitor saved_monitor_ = nullptr;
    std::uint8_t saved_[3] = {};
    std::int32_t saved_init_ = 0;
};

std::uint16_t x87_control_word();
void set_x87_control_word(std::uint16_t cw);

template <class T> std::uint64_t bits_of(T v)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}
