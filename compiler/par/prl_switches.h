// The switch block of the parallelizer, the vector-kernel analysis and the
// vector phases: 0/1 words recomputed by PRL_set_switches for a unit, a loop
// region or a vector region.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::par {

// Every switch with a switch code, named after its code.
#define PRL_SWITCH_CODES(X) \
    X(a01) \
    X(a02) \
    X(a05) \
    X(a06) \
    X(a07) \
    X(a08) \
    X(a10) \
    X(a11) \
    X(a12) \
    X(a13) \
    X(a14) \
    X(a15) \
    X(a16) \
    X(a17) \
    X(a18) \
    X(a19) \
    X(a20) \
    X(a21) \
    X(a24) \
    X(a25) \
    X(a26) \
    X(a27) \
    X(a28) \
    X(a30) \
    X(a31) \
    X(a32) \
    X(b01) \
    X(b02) \
    X(b03) \
    X(b04) \
    X(b05) \
    X(b06) \
    X(b07) \
    X(b08) \
    X(b09) \
    X(b10) \
    X(b13) \
    X(b14) \
    X(b15) \
    X(b16) \
    X(b17) \
    X(b19) \
    X(b20) \
    X(b22) \
    X(b23) \
    X(b24) \
    X(b25) \
    X(b26) \
    X(b27) \
    X(b28) \
    X(b29) \
    X(b30) \
    X(c03) \
    X(c04) \
    X(c05) \
    X(c06) \
    X(c07) \
    X(c11) \
    X(c12) \
    X(c13) \
    X(c14) \
    X(c15) \
    X(c18) \
    X(c20) \
    X(c21) \
    X(c23) \
    X(c25) \
    X(c27) \
    X(c28) \
    X(c29) \
    X(c30) \
    X(c31) \
    X(c32) \
    X(d06) \
    X(d08) \
    X(d09) \
    X(d10) \
    X(d11) \
    X(d12) \
    X(d13) \
    X(d14) \
    X(d15) \
    X(d19) \
    X(d20) \
    X(d21) \
    X(d23) \
    X(d24) \
    X(d26) \
    X(d29) \
    X(d30) \
    X(d31) \
    X(d32) \
    X(e01) \
    X(e13) \
    X(e16) \
    X(e23) \
    X(e25) \
    X(e29) \
    X(e31) \
    X(e32) \
    X(g01) \
    X(g03) \
    X(g04) \
    X(g05) \
    X(g06) \
    X(g07) \
    X(g09) \
    X(g14) \
    X(g15) \
    X(g18) \
    X(g21) \
    X(g22) \
    X(g23) \
    X(g27) \
    X(g28) \
    X(g29)

#define PRL_DECLARE_SWITCH(code) extern std::uint32_t PRL_sw_##code;
PRL_SWITCH_CODES(PRL_DECLARE_SWITCH)
#undef PRL_DECLARE_SWITCH
extern std::uint32_t PRL_sw_level_one;
extern std::uint32_t PRL_sw_vector_only;

// The names the vector phases read them by.
inline std::uint32_t& vk_sw_vp_off = PRL_sw_c21;
inline std::uint32_t& vk_sw_refusal_trace = PRL_sw_b30;
inline std::uint32_t& vk_ziab_off = PRL_sw_b26;
inline std::uint32_t& vk_psl_off = PRL_sw_b24;

// The options the switch rules test (of the compilation's option block).
struct PrlOptionFlags {
    int level = 0;
    bool auto_parallel = false;
    bool parallel_eval = false;
    bool eval = false;
    bool unroll = false;
    bool loop = false;
    char processor_letter = 0;
    bool t1 = false, t2 = false, t3 = false;
    bool omp_conversion = false;
    bool optimization_messages = false;
};
// Null reads as every option off.
PrlOptionFlags prl_option_flags(const void* option_block);
// PRL_file_options, or before the parallelizer sets it the compile unit's.
const void* prl_compilation_options();

// record: a PUD (its root region's control table), an SCR or a VCR (their
// own control tables); null or any other record: no control-table rules.
void PRL_set_switches(il::Record* record);
void PRL_set_vector_defaults();
void PRL_set_vector_defaults_late();

}  // namespace rzq::par
