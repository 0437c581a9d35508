#include "back/data_emitter.h"

#include "back/linker_names.h"
#include "il/front_records.h"

#include "back/code_output.h"
#include "driver/base/option_block.h"

#include "il/il_test_support.h"
#include "il/variables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    std::string text() { return il::testing::stream_text(out_); }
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

TEST_F(DataEmitterTest, DupRunKeepsTwoCopiesInOneLine) {
    const unsigned char half[2] = {0x34, 0x12};
    emit_dup_run(0, half, 2, 2);
    EXPECT_EQ(text(), "\tDW\t2 DUP(01234H)\n");
    EXPECT_EQ(emitter_state().position, 4);
}

TEST_F(DataEmitterTest, CommonDefinitionLine) {
    emit_common("_work_", 24);
    EXPECT_EQ(text(), "\tCOMM\t_work_:BYTE:24\n");
}

TEST_F(DataEmitterTest, GlobalDataAreasAsText) {
    const unsigned char value[4] = {7, 0, 0, 0};
    InitItem item{4, nullptr, value, nullptr, 0, 1};
    GlobalDataArea common{nullptr, nullptr, 0, 0, 0, 5, "blank"};
    GlobalDataArea data{&common, &item, global_area::kInitialised, 0, 8, 4, "init"};
    back::common_registry().all = &data;
    emit_global_data();
    back::clear_common_registry();
    EXPECT_EQ(text(),
              "_DATA\tSEGMENT PUBLIC 'DATA'\n"
              "PUBLIC\t_init_\n_init_\tDD\t07H\n\tDB\t4 DUP(0)\n"
              "\tCOMM\t_blank_:BYTE:8\n"
              "_DATA\tENDS\n");
    EXPECT_TRUE(data.flags & global_area::kWritten);
}

TEST(StringSafeCharacters, PrintablesButQuotesAndBackslash) {
    struct Case {
        int c;
        bool safe;
    } cases[] = {{'!', true}, {'~', true}, {'a', true}, {' ', false}, {'"', false},
                 {'\'', false}, {'\\', false}, {0x7f, false}, {0xe9, false}, {-1, false}};
    for (const Case& k : cases) EXPECT_EQ(is_string_safe_char(k.c), k.safe) << k.c;
}

TEST(ObeOptions, NegationAndCommonPadding) {
    obe_options("lib6");
    EXPECT_TRUE(obe_switches().library_generation);
    obe_options("NO-lib6");
    EXPECT_FALSE(obe_switches().library_generation);
    obe_options("no-lib5");
    EXPECT_TRUE(obe_switches().library_generation);
    obe_options("commonpad:40x");
    EXPECT_EQ(obe_switches().common_padding, 40u);
    driver::OptionBlock block{};
    EXPECT_EQ(driver::common_padding(block), 40u);
    // No digits: 0, which falls back to the option block's rule.
    obe_options("commonpad:");
    EXPECT_EQ(obe_switches().common_padding, 0u);
    EXPECT_EQ(driver::common_padding(block), 0u);
    block.common_padding = 1;
    EXPECT_EQ(driver::common_padding(block), 96u);
    obe_options("lib5");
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

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"

namespace rzq::back {
namespace {

class StaticSymbols : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        clear_record_linker_names();
        reset_code_output();
        emitter_state().label_number = 3;
    }
    void TearDown() override {
        clear_record_linker_names();
        reset_code_output();
        BackendRunTest::TearDown();
    }
    il::Var* var(std::uint8_t area, std::int32_t offset, const char* name = "x") {
        il::Var* v = il::new_var(il::type_descriptor(il::type::kI4), name);
        v->area_kind = area;
        v->offset = offset;
        return v;
    }
    template <class T>
    T* record(std::uint8_t kind) {
        return il::new_perm_record<T>(kind);
    }
    std::string spelled(const il::Record* r, std::int32_t* offset = nullptr) {
        char buffer[64];
        int n = spell_symbol_reference(r, buffer, sizeof buffer, offset);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
        return buffer;
    }
};

TEST_F(StaticSymbols, NamesAndOffsetsByRecordKind) {
    il::Pud main_unit{};
    main_unit.kind = il::kind::kPud;
    main_unit.unit_kind = 1;
    il::Pud host{};
    host.kind = il::kind::kPud;
    host.unit_kind = 5;
    host.name = il::make_spelling("q");
    il::Pud inner{};
    inner.kind = il::kind::kPud;
    inner.unit_kind = 4;
    inner.name = il::make_spelling("p");
    inner.parent = &host;
    auto* erd = record<il::Record>(il::kind::kErd);
    set_record_linker_name(erd, "_tl_puts");
    auto* common = record<il::Record>(il::kind::kCom);
    set_record_linker_name(common, "_work_");
    auto* ind = record<il::Ind>(il::kind::kInd);
    ind->key = 513;
    auto* lbd = record<il::Lbd>(il::kind::kLbd);
    lbd->key = 1;
    il::Var* member = il::new_var(il::type_descriptor(il::type::kI4), "m");
    member->area_kind = 11;
    member->offset = 24;
    member->storage_group = common;
    il::Cnt* in_rodata = il::make_il_constant(il::type::kI4, 0, 77);
    in_rodata->storage_class = 20;
    in_rodata->slot_offset = 16;
    il::Cnt* in_static = il::make_il_constant(il::type::kI4, 0, 78);
    in_static->storage_class = 7;
    in_static->slot_offset = 4;
    il::Oud* block = il::new_oud(nullptr, nullptr);
    block->label_id = 9;
    auto* namelist = record<il::StaticRecord>(il::kind::kNln);
    namelist->area_kind = 20;
    namelist->offset = 40;
    il::Var* local = var(7, 12);
    il::Lgs* axd = il::make_lgs(il::kind::kAxd, il::type::kI4, 100, local, 0, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
    il::Adc* adc = il::make_adc(il::type::kI4, 8, in_rodata);

    struct Case {
        const il::Record* record;
        const char* name;
        std::int32_t offset;
    } cases[] = {
        {&main_unit, "_MAIN__", 0},
        {&host, "_q", 0},
        {&inner, "_q@_p_", 0},
        {erd, "_tl_puts", 0},
        {common, "_work_", 0},
        {ind, "__ftol", 0},
        {lbd, "_rzv_isfm", 0},
        {var(6, 8), "$S3", 8},
        {local, "$S3", 12},
        {var(15, 4), "$S3", 4},
        {var(9, 32), "$B3", 32},
        {var(20, 20), "$R3", 20},
        {member, "_work_", 24},
        {var(19, 0, "ext"), "_ext", 0},
        {in_rodata, "$R3", 16},
        {in_static, "$S3", 4},
        {namelist, "$R3", 40},
        {block, "$9", 0},
        {axd, "$S3", 12},   // the reference's own displacement is the caller's
        {adc, "$R3", 16},
    };
    for (const Case& c : cases) {
        std::int32_t offset = -1;
        EXPECT_EQ(spelled(c.record, &offset), c.name) << il::record_kind_name(c.record->kind);
        EXPECT_EQ(offset, c.offset) << c.name;
        StaticSymbol s = static_symbol_of(c.record);
        EXPECT_STREQ(s.name, c.name);
    }
}

TEST_F(StaticSymbols, BranchTablesTakeTheirTableNumbers) {
    il::Oud* a = il::new_oud(nullptr, nullptr);
    auto* table = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(il::Oud*));
    table->count = 1;
    table->targets()[0] = a;
    auto* other = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(il::Oud*));
    other->count = 1;
    other->targets()[0] = a;
    EXPECT_EQ(spelled(table), "$X1");
    EXPECT_EQ(spelled(other), "$X2");
    EXPECT_EQ(spelled(table), "$X1");
}

TEST_F(StaticSymbols, FourNamesStayValidAtOnceAndLongNamesAreCut) {
    const char* names[4];
    for (int i = 0; i < 4; ++i) names[i] = static_symbol_of(var(7, 0)).name;
    emitter_state().label_number = 12;
    const char* fifth = static_symbol_of(var(9, 0)).name;
    EXPECT_STREQ(fifth, "$B12");
    EXPECT_STREQ(names[1], "$S3");
    EXPECT_STREQ(names[3], "$S3");
    char small[3];
    EXPECT_EQ(spell_symbol_reference(var(7, 0), small, sizeof small), 2);
    EXPECT_STREQ(small, "$S");
}

// A COMMON member is reached through its block's external name; blank
// COMMON has the blank name.
TEST_F(StaticSymbols, CommonMembersNameTheirBlock) {
    il::CommonBlock block{};
    block.kind = il::kind::kCom;
    block.name = il::make_spelling("BLK");
    il::Var* member = var(11, 8);
    member->storage_group = reinterpret_cast<il::Record*>(&block);
    StaticSymbol s = static_symbol_of(member);
    EXPECT_STREQ(s.name, spell_external_name(ref_kind::kPlain, "BLK").c_str());
    EXPECT_EQ(s.offset, 8);
    il::CommonBlock blank{};
    blank.kind = il::kind::kCom;
    member->storage_group = reinterpret_cast<il::Record*>(&blank);
    EXPECT_STREQ(static_symbol_of(member).name, spell_external_name(ref_kind::kPlain, nullptr).c_str());
}

TEST_F(StaticSymbols, RecordsWithoutASymbolAreInternalErrors) {
    il::Var* automatic = var(4, 0);
    il::Cnt* unplaced = il::make_il_constant(il::type::kI4, 0, 5);
    auto* ted = record<il::Record>(il::kind::kTed);
    auto* nameless = reinterpret_cast<il::Record*>(record<il::ExternalReference>(il::kind::kErd));
    il::Var* orphan = var(11, 0);
    EXPECT_DEATH(static_symbol_of(automatic), "area kind 4\n.*\n: failed for compiler internal error: 0x8a\\(3\\)");
    EXPECT_DEATH(static_symbol_of(orphan), "no COMMON record");
    EXPECT_DEATH(static_symbol_of(unplaced), "0x8a\\(10\\)");
    EXPECT_DEATH(static_symbol_of(ted), "0x8a\\(1\\)");
    EXPECT_DEATH(static_symbol_of(nameless), "0xf1\\(10\\)");
}

// FE2's external references without a recorded name: spelled from their
// name, module and convention like the units they name.
TEST_F(StaticSymbols, ExternalReferencesAreSpelledFromTheirRecords) {
    struct Case {
        const char* name;
        const char* module;
        std::uint8_t convention;
        std::uint16_t marks;
        std::uint32_t argument_bytes;
        const char* expected;
    } const cases[] = {
        {"S", nullptr, 4, 0, 0, "_S_"},
        {"F", "M", 4, 0, 0, "_M@_F_"},
        {"G", nullptr, 0, 0, 0, "_G"},
        {"H", nullptr, 4, il::kErdMarkNoConvention, 0, "_H"},
        {"C", nullptr, 7, 0, 8, "C"},
        // STDCALL: the bytes its calls push; imported through the table entry.
        {"W", nullptr, 1, 0, 12, "_W@12"},
        {"V", nullptr, 2, il::kErdMarkLinkage3, 0, "__imp__V@0"},
    };
    for (const Case& c : cases) {
        auto* e = record<il::ExternalReference>(il::kind::kErd);
        e->name = il::make_spelling(c.name);
        if (c.module) e->module_name = il::make_spelling(c.module);
        e->convention = c.convention;
        e->marks = c.marks;
        e->argument_bytes = c.argument_bytes;
        const auto* r = reinterpret_cast<const il::Record*>(e);
        EXPECT_EQ(spelled(r), c.expected) << c.name;
        EXPECT_EQ(external_reference_name(r), c.expected) << c.name;
    }
    // A name the declaration semantics recorded wins.
    auto* given = record<il::ExternalReference>(il::kind::kErd);
    given->name = il::make_spelling("S");
    given->convention = 4;
    set_record_linker_name(reinterpret_cast<il::Record*>(given), "_tl_puts");
    EXPECT_EQ(spelled(reinterpret_cast<il::Record*>(given)), "_tl_puts");
}

TEST_F(StaticSymbols, ExternalReferencesOfTheUnitAreDeclared) {
    std::FILE* out = std::tmpfile();
    set_code_output_streams(out, nullptr);
    select_output_kind('A');
    auto* puts = record<il::Record>(il::kind::kErd);
    set_record_linker_name(puts, "_tl_puts");
    auto* spelled_ref = record<il::ExternalReference>(il::kind::kErd);
    spelled_ref->name = il::make_spelling("S");
    spelled_ref->convention = 4;
    auto* unnamed = reinterpret_cast<il::Record*>(spelled_ref);
    auto* lbd = record<il::Lbd>(il::kind::kLbd);
    lbd->key = 1;
    puts->link = unnamed;
    unnamed->link = lbd;
    cud_.routine_list = puts;
    declare_external_symbols();
    finish_code_output();
    std::fflush(out);
    std::rewind(out);
    char buffer[256] = {};
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    EXPECT_EQ(std::string(buffer, n), ".386\n.model FLAT\nEXTRN\t_S_:NEAR\nEXTRN\t_tl_puts:NEAR\nEND\n");
    set_code_output_streams(nullptr, nullptr);
    emitter_state() = EmitterState{};
    std::fclose(out);
}

}  // namespace
}  // namespace rzq::back
