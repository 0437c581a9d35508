#include "driver/base/option_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/command_line_test_util.h"
#include "driver/base/context.h"

namespace rzq::driver {
namespace {

// A name node of an INLINE list.
OptionNameNode* name_node(const char* text) {
    std::size_t n = std::strlen(text);
    auto* node = static_cast<OptionNameNode*>(permanent_alloc(sizeof(OptionNameNode) + n));
    node->next = nullptr;
    node->kind = kOptionNameNodeKind;
    node->length = static_cast<std::uint16_t>(n);
    std::memcpy(node->text, text, n + 1);
    return node;
}

class OptionBlockTest : public testing_support::ContextFixture {
protected:
    void SetUp() override {
        ContextFixture::SetUp();
        // Keep the test independent of the user's locale setting.
        unsetenv("RZQ_LOCALE");
    }

    // Scans args, makes the template and builds the file's block; answers the
    // output of the build.
    std::string build(const std::vector<std::string>& args = {},
                      const FileFormSettings* file = nullptr) {
        char** argv = make_argv(args);
        ::testing::internal::CaptureStdout();
        parse_command_line(argc(), argv);
        init_option_template();
        build_file_option_block(file);
        return ::testing::internal::GetCapturedStdout();
    }

    std::string settle(const char* from = nullptr) {
        ::testing::internal::CaptureStdout();
        settle_option_block(from);
        return ::testing::internal::GetCapturedStdout();
    }

    OptionBlock& current() { return *context_.current_options; }
    OptionBlock& saved() { return *context_.saved_options; }

};

// ---- defaults -------------------------------------------------------------------

TEST_F(OptionBlockTest, TemplateDefaults) {
    build();
    const OptionBlock& t = *context_.default_options;
    EXPECT_EQ(t.kind, 10);
    EXPECT_EQ(t.language_level, '7');
    EXPECT_EQ(t.source_dialect, 'S');
    EXPECT_EQ(t.fixed_form, 1);
    EXPECT_EQ(t.alignc, 1);
    EXPECT_EQ(t.byname, 1);
    EXPECT_EQ(t.a_E, 1);
    EXPECT_EQ(t.free_alloc, 1);
    EXPECT_EQ(t.allextput, 1);
    EXPECT_EQ(t.multibyte, 0);
    EXPECT_EQ(t.inline_count_limit, 30u);
    EXPECT_EQ(t.optimization_level, 3);
    EXPECT_EQ(t.mathlib, 1);
    EXPECT_EQ(t.optimization_on, 1);
    EXPECT_EQ(t.unroll, 1);
    EXPECT_EQ(t.imagebase, 1);
    EXPECT_EQ(t.message_level, 'I');
    EXPECT_EQ(t.errssn_digit, '2');
    EXPECT_EQ(t.errssn, 1);
    EXPECT_EQ(t.long_message_texts, 1);
    EXPECT_EQ(t.message_identifiers, 1);
    EXPECT_EQ(t.target_processor[0], '8');
    EXPECT_EQ(t.target_processor[1], 32);
    EXPECT_EQ(t.object_model, 'C');
    EXPECT_EQ(t.output_kind, 'A');
    EXPECT_EQ(t.automatic_storage, 0);
    EXPECT_EQ(t.managed_target, 0);
    EXPECT_EQ(t.save, 0);
    EXPECT_EQ(t.debug_info_level, 0);
}

TEST_F(OptionBlockTest, ListModeDefaults) {
    context_.list_mode = 1;
    build();
    const OptionBlock& t = *context_.default_options;
    EXPECT_EQ(t.automatic_storage, 1);
    EXPECT_EQ(t.a_U, 1);
    EXPECT_EQ(t.managed_target, 1);
    EXPECT_EQ(t.optimization_level, 0);
    EXPECT_EQ(t.errssn_digit, '0');
    EXPECT_EQ(t.errssn, 0);
    EXPECT_EQ(t.target_processor[0], 'F');
    EXPECT_EQ(t.target_processor[1], '2');
}

TEST_F(OptionBlockTest, JapaneseLocaleSetsMultibyte) {
    setenv("RZQ_LOCALE", "00000411", 1);
    build();
    unsetenv("RZQ_LOCALE");
    EXPECT_EQ(context_.default_options->multibyte, 1);
}

TEST_F(OptionBlockTest, TemplateTakesTheObjectOutputKind) {
    build({"-nobjout"});
    EXPECT_EQ(context_.default_options->output_kind, 'O');
    // Object output keeps ERRSSN.
    EXPECT_EQ(current().errssn, 1);
    EXPECT_EQ(current().errssn_digit, '2');
}

// ---- the file's block -------------------------------------------------------------

// Branch marking goes with optimization: off at -O0.
TEST_F(OptionBlockTest, BranchMarkingFollowsTheOptimizationLevel) {
    build();
    EXPECT_EQ(current().branch_marking, 1);
    build({"-O0"});
    ASSERT_EQ(current().optimization_level, 0);
    EXPECT_EQ(current().branch_marking, 0);
}

TEST_F(OptionBlockTest, FileBlockIsSettledAndSaved) {
    EXPECT_EQ(build(), "");
    // Assembler text: no ERRSSN; FORTRAN 77 is not Fortran 95.
    EXPECT_EQ(current().errssn, 0);
    EXPECT_EQ(current().errssn_digit, '0');
    EXPECT_EQ(current().not_fortran95, 1);
    EXPECT_EQ(current().z90move, 0);
    EXPECT_EQ(current().optimization_level, 3);
    EXPECT_EQ(std::memcmp(&current(), &saved(), sizeof(OptionBlock)), 0);
    EXPECT_STREQ(published_compiler_version, "4.010");
    EXPECT_EQ(context_.option_line_kind, 'E');
    EXPECT_EQ(option_trace_word, &current().trace_word);
    EXPECT_EQ(option_dump_word, &current().dump_word);
}

TEST_F(OptionBlockTest, ListFileSettingsReplaceFormAndLevel) {
    FileFormSettings file{0, '9'};
    build({}, &file);
    EXPECT_EQ(current().fixed_form, 0);
    EXPECT_EQ(current().language_level, '9');
    EXPECT_EQ(current().z90move, 1);
    EXPECT_EQ(current().not_fortran95, 0);
}

TEST_F(OptionBlockTest, EveryFileStartsFromTheTemplate) {
    build();
    current().save = 1;
    current().optimization_level = 1;
    init_option_template();
    build_file_option_block(nullptr);
    EXPECT_EQ(current().save, 0);
    EXPECT_EQ(current().optimization_level, 3);
}

TEST_F(OptionBlockTest, SaveWithRecursiveOncePerFile) {
    build();
    context_.default_options->save = 1;
    context_.default_options->recursive = 1;
    for (int file = 0; file < 2; ++file) {
        ::testing::internal::CaptureStdout();
        build_file_option_block(nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), message_line("0035"));
        EXPECT_EQ(current().save, 0);
        EXPECT_EQ(saved().save, 0);
    }
}

TEST_F(OptionBlockTest, ModuleDirectoryNeedsWholeFileMode) {
    build({"-M", "mods"});
    EXPECT_EQ(context_.module_directory, nullptr);
    context_.module_directory = "mods";
    context_.whole_file = 1;
    settle();
    EXPECT_STREQ(context_.module_directory, "mods");
}

// ---- settling rules, from the command line -----------------------------------------

struct SettleCase {
    const char* name;
    char output_kind;
    std::function<void(OptionBlock&, CompilerContext&)> set;
    std::function<void(const OptionBlock&, const CompilerContext&)> check;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class SettleTest : public OptionBlockTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, CommandLineRules) {
    const SettleCase& c = GetParam();
    build(c.output_kind == 'O' ? std::vector<std::string>{"-nobjout"}
                               : std::vector<std::string>{});
    c.set(current(), context_);
    EXPECT_EQ(settle(), "");
    c.check(current(), context_);
}

using B = OptionBlock;
using C = CompilerContext;

INSTANTIATE_TEST_SUITE_P(
    Rules, SettleTest,
    ::testing::Values(
        SettleCase{"DebugWithAssemblerText", 'A',
                   [](B& b, C&) { b.debug_info_level = 1; },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.debug_info_level, 0);
                       EXPECT_EQ(b.optimization_level, 3);
                   }},
        SettleCase{"DebugWithObjectOutput", 'O',
                   [](B& b, C&) { b.debug_info_level = 1; },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.debug_info_level, 1);
                       EXPECT_EQ(b.optimization_level, 0);
                   }},
        SettleCase{"DebugKeepsLevelWithZDebug", 'O',
                   [](B& b, C& c) {
                       b.debug_info_level = 255;
                       c.z_debug = 1;
                   },
                   [](const B& b, const C&) { EXPECT_EQ(b.optimization_level, 3); }},
        SettleCase{"ManagedKeepsDebugInformation", 'A',
                   [](B& b, C&) {
                       b.managed_target = 1;
                       b.debug_info_level = 3;
                   },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.debug_info_level, 3);
                       EXPECT_EQ(b.optimization_level, 0);
                   }},
        SettleCase{"CoverageTurnsOptimizationOff", 'A',
                   [](B& b, C&) { b.coverage = 1; },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.optimization_level, 0);
                       EXPECT_EQ(b.optimization_on, 0);
                       EXPECT_EQ(b.mathlib, 0);
                   }},
        SettleCase{"LevelZeroClearsOptimizations", 'A',
                   [](B& b, C&) {
                       b.optimization_level = 0;
                       b.unroll_count = 4;
                       b.eval = b.preex = b.optmsg = b.eval_messages = b.ef_messages = 1;
                       b.inline_switch = b.inline_internal = b.inline_external = 1;
                       b.ocl_lines = b.loop_optimization = b.fuse = 1;
                       b.sp_given = 1;
                       b.sp_value = 5;
                       b.omit_frame_pointer = b.fap = b.stack_alignment = 1;
                       b.sse2 = b.ns = b.exopt = 1;
                       b.stack_check = b.prefetch = 1;
                   },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.unroll_count, 0);
                       EXPECT_EQ(b.unroll, 0);
                       EXPECT_EQ(b.optimization_on, 0);
                       for (std::uint8_t v :
                            {b.eval, b.preex, b.optmsg, b.eval_messages, b.ef_messages,
                             b.inline_switch, b.inline_internal, b.inline_external, b.ocl_lines,
                             b.loop_optimization, b.fuse, b.sp_given, b.sp_value,
                             b.omit_frame_pointer, b.fap, b.stack_alignment, b.sse2, b.ns,
                             b.exopt, b.mathlib})
                           EXPECT_EQ(v, 0);
                       // Not in the list.
                       EXPECT_EQ(b.stack_check, 1);
                       EXPECT_EQ(b.prefetch, 1);
                   }},
        SettleCase{"NoOptimizationWordsNoOptimization", 'A',
                   [](B& b, C&) { b.unroll = 0; },
                   [](const B& b, const C&) { EXPECT_EQ(b.optimization_on, 0); }},
        SettleCase{"EvalKeepsOptimization", 'A',
                   [](B& b, C&) {
                       b.unroll = 0;
                       b.eval = 1;
                   },
                   [](const B& b, const C&) { EXPECT_EQ(b.optimization_on, 1); }},
        SettleCase{"OptmsgNeedsAMessageSwitch", 'A',
                   [](B& b, C&) { b.optmsg = 1; },
                   [](const B& b, const C&) { EXPECT_EQ(b.optmsg, 0); }},
        SettleCase{"OptmsgWithInlineMessages", 'A',
                   [](B& b, C&) { b.optmsg = b.inline_messages = 1; },
                   [](const B& b, const C&) { EXPECT_EQ(b.optmsg, 1); }},
        SettleCase{"ChecksNeedDebug", 'A',
                   [](B& b, C&) {
                       b.subscript_check = b.undefined_check = b.argument_check = 1;
                       b.shape_check = b.extended_undefined_check = 1;
                   },
                   [](const B& b, const C&) {
                       for (std::uint8_t v : {b.subscript_check, b.undefined_check,
                                              b.argument_check, b.shape_check,
                                              b.extended_undefined_check})
                           EXPECT_EQ(v, 0);
                   }},
        SettleCase{"ChecksKeptWithDebug", 'A',
                   [](B& b, C&) { b.debug = b.shape_check = b.extended_undefined_check = 1; },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.shape_check, 1);
                       EXPECT_EQ(b.extended_undefined_check, 1);
                   }},
        SettleCase{"ZNodebugDropsDebugAndChecks", 'A',
                   [](B& b, C& c) {
                       b.debug = b.subscript_check = 1;
                       c.z_nodebug = 1;
                   },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.debug, 0);
                       EXPECT_EQ(b.subscript_check, 0);
                   }},
        SettleCase{"UnqualifiedInlineNamesNoInternal", 'A',
                   [](B& b, C&) {
                       b.inline_switch = b.inline_internal = 1;
                       b.inline_names = name_node("sub1");
                       b.inline_names->next = name_node("sub2");
                   },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.inline_internal, 0);
                       EXPECT_EQ(b.inline_switch, 1);
                   }},
        SettleCase{"QualifiedInlineNameKeepsInternal", 'A',
                   [](B& b, C&) {
                       b.inline_switch = b.inline_internal = 1;
                       b.inline_names = name_node("sub1");
                       b.inline_names->next = name_node("host.inner");
                   },
                   [](const B& b, const C&) { EXPECT_EQ(b.inline_internal, 1); }},
        SettleCase{"UpperCaseModulesNotLowerCase", 'A',
                   [](B& b, C&) { b.a_U = b.lower_case_module_names = 1; },
                   [](const B& b, const C&) { EXPECT_EQ(b.lower_case_module_names, 0); }},
        SettleCase{"Fortran66", 'A', [](B& b, C&) { b.language_level = '6'; },
                   [](const B& b, const C&) {
                       EXPECT_EQ(b.not_fortran95, 1);
                       EXPECT_EQ(b.z90move, 0);
                   }},
        SettleCase{"Fortran95", 'A', [](B& b, C&) { b.language_level = '9'; },
                   [](const B& b, const C&) { EXPECT_EQ(b.z90move, 1); }},
        SettleCase{"CommonPaddingFromProcessor", 'A',
                   [](B& b, C&) { b.common_padding = 1; },
                   [](const B& b, const C&) { EXPECT_EQ(b.common_padding_value, 96u); }},
        SettleCase{"CommonPaddingPentium", 'A',
                   [](B& b, C&) {
                       b.common_padding = 1;
                       b.target_processor[0] = '7';
                       b.target_processor[1] = 31;
                   },
                   [](const B& b, const C&) { EXPECT_EQ(b.common_padding_value, 32u); }},
        SettleCase{"CommonPaddingGiven", 'A',
                   [](B& b, C&) {
                       b.common_padding = 1;
                       b.common_padding_value = 200;
                   },
                   [](const B& b, const C&) { EXPECT_EQ(b.common_padding_value, 200u); }},
        SettleCase{"CommonPaddingOff", 'A', [](B&, C&) {},
                   [](const B& b, const C&) { EXPECT_EQ(b.common_padding_value, 0u); }},
        SettleCase{"SaveAloneStays", 'A', [](B& b, C&) { b.save = 1; },
                   [](const B& b, const C&) { EXPECT_EQ(b.save, 1); }},
        SettleCase{"FfeOEndsWholeFileMode", 'A',
                   [](B& b, C& c) {
                       c.ffe_switches[kFfeSwitchO] = 1;
                       c.whole_file = 1;
                       c.module_directory = "mods";
                       b.whole_file_scan = 1;
                       b.inline_switch = b.inline_external = b.inline_internal = 1;
                   },
                   [](const B& b, const C& c) {
                       EXPECT_EQ(c.module_directory, nullptr);
                       EXPECT_EQ(c.whole_file, 0);
                       EXPECT_EQ(b.whole_file_scan, 0);
                       EXPECT_EQ(b.inline_switch, 0);
                       EXPECT_EQ(b.inline_external, 0);
                       EXPECT_EQ(b.inline_internal, 1);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionBlockTest, SaveWithAutomaticStorage) {
    build();
    current().save = 1;
    current().automatic_storage = 1;
    EXPECT_EQ(settle(), message_line("0035"));
    EXPECT_EQ(current().save, 0);
    EXPECT_EQ(current().automatic_storage, 1);
}

// ---- settling rules, from option lines ---------------------------------------------

TEST_F(OptionBlockTest, FileLevelLineSettlesTheSavedBlock) {
    build();
    context_.option_line_kind = 'F';
    context_.fortran_line_seen = 1;
    saved().optimization_level = 0;
    saved().unroll_count = 4;
    current().unroll_count = 4;
    settle("@FORTRAN OPT(0)");
    EXPECT_EQ(saved().unroll_count, 0);
    EXPECT_EQ(current().unroll_count, 4);
}

TEST_F(OptionBlockTest, UnitLineSettlesTheCurrentBlock) {
    build();
    context_.option_line_kind = 'O';
    context_.fortran_line_seen = 1;
    context_.unit_line_seen = 1;
    current().coverage = 1;
    settle("@OPTIONS");
    EXPECT_EQ(current().optimization_level, 0);
    EXPECT_EQ(saved().optimization_level, 3);
}

TEST_F(OptionBlockTest, OptionLinesSkipCommandLineOnlyRules) {
    build();
    context_.option_line_kind = 'O';
    context_.unit_line_seen = 1;
    context_.module_directory = "mods";
    current().save = 1;
    current().recursive = 1;
    current().common_padding = 1;
    EXPECT_EQ(settle("@PROCESS"), "");
    EXPECT_EQ(current().save, 1);
    EXPECT_EQ(current().common_padding_value, 0u);
    EXPECT_STREQ(context_.module_directory, "mods");
}

TEST_F(OptionBlockTest, UnitLineKeepsTheFilesCrossUnitInlining) {
    build();
    saved().inline_switch = 1;
    saved().inline_external = 1;
    saved().inline_count_limit = 50;
    saved().inline_size_limit = 4000;
    current().inline_switch = 0;
    current().inline_count_limit = 0;
    current().inline_size_limit = 7000;
    context_.option_line_kind = 'O';
    context_.unit_line_seen = 1;
    settle("*PROCESS NOINLINE");
    EXPECT_EQ(current().inline_switch, 1);
    EXPECT_EQ(current().inline_external, 1);
    EXPECT_EQ(current().inline_internal, 0);
    EXPECT_EQ(current().inline_count_limit, 50u);
    EXPECT_EQ(current().inline_size_limit, 7000u);
}

TEST_F(OptionBlockTest, InliningNotInheritedWithoutInternalOrExternal) {
    build();
    saved().inline_switch = 1;
    current().inline_switch = 0;
    context_.option_line_kind = 'O';
    context_.unit_line_seen = 1;
    settle("@OPTIONS NOINLINE");
    EXPECT_EQ(current().inline_switch, 0);
}

// ---- common padding ------------------------------------------------------------

TEST(CommonPadding, ByProcessorCode) {
    OptionBlock b{};
    EXPECT_EQ(common_padding(b), 0u);
    b.common_padding = 1;
    for (auto [code, bytes] : std::vector<std::pair<int, std::uint32_t>>{
             {10, 136}, {13, 136}, {15, 136}, {31, 32}, {32, 96}, {34, 96}}) {
        b.target_processor[1] = static_cast<char>(code);
        EXPECT_EQ(common_padding(b), bytes) << code;
    }
    b.common_padding_value = 64;
    EXPECT_EQ(common_padding(b), 64u);
}

}  // namespace
}  // namespace rzq::driver
