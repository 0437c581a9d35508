// A parsed main program's scope with the compile unit's constants, and the
// declaration services run on statement texts in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/const/literals.h"
#include "front/decl/declaration_services.h"
#include "front/scan/names.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::decl::testing {

class DeclFixture : public ::testing::Test, public scan::Fe1Sink {
protected:
    struct Message {
        int number;
        std::int32_t line;
        int column;
        std::string insert;
    };
    void fe1_message(const scan::Fe1Message& m) override {
        messages.push_back({m.number, m.line, m.column, m.insert});
    }
    void listing_line(const std::string&) override {}

    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
        start("program p\nend\n");
    }
    // FE1 over the source; the statements given later stand in its last scope.
    void start(const std::string& source, bool keep_messages = false) {
        unit_ = store_.scan({{"main.f", source}}, block_);
        // The constant folder's messages queue on the unit.
        unit_context_.context.current_unit = unit_;
        unit_context_.context.message_directory = RZQ_MSG_DIR;
        fe1_ = std::make_unique<scan::Fe1Unit>(*unit_, block_, scan::file_name_record("main.f", 6), *this);
        scan::setup_standard_types(fe1_->types, fe1_->permanent_area(), false, false, true);
        fe1_->types_ready = true;
        fe1_->scopes.unit_options = &block_;
        fe1_->scopes.pass_sink = &fe1_->pass_messages();
        fe1_->run();
        if (!keep_messages) messages.clear();
    }
    // The text as the current statement, with the code; nothing of it read.
    void text(const std::string& t, std::uint8_t code = 0) {
        statement_ = scan::AssembledStatement{};
        statement_.text = t;
        const scan::LineRecord* line = store_.line_record(scan::kLineInitial, 7, t);
        statement_.pieces = {{line, 0, static_cast<int>(t.size()), 0}};
        node_ = scan::StatementNode{};
        node_.code = code;
        node_.position.head.line = 7;
        statement_.node = &node_;
        fe1_->start_lexer(statement_);
    }
    // A variable of the scope, typed implicitly, made an array when asked.
    il::Var* declare(const std::string& name, bool array = false) {
        const scan::AssembledStatement saved = statement_;
        text(name);
        fe1_->lexer.next_token();
        scan::ScopeEntry* e = nullptr;
        EXPECT_EQ(scan::lookup_symbol(fe1_->scopes, &e, 0, fe1_->scopes.scope, scan::symclass::kDataEntity, 0, {}, 0)
                      .status,
                  0);
        il::Var* v = nullptr;
        scan::make_symbol_entry(fe1_->scopes, &v, e->name, false);
        e->object = v;
        e->symbol_class = scan::symclass::kDataEntity;
        if (array) v->shape_flags |= scan::kShapeArray;
        return v;
    }
    // The numbers of the messages queued on the unit (the constant folder's).
    std::vector<int> queued() const {
        std::vector<int> numbers;
        if (!unit_) return numbers;
        for (const driver::MessageGroup* g = unit_->message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next) numbers.push_back(m->number);
        return numbers;
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const Message& m : messages) v.push_back(m.number);
        return v;
    }
    static std::int64_t value_of(const void* constant) {
        std::int64_t v = -999;
        EXPECT_TRUE(integer_constant_value(constant, &v));
        return v;
    }
    static std::int64_t bound_value(const scan::Dex* d) {
        EXPECT_NE(d, nullptr);
        if (!d) return -999;
        EXPECT_EQ(d->next, nullptr);
        return value_of(d->operand);
    }

    std::vector<Message> messages;
    driver::OptionBlock block_{};
    scan::testing::CompileUnitContext unit_context_;
    scan::testing::RecordStore store_;
    driver::UnitEntry* unit_ = nullptr;
    std::unique_ptr<scan::Fe1Unit> fe1_;
    scan::AssembledStatement statement_;
    scan::StatementNode node_;
};

}  // namespace rzq::decl::testing
