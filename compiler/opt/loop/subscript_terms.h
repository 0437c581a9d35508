// Subscript term collection: the additive terms of a storage reference's
// index, split into invariant and varying ones, with the normalisation of
// the arithmetic met on the way.
#pragma once

namespace rzq::il {
struct Gen;
struct Oud;
struct Record;
struct Lgs;
}

namespace rzq::opt {

struct SubscriptTerms {
    static constexpr int kMaxAdds = 30;
    static constexpr int kMaxTerms = 60;
    struct Add {
        il::Gen* gen;
        il::Oud* block;
        bool std_result;
    };
    struct Term {
        il::Record* operand;
        il::Oud* block;
    };
    bool ok = false;
    int add_count = 0, invariant_count = 0, varying_count = 0;
    Add adds[kMaxAdds];
    Term invariant[kMaxTerms];
    Term varying[kMaxTerms];
};

void MP_collect_subscript_terms(il::Lgs* reference, il::Gen* user, il::Oud* block, SubscriptTerms* terms);
// SUB x, c of a signed integer type into ADD x, -c in place; 1 when done.
int MP_sub_constant_to_add(il::Gen* gen);
// k * (y + c) into k*y + c*k (integer types); 1 when the MULT was rewritten.
int MP_distribute_constant_multiplier(il::Gen* mult, il::Oud* block);
// 1 for an ADD or SUB with one constant operand and one VAR, PRG or STD
// operand, neither being its own result.
int MP_add_with_constant(il::Gen* gen);
// 1 when the variable has no coordinate id, a bound is missing, or a gen
// from `from` up to (not including) `to` defines it or has unknown effects.
int MP_defined_between(il::Record* variable, il::Gen* from, il::Gen* to);

}  // namespace rzq::opt
