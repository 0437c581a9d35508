// The FRA phase "FRA ": x87 register-stack allocation of each procedure, the
// "fra" option letters, and the final pass that turns floating conditional
// branches into integer-flag branches with an unordered test.
#pragma once

#include <cstdint>

namespace rzq::back {

struct FraSettings {
    bool E = false;  // no unordered test unless e
    bool e = false;  // always the unordered test
    bool I = false;  // compare operands may be exchanged (i: not)
    bool Q = false;  // 80-bit spill slots; sticky once an unoptimised procedure is seen
    bool S = false;
    bool a = false;  // every unit unoptimised
    bool b = false;
    bool c = false;
    bool d = false;
    bool g = false;
    bool l = true;
    bool m = false;
    bool o = true;
    bool p = true;
    bool s = false;
    bool x = true;  // the triangle out of a loop gets no edge block (x: it does)
    int depth_limit = 7;  // r<digit>
};
FraSettings& fra_settings();

inline constexpr std::uint32_t kFraInternalError = 0x8e000a;

void fra_options(const char* letters);
void fra_phase();
void fra_final_branch_pass();

}  // namespace rzq::back
