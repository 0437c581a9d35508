// Developer dumps of the DVT records and the one-line printers of operands,
// gens and storage references they use, on the dump stream.
#include <cstdio>

#include "il/constants.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "opt/dataflow.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_internal.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Record;

using mpv_dump::address;
using mpv_dump::gen_line;
using mpv_dump::header;
using mpv_dump::out;

const char* type_name(int type) {
    return il::is_type_code(type) && il::type_property_table[type].name ? il::type_property_table[type].name : "?";
}
const char* kind_name(const Record* r) {
    const char* n = r ? il::record_kind_name(r->kind) : nullptr;
    return n ? n : "???";
}

// The first words of a record: 13 of a YDR, 16 of a YDA, 10 of a YDU.
void record_words(const Record* r) {
    const int count = r->kind == kind::kYdr ? 13 : r->kind == kind::kYda ? 16 : r->kind == kind::kYdu ? 10 : 0;
    MPV_print_words(r, count);
}

void dump_ydu_list(Ydu* first) {
    for (Ydu* u = first; u; u = u->next) {
        header("YDU", u);
        record_words(u);
        std::fprintf(out(), "\nYDU_next_ptr  : (%.8x)  ; YDU_back_ptr  :(%.8x)\n", address(u->next), address(u->back));
        std::fprintf(out(), "YDU_vcr_ptr   : (%.8x)  ; YDU_oud_ptr   :(%.8x)\n", address(u->vcr), address(u->oud));
        gen_line("YDU_lgh_ptr : ", u->lgh);
        std::fputs(u->definition ? " ; YDU_dvt_kind : Definition" : " ; YDU_dvt_kind : Reference", out());
        std::fputs("\nYDU_lgs_ptr : ", out());
        MPV_print_reference(u->lgs);
        std::fprintf(out(), "YDU_yda_ptr  : (%.8x)\n\n", address(u->yda));
    }
    std::fputs("\n", out());
}

void dump_yda_list(Yda* first) {
    for (Yda* a = first; a; a = a->next) {
        header("YDA", a);
        record_words(a);
        std::fprintf(out(), "\nYDA_next_ptr   : (%.8x)  ; YDA_back_ptr   : (%.8x)\n", address(a->next), address(a->back));
        std::fputs("YDA_dvt_ptr    : ", out());
        MPV_print_operand(a->dvt);
        if (!mpv_is_kind(a->dvt, il::kind::kVar)) {
            std::fputs("bo_kind = ??? \n", out());
        } else if (a->descriptor) {
            std::fputs("\n  descriptor_var :", out());
            MPV_print_operand(a->descriptor);
        }
        std::fputs("\nYDA_base_bo_ptr : ", out());
        MPV_print_operand(a->base_bo);
        std::fprintf(out(), " ; YDA_dynamicbase_attr = (%s)\n", (a->flags & kYdaDynamicBase) ? "ON" : "OFF");
        gen_line("YDA_store_lgh_ptr :", a->store_lgh);
        std::fputs("\n", out());
        gen_line("YDA_baseload_lgh_ptr :", a->baseload_lgh);
        std::fputs("\n", out());
        gen_line("YDA_noopt_lgh_ptr :", a->noopt_lgh);
        std::fputs("\n", out());
        gen_line("YDA_alloc_lgh_ptr :", a->alloc_lgh);
        MPV_print_operand(a->alloc_lgh ? a->alloc_lgh->operand(2) : nullptr);
        std::fputs("\n", out());
        gen_line("YDA_free_lgh_ptr  :", a->free_lgh);
        std::fputs("\n", out());
        std::fprintf(out(), "YDA_btl_ptr  : (%.8x) ; YDA_ydubase_ptr  : (%.8x) \n", address(a->btl), address(a->ydubase));
        std::fprintf(out(), "YDA_ydr_ptr  : (%.8x) ; YDA_equalyda_ptr : (%.8x) \n", address(a->ydr), address(a->equalyda));
        std::fputs("\n", out());
        dump_ydu_list(a->ydubase);
    }
    std::fputs("\n", out());
}

void dump_ydr(Ydr* r) {
    header("YDR", r);
    record_words(r);
    std::fprintf(out(), "\nYDR_dvt_num   = %d\n", r->dvt_num);
    std::fprintf(out(), "YDR_next_ptr   : (%.8x)  ; YDR_back_ptr   : (%.8x)\n", address(r->next), address(r->back));
    std::fprintf(out(), "YDR_parent_ptr : (%.8x)  ; YDR_child_ptr  : (%.8x)\n", address(r->parent), address(r->child));
    std::fprintf(out(), "YDR_allocins_oud_ptr : (%.8x) ;\n", address(r->allocins_oud));
    gen_line("YDR_allocins_lgh_ptr :", r->allocins_lgh);
    std::fprintf(out(), "\nYDR_freeins_oud_ptr  : (%.8x) ;\n", address(r->freeins_oud));
    gen_line("YDR_freeins_lgh_ptr  :", r->freeins_lgh);
    std::fprintf(out(), "\nYDR_ydabase_ptr: (%.8x)  ; YDR_loop_ptr : ('%s':%.8x)", address(r->ydabase), kind_name(r->loop),
                 address(r->loop));
    if (r->loop && (r->loop->kind == il::kind::kScr || r->loop->kind == il::kind::kIod))
        std::fputs("\n", out());
    else
        std::fprintf(out(), " ,bo_kind = (%.2x) : ???\n", r->loop ? r->loop->kind : 0);
    std::fputs("\n", out());
    if (r->ydabase) dump_yda_list(r->ydabase);
}

void dump_ydr_subtree(Ydr* r) {
    for (; r; r = r->next) {
        dump_ydr(r);
        dump_ydr_subtree(r->child);
    }
}

}  // namespace

void mpv_dump::header(const char* family, const void* record) {
    std::fprintf(out(), "%s : (%.8x)\n", family, address(record));
}
void mpv_dump::gen_line(const char* label, Gen* g) {
    std::fputs(label, out());
    MPV_print_gen(g);
}

void MPV_print_words(const void* record, int count) {
    const auto* words = static_cast<const std::uint32_t*>(record);
    for (int i = 0; i < count; ++i) {
        std::fprintf(out(), "%.8x ", words[i]);
        if (i == 6 || (i > 6 && (i - 6) % 8 == 0)) std::fputs("\n", out());
    }
}

void MPV_print_operand(const Record* r) {
    if (!r) {
        std::fprintf(out(), "(%.8x)", 0u);
        return;
    }
    std::fprintf(out(), "('%s(%s)':%.8x)", kind_name(r), type_name(r->type), address(r));
    if (r->kind == il::kind::kVar || r->kind == il::kind::kPrg) {
        std::fprintf(out(), ",coor = (%.2x)", static_cast<unsigned>(coordinate_id_of(r)) & 0xffu);
    } else if (r->kind == il::kind::kCnt && r->type >= il::type::kI1 && r->type <= il::type::kU8) {
        const auto* c = static_cast<const il::Cnt*>(r);
        const std::uint64_t v = c->word_pair();
        if (v) {
            const bool wide = r->type == il::type::kI8 || r->type == il::type::kU8;
            std::fprintf(out(), ",val=(0x%.x%.x)", wide ? static_cast<unsigned>(v >> 32) : 0u,
                         static_cast<unsigned>(v & 0xffffffffu));
        }
    }
}

void MPV_print_gen(Gen* g) {
    if (!g) {
        std::fprintf(out(), "(%.8x)", 0u);
        return;
    }
    std::fprintf(out(), "(%.8x) ;%s(%s) ", address(g), il::opcode_property_table[static_cast<std::size_t>(g->opcode)].name,
                 type_name(g->type));
}

void MPV_print_reference(const Record* r) {
    MPV_print_operand(r);
    std::fputs("\n", out());
    if (!r || !il::is_lgs_kind(r->kind)) return;
    const auto* l = static_cast<const il::Lgs*>(r);
    std::fprintf(out(), "              disp = (%.x) ,", static_cast<unsigned>(l->displacement));
    std::fputs("index = ", out());
    MPV_print_operand(l->first);
    std::fputs("\n              base = ", out());
    MPV_print_operand(l->kind == il::kind::kExd ? l->second : l->link);
    std::fputs(" , sta = ", out());
    MPV_print_operand(l->fourth_operand());
    std::fputs("\n", out());
}

void MPV_dump_ydr_tree(Ydr* root, Record* loop) {
    std::fprintf(out(), "YDR_base : ('%s':%.8x)\n", kind_name(loop), address(loop));
    dump_ydr_subtree(root);
}

}  // namespace rzq::opt
