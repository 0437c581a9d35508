// Test helpers of the constant evaluators: a compiler context with a
// compile unit, a statement position, the queued message numbers, and
// constant makers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/diagnostic_api.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"

namespace rzq::front::testing {

class EvalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        driver::create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.current_options = &block_;
        context_.current_unit = &unit_;
        driver::open_work_area(context_.areas[kGeneralArea], 0, 4, driver::kBlockArea);
        context_.compile_unit = &cud_;
        cud_.kind = il::kind::kCud;
        start_unit_constants(&cud_);
        std::strcpy(file_.record.text, "t.f90");
        file_.record.length = 5;
        position_.head.kind = il::kind::kSib;
        position_.head.line = 3;
        position_.file = &file_.record;
        position_.statement_number = 1;
    }
    // The context goes with the fixture: later tests must not reach it.
    void TearDown() override {
        if (::rzq::driver::g_context == &context_) ::rzq::driver::g_context = nullptr;
    }
    // Message numbers queued so far, in queue order.
    std::vector<int> messages() const {
        std::vector<int> numbers;
        for (const driver::MessageGroup* g = unit_.message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next) numbers.push_back(m->number);
        return numbers;
    }
    // The same in number order (the queue sorts the messages of one line).
    std::vector<int> sorted_messages() const {
        std::vector<int> m = messages();
        std::sort(m.begin(), m.end());
        return m;
    }
    // The first insert of the last message with the number.
    std::string insert_of(int number) const {
        std::string text;
        for (const driver::MessageGroup* g = unit_.message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next)
                    if (m->number == number && m->insert_count) text = m->inserts[0];
        return text;
    }
    const void* at() const { return &position_; }

    static Cnt* integer(int type, std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
        if (type == kUnsigned1) w[0] &= 0xFF;
        if (type == kUnsigned2) w[0] &= 0xFFFF;
        return make_constant(type, 0, w);
    }
    static Cnt* real4(float f) { return make_constant(kReal4, 0, &f); }
    static Cnt* real8(double d) { return make_constant(kReal8, 0, &d); }
    static Cnt* quad(std::uint32_t w3, std::uint32_t w2, std::uint32_t w1, std::uint32_t w0) {
        const std::uint32_t w[4] = {w0, w1, w2, w3};
        return make_constant(kReal16, 0, w);
    }
    static Cnt* text(int type, const std::string& t) {
        std::vector<unsigned char> v(4 + t.size() + 4);
        const auto n = static_cast<std::uint32_t>(t.size());
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, t.data(), t.size());
        return make_constant(type, 0, v.data());
    }
    static Cnt* logical(int type, std::uint64_t v) {
        const std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
        return make_constant(type, 0, w);
    }
    static std::string chars(const Cnt* c) { return std::string(c->char_text(), c->char_length()); }
    static float as_real4(const Cnt* c) {
        float f;
        std::memcpy(&f, c->value(), 4);
        return f;
    }
    static double as_real8(const Cnt* c) {
        double d;
        std::memcpy(&d, c->value(), 8);
        return d;
    }

    struct FileName {
        FileNameRecord record{};
        char text[16];
    };
    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock block_{};
    driver::UnitEntry unit_{};
    il::Cud cud_{};
    FileName file_{};
    StatementPosition position_{};
};

}  // namespace rzq::front::testing
