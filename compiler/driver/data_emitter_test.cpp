#include "driver/data_emitter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace rzq::driver {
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
    emit_asm_comment("x");
    EXPECT_EQ(text(),
              "\tDD\tFLAT:$S3+4\t\t\t\t\t;0x00000008 8\n"
              "\tDD\tFLAT:$R3+0\t\t\t\t\t;0x00000008 8\n"
              "\tDD\tFLAT:$B+12\n"
              "\tDD\tFLAT:_ABC+8\n"
              ";x\n");
}

TEST_F(DataEmitterTest, ObjectFormWritesNoTextAndCountsBytes) {
    emitter_state().output_kind = 'O';
    const unsigned char word[4] = {1, 2, 3, 4};
    emit_data_segment_begin();
    emit_data_bytes(4, word, 4);
    emit_repeated_data(8, word, 4, 3);
    emit_segment_end(segment_kind::kData);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(emitter_state().contribution[section_kind::kData], 20u);
}

}  // namespace
}  // namespace rzq::driver
