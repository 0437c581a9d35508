// A test fixture for compile units of machine gens: a back-end run with code
// output on a scratch text stream, gens appended after a position with the
// register numbers of their register operands, and blocks with line numbers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/frames.h"
#include "back/gen_patterns.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back::testing {

class GenUnitTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        il::backend_env().module_id = 0x8a;
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        reset_code_output();
        reset_frame_pass();
        clear_record_linker_names();
        set_code_output_streams(file_, nullptr);
        set_statement_source_reader([](const il::Record* r) {
            return StatementSource{static_cast<int>(static_cast<const il::Cnt*>(r)->word(0)), {}, true};
        });
    }
    void TearDown() override {
        set_statement_source_reader(nullptr);
        set_code_output_streams(nullptr, nullptr);
        emitter_state() = EmitterState{};
        std::fclose(file_);
        BackendRunTest::TearDown();
    }
    std::string text() { return il::testing::stream_text(file_); }
    il::Record* reg(int number) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = il::type::kI4;
        p->register_number = static_cast<std::uint8_t>(number);
        return p;
    }
    // Appends a gen after `at_`; its register record names the registers of
    // its register operands.
    il::Gen* add(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr) {
        il::Gen* g = il::new_gen(opcode, il::type::kI4, at_, a, b, c);
        il::Record* ops[3] = {a, b, c};
        for (int k = 1; k <= 3 && k <= il::operand_count(opcode); ++k)
            if (g->extra && ops[k - 1] && ops[k - 1]->kind == il::kind::kPrg)
                set_registers(g, k, static_cast<il::Prg*>(ops[k - 1])->register_number);
        at_ = g;
        return g;
    }
    il::Oud* block(il::Pud& unit, int label, int line) {
        il::Oud* b = il::new_oud(unit.last_block, il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(line)));
        b->label_id = static_cast<std::uint32_t>(label);
        if (!unit.first_block) unit.first_block = b;
        unit.last_block = b;
        at_ = b->begin_marker();
        return b;
    }
    std::FILE* file_ = nullptr;
    il::ListPosition at_ = nullptr;
};

}  // namespace rzq::back::testing
