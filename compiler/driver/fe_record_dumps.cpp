#include "driver/fe_record_dumps.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/listing.h"
#include "front/const/assembly.h"
#include "front/const/declaration_records.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::driver {

namespace {

// ---- the line writer ------------------------------------------------------------

constexpr std::size_t kWrapColumn = 80;

void put_line(std::string text) { write_listing_line(text.data(), text.size()); }

// Lines of the record dumps: the tree indent, wrapped at column 80.
class TreeLine {
public:
    explicit TreeLine(int level) : level_(level) { begin(); }
    ~TreeLine() { flush(); }
    TreeLine& text(const std::string& s) {
        for (char ch : s) {
            if (line_.size() >= kWrapColumn) {
                flush();
                begin();
            }
            line_ += ch;
        }
        return *this;
    }
    // Each byte of the value as two hex digits, in memory order.
    TreeLine& hex(const void* bytes, std::size_t n) {
        std::string s;
        char digits[3];
        for (std::size_t i = 0; i < n; ++i) {
            std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char*>(bytes)[i]);
            s += digits;
        }
        return text(s);
    }
    TreeLine& address(const void* p) {
        auto v = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
        return hex(&v, 4);
    }
    TreeLine& number(long v) { return text(std::to_string(v)); }
    void flush() {
        if (line_.size() > indent_) put_line(line_);
        line_.clear();
    }

private:
    void begin() {
        line_.clear();
        for (int i = 0; i <= level_; ++i) line_ += "| ";
        indent_ = line_.size();
    }
    int level_;
    std::string line_;
    std::size_t indent_ = 0;
};

bool g_headers = false;

// The record's header line and its words (under the header bit only).
void dump_record_header(int level, const void* record, const char* kind_name) {
    if (!g_headers || !record) return;
    {
        TreeLine l(level);
        l.text(kind_name).text("(").address(record).text(")");
    }
    std::uint32_t size = pool_record_size(record);
    std::uint32_t bytes = size >= 4 ? size - 4 : 0;
    if (bytes > 1024) bytes = 1024;
    TreeLine l(level);
    const auto* p = static_cast<const unsigned char*>(record);
    for (std::uint32_t i = 0; i + 4 <= bytes; i += 4) l.hex(p + i, 4).text(" ");
}

const char* kind_name(const il::Record* r) { return il::record_kind_names[r->kind]; }

bool kind_is(int level, const il::Record* r, std::uint8_t expected) {
    if (r->kind == expected) return true;
    TreeLine l(level);
    l.text("IT IS NOT PERMITTED THAT OPEAND OF ")
        .text("THIS BO POINTS TO OF GEN/BO EXCEPT ")
        .text(il::record_kind_names[expected]);
    return false;
}

std::string spelling(const il::Spl* s) { return s ? std::string(s->text(), s->length) : std::string(); }

std::string variable_name(const il::Var* v) {
    if (v->flags & il::var_flag::kNumbered) return "GEN#" + std::to_string(v->name.number);
    return spelling(v->name.spelling);
}

const char* type_text(int code) {
    switch (code) {
        case il::type::kI1: return " TYPE:i1";
        case il::type::kI2: return " TYPE:i2";
        case il::type::kI4: return " TYPE:i4";
        case il::type::kI8: return " TYPE:i8";
        case il::type::kChar: return " TYPE:char";
        case il::type::kStruct: return " TYPE:struct";
        default: return "";
    }
}

void dump_var_chain(int level, il::Var* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kVar)) return;
        auto* v = static_cast<il::Var*>(r);
        dump_record_header(level, v, kind_name(v));
        TreeLine l(level);
        l.text("var : (").address(v).text(") ").text(variable_name(v));
        l.text(" VarLevel:").number(v->nesting_level).text(type_text(v->type));
    }
}

void dump_common_summary(int level, il::CommonBlock* first) {
    for (il::CommonBlock* c = first; c; c = c->next) {
        {
            TreeLine l(level);
            l.text(" COM :").address(c).text(" NAME :").text(spelling(c->name));
        }
        for (il::CommonMember* m = c->members; m; m = m->next) {
            TreeLine l(level);
            l.text(" CME : ");
            if (m->symbol && m->symbol->kind == il::kind::kVar)
                l.text(variable_name(m->symbol));
            else
                l.text(" ??? ");
        }
    }
}

// " (address) " and the record's short form.
void operand(TreeLine& l, const il::Record* r) {
    if (!r) {
        l.text(" NULL");
        return;
    }
    l.text(r->kind <= 153 ? il::record_kind_names[r->kind] : "*** ").text("(").address(r).text(")");
    switch (r->kind) {
        case il::kind::kVar: l.text(" ").text(variable_name(static_cast<const il::Var*>(r))); break;
        case il::kind::kOud: l.text(" #").number(static_cast<const il::Oud*>(r)->label_id); break;
        case il::kind::kCnt:
            if (il::is_type_code(r->type)) l.text(" ").text(il::type_property_table[r->type].name);
            break;
        default: break;
    }
}

const char* calling_kind(int code) {
    switch (code) {
        case 0: return "C-mode";
        case 1: return "STDCALL";
        case 4: return "F-Solaris-compat";
        case 5: return "Fort-ms-mode";
        default: return "";
    }
}

void dump_sed_chain(int level, il::Sed* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kSed)) return;
        auto* e = static_cast<il::Sed*>(r);
        dump_record_header(level, e, kind_name(e));
        TreeLine l(level);
        l.text(" SED :").address(e).text(" NAME :").text(spelling(e->name));
        l.text(" calling kind:").text(calling_kind(e->convention));
        if (e->block) l.text(" OUD #").number(e->block->label_id);
    }
}

// " value:" and an integer or logical constant in decimal, another's words
// in hexadecimal (a CHARACTER constant: its length).
void constant_value(TreeLine& l, const il::Cnt* c) {
    l.text(" value:");
    switch (c->type) {
        case il::type::kI1: l.number(static_cast<std::int8_t>(c->word(0))); return;
        case il::type::kI2: l.number(static_cast<std::int16_t>(c->word(0))); return;
        case il::type::kI4: case il::type::kL4: case il::type::kL1: case il::type::kL2:
            l.number(static_cast<std::int32_t>(c->word(0)));
            return;
        case il::type::kI8: case il::type::kL8:
            l.text(std::to_string(static_cast<long long>(c->word_pair())));
            return;
        case il::type::kChar: case il::type::kNchar:
            l.text("len ").number(c->char_length());
            return;
        default: break;
    }
    if (il::is_complex_type(c->type) && c->parts) return;  // its parts follow
    const std::uint32_t bytes = il::type_property_table[c->type].size;
    l.hex(c->value(), bytes ? bytes : 4);
}

void dump_cnt_chain(int level, il::Cnt* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kCnt)) return;
        auto* c = static_cast<il::Cnt*>(r);
        dump_record_header(level, c, kind_name(c));
        {
            TreeLine l(level);
            l.text(" CNT :").address(c).text(" Type:(");
            l.text(il::is_type_code(c->type) ? il::type_property_table[c->type].name : "?").text(")");
            constant_value(l, c);
        }
        // A complex constant's parts, one level deeper.
        if (il::is_complex_type(c->type) && c->parts) {
            for (il::Record* part = c->parts; part; part = part->link) {
                if (!kind_is(level + 1, part, il::kind::kCnt)) break;
                TreeLine l(level + 1);
                l.text(part == c->parts ? " real" : " imag").text(" CNT :").address(part);
                constant_value(l, static_cast<il::Cnt*>(part));
            }
        }
    }
}

// The compile unit's routine list: ERD, IND and LBD records; a record of
// another kind is reported and the walk goes on.
void dump_erd_chain(int level, il::Record* first) {
    for (il::Record* r = first; r; r = r->link) {
        const bool known = r->kind == il::kind::kErd || r->kind == il::kind::kInd || r->kind == il::kind::kLbd;
        if (!known) {
            kind_is(level, r, il::kind::kErd);
            continue;
        }
        dump_record_header(level, r, kind_name(r));
        TreeLine l(level);
        l.text(" ").text(kind_name(r)).text(":").address(r);
        if (r->kind == il::kind::kLbd)
            l.text(" library code:").number(static_cast<std::int16_t>(static_cast<il::Lbd*>(r)->key));
    }
}

void dump_oud_chain(int level, il::Oud* first, const il::Oud* last) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kOud)) return;
        auto* b = static_cast<il::Oud*>(r);
        dump_record_header(level, b, kind_name(b));
        TreeLine l(level);
        l.text("     OUD :   #").number(b->label_id).text(" top:").address(b->begin).text("  last:").address(b->end);
        l.text("  gen num:").number(b->gen_count);
        if (b == last) return;
    }
}

// The unit's statements in order: number, line, statement code and label.
void dump_sib_chain(int level, const scan::StatementNode* first, const scan::StatementNode* last) {
    for (const scan::StatementNode* n = first; n; n = n == last ? nullptr : n->next) {
        const auto* r = reinterpret_cast<const il::Record*>(&n->position.head);
        if (!kind_is(level, r, il::kind::kSib)) return;
        dump_record_header(level, n, kind_name(r));
        TreeLine l(level);
        l.text(" SIB :").address(n).text(" SSN#").number(n->position.statement_number);
        l.text(" line:").number(n->position.head.line).text(" code:").number(n->code);
        if (n->label) l.text(" label:").number(n->label);
    }
}

const char* loop_type(std::uint32_t k) {
    switch (k) {
        case il::iod_kind::kDoWhile: return "WHILE";
        case il::iod_kind::kCountedDo: return "DO";
        case il::iod_kind::kArrayStatement: return "ARRAY";
        default: return "*****";
    }
}

void dump_iod_chain(int level, il::Iod* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kIod)) return;
        auto* d = static_cast<il::Iod*>(r);
        dump_record_header(level, d, kind_name(d));
        {
            TreeLine l(level);
            l.text("Next:(").address(d->link).text(")   Parent:(").address(d->parent);
            l.text(")   Child:(").address(d->first_child).text(")");
        }
        {
            TreeLine l(level);
            l.text(" Loop init OUD:(");
            operand(l, d->operands[il::iod_slot::kInitialBlock]);
            l.text(")    Loop top OUD:(");
            operand(l, d->operands[il::iod_slot::kTopBlock]);
            l.text(") Loop last OUD:(");
            operand(l, d->operands[il::iod_slot::kLastBlock]);
            l.text(")");
        }
        {
            TreeLine l(level);
            l.text(" Do-var:(");
            operand(l, d->operands[il::iod_slot::kVariable]);
            l.text(") Loop_type : ").text(loop_type(d->lowering_words[il::iod_slot::kLoopKind]));
            l.text(" nest:").number(d->lowering_words[il::iod_slot::kDepth]);
        }
        dump_iod_chain(level + 1, d->first_child);
    }
}

const char* argument_kind(std::uint8_t k) {
    switch (k) {
        case il::esd_entry::kReference: return "code:address";
        case il::esd_entry::kValue: return "code:pointed value ";
        case il::esd_entry::kImmediate: return "code:immediate value  set type:";
        default: return "kind:";
    }
}
const char* argument_access(std::uint8_t use) {
    switch (use) {
        case il::esd_use::kRead: return " (REF) ";
        case il::esd_use::kWritten: return " (DEF) ";
        case il::esd_use::kBoth: return " (UPD) ";
        default: return " ";
    }
}

void dump_esd_chain(int level, il::Esd* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kEsd)) return;
        auto* e = static_cast<il::Esd*>(r);
        dump_record_header(level, e, kind_name(e));
        {
            TreeLine l(level);
            l.text(" ESD :").address(e).text(" num:").number(e->argument_count);
        }
        for (int i = 0; i < e->argument_count; ++i) {
            const il::EsdEntry& a = e->entries()[i];
            TreeLine l(level + 1);
            l.text(argument_kind(a.kind));
            if (a.kind == il::esd_entry::kImmediate) {
                l.text("i4 ").number(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(a.operand)));
                continue;
            }
            l.text(argument_access(a.bytes[0]));
            operand(l, a.operand);
        }
    }
}

void dump_aad_chain(int level, il::Aad* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kAad)) return;
        auto* a = static_cast<il::Aad*>(r);
        dump_record_header(level, a, kind_name(a));
        {
            TreeLine l(level);
            l.text(" AAD :").address(a).text(" num:").number(a->count);
        }
        for (il::Record* item = a->words[0]; item; item = item->link) {
            if (!kind_is(level + 1, item, il::kind::kAae)) break;
            TreeLine l(level + 1);
            l.text(" AAE :(");
            operand(l, static_cast<il::Aae*>(item)->value);
            l.text(")");
        }
    }
}

void dump_vtd_chain(int level, il::Vtd* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kVtd)) return;
        dump_record_header(level, r, kind_name(r));
        TreeLine l(level);
        l.text(" VTD :").address(r).text(" num:").number(r->type);
    }
}

void dump_vid_summary(int level, il::Record* first) {
    for (il::Record* r = first; r; r = r->link) {
        if (!kind_is(level, r, il::kind::kVid)) return;
        dump_record_header(level, r, kind_name(r));
        TreeLine l(level);
        l.text(" VID :").address(r).text("   dataflow :(");
        operand(l, *il::record_word(r, 3));
        l.text(") obj I/F:(");
        operand(l, *il::record_word(r, 4));
        l.text(")");
    }
}

void dump_equ_chain(int level, il::EquivalenceSet* first) {
    for (il::EquivalenceSet* e = first; e; e = e->next) {
        if (!kind_is(level, reinterpret_cast<il::Record*>(e), il::kEquivalenceSetKind)) return;
        dump_record_header(level, e, il::record_kind_names[il::kEquivalenceSetKind]);
        {
            TreeLine l(level);
            l.text(" EQU :").address(e);
        }
        for (il::EquivalenceObject* o = e->first; o; o = o->next) {
            if (!kind_is(level + 1, reinterpret_cast<il::Record*>(o), il::kEquivalenceObjectKind)) break;
            TreeLine l(level + 1);
            l.text(" EQE : ");
            if (o->variable && o->variable->kind == il::kind::kVar)
                l.text(variable_name(o->variable));
            else
                l.text(" ??? ");
            l.text(" num:").number(o->subscript_count);
        }
    }
}

// The namelist groups; a group's name must lead to an SPL.
void dump_nln_chain(int level, void* first) {
    for (auto* g = static_cast<scan::NamelistGroup*>(first); g; g = g->next) {
        if (!kind_is(level, reinterpret_cast<il::Record*>(g), il::kind::kNln)) return;
        dump_record_header(level, g, il::record_kind_names[il::kind::kNln]);
        if (!g->name || g->name->kind != il::kind::kSpl) {
            kind_is(level, g->name ? static_cast<il::Record*>(g->name) : reinterpret_cast<il::Record*>(g),
                    il::kind::kSpl);
            return;
        }
        {
            TreeLine l(level);
            l.text(" NLN :").address(g).text(" NAME :").text(spelling(g->name));
        }
        for (scan::NamelistMember* m = g->members; m; m = m->next) {
            TreeLine l(level + 1);
            l.text(" NLE : ").text(spelling(m->name));
        }
    }
}

void dump_fe_unit_tree(int level, il::Pud* unit, bool data_items) {
    for (il::Pud* u = unit; u; u = static_cast<il::Pud*>(u->link)) {
        if (!kind_is(level, u, il::kind::kPud)) return;
        dump_record_header(level, u, kind_name(u));
        {
            TreeLine l(level);
            l.text(" (").address(u).text(") ").text("PudLevel:").number(u->nesting_level);
            l.text(" Result:");
            if (u->result)
                l.text("(").address(u->result).text(") ").text(variable_name(u->result));
            else
                l.text(" NULL");
        }
        {
            TreeLine l(level);
            l.text("Parent(").address(u->parent).text(") Child(").address(u->first_child);
            l.text(") Next(").address(u->link).text(")");
        }
        dump_sib_chain(level, u->first_statement, u->last_statement);
        dump_oud_chain(level, u->first_block, u->last_block);
        dump_var_chain(level, u->variables);
        dump_sed_chain(level, u->entries);
        dump_common_summary(level, u->common_blocks);
        dump_vid_summary(level, u->vid_list);
        dump_esd_chain(level, u->esd_list);
        dump_iod_chain(level, static_cast<il::Iod*>(u->root_iod));
        dump_vtd_chain(level, u->vtds);
        dump_aad_chain(level, u->aads);
        if (u->info) dump_equ_chain(level, u->info->equivalence_sets);
        if (data_items)
            for (auto* d = reinterpret_cast<il::Record*>(u->data_list); d; d = d->link) {
                TreeLine l(level + 2);
                l.text("IVL (").address(d).text(")");
            }
        if (u->info) dump_nln_chain(level, u->info->namelist_groups);
        dump_fe_unit_tree(level + 1, u->first_child, data_items);
    }
}

// ---- work areas -------------------------------------------------------------------

constexpr std::uint8_t kMarkerKind = 214;
constexpr std::uint8_t kDerKind = 169;

std::uint8_t record_kind_byte(const unsigned char* data, std::uint32_t bytes) {
    return bytes > sizeof(void*) ? data[sizeof(void*)] : 0;
}

template <class Visit>
void each_record(const WorkArea* area, Visit visit) {
    for (const PageHeader* p = area->first; p; p = p->link) {
        const auto* base = reinterpret_cast<const unsigned char*>(p);
        std::uint32_t end = static_cast<std::uint32_t>(kRecordsOffset) + p->used;
        for (std::uint32_t at = static_cast<std::uint32_t>(kRecordsOffset); at + 4 <= end;) {
            std::uint32_t size = reinterpret_cast<const PoolRecord*>(base + at)->size;
            if (!visit(base + at + 4, size)) return;
            if (size < 4) return;
            at += size;
        }
        if (p == area->current) return;
    }
}

void dump_words(const unsigned char* data, std::uint32_t bytes) {
    char text[16];
    {
        std::snprintf(text, sizeof text, "<%08x>",
                      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
        put_line(text);
    }
    for (std::uint32_t at = 0; at < bytes; at += 32) {
        std::string line(16, ' ');
        std::uint32_t n = bytes - at < 32 ? bytes - at : 32;
        for (std::uint32_t w = 0; w < n; w += 4) {
            for (std::uint32_t b = w; b < w + 4; ++b) {
                if (b < n) {
                    std::snprintf(text, sizeof text, "%02x", data[at + b]);
                    line += text;
                } else {
                    line += "  ";
                }
            }
            line += ' ';
        }
        line.resize(16 + 9 * 8, ' ');
        line += '*';
        for (std::uint32_t b = 0; b < n; ++b) {
            unsigned char ch = data[at + b];
            line += ch < 32 || ch >= 127 ? '.' : static_cast<char>(ch);
        }
        line += '*';
        put_line(line);
    }
}

struct KindTotals {
    std::uint8_t kind;
    long count = 0, bytes = 0, nonzero = 0;
};

long nonzero_bytes(const unsigned char* data, std::uint32_t bytes) {
    long n = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) n += data[i] != 0;
    return n;
}

void summary_line(const char* head, const KindTotals& t) {
    char line[160];
    long average = t.count ? t.bytes / t.count : 0;
    long percent = t.bytes ? t.nonzero * 100 / t.bytes : 0;
    std::snprintf(line, sizeof line, "%s%10ld%10ld%10ld%10ld  (%ld)", head, t.count, t.bytes, average, t.nonzero,
                  percent);
    put_line(line);
}

void summarise(const char* title, const WorkArea* area) {
    bool one_total = std::strstr(title, "CONV") != nullptr;
    std::vector<KindTotals> kinds;
    KindTotals total{};
    each_record(area, [&](const unsigned char* data, std::uint32_t size) {
        std::uint32_t bytes = size >= 4 ? size - 4 : 0;
        long nz = nonzero_bytes(data, bytes);
        ++total.count;
        total.bytes += bytes;
        total.nonzero += nz;
        if (one_total) return true;
        std::uint8_t k = record_kind_byte(data, bytes);
        KindTotals* t = nullptr;
        for (KindTotals& e : kinds)
            if (e.kind == k) t = &e;
        if (!t && kinds.size() < 31) t = &kinds.emplace_back(KindTotals{k});
        if (t) {
            ++t->count;
            t->bytes += bytes;
            t->nonzero += nz;
        }
        return true;
    });
    if (total.count == 0) return;
    put_line("ID NAME      TABLET     SIZE(B)      AVR(B)  NZ-SIZE(B)   %");
    for (const KindTotals& t : kinds) {
        char head[32];
        std::snprintf(head, sizeof head, "%02x %-6s", t.kind, il::record_kind_names[t.kind]);
        summary_line(head, t);
    }
    summary_line(" TOTAL  ", total);
}

}  // namespace

void dump_work_area(const char* title, const WorkArea* area, bool summary, bool skip_markers) {
    if (!area || !area->first) return;
    if (summary && std::strstr(title, "LINDA")) {
        summarise(title, area);
        return;
    }
    each_record(area, [&](const unsigned char* data, std::uint32_t size) {
        if (size <= 4) {
            put_line("  tablet length is 0, please check yourself]");
            return false;
        }
        std::uint32_t bytes = size - 4;
        std::uint8_t k = record_kind_byte(data, bytes);
        if (skip_markers && (k == kMarkerKind || k == kDerKind)) return true;
        dump_words(data, bytes);
        return true;
    });
}

void dump_compile_unit_records(bool headers) {
    const CompilerContext& c = ctx();
    if (!c.compile_unit) return;
    g_headers = headers;
    bool data_items = std::strncmp(c.phase_name, "FE2 ", 4) == 0;
    il::Cud* cud = c.compile_unit;
    dump_fe_unit_tree(0, cud->first_unit, data_items);
    dump_erd_chain(0, cud->routine_list);
    for (il::Cnt* list : cud->constant_lists) dump_cnt_chain(0, list);
}

}  // namespace rzq::driver
