#include "par/prl_switches.h"

#include <cstring>

#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/unit_records.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "par/parallelizer.h"
#include "par/prl_options.h"

namespace rzq::par {

#define PRL_DEFINE_SWITCH(code) std::uint32_t PRL_sw_##code = 0;
PRL_SWITCH_CODES(PRL_DEFINE_SWITCH)
#undef PRL_DEFINE_SWITCH
std::uint32_t PRL_sw_level_one = 0;
std::uint32_t PRL_sw_vector_only = 0;

namespace {

enum CodeAction : std::uint8_t { kToggle, kSetOne, kNoCode };

// A switch: its defaults in parallel and vector mode, its option and
// control-table rules ("label value" pairs in the order applied) and what its
// code does.
struct SwitchRow {
    const char* code;
    std::uint32_t* word;
    std::uint8_t parallel;
    std::uint8_t vector;
    CodeAction action;
    const char* rules;
};

const SwitchRow kSwitches[] = {
    {"a01", &PRL_sw_a01, 0, 0, kToggle, "L2 1 NU 1 NL 0"},
    {"a02", &PRL_sw_a02, 0, 0, kSetOne, ""},
    {"a05", &PRL_sw_a05, 1, 1, kToggle, "L1 1"},
    {"a06", &PRL_sw_a06, 1, 0, kToggle, "L1P 1"},
    {"a07", &PRL_sw_a07, 1, 1, kToggle, "L1 1"},
    {"a08", &PRL_sw_a08, 0, 0, kToggle, "L1 0"},
    {"a10", &PRL_sw_a10, 0, 0, kToggle, "L2 1 NL 0"},
    {"a11", &PRL_sw_a11, 0, 0, kToggle, "L2 0 NL 0 O4 0"},
    {"a12", &PRL_sw_a12, 1, 0, kToggle, "L1P 1"},
    {"a13", &PRL_sw_a13, 0, 0, kToggle, ""},
    {"a14", &PRL_sw_a14, 0, 0, kToggle, ""},
    {"a15", &PRL_sw_a15, 1, 0, kToggle, ""},
    {"a16", &PRL_sw_a16, 1, 0, kToggle, ""},
    {"a17", &PRL_sw_a17, 0, 0, kToggle, ""},
    {"a18", &PRL_sw_a18, 0, 0, kToggle, ""},
    {"a19", &PRL_sw_a19, 1, 1, kToggle, ""},
    {"a20", &PRL_sw_a20, 0, 0, kToggle, "L1 1 L2 0 NL 1 O4 1"},
    {"a21", &PRL_sw_a21, 1, 1, kToggle, "T1 0 L2 1 NL 0 O4 1"},
    {"a24", &PRL_sw_a24, 1, 1, kToggle, "L2 1 NL 0 O4 1"},
    {"a25", &PRL_sw_a25, 1, 1, kToggle, "L2 1 NL 0 O4 1"},
    {"a26", &PRL_sw_a26, 1, 1, kToggle, "L2 1 NL 0"},
    {"a27", &PRL_sw_a27, 1, 1, kToggle, "L2 1 NL 0"},
    {"a28", &PRL_sw_a28, 0, 0, kToggle, ""},
    {"a30", &PRL_sw_a30, 0, 1, kToggle, ""},
    {"a31", &PRL_sw_a31, 0, 0, kToggle, ""},
    {"a32", &PRL_sw_a32, 1, 1, kToggle, "NA 0 NL 0"},
    {"b01", &PRL_sw_b01, 0, 0, kToggle, "O2 0 O4 1"},
    {"b02", &PRL_sw_b02, 0, 0, kToggle, "O4 1"},
    {"b03", &PRL_sw_b03, 1, 1, kToggle, "L1 1 NL 0 O2 0 O4 0"},
    {"b04", &PRL_sw_b04, 1, 1, kToggle, "L1 1 NL 0"},
    {"b05", &PRL_sw_b05, 1, 1, kToggle, "L1 1 NL 0"},
    {"b06", &PRL_sw_b06, 1, 1, kToggle, "L1 1 NL 0"},
    {"b07", &PRL_sw_b07, 0, 0, kToggle, "NL 0"},
    {"b08", &PRL_sw_b08, 0, 0, kToggle, "L1 0 NL 0 O2 0 O4 0"},
    {"b09", &PRL_sw_b09, 0, 0, kToggle, "L1 1"},
    {"b10", &PRL_sw_b10, 0, 0, kToggle, "L1 0"},
    {"b13", &PRL_sw_b13, 0, 0, kToggle, "L1 0 O4 0"},
    {"b14", &PRL_sw_b14, 1, 0, kToggle, "L1P 1"},
    {"b15", &PRL_sw_b15, 1, 0, kToggle, "L1P 1"},
    {"b16", &PRL_sw_b16, 0, 0, kToggle, "L1 0 VE 0 O2V 0"},
    {"b17", &PRL_sw_b17, 1, 1, kToggle, "L1 1 VE 0 O2V 0"},
    {"b19", &PRL_sw_b19, 1, 0, kToggle, "L1P 1 NL 0"},
    {"b20", &PRL_sw_b20, 1, 1, kToggle, "L1 1"},
    {"b22", &PRL_sw_b22, 0, 1, kToggle, ""},
    {"b23", &PRL_sw_b23, 0, 0, kToggle, ""},
    {"b24", &PRL_sw_b24, 0, 0, kSetOne, ""},
    {"b25", &PRL_sw_b25, 0, 0, kSetOne, ""},
    {"b26", &PRL_sw_b26, 0, 0, kSetOne, ""},
    {"b27", &PRL_sw_b27, 0, 0, kSetOne, ""},
    {"b28", &PRL_sw_b28, 0, 0, kSetOne, ""},
    {"b29", &PRL_sw_b29, 0, 0, kSetOne, ""},
    {"b30", &PRL_sw_b30, 0, 0, kSetOne, ""},
    {"c03", &PRL_sw_c03, 0, 0, kSetOne, ""},
    {"c04", &PRL_sw_c04, 0, 1, kSetOne, ""},
    {"c05", &PRL_sw_c05, 0, 0, kSetOne, ""},
    {"c06", &PRL_sw_c06, 1, 0, kSetOne, ""},
    {"c07", &PRL_sw_c07, 0, 0, kSetOne, ""},
    {"c11", &PRL_sw_c11, 1, 0, kToggle, ""},
    {"c12", &PRL_sw_c12, 0, 0, kToggle, "HL 1 NL 0"},
    {"c13", &PRL_sw_c13, 0, 0, kSetOne, ""},
    {"c14", &PRL_sw_c14, 0, 0, kSetOne, "L1 0 NE 1 NL 1 OH0 1 OH1 0"},
    {"c15", &PRL_sw_c15, 1, 0, kToggle, ""},
    {"c18", &PRL_sw_c18, 0, 0, kSetOne, ""},
    {"c20", &PRL_sw_c20, 1, 1, kToggle, ""},
    {"c21", &PRL_sw_c21, 0, 0, kToggle, ""},
    {"c23", &PRL_sw_c23, 0, 0, kToggle, ""},
    {"c25", &PRL_sw_c25, 1, 1, kToggle, ""},
    {"c27", &PRL_sw_c27, 1, 1, kToggle, ""},
    {"c28", &PRL_sw_c28, 1, 1, kToggle, ""},
    {"c29", &PRL_sw_c29, 1, 1, kToggle, "T3 0"},
    {"c30", &PRL_sw_c30, 0, 0, kToggle, "T3 0"},
    {"c31", &PRL_sw_c31, 0, 0, kToggle, ""},
    {"c32", &PRL_sw_c32, 0, 0, kToggle, ""},
    {"d06", &PRL_sw_d06, 0, 0, kSetOne, ""},
    {"d08", &PRL_sw_d08, 0, 0, kSetOne, ""},
    {"d09", &PRL_sw_d09, 0, 0, kSetOne, ""},
    {"d10", &PRL_sw_d10, 1, 1, kToggle, ""},
    {"d11", &PRL_sw_d11, 1, 1, kToggle, ""},
    {"d12", &PRL_sw_d12, 0, 0, kSetOne, ""},
    {"d13", &PRL_sw_d13, 0, 0, kSetOne, ""},
    {"d14", &PRL_sw_d14, 0, 0, kSetOne, "VE 1 T2 1 O2V 1"},
    {"d15", &PRL_sw_d15, 0, 0, kSetOne, "L2 0"},
    {"d19", &PRL_sw_d19, 0, 0, kSetOne, "VE 1 O2V 1"},
    {"d20", &PRL_sw_d20, 0, 1, kSetOne, ""},
    {"d21", &PRL_sw_d21, 0, 0, kSetOne, ""},
    {"d23", &PRL_sw_d23, 0, 0, kSetOne, ""},
    {"d24", &PRL_sw_d24, 0, 0, kSetOne, ""},
    {"d26", &PRL_sw_d26, 0, 0, kSetOne, ""},
    {"d29", &PRL_sw_d29, 0, 0, kSetOne, ""},
    {"d30", &PRL_sw_d30, 0, 0, kSetOne, ""},
    {"d31", &PRL_sw_d31, 0, 0, kSetOne, ""},
    {"d32", &PRL_sw_d32, 0, 0, kSetOne, ""},
    {"e01", &PRL_sw_e01, 0, 0, kSetOne, ""},
    {"e13", &PRL_sw_e13, 0, 0, kSetOne, ""},
    {"e16", &PRL_sw_e16, 0, 0, kSetOne, ""},
    {"e23", &PRL_sw_e23, 0, 0, kSetOne, ""},
    {"e25", &PRL_sw_e25, 0, 0, kSetOne, ""},
    {"e29", &PRL_sw_e29, 0, 0, kSetOne, "VE 1 O2V 1"},
    {"e31", &PRL_sw_e31, 0, 0, kSetOne, ""},
    {"e32", &PRL_sw_e32, 0, 0, kSetOne, ""},
    {"g01", &PRL_sw_g01, 0, 0, kSetOne, ""},
    {"g03", &PRL_sw_g03, 0, 0, kSetOne, ""},
    {"g04", &PRL_sw_g04, 0, 0, kSetOne, ""},
    {"g05", &PRL_sw_g05, 0, 0, kSetOne, ""},
    {"g06", &PRL_sw_g06, 0, 0, kSetOne, ""},
    {"g07", &PRL_sw_g07, 0, 1, kToggle, ""},
    {"g09", &PRL_sw_g09, 0, 1, kToggle, ""},
    {"g14", &PRL_sw_g14, 0, 0, kSetOne, ""},
    {"g15", &PRL_sw_g15, 0, 0, kSetOne, ""},
    {"g18", &PRL_sw_g18, 0, 0, kToggle, "HL 1"},
    {"g21", &PRL_sw_g21, 0, 0, kToggle, ""},
    {"g22", &PRL_sw_g22, 0, 1, kSetOne, "L1 0"},
    {"g23", &PRL_sw_g23, 0, 0, kSetOne, "NUV 1"},
    {"g27", &PRL_sw_g27, 0, 0, kSetOne, ""},
    {"g28", &PRL_sw_g28, 0, 0, kSetOne, ""},
    {"g29", &PRL_sw_g29, 0, 0, kSetOne, "VE 1 O2V 1"},
    {nullptr, &PRL_sw_level_one, 0, 0, kNoCode, "L1 1 L2 0"},
    {nullptr, &PRL_sw_vector_only, 0, 1, kNoCode, ""},
};

struct RuleContext {
    PrlOptionFlags options;
    bool parallel;
    bool has_oct;
    opt::OctFlags oct;
};

// Whether the rule of a label applies.
bool rule_holds(const char* label, std::size_t length, const RuleContext& c) {
    auto is = [&](const char* name) {
        return std::strlen(name) == length && std::strncmp(label, name, length) == 0;
    };
    const PrlOptionFlags& o = c.options;
    if (is("NA")) return !o.auto_parallel;
    if (is("T1")) return o.t1;
    if (is("L1")) return o.level >= 1;
    if (is("L1P")) return o.level >= 1 && c.parallel;
    if (is("L2")) return o.level >= 2;
    if (is("HL")) return opt::mpa_switches().mpa_high_level != 0;
    if (is("NE")) return c.parallel && !o.parallel_eval;
    if (is("VE")) return !c.parallel && !o.eval;
    if (is("T2")) return !o.t2;
    if (is("NU")) return !o.unroll;
    if (is("NUV")) return !o.unroll && !c.parallel;
    if (is("NL")) return !o.loop;
    if (is("TP")) return o.processor_letter != '1';
    if (is("O2")) return c.has_oct && !(c.oct.first & 0x2);
    if (is("O2V")) return c.has_oct && !(c.oct.first & 0x2) && !c.parallel;
    if (is("OH1")) return c.has_oct && (c.oct.first & 0x80000000u);
    if (is("OH0")) return c.has_oct && !(c.oct.first & 0x80000000u);
    if (is("O4")) return c.has_oct && (c.oct.second & 0x4000);
    if (is("T3")) return o.t3;
    return false;
}

void apply_rules(const SwitchRow& row, const RuleContext& c) {
    const char* p = row.rules;
    while (*p) {
        const char* label = p;
        while (*p && *p != ' ') ++p;
        std::size_t length = static_cast<std::size_t>(p - label);
        while (*p == ' ') ++p;
        std::uint32_t value = static_cast<std::uint32_t>(*p - '0');
        while (*p && *p != ' ') ++p;
        while (*p == ' ') ++p;
        if (rule_holds(label, length, c)) *row.word = value;
    }
}

const SwitchRow* row_of(char letter, int number) {
    for (const SwitchRow& row : kSwitches) {
        if (!row.code || row.code[0] != letter) continue;
        if ((row.code[1] - '0') * 10 + (row.code[2] - '0') == number) return &row;
    }
    return nullptr;
}

}  // namespace

PrlOptionFlags prl_option_flags(const void* option_block) {
    PrlOptionFlags f;
    const auto* b = static_cast<const driver::OptionBlock*>(option_block);
    if (!b) return f;
    f.level = b->optimization_level;
    f.eval = b->eval != 0;
    f.unroll = b->unroll != 0;
    f.loop = b->loop_optimization != 0;
    f.processor_letter = b->target_processor[0];
    f.optimization_messages = b->optmsg != 0;
    // The option block has no automatic-parallelization, OpenMP-conversion or
    // T1-T3 fields yet: they read as off.
    f.parallel_eval = f.auto_parallel && f.eval;
    return f;
}

const void* prl_compilation_options() {
    if (PRL_file_options) return PRL_file_options;
    il::Cud* cud = il::backend_env().compile_unit;
    return cud ? cud->backend_options : nullptr;
}

void PRL_set_vector_defaults() {
    for (const SwitchRow& row : kSwitches) *row.word = row.vector;
}

void PRL_set_vector_defaults_late() {
    PRL_sw_c04 = 1;
    PRL_sw_a20 = 0;
}

void PRL_set_switches(il::Record* record) {
    RuleContext c;
    c.options = prl_option_flags(prl_compilation_options());
    c.parallel = PRL_parallel_mode != 0;
    c.has_oct = false;
    if (record) {
        il::Record* holder = record;
        if (record->kind == il::kind::kPud) holder = static_cast<il::Pud*>(record)->region_root;
        if (holder) c.has_oct = opt::MP_oct_flags(holder, &c.oct);
    }

    for (const SwitchRow& row : kSwitches) *row.word = row.parallel;
    if (!c.parallel) PRL_set_vector_defaults();
    PRL_sw_c25 = PRL_sw_c27 = PRL_sw_c28 = 1;
    if (!c.parallel) PRL_set_vector_defaults_late();

    for (const SwitchRow& row : kSwitches) apply_rules(row, c);

    for (int w = 0; w < 7; ++w) {
        for (int bit = 0; bit < 32; ++bit) {
            if (!(PRL_switch_codes[w] & (1u << bit))) continue;
            const SwitchRow* row = row_of(static_cast<char>('a' + w), bit + 1);
            if (!row) continue;
            if (row->action == kToggle) *row->word = !*row->word;
            else *row->word = 1;
        }
    }
}

}  // namespace rzq::par
