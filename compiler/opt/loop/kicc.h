// Operand reordering of integer terms: the term of a root gen flattened into
// signed operands, and its rewrite with the invariant operands first.
#pragma once

#include <vector>

namespace rzq::il {
struct Gen;
struct Record;
}

namespace rzq::opt {

struct Bvd;

struct KiccLeaf {
    il::Record* operand;
    bool negative;  // subtracted (additive class only)
};

struct KiccTerm {
    il::Gen* root = nullptr;
    int cls = 0;  // 2 additive (ADD, SUB), 1 multiplicative (MULT)
    std::vector<KiccLeaf> leaves;       // in evaluation order of the chain
    std::vector<il::Gen*> interior;     // the chain's gens below the root
    il::Gen* first_new = nullptr;       // the first gen the rewrite placed
};

// Integer types of 2, 4 or 8 bytes (codes 2 to 4 and 6 to 8).
bool MP_kicc_type(int type);
// The term ending at `root`: false when it cannot be reordered (a call, a
// memory write or a variable's definition among its gens, an integer
// division in it) or has no second operation.
bool MP_kicc_collect(il::Gen* root, KiccTerm& term);
// A constant, or a variable the loop does not define (`defs`, `written`).
bool MP_kicc_invariant_leaf(const il::Record* operand, const Bvd* defs, const std::vector<il::Record*>& written);
// Rewrites the term when it has at least two invariant operands not yet
// combined first; 1 when rewritten.
int MP_kicc_rewrite(KiccTerm& term, const Bvd* defs, const std::vector<il::Record*>& written);

}  // namespace rzq::opt
