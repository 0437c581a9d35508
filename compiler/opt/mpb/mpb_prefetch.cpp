// Prefetch insertion: in innermost loops, a reference addressed through a
// register the loop steps by a constant gets a prefetch of the same
// reference shifted ahead in the direction of the stepping.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_late_util.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;
using namespace mpb_late;

namespace {

constexpr int kPrefetch = 745;

// A heap list: a sentinel node and a count over a circular doubly linked ring.
struct ListNode {
    void* value;
    ListNode* next;
    ListNode* previous;
};
struct List {
    ListNode sentinel;
    int count;
};

void* heap(std::size_t bytes) {
    void* p = std::malloc(bytes);
    if (!p) {
        driver::print_numbered_message("0011", nullptr, nullptr);
        std::exit(1);
    }
    return p;
}

List* list_new() {
    auto* l = static_cast<List*>(heap(sizeof(List)));
    l->sentinel.value = nullptr;
    l->sentinel.next = l->sentinel.previous = &l->sentinel;
    l->count = 0;
    return l;
}
ListNode* list_end(List* l) { return &l->sentinel; }
ListNode* list_first(List* l) { return l->sentinel.next; }
void list_insert_before(List* l, ListNode* at, void* value) {
    auto* n = static_cast<ListNode*>(heap(sizeof(ListNode)));
    n->value = value;
    n->next = at;
    n->previous = at->previous;
    at->previous->next = n;
    at->previous = n;
    ++l->count;
}
void list_append(List* l, void* value) { list_insert_before(l, list_end(l), value); }
template <typename T, typename F>
ListNode* list_find(List* l, F test) {
    for (ListNode* n = list_first(l); n != list_end(l); n = n->next)
        if (test(static_cast<T*>(n->value))) return n;
    return list_end(l);
}
template <typename T>
T* make_record() {
    return new (heap(sizeof(T))) T();
}

struct Element {
    std::int32_t displacement;
    il::Lgs* reference;
    Gen* gen;
};
struct Group {
    il::Lgs* first_reference;
    Gen* update;
    List* elements;
};
struct Induction {
    Gen* update;
    Record* reg;
    List* groups;
};

struct Settings {
    bool load_only, at_update, trace, widen, first_only;
    int mode, distance;
};
Settings settings;

// The step's constant: integer kinds of up to 4 bytes only.
bool step_constant(Record* r) {
    std::int64_t v = 0;
    return small_int_value(r, v);
}

void collect_inductions(Scr* region, List* list) {
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) {
            if (is_marker(g->opcode) || (g->opcode != mop::kAdd && g->opcode != mop::kSub)) continue;
            Record* r = g->operand(1);
            if (!integer_type(g->type) || !is_reg(r) || g->operand(2) != r || coordinate_id_of(r) <= 0) continue;
            if (!step_constant(g->operand(3))) continue;
            auto* ind = make_record<Induction>();
            ind->update = g;
            ind->reg = r;
            ind->groups = list_new();
            list_append(list, ind);
        }
    }
}

void add_element(Induction* ind, il::Lgs* ref, Gen* g) {
    ListNode* gn = list_find<Group>(ind->groups, [&](Group* x) { return x->first_reference->link == ref->link; });
    Group* group;
    if (gn == list_end(ind->groups)) {
        group = make_record<Group>();
        group->first_reference = ref;
        group->update = ind->update;
        group->elements = list_new();
        list_append(ind->groups, group);
    } else {
        group = static_cast<Group*>(gn->value);
    }
    auto* e = make_record<Element>();
    e->displacement = ref->displacement;
    e->reference = ref;
    e->gen = g;
    const bool up = MPB_is_increasing(ind->update);
    // Increasing: decreasing displacements (after equal ones); decreasing: increasing ones.
    ListNode* at = list_find<Element>(group->elements, [&](Element* x) {
        return up ? x->displacement < e->displacement : x->displacement >= e->displacement;
    });
    list_insert_before(group->elements, at, e);
}

void collect_references(Scr* region, List* list) {
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) {
            if (is_marker(g->opcode) || g->opcode == kPrefetch) continue;
            if (settings.load_only && g->opcode != mop::kLoad) continue;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* r = g->operand(i);
                if (!r || !((r->kind == il::kind::kAxd && static_cast<il::Lgs*>(r)->first) || r->kind == il::kind::kBxd))
                    continue;
                auto* ref = static_cast<il::Lgs*>(r);
                for (ListNode* n = list_first(list); n != list_end(list); n = n->next) {
                    auto* ind = static_cast<Induction*>(n->value);
                    if (ref->first == ind->reg) add_element(ind, ref, g);
                }
            }
        }
    }
}

int emit_prefetch(Element* e, Gen* update) {
    Gen* position = settings.at_update ? update : e->gen;
    const int scale = 2 << (e->reference->mode & 3);
    if (settings.trace)
        std::printf("stride=%d,inc=%d,scale=%d\n", scale * MPB_increment(update), MPB_increment(update), scale);
    Gen* p = MPB_new_gen(position, false, kPrefetch);
    p->type = il::type::kI4;
    // Code output reads the prefetched reference from the first slot (hint 0).
    il::Lgs* copy = il::copy_lgs(e->reference);
    if (settings.trace) std::printf("old displacement%d\n", copy->displacement);
    copy->displacement += MPB_prefetch_shift(update);
    if (settings.trace) std::printf("new displacement%d\n", copy->displacement);
    p->operand(1) = copy;
    return 1;
}

int place_prefetches(List* list) {
    int placed = 0;
    for (ListNode* n = list_first(list); n != list_end(list); n = n->next) {
        auto* ind = static_cast<Induction*>(n->value);
        const bool up = MPB_is_increasing(ind->update);
        for (ListNode* gn = list_first(ind->groups); gn != list_end(ind->groups); gn = gn->next) {
            auto* group = static_cast<Group*>(gn->value);
            List* els = group->elements;
            if (settings.mode == 2) {
                if (settings.trace) std::printf("freq = %d\n", els->count);
                if (els->count > 0)
                    placed += emit_prefetch(static_cast<Element*>((up ? list_first(els) : els->sentinel.previous)->value),
                                            ind->update);
            } else if (settings.mode == 1) {
                for (ListNode* en = list_first(els); en != list_end(els); en = en->next)
                    placed += emit_prefetch(static_cast<Element*>(en->value), ind->update);
            } else {
                Element* last = nullptr;
                for (ListNode* en = list_first(els); en != list_end(els); en = en->next) {
                    auto* e = static_cast<Element*>(en->value);
                    if (!last) {
                        placed += emit_prefetch(e, ind->update);
                        last = e;
                        if (settings.first_only) break;
                        continue;
                    }
                    std::int64_t d = static_cast<std::int64_t>(e->displacement) - last->displacement;
                    if (d < 0) d = -d;
                    if (d > settings.distance) {
                        placed += emit_prefetch(e, ind->update);
                        last = e;
                    }
                }
            }
        }
    }
    return placed;
}

}  // namespace

bool MPB_is_increasing(Gen* update) {
    std::int64_t c = 0;
    if (update->opcode == mop::kAdd) return !small_int_value(update->operand(3), c) || c > 0;
    if (update->opcode == mop::kSub) return small_int_value(update->operand(3), c) && c <= 0;
    return true;
}

int MPB_increment(Gen* update) {
    std::int64_t c = 0;
    if (!small_int_value(update->operand(3), c)) return 0;
    if (update->opcode == mop::kAdd) return static_cast<int>(c);
    if (update->opcode == mop::kSub) return static_cast<int>(-c);
    return 0;
}

int MPB_prefetch_shift(Gen* update) {
    const int a = MPB_increment(update);
    const int magnitude = a < 0 ? -a : a;
    if (settings.widen && magnitude >= settings.distance) return magnitude;
    return MPB_is_increasing(update) ? settings.distance : -settings.distance;
}

int MPB_prefetch_region(Scr* region) {
    List* list = list_new();
    collect_inductions(region, list);
    collect_references(region, list);
    return place_prefetches(list);
}

void MPB_insert_prefetches(il::Pud* unit) {
    const MpbSwitches& sw = mpb_switches();
    const auto* options = static_cast<const driver::OptionBlock*>(unit->option_block);
    if (!sw.prefetch_on && !(options && options->prefetch)) return;
    settings = Settings{sw.prefetch_load, sw.prefetch_mem, sw.prefetch_msg, sw.prefetch_up, sw.prefetch_first,
                        sw.prefetch_mode, sw.prefetch_stride};
    il::Pud* first = il::next_pud(0, nullptr);
    const auto* compile_options = first ? static_cast<const driver::OptionBlock*>(first->option_block) : nullptr;
    if (compile_options && compile_options->target_processor[0] == ':') {
        settings.first_only = true;
        if (!settings.distance) settings.distance = 128;
    }
    if (!settings.distance) settings.distance = 64;
    auto* root = static_cast<Scr*>(unit->region_root);
    std::vector<Scr*> regions;
    for (Scr* s = root; s; s = il::next_scr_node(0, s))
        if (s != root && !s->first_child && s->loop && s->loop->kind == il::kind::kIod &&
            mpb_loop_kind(s->loop) != il::iod_kind::kNoMessage)
            regions.push_back(s);
    for (Scr* s : regions) MPB_prefetch_region(s);
}

}  // namespace rzq::opt
