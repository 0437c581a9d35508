// The fusion records of a chain and their dumps.
#include <cstdio>
#include <utility>

#include "il/internal_error.h"
#include "il/il_dump.h"
#include "il/memory_pool.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv_fusion.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

constexpr std::uint32_t kBadFsValue = 0x422070, kBadMatrixIndex = 0x422071;
constexpr int kFence = 94;

using mpv_dump::address;
using mpv_dump::gen_line;
using mpv_dump::header;
using mpv_dump::out;

template <class T>
T* new_record(std::uint8_t k) {
    auto* r = static_cast<T*>(il::alloc_local(sizeof(T)));
    *r = T{};
    r->kind = k;
    return r;
}

Zix* append_zix(Zir* zir, Vcr* region, Oud* block, Gen* gen, bool sidexist) {
    Zix* x = new_record<Zix>(kind::kZix);
    x->vcr = region;
    x->oud = block;
    x->lgh = gen;
    x->oud_id = 1;
    x->index_no = static_cast<std::int16_t>(zir->zix_num + 1);
    if (sidexist) x->attr |= zix_attr::kSidexist;
    Zix* tail = zir->zixbase;
    while (tail && tail->next) tail = tail->next;
    x->back = tail;
    if (tail) tail->next = x;
    else zir->zixbase = x;
    zir->zix_num = x->index_no;
    return x;
}

void append_zid(Zix* entry, Zix* is, Zix* ip, bool earlier, std::uint8_t value) {
    Zid* d = new_record<Zid>(kind::kZid);
    d->is = is;
    d->ip = ip;
    switch (value) {
        case fs::kTwin: break;
        case fs::kForward: d->attr |= zid_attr::kAccessSequence; break;
        case fs::kReverse: d->attr |= zid_attr::kAccessSequence | zid_attr::kReverse; break;
        case fs::kMissing: case fs::kSharp: case fs::kUnknown: d->attr |= zid_attr::kUncertain; break;
        default: il::backend_internal_error(kBadFsValue);
    }
    if (earlier) {
        d->attr |= zid_attr::kDirection;
        ++entry->forward_is_num;
    }
    if (d->is && d->ip) entry->attr |= earlier ? zix_attr::kOut : zix_attr::kIn;
    Zid* tail = entry->zidbase;
    while (tail && tail->next) tail = tail->next;
    if (tail) tail->next = d;
    else entry->zidbase = d;
}

char sign(std::uint8_t v) {
    switch (v) {
        case fs::kAll: return '.';
        case fs::kTwin: return '0';
        case fs::kForward: return '+';
        case fs::kReverse: return '-';
        case fs::kMissing: return '*';
        case fs::kSharp: return '#';
        case fs::kUnknown: return '?';
        default: return 0;
    }
}

void dump_zit(const Zit* t) {
    header("ZIT", t);
    std::fprintf(out(), " ZIT_table_id = %d\n", t->table_id);
    std::fprintf(out(), " ZIT_next_ptr:(%.8x),", address(t->next));
    std::fprintf(out(), "ZIT_back_ptr:(%.8x)\n", address(t->back));
    std::fprintf(out(), " ZIT_elememnt_num = %d ,", t->element_num);
    std::fprintf(out(), "ZIT_index_maxno  = %d\n", t->index_maxno);
    std::fputs(" ZIT_sfg_vlue =\n{", out());
    for (int i = 1; i <= t->element_num; ++i) {
        const char c = sign(t->sfg_value[i]);
        if (c) std::fputc(c, out());
        else std::fprintf(out(), "%x", t->sfg_value[i]);
        std::fputs(i % 32 == 0 ? "\n " : i % 4 == 0 ? "/" : " ", out());
    }
    std::fputs("}\n", out());
}

void dump_zid(const Zid* d) {
    header("ZID", d);
    MPV_dump_bits("   ZID_attr(accesseqcond/reverse/direction/uncertain/././././)", d->attr);
    std::fprintf(out(), "   ZID_next_ptr  :(%.8x)\n", address(d->next));
    std::fprintf(out(), "   ZID_zix_ip_ptr:(%.8x),", address(d->ip));
    std::fprintf(out(), "ZID_zix_is_ptr:(%.8x)\n", address(d->is));
}

void dump_zix(const Zix* x) {
    header("ZIX", x);
    MPV_dump_bits("  ZIX_attr(in/out/sidexist/notinclude/vcrbranch/./././)", x->attr);
    std::fprintf(out(), "  ZIX_index_no = %d \n", x->index_no);
    std::fprintf(out(), "  ZIX_next_ptr   :(%.8x),", address(x->next));
    std::fprintf(out(), "ZIX_back_ptr   :(%.8x)\n", address(x->back));
    std::fprintf(out(), "  ZIX_forward_is_num = %d ,", x->forward_is_num);
    std::fprintf(out(), "ZIX_fusion_id = %d ,", x->fusion_id);
    std::fprintf(out(), "ZIX_oud_id = %d\n", x->oud_id);
    std::fputs("  ZIX_vcr_ptr    :", out());
    MPV_print_operand(x->vcr);
    if (const Vcr* v = x->vcr) {
        const char* sequence = !(v->flags & vcr_flag::kFixedSequence) ? "FREE"
                               : (v->flags & vcr_flag::kBackward)     ? "REVERSE"
                                                                      : "FORWARD";
        std::fprintf(out(), ",VCR_access_sequence: %s", sequence);
    }
    std::fputs("\n", out());
    if (const Vcr* v = x->vcr) {
        std::fprintf(out(), "   VCR_firstsib:(%.8x),", address(v->first_statement));
        std::fprintf(out(), "VCR_topoud  :(%.8x),", address(v->top_block));
        std::fprintf(out(), "VCR_topgen  :(%.8x)\n", address(v->top_gen));
        std::fprintf(out(), "   VCR_lastsib :(%.8x),", address(v->last_statement));
        std::fprintf(out(), "VCR_lastoud :(%.8x),", address(v->last_block));
        std::fprintf(out(), "VCR_lastgen :(%.8x)\n", address(v->last_gen));
    }
    std::fprintf(out(), "  ZIX_oud_ptr    :(%.8x),", address(x->oud));
    gen_line("ZIX_lgh_ptr    :", x->lgh);
    std::fputs("\n", out());
    std::fprintf(out(), "  ZIX_ydr_ptr    :(%.8x),", address(x->ydr));
    std::fprintf(out(), "ZIX_zidbase_ptr:(%.8x)\n", address(x->zidbase));
}

}  // namespace

const char* MPV_fs_name(int value) {
    switch (value) {
        case fs::kAll: return "FS_ALL";
        case fs::kTwin: return "FS_TWIN";
        case fs::kForward: return "FS_FORWARD";
        case fs::kReverse: return "FS_REVERSE";
        case fs::kMissing: return "FS_MISSING";
        case fs::kSharp: return "FS_SHARP";
        case fs::kUnknown: return "FS_UNKNOWN";
        default: return "---";
    }
}

Zit* MPV_new_zit_blocks(int count) {
    Zit* first = nullptr;
    Zit* last = nullptr;
    const int bytes = count * (count + 1) / 2;
    for (int k = 0; k == 0 || k * kZitBytes < bytes; ++k) {
        Zit* t = new_record<Zit>(kind::kZit);
        t->table_id = static_cast<std::int16_t>(k);
        t->element_num = bytes - k * kZitBytes < kZitBytes ? bytes - k * kZitBytes : kZitBytes;
        t->index_maxno = count;
        t->back = last;
        if (last) last->next = t;
        else first = t;
        last = t;
    }
    return first;
}

std::uint8_t* MPV_zit_byte(Zir* zir, int a, int b) {
    const int n = zir ? zir->zix_num : 0;
    if (a > b) std::swap(a, b);
    if (a < 1 || b > n || !zir->zitbase) {
        il::backend_internal_error(kBadMatrixIndex);
        return nullptr;
    }
    const int k = (a - 1) * n - (a - 1) * (a - 2) / 2 + (b - a);
    Zit* t = zir->zitbase;
    for (int block = k / kZitBytes; block > 0 && t; --block) t = t->next;
    if (!t) {
        il::backend_internal_error(kBadMatrixIndex);
        return nullptr;
    }
    return &t->sfg_value[k % kZitBytes + 1];
}

Zix* MPV_zix_of_vcr(Zir* zir, const Vcr* region) {
    for (Zix* x = zir ? zir->zixbase : nullptr; x; x = x->next)
        if (x->vcr == region) return x;
    return nullptr;
}

Zir* MPV_build_fusion_region(Oud* block, Gen* first, Vcr* last, il::Record* loop) {
    Zir* zir = new_record<Zir>(kind::kZir);
    zir->first_oud = block;
    zir->first_lgh = first;
    zir->loop = loop;
    bool sidexist = false;
    for (Gen* g = first; g;) {
        if (g->opcode == mpv_op::kVshape) {
            Gen* top = mpv_as_gen(g->link);
            Vcr* region = nullptr;
            for (Vcr* r = MPV_next_region(0, nullptr, current_pud()); r && top; r = MPV_next_region(0, r, current_pud()))
                if (r->top_gen == top) region = r;
            if (!region) il::backend_internal_error(0x42206e);
            append_zix(zir, region, block, nullptr, sidexist);
            sidexist = false;
            zir->last_oud = region->last_block;
            zir->last_lgh = region->last_gen;
            if (region == last) break;
            g = mpv_as_gen(region->last_gen->link);
            continue;
        }
        if (g->opcode == il::op::kSid) {
            sidexist = true;
        } else if (g->opcode != mpv_op::kCont) {
            Zix* x = append_zix(zir, nullptr, block, g, sidexist);
            if (g->opcode == kFence || g->opcode == mpv_op::kAlloc || g->opcode == mpv_op::kFree)
                x->attr |= zix_attr::kNotinclude;
            sidexist = false;
            zir->last_oud = block;
            zir->last_lgh = g;
        }
        g = mpv_as_gen(g->link);
    }
    zir->zitbase = MPV_new_zit_blocks(zir->zix_num);
    for (int i = 1; i < zir->zix_num; ++i) *MPV_zit_byte(zir, i, i + 1) = fs::kTwin;
    return zir;
}

void MPV_build_zid_edges(Zir* zir) {
    for (Zix* a = zir->zixbase; a; a = a->next) {
        const std::uint8_t diagonal = *MPV_zit_byte(zir, a->index_no, a->index_no);
        if (diagonal == fs::kReverse || diagonal == fs::kMissing || diagonal == fs::kSharp || diagonal == fs::kUnknown)
            a->attr |= zix_attr::kNotinclude;
        for (Zix* c = zir->zixbase; c; c = c->next) {
            if (c == a) continue;
            const bool earlier = c->index_no < a->index_no;
            const std::uint8_t v = *MPV_zit_byte(zir, a->index_no, c->index_no);
            if (v == fs::kAll) continue;
            const bool certain = v == fs::kTwin || v == fs::kForward || v == fs::kReverse;
            append_zid(a, earlier && certain ? nullptr : c, earlier || !certain ? c : nullptr, earlier, v);
        }
    }
}

void MPV_dump_bits(const char* title, std::uint8_t flags) {
    char pattern[10];
    int at = 0;
    for (int bit = 7; bit >= 0; --bit) {
        pattern[at++] = (flags >> bit) & 1 ? '1' : '.';
        if (bit == 4) pattern[at++] = ' ';
    }
    pattern[at] = 0;
    std::fprintf(out(), "%s:%s\n", title, pattern);
}

void MPV_dump_zir_list(Zir* first) {
    for (Zir* z = first; z; z = z->next) {
        header("ZIR", z);
        std::fprintf(out(), " ZIR_zix_num = %d\n", z->zix_num);
        std::fprintf(out(), " ZIR_next_ptr      :(%.8x)\n", address(z->next));
        std::fprintf(out(), " ZIR_first_oud_ptr :(%.8x),", address(z->first_oud));
        gen_line("ZIR_first_lgh_ptr :", z->first_lgh);
        std::fputs("\n", out());
        std::fprintf(out(), " ZIR_last_oud_ptr  :(%.8x),", address(z->last_oud));
        gen_line("ZIR_last_lgh_ptr  :", z->last_lgh);
        std::fputs("\n", out());
        std::fprintf(out(), " ZIR_zixbase_ptr   :(%.8x),", address(z->zixbase));
        std::fprintf(out(), "ZIR_zitbase_ptr   :(%.8x)\n", address(z->zitbase));
        std::fprintf(out(), " ZIR_loop_ptr      :(%.8x)\n", address(z->loop));
        for (const Zit* t = z->zitbase; t; t = t->next) dump_zit(t);
        for (const Zix* x = z->zixbase; x; x = x->next) {
            dump_zix(x);
            for (const Zid* d = x->zidbase; d; d = d->next) dump_zid(d);
        }
    }
}

}  // namespace rzq::opt
