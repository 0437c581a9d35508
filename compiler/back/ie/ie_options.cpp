// The -z word "ie": tuning letters, '@' words and the trailing X word; the
// effective settings made from them and the option blocks at phase and unit
// start.
#include <cstring>

#include "back/ie/ie.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {
IeSwitches switches;
IeSettings settings;
IeState state;

// Argument slot bytes and pushed words per value type, for 4-byte and 8-byte slots.
constexpr std::uint8_t kSlot4[kCount] = {4, 4, 4, 4, 8, 4, 4, 4, 8, 4, 8, 16, 8, 16, 32, 4,
                                         4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8,  4, 12, 4, 8};
constexpr std::uint8_t kSlot8[kCount] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 16, 8, 16, 32, 8,
                                         8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  8, 16, 8, 8};
constexpr std::uint8_t kWords4[kCount] = {1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 2, 4, 2, 4, 8, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 3, 1, 2};
constexpr std::uint8_t kWords8[kCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 4, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1};

// Toggled and set letters.
struct Letter {
    char letter;
    std::uint8_t IeSwitches::*field;
    bool toggles;
};
constexpr Letter kLetters[] = {
    {'d', &IeSwitches::d, true},  {'e', &IeSwitches::e, false}, {'f', &IeSwitches::f, true},
    {'h', &IeSwitches::h, true},  {'j', &IeSwitches::j, false}, {'l', &IeSwitches::l, false},
    {'o', &IeSwitches::o, false}, {'p', &IeSwitches::p, false}, {'s', &IeSwitches::s, true},
    {'u', &IeSwitches::u, true},  {'v', &IeSwitches::v, true},  {'w', &IeSwitches::w, true},
    {'x', &IeSwitches::x, true},  {'y', &IeSwitches::y, true},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const driver::OptionBlock* top_level_options() {
    il::Cud* cud = il::current_compile_unit();
    if (cud->first_unit && cud->first_unit->option_block)
        return static_cast<const driver::OptionBlock*>(cud->first_unit->option_block);
    return static_cast<const driver::OptionBlock*>(cud->backend_options);
}

}  // namespace

IeSwitches& ie_switches() { return switches; }
IeSettings& ie_settings() { return settings; }
IeState& ie_state() { return state; }
void reset_ie_switches() { switches = IeSwitches{}; }

void IE_parse_options(const char* text) {
    if (!text) return;
    for (const char* p = text; *p;) {
        char c = *p++;
        switch (c) {
            case '@':
                // The word runs to the end of the text; its letters are no tuning letters.
                IE_parse_at_word(p);
                return;
            case 'X':
                IE_parse_x_word(p);
                return;
            case 'C':
                switches.c_value = 1;
                if (is_digit(*p)) switches.c_value = static_cast<std::uint8_t>(*p++ - '0');
                break;
            case 'm': {
                if (*p == 'n') ++p;
                if (!is_digit(*p)) {
                    switches.m_value = 255;
                    break;
                }
                int v = *p++ - '0';
                if (is_digit(*p)) v = v * 10 + (*p++ - '0');
                switches.m_value = static_cast<std::uint8_t>(v);
                break;
            }
            default:
                for (const Letter& l : kLetters) {
                    if (l.letter != c) continue;
                    std::uint8_t& f = switches.*(l.field);
                    f = l.toggles ? static_cast<std::uint8_t>(!f) : 1;
                }
                break;
        }
    }
}

void IE_parse_at_word(const char* word) {
    if (std::strcmp(word, "fast") == 0) switches.fast = !switches.fast;
    else if (std::strcmp(word, "shift") == 0) switches.shift = !switches.shift;
    else if (std::strcmp(word, "dnint") == 0) switches.at_dnint = 1;
}

void IE_parse_x_word(const char* word) {
    std::uint8_t value = 1;
    if (std::strncmp(word, "no-", 3) == 0 || std::strncmp(word, "NO-", 3) == 0) {
        value = 0;
        word += 3;
    }
    struct Word {
        const char* name;
        std::uint8_t IeSwitches::*field;
        int how;  // 0 set to the value, 1 toggle, 2 the value plus 1
    };
    static const Word kWords[] = {
        {"abs", &IeSwitches::abs, 0},           {"bceq", &IeSwitches::bceq, 0},
        {"cmove8", &IeSwitches::cmove8, 0},     {"dnint64", &IeSwitches::dnint64, 0},
        {"dint", &IeSwitches::dint, 0},         {"dnint", &IeSwitches::dnint, 0},
        {"fmovecc", &IeSwitches::fmovecc, 2},   {"f_scmov", &IeSwitches::f_scmov, 0},
        {"f_indexa", &IeSwitches::f_indexa, 0}, {"f_scan", &IeSwitches::f_scan, 0},
        {"f_verify", &IeSwitches::f_verify, 0}, {"fcomi", &IeSwitches::fcomi, 1},
        {"fstore", &IeSwitches::fstore, 1},     {"f2i", &IeSwitches::f2i, 1},
        {"farg", &IeSwitches::farg, 1},         {"fast", &IeSwitches::fast, 0},
        {"ibset", &IeSwitches::ibset, 0},       {"ibclr", &IeSwitches::ibclr, 0},
        {"imovecc", &IeSwitches::imovecc, 2},   {"msil", &IeSwitches::msil, 0},
        {"mod2", &IeSwitches::mod2, 0},         {"mod", &IeSwitches::mod, 0},
        {"new_pic", &IeSwitches::new_pic, 0},   {"old_utof", &IeSwitches::old_utof, 0},
        {"old_fcmp", &IeSwitches::old_fcmp, 0}, {"uinteger", &IeSwitches::uinteger, 0},
    };
    // The dexp, dlog, rexp, rlog and ishft words are accepted and change nothing.
    for (const Word& w : kWords) {
        if (std::strcmp(word, w.name) != 0) continue;
        std::uint8_t& f = switches.*(w.field);
        f = w.how == 0 ? value : w.how == 1 ? static_cast<std::uint8_t>(!f) : static_cast<std::uint8_t>(value + 1);
        return;
    }
}

bool IE_same_value_class(ValueTypeCode a, ValueTypeCode b) {
    return il::type_in_class(a, il::type_class::kReal) == il::type_in_class(b, il::type_class::kReal);
}

std::uint32_t caps_of(ValueTypeCode type) { return type < kCount ? settings.type_caps[type] : 0; }

ValueTypeCode address_type() { return settings.wide_addresses ? kU8 : kU4; }

void IE_prepare_phase() {
    const driver::OptionBlock* ob = top_level_options();
    int address_mode = ob ? ob->address_mode : 0;
    char target = ob ? ob->target_processor[0] : 0;
    settings.address_const_type = address_mode == 1 ? kU8 : kU4;
    if (target == 'F' || (ob && ob->managed_target)) {
        switches.msil = 1;
        switches.s = 1;
        switches.uinteger = 1;
    }
    settings.managed = switches.msil != 0;
    settings.incoming_argument_base = settings.managed ? 0 : 8;
    settings.wide_addresses = address_mode == 1;
    settings.words64 = il::address_width() == 64;
    settings.split = !settings.managed && !settings.words64 && !switches.d;
    bool old_target = target == '5' || target == '6' || target == '7';
    if (!old_target) switches.fcomi = 1;
    settings.imovecc = switches.imovecc ? switches.imovecc - 1 : !old_target;
    settings.fmovecc = switches.fmovecc ? switches.fmovecc - 1 : !old_target;
    if (ob && ob->sse2) {
        settings.sse2_level = 2;
        switches.f2i = 0;
    } else {
        settings.sse2_level = 0;
    }
    if (ob && ob->omit_frame_pointer) switches.fast = 1;
    if (!ob || ob->optimization_level == 0) switches.fast = 0;
    settings.mathlib = ob && ob->mathlib;
    settings.sse2_math = !settings.mathlib && settings.sse2_level != 0;
    // Costs of multiplication by a constant are cached per phase.
    IE_clear_mult_cache();
    if (switches.m_value == 0) {
        int code = ob ? static_cast<unsigned char>(ob->target_processor[1]) : 0;
        int m = 8;
        if (code == 1) m = 0;
        else if ((code >= 10 && code <= 15) || code == 32 || code == 34) m = 4;
        else if (code == 20 || code == 22 || code == 24) m = 6;
        switches.m_value = static_cast<std::uint8_t>(m);
    }
    // The option block has no position-independent byte yet.
    settings.pic = false;
    settings.short_disp_low = -128;
    settings.short_disp_high = 127;
    IE_check_block_temps(nullptr, nullptr);
    for (auto& v : state.static_base_vars) v = nullptr;
    state.scratch_gen = il::new_perm_record<Gen>(il::kind::kGen, sizeof(Record*) * il::kMaxOperands);
    state.forced_type = 0;

    std::uint32_t* caps = settings.type_caps;
    for (int t = 0; t < kCount; ++t) caps[t] = 0;
    caps[kI1] = caps[kI2] = caps[kI4] = 0xc03;
    caps[kU1] = caps[kU2] = caps[kU4] = 0xc0c;
    caps[kL1] = caps[kL4] = caps[kL2] = 0xf00;
    caps[kR4] = caps[kR8] = caps[kR16] = caps[kR10] = 0x2420;
    caps[kC8] = caps[kC16] = caps[kC32] = 0x40;
    caps[kP4] = 0xc00;
    if (settings.split) {
        caps[kI8] = 0x1002, caps[kU8] = 0x1008, caps[kL8] = 0x1100, caps[kP8] = 0x1000;
    } else {
        caps[kI8] = 0xc02, caps[kU8] = 0xc08, caps[kL8] = 0xd00, caps[kP8] = 0xc00;
    }
    bool wide_slots = settings.wide_addresses || settings.managed;
    settings.arg_slot_size = wide_slots ? kSlot8 : kSlot4;
    settings.push_words = wide_slots ? kWords8 : kWords4;
    ValueTypeCode* ct = settings.compute_type;
    for (int t = 0; t < kCount; ++t) ct[t] = static_cast<ValueTypeCode>(t);
    ct[kP4] = kU4;
    ct[kP8] = kU8;
    if (switches.w) {
        ct[kI1] = ct[kI2] = kI4;
        ct[kU1] = ct[kU2] = kU4;
        ct[kL1] = ct[kL2] = kL4;
        ct[kP4] = kP4;
        ct[kP8] = kP8;
    } else if (settings.words64 || settings.managed) {
        ct[kI1] = ct[kI2] = ct[kI4] = kI8;
        ct[kU1] = ct[kU2] = ct[kU4] = kU8;
        ct[kL1] = ct[kL2] = ct[kL4] = kL8;
        ct[kP4] = ct[kP8] = kP8;
    }
    if (settings.managed) {
        il::Cud* cud = il::current_compile_unit();
        for (il::Pud* u = cud->first_unit; u; u = static_cast<il::Pud*>(u->link))
            for (Var* v = u->variables; v; v = static_cast<Var*>(v->link)) v->offset = 0;
        for (Cnt* list : cud->constant_lists)
            for (Cnt* c = list; c; c = static_cast<Cnt*>(c->link)) c->slot_offset = 0;
    }
}

void IE_prepare_unit(Pud* unit) {
    const auto* ob = static_cast<const driver::OptionBlock*>(unit->option_block);
    state.unit = unit;
    state.unit_options = ob;
    int level = ob ? ob->optimization_level : 0;
    settings.opt_level = (unit->flag_byte & il::pud_byte::kNotOptimized) ? 0 : level;
    settings.eval = settings.opt_level != 0 && ob && ob->eval;
    if (settings.opt_level > 1) {
        switches.dint = 1;
        if (settings.fmovecc && settings.mathlib) switches.at_dnint = 1;
    } else {
        switches.dnint = switches.dnint64 = switches.at_dnint = switches.dint = 0;
    }
    bool imagebase = ob && ob->imagebase;
    if (switches.p) imagebase = !imagebase;
    if (settings.pic) imagebase = false;
    settings.imagebase = imagebase;
    if (settings.imagebase || settings.pic) IE_make_static_base_vars();
    if (settings.managed) settings.imagebase = false;
    IE_reset_scratch_vars();
    state.cc_int = state.cc_float = nullptr;
    if (!settings.managed) IE_CondCode();
    IE_AreaBase(0);
    if (settings.split) IE_split_wide_values(unit);
    state.fast_arg_gens = nullptr;
    state.return_pop = nullptr;
    state.return_value = nullptr;
    IE_reset_static_bases();
    if (!settings.managed) IE_clear_prg_marks(unit);
}

void ie_error(std::uint32_t code) { il::report_internal_error(code); }

}  // namespace rzq::back::ie
