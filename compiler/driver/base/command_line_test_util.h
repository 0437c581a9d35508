// Test fixture pieces shared by the command-line and option-block tests.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "driver/base/catalogues.h"
#include "driver/base/context.h"

namespace rzq::driver::testing_support {

// A fresh context per test; argument strings live as long as the fixture.
class ContextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
    }
    // The context goes with the fixture: later tests must not reach it.
    void TearDown() override {
        if (::rzq::driver::g_context == &context_) ::rzq::driver::g_context = nullptr;
    }

    char** make_argv(const std::vector<std::string>& args) {
        storage_.emplace_back("rzq_comp");
        pointers_.clear();
        pointers_.push_back(storage_.back().data());
        for (const std::string& a : args) {
            storage_.push_back(a);
            pointers_.push_back(storage_.back().data());
        }
        pointers_.push_back(nullptr);
        return pointers_.data();
    }
    int argc() const { return static_cast<int>(pointers_.size()) - 1; }

    // The line print_numbered_message prints for a message with the command
    // name "qcx" and one insert (or none).
    static std::string message_line(const char* number, const char* insert = nullptr) {
        std::string format = lookup_message_text(number) + 2;
        std::string out;
        const char* args[2] = {"qcx", insert};
        int next = 0;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
                if (next < 2 && args[next]) out += args[next];
                ++next;
                ++i;
            } else {
                out += format[i];
            }
        }
        return out + "\n";
    }

    CompilerContext context_{};
    WorkArea areas_[kWorkAreaCount]{};
    std::deque<std::string> storage_;
    std::vector<char*> pointers_;
};

}  // namespace rzq::driver::testing_support
