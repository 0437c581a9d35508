// Routines the upper phases' state routines call: a circular lookup in a
// two-column table of integer pairs, and a text append.
#pragma once

#include <cstdint>

namespace rzq::tokscan {

struct PairTable {
    std::int32_t count;
    std::int32_t cursor;        // index after the last hit
    const std::int32_t *column0;
    const std::int32_t *column1;
};

// Column 0: the key is *first, the partner goes to *second; column 1 (any
// nonzero value) the other way. 0 when found; 1 and -999 when not.
int lookup_value_pair(PairTable &table, int column, std::int32_t *first, std::int32_t *second);

// Appends the NUL-terminated source to the NUL-terminated destination.
void append_text(char *destination, const char *source);

// The statement lexer's three pair tables (the cursor lives for the process).
PairTable &first_pair_table();
PairTable &second_pair_table();
PairTable &third_pair_table();

}  // namespace rzq::tokscan
