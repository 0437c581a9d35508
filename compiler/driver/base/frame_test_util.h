// Test fixture pieces of the compiler tests: a fresh context with the
// default option blocks, a captured message stream and scratch files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "driver/base/test_scratch.h"
#include "platform/platform.h"

namespace rzq::driver::frame_test {

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.output_kind = 'A';
        init_option_template();
        *context_.current_options = *context_.default_options;
        *context_.saved_options = *context_.default_options;
        messages_ = std::tmpfile();
        ASSERT_NE(messages_, nullptr);
        context_.message_stream = messages_;
        dir_ = testing_support::test_scratch_folder("rzq_frame");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (messages_) std::fclose(messages_);
        if (context_.source_stream) std::fclose(context_.source_stream);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        if (g_context == &context_) g_context = nullptr;
    }

    // Everything written to the message stream so far.
    std::string messages() {
        std::fflush(messages_);
        std::string out;
        std::rewind(messages_);
        for (int ch; (ch = std::fgetc(messages_)) != EOF;) out += static_cast<char>(ch);
        std::fseek(messages_, 0, SEEK_END);
        return out;
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::string p = path(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    CompilerContext context_{};
    WorkArea areas_[kWorkAreaCount]{};
    std::FILE* messages_ = nullptr;
    std::filesystem::path dir_;
};

}  // namespace rzq::driver::frame_test
