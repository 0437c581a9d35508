// FE1 and FE2 over a small source in-process: the units' entities completed
// and their statements walked, with the messages queued for the unit and
// the statement items FE2 leaves.
#pragma once

#include <gtest/gtest.h>

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/references.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/fe1.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/intrinsic_references.h"

namespace rzq::sema::testing {

class Fe2Fixture : public ::testing::Test, public scan::Fe1Sink {
protected:
    struct Message {
        int number;
        std::int32_t line;
        std::string insert;
    };
    void fe1_message(const scan::Fe1Message& m) override { fe1_messages.push_back(m.number); }
    void listing_line(const std::string&) override {}

    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
        unit_context_.context.message_directory = RZQ_MSG_DIR;
    }
    void TearDown() override {
        // The units die with the fixture; the next test must not reach them.
        front_end_state().current_unit = nullptr;
        front::set_current_unit(nullptr);
        fe2_arena() = scan::RecordArena();
        clear_internal_functions();
    }

    // FE1 over the source; FE2 not yet.
    void run_fe1(const std::string& source) {
        fe1_messages.clear();
        unit = nullptr;   // the first unit of this source, not of an earlier one
        unit_ = store_.scan({{"main.f", source}}, block_);
        // Each source is a compilation of its own: the compile unit's routine
        // list starts empty; the earlier source's records stay alive for
        // what still points at them.
        if (fe1_) earlier_fe1_.push_back(std::move(fe1_));
        unit_context_.cud.routine_list = nullptr;
        fe1_ = std::make_unique<scan::Fe1Unit>(*unit_, block_, scan::file_name_record("main.f", 6), *this);
        scan::setup_standard_types(fe1_->types, fe1_->permanent_area(), false, false, true);
        fe1_->types_ready = true;
        fe1_->scopes.unit_options = &block_;
        fe1_->scopes.pass_sink = &fe1_->pass_messages();
        // Asked for, FE1's diagnostics (initialization expressions) join numbers().
        if (fe1_diagnostics_to_unit) unit_context_.context.current_unit = unit_;
        fe1_->run();
        unit_context_.context.current_unit = unit_;
        front::unit_references() = nullptr;
    }
    // FE1 over the source, then FE2's entity completion and walk of every unit.
    void compile(const std::string& source) {
        run_fe1(source);
        for (const il::Pud* p : fe1_->scopes.descriptors) {
            auto* u = const_cast<il::Pud*>(p);
            if (!u->info || u->unit_kind == 0) continue;
            front_end_state().current_unit = u;
            clear_fe2_unit_state();
            complete_unit_entities(*u);
            fe2_walk_unit(*u);
            if (!unit) unit = u;
        }
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const driver::MessageGroup* g = unit_ ? unit_->message_groups : nullptr; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next) v.push_back(m->number);
        return v;
    }
    std::string first_insert() const {
        const driver::MessageGroup* g = unit_ ? unit_->message_groups : nullptr;
        if (!g || !g->first || g->first->insert_count == 0 || !g->first->inserts[0]) return {};
        return g->first->inserts[0];
    }
    // The unit's statement items from the first to the last.
    std::vector<scan::StatementItem*> items() const {
        std::vector<scan::StatementItem*> v;
        if (!unit || !unit->info) return v;
        for (scan::StatementItem* i = unit->info->first_item; i; i = i->next) {
            v.push_back(i);
            if (i == unit->info->last_item) break;
        }
        return v;
    }
    template <class T>
    T* first_item_of(int code) const {
        for (scan::StatementItem* i : items())
            if (i->code == code) return static_cast<T*>(i);
        return nullptr;
    }
    // The first item of "print *, <item>" compiled after the declarations
    // (under run-time checks the items go to item-transfer statements).
    const void* printed_item(const std::string& declarations, const std::string& item) {
        compile("program p\n" + declarations + "\nprint *, " + item + "\nend\n");
        for (scan::StatementItem* i : items())
            if (fe2_dispatch_case(i->code) == 17) {
                auto* s = static_cast<IoStatement*>(i);
                il::Record* first = s->control ? s->control->first_item : s->first_item;
                if (!first) continue;
                return scan::record_kind(first) == kDdoKind ? reinterpret_cast<const Ddo*>(first)->item
                                                            : reinterpret_cast<const Dio*>(first)->item;
            }
        return nullptr;
    }
    // The root of the first assignment's expression.
    const void* assigned() const {
        auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
        EXPECT_NE(a, nullptr);
        return a ? a->expression : nullptr;
    }
    il::Var* variable(const char* name) const {
        for (il::Var* v = unit ? unit->variables : nullptr; v; v = static_cast<il::Var*>(static_cast<void*>(v->link)))
            if (!(v->flags & il::var_flag::kNumbered) && v->name.spelling &&
                strcasecmp(v->name.spelling->text(), name) == 0)
                return v;
        return nullptr;
    }

    std::vector<int> fe1_messages;
    bool fe1_diagnostics_to_unit = false;
    driver::OptionBlock block_{};
    scan::testing::CompileUnitContext unit_context_;
    scan::testing::RecordStore store_;
    driver::UnitEntry* unit_ = nullptr;
    std::unique_ptr<scan::Fe1Unit> fe1_;
    std::vector<std::unique_ptr<scan::Fe1Unit>> earlier_fe1_;
    il::Pud* unit = nullptr;
};

inline const Ddy* as_operation(const void* x) {
    return scan::record_kind(x) == kDdyKind ? static_cast<const Ddy*>(x) : nullptr;
}

}  // namespace rzq::sema::testing
