// The pieces of MPA2's register-variable replacement that its tests reach.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "il/records.h"

namespace rzq::il {
struct Var;
struct Pud;
struct Scr;
struct Oud;
struct Gen;
}

namespace rzq::opt {

struct RegVarUses {
    std::map<il::Record*, int> uses;  // VARs and the REAL constants 0.0 and 1.0
    int calls = 0;
    int associates = 0;
    int of(il::Record* r) const {
        auto it = uses.find(r);
        return it == uses.end() ? 0 : it->second;
    }
};
void count_regvar_uses_in_block(il::Oud* block, RegVarUses& counts);

// The candidate test: `strict` refuses the REAL kinds too; `calls` is N.
bool regvar_candidate(il::Var* v, bool strict, const RegVarUses& counts, il::Scr* region);
// Ascending coordinate ids, at most three REAL(4)/REAL(8) and three others.
std::vector<il::Var*> cut_regvar_candidates(std::vector<il::Var*> candidates);

// The loop level over the unit's innermost loops.
void mpa2_loop_reg_var_replace(il::Pud* unit);

// Uses of `from` in the gens from `first` to `last` inclusive, counted and,
// when `to` is given, replaced.
int replace_operand_uses(il::Record* from, il::Record* to, il::Gen* first, il::Gen* last);

// The last gen from `first` to `last` inclusive whose operands use each
// temporary, as replace_operand_uses finds the uses.
std::unordered_map<const il::Record*, il::Gen*> last_temporary_uses(il::Gen* first, il::Gen* last);

}  // namespace rzq::opt
