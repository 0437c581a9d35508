// Loop distribution: the statements of a loop in front of its inner loop
// get a nest of their own.
#pragma once

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// Splits each counted loop L whose body is array statements S followed by
// one inner counted loop C (the whole nest, L's enclosing loops counted,
// of at most three loops) into a copy of the nest that runs S alone,
// placed in front, and the nest without S. Refused unless S defines no
// scalar, reads none the nest defines but the loop variables of L and its
// enclosing loops, and every pair between S's and C's references leaves S
// in front at the first level that tells them apart (0 at every level, a
// positive distance, "+" or independent). True when the unit changed (its
// flow graph, regions and data flow are then rebuilt).
bool MP_loop_distribution_unit(il::Pud* unit);

}  // namespace rzq::opt
