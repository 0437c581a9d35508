// The inline switch from -x to the optimizer: the file's option block
// built from the command line gives MPA's inline switch, which the MPA
// letter aI turns off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/frame_test_util.h"
#include "driver/base/option_block.h"
#include "driver/base/option_lines.h"
#include "il/backend_env.h"
#include "il/unit_records.h"
#include "opt/switches.h"

namespace rzq::driver {
namespace {

class InlineOptionPath : public frame_test::FrameFixture {
protected:
    void TearDown() override {
        il::backend_env().compile_unit = nullptr;
        opt::reset_mpa_switches();
        FrameFixture::TearDown();
    }
    // MPA's inline switch for a unit compiled with the words (and the MPA letters).
    int mpa_inline(const std::vector<std::string>& words, const char* letters = nullptr) {
        std::vector<std::string> storage{"rzq_comp"};
        storage.insert(storage.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        option_switches = {};
        parse_command_line(static_cast<int>(storage.size()), argv.data());
        init_option_template();
        build_file_option_block(nullptr);
        block_ = *context_.current_options;
        unit_ = il::Pud{};
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;
        unit_.option_block = &block_;
        cud_ = il::Cud{};
        cud_.kind = il::kind::kCud;
        cud_.first_unit = &unit_;
        il::backend_env().compile_unit = &cud_;
        opt::reset_mpa_switches();
        if (letters) opt::MPA_parse_options(letters);
        opt::MP_set_flags_from_options();
        return opt::mpa_switches().mpa_inline;
    }
    OptionBlock block_{};
    il::Pud unit_{};
    il::Cud cud_{};
};

TEST_F(InlineOptionPath, XSetsTheSwitchAndAiClearsIt) {
    struct Case {
        std::vector<std::string> words;
        const char* letters;
        int expected;
    } cases[] = {
        {{"-O3"}, nullptr, 0},
        {{"-O3", "-x+"}, nullptr, 1},
        {{"-O3", "-x-"}, nullptr, 1},
        {{"-O3", "-xsub1"}, nullptr, 1},
        {{"-O3", "-x+"}, "aI", -1},
        {{"-O3", "-x-"}, "aI", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mpa_inline(c.words, c.letters), c.expected) << c.words.back() << (c.letters ? " aI" : "");
}

// The block's bytes that the front end's selection reads.
TEST_F(InlineOptionPath, XChoosesInternalOrExternalInlining) {
    struct Case {
        const char* word;
        int internal, external;
    } cases[] = {{"-x+", 1, 0}, {"-x-", 1, 1}, {"-xsub1", 0, 1}, {"-xh.p", 1, 1}};
    for (const Case& c : cases) {
        mpa_inline({"-O3", c.word});
        EXPECT_EQ(block_.inline_switch, 1) << c.word;
        EXPECT_EQ(block_.inline_internal, c.internal) << c.word;
        EXPECT_EQ(block_.inline_external, c.external) << c.word;
    }
}

}  // namespace
}  // namespace rzq::driver
