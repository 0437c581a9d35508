#include "il/il_dump.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ctime>

#include "il/backend_env.h"
#include "il/front_records.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::il {

DumpSwitches& dump_switches() {
    static DumpSwitches switches;
    return switches;
}

DumpEnvironment& dump_environment() {
    static DumpEnvironment environment;
    return environment;
}

int unit_optimization_level(const Pud* unit) {
    if (unit->flag_byte & il::pud_byte::kNotOptimized) return 0;
    MpaOptionReader reader = backend_env().option_reader;
    return reader ? reader(unit).optimization_level : 0;
}

namespace {

std::FILE* g_dump_stream = nullptr;

std::FILE* out() { return g_dump_stream ? g_dump_stream : stdout; }

// Addresses print as their low 32 bits, the width of the target's pointers.
unsigned address_word(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

// By unit kind code, 1 to 12.
constexpr const char* kUnitKindNames[] = {
    "main",         "blockdata",          "internalfunction", "internalsubroutine",
    "externalsubroutine", "externalfunction", "module",       "modulesubroutine",
    "modulefunction", "segment",          "packagespec",      "packagebody",
};

const char* unit_kind_name(int k) {
    return k >= 1 && k <= static_cast<int>(std::size(kUnitKindNames)) ? kUnitKindNames[k - 1]
                                                                       : "unknown";
}

const char* type_name(int code) { return is_type_code(code) ? type_property_table[code].name : "?"; }

void print_spelling(const Spl* s) {
    if (s) std::fprintf(out(), "\"%s\"", s->text());
}

void print_constant_value(Cnt* c) {
    std::FILE* f = out();
    switch (c->type) {
        case type::kI8: case type::kU8: case type::kL8: case type::kR8: case type::kP8:
            std::fprintf(f, "0x%x 0x%x", c->word(1), c->word(0));
            break;
        case type::kR4:
            std::fprintf(f, "%.8x", c->word(0));
            break;
        case type::kR16:
            std::fprintf(f, "0x%x 0x%x 0x%x 0x%x", c->word(3), c->word(2), c->word(1), c->word(0));
            break;
        case type::kChar: {
            std::uint32_t n = c->char_length();
            for (std::uint32_t i = 0; i < n; ++i)
                std::fprintf(f, "#%02x", static_cast<unsigned char>(c->char_text()[i]));
            break;
        }
        case type::kC8: case type::kC16: case type::kC32:
            std::fputc('(', f);
            if (c->real_part()) print_il_operand(const_cast<Cnt*>(c->real_part()));
            std::fputc(',', f);
            if (c->imaginary_part()) print_il_operand(const_cast<Cnt*>(c->imaginary_part()));
            std::fputc(')', f);
            break;
        default:
            std::fprintf(f, "0x%x", c->word(0));
            break;
    }
}

void print_variable(Var* v) {
    std::FILE* f = out();
    const DumpSwitches& d = dump_switches();
    std::fputc('(', f);
    bool numbered = (v->flags & var_flag::kNumbered) != 0;
    if (numbered)
        std::fprintf(f, "@%u", v->name.number);
    else
        print_spelling(v->name.spelling);
    if (v->area_kind == area_kind::kSp || v->area_kind == area_kind::kFp) {
        std::fprintf(f, "(%%%s)", area_kind_name(v->area_kind));
    } else if (!d.short_variables) {
        const char* sc = storage_class_name(v->storage_class);
        const char* ak = area_kind_name(v->area_kind);
        std::fprintf(f, "(%s %s)", sc ? sc : "?", ak ? ak : "?");
    }
    if (numbered && v->operand_pair) {
        std::fputs(" => (", f);
        print_il_operand(v->operand_pair[0]);
        print_il_operand(v->operand_pair[1]);
        std::fputs(" ...)", f);
    }
    if (v->flags & var_flag::kP) std::fputs("/p", f);
    if (v->flags & var_flag::kA) std::fputs("/a", f);
    if (v->fe_flag_byte & 0x01) std::fputs("/equ", f);
    if (v->fe_flag_byte & 0x02) std::fputs("/com", f);
    if (v->flags & var_flag::kT) std::fputs("/t", f);
    if (v->flag_byte & 0x02) std::fputs("/c", f);
    if (v->flag_byte & 0x01) std::fputs("/v", f);
    if (v->flags & var_flag::kEx) std::fputs("/ex", f);
    if (v->flags & var_flag::kIm) std::fputs("/im", f);
    std::fprintf(f, "/%d %d", v->coordinate_id, v->nesting_level);
    std::fputc(')', f);
}

void print_block_label(Oud* b) {
    if (dump_switches().addresses)
        std::fprintf(out(), "$label_%u(%.8x)", b->label_id, address_word(b));
    else
        std::fprintf(out(), "$label_%u", b->label_id);
}

void print_operand_body(Record* r) {
    std::FILE* f = out();
    switch (r->kind) {
        case kind::kPud: {
            auto* u = static_cast<Pud*>(r);
            std::fputc('(', f);
            print_spelling(u->name);
            std::fprintf(f, " %s)", unit_kind_name(u->unit_kind));
            break;
        }
        case kind::kVar:
            print_variable(static_cast<Var*>(r));
            break;
        case kind::kCnt:
            std::fprintf(f, "%s:", type_name(r->type));
            print_constant_value(static_cast<Cnt*>(r));
            break;
        case kind::kPrg: {
            auto* p = static_cast<Prg*>(r);
            std::fprintf(f, "/%d ", p->coordinate_id);
            if (p->flags & prg_flag::kR) std::fputs("/r", f);
            if (p->flags & prg_flag::kHasRegister) std::fprintf(f, "/R%d", p->register_number);
            break;
        }
        case kind::kStd: case kind::kVtd:
            std::fprintf(f, "%s", type_name(r->type));
            break;
        case kind::kCtd: {
            auto* c = static_cast<Ctd*>(r);
            std::fputc('(', f);
            print_il_operand(c->first);
            std::fputc(',', f);
            print_il_operand(c->second);
            std::fputc(')', f);
            break;
        }
        case kind::kOud:
            print_block_label(static_cast<Oud*>(r));
            break;
        case kind::kBtl: {
            auto* b = static_cast<Btl*>(r);
            for (int i = 0; i < b->count; ++i) {
                std::fprintf(f, ">%d:", i);
                if (b->targets()[i]) print_block_label(b->targets()[i]);
            }
            std::fputs(">default:", f);
            if (b->default_target) print_block_label(b->default_target);
            break;
        }
        case kind::kBxd: case kind::kAxd: case kind::kExd: {
            auto* l = static_cast<Lgs*>(r);
            std::fprintf(f, "%s:(", type_name(l->type));
            print_il_operand(l->link);
            std::fprintf(f, "+%d ", l->displacement);
            print_il_operand(l->first);
            print_il_operand(l->second);
            if (l->third) print_il_operand(l->third);
            if (l->flags & lgs_flag::kFourthOperand) print_il_operand(l->fourth.operand);
            std::fprintf(f, "(b%d:m%d))", l->alignment, l->mode & 0x03);
            break;
        }
        case kind::kAdc: {
            auto* a = static_cast<Adc*>(r);
            std::fprintf(f, "%s:", type_name(a->type));
            print_il_operand(a->link);
            std::fprintf(f, "+%d ", a->displacement);
            break;
        }
        case kind::kEsd: {
            auto* e = static_cast<Esd*>(r);
            std::fprintf(f, "args:%d(", e->argument_count);
            for (int i = 0; i < e->argument_count; ++i) {
                const EsdEntry& a = e->entries()[i];
                if (a.kind == 3)  // an immediate word
                    std::fprintf(f, "#%#lx ", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(a.operand)));
                else
                    print_il_operand(a.operand);
            }
            std::fputc(')', f);
            break;
        }
        case kind::kTed:
            std::fprintf(f, "%s", type_name(r->type));
            break;
        default:
            break;
    }
}

void print_operation_text(Gen* g) {
    std::FILE* f = out();
    const DumpSwitches& d = dump_switches();
    if (d.addresses) std::fprintf(f, "%.8x ", address_word(g));
    int opcode = g->opcode;
    const char* name = opcode >= 0 && opcode < 1024 ? opcode_property_table[opcode].name : "UNKNOWN";
    std::fprintf(f, "%-7s", name);
    unsigned count = (g->flags >> 8) & 0xff;
    if (count)
        std::fprintf(f, "/%u ", count);
    else
        std::fputs("   ", f);
    unsigned flag_byte = g->flags & 0xff;
    if (flag_byte & 0x08) std::fputs("NOFLT ", f);
    if (flag_byte & 0x20) std::fputs("/nex ", f);
    if (flag_byte & 0x40) std::fputs("/unless ", f);
    std::fprintf(f, "%s ", type_name(g->type));
    if (opcode < 0 || opcode >= 1024) return;
    int n = operand_count(opcode);
    if (d.per_operand_data && g->extra) {
        for (int i = 1; i <= n; ++i) {
            std::uint32_t w = g->extra->words()[i - 1];
            Record* r = g->operand(i);
            if (r && is_lgs_kind(r->kind))
                std::fprintf(f, "[%u+%u],", w >> 16, w & 0xffff);
            else
                std::fprintf(f, "(%u),", w & 0xffff);
        }
    }
    for (int i = 1; i <= n; ++i) {
        if (d.numbered && i > 1) std::fputc(',', f);
        print_il_operand(g->operand(i));
    }
}

// The operation's annotation under its line, its text starting in the
// opcode's column.
void print_annotation_line(const Gen* g) {
    const Record* a = g->annotation;
    if (!a || a->kind != kind::kIfn) return;
    const auto* text = static_cast<const Ifn*>(a);
    const int column = dump_switches().addresses ? 11 : 2;
    std::fprintf(out(), ";;%*s%.*s\n", column - 2, "", static_cast<int>(text->length), text->text());
}

// The register of the argument in place `index` of the unit's register list
// (a GPL chain of its argument descriptor), or -1.
int argument_register(const Pud* unit, int index) {
    const Aad* a = unit->argument_descriptor;
    Record* g = a ? a->words[1] : nullptr;
    for (int i = 0; g && i < index; ++i) g = g->link;
    Record* element = g && g->kind == kind::kGpl ? *record_word(g, 3) : nullptr;
    if (!element || element->kind != kind::kPrg) return -1;
    const auto* p = static_cast<const Prg*>(element);
    return (p->flags & prg_flag::kHasRegister) ? p->register_number : -1;
}

void dump_block_operations(Oud* b, int& counter) {
    std::FILE* f = out();
    const DumpSwitches& d = dump_switches();
    if (d.numbered)
        std::fprintf(f, "%d :", counter++);
    else
        std::fputs("; ", f);
    print_il_operand(b);
    std::fputc('\n', f);
    for (Record* r = b->begin; r && r->kind == kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (d.numbered && (is_begin_marker(g->opcode) || is_end_marker(g->opcode))) continue;
        if (d.numbered)
            std::fprintf(f, "%d ", counter++);
        else
            std::fputs("; ", f);
        print_operation_text(g);
        std::fputc('\n', f);
        print_annotation_line(g);
        if (is_end_marker(g->opcode)) break;
    }
}

std::uint32_t host_record_bytes(Record* r, std::uint32_t logical) {
    std::uint32_t host = 0;
    switch (r->kind) {
        case kind::kCud: host = sizeof(Cud); break;
        case kind::kPud: host = sizeof(Pud); break;
        case kind::kScr: host = sizeof(Scr); break;
        case kind::kTed: host = sizeof(Ted); break;
        default: return logical;
    }
    return logical < host ? logical : host;
}

void print_record_value(Record* r) {
    if (r->kind != kind::kCnt) return;
    auto* c = static_cast<Cnt*>(r);
    std::uint32_t w = c->word(0);
    switch (c->type) {
        case type::kI1: case type::kL1:
            std::fprintf(out(), "%d ", static_cast<std::int8_t>(w));
            break;
        case type::kI2: case type::kL2:
            std::fprintf(out(), "%d ", static_cast<std::int16_t>(w));
            break;
        case type::kI4: case type::kL4:
            std::fprintf(out(), "%d ", static_cast<std::int32_t>(w));
            break;
        case type::kU1: std::fprintf(out(), "%u ", w & 0xff); break;
        case type::kU2: std::fprintf(out(), "%u ", w & 0xffff); break;
        case type::kU4: case type::kP4: std::fprintf(out(), "%u ", w); break;
        default: break;
    }
}

void dump_list(Record* head, const char* label) {
    if (!head) {
        dump_record(nullptr, label, nullptr, 0);
        return;
    }
    for (Record* r = head; r; r = r->link) dump_record(r, label, nullptr, 0);
}

// One line naming a record the dumps do not size: label, kind name, address.
void dump_front_record(const Record* r, const char* label) {
    if (!r) {
        std::fprintf(out(), "NO %s\n", label);
        return;
    }
    std::fprintf(out(), "%s:%s(%.8x)\n", label, record_kind_names[r->kind], address_word(r));
}

void print_header() {
    std::FILE* f = out();
    const DumpEnvironment& e = dump_environment();
    const char* source = e.source_name ? e.source_name() : nullptr;
    const char* user = std::getenv("USER");
    char when[64] = "";
    std::time_t now = std::time(nullptr);
    if (std::tm* t = std::localtime(&now)) std::strftime(when, sizeof when, "%a %b %d %H:%M:%S %Y", t);
    std::fprintf(f, "\n#### filename %s phase %s\n#### user %s at %s time %s\n",
                 source ? source : "!(noname)", backend_env().phase_name, user ? user : "unknow", "",
                 when);
    if (e.argc > 0 && e.argv) {
        std::fputs("#### cmdline: ", f);
        for (int i = 0; i < e.argc; ++i) std::fprintf(f, "%s ", e.argv[i]);
        std::fputc('\n', f);
    } else {
        std::fputs("#### !bugs\n", f);
    }
}

void dump_graphs(Pud* unit) {
    std::FILE* f = out();
    std::fputs("\nbegin Function:", f);
    print_il_operand(unit);
    std::fputc('\n', f);
    if (unit_optimization_level(unit) != 0) {
        std::fprintf(f, "\n%%%% ip-is graph\n");
        for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
            print_il_operand(b);
            std::fputc('\n', f);
            if (b == unit->last_block) break;
        }
        std::fprintf(f, "\n%%%% scr graph\n");
        auto* root = static_cast<Scr*>(unit->region_root);
        for (Scr* s = root; s; s = next_scr_node(0, s)) dump_record(s, "scr", nullptr, kind::kScr);
    }
    std::fprintf(f, "\n%%%% iod graph\n");
    std::fprintf(f, "\n%%%% ehd graph\n");
    std::fputs("\nend Function:", f);
    print_il_operand(unit);
    std::fputc('\n', f);
}

}  // namespace

void parse_zdbg_option(const char* letters) {
    DumpSwitches& d = dump_switches();
    for (const char* p = letters ? letters : ""; *p; ++p) {
        switch (*p) {
            case 'A': d.addresses = false; break;
            case 'G': break;
            case 'f': d.full_operands = true; break;
            case 'g': d.code_dump = false; break;
            case 'i':
                d.numbered = true;
                d.short_variables = true;
                d.structure_dump = false;
                break;
            case 'b': d.structure_dump = false; break;
            case 'p': d.pool_pages = true; break;
            case 'r': d.per_operand_data = true; break;
            case 's': d.short_variables = true; break;
            case 'v': d.verbose_aliases = true; break;
            default:
                d.structure_dump = true;
                d.code_dump = true;
                break;
        }
    }
}

std::FILE* set_dump_stream(std::FILE* stream) {
    std::FILE* previous = out();
    g_dump_stream = stream;
    return previous;
}

std::FILE* get_dump_stream() { return out(); }

void print_il_operand(Record* r) {
    std::FILE* f = out();
    if (!r) {
        std::fputs(" nil", f);
    } else {
        std::fprintf(f, " %s:", record_kind_name(r->kind));
        if (dump_switches().addresses) std::fprintf(f, "$%x:", address_word(r));
        print_operand_body(r);
    }
    std::fflush(f);
}

void print_il_gen(Gen* operation) { print_operation_text(operation); }

void print_il_node_line(Gen* operation, std::FILE* stream) {
    std::FILE* previous = set_dump_stream(stream);
    std::fputs("! ", stream);
    print_operation_text(operation);
    std::fputc('\n', stream);
    std::fflush(stream);
    set_dump_stream(previous);
}

void dump_record(Record* r, const char* label, const char* spelling, int expected_kind) {
    std::FILE* f = out();
    bool labelled = label && *label;
    if (!r) {
        if (labelled) std::fprintf(f, "NO %s\n", label);
        return;
    }
    if (labelled)
        std::fprintf(f, "%s:%s(%.8x) ", label, record_kind_name(r->kind), address_word(r));
    else
        std::fprintf(f, "%s(%.8x) ", record_kind_name(r->kind), address_word(r));
    if (expected_kind && expected_kind != r->kind)
        std::fprintf(error_stream(), "linda internal error: 0x%x requires %s but 0x%x\n",
                     address_word(r), record_kind_name(expected_kind), r->kind);
    if (spelling) std::fprintf(f, "\"%s\" ", spelling);
    print_record_value(r);
    std::uint32_t logical = record_size(r);
    std::uint32_t bytes = host_record_bytes(r, logical ? logical + 4 : 4);
    const auto* p = reinterpret_cast<const unsigned char*>(r);
    for (std::uint32_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        std::fprintf(f, "%s%.8x", (i / 4) % 8 == 0 ? "\n  " : " ", w);
    }
    std::fputc('\n', f);
    std::fflush(f);
}

void dump_node(Record* record) {
    if (record) dump_record(record, "", nullptr, 0);
}

void dump_pud_code(Pud* unit) {
    std::FILE* f = out();
    std::fputs("\n; Function:", f);
    print_il_operand(unit);
    std::fprintf(f, " %s,", unit_kind_name(unit->unit_kind));
    std::fprintf(f, " nest=%d,", unit->nesting_level);
    std::fprintf(f, " opt=%d", unit_optimization_level(unit));
    for (Sed* e = unit->entries; e; e = static_cast<Sed*>(e->link)) {
        std::fputs("\n; Entry:  ", f);
        print_il_operand(e);
    }
    std::fputc('\n', f);
    int place = 0;
    for (DummyArgument* d = unit->dummies; d; d = d->next, ++place) {
        std::fputs("; param: ", f);
        print_il_operand(d->address);
        if (d->length) print_il_operand(d->length);
        if (int r = argument_register(unit, place); r >= 0) std::fprintf(f, "/R%d", r);
        std::fputc('\n', f);
    }
    if (unit->result) {
        std::fputs("; result: ", f);
        print_il_operand(unit->result);
        std::fputc('\n', f);
    }
    int counter = 1;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        dump_block_operations(b, counter);
        if (b == unit->last_block) break;
    }
    std::fflush(f);
}

void dump_all_puds() {
    if (backend_env().compile_unit)
        for (Pud* u = next_pud(0, nullptr); u; u = next_pud(0, u)) dump_pud_code(u);
    std::fputc('\n', out());
}

void dump_function_listing(Pud* unit, Scr* region) {
    std::FILE* f = out();
    std::fputs("\n; Function:", f);
    print_il_operand(unit);
    std::fputs(unit->unit_kind == 3 ? " static" : " extern", f);
    std::fputc('\n', f);
    if (region->back_target) {
        std::fputs("Backtarget block\n", f);
        dump_node(region->back_target);
    } else {
        std::fputs("No backtarget block, because of total SCR\n", f);
    }
    int counter = 1;
    for (Oud* b = region->first_member; b; b = b->next_in_region) dump_block_operations(b, counter);
    std::fflush(f);
}

void dump_scr_record(Scr* region) {
    std::FILE* f = out();
    dump_record(region, "", nullptr, kind::kScr);
    if (region->inductions)
        dump_list(region->inductions, "Induction Var");
    else
        std::fputs(" NO Induction Variables \n", f);
    if (region->exits)
        dump_list(region->exits, "Exit block");
    else
        std::fputs(" NO Exit Blocks \n", f);
    dump_record(region->def, "def-bvd", nullptr, 0);
    dump_record(region->ref, "ref-bvd", nullptr, 0);
    dump_record(region->box, "box-bvd", nullptr, 0);
    if (region->back_target) {
        std::fputs("Backtarget block\n", f);
        dump_node(region->back_target);
    } else {
        std::fputs("No backtarget block, because total SCR\n", f);
    }
    int counter = 1;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        dump_record(b, "OUD", nullptr, kind::kOud);
        dump_block_operations(b, counter);
    }
}

void dump_cud(Cud* cud) {
    static constexpr struct {
        int index;
        const char* label;
    } kLists[] = {
        {cnt_list::kI1, "cud-cnt(I1)"},   {cnt_list::kI2, "cud-cnt(I2)"},
        {cnt_list::kI4, "cud-cnt(I4)"},   {cnt_list::kI8, "cud-cnt(I8)"},
        {cnt_list::kU1, "cud-cnt(U1)"},   {cnt_list::kU2, "cud-cnt(U2)"},
        {cnt_list::kU4, "cud-cnt(U4)"},   {cnt_list::kU8, "cud-cnt(U8)"},
        {cnt_list::kR4, "cud-cnt(r4)"},   {cnt_list::kR8, "cud-cnt(r8)"},
        {cnt_list::kR16, "cud-cnt(r16)"}, {cnt_list::kChar, "cud-cnt(char)"},
        {cnt_list::kL1, "cud-cnt(l1)"},   {cnt_list::kL2, "cud-cnt(l2)"},
        {cnt_list::kL4, "cud-cnt(l4)"},   {cnt_list::kL8, "cud-cnt(l8)"},
        {cnt_list::kC8, "cud-cnt(c8)"},   {cnt_list::kC16, "cud-cnt(c16)"},
        {cnt_list::kC32, "cud-cnt(c32)"},
    };
    if (!cud) return;
    dump_record(cud, "cud", nullptr, kind::kCud);
    dump_list(cud->routine_list, "cud-erd");
    for (const auto& l : kLists) dump_list(cud->constant_lists[l.index], l.label);
    for (Pud* u = cud->first_unit; u; u = next_pud(0, u)) dump_pud(u);
}

void dump_pud(Pud* unit) {
    std::FILE* f = out();
    dump_record(unit, "pud", unit->name ? unit->name->text() : nullptr, kind::kPud);
    if (auto* root = static_cast<Scr*>(unit->region_root)) {
        for (Scr* s = root; s; s = next_scr_node(0, s)) {
            dump_record(s, "pud-scr", nullptr, kind::kScr);
            dump_record(s->def, "def-bvd", nullptr, 0);
            dump_record(s->ref, "ref-bvd", nullptr, 0);
            dump_record(s->box, "box-bvd", nullptr, 0);
        }
    } else {
        std::fputs("pud-scrbase is unknown\n", f);
    }
    dump_front_record(unit->mp_state, "pud-opt");
    if (const DumpEnvironment& e = dump_environment(); e.unit_ocl_records && (unit->ocl_items || unit->ocl_containers))
        e.unit_ocl_records(unit, f);
    else
        dump_front_record(nullptr, "pud-ocl");
    dump_record(unit->argument_descriptor, "pud-ade", nullptr, 0);
    dump_list(unit->esd_list, "pud-esd");
    for (CommonBlock* c = unit->common_blocks; c; c = c->next) {
        dump_front_record(reinterpret_cast<Record*>(c), "pud-com");
        for (CommonMember* m = c->members; m; m = m->next) dump_front_record(m->symbol, "pud-cme");
    }
    for (EquivalenceSet* e = unit->info ? unit->info->equivalence_sets : nullptr; e; e = e->next) {
        std::fputs("[equ-group]\n", f);
        dump_front_record(reinterpret_cast<Record*>(e), "pud-equ");
    }
    for (auto* d = reinterpret_cast<Record*>(unit->data_list); d; d = d->link) dump_front_record(d, "pud-ivl");
    for (Record* v = unit->variables; v; v = v->link) {
        dump_record(v, "pud-var", nullptr, 0);
        if (static_cast<Var*>(v)->layout_flags & var_layout::kInitialised) std::fputs("var-init\n", f);
    }
    auto* root = static_cast<Iod*>(unit->root_iod);
    for (Iod* l = root; l; l = next_iod(0, l)) dump_front_record(l, "pud-iod");
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        dump_record(b, "OUD", nullptr, kind::kOud);
        if (b == unit->last_block) break;
    }
}

void dump_after_phase() {
    print_header();
    const DumpSwitches& d = dump_switches();
    if (d.code_dump) dump_all_puds();
    if (d.structure_dump) {
        std::FILE* f = out();
        Cud* cud = backend_env().compile_unit;
        std::fputs("\n####\n", f);
        dump_cud(cud);
        std::fputs("\n####\n", f);
        if (cud)
            for (Pud* u = next_pud(0, nullptr); u; u = next_pud(0, u)) dump_graphs(u);
    }
    if (d.pool_pages) dump_il_pool_pages();
    std::fflush(out());
}

}  // namespace rzq::il
