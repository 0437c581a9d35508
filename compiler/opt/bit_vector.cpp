#include "opt/bit_vector.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

namespace {
std::size_t bvd_bytes(int length) { return sizeof(Bvd) + static_cast<std::size_t>(length) + 4; }
}  // namespace

Bvd* new_bvd(int length) {
    void* storage = il::alloc_bvd(bvd_bytes(length));
    Bvd* v = new (storage) Bvd();
    clear_bvd(v, length);
    return v;
}

void clear_bvd(Bvd* v, int length) {
    std::memset(v->bits(), 0, static_cast<std::size_t>(length));
    v->link = nullptr;
    v->kind = kind::kBvd;
    v->type = 0;
    v->flags = 0;
    v->length = static_cast<std::int16_t>(length);
}

void clear_bvd_words(Bvd* v, int length, const std::vector<int>& words) {
    v->link = nullptr;
    v->kind = kind::kBvd;
    v->type = 0;
    v->flags = 0;
    v->length = static_cast<std::int16_t>(length);
    for (int i : words)
        if (i < v->words()) v->bits()[i] = 0;
}

Bvd* ensure_bvd(il::Record*& slot, int length) {
    auto* v = static_cast<Bvd*>(slot);
    if (!v || v->length < length) {
        drop_bvd(slot);
        v = new_bvd(length);
        slot = v;
    } else {
        clear_bvd(v, length);
    }
    return v;
}

// The length is the one last cleared to, never more than the block holds;
// a vector given back loses its kind, so a second drop gives nothing back.
void drop_bvd(il::Record*& slot) {
    auto* v = static_cast<Bvd*>(slot);
    slot = nullptr;
    if (!v || v->kind != kind::kBvd || v->length < 0) return;
    v->kind = 0;
    il::recycle_bvd(v, bvd_bytes(v->length));
}

bool bv_test(const Bvd* v, int id) {
    if (!v || id < 0 || id / 32 >= v->words()) return false;
    return (v->bits()[id / 32] & (0x80000000u >> (id % 32))) != 0;
}

void bv_set(Bvd* v, int id) {
    if (!v || id < 0 || id / 32 >= v->words()) return;
    v->bits()[id / 32] |= 0x80000000u >> (id % 32);
}

void bv_reset(Bvd* v, int id) {
    if (!v || id < 0 || id / 32 >= v->words()) return;
    v->bits()[id / 32] &= ~(0x80000000u >> (id % 32));
}

void bv_mark(Bvd* v, int id) {
    if (!v) return;
    if (id < 0)
        v->flags |= bvd_flag::kUntracked;
    else
        bv_set(v, id);
}

bool bv_empty(const Bvd* v) {
    if (!v) return true;
    for (int i = 0; i < v->words(); ++i)
        if (v->bits()[i]) return false;
    return true;
}

void bv_copy(Bvd* dst, const Bvd* src) {
    int n = dst->words() < src->words() ? dst->words() : src->words();
    std::memcpy(dst->bits(), src->bits(), static_cast<std::size_t>(n) * 4);
    dst->flags = src->flags;
}

namespace {
int common_words(const Bvd* a, const Bvd* b) {
    return a->words() < b->words() ? a->words() : b->words();
}
}  // namespace

void MP_bv_and(Bvd* dst, const Bvd* src) {
    for (int i = 0, n = common_words(dst, src); i < n; ++i) dst->bits()[i] &= src->bits()[i];
}

void MP_bv_or(Bvd* dst, const Bvd* src) {
    if (!dst || !src || dst == src) return;
    std::uint32_t* d = dst->bits();
    const std::uint32_t* s = src->bits();
    const int n = common_words(dst, src);
    int i = 0;
    for (; i + 4 <= n; i += 4) store4(d + i, load4(d + i) | load4(s + i));
    for (; i < n; ++i) d[i] |= s[i];
    dst->flags |= src->flags & bvd_flag::kUntracked;
}

bool MP_bv_or_changed(Bvd* dst, const Bvd* src) {
    if (!dst || !src || dst == src) return false;
    std::uint32_t* d = dst->bits();
    const std::uint32_t* s = src->bits();
    const int n = common_words(dst, src);
    int i = 0;
    Words4 grown4{};
    for (; i + 4 <= n; i += 4) {
        const Words4 a = load4(d + i), b = load4(s + i);
        grown4 |= b & ~a;
        store4(d + i, a | b);
    }
    std::uint32_t grown = grown4[0] | grown4[1] | grown4[2] | grown4[3];
    for (; i < n; ++i) {
        grown |= s[i] & ~d[i];
        d[i] |= s[i];
    }
    dst->flags |= src->flags & bvd_flag::kUntracked;
    return grown != 0;
}

void MP_bv_xor(Bvd* dst, const Bvd* src) {
    for (int i = 0, n = common_words(dst, src); i < n; ++i) dst->bits()[i] ^= src->bits()[i];
    dst->flags |= src->flags & bvd_flag::kUntracked;
}

void MP_bv_not(Bvd* dst) {
    for (int i = 0; i < dst->words(); ++i) dst->bits()[i] = ~dst->bits()[i];
}

void MP_bv_and3(Bvd* dst, const Bvd* a, const Bvd* b) {
    int n = common_words(dst, a);
    if (b->words() < n) n = b->words();
    for (int i = 0; i < n; ++i) dst->bits()[i] = a->bits()[i] & b->bits()[i];
}

void MP_bv_or3(Bvd* dst, const Bvd* a, const Bvd* b) {
    int n = common_words(dst, a);
    if (b->words() < n) n = b->words();
    for (int i = 0; i < n; ++i) dst->bits()[i] = a->bits()[i] | b->bits()[i];
    dst->flags = static_cast<std::uint8_t>((dst->flags & ~bvd_flag::kUntracked) |
                                           ((a->flags | b->flags) & bvd_flag::kUntracked));
}

// ---- scratch chain ----------------------------------------------------------------

inline constexpr int kScratchBytes = 1040;

struct ScratchCell {
    ScratchCell* next;
    Bvd* vector;
};

namespace {
struct ScratchChain {
    ScratchCell* head = nullptr;
    ScratchCell* cursor = nullptr;  // the last cell in use; null: none
};
ScratchChain& chain() {
    static ScratchChain c;
    return c;
}
}  // namespace

ScratchCell* scratch_cursor() { return chain().cursor; }
void restore_scratch_cursor(ScratchCell* saved) { chain().cursor = saved; }
void reset_scratch_chain() { chain() = ScratchChain{}; }

Bvd* borrow_scratch_bvd() {
    ScratchChain& c = chain();
    ScratchCell* next = c.cursor ? c.cursor->next : c.head;
    if (!next) {
        next = static_cast<ScratchCell*>(il::alloc_local(sizeof(ScratchCell)));
        next->next = nullptr;
        next->vector = new_bvd(kScratchBytes);
        if (c.cursor)
            c.cursor->next = next;
        else
            c.head = next;
    }
    c.cursor = next;
    clear_bvd(next->vector, current().glgbit_length);
    return next->vector;
}

// ---- ids and PRGs ------------------------------------------------------------------

int MP_new_cid() {
    CurrentUnit& u = current();
    MpaSwitches& s = mpa_switches();
    MpUnitState* state = unit_state_of(u.owner);
    Bvd* memory = state ? state->unit_memory_bvd : nullptr;
    if (u.bvgne_num < u.bvmxn_num) {
        ++u.bvgne_num;
        if (s.mpa_optimizing) bv_set(memory, u.bvgne_num);
        return u.bvgne_num;
    }
    if (s.mpa_reserve_dump) MP_gvar_overflow_report();
    if (s.mpa_optimizing) bv_set(memory, 0);
    u.cid_overflow = true;
    return 0;
}

il::Record* MP_new_prg(il::ValueTypeCode type) {
    il::Pud* unit = current_pud();
    bool optimizes = effective_level(unit) != 0;
    if (!optimizes || mpa_switches().no_prg) {
        il::Var* v = il::add_pud_var(unit, il::type_descriptor(type), nullptr);
        if (optimizes) v->coordinate_id = static_cast<std::int16_t>(MP_new_cid());
        return v;
    }
    il::Prg* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
    p->type = type;
    p->coordinate_id = static_cast<std::int16_t>(MP_new_cid());
    p->link = unit->prgs;
    unit->prgs = p;
    return p;
}

void MP_register_prg(il::Record* record, int give_id) {
    auto* p = reinterpret_cast<il::Prg*>(record);
    p->kind = il::kind::kPrg;
    if (give_id) p->coordinate_id = static_cast<std::int16_t>(MP_new_cid());
    il::Pud* unit = current_pud();
    p->link = unit->prgs;
    unit->prgs = p;
}

void MP_gvar_overflow_report() {
    CurrentUnit& u = current();
    std::FILE* f = il::error_stream();
    il::Pud* unit = current_pud();
    char name[256] = "";
    if (unit && unit->name) il::copy_spelling_text(name, unit->name);
    std::fprintf(f, "! OPT MESSAGE. Coordinate id over-flow \n");
    std::fprintf(f, "MP_gvar:: Overflow ocuurred pud is %s\n", name);
    const struct {
        const char* label;
        int value;
    } rows[] = {
        {"!real situation:bvals_num    ", u.bvals_num},
        {"!real situation:bvale_num    ", u.bvale_num},
        {"!real situation:bvgrs_num    ", u.bvgrs_num},
        {"!real situation:bvgre_num    ", u.bvgre_num},
        {"!real situation:bvgns_num    ", u.bvgns_num},
        {"!real situation:bvgne_num    ", u.bvgne_num},
        {"!reserve think :bvmxn_num    ", u.bvmxn_num},
        {"!real situation:algbit_length", u.algbit_length},
        {"!reserve think :glgbit_length", u.glgbit_length},
    };
    for (const auto& r : rows)
        std::fprintf(f, "%s:%8.8x\n", r.label,
                     static_cast<unsigned>(static_cast<int>(static_cast<std::int16_t>(r.value))));
}

int MP_count_live_prgs(il::Pud* unit, il::Oud* block, int mode) {
    if (mode != 0 && mode != 1) il::backend_internal_error(0x420000);
    ScratchCell* saved = scratch_cursor();
    Bvd* live = borrow_scratch_bvd();
    MP_oud_busy_on_entry(block, live);
    int count = 0;
    for (il::Prg* p = unit->prgs; p; p = static_cast<il::Prg*>(p->link)) {
        if (p->coordinate_id == 0) continue;
        if (!bv_test(live, p->coordinate_id)) continue;
        std::uint32_t classes = mode == 0 ? 0x104u : 0x08u;
        if (il::type_in_class(p->type, classes)) ++count;
    }
    restore_scratch_cursor(saved);
    return count;
}

}  // namespace rzq::opt
