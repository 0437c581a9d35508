// ALLOCATE, DEALLOCATE, NULLIFY and pointer assignment lowered from real
// sources: the run-time calls, their object-list blocks and the shape
// words stored into the descriptors.
#include <set>
#include <string>
#include <vector>

#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/control_flow.h"
#include "lower/runtime_temporaries.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

namespace rs = rzv::storage;

class AllocationLoweringTest : public SourceLoweringFixture {
protected:
    static std::vector<il::Gen*> runtime_calls(const std::vector<il::Gen*>& ops) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kLbd) out.push_back(g);
        return out;
    }
    static int routine_of(il::Gen* call) { return static_cast<int>(static_cast<il::Lbd*>(call->operand(2))->key); }
    static il::Esd* block_of(il::Gen* call) { return static_cast<il::Esd*>(call->operand(3)); }
    static std::uint64_t immediate(const il::EsdEntry& e) {
        EXPECT_EQ(e.kind, 3);
        return reinterpret_cast<std::uintptr_t>(e.operand);
    }
    static il::Esd* nested(const il::EsdEntry& e) {
        EXPECT_EQ(e.kind, 1);
        EXPECT_EQ(e.operand->kind, il::kind::kEsd);
        return static_cast<il::Esd*>(e.operand);
    }
    // The constant stored into the descriptor word, or -999 when none or not constant.
    static std::int64_t stored_constant(const std::vector<il::Gen*>& ops, il::Var* descriptor, std::uint32_t word) {
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kStore || !g->operand(1) || !il::is_lgs_kind(g->operand(1)->kind)) continue;
            auto* l = static_cast<il::Lgs*>(g->operand(1));
            if (l->base() != descriptor || l->displacement != static_cast<std::int32_t>(4 * word)) continue;
            Record* v = g->operand(2);
            return v && v->kind == il::kind::kCnt ? front::integer_value(static_cast<il::Cnt*>(v)) : -999;
        }
        return -999;
    }
};

TEST_F(AllocationLoweringTest, OneCallServesEveryObjectOfTheStatement) {
    std::vector<il::Gen*> ops =
        lowered_body("integer, allocatable, save :: a(:), b(:,:)\ninteger n, st", "allocate (a(10), b(0:n, 3), stat=st)");
    std::vector<il::Gen*> calls = runtime_calls(ops);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(routine_of(calls[0]), kRoutineXalc);
    il::Esd* b = block_of(calls[0]);
    // The head's four bytes are packed into one word: kind, 0, form, position.
    ASSERT_EQ(b->argument_count, 7);
    EXPECT_EQ(immediate(b->entries()[0]), rs::kind_allocate | std::uint64_t{rs::form_list} << 16);
    EXPECT_EQ(immediate(b->entries()[2]), 2u);
    EXPECT_EQ(b->entries()[3].kind, 1);  // the STAT= stand-in
    il::Esd* descriptors = nested(b->entries()[4]);
    il::Esd* kinds = nested(b->entries()[5]);
    il::Esd* names = nested(b->entries()[6]);
    ASSERT_EQ(descriptors->argument_count, 2);
    EXPECT_EQ(descriptors->entries()[0].operand, named("A")->companion);
    EXPECT_EQ(descriptors->entries()[1].operand, named("B")->companion);
    EXPECT_EQ(immediate(kinds->entries()[0]), static_cast<std::uint64_t>(rs::object_allocatable));
    // The name records as the source spells them: {length, flag, text}.
    auto* name = static_cast<il::Cnt*>(names->entries()[1].operand);
    ASSERT_EQ(name->kind, il::kind::kCnt);
    ASSERT_EQ(name->char_length(), 3u);
    EXPECT_EQ(std::string(name->char_text(), 3), std::string("\x01\x00" "b", 3));
    // A's shape is constant: bounds 1:10, multiplier 4, 40 bytes, 10 elements.
    il::Var* a = named("A")->companion;
    EXPECT_EQ(stored_constant(ops, a, rs::dimension_word(0, rs::dimension_lower)), 1);
    EXPECT_EQ(stored_constant(ops, a, rs::dimension_word(0, rs::dimension_upper)), 10);
    EXPECT_EQ(stored_constant(ops, a, rs::dimension_word(0, rs::dimension_multiplier)), 4);
    EXPECT_EQ(stored_constant(ops, a, rs::dimension_word(0, rs::dimension_extent)), 10);
    EXPECT_EQ(stored_constant(ops, a, rs::word_byte_size), 40);
    EXPECT_EQ(stored_constant(ops, a, rs::word_element_count), 10);
}

TEST_F(AllocationLoweringTest, EmptyExtentsAreStoredAsZero) {
    struct Row {
        const char* statement;
        std::int64_t extent;  // -999: computed at run time
        int maxes;
    };
    const Row rows[] = {
        {"allocate (c(-5))", 0, 0},
        {"allocate (c(3:1))", 0, 0},
        {"allocate (c(n))", -999, 1},
        {"allocate (c(n:2))", -999, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_body("integer, allocatable, save :: c(:)\ninteger n", row.statement);
        il::Var* c = named("C")->companion;
        EXPECT_EQ(stored_constant(ops, c, rs::dimension_word(0, rs::dimension_extent)), row.extent);
        int maxes = 0;
        for (il::Gen* g : ops) maxes += g->opcode == opc::kMax;
        EXPECT_EQ(maxes, row.maxes);
    }
}

TEST_F(AllocationLoweringTest, DeallocateCallsOnceAndNullifyOnlyClearsTheBase) {
    std::vector<il::Gen*> ops =
        lowered_body("real, allocatable :: x(:)\ninteger, pointer :: ps, q(:)", "deallocate (x, ps)\nnullify (q)");
    std::vector<il::Gen*> calls = runtime_calls(ops);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(routine_of(calls[0]), kRoutineXdal);
    il::Esd* b = block_of(calls[0]);
    EXPECT_EQ(immediate(b->entries()[0]), rs::kind_deallocate | std::uint64_t{rs::form_list} << 16);
    il::Esd* kinds = nested(b->entries()[5]);
    EXPECT_EQ(immediate(kinds->entries()[0]), static_cast<std::uint64_t>(rs::object_allocatable));
    EXPECT_EQ(immediate(kinds->entries()[1]), static_cast<std::uint64_t>(rs::object_pointer));
    EXPECT_EQ(stored_constant(ops, named("Q")->companion, rs::word_base), 0);
}

TEST_F(AllocationLoweringTest, PointerAndAllocatableEntitiesHaveDescriptorsOfTheirRank) {
    lowered_body("real, allocatable :: x(:,:)\ninteger, pointer :: ps, q(:)\ninteger r", "r = 1");
    struct Row {
        const char* name;
        std::uint32_t rank;
    };
    for (const Row& row : {Row{"X", 2}, Row{"PS", 0}, Row{"Q", 1}}) {
        SCOPED_TRACE(row.name);
        il::Var* d = entity_descriptor(named(row.name));
        ASSERT_NE(d, nullptr);
        EXPECT_NE(front::word_record_component(d, static_cast<int>(rs::descriptor_words(row.rank))), nullptr);
        EXPECT_EQ(front::word_record_component(d, static_cast<int>(rs::descriptor_words(row.rank)) + 1), nullptr);
    }
    EXPECT_EQ(entity_descriptor(named("R")), nullptr);
}

// A stack local's descriptor: every word of an ALLOCATABLE's is zero at
// entry (its size and bounds as a static one's), a POINTER's base only.
TEST_F(AllocationLoweringTest, StackAllocatableDescriptorsStartAllZero) {
    std::vector<il::Gen*> ops = lowered_source(
        "recursive subroutine s\nreal, allocatable :: x(:,:)\ninteger, pointer :: q(:)\nprint *, 1\nend\n");
    il::Var* x = named("X")->companion;
    for (std::uint32_t w = 0; w < rs::descriptor_words(2); ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(stored_constant(ops, x, w), 0);
    }
    il::Var* q = named("Q")->companion;
    EXPECT_EQ(stored_constant(ops, q, rs::word_base), 0);
    EXPECT_EQ(stored_constant(ops, q, rs::word_byte_size), -999);
}

TEST_F(AllocationLoweringTest, AutomaticObjectsComeAndGoWithTheCall) {
    std::vector<il::Gen*> ops = lowered_source(
        "subroutine s(n)\ninteger n\nreal a(n)\ncharacter(len=n) c\na(1) = 1\nc = 'x'\nend\n");
    std::vector<int> routines;
    for (il::Gen* g : runtime_calls(ops)) routines.push_back(routine_of(g));
    // One request block for both objects at entry, one release at exit.
    ASSERT_EQ(routines, (std::vector<int>{kRoutineAdt, kRoutineAlternateRelease}));
    il::Esd* b = block_of(runtime_calls(ops)[0]);
    ASSERT_EQ(b->argument_count, 6);
    EXPECT_EQ(immediate(b->entries()[2]), 2u);
    const std::set<Record*> requested = {b->entries()[4].operand, b->entries()[5].operand};
    EXPECT_EQ(requested, (std::set<Record*>{named("A")->companion, named("C")->companion}));
}


// The operation that sets the variable, or null.
il::Gen* setter_of(const std::vector<il::Gen*>& ops, const il::Var* v) {
    for (il::Gen* g : ops)
        if (g->operand(1) == v) return g;
    return nullptr;
}

TEST_F(AllocationLoweringTest, AutomaticLengthsMayReferenceFunctions) {
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(c)\ncharacter(len=*) c\ncharacter(len=len(c)+1) t\nt = c\nend\n");
    std::vector<il::Gen*> calls = runtime_calls(ops);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(routine_of(calls[0]), kRoutineAdt);
    // T's length: MAX(LEN(C) + 1, 0) into T's length temporary.
    int maxes = 0;
    for (il::Gen* g : ops) maxes += g->opcode == opc::kMax;
    EXPECT_GE(maxes, 1);
}

// A function reference inside parentheses of a length or bound: the
// analysed expression is lowered at entry as a whole.
TEST_F(AllocationLoweringTest, ReferencesInsideParenthesesOfSizesAreEvaluatedAtEntry) {
    for (const char* declaration : {"character(len=(len(c)+1)*2) t", "real w((len(c)+1)*2)", "integer m(3*(len(c)-1))",
                                    "integer m((len(c)))"}) {
        SCOPED_TRACE(declaration);
        std::vector<il::Gen*> ops =
            lowered_source(std::string("subroutine s(c)\ncharacter(len=*) c\n") + declaration + "\nend\n");
        std::vector<il::Gen*> calls = runtime_calls(ops);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(routine_of(calls[0]), kRoutineAdt);
        // The size is computed: no constant byte size is stored.
        const il::Var* object = named(declaration[0] == 'c' ? "T" : declaration[0] == 'r' ? "W" : "M");
        ASSERT_NE(object->companion, nullptr);
        EXPECT_EQ(stored_constant(ops, object->companion, rs::word_byte_size), -999);
    }
}

TEST_F(AllocationLoweringTest, ReductionsOfPointerAndAllocatableArraysReadTheirDescriptors) {
    for (const char* declaration : {"integer, allocatable :: a(:)", "integer, pointer :: a(:)"}) {
        SCOPED_TRACE(declaration);
        std::vector<il::Gen*> ops = lowered_body(std::string(declaration) + "\ninteger k", "k = sum(a)");
        il::Var* descriptor = entity_descriptor(named("A"));
        std::set<std::int32_t> words;
        for (il::Gen* g : ops) {
            Record* r = g->operand(2);
            if (g->opcode == opc::kLoad && r && il::is_lgs_kind(r->kind) && static_cast<il::Lgs*>(r)->base() == descriptor)
                words.insert(static_cast<il::Lgs*>(r)->displacement);
        }
        // The base address, the multiplier and the extent.
        const std::set<std::int32_t> expected = {
            4 * static_cast<std::int32_t>(rs::word_base),
            4 * static_cast<std::int32_t>(rs::dimension_word(0, rs::dimension_multiplier)),
            4 * static_cast<std::int32_t>(rs::dimension_word(0, rs::dimension_extent))};
        EXPECT_EQ(words, expected);
    }
}

TEST_F(AllocationLoweringTest, BoundsInquiriesOfAllocatableArraysReadTheirDescriptors) {
    // Each dimension's lower bound and extent are the descriptor's.
    const std::set<std::uint32_t> expected = {
        rs::dimension_word(0, rs::dimension_lower), rs::dimension_word(0, rs::dimension_extent),
        rs::dimension_word(1, rs::dimension_lower), rs::dimension_word(1, rs::dimension_extent)};
    for (const char* statement : {"k = size(a)", "k = size(a, 2)", "k = lbound(a, 1)", "k = ubound(a, k)"}) {
        SCOPED_TRACE(statement);
        std::vector<il::Gen*> ops = lowered_body("integer, allocatable :: a(:,:)\ninteger k", statement);
        il::Var* descriptor = entity_descriptor(named("A"));
        std::set<std::uint32_t> words;
        for (il::Gen* g : ops) {
            Record* r = g->operand(2);
            if (g->opcode == opc::kLoad && r && il::is_lgs_kind(r->kind) && static_cast<il::Lgs*>(r)->base() == descriptor)
                words.insert(static_cast<std::uint32_t>(static_cast<il::Lgs*>(r)->displacement / 4));
        }
        EXPECT_EQ(words, expected);
    }
}

// SIZE, LBOUND, UBOUND and SUM of a POINTER or ALLOCATABLE array
// component read the words of the component's descriptor in its structure.
TEST_F(AllocationLoweringTest, InquiriesAndReductionsOfArrayComponentsReadTheirDescriptors) {
    const std::string declarations =
        "type box\ninteger, allocatable :: m(:,:)\ninteger, pointer :: v(:)\nend type\ntype(box) b\ninteger k";
    const std::set<std::uint32_t> bounds = {
        rs::dimension_word(0, rs::dimension_lower), rs::dimension_word(0, rs::dimension_extent),
        rs::dimension_word(1, rs::dimension_lower), rs::dimension_word(1, rs::dimension_extent)};
    const std::set<std::uint32_t> reduction = {rs::word_element_count, rs::dimension_word(0, rs::dimension_multiplier),
                                               rs::dimension_word(0, rs::dimension_extent)};
    struct Row {
        const char* statement;
        const std::set<std::uint32_t>* words;
    };
    for (const Row& row : {Row{"k = size(b%m)", &bounds}, Row{"k = lbound(b%m, 1)", &bounds},
                           Row{"k = ubound(b%m, k)", &bounds}, Row{"k = sum(b%v)", &reduction}}) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_body(declarations, row.statement);
        std::set<std::uint32_t> words;
        for (il::Gen* g : ops) {
            Record* r = g->operand(2);
            if (g->opcode != opc::kLoad || !r || !il::is_lgs_kind(r->kind)) continue;
            auto* base = static_cast<il::Lgs*>(r)->base();
            if (base && base->kind == il::kind::kVar && is_descriptor_view(static_cast<il::Var*>(base)))
                words.insert(static_cast<std::uint32_t>(static_cast<il::Lgs*>(r)->displacement / 4));
        }
        EXPECT_EQ(words, *row.words);
    }
}

TEST_F(AllocationLoweringTest, ComponentObjectsUseTheDescriptorInTheirStructure) {
    constexpr int kAddr = 5;
    const char* declarations =
        "type node\ninteger v\ntype(node), pointer :: next\nend type\ntype(node), pointer :: h\ninteger, pointer :: q";
    struct Row {
        const char* statement;
        int routine;  // 0: no call
    };
    const Row rows[] = {
        {"allocate (h%next)", kRoutineXalc},
        {"deallocate (h%next)", kRoutineXdal},
        {"nullify (h%next)", 0},
        {"h%next => h", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_body(declarations, row.statement);
        // The component's descriptor is reached through its address, taken once.
        il::Gen* address = nullptr;
        for (il::Gen* g : ops)
            if (g->opcode == kAddr) address = g;
        ASSERT_NE(address, nullptr);
        auto* slot = static_cast<il::Var*>(address->operand(1));
        std::vector<il::Gen*> calls = runtime_calls(ops);
        ASSERT_EQ(calls.size(), row.routine ? 1u : 0u);
        if (row.routine) {
            // The run time is given the descriptor's address.
            EXPECT_EQ(routine_of(calls[0]), row.routine);
            Record* descriptor = nested(block_of(calls[0])->entries()[4])->entries()[0].operand;
            ASSERT_TRUE(il::is_lgs_kind(descriptor->kind));
            EXPECT_EQ(static_cast<il::Lgs*>(descriptor)->second, slot);
            continue;
        }
        // The base word is stored through it.
        int through = 0;
        for (il::Gen* g : ops) {
            Record* r = g->operand(1);
            through += g->opcode == opc::kStore && r && il::is_lgs_kind(r->kind) &&
                       static_cast<il::Lgs*>(r)->second == slot && static_cast<il::Lgs*>(r)->displacement == 0;
        }
        EXPECT_EQ(through, 1);
    }
}

TEST_F(AllocationLoweringTest, PointerAndAllocatableDummiesAreTheCallersDescriptors) {
    constexpr int kGetdaa = 113;
    for (const char* declaration : {"integer, pointer :: p(:)", "real, allocatable :: p(:)", "integer, pointer :: p"}) {
        SCOPED_TRACE(declaration);
        std::string body = std::string(declaration).find("(:)") != std::string::npos ? "p(2) = 1" : "p = 1";
        std::vector<il::Gen*> ops = lowered_source("subroutine s(p, k)\ninteger k\n" + std::string(declaration) +
                                                   "\n" + body + "\nentry e(p)\nend\n");
        il::Var* p = named("P");
        il::Var* descriptor = entity_descriptor(p);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_TRUE(is_descriptor_view(descriptor));
        // Each entry's prologue binds the slot to the caller's descriptor.
        int bound = 0;
        for (il::Gen* g : ops) bound += g->opcode == kGetdaa && g->operand(1) == dummy_address_slot(p);
        EXPECT_EQ(bound, 2);
        EXPECT_EQ(descriptor->companion, dummy_address_slot(p));
    }
}

TEST_F(AllocationLoweringTest, ActualsOfPointerAndAllocatableDummiesPassTheirDescriptors) {
    std::vector<il::Gen*> ops = lowered_source(
        "subroutine t\ninterface\nsubroutine s(p, a)\ninteger, pointer :: p(:)\nreal, allocatable :: a(:)\n"
        "end subroutine\nend interface\ninteger, pointer :: q(:)\nreal, allocatable :: b(:)\ncall s(q, b)\nend\n");
    il::Aad* list = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kAad)
            list = static_cast<il::Aad*>(g->operand(3));
    ASSERT_NE(list, nullptr);
    auto* first = static_cast<il::Aae*>(list->words[0]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->link, nullptr);
    EXPECT_EQ(first->value, entity_descriptor(named("Q")));
    EXPECT_EQ(static_cast<il::Aae*>(first->link)->value, entity_descriptor(named("B")));
}

TEST_F(AllocationLoweringTest, DefaultInitialisedObjectsTakeTheImageOfTheirType) {
    const std::string type = "type t\ninteger :: i = 5\nend type\n";
    struct Row {
        std::string declarations, statements;
        int copies, loops, skips;  // CMOVEs, BCT loops, BNE tests of the status
    };
    const Row rows[] = {
        {"type(t), pointer :: pt", "allocate (pt)", 1, 0, 0},
        {"type(t), pointer :: pt\ninteger st", "allocate (pt, stat=st)", 1, 0, 1},
        {"type(t), allocatable :: a(:)", "allocate (a(4))", 1, 1, 0},
    };
    with_data_statements = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statements);
        std::vector<il::Gen*> ops = lowered_body(type + row.declarations, row.statements);
        int copies = 0, loops = 0, skips = 0;
        bool called = false;
        for (il::Gen* g : ops) {
            called = called || g->opcode == opc::kCallpe;
            copies += called && g->opcode == opc::kCmove;
            loops += g->opcode == ctl_opc::kBct;
            skips += called && g->opcode == ctl_opc::kBne;
        }
        EXPECT_EQ(copies, row.copies);
        EXPECT_EQ(loops, row.loops);
        EXPECT_EQ(skips, row.skips);
    }
}

TEST_F(AllocationLoweringTest, LocalArraysOfDefaultInitialisedTypesCopyEachElement) {
    with_data_statements = true;
    std::vector<il::Gen*> ops = lowered_source(
        "subroutine s\ntype t\ninteger :: i = 5\nreal :: x = 2.5\nend type\ntype(t) :: v(3, 2), w\nv(1,1)%i = w%i\nend\n");
    int copies = 0;
    il::Gen* loop = nullptr;
    for (il::Gen* g : ops) {
        copies += g->opcode == opc::kCmove;
        if (g->opcode == ctl_opc::kBct) loop = g;
    }
    EXPECT_EQ(copies, 2);  // one in V's loop, one for W
    ASSERT_NE(loop, nullptr);
    // The loop counts V's six elements.
    il::Gen* count = setter_of(ops, static_cast<il::Var*>(loop->operand(1)));
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->operand(2)->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(count->operand(2))), 6);
}

// An automatic array of a default-initialised type: its descriptor gets
// the element count beside the byte size at entry, after the storage
// request the image is copied into each element, counted from that word.
TEST_F(AllocationLoweringTest, AutomaticArraysOfDefaultInitialisedTypesCopyEachElement) {
    with_data_statements = true;
    std::vector<il::Gen*> ops = lowered_source(
        "subroutine s(n)\ninteger n\ntype t\ninteger :: i = 5\nreal :: x = 2.5\nend type\ntype(t) :: v(n, 2)\n"
        "v(1,1)%i = 0\nend\n");
    il::Var* descriptor = named("V")->companion;
    ASSERT_NE(descriptor, nullptr);
    bool size_stored = false, count_stored = false, requested = false;
    int copies = 0, loops = 0;
    for (il::Gen* g : ops) {
        if (g->opcode == opc::kStore && g->operand(1) && il::is_lgs_kind(g->operand(1)->kind)) {
            auto* l = static_cast<il::Lgs*>(g->operand(1));
            if (l->base() == descriptor && l->displacement == static_cast<std::int32_t>(4 * rs::word_byte_size))
                size_stored = true;
            if (l->base() == descriptor && l->displacement == static_cast<std::int32_t>(4 * rs::word_element_count))
                count_stored = true;
        }
        if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kLbd &&
            routine_of(g) == kRoutineAdt) {
            EXPECT_TRUE(size_stored && count_stored);
            requested = true;
        }
        if (g->opcode == opc::kCmove) {
            EXPECT_TRUE(requested);
            ++copies;
        }
        loops += g->opcode == ctl_opc::kBct;
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(loops, 1);
}

// A POINTER or ALLOCATABLE array result as an array value in elementwise
// expressions: its elements are loaded with the strides the
// callee stored (a VLOAD), never taken as one scalar for every element (a
// VMOVE).
TEST_F(AllocationLoweringTest, ArrayResultsThroughDescriptorsAreReadElementwise) {
    constexpr int kVmove = 264;
    for (const char* attribute : {"pointer", "allocatable"}) {
        SCOPED_TRACE(attribute);
        std::vector<il::Gen*> ops = lowered_source(
            std::string("program p\ninteger v(3)\nv = f(3) + 1\nv = 2 * f(3)\ncontains\nfunction f(n) result(r)\n"
                        "integer n\ninteger, ") +
            attribute + " :: r(:)\nallocate(r(n))\nr(1) = n\nend function\nend\n");
        int loads = 0, moves = 0, calls = 0;
        for (il::Gen* g : ops) {
            loads += g->opcode == opc::kLoad + 256;
            moves += g->opcode == kVmove;
            calls += g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud;
        }
        EXPECT_EQ(calls, 2);
        EXPECT_GE(loads, 1);
        EXPECT_EQ(moves, 0);
    }
}

// The calls of the unit's contained procedures, in order.
std::vector<il::Gen*> user_calls(const std::vector<il::Gen*>& ops) {
    std::vector<il::Gen*> out;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud) out.push_back(g);
    return out;
}

TEST_F(AllocationLoweringTest, ResultLengthsOfTheDummiesAreComputedFromTheActuals) {
    const std::string callee =
        "contains\nfunction pad(n)\ninteger n\ncharacter(len=n) pad\npad = 'x'\nend function\nend\n";
    struct Row {
        const char* statement;
        bool computed;  // a MAX of the length and an allocated buffer; else a constant length
    };
    for (const Row& row : {Row{"s = pad(k)", true}, Row{"s = pad(k + 1)", true}, Row{"s = pad(3)", false}}) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops =
            lowered_source(std::string("program p\ncharacter(len=8) s\ninteger k\n") + row.statement + "\n" + callee);
        int maxes = 0, allocations = 0;
        for (il::Gen* g : ops) maxes += g->opcode == opc::kMax;
        for (il::Gen* g : runtime_calls(ops)) allocations += routine_of(g) == kRoutineXalc;
        EXPECT_EQ(maxes, row.computed ? 1 : 0);
        EXPECT_EQ(allocations, row.computed ? 1 : 0);
        std::vector<il::Gen*> calls = user_calls(ops);
        ASSERT_EQ(calls.size(), 1u);
        // The buffer, its length by value, then N.
        auto* arguments = static_cast<il::Aad*>(calls[0]->operand(3));
        ASSERT_EQ(arguments->count, 3);
        auto* length = static_cast<il::Aae*>(arguments->words[0]->link);
        EXPECT_EQ(length->position, 2);
        if (!row.computed) {
            ASSERT_EQ(length->value->kind, il::kind::kCnt);
            EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->value)), 3);
        }
    }
}

TEST_F(AllocationLoweringTest, AllocatableComponentsAreReleasedCopiedAndNullified) {
    const char* declarations = "type bag\nreal, allocatable :: v(:)\nend type\ntype(bag) :: a, b\ntype(bag), pointer :: q";
    struct Row {
        const char* statement;
        std::vector<int> routines;
    };
    const Row rows[] = {
        // The target's storage goes, the source's is copied into new storage of the target.
        {"b = a", {kRoutineXdal, kRoutineXalc}},
        // The object's component goes before the object.
        {"deallocate (q)", {kRoutineXdal, kRoutineXdal}},
        {"allocate (q)", {kRoutineXalc}},
        {"allocate (a%v(3))", {kRoutineXalc}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_body(declarations, row.statement);
        std::vector<int> routines;
        for (il::Gen* g : runtime_calls(ops)) routines.push_back(routine_of(g));
        EXPECT_EQ(routines, row.routines);
    }
    // After ALLOCATE of Q its component's base word (at the component's offset) is cleared.
    std::vector<il::Gen*> ops = lowered_body(declarations, "allocate (q)");
    bool cleared = false;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kStore && g->operand(2) && g->operand(2)->kind == il::kind::kCnt &&
            front::integer_value(static_cast<il::Cnt*>(g->operand(2))) == 0 && il::is_lgs_kind(g->operand(1)->kind) &&
            static_cast<il::Lgs*>(g->operand(1))->base() != named("Q")->companion)
            cleared = true;
    EXPECT_TRUE(cleared);
}

// A value of a type with allocatable components given to a procedure (a
// parenthesised variable, a function result): the temporary's components
// are its own (copied into new storage) and go after the call; 0 stands
// for the user procedure's call.
TEST_F(AllocationLoweringTest, StructureValueTemporariesReleaseTheirComponentsAfterTheCall) {
    const std::string type = "type bag\nreal, allocatable :: v(:)\nend type\n";
    struct Row {
        const char* source;
        std::vector<int> calls;
    };
    const Row rows[] = {
        {"program p\n%stype(bag) :: a\ncall show((a))\nend\n", {kRoutineXalc, 0, kRoutineXdal}},
        {"subroutine s(a)\n%stype(bag) :: a, f\ncall show(f(a))\nend\n", {0, 0, kRoutineXdal}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        std::string source = row.source;
        source.replace(source.find("%s"), 2, type);
        std::vector<int> calls;
        for (il::Gen* g : lowered_source(source)) {
            if (g->opcode != opc::kCallpe || !g->operand(2)) continue;
            if (g->operand(2)->kind == il::kind::kLbd) calls.push_back(routine_of(g));
            else if (g->operand(2)->kind == il::kind::kErd) calls.push_back(0);
        }
        // The program's start call comes first; the unit's exit follows.
        if (!calls.empty() && calls.front() != kRoutineXalc && calls.front() != 0) calls.erase(calls.begin());
        ASSERT_GE(calls.size(), row.calls.size());
        calls.resize(row.calls.size());
        EXPECT_EQ(calls, row.calls);
    }
}

// An array constructor of such a type: its storage, then each item's
// component for its element (a variable's copied, a structure
// constructor's its own), the assignment's release and copies, and after
// the statement the release of what the constructor's elements own (a
// structure constructor's temporary, left with none, releases nothing).
TEST_F(AllocationLoweringTest, ArrayConstructorElementsOwnTheirComponents) {
    const char* declarations = "type bag\nreal, allocatable :: v(:)\nend type\ntype(bag) :: a, c(2)\nreal :: w(3)";
    struct Row {
        const char* statement;
        std::vector<int> routines;
    };
    const int alc = kRoutineXalc, dal = kRoutineXdal;
    const Row rows[] = {
        {"c = (/ a, a /)", {alc, alc, alc, dal, alc, dal, dal}},
        {"c = (/ bag(w), a /)", {alc, alc, alc, dal, alc, dal, dal, dal}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<int> routines;
        for (il::Gen* g : runtime_calls(lowered_body(declarations, row.statement))) routines.push_back(routine_of(g));
        EXPECT_EQ(routines, row.routines);
    }
}

TEST_F(AllocationLoweringTest, LocalsWithAllocatableComponentsStartEmptyAndReleaseAtExit) {
    std::vector<il::Gen*> ops = lowered_source(
        "subroutine s(n)\ninteger n\ntype bag\nreal, allocatable :: v(:)\nend type\ntype(bag) :: t\nallocate(t%v(n))\nend\n");
    std::vector<int> routines;
    for (il::Gen* g : runtime_calls(ops)) routines.push_back(routine_of(g));
    EXPECT_EQ(routines, (std::vector<int>{kRoutineXalc, kRoutineXdal}));
}

}  // namespace
}  // namespace rzq::lower::testing
