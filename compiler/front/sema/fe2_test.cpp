// FE2 on units parsed by FE1: the completed entities, the COMMON layout,
// the driver's passes, messages and work areas.
#include "front/sema/fe2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/scan/fe1.h"
#include "front/const/fatal_test_util.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/names.h"
#include "front/scan/specification_items.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::sema {
namespace {

struct Message {
    int number;
    std::int32_t line;
    std::string insert;
};

class Fe2Test : public ::testing::Test {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        fe2_mode() = 1;
    }
    void TearDown() override { fe2_mode() = 1; }
    // FE1 over the source; FE2 follows unless told otherwise.
    void compile(const std::string& source, bool run_fe2 = true) {
        context_.start(block_);
        context_.context.message_directory = RZQ_MSG_DIR;
        unit_ = store_.scan({{"main.f", source}}, block_);
        ASSERT_NE(unit_, nullptr);
        context_.context.current_unit = unit_;
        scan::fe1_run();
        if (run_fe2) sema::fe2_run();
    }
    il::Cud& cud() { return *context_.context.compile_unit; }
    il::Pud& first() { return *cud().first_unit; }
    static il::Var* find(il::Pud& u, const char* name) {
        for (il::Var* v = u.variables; v; v = static_cast<il::Var*>(v->link))
            if (v->name.spelling && scan::name_equals(v->name.spelling, name, std::strlen(name))) return v;
        return nullptr;
    }
    static scan::CommonBlock* block(il::Pud& u, const char* name) {
        for (scan::CommonBlock* b = u.common_blocks; b; b = b->next)
            if (b->name && scan::name_equals(b->name, name, std::strlen(name))) return b;
        return nullptr;
    }
    static const decl::ArraySpec* spec(const il::Var& v) {
        return static_cast<const decl::ArraySpec*>(scan::attributes_of(v)->dimension);
    }
    static std::int64_t value(const void* constant) {
        std::int64_t n = -999;
        EXPECT_TRUE(decl::integer_constant_value(constant, &n));
        return n;
    }
    std::vector<Message> messages() const {
        std::vector<Message> out;
        for (const driver::MessageGroup* g = unit_->message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next)
                    out.push_back({m->number, m->line, m->insert_count ? m->inserts[0] : ""});
        return out;
    }
    // A procedure name record on the unit's list, as FE1 leaves it.
    void add_name(il::Pud& u, const char* name, std::uint32_t flags) {
        auto* d = names_.make<scan::ProcedureName>(scan::kProcedureNameKind);
        const auto length = static_cast<std::uint32_t>(std::strlen(name));
        d->name = d->external_name = scan::make_name(names_, name, name, length, true);
        d->flags = flags;
        d->calling_convention = 4;
        d->next = u.info->procedure_references;
        u.info->procedure_references = d;
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const Message& m : messages()) v.push_back(m.number);
        return v;
    }

    driver::OptionBlock block_{};
    scan::testing::CompileUnitContext context_;
    scan::testing::RecordStore store_;
    scan::RecordArena names_;
    driver::UnitEntry* unit_ = nullptr;
};

TEST_F(Fe2Test, CommonArrayIsCompletedAndLaidOut) {
    compile("subroutine s\ncommon /c/ a\nreal a(10)\nend\n");
    il::Var* a = find(first(), "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->alignment, 4);
    EXPECT_EQ(a->storage_class, il::storage_class::kExtrCom);
    const decl::ArraySpec* s = spec(*a);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->extents, nullptr);
    ASSERT_NE(s->strides, nullptr);
    EXPECT_EQ(value(s->extents->extents[0]), 10);
    EXPECT_EQ(value(s->extents->element_count), 10);
    EXPECT_EQ(value(s->strides->strides[0]), 4);
    EXPECT_EQ(value(s->total_size), 40);
    EXPECT_EQ(storage_size(*a), 40);
    scan::CommonBlock* c = block(first(), "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size, 40);
    ASSERT_NE(c->members, nullptr);
    EXPECT_EQ(c->members->symbol, a);
    EXPECT_EQ(c->members->offset, 0);
    EXPECT_TRUE(numbers().empty());
}

TEST_F(Fe2Test, ExtentsCountsAndStridesOfConstantBounds) {
    compile("program m\nreal a(3:1)\ninteger b(2, 3:5)\ncharacter*6 c(4)\nend\n");
    struct Case {
        const char* name;
        std::vector<std::int64_t> extents, strides;
        std::int64_t count, total;
    } cases[] = {
        {"A", {0}, {4}, 0, 0},
        {"B", {2, 3}, {4, 8}, 6, 24},
        {"C", {4}, {6}, 4, 24},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        il::Var* v = find(first(), k.name);
        ASSERT_NE(v, nullptr);
        const decl::ArraySpec* s = spec(*v);
        ASSERT_NE(s, nullptr);
        for (std::size_t i = 0; i < k.extents.size(); ++i) {
            EXPECT_EQ(value(s->extents->extents[i]), k.extents[i]);
            EXPECT_EQ(value(s->strides->strides[i]), k.strides[i]);
        }
        EXPECT_EQ(value(s->extents->element_count), k.count);
        EXPECT_EQ(value(s->total_size), k.total);
        EXPECT_NE(s->bounds_expression, nullptr);
    }
}

// Under 64-bit addressing lengths, extents, strides and sizes are INTEGER(8).
TEST_F(Fe2Test, AddressSizedConstants) {
    for (std::uint8_t wide : {0, 1}) {
        SCOPED_TRACE(int(wide));
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.address_mode = wide;
        compile("program m\ncharacter*6 c(4)\nend\n");
        il::Var* c = find(first(), "C");
        ASSERT_NE(c, nullptr);
        const int code = wide ? 4 : 3;
        auto type_of = [](const void* r) { return static_cast<const il::Record*>(r)->type; };
        EXPECT_EQ(type_of(c->descriptor->size), code);
        EXPECT_EQ(value(c->descriptor->size), 6);
        const decl::ArraySpec* s = spec(*c);
        EXPECT_EQ(type_of(s->extents->extents[0]), code);
        EXPECT_EQ(type_of(s->strides->strides[0]), code);
        EXPECT_EQ(type_of(s->extents->element_count), code);
        EXPECT_EQ(type_of(s->total_size), code);
        EXPECT_EQ(value(s->total_size), 24);
    }
}

// An adjustable array: the extent after a non-constant one has no stride.
TEST_F(Fe2Test, AutomaticArrayInASubroutine) {
    compile("subroutine s\ncommon /c/ n\nreal a(n, 10)\na(1, 1) = 1\nend\n");
    il::Var* a = find(first(), "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->storage_class, il::storage_class::kDynamic);
    const decl::ArraySpec* s = spec(*a);
    ASSERT_NE(s->extents, nullptr);
    EXPECT_EQ(s->extents->not_constant, 1);
    EXPECT_EQ(s->extents->extents[0], nullptr);
    EXPECT_EQ(s->strides->strides[0], nullptr);
    EXPECT_EQ(s->strides->strides[1], nullptr);
    EXPECT_EQ(s->extents->element_count, nullptr);
    EXPECT_EQ(a->flags3 & scan::kVar3Erroneous, 0u);
    EXPECT_TRUE(numbers().empty());
}

// A dependent bound completes the entities it names first; the node of a
// deferred-shape POINTER leaves the unit's list.
TEST_F(Fe2Test, DependentSpecificationsCompleteTheirNamesFirst) {
    compile("subroutine s(n, a, m)\nreal a(n, m)\ninteger m\ninteger, pointer :: p(:)\nend\n");
    il::Pud& u = first();
    il::Var* m = find(u, "M");
    il::Var* a = find(u, "A");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(m->alignment, 4);
    EXPECT_NE(m->flags3 & scan::kVar3Referenced, 0u);
    const decl::ArraySpec* s = spec(*a);
    ASSERT_NE(s->extents, nullptr);
    EXPECT_EQ(s->extents->not_constant, 1);
    EXPECT_EQ(scan::record_kind(s->bounds->upper(1)->operand), kWrappedValueKind);
    EXPECT_EQ(static_cast<const WrappedValue*>(s->bounds->upper(1)->operand)->operand, m);
    EXPECT_TRUE(numbers().empty());
    for (auto* n = static_cast<scan::SizeNote*>(u.info->size_list_head); n; n = n->next)
        EXPECT_NE(n->symbol, find(u, "P"));
}

// A refused POINTER array loses the attribute, is repaired to ones and
// leaves the unit's entity list.
TEST_F(Fe2Test, RefusedPointerArrayIsRepaired) {
    compile("program m\ninteger, pointer :: p(10), q(:)\nend\n", false);
    il::Var* p = find(first(), "P");
    ASSERT_NE(p, nullptr);
    const std::size_t before = messages().size();
    sema::fe2_run();
    std::vector<Message> m;
    for (const Message& k : messages())
        if (k.number / 1000 == 2) m.push_back(k);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(m[0].number, 2027);
    EXPECT_EQ(m[0].insert, "p");
    EXPECT_EQ(m[0].line, 2);
    EXPECT_EQ(p->flags2 & scan::kVar2Pointer, 0u);
    EXPECT_EQ(p->storage_class, scan::kStorageDefault);
    EXPECT_NE(p->flags3 & scan::kVar3Erroneous, 0u);
    EXPECT_EQ(find(first(), "P"), nullptr);
    const decl::ArraySpec* s = spec(*p);
    ASSERT_NE(s->extents, nullptr);
    ASSERT_NE(s->strides, nullptr);
    EXPECT_EQ(value(s->bounds->lower(0)->operand), 1);
    EXPECT_EQ(value(s->bounds->upper(0)->operand), 1);
    EXPECT_EQ(value(s->extents->extents[0]), 1);
    EXPECT_EQ(value(s->strides->strides[0]), 1);
    EXPECT_EQ(value(s->extents->element_count), 1);
    // The deferred-shape POINTER is fine.
    il::Var* q = find(first(), "Q");
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q->flags2 & scan::kVar2Pointer, 0u);
}

TEST_F(Fe2Test, StorageClasses) {
    struct Case {
        const char* source;
        const char* name;
        std::uint8_t storage_class;
        bool by_address;
        std::uint8_t save_option = 0, automatic_option = 0;
    } cases[] = {
        {"subroutine s\nreal y\ny = 1\nend\n", "Y", scan::kStorageDefault, false},
        {"subroutine s\nsave\nreal y\ny = 1\nend\n", "Y", il::storage_class::kStatic, false},
        {"recursive subroutine s\nreal y\ny = 1\nend\n", "Y", il::storage_class::kAuto, false},
        {"subroutine s\nreal y\ny = 1\nend\n", "Y", il::storage_class::kStatic, false, 1},
        {"recursive subroutine s\nreal y\ny = 1\nend\n", "Y", il::storage_class::kAuto, false, 1},
        {"subroutine s\nreal y\ny = 1\nend\n", "Y", il::storage_class::kAuto, false, 0, 1},
        {"program m\nreal y\ny = 1\nend\n", "Y", scan::kStorageDefault, false, 1},
        // A PRIVATE module variable stays in the module's storage under automatic locals.
        {"module m\ninteger, private :: y\nend\n", "Y", scan::kStorageDefault, false, 0, 1},
        {"subroutine s(c, a, n)\ncharacter*(*) c\nreal a(*)\ninteger n\nend\n", "C", il::storage_class::kExtrRef,
         true},
        {"subroutine s(c, a, n)\ncharacter*(*) c\nreal a(*)\ninteger n\nend\n", "A", il::storage_class::kExtrRef,
         true},
        {"function f()\ncharacter*4 f\nf = 'a'\nend\n", "F", il::storage_class::kExtrRef, false},
        {"subroutine s\ninteger, allocatable :: a(:)\nend\n", "A", il::storage_class::kDynamic, false},
        {"subroutine s\ninteger, pointer :: p(:)\nend\n", "P", scan::kStorageDummy, false},
        {"subroutine s\ninteger, pointer :: p(:)\ncommon /c/ p\nend\n", "P", il::storage_class::kExtrRef, false},
        // One length for several entities: each is automatic.
        {"subroutine s(n)\ninteger n\ncharacter(len=n) :: t, u(3)\nend\n", "T", il::storage_class::kDynamic, false},
        {"subroutine s(n)\ninteger n\ncharacter(len=n) :: t, u(3)\nend\n", "U", il::storage_class::kDynamic, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.source) + " " + k.name);
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.save = k.save_option;
        block_.automatic_storage = k.automatic_option;
        compile(k.source);
        il::Var* v = find(first(), k.name);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->storage_class, k.storage_class);
        EXPECT_EQ((v->flags1 & scan::kVar1ByAddress) != 0, k.by_address);
        EXPECT_TRUE(numbers().empty());
    }
}

// A static local of a PURE procedure: 1088 once, with the unit's name.
TEST_F(Fe2Test, StaticLocalOfAPureProcedure) {
    compile("pure subroutine s(x)\nreal, intent(in) :: x\nreal, allocatable, save :: y(:)\nend\n");
    std::vector<Message> m;
    for (const Message& k : messages())
        if (k.number == 1088) m.push_back(k);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].insert, "s");
    EXPECT_EQ(m[0].line, 1);
}

TEST_F(Fe2Test, MisalignedCommonMembers) {
    struct Case {
        std::uint8_t mode;
        std::vector<int> numbers;
        std::int32_t second_offset, size;
    } cases[] = {
        {0, {2470}, 1, 9},
        {1, {2441}, 4, 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.misalignment_mode = k.mode;
        compile("program m\ninteger(1) i1\nreal(8) r8\ncommon /b/ i1, r8\nend\n");
        scan::CommonBlock* b = block(first(), "B");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->members->offset, 0);
        EXPECT_EQ(b->members->next->offset, k.second_offset);
        EXPECT_EQ(b->size, k.size);
        EXPECT_EQ(numbers(), k.numbers);
        const bool marked = k.mode == 0;
        for (scan::CommonMember* m = b->members; m; m = m->next)
            EXPECT_EQ((m->symbol->class_bytes[0] & kClassByteMisaligned) != 0, marked);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].line, 4);
        EXPECT_EQ(messages()[0].insert, "r8");
    }
}

TEST_F(Fe2Test, CommonArrayAlignmentAndPadding) {
    block_.common_alignment = 32;
    compile("program m\ninteger k\nreal a(3)\ncommon /b/ k, a\nend\n");
    scan::CommonBlock* b = block(first(), "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->members->next->offset, 32);
    EXPECT_EQ(b->size, 44);

    block_ = driver::OptionBlock{};
    block_.language_level = '9';
    block_.common_padding = 1;
    block_.common_padding_value = 8;
    compile("program m\nreal a(3), b(2), c(5)\ncommon /d/ a, b, c\nend\n");
    b = block(first(), "D");
    ASSERT_NE(b, nullptr);
    std::vector<std::int32_t> offsets;
    for (scan::CommonMember* m = b->members; m; m = m->next) offsets.push_back(m->offset);
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{0, 20, 36}));
    EXPECT_EQ(b->size, 56);
}

TEST_F(Fe2Test, OversizedCommonBlock) {
    compile("program m\ncommon /b/ x(400000000), y(400000000)\nend\n");
    ASSERT_EQ(numbers(), std::vector<int>{2422});
    EXPECT_EQ(messages()[0].insert, "b");
    EXPECT_EQ(messages()[0].line, 2);
}

// FE2's records and FE1's names outlive FE2's scratch areas, which the
// next unit's work takes again.
TEST_F(Fe2Test, CompletedRecordsSurviveTheScratchAreas) {
    compile("program m\nreal a(10)\nend\n");
    il::Var* a = find(first(), "A");
    ASSERT_NE(a, nullptr);
    const decl::ArraySpec* s = spec(*a);
    driver::CompilerContext& c = context_.context;
    fe2_open_work_areas();
    for (int area : {kFe2PageArea, kFe2BlockArea, kFe2ListArea})
        for (int i = 0; i < 40; ++i) std::memset(driver::work_area_alloc(c.areas[area], 4000), 0x5a, 4000);
    fe2_close_work_areas(0);
    ASSERT_NE(a->name.spelling, nullptr);
    EXPECT_EQ(std::string(a->name.spelling->text()), "A");
    ASSERT_NE(a->name.spelling->twin(), nullptr);
    EXPECT_EQ(std::string(a->name.spelling->twin()->text()), "a");
    EXPECT_EQ(s->extents->kind, decl::kExtentListKind);
    EXPECT_EQ(value(s->extents->element_count), 10);
    EXPECT_EQ(value(s->strides->strides[0]), 4);
}

TEST_F(Fe2Test, AreasClosedByOutcome) {
    compile("program m\nreal a(10)\nend\n");
    driver::CompilerContext& c = context_.context;
    // A clean run keeps the entities, the references and FE1's expressions.
    EXPECT_NE(c.areas[1]->first, nullptr);
    EXPECT_NE(c.areas[kReferenceArea]->first, nullptr);
    EXPECT_NE(c.areas[2]->first, nullptr);
    for (int area : {kFe2PageArea, kFe2BlockArea, kFe2ListArea}) EXPECT_EQ(c.areas[area]->first, nullptr);
    // Outcome 1 keeps FE2's list area as well.
    fe2_open_work_areas();
    for (int area : {kFe2PageArea, kFe2BlockArea, kFe2ListArea}) driver::work_area_alloc(c.areas[area], 64);
    fe2_close_work_areas(1);
    EXPECT_NE(c.areas[kFe2ListArea]->first, nullptr);
    EXPECT_EQ(c.areas[kFe2PageArea]->first, nullptr);
    EXPECT_EQ(c.areas[kFe2BlockArea]->first, nullptr);
    for (int area : {1, 2, kReferenceArea, kFe2ListArea}) EXPECT_FALSE(driver::work_area_is_open(c.areas[area]));
    // A serious message releases the reference area.
    compile("program m\ninteger, allocatable :: x\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2027});
    EXPECT_NE(c.areas[1]->first, nullptr);
    EXPECT_EQ(c.areas[kReferenceArea]->first, nullptr);
    EXPECT_NE(c.areas[2]->first, nullptr);
}

TEST_F(Fe2Test, AnUnknownModeIsAnInternalError) {
    compile("program m\nend\n", false);
    fe2_mode() = 3;
    RZQ_STOPS_WITH(context_.context, sema::fe2_run(), "b55");
}

// The inline second pass runs the set-up's first steps only.
TEST_F(Fe2Test, SecondInlinePassCompletesNothing) {
    compile("program m\nreal a(10)\nend\n", false);
    il::Var* a = find(first(), "A");
    ASSERT_NE(a, nullptr);
    fe2_mode() = 2;
    sema::fe2_run();
    EXPECT_EQ(context_.context.frontend_phase_number, kFe2PhaseNumber);
    EXPECT_EQ(a->alignment, 0);
    EXPECT_EQ(spec(*a)->extents, nullptr);
    EXPECT_EQ(front_end_state().promotion_types[0], nullptr);
    for (int area : {kFe2PageArea, kFe2BlockArea, kFe2ListArea})
        EXPECT_EQ(context_.context.areas[area]->first, nullptr);
}

// Main program first, then its internal subroutine: each unit's procedure
// names are resolved once (the set-up does the main program's), one
// external reference record per name.
TEST_F(Fe2Test, UnitsInHostFirstOrderWithTheirProcedureNames) {
    compile("program m\ncall t\ncontains\nsubroutine t\nend subroutine\nend\n", false);
    il::Pud& main = first();
    ASSERT_NE(main.first_child, nullptr);
    EXPECT_EQ(next_program_unit(nullptr, 0), &main);
    EXPECT_EQ(next_program_unit(&main, 0), main.first_child);
    EXPECT_EQ(next_program_unit(main.first_child, 0), nullptr);
    il::Pud& inner = *main.first_child;
    add_name(main, "F", scan::kDonExternal);
    add_name(main, "X1", scan::kDonIntrinsic);
    add_name(inner, "F", scan::kDonExternal);
    add_name(inner, "G", scan::kDonExternal);
    add_name(inner, "X2", scan::kDonIntrinsic);
    sema::fe2_run();
    std::vector<std::string> names;
    for (il::Record* r = cud().routine_list; r; r = r->link)
        if (r->kind == il::kind::kErd) names.emplace_back(reinterpret_cast<ExternalReference*>(r)->name->text());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"F", "G"}));
    for (il::Pud* u : {&main, &inner})
        for (scan::ProcedureName* d = u->info->procedure_references; d; d = d->next) {
            EXPECT_NE(d->flags & scan::kDonExternal, 0u) << d->name->text();
            EXPECT_EQ(d->flags & scan::kDonIntrinsic, 0u) << d->name->text();
        }
    // An INTRINSIC name the table does not know: 2002 once, at its unit's header.
    std::vector<std::string> reported;
    for (const Message& k : messages())
        if (k.number == 2002) reported.push_back(k.insert + "@" + std::to_string(k.line));
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{"X1@1", "X2@4"}));
}

// The entity promotion digit is refused for a unit that uses a module or
// holds a contained procedure: 2050
// once at its header, and the setting is off for the group; the first
// digit's DOUBLE and QUAD bits stay.
TEST_F(Fe2Test, FirstPromotionDigitOffForAUnitWithModuleUse) {
    block_.autodbl_mask = 0x1 | 0x10 | 0x100;
    compile("subroutine s(a, b)\nuse m\nreal a, b\nend\n", false);
    first().info->flags |= scan::kInfoUsesModules;
    const std::size_t before = messages().size();
    sema::fe2_run();
    std::vector<Message> reported;
    for (const Message& k : messages())
        if (k.number == 2050) reported.push_back(k);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].line, 1);
    EXPECT_EQ(reported[0].insert, "");
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(block_.autodbl_mask, 0x11u);
    // A unit with a contained procedure: off for the procedure's own
    // options too, and said once.
    block_.autodbl_mask = 0x1 | 0x100;
    compile("subroutine s(a)\nreal a\ncontains\nsubroutine t(b)\nreal b\nend subroutine\nend\n", false);
    const std::size_t before_contained = messages().size();
    sema::fe2_run();
    std::size_t said = 0;
    for (std::size_t i = before_contained; i < messages().size(); ++i) said += messages()[i].number == 2050;
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(block_.autodbl_mask, 0x1u);
    ASSERT_NE(first().first_child, nullptr);
    ASSERT_NE(first().first_child->option_block, nullptr);
    EXPECT_EQ(static_cast<const driver::OptionBlock*>(first().first_child->option_block)->autodbl_mask, 0x1u);
    // Without the setting nothing is said.
    compile("subroutine s\nuse m\nend\n", false);
    first().info->flags |= scan::kInfoUsesModules;
    sema::fe2_run();
    for (const Message& k : messages()) EXPECT_NE(k.number, 2050);
}

// The argument-list tail is the unit's last dummy argument node.
TEST_F(Fe2Test, PreparedUnitHasItsConstructStackAndArgumentTail) {
    compile("subroutine s(a, b)\nreal a, b\nend\n");
    il::Pud& u = first();
    ASSERT_NE(u.dummy_list, nullptr);
    fe2_open_work_areas();
    fe2_unit_state().fe2_message_gate = kGateSilent;
    prepare_unit_procedure(u);
    const Fe2UnitState& s = fe2_unit_state();
    EXPECT_EQ(s.fe2_message_gate, 0u);   // cleared
    EXPECT_EQ(s.fe2_position, u.first_statement);
    ASSERT_NE(s.construct_stack, nullptr);
    for (int i = 0; i < kConstructStackEntries; ++i) EXPECT_EQ(s.construct_stack[i], nullptr);
    ASSERT_NE(s.argument_list_tail, nullptr);
    EXPECT_EQ(static_cast<front::Der*>(s.argument_list_tail)->next, nullptr);
    EXPECT_EQ(static_cast<front::Der*>(s.argument_list_tail), u.dummy_list->next);
    fe2_close_work_areas(0);
}

TEST_F(Fe2Test, ProcedureNameFlagsAndCommonNames) {
    compile("subroutine s\ncommon /f/ x\ncommon /k/ y\nend\n", false);
    il::Pud& u = first();
    add_name(u, "GONE", scan::kDonDiscard);
    add_name(u, "T", scan::kDonTreatExternal);
    add_name(u, "F", scan::kDonExternal);
    add_name(u, "K", 0);   // with its former entity: no clash
    u.info->procedure_references->var = find(u, "Y");
    resolve_procedure_names(u);
    std::vector<std::string> left;
    for (scan::ProcedureName* d = u.info->procedure_references; d; d = d->next) left.emplace_back(d->name->text());
    EXPECT_EQ(left, (std::vector<std::string>{"K", "F", "T"}));
    for (scan::ProcedureName* d = u.info->procedure_references; d; d = d->next)
        if (std::string(d->name->text()) == "T") {
            EXPECT_NE(d->flags & scan::kDonExternal, 0u);
        }
    std::vector<std::string> reported;
    for (const Message& k : messages())
        if (k.number == 2521) reported.push_back(k.insert + "@" + std::to_string(k.line));
    EXPECT_EQ(reported, (std::vector<std::string>{"f@2"}));
}

TEST_F(Fe2Test, MessageGate) {
    compile("program m\nreal Abc\nend\n");
    il::Var* v = find(first(), "ABC");
    ASSERT_NE(v, nullptr);
    Fe2UnitState& s = fe2_unit_state();
    const std::size_t before = messages().size();
    s.fe2_position = scan::attributes_of(*v)->declared_at;
    s.fe2_message_gate = kGateSilent;
    fe2_diagnose_entity(2027, v);
    EXPECT_EQ(messages().size(), before);
    s.fe2_message_gate = kGateFolded;
    fe2_diagnose_entity(2041, v);
    s.fe2_message_gate = 0;
    fe2_diagnose_entity(2046, v);
    ASSERT_EQ(messages().size(), before + 2);
    for (const Message& k : messages()) {
        if (k.number == 2041) {
            EXPECT_EQ(k.insert, "ABC");
        }
        if (k.number == 2046) {
            EXPECT_EQ(k.insert, "Abc");
        }
        EXPECT_NE(k.number, 2027);
        EXPECT_EQ(k.line, 2);
    }
    // Folded names are dropped for a unit that has the no-message mark.
    front_end_state().current_unit = &first();
    first().info->flags |= scan::kInfoNoMessages;
    s.fe2_message_gate = kGateFolded;
    fe2_diagnose_entity(2027, v);
    EXPECT_EQ(messages().size(), before + 2);
    s.fe2_message_gate = 0;
}

// The insert is cut to the 256-byte buffer.
TEST_F(Fe2Test, LongNamesAreCut) {
    compile("program m\nend\n");
    scan::RecordArena arena;
    const std::string text(300, 'Q');
    il::Spl* name = scan::make_name(arena, text.c_str(), text.c_str(), 300, true);
    fe2_unit_state().fe2_position = first().first_statement;
    fe2_diagnose_entity(2002, name);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().insert, std::string(255, 'Q'));
}

// The set-up's promotion type records: sizes, alignments and their size
// constants of the address size.
TEST_F(Fe2Test, PromotionTypeRecords) {
    for (std::uint8_t wide : {0, 1}) {
        SCOPED_TRACE(int(wide));
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.address_mode = wide;
        compile("program m\nend\n");
        const FrontEndState& f = front_end_state();
        struct Row {
            int code, size, alignment;
        } rows[10] = {{2, 2, 2}, {3, 4, 4},  {15, 1, 1}, {16, 4, 4}, {9, 4, 4},
                      {10, 8, 8}, {11, 16, wide ? 16 : 8}, {12, 8, 4}, {13, 16, 8}, {14, 32, wide ? 16 : 8}};
        for (int i = 0; i < 10; ++i) {
            const il::Ted* t = f.promotion_types[i];
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->type, rows[i].code);
            EXPECT_EQ(static_cast<int>(t->size_bytes), rows[i].size);
            EXPECT_EQ(t->alignment, rows[i].alignment);
            EXPECT_EQ(value(t->size), rows[i].size);
            EXPECT_EQ(static_cast<const il::Record*>(static_cast<const void*>(t->size))->type, wide ? 4 : 3);
        }
        ASSERT_NE(f.mask_name, nullptr);
        EXPECT_EQ(std::string(f.mask_name->text()), "MASK");
        ASSERT_NE(f.name_buffer, nullptr);
        EXPECT_EQ(f.name_buffer->length, 0);
        EXPECT_EQ(context_.context.frontend_phase_number, kFe2PhaseNumber);
    }
}

TEST_F(Fe2Test, OptionNamesAreRewritten) {
    compile("program m\nend\n", false);
    char one[] = "A%B.C", two[] = "PLAIN", three[] = "X%Y";
    OptionName n3{nullptr, 3, three};
    OptionName n2{&n3, 5, two};
    OptionName n1{&n2, 5, one};
    rewrite_option_names(&n1);
    EXPECT_EQ(std::string(n1.text, n1.length), "A.B::C");
    EXPECT_EQ(std::string(n2.text, n2.length), "PLAIN");
    EXPECT_EQ(std::string(n3.text, n3.length), "X::Y");
}

}  // namespace
}  // namespace rzq::sema
