#include "tools/tokscan/framework/messages.h"

#include <gtest/gtest.h>

#include "tools/tokscan/framework/test_support.h"

namespace rzq::tokscan {
namespace {

using MessagesTest = test::Scratch;

TEST_F(MessagesTest, TheMessageFileKeepsTheSeveritiesThePhasesRelyOn)
{
    test::write_file("s.f", "");
    begin("s.f");
    int found = 0;
    for (char component : std::string("0xlcnahti")) {
        for (const char *id : {"A001", "A002", "A003", "A004", "A005", "A006", "A007", "A008", "A009", "A00A",
                               "A00B", "A00C", "A00D", "A00E"}) {
            if (process_message(component, id) != 0)
                continue;
            ++found;
            EXPECT_GE(current_message().severity, kFatal) << component << id;
        }
    }
    EXPECT_GE(found, 8 * 6 + 9);
    struct Numbered {
        char component;
        const char *id;
        int severity;
    };
    const Numbered numbered[] = {{'i', "0009", kFatal},   {'t', "0002", kFatal},   {'h', "0007", kFatal},
                                 {'h', "0021", kFatal},   {'i', "0012", kWarning}, {'t', "0013", kWarning},
                                 {'i', "0015", kWarning}, {'h', "0019", kWarning}, {'0', "A006", kAbort},
                                 {'0', "A009", kFatal},   {'i', "A004", kAbort},   {'i', "A001", kFatal},
                                 {'n', "0009", kFatal}};
    for (const Numbered &n : numbered) {
        ASSERT_EQ(process_message(n.component, n.id), 0) << n.component << n.id;
        EXPECT_EQ(current_message().severity, n.severity) << n.component << n.id;
    }
    EXPECT_EQ(process_message('i', "9999"), 1);
    EXPECT_EQ(out_, "");
}

class PrintTest : public test::Scratch {
protected:
    void SetUp() override
    {
        test::Scratch::SetUp();
        test::write_message_file("m.cer", {
            {"i 0100 00 02   01  01=03", "\"value \"", "\"%d.\n\"", "-"},
            {"i 0101 00 01   02  01=20 02=20", "\"%s|%u|%i;%s|%u|%i\n\"", "-"},
            {"i 0102 00 01   02  01=20 02=03", "\"%s|%u|%i|%d\n\"", "-"},
            {"i 0103 00 02   01  01=20", "\"no end record\"", "-"},
        });
        std::string source;
        for (int i = 1; i <= 50; ++i)
            source += "      L" + std::to_string(i) + "\n";
        test::write_file("s.f", source);
        begin("s.f", {}, "m.cer");
        while (source_reader()->kind != ck::kEndMarker) {
        }
        out_.clear();
    }
};

TEST_F(PrintTest, TwoTextRecordsFormOneFormat)
{
    EXPECT_EQ(report_with_arguments('i', "0100", {7}), kFatal);
    EXPECT_EQ(out_, "i-0100-FATAL  -value 7.\n");
}

TEST_F(PrintTest, PositionsEchoTheirLinesInSlotOrder)
{
    report_with_arguments('i', "0101", {make_position(0, 45, 7), make_position(0, 48, 9)});
    EXPECT_EQ(out_, "      L45\n      ?\n      L48\n        ?\ni-0101-WARNING-s.f|45|7;s.f|48|9\n");
}

TEST_F(PrintTest, PositionsOutOfTheHistoryOrWithoutColumnEchoNothing)
{
    struct Case {
        std::uint32_t position;
        const char *expected;
    };
    const Case cases[] = {
        {make_position(0, 5, 3), "i-0102-WARNING-s.f|5|3|9\n"},
        {make_position(0, 45, kMissingColumn), "i-0102-WARNING-s.f|45|-1|9\n"},
    };
    for (const Case &c : cases) {
        out_.clear();
        report_with_arguments('i', "0102", {c.position, 9});
        EXPECT_EQ(out_, c.expected);
    }
}

TEST_F(PrintTest, AMissingMessageIsAnAbort)
{
    EXPECT_EQ(report_with_arguments('i', "0999", {1}), kAbort);
    EXPECT_EQ(out_, "");
}

TEST(MessageFormat, ConversionsTakeTypedSlotsAndNeverReadPastThem)
{
    std::array<Slot, kSlotCount> slots{};
    slots[0] = Slot{static_cast<Word>(-5 & 0xFFFFFFFF), kIntegerType};
    slots[1] = Slot{reinterpret_cast<Word>("abc"), kFileNameType};
    slots[2] = Slot{'Q', kCharType};
    slots[3] = Slot{42, kIntegerType};
    EXPECT_EQ(format_message("%d %s %c %5d%% %x", slots, 4), "-5 abc Q    42% 0");
    EXPECT_EQ(format_message("%s", slots, 1), "");   // a number is no text
    EXPECT_EQ(format_message("%q %", slots, 4), "%q %");
}

}  // namespace
}  // namespace rzq::tokscan
