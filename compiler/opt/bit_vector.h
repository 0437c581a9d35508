// Bit vectors (BVD): one bit per coordinate id, the most significant bit of
// word 0 being id 0; the scratch-vector chain; PRG ids.
#pragma once

#include <vector>

#include <cstdint>

#include "il/records.h"

namespace rzq::il {
struct Pud;
struct Oud;
}

namespace rzq::opt {

namespace kind {
inline constexpr std::uint8_t kBvd = 75;
}

namespace bvd_flag {
inline constexpr std::uint8_t kExact = 0x01;
inline constexpr std::uint8_t kUntracked = 0x02;
}

// A bit vector: flags and byte length, then the bit words.
struct Bvd : il::Record {
    std::uint8_t flags;
    std::int16_t length;  // bytes of bit words
    std::uint32_t* bits() { return il::tail_of<std::uint32_t>(this); }
    const std::uint32_t* bits() const { return il::tail_of<std::uint32_t>(this); }
    int words() const { return length / 4; }
};

// A vector of `length` bytes from the bvd pool, cleared.
Bvd* new_bvd(int length);
// Zeroes header and words, then sets the kind and the length again.
void clear_bvd(Bvd* v, int length);
// clear_bvd for a reader of only the given words: the other words keep
// what they held.
void clear_bvd_words(Bvd* v, int length, const std::vector<int>& words);
// The vector in `slot`, cleared to `length`; a new one when missing or shorter.
Bvd* ensure_bvd(il::Record*& slot, int length);
// Empties `slot`; its vector goes back to the bvd pool for a later new_bvd.
void drop_bvd(il::Record*& slot);

bool bv_test(const Bvd* v, int id);
void bv_set(Bvd* v, int id);
void bv_reset(Bvd* v, int id);
// Adds an id: -1 sets the untracked flag instead.
void bv_mark(Bvd* v, int id);
bool bv_empty(const Bvd* v);
void bv_copy(Bvd* dst, const Bvd* src);

void MP_bv_and(Bvd* dst, const Bvd* src);
void MP_bv_or(Bvd* dst, const Bvd* src);
// MP_bv_or that tells whether a bit of dst was newly set.
bool MP_bv_or_changed(Bvd* dst, const Bvd* src);
void MP_bv_xor(Bvd* dst, const Bvd* src);
void MP_bv_not(Bvd* dst);
void MP_bv_and3(Bvd* dst, const Bvd* a, const Bvd* b);
void MP_bv_or3(Bvd* dst, const Bvd* a, const Bvd* b);

// Four bit words at a time, for the word loops.
using Words4 = std::uint32_t __attribute__((vector_size(16)));
inline Words4 load4(const std::uint32_t* p) {
    Words4 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(std::uint32_t* p, Words4 v) { __builtin_memcpy(p, &v, sizeof v); }

// Calls f(id) for every id set in v, in increasing order.
template <class F>
void bv_for_each(const Bvd* v, F&& f) {
    if (!v) return;
    const std::uint32_t* w = v->bits();
    for (int i = 0, n = v->words(); i < n; ++i)
        for (std::uint32_t word = w[i]; word;) {
            const int bit = __builtin_clz(word);
            word &= ~(0x80000000u >> bit);
            f(i * 32 + bit);
        }
}

// Scratch chain: save the cursor, borrow vectors, restore the cursor.
struct ScratchCell;
ScratchCell* scratch_cursor();
void restore_scratch_cursor(ScratchCell* saved);
Bvd* borrow_scratch_bvd();
void reset_scratch_chain();

int MP_new_cid();
il::Record* MP_new_prg(il::ValueTypeCode type);
void MP_register_prg(il::Record* record, int give_id);
void MP_gvar_overflow_report();
int MP_count_live_prgs(il::Pud* unit, il::Oud* block, int mode);

}  // namespace rzq::opt
