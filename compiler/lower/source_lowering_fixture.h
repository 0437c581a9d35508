// Test fixture: FE1, FE2 and FE3 over a real source, and readers of the
// operations FE3 leaves in the unit's blocks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "front/sema/data_statements.h"
#include "front/sema/sema_test_util.h"
#include "il/memory_pool.h"
#include "lower/emit.h"
#include "lower/fe3.h"

namespace rzq::lower::testing {

class SourceLoweringFixture : public sema::testing::Fe2Fixture {
protected:
    void SetUp() override {
        static const bool pools = [] {
            il::create_il_pools();
            return true;
        }();
        (void)pools;
        Fe2Fixture::SetUp();
    }
    // The source through FE3: the unit's operations in block order without
    // SID and EFU; the source's variables are kept by name first.
    std::vector<il::Gen*> lowered_source(const std::string& source) {
        compile(source);
        if (with_data_statements && unit) {
            sema::merge_initialization_items(*unit);
            if (unit->data_list) sema::run_data_statements(*unit);
        }
        EXPECT_TRUE(numbers().empty());
        EXPECT_NE(unit, nullptr);
        std::vector<il::Gen*> out;
        if (!unit) return out;
        names_.clear();
        for (il::Var* v = unit->variables; v; v = static_cast<il::Var*>(static_cast<void*>(v->link)))
            if (!(v->flags & il::var_flag::kNumbered) && v->name.spelling) names_[v->name.spelling->text()] = v;
        unit_context_.cud.first_unit = unit;
        fe3_run();
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                if (g->opcode != opc::kSid && g->opcode != opc::kEfu) out.push_back(g);
            }
        return out;
    }
    // A main program of the declarations and statements: the operations of
    // its body, without the compile-option call and END's STOP.
    std::vector<il::Gen*> lowered_body(const std::string& declarations, const std::string& statements) {
        constexpr int kStop = 157;
        std::vector<il::Gen*> out = lowered_source("program p\n" + declarations + "\n" + statements + "\nend\n");
        if (!out.empty() && out.front()->opcode == opc::kCallpe) out.erase(out.begin());
        if (!out.empty() && out.back()->opcode == kStop) out.pop_back();
        return out;
    }
    il::Var* named(const char* name) const {
        auto it = names_.find(name);
        return it == names_.end() ? nullptr : it->second;
    }
    static std::vector<int> opcodes(const std::vector<il::Gen*>& ops) {
        std::vector<int> out;
        for (il::Gen* g : ops) out.push_back(g->opcode);
        return out;
    }
    std::map<std::string, il::Var*> names_;
    // FE2's DATA step before FE3 (the images of default initialisation).
    bool with_data_statements = false;
};

}  // namespace rzq::lower::testing
