#include "back/statement_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/encoder.h"
#include "back/bytes_test_util.h"
#include "il/il_test_support.h"
#include "opt/unit_state.h"
#include "statement_table_cases.h"

namespace rzq::back {
namespace {

using testing_support::u16;
using testing_support::u32;

// What the tests read of a COFF object: .rdata, its relocations and the
// symbols.
struct Object {
    std::vector<std::uint8_t> b;
    std::size_t section(int number) const { return 20 + 40u * static_cast<unsigned>(number - 1); }
    std::vector<std::uint8_t> raw(int number) const {
        std::size_t h = section(number);
        auto at = b.begin() + u32(b, h + 20);
        return {at, at + u32(b, h + 16)};
    }
    std::string symbol_name(std::uint32_t index) const {
        std::size_t at = u32(b, 8) + 18u * index;
        if (u32(b, at) == 0) {
            std::size_t strings = u32(b, 8) + 18u * u32(b, 12);
            return reinterpret_cast<const char*>(&b[strings + u32(b, at + 4)]);
        }
        return std::string(reinterpret_cast<const char*>(&b[at]), strnlen(reinterpret_cast<const char*>(&b[at]), 8));
    }
    // The value and section number of a named symbol; section 0: none.
    std::pair<std::uint32_t, int> symbol(const std::string& name) const {
        for (std::uint32_t i = 0; i < u32(b, 12); i += 1 + b[u32(b, 8) + 18u * i + 17])
            if (symbol_name(i) == name) {
                std::size_t at = u32(b, 8) + 18u * i;
                return {u32(b, at + 8), static_cast<std::int16_t>(u16(b, at + 12))};
            }
        return {0, 0};
    }
    // The relocations of a section: offset and symbol name.
    std::vector<std::pair<std::uint32_t, std::string>> relocations(int number) const {
        std::vector<std::pair<std::uint32_t, std::string>> out;
        std::size_t h = section(number);
        for (std::uint32_t i = 0; i < u16(b, h + 32); ++i) {
            std::size_t at = u32(b, h + 24) + 10u * i;
            out.emplace_back(u32(b, at), symbol_name(u32(b, at + 4)));
        }
        return out;
    }
};

class StatementTables : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        begin_object();
    }
    // A fresh compilation's object output.
    void begin_object() {
        if (obj_) std::fclose(obj_);
        reset_code_output();
        opt::MP_clear_message_texts();
        obj_ = std::tmpfile();
        ASSERT_NE(obj_, nullptr);
        ObjFileSetup setup;
        setup.stream = obj_;
        setup.letters = "abcdefgh";
        obj_begin_file(setup);
        set_code_output_streams(nullptr, obj_);
        select_output_kind('O');
    }
    void TearDown() override {
        set_code_output_streams(nullptr, nullptr);
        set_statement_source_reader(nullptr);
        opt::MP_clear_message_texts();
        reset_code_output();
        emitter_state() = EmitterState{};
        std::fclose(obj_);
        BackendRunTest::TearDown();
    }
    Object finish(std::vector<MachineProcedure> procedures) {
        co_write_unit(procedures, 0);
        obj_end_unit();
        finish_code_output();
        obj_write_file();
        Object o;
        o.b.resize(static_cast<std::size_t>(std::ftell(obj_)));
        std::rewind(obj_);
        EXPECT_EQ(std::fread(o.b.data(), 1, o.b.size(), obj_), o.b.size());
        return o;
    }
    // Nops up to each statement's offset, the last byte a return.
    static MachineBlock filled_block(const std::vector<statement_table_cases::Statement>& statements,
                                     std::uint32_t end) {
        MachineBlock block;
        block.label = 1;
        std::uint32_t at = 0;
        for (const auto& s : statements) {
            for (; at < s.offset; ++at) block.items.push_back(instruction(ins::kNop, 0, {}));
            block.items.push_back(statement_line(static_cast<int>(s.line), s.file));
        }
        for (; at + 1 < end; ++at) block.items.push_back(instruction(ins::kNop, 0, {}));
        block.items.push_back(return_instruction());
        return block;
    }
    std::FILE* obj_ = nullptr;
};

// Each golden table, byte for byte, with its relocations, after the
// procedure sizes that .rdata already holds.
TEST_F(StatementTables, ProceduresGetTheSharedGoldenTables) {
    for (const auto& c : statement_table_cases::cases()) {
        SCOPED_TRACE(c.name);
        begin_object();
        MachineProcedure p;
        p.name = statement_table_cases::procedure;
        p.statement_table.on = true;
        p.statement_table.debug_information = c.debug_information;
        p.blocks = {filled_block(c.statements, c.end)};
        Object o = finish({p});
        auto [value, section] = o.symbol(statement_table_cases::table_symbol);
        ASSERT_EQ(section, 3);
        std::vector<std::uint8_t> rdata = o.raw(3);
        ASSERT_EQ(value + c.bytes.size(), rdata.size());
        EXPECT_EQ(std::vector<std::uint8_t>(rdata.begin() + value, rdata.end()), c.bytes);
        std::vector<std::pair<std::uint32_t, std::string>> expected, got;
        for (const auto& r : c.relocations) expected.emplace_back(value + r.offset, r.symbol);
        for (const auto& r : o.relocations(3))
            if (r.first >= value) got.push_back(r);
        EXPECT_EQ(got, expected);
    }
}

// The statement records of the message test: a line and a file each.
il::Record first_statement{}, second_statement{};
StatementSource test_source(const il::Record* r) {
    if (r == &first_statement) return {21, "m.f90", true};
    if (r == &second_statement) return {30, "inc.h", true};
    return {};
}

// A repeated line and, under flagged_only, an unflagged statement take no
// entry; an ENTRY point's twin symbol names the same
// table; the compilation's optimizer messages go before the first table
// and are then dropped.
TEST_F(StatementTables, EntriesTwinsAndTheMessageTable) {
    set_statement_source_reader(test_source);
    opt::MP_record_message_text(&first_statement, "inlined A");
    opt::MP_record_message_text(&second_statement, "inlined B");
    MachineProcedure p;
    p.name = "_P_";
    p.statement_table = {true, true, false};
    MachineBlock first;
    first.label = 1;
    first.items = {statement_line(5, "m.f90"), instruction(ins::kNop, 0, {}), statement_line(5, "m.f90"),
                   instruction(ins::kNop, 0, {}), statement_line(6, "m.f90", false), instruction(ins::kNop, 0, {})};
    MachineBlock entry;
    entry.label = 2;
    entry.alternate_entry = true;
    entry.entry_name = "_E_";
    entry.items = {statement_line(8, "m.f90"), return_instruction()};
    p.blocks = {first, entry};
    MachineProcedure quiet;  // statements, but no table asked for
    quiet.name = "_Q_";
    quiet.blocks = {filled_block({{3, "m.f90", 0}}, 2)};
    MachineProcedure empty;  // a table asked for, but no statements
    empty.name = "_R_";
    empty.statement_table.on = true;
    empty.blocks = {filled_block({}, 1)};
    Object o = finish({p, quiet, empty});
    auto [value, section] = o.symbol("_rzv_ssn__P_");
    ASSERT_EQ(section, 3);
    EXPECT_EQ(o.symbol("_rzv_ssn__E_"), o.symbol("_rzv_ssn__P_"));
    EXPECT_EQ(o.symbol("_rzv_ssn__Q_").second, 0);
    EXPECT_EQ(o.symbol("_rzv_ssn__R_").second, 0);
    std::vector<std::uint8_t> r = o.raw(3);
    // {5, 0} {8, 3} {0, 4}; flags: the message table.
    EXPECT_EQ(u32(r, value + 8), 24u);
    EXPECT_EQ(u32(r, value + 12), 5u);
    EXPECT_EQ(u32(r, value + 16), 0u);
    EXPECT_EQ(u32(r, value + 20), 8u);
    EXPECT_EQ(u32(r, value + 24), 3u);
    EXPECT_EQ(u32(r, value + 32), 4u);
    EXPECT_EQ(u32(r, value + 36), 0x80000000u);
    // The message table (its address relocated through .rdata's section
    // symbol): two records, texts, then the files in order of first use.
    std::uint32_t messages = u32(r, value + 40);
    ASSERT_LT(messages, value);
    EXPECT_EQ(u32(r, messages), 2u);
    EXPECT_EQ(u32(r, messages + 4), 21u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[u32(r, messages + 8)])), "inlined A");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[u32(r, messages + 12)])), "m.f90");
    EXPECT_EQ(u32(r, messages + 16), 30u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[u32(r, messages + 20)])), "inlined B");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[u32(r, messages + 24)])), "inc.h");
    EXPECT_EQ(u32(r, messages + 8), messages + 28);  // the texts follow the records at once
    EXPECT_EQ(opt::message_texts(), nullptr);
    for (const auto& rel : o.relocations(3))
        if (rel.first == value + 40 || rel.first == messages + 8) {
            EXPECT_EQ(rel.second, ".rdata");
        }
}

}  // namespace
}  // namespace rzq::back
