#include "opt/dataflow.h"

#include <gtest/gtest.h>

#include <vector>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/opt_test_support.h"
#include "opt/timers.h"

namespace rzq::opt {
namespace {

using il::Oud;
using il::Var;
using testing::OptTest;

class DataflowTest : public OptTest {
protected:
    // Control flow, collection and analysis of the current unit.
    static bool in(il::Record* v, const Var* x) {
        return bv_test(static_cast<Bvd*>(v), x->coordinate_id);
    }
    il::Cnt* one() { return il::make_il_constant(il::type::kI4, 0, 1); }
};

TEST_F(DataflowTest, AnIncrementReferencesBeforeItDefines) {
    Var* x = var("x");
    Oud* b = block();
    gen(b, 9, {x, x, one()});
    analyze();
    ASSERT_GT(x->coordinate_id, 1);
    EXPECT_TRUE(in(b->def, x));
    EXPECT_TRUE(in(b->ref, x));
    EXPECT_FALSE(in(b->dbr, x));
}

TEST_F(DataflowTest, ADefinitionBeforeAUseIsDefinedBeforeReferenced) {
    Var* x = var("x");
    Var* y = var("y");
    Oud* b = block();
    gen(b, 8, {x, one()});
    gen(b, 8, {y, x});
    analyze();
    EXPECT_TRUE(in(b->def, x));
    EXPECT_TRUE(in(b->ref, x));
    EXPECT_TRUE(in(b->dbr, x));
    EXPECT_TRUE(in(b->dbr, y));
    EXPECT_FALSE(in(b->ref, y));
    // Region summaries of the root: the union of the blocks.
    auto* root = static_cast<il::Scr*>(unit_.region_root);
    EXPECT_TRUE(in(root->def, y));
}

// Machine level: push and return read their operand.
// A stride list's first word is its rank, not a record.
TEST_F(DataflowTest, AStrideListOperandIsAnalysedByItsMultipliers) {
    Var* x = var("x");
    Var* m = var("m");
    auto* list = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *list = front::Sfd{};
    list->kind = il::kind::kSfd;
    list->rank = 2;
    list->multipliers[0] = one();
    list->multipliers[1] = m;
    Oud* b = block();
    gen(b, 8, {x, reinterpret_cast<il::Record*>(list)});
    analyze();
    EXPECT_TRUE(in(b->def, x));
    EXPECT_FALSE(in(b->ref, x));
}

TEST_F(DataflowTest, PushAndReturnReferenceTheirOperand) {
    phase_mode() = 1;
    Var* x = var("x");
    Var* y = var("y");
    Oud* b = block();
    gen(b, 697, {x});
    gen(b, 650, {y});
    analyze();
    ASSERT_GT(x->coordinate_id, 1);
    ASSERT_GT(y->coordinate_id, 1);
    for (Var* v : {x, y}) {
        EXPECT_TRUE(in(b->ref, v));
        EXPECT_FALSE(in(b->def, v));
    }
}

// Machine level: the set-on-condition instructions (setltu 564 to setne 573)
// define their result and read their sources.
TEST_F(DataflowTest, SetOnConditionDefinesItsResult) {
    for (int op : {564, 567, 568, 573}) {
        DflowEntry e = dflow_entry(op);
        EXPECT_EQ(e.dflow_class, 1) << op;
        EXPECT_EQ(e.def_mask, 0x02) << op;
        EXPECT_EQ(e.ref_mask, 0x0c) << op;
    }
}

// Machine level: a conditional move keeps its old result when the condition
// fails, so it reads its result; xch writes and reads both operands.
TEST_F(DataflowTest, ConditionalMovesReadTheirResult) {
    for (int op : {731, 736, 744, 746, 750, 752, 761}) {
        DflowEntry e = dflow_entry(op);
        EXPECT_EQ(e.dflow_class, 1) << op;
        EXPECT_EQ(e.def_mask, 0x02) << op;
        EXPECT_EQ(e.ref_mask, 0x0e) << op;
        EXPECT_EQ(e.kill_mask, 0) << op;
    }
    DflowEntry x = dflow_entry(714);
    EXPECT_EQ(x.def_mask, 0x06);
    EXPECT_EQ(x.ref_mask, 0x06);
}

// bct counts down its counter: the counter (operand 1) is read as well as
// defined, so the count set before a loop stays live into it.
TEST_F(DataflowTest, CountBranchReadsItsCounter) {
    for (int op : {174, 605}) {
        DflowEntry e = dflow_entry(op);
        EXPECT_EQ(e.dflow_class, 1) << op;
        EXPECT_EQ(e.def_mask, 0x02) << op;
        EXPECT_NE(e.ref_mask & 0x02, 0) << op;
        EXPECT_EQ(e.kill_mask, 0) << op;
    }
}

// A storage reference's fourth operand (a size) is read with the reference.
TEST_F(DataflowTest, TheSizeOfAStorageReferenceIsReferenced) {
    Var* x = var("x");
    Var* n = var("n");
    Var* p = var("p");
    il::Lgs* l = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, p, 0, nullptr, nullptr, n, nullptr, nullptr);
    l->flags |= il::lgs_flag::kFourthOperand;
    Oud* b = block();
    gen(b, 8, {x, l});
    analyze();
    ASSERT_GT(n->coordinate_id, 1);
    EXPECT_TRUE(in(b->ref, n));
}

// A vshape's first operand names the compile unit's address temporary, on
// no unit's list: untracked, and no definition of the gen, whose block would
// otherwise define "anything" before each array statement.
TEST_F(DataflowTest, AShapeGenReadsItsShapeAndDefinesNothing) {
    il::Pud elsewhere{};
    Var* temporary = il::add_pud_var(&elsewhere, il::type_descriptor(il::type::kI4), "t");
    Var* extent = var("n");
    Oud* b = block();
    gen(b, 182, {temporary, extent});
    analyze();
    EXPECT_EQ(temporary->coordinate_id, -1);
    ASSERT_GT(extent->coordinate_id, 1);
    EXPECT_TRUE(in(b->ref, extent));
    EXPECT_FALSE(static_cast<Bvd*>(b->def)->flags & bvd_flag::kUntracked);
    EXPECT_FALSE(in(b->def, extent));
}

TEST_F(DataflowTest, AVolatileVariableStaysUntracked) {
    Var* v = var("v");
    v->flags |= il::var_flag::kVolatile;
    Oud* b = block();
    gen(b, 8, {v, one()});
    analyze();
    EXPECT_EQ(v->coordinate_id, -1);
    EXPECT_TRUE(static_cast<Bvd*>(b->def)->flags & bvd_flag::kUntracked);
    EXPECT_FALSE(static_cast<Bvd*>(b->dbr)->flags & bvd_flag::kUntracked);
}

// Members of an EQUIVALENCE set share storage the ids do not model: the front
// end's mark leaves them and their elements untracked, like the optimizer's.
TEST_F(DataflowTest, EquivalenceMembersStayUntracked) {
    for (bool front_end_mark : {true, false}) {
        Var* a = var("a");
        if (front_end_mark)
            a->flags2 |= scan::kVar2Equivalenced;
        else
            a->flags |= il::var_flag::kEquivalenceMember;
        EXPECT_TRUE(equivalence_member(a));
        il::Lgs* element = il::make_lgs(il::kind::kAxd, il::type::kI4, 4, a, 0, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
        Oud* b = block();
        gen(b, 8, {element, one()});
        analyze();
        EXPECT_EQ(a->coordinate_id, -1);
        EXPECT_EQ(coordinate_id_of(element), -1);
        EXPECT_TRUE(static_cast<Bvd*>(b->def)->flags & bvd_flag::kUntracked);
    }
    EXPECT_FALSE(equivalence_member(var("plain")));
}

// The arguments of an argument list are read where the call is: a value
// set before a helper call that takes it stays busy up to the call.
TEST_F(DataflowTest, ArgumentListItemsAreReadByTheCall) {
    Var* x = var("x");
    Oud* set = block();
    gen(set, 8, {x, one()});
    Oud* use = block();
    il::Aad* args = il::new_aad(&unit_);
    auto* item = il::new_perm_record<il::Aae>(il::kind::kAae);
    item->value = x;
    item->use = 1;
    item->flags = 0x01;
    args->words[0] = item;
    gen(use, 96, {nullptr, var("f"), args});
    analyze();
    ASSERT_GT(x->coordinate_id, 1);
    EXPECT_TRUE(in(use->ref, x));
    EXPECT_FALSE(in(use->def, x));  // passed by value: not written
    EXPECT_TRUE(in(set->box, x));
}

// A call that passes an internal procedure (the fork-join of a parallel
// region, or an external routine given one as actual argument) reads the
// unit's variables, which the procedure reaches by host association.
TEST_F(DataflowTest, ACallPassingAnInternalProcedureReadsTheUnitsVariables) {
    il::Pud inner{};
    inner.kind = il::kind::kPud;
    inner.nesting_level = 1;
    unit_.nesting_level = 0;
    for (bool pass_inner : {true, false}) {
        unit_.first_block = unit_.last_block = nullptr;
        Var* x = var("x");
        Oud* set = block();
        gen(set, 8, {x, one()});
        Oud* fork = block();
        il::Aad* args = il::new_aad(&unit_);
        auto* item = il::new_perm_record<il::Aae>(il::kind::kAae);
        item->value = pass_inner ? static_cast<il::Record*>(&inner) : var("other");
        item->use = 1;
        args->words[0] = item;
        gen(fork, 96, {nullptr, il::find_or_insert_lbd(3101), args});
        analyze();
        ASSERT_GT(x->coordinate_id, 1);
        EXPECT_EQ(in(fork->ref, x), pass_inner);
        EXPECT_EQ(in(set->box, x), pass_inner);
    }
}

// A COMMON member is storage other units see, whichever mark says so: the
// optimizer's flag, the front end's or the storage class.
TEST_F(DataflowTest, CommonMembersStayUntracked) {
    for (int mark = 0; mark < 3; ++mark) {
        Var* c = var("c");
        if (mark == 0) c->flags |= il::var_flag::kCommon;
        if (mark == 1) c->flags2 |= scan::kVar2CommonMember;
        if (mark == 2) c->storage_class = il::storage_class::kExtrCom;
        EXPECT_TRUE(common_member(c)) << mark;
        gen(block(), 8, {c, one()});
        analyze();
        EXPECT_EQ(c->coordinate_id, -1) << mark;
    }
    EXPECT_FALSE(common_member(var("plain")));
}

TEST_F(DataflowTest, InvalidOperationsEndInAnInternalError) {
    Var* x = var("x");
    Oud* b = block();
    il::Gen* g = gen(b, 52, {x, x, x});  // cand
    current().glgbit_length = 4;
    Bvd* d = new_bvd(4);
    EXPECT_DEATH(MP_dflow_gen(g, d, d, d), "invalid gen code\\(0x34\\).*0x42\\(1\\)");
}

TEST_F(DataflowTest, AStoreThroughAPointerDefinesWhatOutsideCodeSees) {
    Var* a = var("a");
    a->flags |= il::var_flag::kAdref;
    Var* local = var("local");
    il::Lgs* target = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, il::type_descriptor(il::type::kI4), 0,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
    Oud* b = block();
    gen(b, 8, {local, a});
    gen(b, 8, {target, one()});
    analyze();
    EXPECT_TRUE(in(b->def, a));
    EXPECT_TRUE(in(b->dbr, local));
    EXPECT_FALSE(in(b->dbr, a));  // only possibly defined
}

// The probe of a move of a constant answers what the vectors would hold,
// aliases and the untracked flag included; other moves are not probed.
TEST_F(DataflowTest, AConstantMoveIsProbedForTheIdsItsVectorsWouldHold) {
    Var* x = var("x");
    Var* y = var("y");
    Var* z = var("z");
    Oud* b = block();
    il::Gen* constant = gen(b, 8, {x, one()});
    il::Gen* copy = gen(b, 8, {y, z});
    gen(b, 8, {z, y});
    analyze();
    CurrentUnit& u = current();
    Bvd* alias = new_bvd(u.glgbit_length);
    bv_set(alias, y->coordinate_id);
    std::vector<Bvd*> table(64, nullptr);
    table[x->coordinate_id] = alias;
    Bvd** const saved_table = u.aliasbvd_tbl;
    const int saved_count = u.bvale_num;
    u.aliasbvd_tbl = table.data();
    u.bvale_num = 63;
    Bvd* def = new_bvd(u.glgbit_length);
    Bvd* ref = new_bvd(u.glgbit_length);
    MP_dflow_gen(constant, def, ref, nullptr);
    for (const Var* v : {x, y, z}) {
        const int id = v->coordinate_id;
        bool defines = false, untracked = true;
        ASSERT_TRUE(MP_constant_move_defines(constant, &id, 1, &defines, &untracked));
        EXPECT_EQ(defines, bv_test(def, id)) << v->coordinate_id;
        EXPECT_FALSE(untracked);
    }
    EXPECT_TRUE(bv_empty(ref));
    alias->flags |= bvd_flag::kUntracked;
    const int id = z->coordinate_id;
    bool defines = true, untracked = false;
    ASSERT_TRUE(MP_constant_move_defines(constant, &id, 1, &defines, &untracked));
    EXPECT_FALSE(defines);
    EXPECT_TRUE(untracked);
    EXPECT_FALSE(MP_constant_move_defines(copy, &id, 1, &defines, &untracked));
    u.aliasbvd_tbl = saved_table;
    u.bvale_num = saved_count;
}

TEST_F(DataflowTest, AnElementWithAVariableSubscriptIsNeverKilled) {
    Var* array = var("array");
    Var* i = var("i");
    il::Lgs* element = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, array, 0, nullptr, i, nullptr, nullptr,
                                    nullptr);
    Oud* b = block();
    gen(b, 8, {element, one()});
    analyze();
    int id = coordinate_id_of(element);
    ASSERT_GT(id, 1);
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(b->def), id));
    EXPECT_FALSE(bv_test(static_cast<Bvd*>(b->dbr), id));
    EXPECT_TRUE(in(b->ref, i));
}

TEST_F(DataflowTest, ACallOfAUnitUsesItsSummaries) {
    il::Pud callee{};
    callee.kind = il::kind::kPud;
    callee.unit_kind = 5;
    callee.option_block = &options_;
    unit_.link = &callee;
    Var* a = var("a");
    a->flags |= il::var_flag::kExposure;
    Var* b_var = var("b");
    Var* t = var("t", &callee);
    Oud* b = block();
    gen(b, 96, {nullptr, &callee});
    gen(b, 8, {b_var, one()});
    Oud* c = block(&callee);
    gen(c, 8, {a, one()});
    gen(c, 8, {t, a});
    // Both units' regions, then one collection; the callee first.
    current_pud() = &callee;
    rebuild();
    current_pud() = &unit_;
    rebuild();
    MP_dataflow_collect();
    current_pud() = &callee;
    MP_restore_unit_state(&callee);
    MP_dataflow_analyze();
    MP_save_unit_state(&callee);
    current_pud() = &unit_;
    MP_restore_unit_state(&unit_);
    MP_dataflow_analyze();
    EXPECT_TRUE(in(b->def, a));       // the callee defines the exposed variable
    EXPECT_FALSE(in(b->def, t));      // but not its own local, which the caller cannot see
    EXPECT_TRUE(in(b->dbr, b_var));
    EXPECT_FALSE(in(b->dbr, a));      // a call never kills
}

TEST_F(DataflowTest, TheSchedulingPhaseGetsDataFlowOfEveryUnit) {
    Var* x = var("x");
    Oud* b = block();
    gen(b, 8, {x, one()});
    rebuild();
    MP_dataflow_for_gs();
    EXPECT_EQ(phase_mode(), 1);
    EXPECT_TRUE(in(b->dbr, x));
    EXPECT_NE(work_area(), nullptr);
}

TEST_F(DataflowTest, AnInternalUnitTouchesItsHostOnlyThroughItsSummaries) {
    il::Pud inner{};
    inner.kind = il::kind::kPud;
    inner.nesting_level = 1;
    unit_.nesting_level = 0;
    current().glgbit_length = 4;
    unit_.own_vars_bvd = new_bvd(4);
    bv_set(static_cast<Bvd*>(unit_.own_vars_bvd), 5);
    EXPECT_EQ(MP_dflow_gen_internal_call(&unit_, &inner), 1);  // no summaries yet
    il::Scr* root = il::new_scr();
    inner.region_root = root;
    root->def = new_bvd(4);
    root->ref = new_bvd(4);
    bv_set(static_cast<Bvd*>(root->def), 6);
    EXPECT_EQ(MP_dflow_gen_internal_call(&unit_, &inner), 0);
    bv_set(static_cast<Bvd*>(root->ref), 5);
    EXPECT_EQ(MP_dflow_gen_internal_call(&unit_, &inner), 1);
    inner.nesting_level = 0;
    EXPECT_DEATH(MP_dflow_gen_internal_call(&unit_, &inner), "Caller pud was not internal");
}

class WeightTest : public OptTest {
protected:
    Oud* block_at_depth(il::Pud* u, int level) {
        Oud* b = block(u);
        il::Scr* s = il::new_scr();
        s->level = static_cast<std::uint16_t>(level);
        b->region = s;
        return b;
    }
};

TEST_F(WeightTest, ReferencesWeighTwoToTheirLoopDepth) {
    Var* x = var("x");
    Var* y = var("y");
    Var* z = var("z");
    gen(block_at_depth(&unit_, 3), 8, {x, il::make_il_constant(il::type::kI4, 0, 1)});
    gen(block_at_depth(&unit_, 15), 8, {y, il::make_il_constant(il::type::kI4, 0, 1)});
    gen(block_at_depth(&unit_, 0), 8, {z, z});
    gen(block(), 8, {z, z});  // outside every region: not weighed
    MP_weigh_references();
    EXPECT_EQ(x->coordinate_id, 8);
    EXPECT_EQ(y->coordinate_id, 0x7fff);
    EXPECT_EQ(z->coordinate_id, 2);
}

TEST_F(WeightTest, CallSitesWeighTheirCallee) {
    il::Pud callee{};
    callee.kind = il::kind::kPud;
    callee.unit_kind = 5;
    callee.option_block = &options_;
    unit_.link = &callee;
    Var* local = var("local", &callee);
    gen(block_at_depth(&callee, 0), 8, {local, local});
    Oud* loop = block_at_depth(&unit_, 1);
    gen(loop, 96, {nullptr, &callee});
    gen(loop, 96, {nullptr, &callee});
    MP_weigh_references();
    EXPECT_EQ(callee.call_weight, 4);
    EXPECT_EQ(local->coordinate_id, 2 + 4);  // its two references, then the call weight once
}

// A control block: immediate words (setup 3) hold values, not records;
// only the address entries of the chained lists are weighed.
TEST_F(WeightTest, ImmediateWordsOfAChainedListAreNotWeighed) {
    Var* unit_word = var("unit_word");
    Var* item = var("item");
    auto list = [&](int count) {
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * static_cast<std::size_t>(count));
        e->argument_count = static_cast<std::uint16_t>(count);
        e->list_kind = 2;
        for (int i = 0; i < count; ++i) {
            e->entries()[i].kind = 3;
            e->entries()[i].bytes[0] = il::type::kI4;
            e->entries()[i].operand = reinterpret_cast<il::Record*>(std::uintptr_t{0xa209});
        }
        return e;
    };
    il::Esd* head = list(3);
    il::Esd* rest = list(2);
    head->link = rest;
    head->flags = 0x08;
    head->entries()[2].kind = 1;
    head->entries()[2].operand = unit_word;
    rest->entries()[1].kind = 1;
    rest->entries()[1].operand = item;
    gen(block_at_depth(&unit_, 1), 96, {nullptr, nullptr, head});
    MP_weigh_references();
    EXPECT_EQ(unit_word->coordinate_id, 2);
    EXPECT_EQ(item->coordinate_id, 2);
}

class BusyTest : public DataflowTest {
protected:
    il::DummyArgument cells_[4]{};
    void dummy(int i, Var* v) {
        v->storage_class = il::storage_class::kDummy;
        cells_[i].address = v;
        cells_[i].next = unit_.dummies;
        unit_.dummies = &cells_[i];
    }
};

// The loop report: the register values busy where the loop is entered and
// where it is left, and the title line.
TEST_F(BusyTest, LoopReportCountsTheBusyRegisterValues) {
    Var* s = var("s");
    Var* i = var("i");
    Var* f = var("f", nullptr, il::type::kR8);
    dummy(0, s);
    dummy(1, f);
    for (Var* v : {s, i, f}) v->flag_byte |= il::kVarByteFlagRegister;
    Oud* init = block();
    Oud* top = block();
    Oud* after = block();
    gen(init, 8, {i, one()});
    gen(top, 9, {s, s, i});
    gen(top, 9, {f, f, f}, il::type::kR8);
    gen(top, 165, {top, i, i});
    gen(after, 138);
    analyze();
    auto* root = static_cast<il::Scr*>(unit_.region_root);
    il::Scr* loop = root->first_child;
    ASSERT_NE(loop, nullptr);
    ::testing::internal::CaptureStdout();
    dump_scr_tree(&unit_, "MPB busy-information at exit ");
    std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.rfind("\nMPB busy-information at exit    * : inner most \n", 0), 0u) << text;
    char head[64];
    std::snprintf(head, sizeof head, "scr=%.8x loop-id=0001 nest-level=001 line=00000000 *\n",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(loop)));
    std::size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text;
    // s and f are read in the loop before it writes them, and live after it.
    EXPECT_NE(text.find("    integer : entry=001 exit=001 entry&exit=001  local=001 \n"
                        "    float   : entry=001 exit=001 entry&exit=001\n",
                        at),
              std::string::npos)
        << text;
    // The root: no back target, nothing counted; not innermost.
    EXPECT_NE(text.find("nest-level=000 line=00000000 \n    integer : entry=000 exit=000 entry&exit=000  local=000"),
              std::string::npos)
        << text;
}

TEST_F(BusyTest, ADummyAssignedAtTheEndIsBusyAtTheExit) {
    Var* d = var("d");
    Var* v = var("v");
    Var* local = var("local");
    dummy(0, d);
    dummy(1, v);
    v->flags |= il::var_flag::kValue;
    Oud* b = block();
    gen(b, 8, {d, one()});
    gen(b, 8, {v, one()});
    gen(b, 8, {local, one()});
    gen(b, 138);
    analyze();
    EXPECT_TRUE(in(b->box, d));
    EXPECT_FALSE(in(b->box, v));
    EXPECT_FALSE(in(b->box, local));
    auto* root = static_cast<il::Scr*>(unit_.region_root);
    EXPECT_TRUE(in(root->box, d));
    EXPECT_FALSE(in(root->box, v));
    // The solve's marks of the value dummy leave the block's own definition.
    EXPECT_TRUE(in(b->def, v));
}

TEST_F(BusyTest, TheSolvesMarksOfAValueDummyAreRemoved) {
    Var* v = var("v");
    Var* x = var("x");
    dummy(0, v);
    v->flags |= il::var_flag::kValue;
    Oud* b = block();
    gen(b, 8, {x, v});
    analyze();
    EXPECT_FALSE(in(b->def, v));
    EXPECT_FALSE(in(b->dbr, v));
    EXPECT_TRUE(in(b->ref, v));
}

TEST_F(BusyTest, AValueUsedInALoopIsBusyAroundIt) {
    Var* s = var("s");
    Var* i = var("i");
    dummy(0, s);
    Oud* init = block();
    Oud* top = block();
    Oud* after = block();
    gen(init, 8, {i, one()});
    gen(top, 9, {s, s, i});
    gen(top, 165, {top, i, i});
    gen(after, 138);
    analyze();
    EXPECT_TRUE(in(top->box, s));
    EXPECT_TRUE(in(top->box, i));  // read again by the next iteration
    EXPECT_TRUE(in(init->box, i));
    EXPECT_FALSE(in(after->box, i));
    Bvd* entry = new_bvd(current().glgbit_length);
    MP_oud_busy_on_entry(top, entry);
    EXPECT_TRUE(bv_test(entry, i->coordinate_id));
}

// x, set before two nested loops and read in the inner one, stays busy all
// around the outer loop; y, counted in a loop that never reaches a return,
// is busy at that loop's exit, and, read before any definition, flows
// through the pseudo block into the return for the next call.
TEST_F(BusyTest, NestedLoopsAndALoopWithoutAReturnReachTheirFixedPoint) {
    Var* s = var("s");
    Var* i = var("i");
    Var* x = var("x");
    Var* y = var("y");
    dummy(0, s);
    Oud* init = block();
    Oud* outer = block();
    Oud* inner = block();
    Oud* tail = block();
    Oud* after = block();
    Oud* spin = block();
    gen(init, 8, {x, one()});
    gen(init, 165, {spin, i, i});
    gen(outer, 8, {i, one()});
    gen(inner, 9, {s, s, x});
    gen(inner, 165, {inner, i, i});
    gen(tail, 165, {outer, i, i});
    gen(after, 138);
    gen(spin, 9, {y, y, one()});
    gen(spin, il::op::kGoto, {spin});
    analyze();
    for (Oud* b : {init, outer, inner, tail}) EXPECT_TRUE(in(b->box, x));
    EXPECT_FALSE(in(after->box, x));
    for (Oud* b : {init, outer, inner, tail, after}) EXPECT_TRUE(in(b->box, s));
    EXPECT_TRUE(in(spin->box, y));
    EXPECT_TRUE(in(after->box, y));
    EXPECT_FALSE(in(spin->box, x));
    EXPECT_FALSE(in(spin->box, s));
}

TEST_F(BusyTest, AMainProgramHasAnEmptyExitSeed) {
    unit_.unit_kind = 1;
    Var* d = var("d");
    d->storage_class = il::storage_class::kStatic;
    Oud* b = block();
    gen(b, 8, {d, one()});
    analyze();
    EXPECT_FALSE(in(b->box, d));
}

}  // namespace
}  // namespace rzq::opt
