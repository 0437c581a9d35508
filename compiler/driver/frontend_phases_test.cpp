#include "driver/frontend_phases.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "driver/compile_loop.h"
#include "driver/base/diagnostics.h"
#include "driver/base/frame_test_util.h"
#include "front/const/records.h"
#include "driver/base/source_input.h"

namespace rzq::driver {
namespace {

class FrontendPhases : public frame_test::FrameFixture {
protected:
    // Compiles a source in-process; answers what went to standard output with
    // the times replaced by "T".
    std::string compile(const std::string& text, bool whole_file) {
        std::string p = write("t.f90", text);
        context_.source_name = permanent_string(p.c_str());
        context_.source_stream = std::fopen(p.c_str(), "r");
        context_.output_stream = stdout;
        context_.whole_file = whole_file;
        context_.timing = 1;
        reset_include_stack(context_.source_name, false);
        ::testing::internal::CaptureStdout();
        compile_source_file();
        std::fflush(stdout);
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string masked;
        for (std::size_t i = 0; i < out.size(); ++i) {
            masked += out[i];
            if (out[i] != '\t') continue;
            masked += 'T';
            while (i + 1 < out.size() && (std::isdigit(static_cast<unsigned char>(out[i + 1])) ||
                                          out[i + 1] == '.'))
                ++i;
        }
        return masked;
    }
};

// The frame of the assembler text, the unit names and the phase lines.
std::string frame_and_timing(const std::string& out) {
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line == ".386" || line == ".model FLAT" || line == "END" || line == "MAIN:" ||
            line.find(" time:") != std::string::npos)
            kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

TEST_F(FrontendPhases, TimingNamesTheUnitOnceAfterFe0) {
    // Unit by unit the name follows FE0's time line; in whole-file mode FE0
    // reads the file before the walk, which names each unit before FE1.
    for (bool whole_file : {false, true}) {
        SCOPED_TRACE(whole_file);
        // The assembler text shares standard output: its frame opens before
        // FE0 and ends after the last unit (the unit's data and code between
        // the phase lines are left out here).
        EXPECT_EQ(frame_and_timing(compile("      x = 1\n      end\n", whole_file)),
                  ".386\n.model FLAT\n"
                  "  FE0  time:\tT\nMAIN:\n  FE1  time:\tT\n  FE2  time:\tT\n  FE3  time:\tT\n"
                  "  MPA  time:\tT\n  ALO  time:\tT\n  MPA2 time:\tT\n"
                  "  ALO2 time:\tT\n"
                  "  IE   time:\tT\n  MPB  time:\tT\n  GS   time:\tT\n  FRA  time:\tT\n"
                  "  RA   time:\tT\n  CO   time:\tT\n"
                  "  LIST time:\tT\n  total time:\tT\n"
                  "END\n");
        EXPECT_EQ(context_.unit_list->compiled, whole_file ? 1 : 0);
        std::fclose(context_.source_stream);
        context_.source_stream = nullptr;
        context_.unit_list = nullptr;
        context_.current_unit = nullptr;
        context_.end_of_source = 0;
    }
}

TEST_F(FrontendPhases, SeriousUnitSkipsFe3) {
    std::string out = compile("      include 'missing.h'\n", false);
    EXPECT_EQ(out.find("FE3"), std::string::npos);
    EXPECT_NE(out.find("  LIST time:"), std::string::npos);
    EXPECT_EQ(context_.highest_level, kLevelSerious);
    EXPECT_EQ(context_.unit_list->level, kLevelSerious);
    EXPECT_NE(messages().find("rzq1431i-s "), std::string::npos);
}

TEST_F(FrontendPhases, ShowsTheUnitNameAtItsFirstStatement) {
    scan::LineRecord s3{nullptr, 0, 9};
    scan::LineRecord s2{&s3, 0, 5};
    scan::LineRecord s1{&s2, 0x10, 2};
    UnitEntry unit{};
    unit.name = "ALPHA";
    unit.statements = &s1;
    context_.current_unit = &unit;
    context_.current_options->show_unit_names = 1;
    list_phase();
    context_.split_mode = 1;
    list_phase();
    context_.out_of_order = 1;
    list_phase();
    EXPECT_EQ(messages(), "Compiling program unit ALPHA at line 5:\n"
                          "Compiling program unit ALPHA at line 9:\n");
}

TEST_F(FrontendPhases, ListReleasesTheMessagesUnlessTheyMustStay) {
    struct {
        const char* what;
        bool whole_file, out_of_order, cross_unit;
        bool kept;
    } cases[] = {
        {"plain", false, false, false, false},
        {"whole file", true, false, false, true},
        {"out of order", false, true, false, true},
        // The messages stay for the second pass of the kept groups, when there is one.
        {"cross unit", false, false, true, kKeptGroupsRestored},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitEntry unit{};
        context_.current_unit = &unit;
        context_.out_of_order = c.out_of_order;
        context_.current_options->whole_file_scan = c.whole_file;
        context_.current_options->inline_switch = c.cross_unit;
        context_.current_options->inline_external = c.cross_unit;
        WorkArea* area = context_.areas[kMessageArea];
        open_work_area(area, 0, 4, kPageArea);
        work_area_alloc(area, 8);
        unit.message_groups = static_cast<MessageGroup*>(work_area_alloc_aligned(area, sizeof(MessageGroup)));
        std::memset(static_cast<void*>(unit.message_groups), 0, sizeof(MessageGroup));
        list_phase();
        EXPECT_FALSE(work_area_is_open(area));
        EXPECT_EQ(area->first != nullptr, c.kept);
        EXPECT_EQ(unit.message_groups != nullptr, c.kept);
        if (area->first) {
            open_work_area(area, 0, 1, kPageArea);
            close_work_area(area, 3);
        }
    }
}

TEST_F(FrontendPhases, ReleaseUnitAreas) {
    for (int a : {0, 1}) open_work_area(context_.areas[a], 0, 3, kBlockArea);
    open_work_area(context_.areas[2], 0, 3, kPageArea);
    close_work_area(context_.areas[1], 1);
    release_unit_areas(0);
    EXPECT_NE(context_.areas[0]->first, nullptr);
    EXPECT_EQ(context_.areas[1]->first, nullptr);
    EXPECT_EQ(context_.areas[2]->first, nullptr);
    release_unit_areas(1);
    EXPECT_EQ(context_.areas[0]->first, nullptr);
}

TEST_F(FrontendPhases, PhaseBannerAndAllocationDump) {
    context_.current_options->trace_switch = 1;
    context_.current_options->trace_word = 0x40;
    open_work_area(context_.areas[3], 0, 3, kPageArea);
    work_area_alloc(context_.areas[3], 96);
    std::memcpy(context_.phase_name, "FE0 ", 5);
    print_phase_banner();
    std::string fe0 = messages();
    EXPECT_EQ(fe0, "*** THE PRESENT TIME, THE MOVING PHASE NAME IS FE0  ***\n");
    std::memcpy(context_.phase_name, "FE1 ", 5);
    print_phase_banner();
    std::string out = messages().substr(fe0.size());
    EXPECT_EQ(out.substr(0, out.find('\n') + 1),
              "*** THE PRESENT TIME, THE MOVING PHASE NAME IS FE1  ***\n");
    EXPECT_NE(out.find("*** Alocation information ()\n"), std::string::npos);
    EXPECT_NE(out.find("  local_d1     4k    1      100      4096\n"), std::string::npos);
    EXPECT_NE(out.find("  total    "), std::string::npos);
}

TEST_F(FrontendPhases, TracedPhasePrintsItsBannerAfterwards) {
    context_.current_options->trace_switch = 1;
    context_.current_options->trace_word = 0x80000000;   // FE1
    UnitEntry unit{};
    context_.current_unit = &unit;
    run_frontend_phase(kFe2Phase);
    EXPECT_EQ(messages(), "");
    run_frontend_phase(kFe1Phase);
    EXPECT_EQ(messages(), "*** THE PRESENT TIME, THE MOVING PHASE NAME IS FE1  ***\n");
}

TEST_F(FrontendPhases, WorkAreaDumpWordsAndText) {
    context_.current_options->trace_switch = 1;
    context_.current_options->trace_word = 0x00080000;  // LOCAL D1
    open_work_area(context_.areas[3], 0, 3, kPageArea);
    auto* r = static_cast<unsigned char*>(work_area_alloc(context_.areas[3], 36));
    std::memset(r, 0, 36);
    std::memcpy(r + 8, "ABCDEFGH", 8);
    r[35] = 0x7f;
    std::memcpy(context_.phase_name, "FE1 ", 5);
    print_phase_banner();
    std::string out = messages();
    std::size_t at = out.find("*** LOCAL D1 ***\n<");
    ASSERT_NE(at, std::string::npos) << out;
    std::string rest = out.substr(out.find('\n', out.find('<', at)) + 1);
    EXPECT_EQ(rest,
              "                00000000 00000000 41424344 45464748 00000000 00000000 00000000 00000000 "
              "*........ABCDEFGH................*\n"
              "                0000007f                                                                "
              "*....*\n");
}

TEST_F(FrontendPhases, LindaAreasSummarisedUnderFe1Bit) {
    context_.current_options->trace_switch = 1;
    context_.current_options->trace_word = 0x80400000;  // FE1, LINDA BO
    open_work_area(context_.areas[1], 0, 3, kPageArea);
    for (int i = 0; i < 3; ++i) {
        auto* r = static_cast<unsigned char*>(work_area_alloc(context_.areas[1], 16));
        std::memset(r, 0, 16);
        r[8] = i < 2 ? 17 : 16;
    }
    std::memcpy(context_.phase_name, "FE1 ", 5);
    print_phase_banner();
    std::string out = messages();
    EXPECT_NE(out.find("*** LINDA BO ***\nID NAME      TABLET     SIZE(B)      AVR(B)  NZ-SIZE(B)   %\n"
                       "11 CNT            2        32        16         2  (6)\n"
                       "10 VAR            1        16        16         1  (6)\n"
                       " TOTAL           3        48        16         3  (6)\n"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace rzq::driver
