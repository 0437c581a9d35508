// The attribute, allocation, USE, SAVE and access statements over parsed
// free-form units.
#include <string>
#include <vector>

#include "front/const/declaration_records.h"
#include "front/const/services.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan {
namespace {

struct MessageCase {
    const char* source;
    std::vector<int> numbers;
    std::vector<std::string> inserts;
};

class SpecificationTest : public testing::StatementTest {
protected:
    void expect_messages(const std::vector<MessageCase>& cases) {
        for (const MessageCase& c : cases) {
            SCOPED_TRACE(c.source);
            run(c.source);
            EXPECT_EQ(numbers, c.numbers);
            if (!c.inserts.empty()) {
                EXPECT_EQ(inserts, c.inserts);
            }
        }
    }
};

// NAMELIST's objects take namelist item records of the compile unit.
class NamelistTest : public SpecificationTest {
protected:
    void SetUp() override { constants = true; }
};

TEST_F(SpecificationTest, Messages) {
    expect_messages({
        // Attribute statements.
        {"subroutine s\nstatic\nstatic\nend\n", {1617}, {}},
        {"subroutine s\nstatic x\nstatic\nend\n", {1617}, {}},
        {"subroutine s\nautomatic\nautomatic\nend\n", {1616}, {}},
        {"program p\nvalue x\nend\n", {1062}, {}},
        {"subroutine s(x)\nvalue x\nend\n", {}, {}},
        {"module m\npointer (p, a)\nend\n", {1372}, {}},
        {"subroutine s\npointer (P, a)\ntarget P\nend\n", {1791}, {"P"}},
        {"subroutine s\nsequence\nend\n", {1395}, {}},
        {"subroutine s\nmodule procedure f\nend\n", {1130}, {"MODULE PROCEDURE"}},
        {"subroutine s\nnullify (x)\nend\n", {1362}, {}},
        {"subroutine s\npointer p\nnullify (p)\nend\n", {}, {}},
        {"subroutine s\ntype t\ninteger i\ninteger, pointer :: p\nend type\ntype(t) v\nnullify (v%p)\nend\n", {}, {}},
        {"subroutine s\ntype t\ninteger i\ninteger, pointer :: p\nend type\ntype(t) v\nnullify (v%i)\nend\n", {1362}, {}},
        {"subroutine s\nnullify x\nend\n", {1117}, {}},
        {"subroutine s\nstatic x + y\nend\n", {1116}, {}},
        {"subroutine s\ntarget 1\nend\n", {1110}, {}},
        // ALLOCATE, DEALLOCATE, ALLOCATABLE and VOLATILE.
        {"subroutine s\nallocatable a\nallocate (stat=k, a(n))\nend\n", {1693}, {}},
        {"subroutine s\npointer P\nallocate (P, stat=P)\nend\n", {1428}, {"P"}},
        {"subroutine s\npointer P\ndeallocate (P, P)\nend\n", {1427}, {"P"}},
        {"subroutine s\npointer P\nallocate (P, P)\nend\n", {1418}, {"P"}},
        {"subroutine s\npointer p\nallocate (p, stat=k, stat=l)\nend\n", {1695}, {"STAT"}},
        {"subroutine s\npointer p\ndeallocate (stat=k, p)\nend\n", {1694}, {}},
        {"subroutine s\nallocate (x)\nend\n", {1361}, {}},
        // Objects reached through component chains.
        {"subroutine s\ntype t\ninteger, pointer :: p\nend type\ntype(t) x\ndeallocate (x%p)\nend\n", {}, {}},
        {"subroutine s\ntype t\ninteger :: n\nend type\ntype(t) x\ndeallocate (x%n)\nend\n", {1361}, {}},
        {"subroutine s\ntype t\ninteger, pointer :: a(:)\nend type\ntype(t) x\ndeallocate (x%a(1))\nend\n", {1361}, {}},
        {"subroutine s\ntype t\ninteger, pointer :: a(:)\nend type\ntype(t) x\nallocate (x%a)\nend\n", {1420}, {"a"}},
        {"subroutine s\nallocatable A\nallocate (A(n))\nend\n", {1420}, {"A"}},
        {"subroutine s\npointer p\nallocate (p) x\nend\n", {1121}, {}},
        {"subroutine s\nvolatile X, X\nend\n", {1756}, {"X"}},
        {"block data b\nallocatable a\nend\n", {1306}, {}},
        // USE.
        {"subroutine s\nuse M, a => b, c\nend\n", {1104, 1743}, {"", "M"}},
        {"subroutine s\nsave x\nuse m\nend\n", {1130}, {"USE"}},
        {"subroutine s\nuse M\nuse N\nuse service_routines\nuse M, only: x\nx = 1\nend\n", {1743, 1743}, {"M", "N"}},
        {"subroutine s\nuse\nend\n", {1333}, {}},
        {"subroutine s\n10 format (a)\nuse m\nend\n", {1130}, {"USE"}},
        {"subroutine s\n10 format (a)\ncontains\nsubroutine t\nuse service_routines\nend subroutine\nend\n", {}, {}},
        {"subroutine s\nuse m + x\nend\n", {1116, 1743}, {}},
        {"subroutine s\nuse m, only: assignment(+)\nend\n", {1125, 1743}, {}},
        {"module M\nuse M\nend\n", {1369}, {"M"}},
        // A module named as the unit using it, its function's result or a dummy argument.
        {"program P\nuse P\nend\n", {1710}, {"P"}},
        {"subroutine S\nuse S\nend\n", {1711}, {"S"}},
        {"program q\ncontains\nsubroutine T\nuse T\nend subroutine\nend\n", {1716}, {"T"}},
        {"integer function F()\nuse F\nF = 1\nend\n", {1709}, {"F"}},
        {"function f() result(R)\nuse R\nR = 1\nend\n", {1709}, {"R"}},
        {"subroutine s(M)\nuse M\nprint *, M\nend\n", {1709}, {"M"}},
        // SAVE and access.
        {"subroutine s\nsave X, X\nend\n", {1775}, {"X"}},
        {"subroutine s\nsave /C/, /C/\nend\n", {1775}, {"C"}},
        {"subroutine s\nsave\nsave x\nend\n", {1446}, {}},
        {"subroutine s\nsave x\nsave\nend\n", {1446}, {}},
        {"subroutine s\nautomatic\nsave\nend\n", {1615}, {}},
        {"subroutine s\nsave x\nstatic y\ncontains\nsubroutine t\nsave\nstatic\nend subroutine\nend\n", {}, {}},
        {"module m\nprivate\npublic\nend\n", {1385}, {}},
        {"module m\npublic X\nprivate X\nend\n", {1761}, {"X"}},
        {"module m\nprivate X\npublic X\nend\n", {1762}, {"X"}},
        {"module m\nprivate operator(+)\nprivate operator(+)\nend\n", {1199}, {"OPERATOR(+)"}},
        {"module m\nprivate assignment(=)\npublic assignment(=)\nend\n", {1199}, {"ASSIGNMENT(=)"}},
        {"subroutine s\nprivate\nend\n", {1364}, {}},
        {"module m\npublic x, y\nprivate z, operator(+), assignment(=), operator(.dot.)\nend\n", {}, {}},
        {"module m\npublic x y\nend\n", {1302}, {}},
        {"module m\npublic x + y\nend\n", {1116}, {}},
        {"subroutine s\nsave x, /c/, y\nstatic a, b\nvolatile d, /e/\nend\n", {}, {}},
    });
}

TEST_F(NamelistTest, Messages) {
    expect_messages({
        // NAMELIST.
        {"subroutine s\nnamelist g/ i\nend\n", {1162}, {}},
        {"subroutine s\nnamelist /g/ i /h\nend\n", {1162}, {}},
        {"subroutine s\nnamelist /g/ /h/ c\nend\n", {1333}, {}},
        {"subroutine s\nnamelist /1/ i /h/ c\nend\n", {1333}, {}},
        {"subroutine s\nnamelist /g/ i, 2\nend\n", {1333}, {}},
        {"subroutine s\nnamelist /g/ i (d)\nend\n", {1116}, {}},
        {"subroutine s\nnamelist /g/ i, j /h/ k\nnamelist /g/ l\nend\n", {}, {}},
    });
}

TEST_F(SpecificationTest, BlankAfterTheKeywordUnderTheStandardCheck) {
    const auto standard = [](driver::OptionBlock& b) { b.f95_standard_level = 4; };
    const struct {
        const char* source;
        std::vector<int> numbers;
    } cases[] = {
        {"subroutine s\nsavex\nend\n", {3137}},
        {"subroutine s\nsave x\nend\n", {}},
        {"subroutine s\nsave :: x\nend\n", {}},
        {"subroutine s\nstaticx\nend\n", {3100, 3137}},
        {"subroutine s\nstop1\nend\n", {3137}},
        {"subroutine s\nprint*, x\nend\n", {}},
        {"subroutine s\nusem\nx = 1\nend\n", {3137, 1743}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        run(c.source, standard);
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(SpecificationTest, CrossReferencesOfTheListedEntities) {
    auto fe1 = run("subroutine s\nsave x, /c/\nstatic y\nend\n", [](driver::OptionBlock& b) { b.xref = 1; });
    ASSERT_TRUE(numbers.empty());
    std::vector<int> usages;
    for (const CrossReference* r = fe1->references.unit_references; r; r = r->next)
        if (r->statement != &fe1->nodes.back()) usages.push_back(r->occurrence * 100 + r->usage);
    // Newest first.
    EXPECT_EQ(usages, (std::vector<int>{102, 219, 201}));
}

TEST_F(SpecificationTest, StorageStatementsWithoutList) {
    auto fe1 = run("subroutine s\nstatic\nautomatic\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1615});
    ASSERT_NE(fe1->scopes.scope, nullptr);
    EXPECT_TRUE(fe1->scopes.scope->flags & kUnitAllStatic);
    EXPECT_FALSE(fe1->scopes.scope->flags & kUnitAllAutomatic);
    fe1 = run("subroutine s\nsave\nend\n");
    EXPECT_TRUE(fe1->scopes.scope->flags & kUnitAllSaved);
}

TEST_F(SpecificationTest, EntityMarks) {
    auto fe1 = run("subroutine s(d)\nstatic x\nautomatic y\nvalue d\ntarget t\npointer p\nsave z\n"
                   "allocatable a\nend\n");
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    const il::Var* x = variable(*fe1, "X");
    const il::Var* y = variable(*fe1, "Y");
    const il::Var* d = variable(*fe1, "D");
    const il::Var* t = variable(*fe1, "T");
    const il::Var* p = variable(*fe1, "P");
    const il::Var* z = variable(*fe1, "Z");
    const il::Var* a = variable(*fe1, "A");
    ASSERT_TRUE(x && y && t && p && z && a);
    EXPECT_EQ(x->storage_class, kStorageStatic);
    EXPECT_TRUE(attributes_of(x)->size_flags & kSizeStatic);
    EXPECT_EQ(y->storage_class, kStorageAuto);
    EXPECT_TRUE(attributes_of(y)->size_flags & kSizeAutomatic);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->flags2 & kVar2Value);
    EXPECT_EQ(d->flags1 & kVar1Intent, kVar1IntentIn);
    EXPECT_TRUE(t->flags1 & kVar1Target);
    EXPECT_TRUE(t->flags & il::var_flag::kTarget);
    EXPECT_TRUE(p->flags2 & kVar2Pointer);
    EXPECT_TRUE(fe1->scopes.scope->flags & kUnitHasPointers);
    EXPECT_TRUE(z->flags3 & kVar3Saved);
    EXPECT_EQ(z->storage_class, kStorageStatic);
    EXPECT_TRUE(a->flags2 & kVar2Allocatable);
}

TEST_F(SpecificationTest, CrayPointerIsAnAddressSizeIntegerAndThePointeeItsTarget) {
    auto fe1 = run("subroutine s\npointer (p, a), (q, b)\nend\n");
    ASSERT_TRUE(numbers.empty());
    const il::Var* p = variable(*fe1, "P");
    const il::Var* a = variable(*fe1, "A");
    const il::Var* b = variable(*fe1, "B");
    ASSERT_TRUE(p && a && b);
    EXPECT_TRUE(attributes_of(p)->size_flags & kSizeCrayPointer);
    EXPECT_EQ(attributes_of(a)->linked, p);
    EXPECT_EQ(a->storage_class, kStorageDummy);
    EXPECT_EQ(attributes_of(b)->linked, variable(*fe1, "Q"));
}

TEST_F(SpecificationTest, VolatileMarksEntitiesAndCommonBlocks) {
    auto fe1 = run("subroutine s\nvolatile x, /blk/, y\nend\n");
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    EXPECT_TRUE(variable(*fe1, "X")->flags & il::var_flag::kVolatile);
    EXPECT_TRUE(variable(*fe1, "Y")->flags & il::var_flag::kVolatile);
    const CommonBlock* blk = fe1->scopes.scope->common_blocks;
    ASSERT_NE(blk, nullptr);
    EXPECT_EQ(std::string(blk->name->text(), blk->name->length), "BLK");
    EXPECT_TRUE(blk->flags & kCommonVolatile);
    EXPECT_EQ(blk->next, nullptr);
}

// The scope's groups in order, each with its objects' names and indexes.
std::vector<std::string> namelist_groups(const Fe1Unit& fe1) {
    std::vector<std::string> out;
    for (auto* g = static_cast<const NamelistGroup*>(fe1.scopes.scope->info->namelist_groups); g; g = g->next) {
        std::string text(g->name->text(), g->name->length);
        for (const NamelistMember* m = g->members; m; m = m->next) {
            text += " " + std::string(m->name->text(), m->name->length) + std::to_string(m->index);
            EXPECT_EQ(m->group, g);
            EXPECT_TRUE(m->item->entity->flags2 & kVar2NamelistMember);
        }
        out.push_back(text);
    }
    return out;
}

TEST_F(NamelistTest, GroupsAreContinuedAndNumberedOn) {
    struct Case {
        const char* source;
        std::vector<std::string> groups;
    };
    const Case cases[] = {
        {"subroutine s\nnamelist /g/ a, b /h/ c\nnamelist /g/ d\nend\n", {"G A1 B2 D3", "H C1"}},
        // An empty group is reported and the next one still made.
        {"subroutine s\nnamelist /g/ /h/ c\nend\n", {"G", "H C1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto fe1 = run(c.source);
        EXPECT_EQ(namelist_groups(*fe1), c.groups);
    }
}

TEST_F(SpecificationTest, SaveMakesASavedCommonBlockBeforeItsCommonStatement) {
    auto fe1 = run("subroutine s\nsave /c/, d\nend\n");
    ASSERT_TRUE(numbers.empty());
    const CommonBlock* c = fe1->scopes.scope->common_blocks;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->flags & kCommonSaved);
    EXPECT_TRUE(variable(*fe1, "D")->flags3 & kVar3Saved);
}

TEST_F(SpecificationTest, BlankCommonWithOneMemberHasItsBlock) {
    for (const char* common : {"common i", "common // i", "common i\ncommon j", "common i, j"}) {
        auto fe1 = run(std::string("subroutine s\n") + common + "\nend\n");
        ASSERT_TRUE(numbers.empty()) << common;
        const CommonBlock* blank = fe1->scopes.scope->common_blocks;
        ASSERT_NE(blank, nullptr) << common;
        EXPECT_EQ(blank->name, nullptr) << common;
        EXPECT_EQ(blank->next, nullptr) << common;
        ASSERT_NE(blank->members, nullptr) << common;
        EXPECT_EQ(blank->members->symbol, variable(*fe1, "I")) << common;
        EXPECT_TRUE(variable(*fe1, "I")->flags3 & kVar3BlankCommon) << common;
    }
}

TEST_F(SpecificationTest, AccessStatementsMarkTheModule) {
    auto fe1 = run("module m\nprivate\npublic x\nprivate y\nend\n");
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    il::Pud* m = fe1->scopes.scope;
    EXPECT_EQ(m->access & (kUnitDefaultPrivate | kUnitDefaultPublic), kUnitDefaultPrivate);
    const il::Var* y = variable(*fe1, "Y");
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->flags2 & kVar2Private);
    EXPECT_EQ(attributes_of(y)->access, kAccessPrivate);
}

const UseRecord* use_records(const Fe1Unit& fe1) {
    const UnitInfo* info = fe1.scopes.scope ? fe1.scopes.scope->info : nullptr;
    return info ? static_cast<const UseRecord*>(info->pending_use) : nullptr;
}

std::string text(const il::Spl* s) { return s ? std::string(s->text(), s->length) : std::string(); }

TEST_F(SpecificationTest, RepeatedUseOfAModuleKeepsOneRecord) {
    auto fe1 = run("subroutine s\nuse m\nuse m, only: x\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1743});
    const UseRecord* r = use_records(*fe1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->next, nullptr);
    EXPECT_EQ(r->full_use, 1);
    EXPECT_EQ(r->full_use_statement, &fe1->nodes[1]);
    ASSERT_NE(r->first_item, nullptr);
    EXPECT_EQ(r->first_item, r->last_item);
    EXPECT_EQ(r->first_item->item_kind, kUseItemName);
    EXPECT_EQ(text(r->first_item->name), "X");
    EXPECT_EQ(r->first_item->statement, &fe1->nodes[2]);
    ASSERT_NE(r->module, nullptr);
    EXPECT_EQ(text(r->module->name), "M");
}

TEST_F(SpecificationTest, FullUseStatementIsTheFirstUseWithoutOnly) {
    auto fe1 = run("subroutine s\nuse m, only: a\nuse m\nuse m, b => c\nend\n");
    const UseRecord* r = use_records(*fe1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->full_use_statement, &fe1->nodes[2]);
    EXPECT_EQ(r->first_statement, &fe1->nodes[1]);
    EXPECT_EQ(r->renames, 1);
    ASSERT_NE(r->first_item, nullptr);
    ASSERT_NE(r->first_item->next, nullptr);
    EXPECT_EQ(text(r->first_item->next->local_name), "B");
    EXPECT_EQ(text(r->first_item->next->name), "C");
}

TEST_F(SpecificationTest, OnlyListGenericSpecifications) {
    auto fe1 = run("subroutine s\nuse m, only: operator(.cross.), assignment(=), operator(+)\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1743});
    const UseRecord* r = use_records(*fe1);
    ASSERT_NE(r, nullptr);
    std::vector<int> kinds;
    for (const UseItem* i = r->first_item; i; i = i->next) kinds.push_back(i->item_kind);
    EXPECT_EQ(kinds, (std::vector<int>{50, 27, 3}));
    EXPECT_EQ(text(r->first_item->name), "CROSS");
    EXPECT_EQ(r->full_use, 0);
}

TEST_F(SpecificationTest, IntrinsicModuleNamesAreFoldedWhenNamesKeepTheirCase) {
    const auto keep_case = [](driver::OptionBlock& b) { b.a_U = 1; };
    auto fe1 = run("subroutine s\nuse service_routines, only: getarg\nend\n", keep_case);
    EXPECT_TRUE(numbers.empty());
    const UseRecord* r = use_records(*fe1);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->first_item, nullptr);
    EXPECT_EQ(text(r->first_item->name), "GETARG");
    EXPECT_EQ(text(r->module->name), "SERVICE_ROUTINES");
    fe1 = run("subroutine s\nuse mymod, only: x\nend\n", keep_case);
    r = use_records(*fe1);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->first_item, nullptr);
    EXPECT_EQ(text(r->first_item->name), "x");
    EXPECT_EQ(text(r->module->name), "mymod");
}

TEST_F(SpecificationTest, EmptyOnlyListMakesNoItem) {
    auto fe1 = run("subroutine s\nuse service_routines, only:\nend\n");
    EXPECT_TRUE(numbers.empty());
    const UseRecord* r = use_records(*fe1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->first_item, nullptr);
    EXPECT_EQ(r->intrinsic, 1);
}

TEST_F(SpecificationTest, AllocateObjectsAndStat) {
    auto fe1 = run("subroutine s\npointer p, q\nallocate (p, q, stat=k)\ndeallocate (q, p)\nend\n");
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    auto a = items(*fe1, code::kAllocate);
    ASSERT_EQ(a.size(), 1u);
    const auto* item = static_cast<const AllocateItem*>(a[0]);
    EXPECT_EQ(item->count, 2);
    ASSERT_NE(item->stat, nullptr);
    ASSERT_NE(item->objects, nullptr);
    EXPECT_EQ(item->objects->kind, kAllocationObjectKind);
    EXPECT_EQ(item->objects->object->operand, variable(*fe1, "P"));
    EXPECT_EQ(item->objects->next->object->operand, variable(*fe1, "Q"));
    auto d = items(*fe1, code::kDeallocate);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(static_cast<const DeallocateItem*>(d[0])->count, 2);
}

TEST_F(SpecificationTest, AllocateComponentObjectKeepsItsChain) {
    auto fe1 = run("subroutine s\ntype t\ninteger, pointer :: a(:)\nend type\ntype u\ntype(t) :: in\nend type\n"
                   "type(u) x\nallocate (x%in%a(m:n))\ndeallocate (x%in%a)\nend\n");
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    auto a = items(*fe1, code::kAllocate);
    ASSERT_EQ(a.size(), 1u);
    const AllocationObject* o = static_cast<const AllocateItem*>(a[0])->objects;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->rank, 1);
    ASSERT_NE(o->bounds[0], nullptr);
    ASSERT_NE(o->bounds[1], nullptr);
    // The chain stays; its last part is the plain component.
    const Dex* d = o->object;
    ASSERT_EQ(d->form, 7);
    EXPECT_EQ(static_cast<const Dex*>(d->operand)->operand, variable(*fe1, "X"));
    while (d->form == 7) d = static_cast<const Dex*>(d->operand)->next;
    EXPECT_EQ(d->form, 0);
    ASSERT_EQ(record_kind(d->operand), il::kind::kVar);
    EXPECT_EQ(std::string(static_cast<const il::Var*>(d->operand)->name.spelling->text(), 1), "A");
    auto dl = items(*fe1, code::kDeallocate);
    ASSERT_EQ(dl.size(), 1u);
    EXPECT_EQ(static_cast<const DeallocateItem*>(dl[0])->count, 1);
    EXPECT_EQ(static_cast<const DeallocateItem*>(dl[0])->objects->rank, 1);
}

TEST_F(SpecificationTest, NullifyItemListsItsPointers) {
    auto fe1 = run("subroutine s\npointer p, q\nnullify (p, q)\nend\n");
    ASSERT_TRUE(numbers.empty());
    auto n = items(*fe1, code::kNullify);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(static_cast<const NullifyItem*>(n[0])->count, 2);
    fe1 = run("subroutine s\nnullify (x)\nend\n");
    EXPECT_TRUE(items(*fe1, code::kNullify).empty());
}

}  // namespace
}  // namespace rzq::scan
