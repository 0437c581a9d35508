// MPA2: the phase driver, the reciprocal rewrite of divisions and the closing
// steps after the per-unit optimization.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Oud;
struct Esd;
struct Scr;
}

namespace rzq::opt {

void MPA2_phase();

// Division by reciprocal multiplication.
void MP_reciprocal_divide_block(il::Oud* block);
void MPA2_reciprocal_divide_loops();
void MP_reciprocal_divide_units();

// Argument offsets after hidden result arguments; answers the offset.
std::int32_t hidden_result_offset(il::Pud* unit, il::Esd* list);
int mpa2_place_memory_constants();
void mpa2_size_argument_areas();

// Address-component combination over a loop region; answers the number of
// references combined.
int MP_comb(il::Scr* region);

// Two-address shaping of every optimized unit.
void MPA2_two_address_shaping();

}  // namespace rzq::opt
