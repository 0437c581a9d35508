// A fixture that runs FE1 over free-form source and keeps its messages,
// with the compile unit's constants available on request.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front/scan/fe1.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan::testing {

class StatementTest : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override {
        numbers.push_back(m.number);
        lines.push_back(m.line);
        inserts.push_back(m.insert);
    }
    void listing_line(const std::string&) override {}

    // FE1 over the first unit of the source, with the options adjusted.
    std::unique_ptr<Fe1Unit> run(const std::string& source,
                                 const std::function<void(driver::OptionBlock&)>& adjust = {}) {
        numbers.clear();
        lines.clear();
        inserts.clear();
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        if (adjust) adjust(block_);
        if (constants && !started_) {
            context_.start(block_);
            started_ = true;
        }
        driver::UnitEntry* u = store_.scan({{"main.f", source}}, block_);
        auto fe1 = std::make_unique<Fe1Unit>(*u, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    static std::vector<const StatementItem*> items(const Fe1Unit& fe1, std::uint8_t code) {
        std::vector<const StatementItem*> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next)
            if (i->code == code) v.push_back(i);
        return v;
    }
    static std::vector<int> codes(const Fe1Unit& fe1) {
        std::vector<int> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next) v.push_back(i->code);
        return v;
    }
    // The symbol entry of the name (upper case) in the unit's scope.
    static il::Var* variable(const Fe1Unit& fe1, const char* name) {
        for (il::Var* v = fe1.scopes.scope ? fe1.scopes.scope->variables : nullptr; v; v = static_cast<il::Var*>(v->link))
            if (v->name.spelling && std::string(v->name.spelling->text(), v->name.spelling->length) == name) return v;
        return nullptr;
    }

    bool constants = false;   // set before the first run
    std::vector<int> numbers, lines;
    std::vector<std::string> inserts;
    driver::OptionBlock block_{};
    RecordStore store_;
    CompileUnitContext context_;
    bool started_ = false;
};

}  // namespace rzq::scan::testing
