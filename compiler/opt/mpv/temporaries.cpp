// The run-time storage of the array statements' temporaries: each vector
// temporary whose size is known only at run time is found with its uses,
// its allocation point (before the load of its address) and its release
// point (after the region of its last use); temporaries with the same two
// points are allocated by one call and released by another.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "front/const/data_designators.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/constant_fold.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/variables.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_dvt.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;


// Request kinds and the plain-list form of the storage entries' blocks.
constexpr std::uint8_t kAllocateUnchecked = 0x49;  // 'I'
constexpr std::uint8_t kReleaseUnchecked = 0x46;   // 'F'
constexpr std::uint8_t kPlainList = 0x20;
// Argument-list entries: an immediate value, or an operand read and written.
constexpr std::uint8_t kEntryImmediate = il::esd_entry::kImmediate, kEntryReference = il::esd_entry::kReference, kUseBoth = il::esd_use::kBoth;
constexpr std::uint32_t kDescriptorSizeWord = 4;

struct Temporary {
    Var* variable;
    Var* descriptor;
    il::Btl* returns = nullptr;  // the alternate returns of a call that names it
    Oud* call_block = nullptr;
    Gen* dispatch = nullptr;     // the branch that takes them
};
struct Group {
    Oud* allocation_block;
    Gen* allocation_gen;  // the calls go before it
    Oud* release_block;
    Gen* release_gen;  // and after it
    std::vector<Temporary> temporaries;
    std::vector<Gen*> loads;  // the load of each temporary's address
};
// The groups of each unit, from its collection to its allocation.
std::vector<Group>& groups(Pud* unit) {
    static std::unordered_map<Pud*, std::vector<Group>> by_unit;
    return by_unit[unit];
}


// A vector temporary of the unit whose storage comes at run time.
bool is_dynamic_dvt(const Record* r, const Pud* unit) {
    if (!mpv_is_kind(r, il::kind::kVar)) return false;
    const auto* v = static_cast<const Var*>(r);
    return (v->flags & front::kTemporaryArray) && (v->flags & il::var_flag::kNumbered) &&
           !(v->flags2 & (scan::kVar2Allocatable | front::kVar2DescriptorObject)) && !(v->attribute_byte & il::var_attribute::kNoVectorTemporary) &&
           v->nesting_level == unit->nesting_level && v->storage_class == il::storage_class::kDynamic;
}

// The branch on a call's result that takes the alternate returns of the
// call, directly after it.
Gen* alternate_return_dispatch(Gen* call) {
    constexpr int kGotbl = 154;
    if (!(mpv_property(call).flags & il::opflag::kCall) || !call->operand(1)) return nullptr;
    Gen* next = mpv_as_gen(call->link);
    if (!next || next->opcode != kGotbl || next->operand(2) != call->operand(1) ||
        !mpv_is_kind(next->operand(1), il::kind::kBtl))
        return nullptr;
    return next;
}

// A position in the unit: block and gen, with an order.
struct Place {
    Oud* block = nullptr;
    Gen* gen = nullptr;
    int order = -1;
};

struct Use {
    Var* variable;
    il::Lgs* reference;
    Place at;
    Place region_open;   // the outermost region's VSHAPE, or the gen
    Place region_close;  // the outermost region's CVCR, or the gen
};

void search(Record* r, const Pud* unit, std::vector<std::pair<Var*, il::Lgs*>>& found) {
    if (!r) return;
    if (il::is_lgs_kind(r->kind)) {
        auto* l = static_cast<il::Lgs*>(r);
        if (is_dynamic_dvt(l->link, unit)) found.emplace_back(static_cast<Var*>(l->link), l);
        return;
    }
    // A call's whole chain of lists: an I/O call's items follow its first list.
    MP_each_list_item(r, [&](Record*& item) { search(item, unit, found); });
}

// The gen that defines `value` at or before `from` (walking back over the blocks).
Gen* defining_load(Record* value, const std::vector<Place>& gens, int from) {
    if (mpv_is_kind(value, il::kind::kStd)) return mpv_as_gen(value->link);
    for (int i = from; i >= 0; --i) {
        Gen* g = gens[static_cast<std::size_t>(i)].gen;
        if (g->opcode == 1 && g->operand(1) == value) return g;
    }
    return nullptr;
}

il::Esd* storage_arguments(Pud* unit, std::uint8_t request, int line, const std::vector<Temporary>& temporaries) {
    const int count = 7 + static_cast<int>(temporaries.size());
    auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * static_cast<std::size_t>(count + 1));
    e->argument_count = static_cast<std::uint16_t>(count);
    e->list_kind = 2;
    e->nesting_level = unit->nesting_level;
    for (int i = 0; i <= count; ++i) e->entries()[i].bytes[1] = 1;
    int n = 0;
    auto immediate = [&](il::ValueTypeCode type, std::uint32_t value) {
        il::EsdEntry& item = e->entries()[n++];
        item.kind = kEntryImmediate;
        item.bytes[0] = type;
        item.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(value));
    };
    immediate(il::type::kU1, request);
    immediate(il::type::kU1, 0);
    immediate(il::type::kU1, kPlainList);
    immediate(il::type::kU1, 0);
    immediate(il::type::kI4, static_cast<std::uint32_t>(line));
    immediate(il::type::kI4, static_cast<std::uint32_t>(temporaries.size()));
    immediate(il::type::kI4, 0);
    for (const Temporary& t : temporaries) {
        il::EsdEntry& item = e->entries()[n++];
        item.kind = kEntryReference;
        item.bytes[1] = kUseBoth;
        item.operand = t.descriptor;
    }
    if (unit->esd_tail) unit->esd_tail->link = e;
    else unit->esd_list = e;
    unit->esd_tail = e;
    return e;
}

Record* constant_operand(Record* r) {
    if (mpv_is_kind(r, il::kind::kCnt)) static_cast<il::Cnt*>(r)->flags |= il::cnt_flag::kMemory;
    return r;
}

// a * b before `place`: folded for two constants, else a MULT into an STD.
Record* product(Record* a, Record* b, Gen* place) {
    const il::ValueTypeCode t = il::address_integer_type();
    if (mpv_is_kind(a, il::kind::kCnt) && mpv_is_kind(b, il::kind::kCnt))
        if (il::Cnt* c = MP_fold(il::fold_code::kMultiply, t, static_cast<il::Cnt*>(a), static_cast<il::Cnt*>(b)))
            return c;
    il::Std* s = il::new_std(t);
    MP_make_gen_from_template(11, t, s, constant_operand(a), constant_operand(b), place, kBefore);
    if (mpv_is_kind(a, il::kind::kStd)) ++static_cast<il::Std*>(a)->use_count;
    if (mpv_is_kind(b, il::kind::kStd)) ++static_cast<il::Std*>(b)->use_count;
    return s;
}

// The size in bytes of a temporary stored into its descriptor's size word.
void store_size(Pud* unit, const Temporary& t, const il::Lgs* address_word, Gen* place) {
    const front::Ard* ard = front::array_of(t.variable);
    if (!ard || !ard->szd || !ard->sfd || ard->rank < 1) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
    // The extents and the element size, or their values computed in front of a loop.
    std::vector<Record*> operands(ard->szd->extents, ard->szd->extents + ard->rank);
    operands.push_back(ard->sfd->multipliers[0]);
    auto chosen = mpv_dvt_placements(unit).find(t.variable);
    if (chosen != mpv_dvt_placements(unit).end() && chosen->second.size.size() == operands.size())
        operands = chosen->second.size;
    Record* count = operands[0];
    for (int k = 1; k < ard->rank; ++k) count = product(count, operands[static_cast<std::size_t>(k)], place);
    Record* bytes = product(count, operands.back(), place);
    const il::ValueTypeCode at = il::address_integer_type();
    il::Cnt* zero = il::zero_constant(at);
    Record* size = bytes;
    if (!mpv_is_kind(bytes, il::kind::kCnt)) {
        il::Std* s = il::new_std(at);
        MP_make_gen_from_template(21, at, s, bytes, constant_operand(zero), place, kBefore);
        if (mpv_is_kind(bytes, il::kind::kStd)) ++static_cast<il::Std*>(bytes)->use_count;
        size = s;
    } else if (il::constant_is_negative(static_cast<il::Cnt*>(bytes))) {
        size = zero;
    }
    il::Lgs* word = il::copy_lgs(const_cast<il::Lgs*>(address_word));
    word->displacement += static_cast<std::int32_t>(kDescriptorSizeWord);
    word->third = nullptr;
    word->type = at;
    MP_make_gen_from_template(2, at, word, constant_operand(size), nullptr, place, kBefore);
    if (mpv_is_kind(size, il::kind::kStd)) ++static_cast<il::Std*>(size)->use_count;
}

Gen* storage_call(Pud* unit, int routine, il::Esd* arguments, Gen* place, int mode) {
    Gen* call = MP_make_gen_from_template(96, il::type::kNone, nullptr, il::find_or_insert_lbd(routine), arguments,
                                          place, mode);
    call->flags |= kGenTouchesDvt;
    unit->flag_byte |= il::pud_byte::kCallsRuntime;
    return call;
}

}  // namespace

namespace {

std::unordered_map<Record*, Ydr*>& loop_ydrs() {
    static std::unordered_map<Record*, Ydr*> by_loop;
    return by_loop;
}

// The loop a block belongs to: its SCR in an optimized unit, else its DO
// loop (the unit's root loop outside any).
Record* loop_of(Pud* unit, Oud* b) {
    if (effective_level(unit) != 0) return b->region ? b->region : unit->region_root;
    return b->loop ? static_cast<Record*>(b->loop) : unit->root_iod;
}

template <class T>
T* new_local(std::uint8_t k) {
    auto* r = static_cast<T*>(il::alloc_local(sizeof(T)));
    *r = T{};
    r->kind = k;
    return r;
}

// The groups as DVT regions of the loops they allocate in.
void make_ydrs(Pud* unit, const std::vector<Use>& uses) {
    loop_ydrs().clear();
    std::unordered_map<Record*, Ydr*> last;
    for (Group& g : groups(unit)) {
        auto* r = new_local<Ydr>(kind::kYdr);
        r->allocins_oud = g.allocation_block;
        r->allocins_lgh = g.allocation_gen;
        r->freeins_oud = g.release_block;
        r->freeins_lgh = g.release_gen;
        r->loop = loop_of(unit, g.allocation_block);
        Ydr*& tail = last[r->loop];
        if (tail) {
            tail->next = r;
            r->back = tail;
        } else {
            loop_ydrs()[r->loop] = r;
        }
        tail = r;
        Yda* previous = nullptr;
        for (std::size_t k = 0; k < g.temporaries.size(); ++k) {
            auto* a = new_local<Yda>(kind::kYda);
            a->type = g.temporaries[k].variable->type;
            a->dvt = g.temporaries[k].variable;
            a->descriptor = g.temporaries[k].descriptor;
            a->baseload_lgh = g.loads[k];
            a->btl = g.temporaries[k].returns;
            a->ydr = r;
            if (previous) {
                previous->next = a;
                a->back = previous;
            } else {
                r->ydabase = a;
            }
            previous = a;
            ++r->dvt_num;
            Ydu* tail_use = nullptr;
            for (const Use& u : uses) {
                if (u.variable != a->dvt) continue;
                if (u.reference->kind == il::kind::kExd) {
                    a->flags |= kYdaDynamicBase;
                    a->base_bo = u.reference->second;
                }
                auto* d = new_local<Ydu>(kind::kYdu);
                d->definition = u.at.gen->operand(1) == u.reference;
                d->oud = u.at.block;
                d->lgh = u.at.gen;
                d->lgs = u.reference;
                d->yda = a;
                if (tail_use) {
                    tail_use->next = d;
                    d->back = tail_use;
                } else {
                    a->ydubase = d;
                }
                tail_use = d;
            }
        }
    }
}

// Every loop of the unit, children first, the root last.
template <class F>
void each_loop(Pud* unit, F f) {
    if (effective_level(unit) != 0) {
        for_each_scr_postorder(static_cast<il::Scr*>(unit->region_root), [&](il::Scr* s) { f(s); });
        return;
    }
    struct Walk {
        static void post(il::Iod* l, F& f) {
            for (; l; l = static_cast<il::Iod*>(l->link)) {
                post(l->first_child, f);
                f(l);
            }
        }
    };
    if (unit->root_iod) {
        Walk::post(static_cast<il::Iod*>(unit->root_iod), f);
        return;
    }
    // Without a root loop: the outermost DO loops the blocks lie in.
    std::vector<il::Iod*> tops;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        il::Iod* l = b->loop;
        while (l && l->parent) l = l->parent;
        if (l && std::find(tops.begin(), tops.end(), l) == tops.end()) tops.push_back(l);
    }
    for (il::Iod* l : tops) {
        Walk::post(l->first_child, f);
        f(l);
    }
}

// The uses of the unit's temporaries, from the last collection.
std::vector<Use>& unit_uses(Pud* unit) {
    static std::unordered_map<Pud*, std::vector<Use>> by_unit;
    return by_unit[unit];
}

// A group released in a block before whole regions (at least two
// brackets) and the release of another group, with no allocation, fence
// or vector wait between, is released there together with the other: the
// releases of a block that only whole regions separate gather at the last.
// Places DVT optimization chose are kept.
void sink_releases(Pud* unit) {
    constexpr int kFence = 94, kVwait = 444, kVwaits = 446, kVwaitv = 447;
    std::unordered_map<const Gen*, std::vector<Group*>> released;
    std::unordered_map<const Gen*, int> allocated;
    for (Group& g : groups(unit)) {
        ++allocated[g.allocation_gen];
        bool chosen = false;
        for (const Temporary& t : g.temporaries) chosen = chosen || mpv_dvt_placements(unit).count(t.variable);
        if (!chosen) released[g.release_gen].push_back(&g);
    }
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (!b->region) continue;
        Gen* later = nullptr;  // the release point met last, later in the block
        int brackets = 0;
        for (Gen* g = b->end; g; g = mpv_gen_before(b, g)) {
            auto here = released.find(g);
            if (here != released.end() && g != later) {
                if (later && brackets >= 2) {
                    for (Group* r : here->second) {
                        r->release_block = b;
                        r->release_gen = later;
                    }
                    std::vector<Group*>& joined = released[later];
                    joined.insert(joined.end(), here->second.begin(), here->second.end());
                    here->second.clear();
                } else {
                    later = g;
                }
                brackets = 0;
            }
            if (g->opcode == mpv_op::kOvcr || g->opcode == mpv_op::kCvcr) ++brackets;
            if (g->opcode == kFence || g->opcode == kVwait || g->opcode == kVwaits || g->opcode == kVwaitv ||
                allocated.count(g))
                later = nullptr;
        }
    }
}

// The blocks' first and last orders and the branches between them: each
// gen's label operands and table targets.
struct Flow {
    std::unordered_map<const Oud*, std::pair<int, int>> span;  // first, last order
    std::unordered_map<const Oud*, Place> head;                // the begin marker
    std::vector<std::pair<const Oud*, const Oud*>> edges;
};

Flow flow_of(const std::vector<Place>& gens) {
    Flow f;
    for (const Place& p : gens) {
        auto [at, fresh] = f.span.try_emplace(p.block, p.order, p.order);
        if (fresh) f.head[p.block] = p;
        at->second.second = p.order;
        for (int i = 1; i <= il::operand_count(p.gen->opcode); ++i) {
            Record* x = p.gen->operand(i);
            if (mpv_is_kind(x, il::kind::kOud)) {
                f.edges.emplace_back(p.block, static_cast<Oud*>(x));
            } else if (mpv_is_kind(x, il::kind::kBtl)) {
                auto* table = static_cast<il::Btl*>(x);
                for (int k = 0; k < table->count; ++k) f.edges.emplace_back(p.block, table->targets()[k]);
                if (table->default_target) f.edges.emplace_back(p.block, table->default_target);
            }
        }
    }
    return f;
}

// A release after a use in a loop of blocks (one the front end builds
// before a statement's region) that allocation comes before goes after
// that loop, where each way on from the allocation meets it: past every
// branch back over the release, at every target a branch jumps to over it.
Place release_after_loops(const Flow& f, const std::vector<Place>& gens, const Place& allocation, Place release) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [from, to] : f.edges) {
            auto source = f.span.find(from);
            auto target = f.head.find(to);
            if (source == f.span.end() || target == f.head.end()) continue;
            const int end = source->second.second;
            const int into = target->second.order;
            Place next = release;
            if (end >= release.order && into > allocation.order && into <= release.order) {
                // Back into the range: after the source block.
                if (static_cast<std::size_t>(end + 1) >= gens.size()) continue;
                next = f.head.at(gens[static_cast<std::size_t>(end + 1)].block);
            } else if (end > allocation.order && end < release.order && into > release.order) {
                next = target->second;  // over the release
            }
            if (next.order > release.order) {
                release = next;
                moved = true;
            }
        }
    }
    return release;
}

void collect_groups(Pud* unit) {
    if (!unit) return;
    groups(unit).clear();
    // Every gen in program order, with the outermost region open around it.
    std::vector<Place> gens;
    std::vector<Use>& uses = unit_uses(unit);
    uses.clear();
    int depth = 0;
    Place open;
    std::vector<std::size_t> waiting;  // uses whose region is still open
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) {
            const int order = static_cast<int>(gens.size());
            gens.push_back({b, g, order});
            if (g->opcode == mpv_op::kOvcr) {
                if (depth++ == 0) {
                    Gen* shape = gen_previous(g);
                    open = {b, shape ? shape : g, order};
                }
                continue;
            }
            if (g->opcode == mpv_op::kCvcr) {
                if (--depth == 0) {
                    for (std::size_t u : waiting) uses[u].region_close = {b, g, order};
                    waiting.clear();
                }
                continue;
            }
            std::vector<std::pair<Var*, il::Lgs*>> found;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) search(g->operand(i), unit, found);
            for (auto& [v, l] : found) {
                Use u{v, l, {b, g, order}, {b, g, order}, {b, g, order}};
                if (depth > 0) {
                    u.region_open = open;
                    waiting.push_back(uses.size());
                }
                uses.push_back(u);
                g->flags |= kGenTouchesDvt;
            }
        }
    }
    const Flow flow = flow_of(gens);
    // Per temporary: the first and last uses, the descriptor from the load of its address.
    std::vector<Var*> seen;
    for (const Use& first : uses) {
        bool known = false;
        for (Var* v : seen) known = known || v == first.variable;
        if (known) continue;
        seen.push_back(first.variable);
        const Use* last = &first;
        for (const Use& u : uses)
            if (u.variable == first.variable && u.region_close.order > last->region_close.order) last = &u;
        Gen* load = nullptr;
        for (const Use& u : uses)
            if (u.variable == first.variable && !load && u.reference->kind == il::kind::kExd)
                load = defining_load(u.reference->second, gens, first.at.order);
        if (!load || load->opcode != 1 || !mpv_is_kind(load->operand(2), il::kind::kAxd))
            il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        auto* word = static_cast<il::Lgs*>(load->operand(2));
        if (!mpv_is_kind(word->link, il::kind::kVar)) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        Place allocation = first.region_open;
        for (const Place& p : gens)
            if (p.gen == load && p.order < allocation.order) allocation = p;
        Place release = release_after_loops(flow, gens, allocation, last->region_close);
        auto chosen = mpv_dvt_placements(unit).find(first.variable);
        if (chosen != mpv_dvt_placements(unit).end()) {
            allocation = {chosen->second.allocation_block, chosen->second.allocation_gen, allocation.order};
            release = {chosen->second.release_block, chosen->second.release_gen, release.order};
        }
        Temporary t{first.variable, static_cast<Var*>(word->link)};
        for (const Use& u : uses)
            if (u.variable == first.variable && !t.dispatch)
                if (Gen* dispatch = alternate_return_dispatch(u.at.gen)) {
                    t.returns = static_cast<il::Btl*>(dispatch->operand(1));
                    t.call_block = u.at.block;
                    t.dispatch = dispatch;
                }
        bool added = false;
        for (Group& g : groups(unit))
            if (g.allocation_gen == allocation.gen && g.release_gen == release.gen) {
                g.temporaries.push_back(t);
                g.loads.push_back(load);
                added = true;
            }
        if (!added)
            groups(unit).push_back(
                {allocation.block, allocation.gen, release.block, release.gen, {t}, {load}});
    }
    if ((mpa_switches().mpv_skip_mask & kMpvSinkReleases) && effective_level(unit) != 0) sink_releases(unit);
    make_ydrs(unit, uses);
}

// Static sizing: a temporary of run-time size whose every use lies in a
// region (directly, not in one nested in it) that names it whole and that
// also steps through an array of constant size gets storage of that
// array's element count, when that count is small; the region's elements
// are distinct elements of that array, so no more are needed.
constexpr std::uint16_t kWholeArrayReference = il::lgs_flag::kWholeArray;

bool integer_constant(const Record* r, std::int64_t& value) {
    if (!mpv_is_kind(r, il::kind::kCnt)) return false;
    const auto* c = static_cast<const il::Cnt*>(r);
    switch (c->type) {
        case il::type::kI1: case il::type::kI2: case il::type::kI4:
            value = static_cast<std::int32_t>(c->word(0));
            return true;
        case il::type::kI8:
            value = static_cast<std::int64_t>(c->word_pair());
            return true;
        default:
            return false;
    }
}

// Region dimensions 0..k-1 step through distinct dimensions of the array
// (`used`): each factor a non-zero multiple of one dimension's stride.
bool distinct_dimensions(const std::vector<std::int64_t>& factors, const std::vector<std::int64_t>& strides,
                         std::size_t k, std::vector<bool>& used) {
    if (k == factors.size()) return true;
    for (std::size_t d = 0; d < strides.size(); ++d) {
        if (used[d] || factors[k] % strides[d] != 0) continue;
        used[d] = true;
        if (distinct_dimensions(factors, strides, k + 1, used)) return true;
        used[d] = false;
    }
    return false;
}

// The element count of the array a vector gen of a region steps through
// with the reference and factors, when each element the region visits is
// another element of it: an array of constant extents that is no vector
// temporary, each constant factor a non-zero multiple of the stride of
// another of its dimensions. An array whose first or last extent is 1 may
// stand for one of any size (an old way of writing an assumed size).
bool distinct_elements_of(const il::Lgs* l, const Record* factors, int rank, std::int64_t& count) {
    if (rank < 1 || !l || (l->kind != il::kind::kAxd && l->kind != il::kind::kExd) ||
        !mpv_is_kind(l->link, il::kind::kVar) || l->third || l->fourth_operand() || !mpv_is_kind(factors, il::kind::kSfd))
        return false;
    const auto* v = static_cast<const Var*>(l->link);
    if ((v->flags & front::kTemporaryArray) || !(v->shape_flags & il::kShapeArray)) return false;
    const auto* f = reinterpret_cast<const front::Sfd*>(factors);
    std::int64_t total = 0;
    const std::int64_t element = front::element_length(v);
    const int dimensions = front::array_rank(v);
    if (dimensions < 1 || f->rank != static_cast<std::uint32_t>(rank) || element <= 0 ||
        !front::constant_storage_length(v, total) || total < 0)
        return false;
    std::vector<std::int64_t> strides;
    std::int64_t stride = element;
    for (int d = 0; d < dimensions; ++d) {
        std::int64_t lower = 0, upper = 0;
        if (!front::constant_bounds(v, d, lower, upper) || upper < lower) return false;
        const std::int64_t extent = upper - lower + 1;
        if (extent == 1 && (d == 0 || d == dimensions - 1)) return false;
        strides.push_back(stride);
        if (__builtin_mul_overflow(stride, extent, &stride)) return false;
    }
    std::vector<std::int64_t> steps;
    for (int k = 0; k < rank; ++k) {
        std::int64_t step = 0;
        if (!integer_constant(f->multipliers[k], step) || step == 0) return false;
        steps.push_back(step);
    }
    std::vector<bool> used(strides.size(), false);
    if (!distinct_dimensions(steps, strides, 0, used)) return false;
    count = total / element;
    return true;
}

// Every operand naming a record, inside storage references, argument and
// item lists.
int mentions(Record* r, const Record* x, int depth = 0) {
    if (!r || depth > 8) return 0;
    if (r == x) return 1;
    int n = 0;
    if (il::is_lgs_kind(r->kind)) {
        auto* l = static_cast<il::Lgs*>(r);
        for (Record* p : {l->link, l->first, l->second, l->third, l->fourth_operand()}) n += mentions(p, x, depth + 1);
    } else {
        MP_each_list_item(r, [&](Record*& item) { n += mentions(item, x, depth + 1); });
    }
    return n;
}

struct StaticSizing {
    std::unordered_map<const Gen*, Vcr*> innermost;  // the region a gen lies in directly
    std::unordered_map<Vcr*, std::vector<Gen*>> direct;
    std::unordered_map<Vcr*, int> rank;
    std::vector<Gen*> gens;  // the unit's, in program order
};

StaticSizing regions_of(Pud* unit) {
    StaticSizing z;
    std::unordered_map<const Gen*, Vcr*> by_top;
    for (Vcr* r = MPV_next_region(0, nullptr, unit); r; r = MPV_next_region(0, r, unit)) by_top[r->top_gen] = r;
    std::vector<Vcr*> open;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
        for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) {
            z.gens.push_back(g);
            if (g->opcode == mpv_op::kOvcr) {
                auto found = by_top.find(g);
                Vcr* r = found == by_top.end() ? nullptr : found->second;
                Gen* shape = gen_previous(g);
                const Record* szd = shape && shape->opcode == mpv_op::kVshape ? shape->operand(2) : nullptr;
                if (r && mpv_is_kind(szd, il::kind::kSzd)) z.rank[r] = reinterpret_cast<const front::Szd*>(szd)->rank;
                open.push_back(r);
                continue;
            }
            if (g->opcode == mpv_op::kCvcr) {
                if (!open.empty()) open.pop_back();
                continue;
            }
            if (!open.empty() && open.back()) {
                z.innermost[g] = open.back();
                z.direct[open.back()].push_back(g);
            }
        }
    return z;
}

// The region's shape is the temporary's, with the same operands, none
// written between the temporary's allocation and the region's VSHAPE in
// that block.
bool shape_is_temporary(const Group& g, const Temporary& t, Vcr* r) {
    Gen* shape = gen_previous(r->top_gen);
    if (!shape || shape->opcode != mpv_op::kVshape || r->top_block != g.allocation_block) return false;
    const Record* szd = shape->operand(2);
    const front::Ard* ard = front::array_of(t.variable);
    if (!mpv_is_kind(szd, il::kind::kSzd) || !ard || !ard->szd) return false;
    const auto* region = reinterpret_cast<const front::Szd*>(szd);
    if (region->rank != ard->rank) return false;
    std::vector<const Record*> extents;
    for (int k = 0; k < ard->rank; ++k) {
        const Record* a = region->extents[k];
        const Record* b = ard->szd->extents[k];
        std::int64_t x = 0, y = 0;
        if (a != b && !(integer_constant(a, x) && integer_constant(b, y) && x == y)) return false;
        if (!a || (a->kind != il::kind::kCnt && a->kind != il::kind::kStd && a->kind != il::kind::kVar)) return false;
        extents.push_back(a);
    }
    bool reached = false;
    for (Gen* x = g.allocation_gen; x; x = mpv_as_gen(x->link)) {
        if (x == shape) {
            reached = true;
            break;
        }
        if (mpv_property(x).flags & il::opflag::kCall) return false;
        const Record* result = il::operand_count(x->opcode) >= 1 ? x->operand(1) : nullptr;
        if (result && il::is_lgs_kind(result->kind)) result = static_cast<const il::Lgs*>(result)->link;
        for (const Record* e : extents)
            if (result == e && e->kind == il::kind::kVar) return false;
    }
    return reached;
}

// The element count the temporary's storage needs at most, or -1: every
// use lies directly in a region; one of them, of the temporary's shape,
// names the temporary whole and steps through an array of constant size.
std::int64_t static_count(const StaticSizing& z, const Group& g, const Temporary& t, const std::vector<const Use*>& uses,
                          std::int64_t limit) {
    const front::Ard* ard = front::array_of(t.variable);
    std::int64_t element = 0;
    if (!ard || !ard->sfd || !integer_constant(ard->sfd->multipliers[0], element) || element <= 0) return -1;
    std::vector<Vcr*> regions;
    for (const Use* u : uses) {
        auto in = z.innermost.find(u->at.gen);
        if (in == z.innermost.end() || u->reference->kind != il::kind::kExd) return -1;
        if (std::find(regions.begin(), regions.end(), in->second) == regions.end()) regions.push_back(in->second);
    }
    std::int64_t best = -1;
    for (Vcr* r : regions) {
        bool whole = false;
        for (const Use* u : uses) {
            const il::Lgs* l = u->reference;
            whole = whole || (z.innermost.at(u->at.gen) == r && (l->flags & kWholeArrayReference) && !l->first &&
                              l->displacement == 0 && il::operand_count(u->at.gen->opcode) >= 3 &&
                              u->at.gen->operand(3) == reinterpret_cast<Record*>(ard->sfd));
        }
        auto rank = z.rank.find(r);
        if (!whole || rank == z.rank.end() || !shape_is_temporary(g, t, r)) continue;
        for (Gen* x : z.direct.at(r)) {
            if (x->opcode != 257 && x->opcode != 258) continue;  // VLOAD, VSTORE
            Record* reference = x->operand(x->opcode == 257 ? 2 : 1);
            std::int64_t count = 0;
            if (!reference || !il::is_lgs_kind(reference->kind) ||
                !distinct_elements_of(static_cast<il::Lgs*>(reference), x->operand(3), rank->second, count))
                continue;
            if (count <= limit && (best < 0 || count < best)) best = count;
        }
    }
    return best;
}

// Nothing but the load of its address and its uses names the temporary,
// the variable holding its address, or its descriptor.
bool only_uses_name(const StaticSizing& z, const Temporary& t, Gen* load, const std::vector<const Use*>& uses) {
    Record* address = load->operand(1);
    std::size_t named = 0, addressed = 0, described = 0;
    for (Gen* g : z.gens)
        for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
            named += static_cast<std::size_t>(mentions(g->operand(i), t.variable));
            addressed += static_cast<std::size_t>(mentions(g->operand(i), address));
            described += static_cast<std::size_t>(mentions(g->operand(i), t.descriptor));
        }
    std::size_t through = 0;
    for (const Use* u : uses) through += u->reference->second == address;
    return mpv_is_kind(address, il::kind::kVar) && named == uses.size() && through == uses.size() &&
           addressed == uses.size() + 1 && described == 1;
}

// The temporary gets storage of `count` elements in the unit: its uses
// name it directly, the load of its address goes (the group's allocation
// point moves to the next gen when it was that load).
void make_static(Group& g, std::size_t k, const std::vector<const Use*>& uses, std::int64_t count) {
    const Temporary& t = g.temporaries[k];
    Gen* load = g.loads[k];
    front::Ard* ard = front::array_of(t.variable);
    std::int64_t element = 0;
    integer_constant(ard->sfd->multipliers[0], element);
    const std::uint64_t bytes = static_cast<std::uint64_t>(count * element);
    ard->total_size = il::make_il_constant(il::address_integer_type(), static_cast<std::uint32_t>(bytes >> 32),
                                           static_cast<std::uint32_t>(bytes));
    t.variable->storage_class = front::kStorageFortLocal;
    for (const Use* u : uses) {
        u->reference->kind = il::kind::kAxd;
        u->reference->second = nullptr;
    }
    MP_delete_gen(load, nullptr, 0);
    g.temporaries.erase(g.temporaries.begin() + static_cast<std::ptrdiff_t>(k));
    g.loads.erase(g.loads.begin() + static_cast<std::ptrdiff_t>(k));
}

// In a unit at level 3 or above, unless MPV switch bit 10: each
// temporary that static_count sizes gets static storage; at most the MPV
// size hint of elements (-zmpa=MPV:svt=), else 400 per level.
void size_statically(Pud* unit) {
    const MpaSwitches& sw = mpa_switches();
    const int level = effective_level(unit);
    if (level < 3 || (sw.mpv_skip_mask & kMpvKeepDynamicBases) || sw.mpa_managed) return;
    const std::int64_t limit = sw.mpv_scalar_expansion_limit != 0 ? sw.mpv_scalar_expansion_limit : 400 * level;
    StaticSizing z = regions_of(unit);
    std::vector<Group>& all = groups(unit);
    for (Group& g : all)
        for (std::size_t k = 0; k < g.temporaries.size();) {
            const Temporary t = g.temporaries[k];
            std::vector<const Use*> uses;
            for (const Use& u : unit_uses(unit))
                if (u.variable == t.variable) uses.push_back(&u);
            auto chosen = mpv_dvt_placements(unit).find(t.variable);
            const bool moved = chosen != mpv_dvt_placements(unit).end() && !chosen->second.size.empty();
            const std::int64_t count = moved || t.dispatch ? -1 : static_count(z, g, t, uses, limit);
            if (count < 0 || !only_uses_name(z, t, g.loads[k], uses)) {
                ++k;
                continue;
            }
            Gen* load = g.loads[k];
            for (Group& other : all)
                if (other.allocation_gen == load) other.allocation_gen = mpv_as_gen(load->link);
            make_static(g, k, uses, count);
            auto gone = std::find(z.gens.begin(), z.gens.end(), load);
            if (gone != z.gens.end()) z.gens.erase(gone);
        }
    all.erase(std::remove_if(all.begin(), all.end(), [](const Group& g) { return g.temporaries.empty(); }), all.end());
}

// Temporaries named by a call with alternate returns: a release after the
// call, before the branch that takes them, serves every way on. A release
// placed further on is made again after the first gen of each target,
// which only that branch reaches (storage released twice is released
// once: the release clears the address). A target reached another way
// too could find the storage never obtained: an internal error.
void release_at_alternate_returns(Pud* unit, const Group& g, int routine, int line) {
    for (const Temporary& t : g.temporaries) {
        if (!t.dispatch) continue;
        bool before_dispatch = false;
        if (g.release_block == t.call_block)
            for (Gen* x = g.release_gen; x && !before_dispatch; x = mpv_as_gen(x->link)) before_dispatch = x == t.dispatch;
        if (before_dispatch) continue;
        std::vector<Oud*> targets(t.returns->targets(), t.returns->targets() + t.returns->count);
        if (t.returns->default_target) targets.push_back(t.returns->default_target);
        std::vector<Oud*> done;
        for (Oud* target : targets) {
            if (!target || std::find(done.begin(), done.end(), target) != done.end()) continue;
            done.push_back(target);
            bool only_from_call = target->predecessors != nullptr;
            for (auto* p = static_cast<Ipd*>(target->predecessors); p; p = static_cast<Ipd*>(p->link))
                only_from_call = only_from_call && p->source == t.call_block;
            Gen* first = MP_oud_first_gen(target);
            if (!only_from_call || !first) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
            storage_call(unit, routine, storage_arguments(unit, kReleaseUnchecked, line, {t}), first, kAfter);
            target->flags |= il::kOudCallsRuntime;
        }
    }
}

}  // namespace

std::unordered_map<Record*, DvtPlacement>& mpv_dvt_placements(Pud* unit) {
    static std::unordered_map<Pud*, std::unordered_map<Record*, DvtPlacement>> chosen;
    return chosen[unit];
}

Ydr*& mpv_loop_ydr_slot(Record* loop) { return loop_ydrs()[loop]; }

Ydr* MPV_loop_ydrs(Record* loop) {
    auto found = loop_ydrs().find(loop);
    return found == loop_ydrs().end() ? nullptr : found->second;
}

void MPV_collect_dvt_uses() {
    note_placeholder_call("MPV_collect_dvt_uses");
    Pud* unit = current_pud();
    collect_groups(unit);
    if (unit && (mpa_switches().mpv_dump_mask & 0x200))
        each_loop(unit, [](Record* loop) { MPV_dump_ydr_tree(MPV_loop_ydrs(loop), loop); });
}

void MPV_allocate_dvt() {
    note_placeholder_call("MPV_allocate_dvt");
    Pud* unit = current_pud();
    if (!unit) return;
    // Fusion may have moved the release points: the groups are made again.
    collect_groups(unit);
    size_statically(unit);
    const bool reuse = mpa_switches().mpv_allocation == 0;
    for (Group& g : groups(unit)) {
        Record* statement = MP_gen_statement(g.allocation_gen);
        if (!statement) il::backend_internal_error(mpv_error::kNoStatement);
        const int line = MP_gen_line(g.allocation_gen);
        for (const Temporary& t : g.temporaries) {
            // The size word of the descriptor, found from its address word.
            il::Lgs* word = il::make_lgs(il::kind::kAxd, il::address_integer_type(), 0, t.descriptor, 0, nullptr, nullptr,
                                         nullptr, nullptr, nullptr);
            store_size(unit, t, word, g.allocation_gen);
        }
        storage_call(unit, reuse ? kRoutineXadt : kRoutineXalc, storage_arguments(unit, kAllocateUnchecked, line, g.temporaries),
                     g.allocation_gen, kBefore);
        storage_call(unit, reuse ? kRoutineXddt : kRoutineXdal, storage_arguments(unit, kReleaseUnchecked, line, g.temporaries),
                     g.release_gen, kAfter);
        release_at_alternate_returns(unit, g, reuse ? kRoutineXddt : kRoutineXdal, line);
        // Given its storage calls, the temporary is no vector temporary for
        // a later collection (of the units the parallelizer and the vector
        // phases build).
        for (const Temporary& t : g.temporaries) t.variable->attribute_byte |= il::var_attribute::kNoVectorTemporary;
        g.allocation_block->flags |= il::kOudCallsRuntime;
        g.release_block->flags |= il::kOudCallsRuntime;
    }
    groups(unit).clear();
    mpv_dvt_placements(unit).clear();
}

}  // namespace rzq::opt
