// Rewrites of an unrolled loop region: moves folded into the operation that
// computed their value (packing), sums of products reshaped for fused
// multiply-add, an invariant factor distributed over an addition (fma-opt),
// and a floating accumulation into one fixed element taken out of the loop
// (repelling).
#pragma once

#include <cstdint>

namespace rzq::il {
struct Gen;
struct Pud;
struct Scr;
struct Lgs;
}

namespace rzq::opt {

// Bit of a gen's mark byte (the low byte of its first phase word): the
// multiplication was distributed by fma-opt; the algebra step leaves it.
inline constexpr std::uint32_t kGenDistributed = 0x02;
std::uint32_t& gen_mark_byte(il::Gen* g);

// All four rewrites over one unrolled loop region.
void MP_pack_loads_stores(il::Scr* region);
// 1 when an index part of the reference is an STD or is defined by a gen of
// the region; 0 when all parts are constants or none is defined there.
int MP_address_varies_in_region(il::Lgs* reference, il::Scr* region);

}  // namespace rzq::opt
