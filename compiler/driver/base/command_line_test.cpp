#include "driver/base/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/base/command_line_test_util.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "platform/platform.h"

namespace rzq::driver {
namespace {

using Record = std::pair<std::string, std::optional<std::string>>;

class CommandLineTest : public testing_support::ContextFixture {
protected:
    // Parses args and answers what was printed on standard output.
    std::string parse(const std::vector<std::string>& args) {
        char** argv = make_argv(args);
        ::testing::internal::CaptureStdout();
        parse_command_line(argc(), argv);
        return ::testing::internal::GetCapturedStdout();
    }

    std::vector<Record> records() const {
        std::vector<Record> out;
        for (const OptionRecord* r = context_.recorded_options; r && r->option; r = r->next)
            out.emplace_back(r->option,
                             r->value ? std::optional<std::string>(r->value) : std::nullopt);
        return out;
    }

    static std::string text(const char* p) { return p ? p : "(null)"; }
};

// ---- recorded options -------------------------------------------------------

struct RecordCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<Record> records;
    const char* source;       // the source name afterwards, or null
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordTest : public CommandLineTest,
                   public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, RecordsOptionsInOrder) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(parse(c.args), "");
    EXPECT_EQ(records(), c.records);
    EXPECT_EQ(text(context_.source_name), text(c.source));
}

const std::nullopt_t none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Letters, RecordTest,
    ::testing::Values(
        RecordCase{"OptimizeNextLevel", {"-O", "3", "a.f90"}, {{"-O", "3"}}, "a.f90"},
        RecordCase{"OptimizeBeforeName", {"-O", "a.f90"}, {{"-O", none}}, "a.f90"},
        RecordCase{"OptimizeTwoDigits", {"-O", "33"}, {{"-O", none}}, "33"},
        RecordCase{"OptimizeAttached", {"-O2"}, {{"-O2", "2"}}, nullptr},
        RecordCase{"KLast", {"-K"}, {{"-K", none}}, nullptr},
        RecordCase{"KAttached", {"-Kfast", "x.f"}, {{"-Kfast", none}}, "x.f"},
        RecordCase{"KNext", {"-K", "fast", "x.f"}, {{"-K", "fast"}}, "x.f"},
        RecordCase{"HNextLetters", {"-H", "as", "x.f"}, {{"-H", "as"}}, "x.f"},
        RecordCase{"HAttached", {"-Hx", "x.f"}, {{"-Hx", none}}, "x.f"},
        RecordCase{"ZWordAttached", {"-znosignal"}, {{"-znosignal", none}}, nullptr},
        RecordCase{"FreeNeverConsumes", {"-F", "x.f"}, {{"-F", none}}, "x.f"},
        RecordCase{"ListingNeverConsumes", {"-Q", "x.f", "-g", "-w"},
                   {{"-Q", none}, {"-g", none}, {"-w", none}}, "x.f"},
        RecordCase{"NSplitAtCommas", {"-N", "save,pause"}, {{"-N", "save"}, {"-N", "pause"}},
                   nullptr},
        RecordCase{"NAttachedSplit", {"-Nsave,pause"},
                   {{"-Nsave,pause", "save"}, {"-Nsave,pause", "pause"}}, nullptr},
        RecordCase{"EmptyPieces", {"-Cp,,"}, {{"-Cp,,", "p"}, {"-Cp,,", ""}, {"-Cp,,", ""}},
                   nullptr},
        RecordCase{"FAndX", {"-fw", "-x", "a,b"}, {{"-fw", "w"}, {"-x", "a"}, {"-x", "b"}},
                   nullptr},
        RecordCase{"SlashOption", {"/I", "dir", "/Kfast"}, {{"/I", "dir"}, {"/Kfast", none}},
                   nullptr},
        RecordCase{"NWordsNotRecorded", {"-nnomsg", "-nfoo", "-s", "-V"}, {}, nullptr},
        RecordCase{"LaterSourceCounts", {"a.f", "b.f"}, {}, "b.f"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, ListEndsInOneEmptyRecord) {
    parse({"-X9", "-Free"});
    const OptionRecord* r = context_.recorded_options;
    ASSERT_NE(r, nullptr);
    int filled = 0;
    while (r->option) {
        ++filled;
        r = r->next;
        ASSERT_NE(r, nullptr);
    }
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(r->next, nullptr);
    record_option("-w", nullptr);
    EXPECT_EQ(records().back(), (Record{"-w", none}));
}

// ---- wrong switches -------------------------------------------------------------

struct WrongCase {
    const char* name;
    std::vector<std::string> args;
    const char* number;       // expected message
    const char* insert;
    bool list_mode;
};
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class WrongSwitchTest : public CommandLineTest,
                        public ::testing::WithParamInterface<WrongCase> {};

TEST_P(WrongSwitchTest, GivesItsNumberedMessageAndDropsTheOption) {
    const WrongCase& c = GetParam();
    context_.list_mode = c.list_mode;
    std::string out = parse(c.args);
    EXPECT_EQ(out, message_line(c.number, c.insert));
    EXPECT_TRUE(records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, WrongSwitchTest,
    ::testing::Values(
        WrongCase{"UnknownLetter", {"-q"}, "0007", "-q", false},
        WrongCase{"UnknownSlashLetter", {"/ufoo"}, "0007", "/ufoo", false},
        WrongCase{"DashAlone", {"-"}, "0007", "-", false},
        WrongCase{"HWithoutValue", {"-H"}, "0001", "-H", false},
        WrongCase{"NWithoutValue", {"-N"}, "0001", "-N", false},
        WrongCase{"CWithoutValue", {"-C"}, "0001", "-C", false},
        WrongCase{"FWithoutValue", {"-f"}, "0001", "-f", false},
        WrongCase{"XWithoutValue", {"-x"}, "0001", "-x", false},
        WrongCase{"ReferenceOutsideListMode", {"-rlib.dll"}, "0007", "-rlib.dll", false},
        WrongCase{"AssemblyOutsideListMode", {"-a"}, "0007", "-a", false},
        WrongCase{"ItemOutsideListMode", {"-emain"}, "0007", "-emain", false},
        WrongCase{"YOutsideListMode", {"-ymod"}, "0007", "-ymod", false},
        WrongCase{"ReferenceWithoutValue", {"-r"}, "0001", "-r", true},
        WrongCase{"ItemWithoutValue", {"-l"}, "0001", "-l", true},
        WrongCase{"YWithoutValue", {"-y"}, "0001", "-y", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, ScanGoesOnAfterAWrongSwitch) {
    std::string out = parse({"-q", "-K", "fast", "-N", "t.f90"});
    // -N takes t.f90 as its value; the scan reached every argument.
    EXPECT_EQ(out, message_line("0007", "-q"));
    EXPECT_EQ(records(), (std::vector<Record>{{"-K", "fast"}, {"-N", "t.f90"}}));
}

TEST_F(CommandLineTest, HWithoutLettersLeavesTheNextWord) {
    std::string out = parse({"-H", "t.f90", "t.obj"});
    EXPECT_EQ(out, message_line("0001", "-H"));
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(text(context_.source_name), "t.f90");
    EXPECT_EQ(text(context_.object_name), "t.obj");
}

TEST_F(CommandLineTest, ListModeLetterOutsideListModeLeavesItsValue) {
    parse({"-a", "x.f90"});
    EXPECT_EQ(text(context_.source_name), "x.f90");
}

TEST_F(CommandLineTest, NoMessagesSwitchSilencesOptionMessages) {
    EXPECT_EQ(parse({"-nnomsg", "-q", "-N"}), "");
}

TEST_F(CommandLineTest, CommandNameStartsTheMessage) {
    std::string out = parse({"-ncmdname=zt95", "-q"});
    std::string expected = message_line("0007", "-q");
    expected.replace(0, 3, "zt95");
    EXPECT_EQ(out, expected);
}

// ---- -n words and run-wide switches ---------------------------------------------

TEST_F(CommandLineTest, NWordsSetTheirSwitches) {
    parse({"-nnomsg", "-nfilename", "-ncmdname=splt2", "-ncppfile", "-ngcfile=g.col",
           "-nsplt_last"});
    EXPECT_EQ(context_.no_message_noise, 1);
    EXPECT_EQ(context_.compiling_file, 1);
    EXPECT_EQ(text(context_.command_name), "splt2");
    EXPECT_EQ(context_.preprocessed_source, 1);
    EXPECT_EQ(text(context_.collection_file_name), "g.col");
    EXPECT_EQ(context_.split_last, 1);
    EXPECT_EQ(context_.split_mode, 0);
    EXPECT_EQ(context_.output_kind, 'A');
}

TEST_F(CommandLineTest, SplitWordAlone) {
    parse({"-nsplt"});
    EXPECT_EQ(context_.split_mode, 1);
    EXPECT_EQ(context_.split_last, 0);
}

TEST_F(CommandLineTest, ObjectOutputWords) {
    parse({"-nobjout"});
    EXPECT_EQ(context_.output_kind, 'O');
    create_context(&context_, areas_, 16, "qcx");
    parse({"-N", "objout,save"});
    EXPECT_EQ(context_.output_kind, 'O');
    EXPECT_EQ(records(), (std::vector<Record>{{"-N", "objout"}, {"-N", "save"}}));
    create_context(&context_, areas_, 16, "qcx");
    parse({"-Nobjoutx"});
    EXPECT_EQ(context_.output_kind, 'A');
}

TEST_F(CommandLineTest, VersionSwitch) {
    parse({"-V"});
    EXPECT_EQ(text(context_.version_text),
              "rzq_comp: Tessuro Fortran Compiler Version 4.010 (Oct 18 2003 00:06:31)");
}

TEST_F(CommandLineTest, IncludeAndModuleDirectories) {
    parse({"-I", "inc", "-Ilonger/inc", "/I", "x", "-M", "mods", "a.f"});
    std::vector<std::pair<std::string, std::uint32_t>> dirs;
    for (const IncludeDirectory* d = context_.include_directories; d; d = d->next)
        dirs.emplace_back(d->text, d->length);
    EXPECT_EQ(dirs, (std::vector<std::pair<std::string, std::uint32_t>>{
                        {"inc", 3}, {"longer/inc", 10}, {"x", 1}}));
    EXPECT_EQ(context_.longest_include_length, 10u);
    EXPECT_EQ(text(context_.module_directory), "mods");
    EXPECT_EQ(text(context_.source_name), "a.f");
    EXPECT_EQ(records(), (std::vector<Record>{{"-I", "inc"},
                                              {"-Ilonger/inc", none},
                                              {"/I", "x"},
                                              {"-M", "mods"}}));
}

// ---- file names ---------------------------------------------------------------

TEST_F(CommandLineTest, FileNamesAreToldByTheirEnding) {
    parse({"a.f90", "first.obj", "T.FL", "second.OBJ"});
    EXPECT_EQ(text(context_.source_name), "a.f90");
    EXPECT_EQ(text(context_.object_name), "second.OBJ");
    EXPECT_EQ(text(context_.debug_name), "second.dgq");
    EXPECT_EQ(text(context_.information_name), "T.FL");
}

TEST_F(CommandLineTest, SideFileOfADoubleEnding) {
    parse({"x.o.obj"});
    EXPECT_EQ(text(context_.debug_name), "x.o.dgq");
    EXPECT_EQ(text(context_.object_name), "x.o.obj");
}

TEST_F(CommandLineTest, ShortNamesAreSources) {
    parse({"fl"});
    EXPECT_EQ(text(context_.source_name), "fl");
    parse({"obj"});
    EXPECT_EQ(text(context_.source_name), "obj");
    EXPECT_EQ(context_.object_name, nullptr);
    parse({".fl"});
    EXPECT_EQ(text(context_.information_name), ".fl");
}

TEST_F(CommandLineTest, ExistingAbsolutePathIsAFileName) {
    auto tmp = platform::create_temp_file(platform::temp_directory(), "cl", ".f90");
    ASSERT_TRUE(tmp);
    std::string dir = platform::temp_directory();
    std::string out = parse({tmp->path});
    EXPECT_EQ(out, "");
    EXPECT_EQ(text(context_.source_name), tmp->path);
    EXPECT_TRUE(records().empty());
    parse({dir});
    EXPECT_EQ(text(context_.source_name), dir);
    platform::remove_file(tmp->path);
}

TEST_F(CommandLineTest, MissingAbsolutePathWithAFileEndingIsAName) {
    std::string out = parse({"/no/such/d/a.F90", "/no/such/d/a.OBJ", "/no/such/d/a.fl"});
    EXPECT_EQ(out, "");
    EXPECT_EQ(text(context_.source_name), "/no/such/d/a.F90");
    EXPECT_EQ(text(context_.object_name), "/no/such/d/a.OBJ");
    EXPECT_EQ(text(context_.debug_name), "/no/such/d/a.dgq");
    EXPECT_EQ(text(context_.information_name), "/no/such/d/a.fl");
    EXPECT_TRUE(records().empty());
    for (const char* name : {"/no/such/a.f", "/no/such/a.for", "/no/such/a.f95", "/no/such/a.z90"}) {
        parse({name});
        EXPECT_EQ(text(context_.source_name), name);
    }
}

TEST_F(CommandLineTest, MissingAbsolutePathWithoutAFileEndingIsAnOption) {
    std::string out = parse({"/qno_such_file_here.txt"});
    EXPECT_EQ(out, message_line("0007", "/qno_such_file_here.txt"));
    EXPECT_EQ(context_.source_name, nullptr);
}

// ---- listing file ------------------------------------------------------------

TEST_F(CommandLineTest, ListingFileIsOpenedForAppending) {
    auto tmp = platform::create_temp_file(platform::temp_directory(), "lst", ".txt");
    ASSERT_TRUE(tmp);
    ASSERT_EQ(::write(tmp->fd, "old\n", 4), 4);
    ::close(tmp->fd);
    parse({"-Z", tmp->path});
    ASSERT_NE(context_.message_stream, nullptr);
    ASSERT_NE(context_.message_stream, stdout);
    std::fputs("new\n", context_.message_stream);
    ASSERT_EQ(std::fclose(context_.message_stream), 0);
    std::ifstream in(tmp->path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "old\nnew\n");
    platform::remove_file(tmp->path);
}

TEST_F(CommandLineTest, WithoutListingTheStreamIsStandardOutput) {
    parse({"a.f"});
    EXPECT_EQ(context_.message_stream, stdout);
    EXPECT_EQ(context_.listing_name, nullptr);
}

TEST_F(CommandLineTest, SplitCommandKeepsTheFirstListing) {
    parse({"-ncmdname=splt", "-Zfirst.lst", "-Z", "second.lst"});
    if (context_.message_stream && context_.message_stream != stdout)
        std::fclose(context_.message_stream);
    platform::remove_file("first.lst");
    EXPECT_EQ(text(context_.listing_name), "first.lst");
    // The second -Z is ignored and its value is left as the source name.
    EXPECT_EQ(text(context_.source_name), "second.lst");
}

TEST_F(CommandLineTest, UnopenableListingEndsTheRun) {
    char** argv = make_argv({"-Z", "/no/such/directory/list.lst", "a.f"});
    int n = argc();
    EXPECT_EXIT(parse_command_line(n, argv), ::testing::ExitedWithCode(1), "");
}

// ---- list mode ------------------------------------------------------------------

class ListModeTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        context_.list_mode = 1;
    }
    std::vector<ManagedReference*> references() const {
        std::vector<ManagedReference*> out;
        for (ManagedReference* r = context_.managed_references; r && r->name; r = r->next)
            out.push_back(r);
        return out;
    }
};

TEST_F(ListModeTest, DefaultReferencesThenGivenOnes) {
    EXPECT_EQ(parse({"-a", "dir\\my.lib.dll", "-rother"}), "");
    auto refs = references();
    ASSERT_EQ(refs.size(), 25u);
    EXPECT_EQ(text(refs[0]->name), "mscorlib.dll");
    EXPECT_EQ(text(refs[0]->base_name), "mscorlib");
    EXPECT_EQ(text(refs[0]->extension), ".dll");
    EXPECT_EQ(refs[0]->is_default, 1);
    EXPECT_EQ(text(refs[22]->name), "System.dll");
    EXPECT_EQ(text(refs[23]->name), "dir\\my.lib.dll");
    EXPECT_EQ(text(refs[23]->base_name), "my.lib");
    EXPECT_EQ(refs[23]->is_default, 0);
    EXPECT_EQ(refs[23]->named_with_a, 1);
    EXPECT_EQ(text(refs[24]->base_name), "other");
    EXPECT_EQ(text(refs[24]->extension), "");
    EXPECT_EQ(refs[24]->named_with_a, 0);
    // The list ends in one empty record.
    const ManagedReference* last = context_.managed_references;
    while (last->name) last = last->next;
    EXPECT_EQ(last->next, nullptr);
}

TEST_F(ListModeTest, ItemsAndIntermediateOutputs) {
    parse({"-e", "main,extra", "-llib", "-nilout=a.il", "-y", "m1,m2"});
    const ManagedItemRecord* e = context_.managed_items;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 1);
    EXPECT_EQ(text(e->text), "main");
    EXPECT_EQ(text(e->after_comma), "extra");
    const ManagedItemRecord* l = e->next;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, 2);
    EXPECT_EQ(text(l->text), "lib");
    EXPECT_EQ(l->after_comma, nullptr);
    EXPECT_EQ(l->next, nullptr);
    ASSERT_NE(context_.intermediate_outputs, nullptr);
    EXPECT_EQ(text(context_.intermediate_outputs->name), "a.il");
    EXPECT_EQ(records(), (std::vector<Record>{{"-y", "m1"}, {"-y", "m2"}}));
}

TEST_F(ListModeTest, CleanReferencesPass) {
    parse({});
    ::testing::internal::CaptureStdout();
    check_managed_references();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(ListModeTest, ReferenceProblemsEndTheRun) {
    parse({"-ruser.dll"});
    auto refs = references();
    refs[23]->problem[1] = 1;
    EXPECT_EXIT(check_managed_references(), ::testing::ExitedWithCode(1), "");
}

TEST_F(ListModeTest, MissingReferencesEndTheRun) {
    parse({});
    for (int which : {0, 1, 5}) {
        references()[which]->not_loaded = 1;
        EXPECT_EXIT(check_managed_references(), ::testing::ExitedWithCode(1), "") << which;
        references()[which]->not_loaded = 0;
    }
}

// ---- source files and per-file state ---------------------------------------------

TEST_F(CommandLineTest, FirstSourceFileOnlyOutsideListMode) {
    OptionBlock block{};
    block.fixed_form = 0;
    context_.current_options = &block;
    context_.source_name = "main.f90";
    register_source_file();
    context_.source_name = "other.f90";
    register_source_file();
    const SourceFileEntry* e = context_.source_files;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, context_.last_source_file);
    EXPECT_EQ(std::string(e->name), "main.f90");
    EXPECT_EQ(e->name_length, 8);
    EXPECT_EQ(e->fixed_form, 0);
    EXPECT_EQ(e->next, nullptr);
}

TEST_F(CommandLineTest, ListModeAppendsSourceFiles) {
    context_.list_mode = 1;
    context_.source_name = "a.f";
    register_source_file();
    context_.source_name = "bb.f";
    register_source_file();
    const SourceFileEntry* e = context_.source_files;
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(std::string(e->next->name), "bb.f");
    EXPECT_EQ(e->next, context_.last_source_file);
}

TEST_F(CommandLineTest, ResetClearsOptionLineAndUnitState) {
    context_.fortran_line_seen = 1;
    context_.unit_line_seen = 1;
    context_.unit_level = 12;
    context_.per_file_counters[0] = 5;
    context_.per_file_counters[3] = 7;
    context_.static_data_mode = 1;
    reset_file_option_state();
    EXPECT_EQ(context_.fortran_line_seen, 0);
    EXPECT_EQ(context_.unit_line_seen, 0);
    EXPECT_EQ(context_.unit_level, 0);
    EXPECT_EQ(context_.per_file_counters[0], 0u);
    EXPECT_EQ(context_.per_file_counters[3], 0u);
    EXPECT_EQ(context_.static_data_mode, 3);
}

}  // namespace
}  // namespace rzq::driver
