#include "il/il_check.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/variables.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;
using testing::ErrorCapture;

constexpr std::uint8_t kIsdKind = 79, kIpdKind = 78;

MpaUnitOptions optimized(const Pud*) {
    MpaUnitOptions o;
    o.optimization_level = 3;
    return o;
}

// An edge record: the other block in its third word.
void add_edge_record(Record** list, std::uint8_t edge_kind, Oud* other) {
    Record* e = new_perm_record<Record>(edge_kind, sizeof(Record*));
    *reinterpret_cast<Oud**>(tail_of<Record*>(e)) = other;
    e->link = *list;
    *list = e;
}
void add_edge(Oud* from, Oud* to) {
    add_edge_record(&from->successors, kIsdKind, to);
    add_edge_record(&to->predecessors, kIpdKind, from);
}

class IlChecker : public BackendRunTest {
protected:
    void SetUp() override {
        unit_ = Pud{};
        cud_ = Cud{};
        BackendRunTest::SetUp();
        reset_chosen_checkpoint();
        backend_env().option_reader = optimized;
        for (std::uint32_t& m : masks_) m = 0x7ff;
        unit_.kind = kind::kPud;
        unit_.name = make_spelling("sub1");
        unit_.unit_kind = 5;
        cud_.first_unit = &unit_;
        // entry: x = 5; goto exit.  exit: store y; return.
        entry_ = new_oud(nullptr, nullptr);
        entry_->flags |= kOudAlternateEntry;
        exit_ = new_oud(entry_, nullptr);
        unit_.first_block = entry_;
        unit_.last_block = exit_;
        x_ = add_pud_var(&unit_, type_descriptor(type::kI4), "x");
        y_ = add_pud_var(&unit_, type_descriptor(type::kI4), "y");
        Gen* move = new_gen(8, type::kI4, entry_->begin_marker(), x_, make_il_constant(type::kI4, 0, 5));
        jump_ = new_gen(op::kGoto, type::kNone, move, exit_);
        ref_ = make_lgs(kind::kBxd, type::kI4, 0, y_, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        store_ = new_gen(2, type::kI4, exit_->begin_marker(), ref_, x_);
        new_gen(138, type::kNone, store_);
        add_edge(entry_, exit_);
    }
    void TearDown() override {
        backend_env().option_reader = nullptr;
        BackendRunTest::TearDown();
    }
    std::string run(const char* phase = "FFE") {
        ErrorCapture capture;
        backend_env().phase_name = phase;
        CheckRequest request;
        request.masks = masks_;
        check_il(request);
        return capture.text();
    }
    std::string label(const Oud* b) { return "label_" + std::to_string(b->label_id); }

    std::uint32_t masks_[checkpoint::kCount] = {};
    Oud* entry_ = nullptr;
    Oud* exit_ = nullptr;
    Var* x_ = nullptr;
    Var* y_ = nullptr;
    Gen* jump_ = nullptr;
    Gen* store_ = nullptr;
    Lgs* ref_ = nullptr;
};

TEST_F(IlChecker, CleanUnitReportsNothing) {
    EXPECT_EQ(run(), "");
    EXPECT_EQ(run("MPA "), "");
    EXPECT_EQ(chosen_checkpoint(), checkpoint::kMpa);
}

TEST_F(IlChecker, BranchToBlockOutsideTheUnit) {
    Oud* stray = new_oud(nullptr, nullptr);
    jump_->operand(1) = stray;
    std::string out = run();
    std::string expected = label(entry_) + ",goto\\([0-9a-f]{8}\\)," + label(stray) + ": error: 分岐先が存在しません\n";
    EXPECT_TRUE(std::regex_search(out, std::regex(expected))) << out;
    // Nor is it a successor of the block.
    EXPECT_NE(out.find(label(stray) + ": error: IS連鎖上に存在しません\n"), std::string::npos) << out;
}

TEST_F(IlChecker, StorageReferenceInTwoSlotsIsReportedOnce) {
    new_gen(2, type::kI4, store_, ref_, x_);
    std::string out = run();
    std::regex line(label(exit_) + ",store\\(0x[0-9a-f]+\\),bxd\\(0x[0-9a-f]+\\): error: re-use LGS\n");
    auto begin = std::sregex_iterator(out.begin(), out.end(), line);
    EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 1) << out;
    // Storage sharing is an IL-level check.
    masks_[checkpoint::kMpb] = 0x400;
    EXPECT_EQ(run("MPB "), "");
}

TEST_F(IlChecker, ADescriptorNamedByTwoCallsHoldsItsReferencesOnce) {
    // Two calls name one descriptor list whose entry is a storage reference.
    masks_[checkpoint::kFe] = check_bit::kStorageSharing;
    auto list = [](Record* operand) {
        Esd* e = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry));
        e->argument_count = 1;
        e->entries()[0] = {1, {0, 0}, 0, operand};
        return e;
    };
    Lgs* word = make_lgs(kind::kBxd, type::kI4, 0, x_, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Esd* shared = list(word);
    Gen* first = new_gen(96, type::kNone, exit_->begin_marker(), nullptr, nullptr, shared);
    Gen* second = new_gen(96, type::kNone, first, nullptr, nullptr, shared);
    EXPECT_EQ(run(), "");
    // Two lists that hold the same reference share it.
    second->operand(3) = list(word);
    EXPECT_NE(run().find(",callpe("), std::string::npos);
}

TEST_F(IlChecker, DuplicatedCoordinateId) {
    x_->coordinate_id = 7;
    y_->coordinate_id = 7;
    std::string out = run();
    EXPECT_TRUE(std::regex_search(
        out, std::regex("^pud\\([0-9a-f]{8}\\),var\\([0-9a-f]{8}\\),var\\([0-9a-f]{8}\\),coordinate_id\\(7\\): "
                        "error: コーディネート番号が重複しています\n")))
        << out;
    // 0 and -1 are shared by every record without an id.
    x_->coordinate_id = -1;
    y_->coordinate_id = -1;
    EXPECT_EQ(run(), "");
}

TEST_F(IlChecker, BrokenPredecessorEdge) {
    exit_->predecessors = nullptr;
    EXPECT_EQ(run(), label(entry_) + "," + label(exit_) + ": error: IS/IPの対応がとれていません\n");
    // Edges are checked only in an optimized unit.
    unit_.flag_byte |= pud_byte::kNotOptimized;
    EXPECT_EQ(run(), "");
}

TEST_F(IlChecker, ChainFaultsBeginWithTheBlockLabel) {
    const struct {
        const char* what;
        void (*spoil)(Oud* entry, Oud* exit);
        const char* text;
    } rows[] = {
        {"entry flag", [](Oud* e, Oud*) { e->flags &= ~kOudAlternateEntry; },
         ": error: 連鎖の先頭が入口処理単位ではありません\n"},
        {"previous block", [](Oud*, Oud* x) { x->previous = nullptr; }, ": error: OUD連鎖に誤りがあります\n"},
        {"first operation", [](Oud* e, Oud*) { e->begin = nullptr; }, ": error: 先頭言が存在しません\n"},
    };
    for (const auto& row : rows) {
        row.spoil(entry_, exit_);
        std::string out = run();
        Oud* at = std::string(row.what) == "previous block" ? exit_ : entry_;
        EXPECT_NE(out.find(label(at) + row.text), std::string::npos) << row.what << ": " << out;
        TearDown();
        SetUp();
    }
}

TEST_F(IlChecker, OperandKindsAndTypes) {
    // A load into a constant, and an executable operation after the goto.
    Gen* load = new_gen(1, type::kI4, exit_->begin_marker(), make_il_constant(type::kI4, 0, 1), ref_);
    new_gen(8, type::kI4, jump_, x_, y_);
    ref_ = make_lgs(kind::kBxd, type::kI4, 0, y_, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    store_->operand(1) = ref_;
    std::string out = run();
    EXPECT_NE(out.find(label(exit_) + ",load(" ), std::string::npos) << out;
    EXPECT_NE(out.find("): error: invalid operand (1) BO cnt(0x11)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("): error: 分岐言の後に実行言が存在します\n"), std::string::npos) << out;
    (void)load;
}

TEST_F(IlChecker, UndefinedTemporaryAndMissingVariable) {
    Std* t = new_std(type::kI4);
    Var* foreign = new_var(type_descriptor(type::kI4), "z");
    new_gen(8, type::kI4, store_, x_, t);
    new_gen(8, type::kI4, store_, foreign, x_);
    std::string out = run();
    EXPECT_NE(out.find(",std("), std::string::npos) << out;
    EXPECT_NE(out.find("): error: UNDEFINED.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("): error: NO VAR in PUD chain\n"), std::string::npos) << out;
}

TEST_F(IlChecker, AtMachineLevelLaidOutArgumentsReadNoTemporaries) {
    // A temporary that IE has passed by operations of its own and no
    // operation defines any more, named by a descriptor list below a slot
    // and by a storage reference among a call's arguments.
    masks_[checkpoint::kFe] = masks_[checkpoint::kMpb] = check_bit::kTemporaries;
    Std* stale = new_std(type::kI4);
    Esd* list = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry));
    list->argument_count = 1;
    list->entries()[0] = {1, {0, 0}, 0, stale};
    Aad* arguments = new_aad(&unit_);
    auto* item = new_perm_record<Aae>(kind::kAae);
    item->value = make_lgs(kind::kAxd, type::kI4, 0, y_, 0, stale, nullptr, nullptr, nullptr, nullptr);
    arguments->words[0] = item;
    arguments->count = 1;
    struct Case {
        const char* what;
        int opcode, il_opcode;  // machine and IL level
        Record* slot2;
        Record* slot3;
    } cases[] = {
        {"addr of a list's image", 517, 5, make_lgs(kind::kBxd, type::kU4, 0, list, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr},
        {"call with a reference argument", 608, 96, nullptr, arguments},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Std* a = new_std(type::kU4);
        Gen* g = new_gen(k.opcode, type::kU4, exit_->begin_marker(), a, k.slot2, k.slot3);
        a->link = g;
        EXPECT_EQ(run("MPB "), "");
        // At IL level they are read wherever they stand.
        g->opcode = k.il_opcode;
        EXPECT_NE(run().find("): error: UNDEFINED.\n"), std::string::npos);
        unlink_gen(g);
    }
    // A list in the operation's own slot is read at machine level too.
    new_gen(608, type::kNone, exit_->begin_marker(), nullptr, nullptr, list);
    EXPECT_NE(run("MPB ").find(",call("), std::string::npos);
}

TEST_F(IlChecker, APairOfResultsIsDefinedByItsGen) {
    // t and f = x - 1 (a value and its flags), then y = t: nothing undefined.
    Std* t = new_std(type::kI4);
    Std* f = new_std(type::kI4);
    Ctd* pair = new_ctd(type::kI4, t, f);
    Gen* sub = new_gen(10, type::kI4, store_, pair, x_, make_il_constant(type::kI4, 0, 1));
    pair->link = t->link = f->link = sub;
    new_gen(8, type::kI4, sub, y_, t);
    EXPECT_EQ(run(), "");
    // Read before the gen that defines them, the pair's parts are undefined.
    Gen* early = new_gen(8, type::kI4, exit_->begin_marker(), y_, pair);
    std::string out = run();
    EXPECT_NE(out.find(label(exit_) + ",move("), std::string::npos) << out;
    EXPECT_NE(out.find("): error: UNDEFINED.\n"), std::string::npos) << out;
    (void)early;
}

TEST_F(IlChecker, ACombinedResultDefinesItsTemporaries) {
    // t, cc = x - 1 (a result with its condition code); y = t.
    masks_[checkpoint::kFe] = check_bit::kTemporaries;
    Std* t = new_std(type::kI4);
    Prg* cc = new_prg(type::kI4, &unit_);
    Ctd* result = new_ctd(type::kI4, t, cc);
    Gen* sub = new_gen(10, type::kI4, exit_->begin_marker(), result, x_, make_il_constant(type::kI4, 0, 1));
    result->link = sub;
    t->link = sub;
    Gen* use = new_gen(8, type::kI4, sub, y_, t);
    EXPECT_EQ(run(), "");
    // A use before the definition is still one.
    unlink_gen(use);
    insert_gen_after(use, exit_->begin_marker());
    EXPECT_NE(run().find(",move("), std::string::npos);
}

TEST_F(IlChecker, TheShapeVariableOfAVshapeIsOnNoUnitsList) {
    masks_[checkpoint::kFe] = check_bit::kListMembership;
    Var* shape = new_var(type_descriptor(type::kI4), "shape");
    Gen* vshape = new_gen(182, type::kNone, exit_->begin_marker(), shape, nullptr);
    EXPECT_EQ(run(), "");
    // In any other slot it is a variable of no unit.
    vshape->operand(1) = nullptr;
    vshape->operand(2) = shape;
    EXPECT_NE(run().find("vshape(0x"), std::string::npos);
}

TEST_F(IlChecker, APushReadsTheTemporaryInItsFirstSlot) {
    // addr t; push t: the push is not t's definition (machine level).
    masks_[checkpoint::kMpb] = check_bit::kOperands | check_bit::kTemporaries;
    Std* t = new_std(type::kU4);
    Gen* addr = new_gen(517, type::kU4, exit_->begin_marker(), t, nullptr);
    t->link = addr;
    Gen* push = new_gen(697, type::kU4, addr, t);
    EXPECT_EQ(run("MPB ").find("BAD STD"), std::string::npos);
    // A gen that has a result must define its slot-1 temporary.
    push->opcode = 520;
    EXPECT_NE(run("MPB ").find("BAD STD"), std::string::npos);
}

TEST_F(IlChecker, ControlWordMovesHaveNoValueType) {
    // nstcw w; ldcw w (machine level): no value type, as IE makes them.
    masks_[checkpoint::kMpb] = check_bit::kOperands;
    Lgs* word = make_lgs(kind::kBxd, type::kU2, 0, x_, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Gen* save = new_gen(711, type::kNone, exit_->begin_marker(), word);
    Gen* load = new_gen(710, type::kNone, save, word);
    EXPECT_EQ(run("MPB ").find("invalid GEN type"), std::string::npos);
    // Any other operation of machine level without a type is reported.
    load->opcode = 698;
    std::string out = run("MPB ");
    EXPECT_NE(out.find(",pop("), std::string::npos) << out;
    EXPECT_NE(out.find("): error: invalid GEN type\n"), std::string::npos) << out;
}

TEST_F(IlChecker, PhaseNamesSelectTheMask) {
    masks_[checkpoint::kFe] = 0;
    masks_[checkpoint::kMpa] = check_bit::kBlockChain;
    entry_->flags &= ~kOudAlternateEntry;
    EXPECT_EQ(run("FFE"), "");
    EXPECT_NE(run("MPA "), "");
    // "ALO " matches no prefix: the MPA mask stays.
    EXPECT_NE(run("ALO "), "");
    EXPECT_EQ(chosen_checkpoint(), checkpoint::kMpa);
    // "MPA2" is tried before "MPA".
    EXPECT_EQ(run("MPA2"), label(entry_) + ": error: 連鎖の先頭が入口処理単位ではありません\n");
    EXPECT_EQ(chosen_checkpoint(), checkpoint::kMpa2);
    // The trace line comes even with mask 0.
    masks_[checkpoint::kRa] = 0;
    ErrorCapture capture;
    backend_env().phase_name = "RA  ";
    CheckRequest request;
    request.masks = masks_;
    request.trace = true;
    check_il(request);
    EXPECT_EQ(capture.text(), "phase RA  \n");
}

}  // namespace
}  // namespace rzq::il
