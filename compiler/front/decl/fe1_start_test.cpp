// FE1's start and end in a compiler context: the work areas, the compile
// unit's records, the address mode and calling-convention tables, the unit
// chain and the type chain.
#include "front/scan/fe1_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "driver/base/frame_test_util.h"
#include "front/scan/fe1.h"
#include "front/const/constant_nodes.h"
#include "front/const/fatal_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

class Fe1StartTest : public driver::frame_test::FrameFixture {
protected:
    // Whether the record lies in one of the area's pages or blocks.
    bool in_area(int index, const void* record) const {
        const driver::WorkArea* a = context_.areas[index];
        const std::size_t size = a->kind == driver::kBlockArea ? driver::kBlockSize : driver::kPageSize;
        for (const driver::PageHeader* p = a->first; p; p = p->link) {
            const auto* start = reinterpret_cast<const unsigned char*>(p);
            const auto* r = static_cast<const unsigned char*>(record);
            if (r >= start && r < start + size) return true;
        }
        return false;
    }
    // FE0 over the source, then FE1 with the context's current options.
    FrontCompileUnit* run_fe1(const std::string& source) {
        driver::UnitEntry* unit = store_.scan({{"main.f", source}}, *context_.current_options);
        EXPECT_NE(unit, nullptr);
        context_.unit_list = context_.current_unit = unit;
        context_.source_name = "main.f";
        scan::fe1_run();
        return reinterpret_cast<FrontCompileUnit*>(context_.compile_unit);
    }

private:
    testing::RecordStore store_;
};

using Fe1StartDeathTest = Fe1StartTest;

TEST_F(Fe1StartTest, AddressModeByTheSixtyFourBitByte) {
    EXPECT_EQ(address_mode_of(0).mode, 1);
    EXPECT_EQ(address_mode_of(0).integer_code, 3);
    EXPECT_EQ(address_mode_of(1).mode, 2);
    EXPECT_EQ(address_mode_of(1).integer_code, 4);
}

TEST_F(Fe1StartDeathTest, OtherAddressModeIsAnInternalError) {
    RZQ_STOPS_WITH(context_, address_mode_of(2), "7cf");   // 1999
}

TEST_F(Fe1StartTest, DefaultCallingConventionTable) {
    struct Case {
        std::uint8_t override_byte;
        bool managed;
        std::uint8_t option;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {0, false, 0, 4}, {0, true, 0, 10}, {0, false, 1, 8}, {0, false, 2, 0}, {0, false, 3, 6},
        {0, false, 4, 7}, {0, false, 5, 4}, {0, false, 6, 1}, {0, false, 7, 4}, {0, true, 3, 6},
        // the override wins over any option
        {1, false, 3, 4}, {1, true, 6, 10}, {1, false, 200, 4},
    };
    for (const Case& k : cases)
        EXPECT_EQ(default_calling_convention(k.override_byte, k.managed, k.option), k.expected)
            << int(k.override_byte) << " " << k.managed << " " << int(k.option);
}

TEST_F(Fe1StartDeathTest, CallingConventionOptionAboveSevenIsAnInternalError) {
    RZQ_STOPS_WITH(context_, default_calling_convention(0, false, 8), "7cf");
}

TEST_F(Fe1StartTest, StartRecordsAndTheirAreas) {
    context_.source_name = "dir/prog.f90";
    open_fe1_areas();
    FrontCompileUnit* cu = start_compile_unit();
    ASSERT_EQ(reinterpret_cast<void*>(context_.compile_unit), static_cast<void*>(cu));
    EXPECT_EQ(cu->cud.kind, 1);
    EXPECT_TRUE(in_area(kFe1PermanentArea, cu));
    ASSERT_NE(cu->phase_record, nullptr);
    EXPECT_EQ(cu->phase_record->kind, kPhaseRecordKind);
    EXPECT_EQ(cu->phase_record->compile_unit, cu);
    EXPECT_TRUE(in_area(kFe1ItemArea, cu->phase_record));
    // The global PUD and its DPL, in the scope area, stand first.
    il::Pud* global = cu->cud.first_unit;
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->kind, il::kind::kPud);
    EXPECT_EQ(global->compile_unit, cu);
    ASSERT_NE(global->info, nullptr);
    EXPECT_EQ(global->info->kind, kUnitInfoKind);
    EXPECT_EQ(global->info->phase_record, cu->phase_record);
    EXPECT_TRUE(in_area(kFe1ScopeArea, global));
    EXPECT_TRUE(in_area(kFe1ScopeArea, global->info));
    EXPECT_EQ(context_.frontend_phase_number, 110001u);
    ASSERT_NE(cu->source_name, nullptr);
    EXPECT_EQ(std::string(cu->source_name->text(), cu->source_name->length), "dir/prog.f90");
    EXPECT_EQ(cu->source_name->twin(), nullptr);
    // The standard constants of the compile unit.
    const front::CommonConstants& k = front::unit_constants().common;
    for (const void* constant : {static_cast<const void*>(k.i4_zero), static_cast<const void*>(k.i4_one),
                                 static_cast<const void*>(k.i4_thirty_two), static_cast<const void*>(k.i2_one),
                                 static_cast<const void*>(k.r4_zero), static_cast<const void*>(k.r8_zero),
                                 static_cast<const void*>(k.r16_zero)})
        EXPECT_NE(constant, nullptr);
    close_fe1_areas();
}

TEST_F(Fe1StartTest, SourceNameFollowsTheRedirectFlag) {
    driver::SourceFileRecord target{nullptr, 0, 5, "b.f90"};
    driver::SourceFileRecord record{&target, 0, 5, "a.f90"};
    context_.source_name = "c.f90";
    context_.source_file_record = &record;
    struct Case {
        std::uint8_t redirect;
        const char* expected;
    };
    for (const Case& k : {Case{0, "a.f90"}, Case{1, "b.f90"}}) {
        record.redirect = k.redirect;
        const char* name = nullptr;
        std::uint32_t length = 0;
        source_file_name(&name, &length);
        EXPECT_EQ(std::string(name, length), k.expected);
    }
    context_.source_file_record = nullptr;
    const char* name = nullptr;
    std::uint32_t length = 0;
    source_file_name(&name, &length);
    EXPECT_EQ(std::string(name, length), "c.f90");
}

TEST_F(Fe1StartTest, FirstUnitReplacesTheGlobalUnitAndLaterOnesFollow) {
    open_fe1_areas();
    FrontCompileUnit* cu = start_compile_unit();
    il::Pud* global = cu->cud.first_unit;
    UnitInfo first_info{}, second_info{};
    il::Pud first{}, second{};
    first.info = &first_info;
    second.info = &second_info;
    chain_compile_unit(*cu, first);
    EXPECT_EQ(cu->cud.first_unit, &first);
    EXPECT_EQ(global->link, nullptr);
    chain_compile_unit(*cu, second);
    EXPECT_EQ(cu->cud.first_unit, &first);
    EXPECT_EQ(first.link, &second);
    EXPECT_EQ(first_info.phase_record, cu->phase_record);
    EXPECT_EQ(second_info.phase_record, cu->phase_record);
    close_fe1_areas();
}

TEST_F(Fe1StartTest, StatementLocalAreaIsRenewedAfterDeclarations) {
    for (std::uint8_t code : {62, 64, 69, 81, 84, 89, 94, 105, 106, 107, 128, 135, 136, 230})
        EXPECT_TRUE(renews_statement_local_area(code)) << int(code);
    for (std::uint8_t code : {1, 63, 68, 98, 99, 100})
        EXPECT_FALSE(renews_statement_local_area(code)) << int(code);
    open_fe1_areas();
    driver::WorkArea* local = context_.areas[kFe1StatementLocalArea];
    RecordArena arena(local);
    void* before = arena.raw(64);
    EXPECT_TRUE(in_area(kFe1StatementLocalArea, before));
    renew_statement_local_area();
    EXPECT_TRUE(driver::work_area_is_open(local));
    ASSERT_NE(local->first, nullptr);
    EXPECT_EQ(local->first->used, 0u);   // the declaration's records are gone
    close_fe1_areas();
}

TEST_F(Fe1StartTest, RunChainsTheUnitAndClosesTheAreasByTheirModes) {
    FrontCompileUnit* cu = run_fe1("      program p\n      x = 1\n      end\n");
    ASSERT_NE(cu, nullptr);
    il::Pud* unit = cu->cud.first_unit;
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->unit_kind, 1);   // the global PUD is replaced
    EXPECT_EQ(unit->compile_unit, cu);
    EXPECT_EQ(unit->info->phase_record, cu->phase_record);
    EXPECT_TRUE(in_area(kFe1PermanentArea, unit));
    EXPECT_TRUE(in_area(kFe1ItemArea, unit->info));
    for (int kept : {kFe1PermanentArea, kFe1ItemArea, kFe1ExpressionArea}) {
        EXPECT_FALSE(driver::work_area_is_open(context_.areas[kept])) << kept;
        EXPECT_EQ(context_.areas[kept]->mode, 1) << kept;
    }
    EXPECT_NE(context_.areas[kFe1PermanentArea]->first, nullptr);
    EXPECT_EQ(context_.areas[kFe1StatementLocalArea]->first, nullptr);
    EXPECT_FALSE(driver::work_area_is_open(context_.areas[kFe1StatementLocalArea]));
    EXPECT_EQ(context_.frontend_phase_number, 110001u);
}

// The scope entries stay for FE2 and FE3 until the next unit's FE1, which
// starts on an emptied scope area.
TEST_F(Fe1StartTest, ScopeAreaLastsUntilTheNextUnit) {
    auto blocks = [&] {
        int n = 0;
        for (const driver::PageHeader* p = context_.areas[kFe1ScopeArea]->first; p; p = p->link) ++n;
        return n;
    };
    ASSERT_NE(run_fe1("      program p\n      x = 1\n      end\n"), nullptr);
    const int after_first = blocks();
    EXPECT_GT(after_first, 0);
    ASSERT_NE(run_fe1("      subroutine s\n      y = 2\n      end\n"), nullptr);
    EXPECT_EQ(blocks(), after_first);
}

// The statement nodes and #ident texts stay in the permanent area for the
// later phases, reached through the context's compile unit.
TEST_F(Fe1StartTest, StatementsAndIdentsOutliveTheRun) {
    FrontCompileUnit* cu = run_fe1("      program p\n#ident \"v1\"\n      x = 1\n      end\n");
    ASSERT_NE(cu, nullptr);
    std::vector<int> codes;
    std::vector<int> lines;
    const StatementNode* last = nullptr;
    for (const StatementNode* s = cu->first_statement; s && codes.size() < 10; s = s->next) {
        codes.push_back(s->code);
        lines.push_back(s->position.head.line);
        EXPECT_EQ(s->position.head.kind, il::kind::kSib);
        EXPECT_TRUE(in_area(kFe1PermanentArea, s)) << s->code;
        last = s;
    }
    EXPECT_EQ(codes, (std::vector<int>{code::kProgram, code::kAssignment, code::kEnd}));
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(cu->last_statement, last);
    const il::Pud* unit = cu->cud.first_unit;
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->first_statement, cu->first_statement);
    EXPECT_EQ(unit->last_statement, last);
    ASSERT_NE(cu->idents, nullptr);
    EXPECT_EQ(cu->idents->kind, il::kind::kGpl);
    EXPECT_TRUE(in_area(kFe1PermanentArea, cu->idents));
    ASSERT_NE(cu->idents->text, nullptr);
    EXPECT_EQ(std::string(cu->idents->text->text(), cu->idents->text->length), "v1");
    EXPECT_TRUE(in_area(kFe1PermanentArea, cu->idents->text));
}

TEST_F(Fe1StartTest, RunGivesExternalProceduresTheDefaultCallingConvention) {
    context_.current_options->calling_convention = 3;
    FrontCompileUnit* cu = run_fe1("      subroutine s\n      end\n");
    ASSERT_NE(cu->cud.first_unit, nullptr);
    EXPECT_EQ(cu->cud.first_unit->unit_kind, 5);
    EXPECT_EQ(cu->cud.first_unit->convention, 6);
}

// The standard chain, then the further kinds where they exist, with the
// alignment of the address mode.
TEST_F(Fe1StartTest, RunLeavesTheStandardTypeChain) {
    struct Case {
        std::uint8_t sixty_four;
        bool unsigned_kinds;
        std::vector<int> codes;
        std::int16_t real16_alignment;
    };
    const std::vector<int> standard{1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 25, 16, 26};
    std::vector<int> extended = standard;
    extended.insert(extended.end(), {5, 6, 7, 8, 29});
    const Case cases[] = {{0, false, standard, 8}, {1, false, standard, 16}, {0, true, extended, 8}};
    const int u = static_cast<int>(std::strchr(driver::kFfeLetters, 'u') - driver::kFfeLetters);
    for (const Case& k : cases) {
        context_.current_options->address_mode = k.sixty_four;
        context_.ffe_switches[u] = k.unsigned_kinds ? 1 : 0;
        FrontCompileUnit* cu = run_fe1("      end\n");
        std::vector<int> codes;
        std::int16_t real16_alignment = 0;
        for (const il::Ted* t = cu->types; t && codes.size() < 40; t = next_record(t)) {
            codes.push_back(t->type);
            if (t->type == 11) real16_alignment = t->alignment;
        }
        EXPECT_EQ(codes, k.codes) << int(k.sixty_four) << k.unsigned_kinds;
        EXPECT_EQ(real16_alignment, k.real16_alignment);
    }
}

// The lists FE1 made go after the standard records, character records with
// a length first, once however often the chain is extended.
TEST(TypeChain, ExtendedByCharacterDerivedAndFurtherLists) {
    RecordArena arena;
    TypeTables tables;
    setup_standard_types(tables, arena, false, false);
    int length = 0, definition = 0;
    il::Ted* character = make_type_record(tables, arena, 17, &length);
    make_type_record(tables, arena, 17, nullptr);   // no length: not chained
    il::Ted* derived = make_type_record(tables, arena, 18, &definition);
    auto* further = arena.make<il::Ted>(il::kind::kTed);
    tables.further = further;
    extend_type_chain(tables);
    extend_type_chain(tables);
    std::vector<const il::Ted*> tail;
    const il::Ted* t = tables.chain;
    for (int i = 0; t && i < 40; ++i, t = next_record(t))
        if (i >= 13) tail.push_back(t);
    EXPECT_EQ(tail, (std::vector<const il::Ted*>{tables.get(26), character, derived, further}));
}

}  // namespace
}  // namespace rzq::scan
