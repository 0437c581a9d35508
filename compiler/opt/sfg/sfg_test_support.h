// Builders of linear forms and loop levels for the SFG tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/opt_test_support.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg::testing {

// One term: coefficient and up to three factors.
struct T {
    std::int64_t c;
    il::Record* a = nullptr;
    il::Record* b = nullptr;
    il::Record* d = nullptr;
};

inline DepTerm* form(const std::vector<T>& terms, bool normalize = true) {
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (const T& t : terms) {
        DepTerm* x = dep_constant(t.c);
        for (il::Record* f : {t.a, t.b, t.d})
            if (f) x->factors[x->count++ - 1] = f;
        *tail = x;
        tail = &x->next;
    }
    if (normalize) MP_dep_normalize(&head);
    return head;
}

// A form's terms as {coefficient, factor count} pairs, for comparisons.
inline std::vector<std::pair<std::int64_t, int>> shape(const DepTerm* list) {
    std::vector<std::pair<std::int64_t, int>> out;
    for (const DepTerm* t = list; t; t = t->next) out.emplace_back(t->coefficient, t->factor_count());
    return out;
}

// An SST form of the entries.
inline il::Sst* sst(std::vector<il::SstEntry> entries, std::uint16_t flags = 0) {
    auto* s = il::new_perm_record<il::Sst>(il::kind::kSst, sizeof(il::SstEntry) * entries.size());
    s->count = static_cast<std::uint16_t>(entries.size());
    s->flags = flags;
    for (std::size_t k = 0; k < entries.size(); ++k) s->entries()[k] = entries[k];
    return s;
}
inline il::Record* c4(std::int32_t value) {
    return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(value));
}

class SfgTest : public opt::testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        reset_sfg_state();
    }
    void TearDown() override {
        reset_sfg_state();
        OptTest::TearDown();
    }
    il::Record* v(const char* name) { return var(name); }
    // A relation item {variable, constant, relation} of the loop.
    void relate(il::Record* variable, int rel, std::int64_t constant) {
        auto* item = new OclItem{};
        items_.push_back(item);
        item->specifier = 12;
        item->first = variable;
        item->relation = static_cast<std::uint8_t>(rel);
        item->constant = constant;
        item->has_constant = true;
        item->next = sfg_state().loop_ocl;
        sfg_state().loop_ocl = item;
        sfg_state().has_ocl = true;
    }
    void relate(il::Record* a, int rel, il::Record* b) {
        auto* item = new OclItem{};
        items_.push_back(item);
        item->specifier = 11;
        item->first = a;
        item->second = b;
        item->relation = static_cast<std::uint8_t>(rel);
        item->next = sfg_state().loop_ocl;
        sfg_state().loop_ocl = item;
        sfg_state().has_ocl = true;
    }
    ~SfgTest() override {
        for (OclItem* i : items_) delete i;
    }
    std::vector<OclItem*> items_;
};

}  // namespace rzq::opt::sfg::testing
