// Coverage tables: per unit an initialised INTEGER(4) array at the end of
// its local data, published as "_rzv_cov_" + the unit's linker name, that
// lists the source line and file of every block starting a new line.
#pragma once

#include <cstdint>
#include <vector>

namespace rzq::il {
struct Oud;
struct Pud;
struct Var;
}  // namespace rzq::il

namespace rzq::back {

struct CoverageTable;

// The blocks of the unit that start a new source line, in order; the n-th
// has the table's row n (its line word at element 2n + 3 from 0).
std::vector<const il::Oud*> coverage_blocks(const il::Pud* unit);

// The unit's table variable (made at the first call, then the same), or
// null when no block starts a line.
il::Var* make_coverage_table(il::Pud* unit);

// The table at the current local-data position (called by the local-data
// writer at the table's offset).
void write_coverage_table(const CoverageTable& table);

// End of the code-output phase: the file-name strings the tables point at;
// then the list is emptied.
void write_coverage_file_names();

// Clears the state of a compilation (the name counter too).
void reset_coverage_tables();

}  // namespace rzq::back
