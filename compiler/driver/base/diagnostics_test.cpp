#include "driver/base/diagnostics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "driver/base/catalogues.h"
#include "driver/base/command_line.h"
#include "driver/base/frame_test_util.h"
#include "driver/base/unit_entry.h"

namespace rzq::driver {
namespace {

class Diagnostics : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        std::memcpy(context_.phase_name, "FE1 ", 5);
        context_.current_options->long_message_texts = 0;
        context_.source_name = "t.f90";
        add_file("t.f90");
        add_file("inc.h");
        unit_.name = "P";
        unit_.name_length = 1;
        context_.current_unit = &unit_;
        context_.unit_list = &unit_;
    }

    void add_file(const char* name) {
        std::size_t n = std::strlen(name);
        auto* e = static_cast<SourceFileEntry*>(permanent_alloc(offsetof(SourceFileEntry, name) + n + 1));
        e->name_length = static_cast<std::uint16_t>(n);
        std::memcpy(e->name, name, n + 1);
        if (context_.last_source_file)
            context_.last_source_file->next = e;
        else
            context_.source_files = e;
        context_.last_source_file = e;
    }

    void queue(int number, int line, int column, const char* file = "t.f90",
               const char* insert = nullptr) {
        DiagnosticRecord r{};
        r.number = static_cast<std::uint16_t>(number);
        r.line = line;
        r.column = static_cast<std::uint16_t>(column);
        if (file) {
            r.file_name = file;
            r.file_name_length = static_cast<std::uint16_t>(std::strlen(file));
        }
        if (insert) {
            r.insert_count = 1;
            r.inserts[0] = insert;
        }
        queue_unit_message(r);
    }

    std::string text(int number) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04d", number);
        return lookup_message_text(digits) + 2;
    }

    char letter(int number) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04d", number);
        return lookup_message_text(digits)[0];
    }

    std::string printed() {
        print_unit_messages();
        return messages();
    }

    UnitEntry unit_{};
};

TEST_F(Diagnostics, MessageIdentifiers) {
    struct {
        int number;
        char letter;
        bool ids, managed;
        const char* expect;
    } cases[] = {
        {2001, 's', true, false, "rzq2001i-s "}, {2001, 's', false, false, "2001-S:"},
        {15, 'i', true, false, "rzq0015i-i "},   {102, 'u', false, false, "0102-U:"},
        {2001, 's', true, true, "QCX2001"},
    };
    for (auto& c : cases) {
        char id[16];
        build_message_identifier(id, c.number, c.letter, c.ids, c.managed);
        EXPECT_STREQ(id, c.expect);
    }
}

TEST_F(Diagnostics, PrintsInLineAndColumnOrderWithFormats) {
    queue(1433, 7, 0, "t.f90", "b.h");
    queue(1431, 3, 9, "t.f90", "a.h");
    queue(1431, 3, 5, "t.f90", "c.h");
    queue(1434, 0, 0, nullptr);
    queue(1048, 2, 0, "inc.h");
    std::string expect =
        "Fortran error message:\n"
        "  rzq1434i-s  " + text(1434) + "\n"
        "  rzq1431i-s  \"t.f90\", line 3, column 5: The INCLUDE file c.h cannot be found.\n"
        "  rzq1431i-s  \"t.f90\", line 3, column 9: The INCLUDE file a.h cannot be found.\n"
        "  rzq1433i-s  \"t.f90\", line 7: " + text(1433).replace(text(1433).find("@1@"), 3, "b.h") + "\n"
        "  rzq1048i-w  \"inc.h\", line 2: " + text(1048) + "\n";
    EXPECT_EQ(printed(), expect);
    EXPECT_EQ(context_.error_count, 4);
    EXPECT_EQ(context_.warning_count, 1);
    EXPECT_EQ(context_.last_printed_line, 2);
    EXPECT_STREQ(context_.last_printed_file, "inc.h");
}

TEST_F(Diagnostics, IdenticalDiagnosticPrintsOnce) {
    queue(1431, 3, 5, "t.f90", "a.h");
    queue(1431, 3, 5, "t.f90", "a.h");
    queue(1431, 3, 5, "t.f90", "z.h");   // other inserts: kept, in queue order
    queue(1433, 3, 5, "t.f90", "a.h");   // other number: kept
    EXPECT_EQ(unit_.message_count, 3u);
    std::string out = printed();
    EXPECT_EQ(out,
              "Fortran error message:\n"
              "  rzq1431i-s  \"t.f90\", line 3, column 5: The INCLUDE file a.h cannot be found.\n"
              "  rzq1431i-s  \"t.f90\", line 3, column 5: The INCLUDE file z.h cannot be found.\n"
              "  rzq1433i-s  \"t.f90\", line 3, column 5: " +
                  text(1433).replace(text(1433).find("@1@"), 3, "a.h") + "\n");
    EXPECT_EQ(context_.error_count, 3);
}

TEST_F(Diagnostics, OrderAndDuplicatesWhateverTheQueueOrder) {
    queue(1048, 5, 0);
    queue(1431, 1, 0, "t.f90", "a.h");
    queue(1433, 5, 0, "t.f90", "b.h");
    queue(1048, 5, 0);                     // behind another message of its position
    queue(1431, 3, 0, "t.f90", "c.h");
    queue(1431, 1, 0, "t.f90", "a.h");     // the file's first message again
    queue(1048, 9, 0);
    EXPECT_EQ(unit_.message_count, 5u);
    std::string out = printed();
    auto at = [&](const std::string& s) { return out.find(s); };
    ASSERT_NE(at("line 1: The INCLUDE file a.h"), std::string::npos) << out;
    EXPECT_LT(at("line 1:"), at("line 3:"));
    EXPECT_LT(at("line 3:"), at("rzq1048i-w  \"t.f90\", line 5:"));
    EXPECT_LT(at("rzq1048i-w  \"t.f90\", line 5:"), at("rzq1433i-s  \"t.f90\", line 5:"));
    EXPECT_LT(at("line 5:"), at("line 9:"));
}

TEST_F(Diagnostics, UnregisteredFileHasNoPosition) {
    queue(1431, 3, 5, "other.f90", "a.h");
    EXPECT_EQ(printed(), "Fortran error message:\n"
                         "  rzq1431i-s  The INCLUDE file a.h cannot be found.\n");
}

TEST_F(Diagnostics, IdentifierSwitchOffUsesTheShortForm) {
    context_.current_options->message_identifiers = 0;
    queue(1048, 4, 2);
    EXPECT_EQ(printed(), "Fortran error message:\n"
                         "  1048-W: \"t.f90\", line 4, column 2: " + text(1048) + "\n");
}

TEST_F(Diagnostics, LevelsAndTheMessageLevelOption) {
    struct {
        char option;
        int number;
        int unit_level;
        std::uint32_t queued;
    } cases[] = {
        {'I', 1048, 4, 1}, {'W', 1048, 4, 1}, {'S', 1048, 4, 0},
        {'I', 15, 0, 1},   {'W', 15, 0, 0},   {'S', 1431, 12, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.option) + " " + std::to_string(c.number));
        unit_.message_count = 0;
        unit_.message_groups = nullptr;
        context_.unit_level = 0;
        context_.highest_level = 0;
        context_.current_options->message_level = c.option;
        queue(c.number, 1, 1, "t.f90", "x");
        EXPECT_EQ(context_.unit_level, c.unit_level);
        EXPECT_EQ(context_.highest_level, c.unit_level);
        EXPECT_EQ(unit_.message_count, c.queued);
        EXPECT_EQ(last_message_letter(), letter(c.number));
    }
}

TEST_F(Diagnostics, ExpandsInsertsByNumber) {
    QueuedMessage m{};
    m.text = "s y @2@ and @1@";
    m.insert_count = 2;
    m.inserts[0] = "A";
    m.inserts[1] = "B";
    char buffer[64];
    expand_message_inserts(buffer, sizeof buffer, m);
    EXPECT_STREQ(buffer, "y B and A");
    m.text = "s one @1@, three @3@ end";
    expand_message_inserts(buffer, sizeof buffer, m);
    EXPECT_STREQ(buffer, "one A, three ");
    expand_message_inserts(buffer, 5, m);
    EXPECT_STREQ(buffer, "one ");
}

TEST_F(Diagnostics, SummaryWordsAndForms) {
    struct {
        char level;
        int e, w, i;
        const char* expect;
    } cases[] = {
        {'I', 0, 0, 0, "Encountered 0 errors, 0 warnings, 0 informations in file t.f90.\n"},
        {'I', 1, 1, 1, "Encountered 1 error, 1 warning, 1 information in file t.f90.\n"},
        {'I', 2, 2, 2, "Encountered 2 errors, 2 warnings, 2 informations in file t.f90.\n"},
        {'W', 1, 0, 5, "Encountered 1 error, 0 warnings in file t.f90.\n"},
        {'S', 0, 3, 5, "Encountered 0 errors in file t.f90.\n"},
        {'S', 1, 3, 5, "Encountered 1 error in file t.f90.\n"},
        {'X', 1, 3, 5, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expect);
        std::string before = messages();
        context_.current_options->message_level = c.level;
        context_.error_count = c.e;
        context_.warning_count = c.w;
        context_.information_count = c.i;
        print_summary();
        EXPECT_EQ(messages().substr(before.size()), c.expect);
    }
}

TEST_F(Diagnostics, SummaryInSplitAndPreprocessedModes) {
    context_.line_directive_name = "orig.f";
    context_.split_mode = 1;
    print_summary();
    EXPECT_EQ(messages(), "");
    context_.split_last = 1;
    print_summary();
    EXPECT_EQ(messages(), "Encountered 0 errors, 0 warnings, 0 informations in file orig.f.\n");
}

TEST_F(Diagnostics, DirectMessageEcho) {
    context_.direct_messages = 1;
    queue(1431, 3, 5, "t.f90", "a.h");
    EXPECT_EQ(messages(),
              "direct-message: 1431s \"t.f90\": 00000003-0-005: \"a.h\" \"\" \"\"\n");
}

TEST_F(Diagnostics, NumberedMessageInsertsTheCommandName) {
    ::testing::internal::CaptureStdout();
    context_.command_name = "zt95";
    print_numbered_message("0015", "out/mods", nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "zt95: The module directory out/mods was created.\n");
}

TEST_F(Diagnostics, QuietMessagesUnderNoMessages) {
    context_.no_message_noise = 1;
    ::testing::internal::CaptureStdout();
    print_numbered_message("0001", "-q", nullptr);
    print_numbered_message("0015", "d", nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "qcx: The module directory d was created.\n");
}

TEST_F(Diagnostics, UnrecoverableMessageEndsTheRun) {
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            print_numbered_message("0011", nullptr, nullptr);
        },
        ::testing::ExitedWithCode(1), "^qcx: Insufficient system swap space\\.\n$");
}

TEST_F(Diagnostics, FileErrorNamesTheFileAndTheSystemError) {
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            errno = ENOENT;
            report_file_error("a.obj");
        },
        ::testing::ExitedWithCode(1), "^qcx: a.obj: No such file or directory\n$");
}

TEST_F(Diagnostics, ErrorLimitStopsAfterTheLastAllowedSerious) {
    context_.current_options->error_limit = 3;
    EXPECT_EXIT(
        {
            context_.message_stream = stderr;
            queue(1431, 1, 0, "t.f90", "a");
            queue(1431, 2, 0, "t.f90", "b");
            queue(1048, 3, 0, "t.f90");
            std::fprintf(stderr, "<two>\n");
            queue(1431, 4, 0, "t.f90", "c");
            std::fprintf(stderr, "<not reached>\n");
        },
        ::testing::ExitedWithCode(1),
        "<two>\nFortran error message:\n"
        "(  rzq1[0-9]+i-[sw]  \"t.f90\", line [0-9]: [^\n]*\n){4}"
        "  rzq0102i-u  \"t.f90\", line 4: The number of serious errors has reached the limit[^\n]*\n"
        "Encountered 4 errors, 1 warning, 0 informations in file t.f90.\n$");
}

TEST_F(Diagnostics, FatalUnitErrorEndsWithItsStatus) {
    EXPECT_EXIT(
        {
            context_.message_stream = stderr;
            report_fatal_unit_error(8694, nullptr, nullptr);
        },
        ::testing::ExitedWithCode(8694 & 0xff), "Encountered 1 error");
}

}  // namespace
}  // namespace rzq::driver
