#include "driver/data/static_data.h"

#include "driver/data/constant_slots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/backend_driver.h"
#include "driver/backend_phases.h"
#include "driver/data/data_emitter.h"
#include "driver/frame_test_util.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/variables.h"

namespace rzq::driver {
namespace {

using namespace rzq::il;

// A unit whose layout state the test fills, with the text output captured.
class StaticDataTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        clear_layout_state(state_);
        state_.compile_unit = &cud_;
        state_.unit = &unit_;
        state_.unit_number = 1;
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        EmitterState& e = emitter_state();
        e = EmitterState{};
        e.code_output = out_;
    }
    void TearDown() override {
        emitter_state() = EmitterState{};
        set_current_layout_state(nullptr);
        std::fclose(out_);
        BackendRunTest::TearDown();
    }

    std::string text() { return il::testing::stream_text(out_); }

    std::string run(std::uint8_t mode = 3) {
        run_alo2(state_, mode);
        return text();
    }

    static Cnt* r4(float f) { return make_r4_constant(&f); }
    static Cnt* i4(std::uint32_t v) { return make_il_constant(type::kI4, 0, v); }

    // A VAR of a type with the given element length, at an offset.
    StaticVarNode* var(ValueTypeCode t, std::uint32_t length, std::int32_t offset,
                       std::uint8_t area = 7) {
        Var* v = new_perm_record<Var>(kind::kVar);
        v->type = t;
        v->area_kind = area;
        Ted* d = new_perm_record<Ted>(kind::kTed);
        d->type = t;
        d->size = i4(length);
        v->descriptor = d;
        auto* n = static_cast<StaticVarNode*>(alloc_perm(sizeof(StaticVarNode)));
        *n = StaticVarNode{nullptr, v, offset, true, false, nullptr, nullptr, 1};
        return n;
    }
    static void push(StaticVarNode*& head, StaticVarNode* n) {
        StaticVarNode** p = &head;
        while (*p) p = &(*p)->next;
        *p = n;
    }
    static InitEntry* entry(std::uint32_t count, Record* value, InitEntry* next = nullptr) {
        auto* e = static_cast<InitEntry*>(alloc_perm(sizeof(InitEntry)));
        *e = InitEntry{next, i4(count), value};
        return e;
    }

    StorageLayoutState state_;
    std::FILE* out_ = nullptr;
};

constexpr const char* kDataBegin = "_DATA\tSEGMENT PUBLIC 'DATA'\n";
constexpr const char* kDataEnd = "_DATA\tENDS\n";

TEST_F(StaticDataTest, ScalarsWithGapsAndPaddingAndNoBss) {
    StaticVarNode* x = var(type::kR4, 4, 0);
    x->single_value = r4(1.0f);
    StaticVarNode* b = var(type::kI1, 1, 6);
    b->single_value = make_il_constant(type::kI1, 0, 7);
    StaticVarNode* h = var(type::kI2, 2, 4);
    h->single_value = make_il_constant(type::kI2, 0, 0x1234);
    push(state_.lists[var_list::k4], x);
    push(state_.lists[var_list::k1], b);
    push(state_.lists[var_list::k2], h);
    state_.static_data_size = 16;
    EXPECT_EQ(run(), std::string(kDataBegin) +
                         "$S1\tDD\t03f800000H\n"
                         "\tDW\t01234H\n"
                         "\tDB\t07H\n"
                         "\tDB\t9 DUP(0)\n" +
                         kDataEnd);
}

TEST_F(StaticDataTest, RepeatFactorOfTenIsOneRun) {
    StaticVarNode* a = var(type::kR4, 4, 0);
    a->element_count = 10;
    a->entries = entry(10, r4(0.0f));
    push(state_.lists[var_list::kArray], a);
    state_.static_data_size = 40;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t10 DUP(000000000H)\n" + kDataEnd);
}

TEST_F(StaticDataTest, RunsFollowTheEntriesAndStopAtTheLastElement) {
    // REAL A(5) / 3*1.0, 4*2.0 /: three ones, then two twos.
    StaticVarNode* a = var(type::kR4, 4, 0);
    a->element_count = 5;
    a->entries = entry(3, r4(1.0f), entry(4, r4(2.0f)));
    push(state_.lists[var_list::kArray], a);
    state_.static_data_size = 20;
    EXPECT_EQ(run(), std::string(kDataBegin) +
                         "$S1\tDD\t3 DUP(03f800000H)\n"
                         "\tDD\t040000000H\n"
                         "\tDD\t040000000H\n" +
                         kDataEnd);
}

TEST_F(StaticDataTest, ComplexIsRealThenImaginary) {
    float re = 1.0f, im = 2.0f;
    StaticVarNode* z = var(type::kC8, 8, 0);
    z->single_value = make_c8_constant(&re, &im);
    push(state_.lists[var_list::k8], z);
    state_.static_data_size = 8;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t03f800000H\n\tDD\t040000000H\n" + kDataEnd);
}

TEST_F(StaticDataTest, ComplexArrayRunIsAssembledElement) {
    float re = 1.0f, im = 2.0f;
    StaticVarNode* z = var(type::kC8, 8, 0);
    z->element_count = 4;
    z->entries = entry(4, make_c8_constant(&re, &im));
    push(state_.lists[var_list::kArray], z);
    state_.static_data_size = 32;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDQ\t4 DUP(0400000003f800000H)\n" + kDataEnd);
}

TEST_F(StaticDataTest, ShortCharacterValueIsBlankPadded) {
    StaticVarNode* c = var(type::kChar, 4, 0);
    c->single_value = make_character_constant("AB", 2);
    push(state_.lists[var_list::kCharacter], c);
    state_.static_data_size = 4;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t020204241H\n" + kDataEnd);
}

TEST_F(StaticDataTest, ConstantsInMemoryAreWrittenAtTheirOffsets) {
    float re = 3.0f, im = -1.0f;
    Cnt* z = make_c8_constant(&re, &im);
    z->flags |= cnt_flag::kMemory;
    z->storage_class = 7;
    z->slot_offset = 8;
    Cnt* k = i4(5);
    k->flags |= cnt_flag::kMemory;
    k->storage_class = 7;
    k->slot_offset = 16;
    state_.static_data_size = 24;
    EXPECT_EQ(run(), std::string(kDataBegin) +
                         "$S1\tDB\t8 DUP(0)\n"
                         "\tDD\t040400000H\n"
                         "\tDD\t0bf800000H\n"
                         "\tDD\t05H\n"
                         "\tDB\t4 DUP(0)\n" +
                         kDataEnd);
}

// The constants that code reads from memory get slots after the unit's
// static data; code output writes them there, padded to a multiple of 8.
TEST_F(StaticDataTest, ConstantSlotsFollowTheStaticData) {
    state_.static_data_size = 12;
    set_current_layout_state(&state_);
    begin_constant_slots(state_.static_data_size);
    emit_memory_constants();
    EXPECT_EQ(text(), "");  // no slot: nothing written
    float re = 1.5f, im = -2.0f;
    Cnt* z = make_c8_constant(&re, &im);
    Cnt* k = i4(7);
    allocate_constant_slot(z);
    allocate_constant_slot(k);
    allocate_constant_slot(z);  // placed once
    EXPECT_EQ(z->slot_offset, 16);
    EXPECT_EQ(z->imaginary_part()->slot_offset, 20);
    EXPECT_EQ(k->slot_offset, 24);
    emit_memory_constants();
    EXPECT_EQ(text(), std::string(kDataBegin) +
                         "\tDB\t4 DUP(0)\n"
                         "\tDD\t03fc00000H\n"
                         "\tDD\t0c0000000H\n"
                         "\tDD\t07H\n"
                         "\tDB\t4 DUP(0)\n" +
                         kDataEnd);
}

TEST_F(StaticDataTest, ReadOnlyOptionMovesConstantsToRodataUnlessBsd) {
    Cnt* k = i4(5);
    k->flags |= cnt_flag::kMemory;
    k->storage_class = 7;
    k->slot_offset = 0;
    state_.option_r = true;
    state_.read_only_size = 8;
    StaticVarNode* x = var(type::kI4, 4, 0);
    x->single_value = i4(9);
    push(state_.lists[var_list::k4], x);
    state_.static_data_size = 4;
    EXPECT_EQ(run(), "_RODATA\tSEGMENT READONLY PUBLIC 'RODATA'\n"
                     "$R1\tDD\t05H\n"
                     "\tDB\t4 DUP(0)\n"
                     "_RODATA\tENDS\n" +
                         std::string(kDataBegin) + "$S1\tDD\t09H\n" + kDataEnd);
}

TEST_F(StaticDataTest, BsdKeepsEverythingInData) {
    Cnt* k = i4(5);
    k->flags |= cnt_flag::kMemory;
    k->storage_class = 7;
    k->slot_offset = 0;
    state_.option_r = true;
    state_.option_bsd = true;
    StaticVarNode* x = var(type::kI4, 4, 4);
    x->single_value = i4(9);
    push(state_.lists[var_list::k4], x);
    state_.static_data_size = 8;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t05H\n\tDD\t09H\n" + kDataEnd);
}

TEST_F(StaticDataTest, UninitialisedArea) {
    StaticVarNode* u = var(type::kR8, 8, 0);
    u->element_count = 2;
    push(state_.uninitialised, u);
    UninitAreaNode area{nullptr, 24, 4, 12};
    state_.uninitialised_areas = &area;
    state_.uninitialised_size = 40;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDB\t0 DUP (?)\n" + kDataEnd +
                         "_BSS\tSEGMENT PUBLIC 'BSS'\n"
                         "$B1\tDB\t16 DUP (?)\n"
                         "\tDB\t4 DUP (?)\n"
                         "\tDB\t12 DUP (?)\n"
                         "\tDB\t8 DUP (?)\n"
                         "_BSS\tENDS\n");
}

// The layout may leave only the area's size (large locals placed there):
// the area and its label are still written, since code addresses them.
TEST_F(StaticDataTest, UninitialisedSizeAloneWritesTheArea) {
    state_.uninitialised_size = 512;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDB\t0 DUP (?)\n" + kDataEnd +
                         "_BSS\tSEGMENT PUBLIC 'BSS'\n"
                         "$B1\tDB\t512 DUP (?)\n"
                         "_BSS\tENDS\n");
}

TEST_F(StaticDataTest, AddressConstantsByRelocationKind) {
    StaticVarNode* target = var(type::kR4, 4, 12);
    push(state_.uninitialised, target);
    target->var->area_kind = 9;  // staticunix: the uninitialised area
    StaticVarNode* p = var(type::kI4, 4, 0);
    Adc* adc = new_perm_record<Adc>(kind::kAdc);
    adc->link = target->var;
    p->single_value = nullptr;
    p->entries = entry(1, adc);
    push(state_.lists[var_list::k4], p);
    StaticVarNode* q = var(type::kI4, 4, 8);
    Ind* null_value = new_perm_record<Ind>(kind::kInd);
    q->entries = entry(1, null_value);
    push(state_.lists[var_list::k4], q);
    state_.static_data_size = 12;
    state_.uninitialised_size = 16;
    EXPECT_EQ(run(), std::string(kDataBegin) +
                         "$S1\tDD\tFLAT:$B1+12\n"
                         "\tDB\t4 DUP(0)\n"
                         "\tDD\t00H\n" +
                         kDataEnd +
                         "_BSS\tSEGMENT PUBLIC 'BSS'\n"
                         "$B1\tDB\t12 DUP (?)\n"
                         "\tDB\t4 DUP (?)\n"
                         "_BSS\tENDS\n");
}

TEST_F(StaticDataTest, CommentsUnderOptionD) {
    StaticVarNode* x = var(type::kI4, 4, 4);
    x->single_value = i4(1);
    push(state_.lists[var_list::k4], x);
    state_.static_data_size = 8;
    state_.option_d = true;
    EXPECT_EQ(run(), std::string(kDataBegin) +
                         "$S1\tDB\t0 DUP (?)\t\t\t\t\t;0x00000000 0\n"
                         ";R16 type constant \n"
                         ";R8 type constant \n"
                         ";R4 type constant \n"
                         ";I4 type constant \n"
                         ";4 bytes variable \n"
                         "\tDB\t4 DUP(0)\t\t\t\t\t;0x00000000 0\n"
                         "\tDD\t01H\t\t\t\t\t;0x00000004 4\n" +
                         kDataEnd);
}

TEST_F(StaticDataTest, EquivalenceMembersInOffsetOrder) {
    StaticVarNode* late = var(type::kI4, 4, 4);
    late->initialised = true;
    late->single_value = i4(2);
    StaticVarNode* early = var(type::kI4, 4, 0);
    early->initialised = true;
    early->single_value = i4(1);
    StaticVarNode* other = var(type::kI4, 4, 0);
    other->single_value = i4(3);  // not marked as initialised
    push(state_.lists[var_list::kEquivalence], late);
    push(state_.lists[var_list::kEquivalence], early);
    push(state_.lists[var_list::kEquivalence], other);
    state_.static_data_size = 8;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t01H\n\tDD\t02H\n" + kDataEnd);
}

TEST_F(StaticDataTest, PrParameter) {
    state_.has_pr_parameter = true;
    state_.pr_parameter_offset = 0;
    state_.precision_reduction_bits = 36;  // taken modulo 32
    state_.static_data_size = 8;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t00H\n\tDD\t0fffffff0H\n" + kDataEnd);
}

TEST_F(StaticDataTest, BlockDataAndCheckModeWriteNothing) {
    StaticVarNode* x = var(type::kI4, 4, 0);
    x->single_value = i4(1);
    push(state_.lists[var_list::k4], x);
    state_.static_data_size = 4;
    EXPECT_EQ(run(1), "");
    unit_.unit_kind = 2;
    EXPECT_EQ(run(3), "");
}

TEST_F(StaticDataTest, EmptyAreaClosesItsLabelOnce) {
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDB\t0 DUP (?)\n" + kDataEnd);
    std::rewind(out_);
    state_.option_d = true;
    std::string with_comments = run();
    const std::string reservation = "\tDB\t0 DUP (?)";
    const std::size_t first = with_comments.find(reservation);
    ASSERT_NE(first, std::string::npos) << with_comments;
    EXPECT_EQ(with_comments.find(reservation, first + 1), std::string::npos) << with_comments;
}

TEST_F(StaticDataTest, PhaseRunsOnTheCurrentStateWithTheDriverMode) {
    state_.static_data_size = 4;
    set_current_layout_state(&state_);
    backend_driver_state.static_data_mode = 3;
    alo2_phase();
    EXPECT_EQ(text(), std::string(kDataBegin) + "$S1\tDB\t4 DUP(0)\n" + kDataEnd);
}

TEST_F(StaticDataTest, DescriptorEntriesByKind) {
    StaticVarNode* x = var(type::kI4, 4, 28);
    x->single_value = i4(9);
    push(state_.lists[var_list::k4], x);
    Prg* prg = new_perm_record<Prg>(kind::kPrg);
    double d = 1.0;
    DescriptorEntry entries[5] = {};
    entries[0].value.literal = 5;
    entries[0].kind = 3;
    entries[0].width_code = type::kI4;
    entries[1].value.literal = 1;
    entries[1].kind = 3;
    entries[1].width_code = type::kI8;
    entries[2].value.record = x->var;
    entries[2].kind = 1;
    entries[3].value.record = prg;
    entries[3].kind = 1;
    entries[3].flags = kDescriptorLinkAddress;
    entries[4].value.record = make_r8_constant(&d);
    entries[4].kind = 2;
    DescriptorRecord record{nullptr, nullptr, false, 7, 0, 5, entries};
    state_.static_descriptors = &record;
    state_.static_data_size = 32;
    EXPECT_EQ(run(), std::string(kDataBegin) +
                         "$S1\tDD\t05H\n"
                         "\tDD\t01H, 00H\n"
                         "\tDD\tFLAT:$S1+28\n"
                         "\tDD\t00H\n"
                         "\tDD\t00H, 03ff00000H\n"
                         "\tDD\t09H\n" +
                         kDataEnd);
    EXPECT_TRUE(entries[2].flags & kDescriptorLinkAddress);
    EXPECT_FALSE(entries[3].flags & kDescriptorLinkAddress);
}

TEST_F(StaticDataTest, FormatCodeFollowsTheReadOnlyArea) {
    const unsigned char text[] = "(I5)AB";
    FormatPiece tail{nullptr, 2, text + 4};
    FormatPiece head{nullptr, 4, text};
    FormatCodeNode more{nullptr, nullptr, 8, &tail};
    FormatCodeNode format{nullptr, &more, 4, &head};
    state_.format_codes = &format;
    state_.read_only_size = 12;
    const std::string rodata_body = "\tDB\t4 DUP(0)\n\tDD\t029354928H\n\tDW\t04241H\n";
    state_.option_r = true;
    EXPECT_EQ(run(), "_RODATA\tSEGMENT READONLY PUBLIC 'RODATA'\n$R1" + rodata_body +
                         "\tDB\t2 DUP(0)\n_RODATA\tENDS\n" + kDataBegin + "$S1\tDB\t0 DUP (?)\n" +
                         kDataEnd);
}

TEST_F(StaticDataTest, NarrowerValueIsZeroExtendedNotOverread) {
    StaticVarNode* x = var(type::kI8, 8, 0);
    x->single_value = i4(9);
    push(state_.lists[var_list::k8], x);
    state_.static_data_size = 8;
    EXPECT_EQ(run(), std::string(kDataBegin) + "$S1\tDD\t09H, 00H\n" + kDataEnd);
}

TEST_F(StaticDataTest, ValueLongerThanTheElementIsAnInternalError) {
    StaticVarNode* x = var(type::kI2, 2, 0);
    x->single_value = i4(1);
    push(state_.lists[var_list::k2], x);
    EXPECT_DEATH(run(), "0x82\\(8652\\)");
}

}  // namespace
}  // namespace rzq::driver


namespace rzq::driver {
namespace {

class FailedUnitTest : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        if (!il::il_pools().perm) il::create_il_pools();
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        emitter_state() = EmitterState{};
        emitter_state().code_output = out_;
    }
    void TearDown() override {
        placeholder_backend_calls = nullptr;
        set_current_layout_state(nullptr);
        emitter_state() = EmitterState{};
        il::backend_env().compile_unit = nullptr;
        il::release_unit_pools();
        std::fclose(out_);
        FrameFixture::TearDown();
    }
    std::FILE* out_ = nullptr;
};

TEST_F(FailedUnitTest, RunsAloThenAlo2InCheckingModeAndWritesNothing) {
    il::Cud cud{};
    il::Pud unit{};
    unit.kind = il::kind::kPud;
    unit.unit_kind = 1;
    cud.first_unit = &unit;
    context_.compile_unit = &cud;
    context_.static_data_mode = 1;
    std::vector<std::string> calls;
    placeholder_backend_calls = &calls;
    layout_failed_unit_data();
    EXPECT_EQ(calls, (std::vector<std::string>{"alo_phase", "alo2_phase"}));
    // ALO's own state, laid out for the unit, is what ALO2 checked.
    StorageLayoutState* state = current_layout_state();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->compile_unit, &cud);
    EXPECT_EQ(state->static_data_size, 0);
    EXPECT_EQ(state->mode, 1);
    EXPECT_EQ(il::backend_env().compile_unit, &cud);
    std::fflush(out_);
    EXPECT_EQ(std::ftell(out_), 0);
}

}  // namespace
}  // namespace rzq::driver
