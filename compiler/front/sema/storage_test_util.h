// Test helpers of the storage-association and DATA steps: named entities
// of a unit, COMMON blocks, EQUIVALENCE sets and FE1 object tokens.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "front/const/convert.h"
#include "front/const/eval_test_util.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/const/expression_copy.h"
#include "front/sema/fe2.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema::testing {

class StorageFixture : public front::testing::EvalFixture {
protected:
    void SetUp() override {
        EvalFixture::SetUp();
        clear_fe2_unit_state();
        clear_lists();
        pud_.kind = il::kind::kPud;
        pud_.unit_kind = 1;
        pud_.first_statement = static_cast<const scan::StatementNode*>(at());
        fe2_set_current_statement(at());
    }

    // Forgets the unit's EQUIVALENCE sets, DATA and initialization lists.
    void clear_lists() {
        pud_.data_list = nullptr;
        pud_info_.equivalence_sets = nullptr;
        pud_info_.initializations = nullptr;
        pud_.info = &pud_info_;
    }
    // Gives a unit (a DPL of its own when it has none) its initialization list.
    void set_initializations(il::Pud& u, decl::DataItem* items) {
        if (!u.info) {
            auto* info = static_cast<scan::UnitInfo*>(front::alloc_general(sizeof(scan::UnitInfo)));
            std::memset(static_cast<void*>(info), 0, sizeof(scan::UnitInfo));
            u.info = info;
        }
        u.info->initializations = items;
    }

    template <typename T>
    T* record(std::uint8_t kind) {
        auto* r = static_cast<T*>(front::alloc_general(sizeof(T)));
        std::memset(static_cast<void*>(r), 0, sizeof(T));
        reinterpret_cast<unsigned char*>(r)[sizeof(void*)] = kind;
        return r;
    }
    il::Spl* spelling(const std::string& text) {
        auto* s = static_cast<il::Spl*>(front::alloc_general(static_cast<std::uint32_t>(sizeof(il::Spl) + text.size() + 1)));
        std::memset(static_cast<void*>(s), 0, sizeof(il::Spl));
        s->kind = il::kind::kSpl;
        s->length = static_cast<std::uint16_t>(text.size());
        std::memcpy(s->text(), text.c_str(), text.size() + 1);
        return s;
    }
    // A named entity of the type with the bounds (lower, upper) per dimension.
    il::Var* entity(const std::string& name, int type, std::initializer_list<std::pair<int, int>> bounds = {},
                    std::uint32_t length = 0) {
        const front::Cnt* lower[front::kMaxRank];
        const front::Cnt* extents[front::kMaxRank];
        int rank = 0;
        for (const auto& b : bounds) {
            lower[rank] = front::bound_constant(b.first);
            extents[rank] = front::bound_constant(b.second - b.first + 1);
            ++rank;
        }
        il::Var* v;
        const bool sized = type == front::kCharacter || type == front::kNational;
        if (rank == 0)
            v = front::make_temporary(nullptr, type, 0, 0, sized ? front::type_size_constant(type, length) : nullptr, 84, 0);
        else
            v = front::make_shaped_object(type, length, nullptr, rank, lower, extents, at());
        v->flags &= ~il::var_flag::kNumbered;
        v->name.spelling = spelling(name);
        v->storage_class = il::storage_class::kFortLocal;
        if (rank) v->shape_flags |= scan::kShapeArray;
        v->alignment = static_cast<std::uint8_t>(type == front::kCharacter ? 1 : 4);
        return v;
    }
    // An array as the declarations make it: its dimension record on the DPD.
    il::Var* declared_array(const std::string& name, int type, std::initializer_list<std::pair<int, int>> bounds) {
        il::Var* v = entity(name, type);
        auto* spec = record<decl::ArraySpec>(decl::kArraySpecKind);
        spec->bounds = record<decl::BoundsArray>(decl::kBoundsArrayKind);
        spec->extents = record<decl::ExtentList>(decl::kExtentListKind);
        spec->strides = record<decl::StrideList>(decl::kStrideListKind);
        const std::int64_t element = element_size_by_type(*v);
        std::int64_t count = 1;
        std::uint32_t i = 0;
        for (const auto& b : bounds) {
            spec->bounds->lower(static_cast<int>(i)) = node(integer(front::kInteger4, b.first), 48);
            spec->bounds->upper(static_cast<int>(i)) = node(integer(front::kInteger4, b.second), 48);
            const std::int64_t extent = b.second - b.first + 1;
            spec->extents->extents[i] = integer(front::kInteger4, extent);
            spec->strides->strides[i] = integer(front::kInteger4, element * count);
            count *= extent;
            ++i;
        }
        spec->rank = spec->bounds->rank = spec->extents->rank = spec->strides->rank = i;
        spec->extents->element_count = integer(front::kInteger4, count);
        spec->total_size = integer(front::kInteger4, element * count);
        auto* d = record<scan::Attributes>(scan::kAttributesKind);
        d->dimension = spec;
        v->attributes = d;
        v->shape_flags |= scan::kShapeArray;
        return v;
    }
    scan::CommonBlock* common(const std::string& name, std::initializer_list<std::pair<il::Var*, int>> members,
                              int size) {
        auto* b = record<scan::CommonBlock>(il::kind::kCom);
        b->name = name.empty() ? nullptr : spelling(name);
        b->statement = static_cast<const scan::StatementNode*>(at());
        b->size = size;
        scan::CommonMember** tail = &b->members;
        for (const auto& m : members) {
            auto* c = record<scan::CommonMember>(scan::kCommonMemberKind);
            c->symbol = m.first;
            c->offset = m.second;
            m.first->flags2 |= scan::kVar2CommonMember;
            m.first->storage_class = il::storage_class::kExtrCom;
            *tail = c;
            tail = &c->next;
        }
        scan::CommonBlock** at_end = &pud_.common_blocks;
        while (*at_end) at_end = &(*at_end)->next;
        *at_end = b;
        return b;
    }
    // One designator: the entity and its subscripts.
    struct Designator {
        il::Var* v;
        std::vector<int> subscripts;
    };
    decl::EquivalenceSet* equivalence(std::initializer_list<Designator> members) {
        auto* s = record<decl::EquivalenceSet>(decl::kEquivalenceSetKind);
        s->statement = at();
        decl::EquivalenceObject** tail = &s->first;
        for (const Designator& d : members) {
            auto* e = record<decl::EquivalenceObject>(decl::kEquivalenceObjectKind);
            e->variable = d.v;
            for (int x : d.subscripts) e->subscripts[e->subscript_count++] = integer(front::kInteger4, x);
            if (e->subscript_count) e->form |= decl::kEquivalenceSubscripted;
            d.v->flags2 |= kVar2Equivalenced;
            *tail = e;
            tail = &e->next;
        }
        decl::EquivalenceSet** at_end = &unit_equivalence_sets(pud_);
        while (*at_end) at_end = &(*at_end)->next;
        *at_end = s;
        return s;
    }
    // The members of a class as (name, offset), in list order.
    static std::vector<std::pair<std::string, int>> members_of(const decl::EquivalenceSet* s) {
        std::vector<std::pair<std::string, int>> out;
        for (const decl::EquivalenceObject* m = s->first; m; m = m->next)
            out.emplace_back(m->variable->name.spelling->text(), m->offset);
        return out;
    }

    // ---- FE1 object tokens and DATA items ----
    front::Dex* node(const void* operand, std::uint8_t op, std::uint8_t form = 0) {
        auto* d = record<front::Dex>(front::kExpressionKind);
        d->operand = const_cast<void*>(operand);
        d->op = op;
        d->form = form;
        return d;
    }
    static front::Dex* chain(std::initializer_list<front::Dex*> nodes) {
        front::Dex* first = nullptr;
        front::Dex** tail = &first;
        for (front::Dex* n : nodes) {
            *tail = n;
            while (n->next) n = n->next;
            tail = &n->next;
        }
        return first;
    }
    // name(subscripts): the subscript nodes end with 21, 22 or 37.
    front::Dex* element(il::Var* v, std::uint32_t count, std::initializer_list<front::Dex*> nodes,
                        std::uint8_t op = 48) {
        front::Dex* head = node(v, 29);
        head->item_count = count;
        head->next = chain(nodes);
        return node(head, op, 1);
    }
    // name(range) of a scalar, or a parenthesised group without a name.
    front::Dex* parenthesised(il::Var* v, std::initializer_list<front::Dex*> nodes, std::uint8_t op = 48) {
        front::Dex* head = node(v, 30);
        head->next = chain(nodes);
        return node(head, op, 4);
    }
    front::Dex* open_do(il::Var* v, front::Dex* start, front::Dex* end, front::Dex* step, int column = 0) {
        auto* entry = record<scan::ScopeEntry>(scan::kScopeEntryKind);
        entry->object = v;
        auto* c = record<scan::ImpliedDoControl>(scan::kImpliedDoControlKind);
        c->do_variable = entry;
        c->start = start;
        c->end = end;
        c->step = step;
        c->column = static_cast<std::int16_t>(column);
        return node(c, 33);
    }
    front::Dex* close_do() { return node(nullptr, 38); }
    front::Dex* number(std::int64_t value, std::uint8_t op) { return node(integer(front::kInteger4, value), op); }
    scan::ValueItem* value(const void* repeat, const void* v) {
        auto* r = record<scan::ValueItem>(scan::kValueItemKind);
        r->repeat = repeat;
        r->value = v;
        return r;
    }
    // A DATA statement (or an initialization without repeat count) of the unit.
    decl::DataItem* data(front::Dex* objects, scan::ValueItem* values) {
        auto* item = record<decl::DataItem>(decl::kDataItemKind);
        item->objects = objects;
        item->values = values;
        item->statement = static_cast<const scan::StatementNode*>(at());
        decl::DataItem** tail = &pud_.data_list;
        while (*tail) tail = &(*tail)->next;
        *tail = item;
        return item;
    }
    il::Var* static_entity(const std::string& name, int type, std::initializer_list<std::pair<int, int>> bounds = {},
                           std::uint32_t length = 0) {
        il::Var* v = entity(name, type, bounds, length);
        v->storage_class = il::storage_class::kStatic;
        return v;
    }
    il::Var* named_constant(const std::string& name, const void* value) {
        il::Var* v = entity(name, front::kInteger4);
        v->flags2 |= scan::kVar2NamedConstant;
        auto* d = record<scan::Attributes>(scan::kAttributesKind);
        d->value = this->value(nullptr, value);
        v->attributes = d;
        return v;
    }

    il::Pud pud_{};
    scan::UnitInfo pud_info_{};
};

}  // namespace rzq::sema::testing
