#include "back/storage_layout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "back/constant_slots.h"
#include "driver/base/frame_test_util.h"
#include "driver/base/context.h"
#include "driver/base/long_options.h"
#include "driver/base/option_block.h"
#include "driver/base/unit_entry.h"
#include "back/layout_state.h"
#include "il/front_records.h"
#include "back/data_emitter.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/il_dump.h"
#include "il/il_test_support.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

namespace sc = il::storage_class;
namespace vl = il::var_layout;

// A compile unit of hand-made program units in a compiler context.
// One EQUIVALENCE class of two objects, B at its offset from A, set as the
// unit's only class: the records live as long as the holder.
struct TwoObjectClass {
    il::EquivalenceObject oa{}, ob{};
    il::EquivalenceSet set{};
    il::UnitInfo info{};
    TwoObjectClass(il::Pud& unit, il::Var* a, il::Var* b, std::int64_t b_offset, std::int64_t size,
                   il::CommonBlock* block = nullptr) {
        oa.variable = a;
        ob.variable = b;
        ob.offset = b_offset;
        oa.next = &ob;
        set.first = &oa;
        set.class_head = &set;
        set.class_size = size;
        set.common_block = block;
        info.equivalence_sets = &set;
        unit.info = &info;
    }
};

class Layout : public driver::frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        context_.source_name = "t.f90";
        entry_.name = "S";
        entry_.name_length = 1;
        context_.current_unit = &entry_;
        context_.unit_list = &entry_;
        static const bool created = [] {
            il::create_il_pools();
            return true;
        }();
        (void)created;
        il::set_address_size(0);
        il::backend_env().compile_unit = &cud_;
        il::rebuild_constant_tables();
        reset_storage_layout();
        cud_.first_unit = &unit_;
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;  // external subroutine
        unit_.nesting_level = 1;
    }
    void TearDown() override {
        reset_storage_layout();
        back::set_current_layout_state(nullptr);
        il::release_unit_pools();
        il::backend_env().compile_unit = nullptr;
        FrameFixture::TearDown();
    }
    il::Ted* sized(int type, std::uint32_t size, int alignment) {
        return il::intern_type_descriptor(static_cast<il::ValueTypeCode>(type),
                                          il::make_il_constant(il::type::kI4, 0, size),
                                          static_cast<std::int16_t>(alignment));
    }
    il::Var* var(il::Pud& unit, int type, std::uint32_t size, int storage, std::uint16_t flags = 0) {
        int alignment = il::type_property_table[type].alignment;
        il::Var* v = il::add_pud_var(&unit, sized(type, size, alignment ? alignment : 1), nullptr);
        v->storage_class = static_cast<std::uint8_t>(storage);
        v->layout_flags = flags;
        return v;
    }
    il::Var* var(int type, std::uint32_t size, int storage, std::uint16_t flags = 0) {
        return var(unit_, type, size, storage, flags);
    }

    il::Cud cud_{};
    il::Pud unit_{};
    driver::UnitEntry entry_{};
};

TEST_F(Layout, FortLocalAreasBySizeInitialisationAndRecursion) {
    struct Case {
        std::uint32_t size;
        bool initialised;
        bool recursive;
        const char* alo;
        int area;
    } cases[] = {
        {511, false, false, "", il::area_kind::kStatic},
        {512, false, false, "", il::area_kind::kStaticUnix},
        {512, true, false, "", il::area_kind::kStatic},
        {512, false, true, "", il::area_kind::kInstak},
        {16, false, false, "v", il::area_kind::kInstak},
    };
    for (const Case& c : cases) {
        reset_storage_layout();
        alo_options(c.alo);
        unit_.variables = nullptr;
        unit_.frame_flags = c.recursive ? il::pud_frame::kRecursive : 0;
        il::Var* v = var(il::type::kI1, c.size, sc::kFortLocal, c.initialised ? vl::kInitialised : 0);
        alo_phase();
        EXPECT_EQ(v->area_kind, c.area) << c.size << " " << c.alo;
        EXPECT_STREQ(il::area_kind_name(v->area_kind), il::area_kind_name(c.area));
        EXPECT_TRUE(v->layout_flags & vl::kOffsetAssigned);
        EXPECT_TRUE(v->attribute_byte & il::var_attribute::kAllocated);
    }
}


// The front end marks initial values in the first flag word; an object of
// any size with initial values takes the initialised static area.
TEST_F(Layout, FrontEndInitialValuesKeepTheStaticAreaAtEverySize) {
    struct Case {
        std::uint32_t size;
        int storage;
        bool initialised;
        int area;
    } cases[] = {
        {511, sc::kFortLocal, true, il::area_kind::kStatic},
        {512, sc::kFortLocal, true, il::area_kind::kStatic},
        {4096, sc::kFortLocal, true, il::area_kind::kStatic},
        {512, sc::kFortLocal, false, il::area_kind::kStaticUnix},
        {511, sc::kStatic, true, il::area_kind::kStatic},
        {512, sc::kStatic, true, il::area_kind::kStatic},
        {512, sc::kStatic, false, il::area_kind::kStaticUnix},
        {512, sc::kAuto, true, il::area_kind::kStatic},
    };
    for (const Case& c : cases) {
        reset_storage_layout();
        unit_.variables = nullptr;
        il::Var* v = var(il::type::kI1, c.size, c.storage);
        if (c.initialised) v->flags1 |= il::kVar1Initialised;
        alo_phase();
        EXPECT_EQ(v->area_kind, c.area) << c.size << " storage " << c.storage;
    }
}
TEST_F(Layout, DumpsNameTheAreas) {
    il::Var* small = var(il::type::kI1, 511, sc::kFortLocal);
    il::Var* large = var(il::type::kI1, 512, sc::kFortLocal);
    alo_phase();
    std::FILE* f = std::tmpfile();
    std::FILE* old = il::set_dump_stream(f);
    il::print_il_operand(small);
    il::print_il_operand(large);
    il::set_dump_stream(old);
    std::string text = il::testing::stream_text(f);
    std::fclose(f);
    EXPECT_NE(text.find("(fort_local static)"), std::string::npos) << text;
    EXPECT_NE(text.find("(fort_local staticunix)"), std::string::npos) << text;
}

TEST_F(Layout, ReadOnlyConstantsUnderR) {
    alo_options("r");
    il::Cnt* k = il::make_il_constant(il::type::kI4, 0, 5);
    k->flags |= il::cnt_flag::kMemory;
    alo_phase();
    EXPECT_EQ(k->storage_class, il::area_kind::kStaticConst);
    EXPECT_EQ(k->slot_offset, 0);
    EXPECT_EQ(alo_layout_state().read_only_size, 8);
    EXPECT_EQ(alo_layout_state().static_data_size, 0);
}

TEST_F(Layout, StaticSizesAreMultiplesOfEight) {
    alo_phase();
    EXPECT_EQ(alo_layout_state().static_data_size, 0);
    EXPECT_EQ(alo_layout_state().uninitialised_size, 0);
    EXPECT_EQ(cud_.unit_number, 1u);
    il::Var* a = var(il::type::kI4, 4, sc::kFortLocal);
    il::Var* b = var(il::type::kR8, 8, sc::kFortLocal);
    il::Var* c = var(il::type::kI2, 2, sc::kFortLocal);
    alo_phase();
    EXPECT_EQ(cud_.unit_number, 2u);
    // Widest first: the REAL(8) at 0, the INTEGER(4) at 8, the INTEGER(2) at 12.
    EXPECT_EQ(b->offset, 0);
    EXPECT_EQ(a->offset, 8);
    EXPECT_EQ(c->offset, 12);
    EXPECT_EQ(alo_layout_state().static_data_size, 16);
    EXPECT_EQ(back::current_layout_state(), &alo_layout_state());
}

TEST_F(Layout, FrameLocalsGoDownwardsWidestFirst) {
    unit_.frame_flags = il::pud_frame::kRecursive;
    il::Var* i = var(il::type::kI4, 4, sc::kFortLocal);
    il::Var* d = var(il::type::kR8, 8, sc::kFortLocal);
    il::Var* array = var(il::type::kI4, 4000, sc::kFortLocal, vl::kArray);
    alo_phase();
    EXPECT_EQ(d->offset, -8);
    EXPECT_EQ(i->offset, -12);
    EXPECT_EQ(array->offset, -4012);
    EXPECT_EQ(unit_.frame_offset, -4012);
    EXPECT_EQ(alo_layout_state().static_data_size, 0);
}

TEST_F(Layout, CharacterFunctionDummiesFollowTheResultSlots) {
    for (const char* alo : {"", "s"}) {
        reset_storage_layout();
        alo_options(alo);
        unit_.variables = nullptr;
        unit_.unit_kind = 6;
        unit_.result = var(il::type::kChar, 10, sc::kDummy);
        unit_.result_address = var(il::type::kI4, 4, sc::kAuto);
        unit_.result_length = var(il::type::kI4, 4, sc::kAuto);
        il::DummyArgument first{}, second{};
        first.address = var(il::type::kI4, 4, sc::kAuto);
        second.address = var(il::type::kI4, 4, sc::kAuto);
        second.length = var(il::type::kI4, 4, sc::kAuto);
        first.next = &second;
        unit_.dummies = &first;
        alo_phase();
        bool s = *alo != 0;
        EXPECT_EQ(unit_.result_address->offset, 8);
        EXPECT_EQ(unit_.result_length->offset, s ? 16 : 12);
        EXPECT_EQ(first.address->offset, s ? 20 : 16) << alo;
        EXPECT_EQ(first.address->area_kind, il::area_kind::kInstak);
        EXPECT_EQ(second.address->offset, s ? 24 : 20);
        // The length follows all argument slots.
        EXPECT_EQ(second.length->offset, s ? 28 : 24);
        unit_.dummies = nullptr;
        unit_.result = unit_.result_address = unit_.result_length = nullptr;
    }
}

// A CHARACTER POINTER or ALLOCATABLE result comes back through the
// caller's descriptor: one hidden slot, no length slot, the dummy next.
TEST_F(Layout, CharacterDescriptorResultTakesOneHiddenSlot) {
    unit_.variables = nullptr;
    unit_.unit_kind = 6;
    unit_.frame_flags = il::pud_frame::kHiddenResult;
    unit_.result = var(il::type::kChar, 8, sc::kAuto);
    unit_.result->flags2 |= il::var_flag2::kDescriptorHeld;
    unit_.result_address = var(il::type::kI4, 4, sc::kAuto);
    il::DummyArgument n{};
    n.address = var(il::type::kI4, 4, sc::kAuto);
    unit_.dummies = &n;
    alo_phase();
    EXPECT_EQ(unit_.result_address->offset, 8);
    EXPECT_EQ(n.address->offset, 12);
    unit_.dummies = nullptr;
    unit_.result = unit_.result_address = nullptr;
    unit_.frame_flags = 0;
}

// A REAL(16) result goes back through the hidden address, but the unit
// keeps the result itself as a local: it takes storage of its own, apart
// from its neighbours, where one reached through the address keeps none.
TEST_F(Layout, LocalHiddenResultTakesItsOwnStorage) {
    for (int storage : {int(sc::kFortLocal), int(sc::kDummy)}) {
        reset_storage_layout();
        unit_.variables = nullptr;
        unit_.unit_kind = 6;
        il::Var* before = var(il::type::kR16, 16, sc::kFortLocal);
        unit_.result = var(il::type::kR16, 16, storage);
        il::Var* after = var(il::type::kR16, 16, sc::kFortLocal);
        unit_.result_address = var(il::type::kI4, 4, sc::kAuto);
        alo_phase();
        EXPECT_EQ(unit_.result_address->offset, 8) << storage;
        if (storage == sc::kDummy) {
            EXPECT_EQ(unit_.result->offset, 0);
        } else {
            EXPECT_TRUE(unit_.result->layout_flags & vl::kOffsetAssigned);
            EXPECT_EQ(unit_.result->area_kind, before->area_kind);
            EXPECT_NE(unit_.result->offset, before->offset);
            EXPECT_NE(unit_.result->offset, after->offset);
            EXPECT_GE(std::abs(unit_.result->offset - before->offset), 16);
            EXPECT_GE(std::abs(unit_.result->offset - after->offset), 16);
        }
        unit_.result = unit_.result_address = nullptr;
    }
}

TEST_F(Layout, StdcallProceduresCountTheBytesTheyRemove) {
    struct Case {
        int convention;
        std::uint32_t bytes;
        const char* name;
    } cases[] = {{1, 8, "_S@8"}, {2, 12, "_S@12"}, {0, 0, "_S"}};
    for (const Case& c : cases) {
        unit_.variables = nullptr;
        unit_.name = il::make_spelling("S");
        unit_.convention = static_cast<std::uint8_t>(c.convention);
        unit_.argument_bytes = 0;
        il::DummyArgument a{}, text{};
        a.address = var(il::type::kI4, 4, sc::kAuto);
        text.address = var(il::type::kI4, 4, sc::kAuto);
        text.length = var(il::type::kI4, 4, sc::kAuto);
        a.next = &text;
        unit_.dummies = &a;
        alo_phase();
        // Two slots, and one more for the CHARACTER length except for kind 1.
        EXPECT_EQ(unit_.argument_bytes, c.bytes) << c.convention;
        EXPECT_STREQ(static_symbol_of(&unit_).name, c.name);
        unit_.dummies = nullptr;
    }
}

// With alternate entries the hidden result's address and the dummies'
// addresses are frame locals of their own.
TEST_F(Layout, AlternateEntriesKeepArgumentAddressesInTheFrame) {
    unit_.unit_kind = 6;
    il::Sed entry{};
    entry.kind = il::kind::kSed;
    unit_.entries = &entry;
    unit_.result = var(il::type::kChar, 10, sc::kDummy);
    unit_.result_address = var(il::type::kI4, 4, sc::kAuto);
    unit_.result_length = var(il::type::kI4, 4, sc::kAuto);
    il::DummyArgument first{};
    first.address = var(il::type::kI4, 4, sc::kAuto);
    unit_.dummies = &first;
    alo_phase();
    EXPECT_EQ(unit_.result_address->offset, -4);
    EXPECT_EQ(unit_.result_length->offset, 12);
    EXPECT_LT(first.address->offset, 0);
    EXPECT_EQ(first.address->area_kind, il::area_kind::kInstak);
    unit_.entries = nullptr;
    unit_.dummies = nullptr;
}

TEST_F(Layout, SameTypeArraysAreSpacedByThresholdOrFixedBytes) {
    struct Case {
        const char* alo;
        bool frame;
        std::int32_t extra;
    } cases[] = {{"", false, 0}, {"a128", false, 128}, {"L64", false, 64},
                 {"", true, 0},  {"a128", true, 128},  {"L64", true, 64}};
    for (const Case& c : cases) {
        reset_storage_layout();
        alo_options(c.alo);
        unit_.variables = nullptr;
        unit_.frame_flags = c.frame ? il::pud_frame::kRecursive : 0;
        il::Var* second = var(il::type::kR8, 8192, sc::kFortLocal, vl::kArray);
        il::Var* first = var(il::type::kR8, 8192, sc::kFortLocal, vl::kArray);
        // The unit's list is newest first; ALO keeps the list order.
        unit_.variables = nullptr;
        first->link = second;
        second->link = nullptr;
        unit_.variables = first;
        alo_phase();
        std::int32_t distance = c.frame ? first->offset - second->offset : second->offset - first->offset;
        EXPECT_EQ(distance, 8192 + c.extra) << c.alo << (c.frame ? " frame" : " static");
    }
}

TEST_F(Layout, ConstantsArePlacedWideKindsFirst) {
    il::Cnt* i4 = il::make_il_constant(il::type::kI4, 0, 5);
    il::Cnt* text = il::make_character_constant("abc", 3);
    std::uint64_t bits = 0x4000000000000000ull;
    il::Cnt* r8 = il::make_r8_constant(&bits);
    for (il::Cnt* c : {i4, text, r8}) c->flags |= il::cnt_flag::kMemory;
    il::Cnt* unused = il::make_il_constant(il::type::kI4, 0, 6);
    alo_phase();
    EXPECT_EQ(r8->slot_offset, 0);
    EXPECT_EQ(i4->slot_offset, 8);
    EXPECT_EQ(text->slot_offset, 12);
    EXPECT_EQ(r8->storage_class, il::area_kind::kStatic);
    EXPECT_EQ(unused->storage_class, 0);
    EXPECT_EQ(alo_layout_state().static_data_size, 16);
}

TEST_F(Layout, OptionLettersAndNumbers) {
    alo_options("xCd");
    EXPECT_TRUE(alo_switches().no_checks);
    EXPECT_TRUE(alo_switches().comments);
    // A number letter without digits is skipped; with digits it ends the word.
    alo_options("Lav");
    EXPECT_EQ(alo_switches().fixed_spacing, -1);
    EXPECT_TRUE(alo_switches().all_frame);
    alo_options("a144r");
    EXPECT_EQ(alo_switches().page_threshold, 144);
    EXPECT_FALSE(alo_switches().read_only);
}

TEST_F(Layout, ArrayAlignmentValueOfTheOptionBlock) {
    driver::OptionBlock options{};
    options.local_alignment = 100;  // 65 to 128: 128
    unit_.option_block = &options;
    il::Var* scalar = var(il::type::kI1, 1, sc::kFortLocal);
    il::Var* array = var(il::type::kI4, 40, sc::kFortLocal, vl::kArray);
    alo_phase();
    EXPECT_EQ(scalar->offset, 0);
    EXPECT_EQ(array->offset, 128);
    EXPECT_EQ(mapped_alignment(-1), 16);
    EXPECT_EQ(mapped_alignment(40), 64);
    EXPECT_EQ(mapped_alignment(200), 256);
    unit_.option_block = nullptr;
}

TEST_F(Layout, IntegerConstantsAsPairs) {
    std::int64_t pair = 0;
    int_constant_to_pair(&pair, il::make_il_constant(il::type::kI4, 0xffffffffu, 0xfffffffeu));
    EXPECT_EQ(pair, -2);
    int_constant_to_pair(&pair, il::make_il_constant(il::type::kI8, 0x12345678u, 0x9abcdef0u));
    EXPECT_EQ(static_cast<std::uint64_t>(pair), 0x123456789abcdef0ull);
    auto* wide = il::new_perm_record<il::Cnt>(il::kind::kCnt, 8);
    wide->type = il::type::kI8;
    copy_int_constant_value(wide, il::make_il_constant(il::type::kI2, 0xffffffffu, 0xffffff85u));
    EXPECT_EQ(static_cast<std::int64_t>(wide->word_pair()), -123);
    EXPECT_TRUE(is_numeric_or_logical_constant(il::kind::kCnt, il::type::kL8));
    EXPECT_TRUE(is_numeric_or_logical_constant(il::kind::kCnt, il::type::kC16));
    EXPECT_FALSE(is_numeric_or_logical_constant(il::kind::kCnt, il::type::kChar));
    EXPECT_FALSE(is_numeric_or_logical_constant(il::kind::kVar, il::type::kI4));
}

TEST_F(Layout, GenLimitCountsPrgRecords) {
    for (int i = 0; i < 31999; ++i) il::new_prg(il::type::kI4, &unit_);
    EXPECT_FALSE(any_unit_exceeds_gen_limit());
    il::new_prg(il::type::kI4, &unit_);
    EXPECT_TRUE(any_unit_exceeds_gen_limit());
}

TEST_F(Layout, ArgumentAreaSizes) {
    auto* list = il::new_perm_record<il::Esd>(il::kind::kEsd, 3 * sizeof(il::EsdEntry));
    list->argument_count = 3;
    list->entries()[0].kind = 1;
    list->entries()[1].kind = 2;
    list->entries()[1].operand = il::make_il_constant(il::type::kI8, 0, 1);
    list->entries()[2].kind = 2;
    list->entries()[2].operand = il::make_il_constant(il::type::kI2, 0, 1);
    EXPECT_EQ(argument_area_size(list), 16u);
}

TEST_F(Layout, ArgumentListsAndTheirConstants) {
    auto list = [&](int kind) {
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, 2 * sizeof(il::EsdEntry));
        e->argument_count = 2;
        e->list_kind = static_cast<std::uint8_t>(kind);
        e->entries()[0].kind = 1;
        e->entries()[1].kind = 1;
        e->link = unit_.esd_list;
        unit_.esd_list = e;
        return e;
    };
    il::Esd* outgoing = list(4);
    il::Esd* plain = list(1);
    il::Cnt* by_address = il::make_il_constant(il::type::kI4, 0, 42);
    plain->entries()[0].operand = by_address;
    alo_phase();
    // A kind-4 list goes to the frame's outgoing area, a kind-1 list of a
    // unit with static locals to the static area, after the constants.
    EXPECT_EQ(outgoing->area_kind, il::area_kind::kInstakUnder4k);
    EXPECT_EQ(outgoing->offset, -8);
    EXPECT_EQ(plain->area_kind, il::area_kind::kStatic);
    EXPECT_TRUE(by_address->flags & il::cnt_flag::kMemory);
    EXPECT_EQ(by_address->slot_offset, 0);
    EXPECT_EQ(plain->offset, 4);
    EXPECT_EQ(alo_layout_state().static_data_size, 16);
}

// Kind-1 and kind-2 lists of a unit with frame locals: static, unless
// OpenMP threads may run the unit at once, each filling its own lists.
TEST_F(Layout, ArgumentListsOfAFrameUnitUnderOpenMpLieInTheFrame) {
    for (bool openmp : {false, true}) {
        reset_storage_layout();
        unit_.esd_list = nullptr;
        unit_.frame_flags = il::pud_frame::kRecursive;
        driver::set_openmp_directives(openmp);
        il::Esd* lists[2] = {};
        for (int kind : {1, 2}) {
            auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
            e->argument_count = 1;
            e->list_kind = static_cast<std::uint8_t>(kind);
            e->entries()[0].kind = 1;
            e->link = unit_.esd_list;
            unit_.esd_list = e;
            lists[kind - 1] = e;
        }
        alo_phase();
        driver::set_openmp_directives(false);
        for (il::Esd* e : lists)
            EXPECT_EQ(e->area_kind, openmp ? il::area_kind::kInstak : il::area_kind::kStatic)
                << "openmp " << openmp << " kind " << int(e->list_kind);
    }
}

// A compile in the normal static-data mode (3) lays out the argument lists
// and frames; a chain of kind-2 lists (a control block) is one block whose
// immediate words (setup 3) are sized by their type byte and never read.
TEST_F(Layout, ChainedListsAreOneBlockInTheNormalMode) {
    context_.static_data_mode = 3;
    unit_.unit_kind = 1;  // main program: static locals
    auto list = [&](int count) {
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, static_cast<std::size_t>(count) * sizeof(il::EsdEntry));
        e->argument_count = static_cast<std::uint16_t>(count);
        e->list_kind = 2;
        for (int i = 0; i < count; ++i) {
            e->entries()[i].kind = 3;
            e->entries()[i].bytes[0] = il::type::kI4;
            e->entries()[i].operand = reinterpret_cast<il::Record*>(std::uintptr_t{0xa209});
        }
        if (unit_.esd_tail) unit_.esd_tail->link = e;
        else unit_.esd_list = e;
        unit_.esd_tail = e;
        return e;
    };
    il::Esd* head = list(3);
    il::Esd* rest = list(2);
    head->flags = 0x08;
    il::Cnt* unit_number = il::make_il_constant(il::type::kI4, 0, 2);
    head->entries()[2].kind = 1;
    head->entries()[2].operand = unit_number;
    rest->entries()[1].kind = 1;
    rest->entries()[1].operand = nullptr;
    EXPECT_EQ(argument_area_size(head), 20u);
    EXPECT_EQ(argument_area_size(rest), 8u);
    alo_phase();
    EXPECT_TRUE(unit_number->flags & il::cnt_flag::kMemory);
    EXPECT_EQ(unit_number->slot_offset, 0);
    EXPECT_EQ(head->area_kind, il::area_kind::kStatic);
    EXPECT_EQ(head->offset, 4);
    EXPECT_TRUE(head->flags & 0x04);
    EXPECT_TRUE(rest->flags & 0x04);  // inside the head's block
    EXPECT_EQ(alo_layout_state().static_data_size, 24);
}

// A complex constant's parts share its placement, so instruction expansion
// never gives a part a slot of its own; later slots follow the static data.
TEST_F(Layout, ComplexPartsArePlacedAndSlotsFollowTheStaticData) {
    float re = 1.5f, im = -2.0f;
    il::Cnt* z = il::make_c8_constant(&re, &im);
    z->flags |= il::cnt_flag::kMemory;
    alo_phase();
    const il::Cnt* real = z->real_part();
    const il::Cnt* imaginary = z->imaginary_part();
    EXPECT_EQ(z->slot_offset, 0);
    EXPECT_EQ(real->slot_offset, 0);
    EXPECT_EQ(imaginary->slot_offset, 4);
    EXPECT_TRUE(real->flags & il::cnt_flag::kSlotAssigned);
    EXPECT_TRUE(imaginary->flags & il::cnt_flag::kSlotAssigned);
    back::allocate_constant_slot(const_cast<il::Cnt*>(imaginary));
    EXPECT_EQ(imaginary->slot_offset, 4);
    EXPECT_EQ(back::constant_slot_state().first, nullptr);
    il::Cnt* late = il::make_il_constant(il::type::kI4, 0, 77);
    back::allocate_constant_slot(late);
    EXPECT_EQ(late->slot_offset, alo_layout_state().static_data_size);
}

// An EQUIVALENCE class is one group: its members keep their offsets from
// the class's start, in the static area of a main program and in the frame
// of a recursive procedure; a class that extends a COMMON block places its
// members in the block.
TEST_F(Layout, EquivalenceClassesAreGroups) {
    auto member = [](il::Var* v, std::int32_t offset, il::EquivalenceObject* next) {
        il::EquivalenceObject o{};
        o.next = next;
        o.kind = il::kEquivalenceObjectKind;
        o.variable = v;
        o.offset = offset;
        return o;
    };
    for (bool recursive : {false, true}) {
        reset_storage_layout();
        unit_.variables = nullptr;
        unit_.unit_kind = recursive ? 5 : 1;
        unit_.frame_flags = recursive ? il::pud_frame::kRecursive : 0;
        il::Var* x = var(il::type::kI4, 4, sc::kFortLocal);
        il::Var* other = var(il::type::kI4, 4, sc::kFortLocal);
        il::Var* y = var(il::type::kI4, 4, sc::kFortLocal);
        il::Var* a = var(il::type::kI4, 16, sc::kFortLocal, vl::kArray);
        il::EquivalenceObject ma = member(a, 4, nullptr);
        il::EquivalenceObject my = member(y, 0, &ma);
        il::EquivalenceObject mx = member(x, 0, &my);
        il::EquivalenceSet set{};
        set.kind = il::kEquivalenceSetKind;
        set.first = &mx;
        set.class_size = 20;
        il::UnitInfo info{};
        info.equivalence_sets = &set;
        unit_.info = &info;
        alo_phase();
        const int area = recursive ? il::area_kind::kInstak : il::area_kind::kStatic;
        for (il::Var* v : {x, y, a}) {
            EXPECT_EQ(v->area_kind, area) << recursive;
            EXPECT_TRUE(v->attribute_byte & il::var_attribute::kAllocated);
        }
        EXPECT_EQ(y->offset, x->offset) << recursive;
        EXPECT_EQ(a->offset, x->offset + 4) << recursive;
        EXPECT_EQ(x->offset % 8, 0);
        // The group does not overlap the unit's other variable.
        EXPECT_TRUE(other->offset + 4 <= x->offset || other->offset >= x->offset + 20) << recursive;
        if (recursive) {
            EXPECT_LE(unit_.frame_offset, x->offset);
        }
        unit_.info = nullptr;
    }
    reset_storage_layout();
    unit_.variables = nullptr;
    unit_.unit_kind = 1;
    unit_.frame_flags = 0;
    il::Var* n = var(il::type::kI4, 4, sc::kExtrCom);
    il::Var* q = var(il::type::kI4, 12, sc::kExtrCom, vl::kArray);
    il::CommonMember mn{nullptr, 0, n, 0, nullptr};
    il::CommonBlock block{};
    block.kind = il::kind::kCom;
    block.members = &mn;
    block.size = 12;
    unit_.common_blocks = &block;
    il::EquivalenceObject mq = member(q, 0, nullptr);
    il::EquivalenceObject mm = member(n, 0, &mq);
    il::EquivalenceSet set{};
    set.kind = il::kEquivalenceSetKind;
    set.first = &mm;
    set.class_size = 12;
    set.common_block = &block;
    il::UnitInfo info{};
    info.equivalence_sets = &set;
    unit_.info = &info;
    alo_phase();
    EXPECT_EQ(q->area_kind, il::area_kind::kCommon);
    EXPECT_EQ(q->offset, 0);
    EXPECT_EQ(q->storage_group, reinterpret_cast<il::Record*>(&block));
    EXPECT_EQ(n->storage_group, reinterpret_cast<il::Record*>(&block));
    unit_.info = nullptr;
    unit_.common_blocks = nullptr;
}

// Mode 1 lays out the data of a unit whose code is not generated: no frame.
TEST_F(Layout, OnlyTheDataOnlyModeLeavesTheFrameOut) {
    for (int mode : {1, 3}) {
        reset_storage_layout();
        context_.static_data_mode = static_cast<std::uint8_t>(mode);
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
        e->argument_count = 1;
        e->list_kind = 4;
        e->entries()[0].kind = 1;
        unit_.esd_list = e;
        alo_phase();
        EXPECT_EQ((e->flags & 0x04) != 0, mode == 3) << mode;
        EXPECT_EQ(e->offset, mode == 3 ? -4 : 0) << mode;
    }
}

TEST_F(Layout, StaticDataEmissionChecksTheAreaThatLayoutLeft) {
    alo_phase();
    alo_layout_state().static_data_size = 0x7ffffff0;
    check_static_area_limit(&unit_, 8, 8);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            context_.message_stream = stderr;
            check_static_area_limit(&unit_, 9, 8);
        },
        ::testing::ExitedWithCode(1), "rzq8640i-u ");
    alo_layout_state().no_limit_checks = true;
    check_static_area_limit(&unit_, 64, 8);
}

// Each COMMON block becomes a storage group whose members take their block
// offsets; a unit whose DATA gives a member a value initialises its group
// (outside BLOCK DATA with a warning), as a BLOCK DATA's does.
TEST_F(Layout, CommonBlocksBecomeStorageGroups) {
    struct Case {
        int unit_kind;
        std::uint16_t block_flags;
        bool member_initialised;
        bool group_initialised;
    } cases[] = {
        {2, 0, true, true}, {2, 0, false, false}, {5, 0, true, true}, {5, 0, false, false}, {5, 0x0001, true, true}, {2, 0x0002, false, true},
        {7, 0, true, true},
    };
    for (const Case& c : cases) {
        reset_storage_layout();
        unit_.variables = nullptr;
        unit_.unit_kind = static_cast<std::uint8_t>(c.unit_kind);
        il::Var* x = var(il::type::kR4, 4, sc::kExtrCom);
        il::Var* y = var(il::type::kR4, 4, sc::kExtrCom);
        il::Var* k = var(il::type::kI4, 4, sc::kStatic, vl::kInitialised);
        if (c.member_initialised) y->flags1 |= il::kVar1Initialised;
        il::CommonMember my{nullptr, 0, y, 4, nullptr};
        il::CommonMember mx{&my, 0, x, 0, nullptr};
        il::CommonBlock block{};
        block.flags = c.block_flags;
        block.members = &mx;
        block.size = 8;
        unit_.common_blocks = &block;
        alo_phase();
        const back::StorageLayoutState& s = alo_layout_state();
        ASSERT_NE(s.storage_groups, nullptr);
        EXPECT_EQ(s.storage_groups->next, nullptr);
        ASSERT_NE(s.storage_groups->members, nullptr);
        EXPECT_EQ(s.storage_groups->members->area, &block);
        EXPECT_EQ((s.storage_groups->flags & back::group_flag::kInitialised) != 0, c.group_initialised)
            << c.unit_kind << " " << c.block_flags;
        EXPECT_EQ(x->offset, 0);
        EXPECT_EQ(y->offset, 4);
        // The members are addressed through their block, which has its linker name.
        EXPECT_EQ(x->area_kind, 11);
        EXPECT_EQ(y->area_kind, 11);
        EXPECT_EQ(x->storage_group, reinterpret_cast<il::Record*>(&block));
        EXPECT_NE(record_linker_name(reinterpret_cast<il::Record*>(&block)), nullptr);
        EXPECT_TRUE(y->attribute_byte & il::var_attribute::kAllocated);
        // The initialised static variable bounds group 0's initialised range.
        EXPECT_EQ(s.lowest_initialised, k->offset);
        EXPECT_EQ(s.highest_initialised, k->offset + 4);
        unit_.common_blocks = nullptr;
    }
}

// A block standing for an earlier unit's static area: its members sit at
// their places there, it is named by the area's label and takes no storage.
TEST_F(Layout, AnEarlierUnitsStaticAreaIsNamedByItsLabelAndTakesNoStorage) {
    reset_storage_layout();
    unit_.variables = nullptr;
    unit_.unit_kind = 1;
    il::Var* n = var(il::type::kI4, 4, sc::kExtrCom);
    il::CommonMember mn{nullptr, 0, n, 36, nullptr};
    il::CommonBlock block{};
    block.flags = il::kCommonUnitStatic;
    block.name = il::make_spelling("$S2");
    block.members = &mn;
    unit_.common_blocks = &block;
    alo_phase();
    EXPECT_EQ(alo_layout_state().storage_groups, nullptr);
    EXPECT_EQ(n->offset, 36);
    EXPECT_EQ(n->area_kind, 11);
    ASSERT_NE(record_linker_name(reinterpret_cast<il::Record*>(&block)), nullptr);
    EXPECT_STREQ(record_linker_name(reinterpret_cast<il::Record*>(&block)), "$S2");
    unit_.common_blocks = nullptr;
}

// An equivalence class is placed as one block, its members at their class
// offsets; a class that reaches a COMMON block puts its other members there.
TEST_F(Layout, EquivalenceClassesArePlacedAsGroups) {
    struct Case {
        const char* name;
        int unit_kind;
        int storage;
        bool initialised;
        int area;
    } cases[] = {
        {"static locals", 5, sc::kFortLocal, false, 7},
        {"initialised", 5, sc::kFortLocal, true, 7},
        {"main program", 1, sc::kFortLocal, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_storage_layout();
        unit_.variables = nullptr;
        unit_.unit_kind = static_cast<std::uint8_t>(c.unit_kind);
        il::Var* lone = var(il::type::kI4, 4, sc::kFortLocal);
        il::Var* a = var(il::type::kI4, 16, c.storage, vl::kArray);
        il::Var* b = var(il::type::kI4, 4, c.storage);
        if (c.initialised) b->flags1 |= il::kVar1Initialised;
        TwoObjectClass equivalence(unit_, a, b, 4, 16);
        alo_phase();
        EXPECT_EQ(a->area_kind, c.area);
        EXPECT_EQ(b->area_kind, c.area);
        EXPECT_TRUE(a->layout_flags & vl::kOffsetAssigned);
        EXPECT_EQ(a->offset % 8, 0);
        EXPECT_EQ(b->offset, a->offset + 4);
        // The lone variable does not fall inside the group.
        EXPECT_TRUE(lone->offset + 4 <= a->offset || lone->offset >= a->offset + 16) << lone->offset;
        unit_.info = nullptr;
    }
    // In a recursive procedure the group lies in the frame, downwards.
    reset_storage_layout();
    unit_.variables = nullptr;
    unit_.unit_kind = 5;
    unit_.frame_flags = il::pud_frame::kRecursive;
    il::Var* a = var(il::type::kI4, 16, sc::kFortLocal, vl::kArray);
    il::Var* b = var(il::type::kI4, 4, sc::kFortLocal);
    TwoObjectClass equivalence(unit_, a, b, 12, 16);
    alo_phase();
    unit_.info = nullptr;
    unit_.frame_flags = 0;
    EXPECT_EQ(a->area_kind, 2);
    EXPECT_LT(a->offset, 0);
    EXPECT_EQ(b->offset, a->offset + 12);
}

TEST_F(Layout, EquivalenceExtendsACommonBlock) {
    reset_storage_layout();
    unit_.variables = nullptr;
    unit_.unit_kind = 2;
    il::Var* k = var(il::type::kI4, 4, sc::kExtrCom);
    il::Var* e = var(il::type::kI4, 12, sc::kExtrCom, vl::kArray);
    il::CommonMember mk{nullptr, 0, k, 0, nullptr};
    il::CommonBlock block{};
    block.members = &mk;
    block.size = 12;
    unit_.common_blocks = &block;
    TwoObjectClass equivalence(unit_, k, e, 0, 12, &block);
    alo_phase();
    EXPECT_EQ(e->area_kind, 11);
    EXPECT_EQ(e->offset, 0);
    EXPECT_EQ(e->storage_group, reinterpret_cast<il::Record*>(&block));
    EXPECT_EQ(e->common_block, &block);
    unit_.info = nullptr;
    unit_.common_blocks = nullptr;
}

// A derived-type variable takes the size its type's layout gave it (the
// type's size word names the type, not a byte count).
TEST_F(Layout, DerivedTypeVariablesTakeTheirTypesLaidOutSize) {
    reset_storage_layout();
    unit_.variables = nullptr;
    il::Ted* type = sized(il::type::kStruct, 4, 4);
    type->size_bytes = 16;
    il::Var* a = il::add_pud_var(&unit_, type, nullptr);
    il::Var* b = il::add_pud_var(&unit_, type, nullptr);
    a->storage_class = b->storage_class = sc::kFortLocal;
    alo_phase();
    const std::int32_t low = std::min(a->offset, b->offset), high = std::max(a->offset, b->offset);
    EXPECT_GE(high - low, 16);
}

// The overflow tests end the run with the message and exit status 1.
class LayoutOverflow : public Layout {};

TEST_F(LayoutOverflow, HugeSavedArrayGives8640) {
    var(il::type::kI1, 3000000000u, sc::kStatic, vl::kArray);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            context_.message_stream = stderr;
            alo_phase();
        },
        ::testing::ExitedWithCode(1), "rzq8640i-u .*static data.*\nEncountered 1 error");
}

TEST_F(LayoutOverflow, HugeLocalArrayOfARecursiveUnitGives8641) {
    unit_.frame_flags = il::pud_frame::kRecursive;
    var(il::type::kI1, 2400000000u, sc::kFortLocal, vl::kArray);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            context_.message_stream = stderr;
            alo_phase();
        },
        ::testing::ExitedWithCode(1), "rzq8641i-u .*stack frame.*\nEncountered 1 error");
}

TEST_F(LayoutOverflow, LetterCTurnsTheChecksOff) {
    alo_options("C");
    il::Var* saved = var(il::type::kI1, 3000000000u, sc::kStatic, vl::kArray);
    alo_phase();
    EXPECT_EQ(saved->area_kind, il::area_kind::kStaticUnix);
    unit_.variables = nullptr;
    unit_.frame_flags = il::pud_frame::kRecursive;
    il::Var* local = var(il::type::kI1, 2400000000u, sc::kFortLocal, vl::kArray);
    alo_phase();
    EXPECT_EQ(local->area_kind, il::area_kind::kInstak);
}

}  // namespace
}  // namespace rzq::back
