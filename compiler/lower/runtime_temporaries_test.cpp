#include <map>
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "lower/lower_test_util.h"
#include "lower/runtime_temporaries.h"
#include "lower/unit_finish.h"
#include "storage_request_cases.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;

class RuntimeTemporaryTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    // The run-time routine codes of the calls emitted.
    std::vector<int> calls() {
        std::vector<int> out;
        for (il::Gen* g : emitted()) {
            EXPECT_EQ(g->opcode, opc::kCallpe);
            Record* routine = g->operand(2);
            EXPECT_EQ(routine->kind, il::kind::kLbd);
            out.push_back(static_cast<il::Lbd*>(routine)->key);
        }
        return out;
    }
    static il::Esd* block_of(il::Gen* call) { return static_cast<il::Esd*>(call->operand(3)); }
    static std::uint64_t immediate(const il::EsdEntry& e) {
        EXPECT_EQ(e.kind, 3);
        return reinterpret_cast<std::uintptr_t>(e.operand);
    }
    ReleaseRecord* release(il::Var* descriptor, std::uint8_t flags, ReleaseRecord* next) {
        auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        r->object = descriptor;
        r->flags = flags;
        r->link = next;
        return r;
    }
    front::Szd* shape(std::vector<Record*> extents) {
        auto* s = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        *s = front::Szd{};
        s->kind = il::kind::kSzd;
        s->rank = static_cast<std::uint16_t>(extents.size());
        for (std::size_t i = 0; i < extents.size(); ++i) s->extents[i] = extents[i];
        return s;
    }
    il::Oud* block_ = nullptr;
};

TEST_F(RuntimeTemporaryTest, StrideMultipliersOfConstantExtentsFold) {
    il::Var* v = var("V", t::kR8);
    front::Sfd* list = build_stride_multipliers(v, shape({i4(3), i4(4), i4(5)}));
    ASSERT_EQ(list->rank, 3u);
    const std::int64_t expected[] = {8, 24, 96};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(list->multipliers[k]->kind, il::kind::kCnt);
        EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(list->multipliers[k])), expected[k]);
    }
    EXPECT_TRUE(emitted().empty());
    // A variable extent makes the later strides products.
    front::Sfd* varying = build_stride_multipliers(v, shape({var("N", t::kI4), i4(4)}));
    ASSERT_EQ(emitted().size(), 1u);
    EXPECT_EQ(emitted()[0]->opcode, opc::kMult);
    EXPECT_EQ(varying->multipliers[1], emitted()[0]->operand(1));
}

TEST_F(RuntimeTemporaryTest, EmptyQueueEmitsNothing) {
    release_descriptor_temporaries(30);
    release_descriptor_temporaries(31);
    EXPECT_TRUE(emitted().empty());
}

TEST_F(RuntimeTemporaryTest, AreaBlocksAreFreedOneByOne) {
    LoweringState& s = lowering_state();
    s.construct_releases = release(var("D1", t::kStruct), 0x01, release(var("D2", t::kStruct), 0x01, nullptr));
    release_descriptor_temporaries(30);
    EXPECT_EQ(calls(), (std::vector<int>{kRoutineXars, kRoutineXars}));
    for (il::Gen* g : emitted()) {
        il::Esd* b = block_of(g);
        ASSERT_EQ(b->argument_count, 7);
        EXPECT_EQ(immediate(b->entries()[0]), 48u);
        EXPECT_EQ(b->entries()[6].kind, 1);
        EXPECT_EQ(b->entries()[6].bytes[1], 3);
    }
    EXPECT_EQ(s.construct_releases, nullptr);
}

TEST_F(RuntimeTemporaryTest, DescriptorTemporariesAreDeallocatedTogether) {
    LoweringState& s = lowering_state();
    il::Var* d1 = var("D1", t::kStruct);
    il::Var* d2 = var("D2", t::kStruct);
    s.unit_releases = release(d1, 0, release(var("A", t::kStruct), 0x01, release(d2, 0, nullptr)));
    release_descriptor_temporaries(31);
    ASSERT_EQ(calls(), (std::vector<int>{kRoutineXars, kRoutineXdal}));
    il::Esd* b = block_of(emitted()[1]);
    ASSERT_EQ(b->argument_count, 9);
    EXPECT_EQ(immediate(b->entries()[0]), 70u);
    EXPECT_EQ(immediate(b->entries()[2]), 32u);
    EXPECT_EQ(immediate(b->entries()[5]), 2u);  // the count
    EXPECT_EQ(b->entries()[7].operand, d1);
    EXPECT_EQ(b->entries()[8].operand, d2);
    EXPECT_EQ(s.unit_releases, nullptr);
}

TEST_F(RuntimeTemporaryTest, QueuedTemporaryIsReleasedByDeallocate) {
    LoweringState& s = lowering_state();
    il::Var* temporary = nullptr;
    queue_descriptor_temporary(&temporary, 1, get_type_record(t::kR4, nullptr, 4), 20);
    ASSERT_NE(temporary, nullptr);
    ASSERT_NE(s.construct_releases, nullptr);
    EXPECT_EQ(s.unit_releases, nullptr);
    il::Var* descriptor = s.construct_releases->object;
    EXPECT_TRUE(descriptor->flags1 & 0x100000);
    EXPECT_TRUE(temporary->flags2 & 0x100000);
    queue_descriptor_temporary(nullptr, 0, nullptr, 30);
    ASSERT_EQ(calls(), (std::vector<int>{kRoutineXdal}));
    il::Esd* b = block_of(emitted()[0]);
    EXPECT_EQ(immediate(b->entries()[0]), 70u);
    EXPECT_EQ(b->entries()[b->argument_count - 1].operand, descriptor);
}

TEST_F(RuntimeTemporaryTest, SixtyFourBitBlocksCarryTheFiller) {
    LoweringState& s = lowering_state();
    s.addr64 = 1;
    s.address_type = t::kI8;
    s.address_size = 8;
    s.construct_releases = release(var("A", t::kStruct), 0x01, release(var("D", t::kStruct), 0, nullptr));
    release_descriptor_temporaries(30);
    ASSERT_EQ(calls(), (std::vector<int>{kRoutineXars, kRoutineXdal}));
    il::Esd* area = block_of(emitted()[0]);
    EXPECT_EQ(area->argument_count, 8);
    EXPECT_EQ(area->entries()[3].bytes[0], t::kI4);
    EXPECT_EQ(immediate(area->entries()[3]), 0u);
    EXPECT_EQ(area->entries()[4].bytes[0], t::kI8);
    il::Esd* deallocate = block_of(emitted()[1]);
    EXPECT_EQ(deallocate->entries()[4].bytes[0], t::kI4);
    EXPECT_EQ(immediate(deallocate->entries()[4]), 0u);
    EXPECT_EQ(deallocate->entries()[5].bytes[0], t::kI8);  // the source position
}

TEST_F(RuntimeTemporaryTest, ElementCountClampsVariableExtents) {
    il::Var* n = var("N", t::kI4);
    Record* count = element_count_operand(shape({i4(3), n}), 0, t::kI4);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0]->opcode, opc::kMax);
    EXPECT_TRUE(ops[0]->operand(2) == n || ops[0]->operand(3) == n);
    EXPECT_EQ(ops[1]->opcode, opc::kMult);
    EXPECT_EQ(count, ops[1]->operand(1));
    Record* three = ops[1]->operand(2) == ops[0]->operand(1) ? ops[1]->operand(3) : ops[1]->operand(2);
    ASSERT_EQ(three->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(three)), 3);
    // Constant extents fold; one of 0 or less counts as 0.
    Record* folded = element_count_operand(shape({i4(3), i4(-2)}), 0, t::kI4);
    ASSERT_EQ(folded->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(folded)), 0);
    EXPECT_EQ(emitted().size(), 2u);
}

TEST_F(RuntimeTemporaryTest, AllocationOfOneVariable) {
    il::Var* v = var("V", t::kStruct);
    lowering_state().current_position = 12;
    il::Esd* b = build_allocation_call_args(v, 72, nullptr, 1, 32);
    ASSERT_EQ(b->argument_count, 8);
    EXPECT_EQ(immediate(b->entries()[0]), 72u);
    EXPECT_EQ(immediate(b->entries()[4]), 12u);
    EXPECT_EQ(immediate(b->entries()[5]), 1u);
    EXPECT_EQ(b->entries()[7].operand, v);
    RZQ_STOPS_WITH(context_, build_allocation_call_args(i4(1), 72, nullptr, 1, 32), "3061");
}

// The packed bytes of a 32-bit block: each entry one word, an immediate's
// value in it, a reference a word filled in with the named variable's address.
struct LaidOut {
    std::vector<std::uint8_t> bytes;
    std::vector<storage_cases::Fixup> fixups;
};
LaidOut lay_out(il::Esd* list, const std::map<il::Var*, const char*>& names) {
    pack_leading_bytes(list);
    LaidOut out;
    for (int i = 0; i < list->argument_count; ++i) {
        const il::EsdEntry& e = list->entries()[i];
        auto at = static_cast<std::uint32_t>(out.bytes.size());
        std::uint32_t value = 0;
        if (e.kind == 3) {
            value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e.operand));
        } else {
            EXPECT_EQ(e.kind, 1);
            auto it = names.find(static_cast<il::Var*>(e.operand));
            EXPECT_NE(it, names.end());
            out.fixups.push_back({at, it == names.end() ? "?" : it->second});
        }
        for (int k = 0; k < 4; ++k) out.bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
    return out;
}

// The blocks the run time's tests read.
TEST_F(RuntimeTemporaryTest, BlocksMatchTheSharedGoldenCases) {
    LoweringState& s = lowering_state();
    s.current_position = 12;
    il::Var* d = var("D", t::kStruct);
    il::Var* d1 = var("D1", t::kStruct);
    il::Var* d2 = var("D2", t::kStruct);
    const std::map<il::Var*, const char*> names = {{d, "D"}, {d1, "D1"}, {d2, "D2"}};
    std::map<std::string, il::Esd*> built;
    built["allocate_temporary"] = build_allocation_call_args(d, kAllocateUnchecked, nullptr, 1, kPlainList);
    s.construct_releases = release(d1, 0, release(d2, 0, nullptr));
    release_descriptor_temporaries(30);
    ASSERT_EQ(calls(), (std::vector<int>{kRoutineXdal}));
    built["release_temporaries"] = block_of(emitted()[0]);
    for (const storage_cases::Case& c : storage_cases::cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(built.count(c.name));
        LaidOut laid = lay_out(built[c.name], names);
        EXPECT_EQ(laid.bytes, c.bytes);
        ASSERT_EQ(laid.fixups.size(), c.fixups.size());
        for (std::size_t i = 0; i < c.fixups.size(); ++i) {
            EXPECT_EQ(laid.fixups[i].offset, c.fixups[i].offset);
            EXPECT_STREQ(laid.fixups[i].descriptor, c.fixups[i].descriptor);
        }
    }
}

// The rzv_xars blocks the run time's tests read, in their order.
TEST_F(RuntimeTemporaryTest, CollectBlocksMatchTheSharedGoldenCases) {
    std::map<std::string, il::Var*> objects;
    for (const char* name : {"X", "M", "S0", "S1", "E0", "E1", "N"})
        objects[name] = var(name, std::string(name) == "X" || std::string(name) == "M" ? t::kI2 : t::kI4);
    il::Var* temporary = nullptr;
    queue_descriptor_temporary(&temporary, 1, get_type_record(t::kI2, nullptr, 2), 10);
    objects["R"] = lowering_state().construct_releases->object;
    il::Var* completed = nullptr;
    front::make_temporary(&completed, t::kI2, 1, 1, nullptr, front::kVarRecordSize, 0);
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = front::Sfd{};
    strides->kind = il::kind::kSfd;
    strides->rank = 2;
    strides->multipliers[0] = objects["S0"];
    strides->multipliers[1] = objects["S1"];
    ServiceCall open;
    open.kind = 1;
    open.element = objects["X"];
    open.element_size = 2;
    ServiceCall add;
    add.kind = 2;
    add.element = objects["M"];
    add.element_size = 2;
    add.shape = shape({objects["E0"], objects["E1"]});
    add.per_dimension = reinterpret_cast<Record*>(strides);
    ServiceCall finish;
    finish.kind = 32;
    finish.descriptor = objects["R"];
    finish.count_target = objects["N"];
    finish.completed = completed;
    finish.element_size = 2;
    ServiceCall release_block;
    release_block.kind = 48;
    release_block.descriptor = objects["R"];
    for (const ServiceCall* c : {&open, &add, &finish, &release_block}) emit_service_call(*c);
    std::vector<il::Esd*> blocks;
    for (il::Gen* g : emitted())
        if (g->opcode == opc::kCallpe) blocks.push_back(block_of(g));
    std::map<il::Var*, const char*> names;
    for (const auto& [name, v] : objects) names[v] = name.c_str();
    const std::vector<storage_cases::CollectCase>& cases = storage_cases::collect_cases();
    ASSERT_EQ(blocks.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        LaidOut laid = lay_out(blocks[i], names);
        EXPECT_EQ(laid.bytes, cases[i].bytes);
        ASSERT_EQ(laid.fixups.size(), cases[i].fixups.size());
        for (std::size_t k = 0; k < laid.fixups.size(); ++k) {
            EXPECT_EQ(laid.fixups[k].offset, cases[i].fixups[k].offset);
            EXPECT_STREQ(laid.fixups[k].descriptor, cases[i].fixups[k].descriptor);
        }
    }
}

TEST_F(RuntimeTemporaryTest, AppendingAScalarElement) {
    ServiceCall c;
    c.kind = 2;
    c.element = var("X", t::kR8);
    c.element_size = 8;
    Record* call = emit_service_call(c);
    ASSERT_EQ(calls(), (std::vector<int>{kRoutineXars}));
    EXPECT_EQ(call, emitted()[0]);
    il::Esd* b = block_of(emitted()[0]);
    ASSERT_EQ(b->argument_count, 7);  // no dimension pairs
    EXPECT_EQ(immediate(b->entries()[0]), 2u);
    EXPECT_EQ(immediate(b->entries()[1]), 0u);  // rank
    EXPECT_EQ(immediate(b->entries()[3]), 8u);  // element size
    EXPECT_EQ(b->entries()[4].operand, c.element);
    EXPECT_EQ(b->entries()[4].bytes[1], 3);
}

TEST_F(RuntimeTemporaryTest, ComplexPartsAreJoinedBeforeTheCall) {
    Record* re = new_node_of_kind(nullptr, il::kind::kStd, t::kR4);
    Record* im = new_node_of_kind(nullptr, il::kind::kStd, t::kR4);
    ServiceCall c;
    c.kind = 2;
    c.element = new_complex_pair(t::kC8, nullptr, re, im);
    c.element_size = -1;
    c.element_size_operand = var("SIZE", t::kI4);
    emit_service_call(c);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0]->opcode, 44);
    EXPECT_EQ(ops[0]->operand(1)->kind, il::kind::kCtd);
    il::Esd* b = block_of(ops[1]);
    EXPECT_EQ(b->entries()[3].kind, 2);  // the size by value
    EXPECT_EQ(b->entries()[3].operand, c.element_size_operand);
    EXPECT_EQ(b->entries()[4].operand, ops[0]->operand(1));
}

TEST_F(RuntimeTemporaryTest, ClosingALevelCompletesTheTemporary) {
    // Kind 32 binds the collected block to C's descriptor and the count to D;
    // E's descriptor information takes the count and the block's address.
    il::Var* temporary = nullptr;
    queue_descriptor_temporary(&temporary, 1, get_type_record(t::kR4, nullptr, 4), 10);
    il::Var* descriptor = lowering_state().construct_releases->object;
    il::Var* count = var("COUNT", t::kI4);
    il::Var* completed = nullptr;
    front::make_temporary(&completed, t::kR4, 1, 1, nullptr, front::kVarRecordSize, 0);
    ServiceCall c;
    c.kind = 32;
    c.descriptor = descriptor;
    c.count_target = count;
    c.completed = completed;
    c.element_size = 4;
    Record* base = emit_service_call(c);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0]->opcode, opc::kCallpe);
    il::Esd* b = block_of(ops[0]);
    EXPECT_EQ(b->entries()[5].operand, count);
    EXPECT_EQ(b->entries()[6].operand, descriptor);
    EXPECT_EQ(ops[1]->opcode, opc::kMove);
    EXPECT_EQ(ops[1]->operand(2), count);
    EXPECT_EQ(ops[2]->opcode, opc::kLoad);
    // The block's address, which the run time stores in the descriptor's first word.
    auto* word = static_cast<il::Lgs*>(ops[2]->operand(2));
    EXPECT_EQ(word->link, descriptor);
    EXPECT_EQ(word->displacement, 4 * rzv::storage::word_base);
    front::Ard* info = front::array_of(completed);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->szd->extents[0], ops[1]->operand(1));
    EXPECT_EQ(info->uld->bounds[0][1], ops[1]->operand(1));
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(info->sfd->multipliers[0])), 4);
    EXPECT_EQ(base, ops[2]->operand(1));
}

}  // namespace
}  // namespace rzq::lower::testing

namespace rzq::lower::testing {
namespace {

// A temporary allocated for a shape: the byte size into the descriptor's
// size word, rzv_xalc, then the data address; bounds and strides of the shape.
TEST_F(RuntimeTemporaryTest, TemporaryCopyOfAShape) {
    il::Var* n = var("N", t::kI4);
    Record* size = nullptr;
    il::Lgs* result = allocate_temporary_copy(get_type_record(t::kR8, nullptr, 4), 2, shape({i4(3), n}), &size);
    std::vector<il::Gen*> ops = emitted();
    std::vector<int> codes;
    for (il::Gen* g : ops) codes.push_back(g->opcode);
    EXPECT_EQ(codes, (std::vector<int>{opc::kMax, opc::kMult, opc::kMult, opc::kStore, opc::kCallpe, opc::kLoad}));
    // The element count times the element size.
    EXPECT_EQ(size, ops[2]->operand(1));
    EXPECT_TRUE(ops[2]->operand(2) == ops[1]->operand(1) || ops[2]->operand(3) == ops[1]->operand(1));
    auto* word = static_cast<il::Lgs*>(ops[3]->operand(1));
    EXPECT_EQ(word->displacement, 4);
    EXPECT_EQ(ops[3]->operand(2), size);
    EXPECT_EQ(static_cast<il::Lbd*>(ops[4]->operand(2))->key, kRoutineXalc);
    il::Esd* b = block_of(ops[4]);
    EXPECT_EQ(immediate(b->entries()[0]), static_cast<std::uint64_t>(rzv::storage::kind_allocate));
    EXPECT_EQ(immediate(b->entries()[2]), static_cast<std::uint64_t>(rzv::storage::form_plain));
    EXPECT_EQ(b->entries()[7].operand, word->link);
    // The result is based on the loaded data address.
    EXPECT_EQ(result->kind, il::kind::kExd);
    EXPECT_EQ(result->second, ops[5]->operand(1));
    EXPECT_EQ(static_cast<il::Lgs*>(ops[5]->operand(2))->displacement, 0);
    front::Ard* info = front::array_of(static_cast<il::Var*>(result->link));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(info->sfd->multipliers[0])), 8);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(info->sfd->multipliers[1])), 24);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(info->uld->bounds[1][0])), 1);
    EXPECT_EQ(info->uld->bounds[1][1], n);
    EXPECT_EQ(info->szd->extents[1], n);
    // The release is queued with the statement's temporaries.
    ASSERT_NE(lowering_state().pending_releases, nullptr);
    EXPECT_EQ(lowering_state().pending_releases->object, word->link);
}

// A scalar CHARACTER of run-time length: its length is the byte size; the
// variable keeps the type record that gives it.
TEST_F(RuntimeTemporaryTest, TemporaryCopyOfARunTimeLength) {
    il::Var* length = var("L", t::kI4);
    il::Ted* type = get_type_record(t::kChar, length, 1);
    Record* size = nullptr;
    il::Lgs* result = allocate_temporary_copy(type, 0, nullptr, &size);
    EXPECT_EQ(size, nullptr);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0]->opcode, opc::kStore);
    EXPECT_EQ(ops[0]->operand(2), length);
    EXPECT_EQ(ops[1]->opcode, opc::kCallpe);
    EXPECT_EQ(static_cast<il::Var*>(result->link)->descriptor, type);
}

}  // namespace
}  // namespace rzq::lower::testing

namespace rzq::lower::testing {
namespace {

// A derived type gives its laid-out size as the element size.
TEST_F(RuntimeTemporaryTest, TemporaryCopyOfDerivedTypeElements) {
    il::Ted* type = get_type_record(t::kStruct, nullptr, 4);
    type->size_bytes = 12;
    il::Var* n = var("N", t::kI4);
    Record* size = nullptr;
    il::Lgs* result = allocate_temporary_copy(type, 1, shape({n}), &size);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0]->opcode, opc::kMax);
    EXPECT_EQ(ops[1]->opcode, opc::kMult);
    EXPECT_EQ(size, ops[1]->operand(1));
    Record* twelve = ops[1]->operand(2) == ops[0]->operand(1) ? ops[1]->operand(3) : ops[1]->operand(2);
    ASSERT_EQ(twelve->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(twelve)), 12);
    front::Ard* info = front::array_of(static_cast<il::Var*>(result->link));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(info->sfd->multipliers[0])), 12);
}

}  // namespace
}  // namespace rzq::lower::testing
