// Test helpers of the lowering: a compiler context with a compile unit and
// one program unit, FE2-shaped statements in blocks, and readers of the IL
// that FE3 leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/const/assembly.h"
#include "il/memory_pool.h"
#include "il/variables.h"
#include "lower/array_regions.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/nodes.h"

namespace rzq::lower::testing {

class LowerFixture : public ::testing::Test {
public:
    void SetUp() override {
        static const bool pools = [] {
            il::create_il_pools();
            return true;
        }();
        (void)pools;
        driver::create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.current_options = &options_;
        context_.current_unit = &entry_;
        std::memcpy(context_.phase_name, "FE3 ", 5);
        driver::open_work_area(context_.areas[front::kGeneralArea], 0, 4, driver::kBlockArea);
        context_.compile_unit = &cud_;
        cud_.kind = il::kind::kCud;
        front::start_unit_constants(&cud_);
        front::temporary_types() = nullptr;
        lowering_context() = LoweringContext{};
        options_.language_level = '9';
        unit_ = make_unit("P", 1);
        cud_.first_unit = unit_;
        front::set_current_unit(unit_);
    }
    void TearDown() override {
        front::set_current_unit(nullptr);
        il::release_unit_pools();
        if (::rzq::driver::g_context == &context_) ::rzq::driver::g_context = nullptr;
    }

    il::Pud* make_unit(const char* name, int kind) {
        auto* u = il::new_perm_record<il::Pud>(il::kind::kPud);
        u->unit_kind = static_cast<std::uint8_t>(kind);
        u->name = il::make_spelling(name);
        u->option_block = &options_;
        return u;
    }
    il::Var* var(const char* name, int type, int storage = il::storage_class::kFortLocal) {
        auto* v = il::new_perm_record<il::Var>(il::kind::kVar);
        v->type = static_cast<std::uint8_t>(type);
        v->name.spelling = il::make_spelling(name);
        v->storage_class = static_cast<std::uint8_t>(storage);
        v->alignment = 4;
        return v;
    }
    template <class T>
    static T* zeroed_record() {
        auto* p = static_cast<T*>(il::alloc_perm(sizeof(T)));
        std::memset(static_cast<void*>(p), 0, sizeof(T));
        return p;
    }
    // An array of the element size with the given lower bounds (null: 1) and byte strides.
    il::Var* array(const char* name, int type, std::vector<Record*> lower, std::vector<Record*> strides,
                   std::vector<Record*> upper = {}) {
        il::Var* v = var(name, type);
        v->flags1 |= 0x08;
        auto* spec = zeroed_record<decl::ArraySpec>();
        spec->kind = decl::kArraySpecKind;
        spec->rank = static_cast<std::uint32_t>(strides.size());
        spec->strides = zeroed_record<decl::StrideList>();
        spec->strides->kind = decl::kStrideListKind;
        spec->strides->rank = spec->rank;
        spec->bounds = zeroed_record<decl::BoundsArray>();
        spec->bounds->kind = decl::kBoundsArrayKind;
        spec->bounds->rank = spec->rank;
        for (std::size_t i = 0; i < strides.size(); ++i) {
            spec->strides->strides[i] = strides[i];
            if (i < lower.size() && lower[i]) {
                auto* x = zeroed_record<scan::Dex>();
                x->operand = lower[i];
                spec->bounds->lower(static_cast<int>(i)) = x;
            }
            if (i < upper.size() && upper[i]) {
                auto* x = zeroed_record<scan::Dex>();
                x->operand = upper[i];
                spec->bounds->upper(static_cast<int>(i)) = x;
            }
        }
        auto* a = zeroed_record<scan::Attributes>();
        a->kind = scan::kAttributesKind;
        a->dimension = spec;
        v->attributes = a;
        return v;
    }
    static il::Cnt* i4(std::int32_t v) {
        std::uint32_t w[2] = {static_cast<std::uint32_t>(v), 0};
        return front::make_constant(il::type::kI4, 0, w);
    }
    static il::Cnt* r4(float f) { return front::make_constant(il::type::kR4, 0, &f); }
    static il::Cnt* r8(double d) { return front::make_constant(il::type::kR8, 0, &d); }

    // A statement node of the code on its own source line.
    scan::StatementItem* statement(int code, std::size_t size = sizeof(scan::StatementItem)) {
        auto& sib = sibs_.emplace_back();
        sib.position.head.kind = il::kind::kSib;
        sib.position.head.line = static_cast<std::int32_t>(sibs_.size());
        sib.code = static_cast<std::uint8_t>(code);
        auto* item = static_cast<scan::StatementItem*>(il::alloc_perm(size));
        std::memset(static_cast<void*>(item), 0, size);
        item->kind = scan::kStatementItemKind;
        item->code = static_cast<std::uint8_t>(code);
        item->statement = &sib;
        return item;
    }
    // variable = expression, with the assignment descriptor FE2 leaves.
    AnalysedAssignment* assign(il::Record* variable, il::Record* expression, int type) {
        auto* a = static_cast<AnalysedAssignment*>(statement(1, sizeof(AnalysedAssignment)));
        auto* d = static_cast<Dco*>(il::alloc_perm(sizeof(Dco)));
        std::memset(static_cast<void*>(d), 0, sizeof(Dco));
        d->kind = kDcoKind;
        d->type = static_cast<std::uint8_t>(type);
        d->second_type = expression ? expression->type : 0;
        a->variable = variable;
        a->expression = expression;
        a->assignment_descriptor = d;
        a->expression_descriptor = d;
        return a;
    }
    // The unit's blocks: an entry block, one block per statement list, the exit block.
    void set_blocks(il::Pud* unit, const std::vector<std::vector<scan::StatementItem*>>& lists) {
        il::Oud* entry = nullptr;
        front::make_label(&entry, 0);
        entry->flags |= 0x20;
        unit->first_block = entry;
        il::Oud* last = entry;
        for (const auto& list : lists) {
            il::Oud* b = nullptr;
            front::make_label(&b, 1);
            for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->next = list[i + 1];
            b->first_statement = list.empty() ? nullptr : list.front();
            last->link = b;
            b->previous = last;
            last = b;
        }
        il::Oud* exit = nullptr;
        front::make_label(&exit, 0);
        exit->flags |= 0x40;
        last->link = exit;
        exit->previous = last;
    }

    // The operations of a block, in order.
    static std::vector<il::Gen*> operations(const il::Oud* b) {
        std::vector<il::Gen*> out;
        for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) out.push_back(static_cast<il::Gen*>(r));
        return out;
    }
    static std::vector<int> opcodes(const il::Oud* b) {
        std::vector<int> out;
        for (il::Gen* g : operations(b)) out.push_back(g->opcode);
        return out;
    }
    static std::vector<il::Oud*> blocks(const il::Pud* unit) {
        std::vector<il::Oud*> out;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) out.push_back(b);
        return out;
    }
    // The non-marker operations of every block of the unit.
    static std::vector<il::Gen*> body(const il::Pud* unit) {
        std::vector<il::Gen*> out;
        for (il::Oud* b : blocks(unit))
            for (il::Gen* g : operations(b))
                if (g->opcode != opc::kSid && g->opcode != opc::kEfu) out.push_back(g);
        return out;
    }

    // The non-marker operations of the blocks between the unit's first
    // block (its prologue) and its exit block.
    static std::vector<il::Gen*> statement_ops(const il::Pud* unit) {
        std::vector<il::Gen*> out;
        for (il::Oud* b : blocks(unit)) {
            if (b == unit->first_block || (b->flags & 0x40)) continue;
            for (il::Gen* g : operations(b))
                if (g->opcode != opc::kSid && g->opcode != opc::kEfu) out.push_back(g);
        }
        return out;
    }

    // A block to emit into, outside the unit driver.
    il::Oud* open_block() {
        il::Oud* b = nullptr;
        front::make_label(&b, 1);
        LoweringState& s = lowering_state();
        s.current_block = b;
        s.insertion_point = nullptr;
        emit_statement_sid(nullptr);
        return b;
    }
    // The unit state as FE3 sets it for the unit, without lowering it.
    void start_state() {
        lowering_state() = LoweringState{};
        driver::CompilerContext& c = context_;
        driver::open_work_area(c.areas[kStatementScratchArea], 0, 3, driver::kBlockArea);
        LoweringState& s = lowering_state();
        s.address_type = il::type::kI4;
        s.unsigned_address_type = il::type::kU4;
        s.address_size = 4;
        float zero4 = 0;
        double zero8 = 0;
        std::uint32_t zero16[4] = {};
        s.real4_zero = front::make_constant(il::type::kR4, 0, &zero4);
        s.real8_zero = front::make_constant(il::type::kR8, 0, &zero8);
        s.real16_zero = front::make_constant(il::type::kR16, 0, zero16);
        s.int4.zero = i4(0);
        s.int4.one = i4(1);
    }

    // The unit state with the unit's region record and region address temporary.
    void start_region_state() {
        start_state();
        il::Var* length = nullptr;
        front::make_temporary(&length, il::type::kI4, 0, 0, nullptr, front::kVarRecordSize, 0);
        lowering_state().unit_address_temp = length;
        lowering_state().cud_region_record = new_region_record();
    }

    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock options_{};
    driver::UnitEntry entry_{};
    il::Cud cud_{};
    il::Pud* unit_ = nullptr;
    std::deque<scan::StatementNode> sibs_;
};

}  // namespace rzq::lower::testing
