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

// Steps of later work (they change nothing yet).
int MP_disp(il::Scr* region);
int MP_axdc(il::Scr* region);
void MP_tsnl(il::Scr* region);

// The branch passes that use recorded execution counts: test-block chains
// merged and their branches ordered by how often they are taken, and
// two-way diamonds reordered or straightened by how often they fall through.
void mpa2_sort_branches(il::Pud* unit);
void mpa2_change_branches(il::Pud* unit);
// The unit's execution-count mode (1 counting, 2 using counts); no option sets it yet.
int execution_count_mode(const il::Pud* unit);

// Register-variable replacement of a unit.
void MPA2_reg_var_replace(il::Pud* unit);

// Two-address shaping of every optimized unit.
void MPA2_two_address_shaping();

}  // namespace rzq::opt
