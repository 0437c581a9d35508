#include "back/data_emitter.h"

#include "back/code_output.h"

#include "il/il_test_support.h"
#include "il/variables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace rzq::back {
namespace {

class DataEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        emitter_state() = EmitterState{};
        emitter_state().code_output = out_;
    }
    void TearDown() override {
        emitter_state() = EmitterState{};
        std::fclose(out_);
    }
    std::string text() {
        std::fflush(out_);
        std::rewind(out_);
        std::string s;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, out_)) > 0) s.append(buffer, n);
        return s;
    }
    std::FILE* out_ = nullptr;
};

TEST_F(DataEmitterTest, DataBytesItemsAtOffsetSix) {
    std::vector<unsigned char> bytes(40, 0);
    bytes[0] = 0x11;
    bytes[1] = 0x22;
    bytes[2] = 0x01;
    bytes[34] = 0x44;
    bytes[38] = 0x55;
    emitter_state().position = 6;
    emit_data_bytes(6, bytes.data(), 40);
    EXPECT_EQ(text(),
              "\tDB\t011H\n"
              "\tDB\t022H\n"
              "\tDD\t01H, 00H, 00H, 00H\n"
              "\tDD\t00H, 00H, 00H, 00H\n"
              "\tDD\t044H\n"
              "\tDW\t055H\n");
    EXPECT_EQ(emitter_state().position, 46);
}

TEST_F(DataEmitterTest, RepeatedDataRunsAndCopies) {
    const unsigned char word[4] = {1, 0, 0, 0};
    emit_repeated_data(0, word, 4, 70000);
    emit_repeated_data(280000, word, 4, 2);
    EXPECT_EQ(text(),
              "\tDD\t65535 DUP(000000001H)\n"
              "\tDD\t4465 DUP(000000001H)\n"
              "\tDD\t01H\n"
              "\tDD\t01H\n");
    EXPECT_EQ(emitter_state().position, 280008);
}

TEST_F(DataEmitterTest, ZeroFillsAndUninitialisedRuns) {
    emit_zero_fill(4, 2);
    emit_uninit_fill(6, 0);
    emit_dup_zero(0);
    EXPECT_EQ(text(), "\tDB\t4 DUP(0)\n\tDB\t2 DUP(0)\n\tDB\t0 DUP (?)\n");
    EXPECT_EQ(emitter_state().position, 6);
}

TEST_F(DataEmitterTest, AddressWordsAndComments) {
    set_data_label_base(0, "", 3, 1, true);
    emitter_state().recorded_offset = 8;
    emit_dd_static_ref(4);
    emit_dd_rodata_ref(0);
    set_data_label_base(0, "_", 0, 1, false);
    emit_dd_bss_ref(12);
    emit_dd_symbol(3, "ABCD", 8);
    emit_data_comment("x");
    EXPECT_EQ(text(),
              "\tDD\tFLAT:$S3+4\t\t\t\t\t;0x00000008 8\n"
              "\tDD\tFLAT:$R3+0\t\t\t\t\t;0x00000008 8\n"
              "\tDD\tFLAT:$B+12\n"
              "\tDD\tFLAT:_ABC+8\n"
              ";x\n");
}

TEST_F(DataEmitterTest, ObjectFormWritesNoTextAndCountsBytes) {
    emitter_state().output_kind = 'O';
    const std::int32_t before = obj_item_counter(section_kind::kData);
    const unsigned char word[4] = {1, 2, 3, 4};
    emit_data_segment_begin();
    emit_data_bytes(4, word, 4);
    emit_repeated_data(8, word, 4, 3);
    emit_segment_end(segment_kind::kData);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(obj_item_counter(section_kind::kData) - before, 20);
}

// The code output's streams and output kind also drive the static data.
TEST_F(DataEmitterTest, CodeOutputStreamAndKindReachTheStaticData) {
    set_code_output_streams(out_, nullptr);
    select_output_kind('A');
    emit_data_segment_begin();
    set_data_label_base(0, "", 2, 1, false);
    emit_dd_static_ref(4);
    select_output_kind('O');
    const std::int32_t before = obj_item_counter(section_kind::kData);
    const unsigned char word[4] = {1, 2, 3, 4};
    emit_data_bytes(0, word, 4);
    EXPECT_EQ(obj_item_counter(section_kind::kData) - before, 4);
    select_output_kind('A');
    set_code_output_streams(nullptr, nullptr);
    EXPECT_EQ(text(), ".386\n.model FLAT\n_DATA\tSEGMENT PUBLIC 'DATA'\n\tDD\tFLAT:$S2+4\n"
                      ".386\n.model FLAT\n");
}

TEST_F(DataEmitterTest, UnalignedRunIsRotated) {
    const unsigned char element[4] = {1, 2, 3, 4};
    emitter_state().position = 2;
    emit_repeated_data(2, element, 4, 10);
    EXPECT_EQ(text(),
              "\tDW\t0201H\n"
              "\tDD\t9 DUP(002010403H)\n"
              "\tDW\t0403H\n");
    EXPECT_EQ(emitter_state().position, 42);
}

TEST_F(DataEmitterTest, CompressedItemWritesZeroBlocksAsFill) {
    std::vector<unsigned char> bytes(70, 0);
    bytes[0] = 0xaa;
    bytes[1] = 0xbb;
    bytes[34] = 0x11;  // offset 36
    InitItem item{70, nullptr, bytes.data(), nullptr, 2, 1};
    emitter_state().position = 2;
    emit_init_items_compressed(&item);
    EXPECT_EQ(text(),
              "\tDW\t0bbaaH\n"
              "\tDB\t32 DUP(0)\n"
              "\tDD\t011H, 00H, 00H, 00H\n"
              "\tDD\t00H, 00H, 00H, 00H\n"
              "\tDB\t4 DUP(0)\n");
    EXPECT_EQ(emitter_state().position, 72);
}

TEST_F(DataEmitterTest, FailedWriteEndsWithStatusTwo) {
    EXPECT_EXIT(
        {
            std::FILE* full = std::fopen("/dev/full", "w");
            if (!full) std::exit(0);
            std::setvbuf(full, nullptr, _IONBF, 0);
            emitter_state().code_output = full;
            emitter_state().output_name = "t.asm";
            emit_data_segment_begin();
        },
        ::testing::ExitedWithCode(2), "rzq_comp: t.asm: No space left on device");
}

class InitItemsTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        emitter_state() = EmitterState{};
        emitter_state().code_output = out_;
    }
    void TearDown() override {
        emitter_state() = EmitterState{};
        std::fclose(out_);
        BackendRunTest::TearDown();
    }
    std::string text() {
        std::fflush(out_);
        std::rewind(out_);
        std::string s;
        for (int ch; (ch = std::fgetc(out_)) != EOF;) s += static_cast<char>(ch);
        return s;
    }
    std::FILE* out_ = nullptr;
};

TEST_F(InitItemsTest, ItemsUnderCommentsNameTheirEntity) {
    il::Var* a = il::new_perm_record<il::Var>(il::kind::kVar);
    a->name.spelling = il::make_spelling("A");
    il::Var* t = il::new_perm_record<il::Var>(il::kind::kVar);
    t->flags = il::var_flag::kNumbered;
    t->name.number = 7;
    const unsigned char one[4] = {0, 0, 0x80, 0x3f};
    InitItem second{4, nullptr, one, t, 12, 1};
    InitItem first{4, &second, one, a, 0, 3};
    set_data_label_base(0, "", 1, 1, true);
    emit_init_items(&first);
    EXPECT_EQ(text(),
              ";A\n"
              "\tDD\t3 DUP(03f800000H)\t\t\t\t\t;0x00000000 0\n"
              ";7\n"
              "\tDD\t03f800000H\t\t\t\t\t;0x0000000c 12\n");
}

}  // namespace
}  // namespace rzq::back
