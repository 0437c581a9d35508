#include "back/frames.h"

#include <gtest/gtest.h>

#include <string>

#include "back/gen_unit_fixture.h"
#include "driver/base/option_block.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"

namespace rzq::back {
namespace {

constexpr int kLoad = 513, kMove = 520, kSll = 544, kCall = 608, kEntry = 640, kReturn = 650;

class FrameOutput : public testing::GenUnitTest {
protected:
    // An INTEGER(4) word of the frame at displacement d from fp.
    static il::Lgs* frame_word(il::Var* fp, std::int32_t d) {
        return il::make_lgs(il::kind::kBxd, il::type::kI4, d, nullptr, 0, nullptr, fp, nullptr, nullptr, nullptr);
    }
    void SetUp() override {
        GenUnitTest::SetUp();
        palo_switches() = PaloSwitches{};
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;
        unit_.nesting_level = 1;
        unit_.name = il::make_spelling("S");
        cud_.first_unit = &unit_;
    }
    void TearDown() override {
        palo_switches() = PaloSwitches{};
        GenUnitTest::TearDown();
    }
    // A procedure that uses ebx and returns, with the given frame offset.
    void procedure_using_ebx(std::int32_t frame_offset) {
        unit_.frame_offset = frame_offset;
        block(unit_, 1, 0);
        add(kEntry);
        add(kMove, reg(reg::kEbx), reg(reg::kEcx));
        add(kReturn);
    }
    std::string written() {
        select_output_kind('A');
        co_phase();
        return text();
    }
    il::Cnt* constant(std::uint32_t v) { return il::make_il_constant(il::type::kI4, 0, v); }
};

TEST_F(FrameOutput, HeaderOfThreeSavedRegisters) {
    unit_.frame_offset = -4;
    FrameDescription f = describe_frame(&unit_, (1u << reg::kEbx) | (1u << reg::kEdi) | (1u << reg::kEsi));
    EXPECT_TRUE(f.frame_pointer);
    EXPECT_EQ(f.saved_count, 3);
    EXPECT_EQ(f.last_pushed, reg::kEsi);
    EXPECT_EQ(f.header_bytes, 20);
    EXPECT_EQ(f.header_block, 32);
    EXPECT_EQ(f.header_pad, 12);
    EXPECT_EQ(f.local_area, 4);
    EXPECT_EQ(f.pad, 12);
    EXPECT_EQ(f.adjustment, 12 + 4 + 12);
}

TEST_F(FrameOutput, OutgoingArgumentAreaLiesBelowTheLocals) {
    // Locals down to -28 and calls that store 8 bytes of arguments at
    // esp+0: the lowest local must stay above esp+8.
    unit_.frame_offset = -28;
    unit_.outgoing_area_size = 6;
    FrameDescription f = describe_frame(&unit_, 0);
    EXPECT_EQ(f.extent, 8);
    EXPECT_EQ(f.local_area, 28);
    EXPECT_EQ(f.pad, 12);
    EXPECT_EQ(f.adjustment, 8 + 8 + 28 + 12);
    // The lowest local, ebp - (header pad) - 28, lies above the area.
    EXPECT_GE(f.adjustment - f.header_pad - f.local_area, f.extent);
    unit_.frame_extent = 12;
    EXPECT_EQ(describe_frame(&unit_, 0).extent, 12);
}

TEST_F(FrameOutput, LeafWithoutLocalsHasNoAdjustment) {
    FrameDescription f = describe_frame(&unit_, 0);
    EXPECT_EQ(f.adjustment, 0);
    EXPECT_EQ(f.header_pad, 0);
    EXPECT_EQ(f.distance, 8);
}

TEST_F(FrameOutput, ProbedFrameWithOneSavedRegister) {
    procedure_using_ebx(-4000);
    EXPECT_EQ(written().substr(text().find("\tpush\tebp")),
              "\tpush\tebp\n\tmov\tebp,esp\n\tmov\teax,0fb8h\n\tcall\t__chkstk\n"
              "\tmov\tdword ptr[ebp-4],ebx\n"
              "\tmov\tebx,ecx\n"
              "\tmov\tebx,dword ptr[ebp-4]\n\tadd\tesp,0fb8h\n\tmov\tesp,ebp\n\tpop\tebp\n\tret\n"
              "_S ENDP\n_TEXT ENDS\n");
}

TEST_F(FrameOutput, FrameBelowTheProbeLimitMovesTheStackOnly) {
    procedure_using_ebx(-3999);
    std::string t = written();
    EXPECT_NE(t.find("\tmov\tebp,esp\n\tsub\tesp,0fb8h\n\tmov\tdword ptr[ebp-4],ebx\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("__chkstk"), std::string::npos);
}

TEST_F(FrameOutput, ProbeCallIsARelocationAgainstChkstk) {
    procedure_using_ebx(-4000);
    std::FILE* obj = std::tmpfile();
    ObjFileSetup setup;
    setup.stream = obj;
    setup.letters = "abcdefgh";
    obj_begin_file(setup);
    set_code_output_streams(file_, obj);
    select_output_kind('O');
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    std::fflush(obj);
    std::string bytes = il::testing::stream_text(obj);
    std::fclose(obj);
    // push ebp; mov ebp,esp; mov eax,4024; call rel32
    const std::string prologue("\x55\x89\xe5\xb8\xb8\x0f\x00\x00\xe8", 9);
    EXPECT_NE(bytes.find(prologue), std::string::npos);
    EXPECT_NE(bytes.find("__chkstk"), std::string::npos);
}

TEST_F(FrameOutput, LeaveEndsEveryEpilogue) {
    palo_options("leave");
    unit_.frame_offset = -8;
    block(unit_, 1, 0);
    add(kEntry);
    add(kReturn);
    block(unit_, 2, 0);
    add(kReturn);
    std::string t = written();
    std::size_t first = t.find("\tleave\n\tret\n");
    ASSERT_NE(first, std::string::npos) << t;
    EXPECT_NE(t.find("\tleave\n\tret\n", first + 1), std::string::npos) << t;
    EXPECT_EQ(t.find("mov\tesp,ebp"), std::string::npos);
}

TEST_F(FrameOutput, ShortLeftShiftsBecomeAdditions) {
    block(unit_, 1, 0);
    add(kEntry);
    add(kSll, reg(reg::kEax), reg(reg::kEax), constant(3));
    add(kSll, reg(reg::kEcx), reg(reg::kEcx), constant(4));
    add(kReturn);
    std::string t = written();
    EXPECT_NE(t.find("\tadd\teax,eax\n\tadd\teax,eax\n\tadd\teax,eax\n\tshl\tecx,04h\n"), std::string::npos) << t;
}

TEST_F(FrameOutput, FrameVariableOperandsGetTheirFinalPlaces) {
    unit_.frame_offset = -8;
    il::Var* fp = il::pud_fp_var(&unit_);
    block(unit_, 1, 0);
    add(kEntry);
    add(kLoad, reg(reg::kEax), frame_word(fp, -8));
    add(kLoad, reg(reg::kEcx), frame_word(fp, 8));
    add(kReturn);
    std::string t = written();
    // B = 16 with a frame pointer and no saved registers: locals move down by 8.
    EXPECT_NE(t.find("\tmov\teax,dword ptr[ebp-16]\n\tmov\tecx,dword ptr[ebp+8]\n"), std::string::npos) << t;
}

// The aligned-stack prologue without a frame pointer: the locals are
// addressed from the aligned esp, the arguments from ebp as it was set.
TEST_F(FrameOutput, AlignedStackWithoutFramePointerKeepsArgumentsOnEbp) {
    driver::OptionBlock options{};
    options.optimization_level = 2;
    options.omit_frame_pointer = 1;
    options.stack_alignment = 1;
    unit_.option_block = &options;
    unit_.frame_offset = -8;
    il::Var* fp = il::pud_fp_var(&unit_);
    block(unit_, 1, 0);
    add(kEntry);
    add(kLoad, reg(reg::kEax), frame_word(fp, -8));
    add(kLoad, reg(reg::kEcx), frame_word(fp, 8));
    add(kLoad, reg(reg::kEdx), frame_word(fp, 12));
    add(kReturn);
    std::string t = written();
    EXPECT_NE(t.find("\tpush\tebp\n\tmov\tebp,esp\n\tand\tesp,0fffffff0h\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\tmov\teax,dword ptr[esp+"), std::string::npos) << t;
    EXPECT_NE(t.find("\tmov\tecx,dword ptr[ebp+8]\n\tmov\tedx,dword ptr[ebp+12]\n"), std::string::npos) << t;
    unit_.option_block = nullptr;
}

// In a procedure with a host the locals move below the 32-byte header;
// the static link word stays where the prologue stores it, at [ebp-16].
TEST_F(FrameOutput, StaticLinkWordKeepsItsPlaceInTheHeader) {
    il::Pud host{};
    host.kind = il::kind::kPud;
    host.unit_kind = 5;
    host.nesting_level = 1;
    host.name = il::make_spelling("H");
    host.first_child = &unit_;
    unit_.unit_kind = 4;
    unit_.nesting_level = 2;
    unit_.parent = &host;
    unit_.frame_offset = -16;
    cud_.first_unit = &host;
    il::Var* fp = il::pud_fp_var(&unit_);
    il::Lgs* link = frame_word(fp, -16);
    link->flags |= il::lgs_flag::kFrameHeaderWord;
    block(unit_, 1, 0);
    add(kEntry);
    add(kLoad, reg(reg::kEax), link);
    add(kLoad, reg(reg::kEdx), frame_word(fp, -16));
    add(kReturn);
    std::string t = written();
    EXPECT_NE(t.find("\tmov\tdword ptr[ebp-16],ecx\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\tmov\teax,dword ptr[ebp-16]\n\tmov\tedx,dword ptr[ebp-40]\n"), std::string::npos) << t;
}

// An internal procedure two levels deep calling its host's host's child.
TEST_F(FrameOutput, StaticLinkOfAShallowerCallee) {
    il::Pud outer{}, middle{}, inner{}, sibling{};
    for (il::Pud* u : {&outer, &middle, &inner, &sibling}) u->kind = il::kind::kPud;
    outer.unit_kind = 1;
    outer.nesting_level = 1;
    outer.name = il::make_spelling("O");
    middle.unit_kind = 4;
    middle.nesting_level = 2;
    middle.parent = &outer;
    middle.name = il::make_spelling("M");
    sibling.unit_kind = 4;
    sibling.nesting_level = 2;
    sibling.parent = &outer;
    sibling.name = il::make_spelling("T");
    inner.unit_kind = 4;
    inner.nesting_level = 4;
    inner.parent = &middle;
    inner.name = il::make_spelling("I");
    outer.first_child = &middle;
    middle.link = &sibling;
    middle.first_child = &inner;
    cud_.first_unit = &outer;
    block(inner, 1, 0);
    add(kEntry);
    add(kCall, nullptr, &sibling, nullptr);
    add(kReturn);
    std::string t = written();
    EXPECT_NE(t.find("\tmov\tecx,dword ptr[ebp-16]\n\tmov\tecx,dword ptr[ecx-16]\n"
                     "\tmov\tecx,dword ptr[ecx-16]\n\tcall\t_O@_T_\n"),
              std::string::npos)
        << t;
    // The procedure's own link arrives in ecx.
    EXPECT_NE(t.find("\tmov\tdword ptr[ebp-16],ecx\n"), std::string::npos);
}

TEST_F(FrameOutput, FrameSlotsByType) {
    unit_.frame_offset = -2;
    EXPECT_EQ(allocate_frame_slot(&unit_, il::type::kR8), -16);
    EXPECT_EQ(allocate_frame_slot(&unit_, il::type::kI1), -17);
    EXPECT_EQ(allocate_frame_slot(&unit_, kExtendedSlotType), -32);
    EXPECT_EQ(allocate_frame_slot(&unit_, 0), -32);
    EXPECT_DEATH(allocate_frame_slot(&unit_, 99), "0xf1\\(2\\)");
}

}  // namespace
}  // namespace rzq::back
