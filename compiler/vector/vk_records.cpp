#include "vector/vk_records.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"

namespace rzq::vector {

namespace {

using Columns = std::vector<std::pair<const char*, std::string>>;

std::string hex8(const void* p) {
    char b[16];
    std::snprintf(b, sizeof b, "%.8x",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu));
    return b;
}
std::string hex(std::uint32_t v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "%.*x", digits, v);
    return b;
}
std::string dec(long v) { return std::to_string(v); }
std::string attr16(std::uint16_t v) { return hex(vk_bit_reverse16(v), 4); }
std::string attr32(std::uint32_t v) { return hex(vk_bit_reverse32(v), 8); }

void header(const char* name, const void* record) {
    std::printf("<%s:%s>\n", name, hex8(record).c_str());
}

// A row of titles and a row of values, each column as wide as its wider text.
void print_columns(const Columns& columns) {
    std::string titles, values;
    for (const auto& [title, value] : columns) {
        std::size_t width = std::max(std::string(title).size(), value.size()) + 2;
        titles += std::string(width - std::string(title).size(), ' ') + title;
        values += std::string(width - value.size(), ' ') + value;
    }
    std::printf("%s\n%s\n", titles.c_str(), values.c_str());
}

void node_head(const VkNode* n, bool has_mask, bool has_depend, const char* last_word) {
    Columns c = {{"parent", hex8(n->parent)}, {"top", hex8(n->top)},
                 {"last", hex8(n->last)},     {"back", hex8(n->back)},
                 {"next", hex8(n->next)},     {"managemen", dec(n->managemen)}};
    if (has_mask) c.emplace_back("mask", hex8(n->mask));
    if (has_depend) c.emplace_back("depend", dec(n->depend));
    if (last_word) c.emplace_back(last_word, hex8(n->ddr));
    print_columns(c);
}

}  // namespace

int vk_pool_of(std::uint8_t kind) {
    switch (kind) {
        case vk_kind::kVas:
        case vk_kind::kMab:
        case vk_kind::kRewrite:
            return 1;
        default:
            return 4;
    }
}

std::uint16_t vk_bit_reverse16(std::uint16_t word) {
    std::uint16_t r = 0;
    for (int i = 0; i < 16; ++i)
        if (word & (1u << i)) r = static_cast<std::uint16_t>(r | (0x8000u >> i));
    return r;
}

std::uint32_t vk_bit_reverse32(std::uint32_t word) {
    std::uint32_t r = 0;
    for (int i = 0; i < 32; ++i)
        if (word & (1u << i)) r |= 0x80000000u >> i;
    return r;
}

void vk_dump_vas(Vas* vas) {
    if (!vas) return;
    header("VAS", vas);
    print_columns({{"next", hex8(vas->next)},
                   {"back", hex8(vas->back)},
                   {"mab", hex8(vas->mab)},
                   {"sfg", hex8(vas->sfg)},
                   {"mi_attr", attr16(vas->mi_attr)},
                   {"dim_num", dec(vas->dim_num)},
                   {"attr", attr16(vas->attr)}});
}

void vk_dump_mab(Mab* mab) {
    if (!mab) return;
    header("MAB", mab);
    node_head(mab, true, false, "ddr");
    print_columns({{"top_sib", hex8(mab->top_sib)},
                   {"last_sib", hex8(mab->last_sib)},
                   {"sgd_num", dec(mab->sgd_num)},
                   {"scc_sr", dec(mab->scc_sr)},
                   {"scc_lw", dec(mab->scc_lw)},
                   {"sequence", dec(mab->sequence)},
                   {"vdopt_lvl", hex(mab->vdopt_lvl, 8)},
                   {"cab_attr", attr32(mab->cab_attr)}});
    print_columns({{"scr", hex8(mab->scr)},
                   {"top_oud", hex8(mab->top_oud)},
                   {"last_oud", hex8(mab->last_oud)},
                   {"sgd", hex8(mab->sgd)},
                   {"avl", hex8(mab->avl)},
                   {"lvl", hex8(mab->lvl)}});
    print_columns({{"def_bvd", hex8(mab->def_bvd)},
                   {"ref_bvd", hex8(mab->ref_bvd)},
                   {"use_bvd", hex8(mab->use_bvd)},
                   {"ent_bvd", hex8(mab->ent_bvd)},
                   {"inv", hex8(mab->inv)},
                   {"vcr", hex8(mab->vcr)},
                   {"generate", dec(mab->generate)},
                   {"mab_attr", attr32(mab->mab_attr)}});
}

void vk_dump_sab(Sab* sab) {
    if (!sab) return;
    header("SAB", sab);
    node_head(sab, false, false, nullptr);
    print_columns({{"sab_attr", attr32(sab->sab_attr)}});
}

void vk_dump_abf(Abf* abf) {
    if (!abf) return;
    header("ABF", abf);
    node_head(abf, true, true, "oud");
    std::string names;
    if (abf->abf_attr & abf_flag::kMab) names += "mab ";
    if (abf->abf_attr & abf_flag::kFirstVcr) names += "firstvcr ";
    if (abf->abf_attr & abf_flag::kLastVcr) names += "lastvcr ";
    if (abf->abf_attr & abf_flag::kOudsInVcr) names += "ouds_in_vcr";
    if (names.empty()) names = "null";
    std::printf("  abf_attr: %s\n", names.c_str());
}

void vk_dump_abu(Abu* abu) {
    if (!abu) return;
    header("ABU", abu);
    node_head(abu, true, true, "ddr");
    print_columns({{"top_sib", hex8(abu->top_sib)},
                   {"last_sib", hex8(abu->last_sib)},
                   {"sgd_num", dec(abu->sgd_num)},
                   {"scc_sr", dec(abu->scc_sr)},
                   {"scc_lw", dec(abu->scc_lw)},
                   {"sequence", dec(abu->sequence)},
                   {"cab_attr", attr32(abu->cab_attr)}});
    print_columns({{"mab", hex8(abu->mab)},
                   {"macro", hex8(abu->macro)},
                   {"ind_kind", dec(abu->ind_kind)},
                   {"in_opd", dec(abu->in_opd)},
                   {"move_opd", dec(abu->move_opd)},
                   {"abu_attr1", attr16(abu->abu_attr1)},
                   {"abu_attr2", attr16(abu->abu_attr2)}});
    if (!abu->last) return;
    std::fflush(stdout);
    for (il::Record* g = abu->top; g; g = g->link) {
        if (g->kind == il::kind::kGen) il::print_il_node_line(static_cast<il::Gen*>(g), stdout);
        if (g == abu->last) break;
    }
    std::fflush(stdout);
}

void vk_dump_sge(Sge* sge) {
    if (!sge) return;
    header("SGE", sge);
    print_columns({{"next", hex8(sge->next)}, {"back", hex8(sge->back)},
                   {"abu", hex8(sge->abu)}});
    Msk* mask = nullptr;
    if (sge->abu && sge->abu->kind == vk_kind::kMab) {
        auto* mab = static_cast<Mab*>(sge->abu);
        vk_dump_mab(mab);
        mask = mab->mask;
    } else if (sge->abu) {
        auto* abu = static_cast<Abu*>(sge->abu);
        vk_dump_abu(abu);
        mask = abu->mask;
    }
    if (mask) vk_dump_msk(mask);
}

void vk_dump_sgd(Sgd* sgd) {
    if (!sgd) return;
    header("SGD", sgd);
    print_columns({{"next", hex8(sgd->next)},
                   {"top_sge", hex8(sgd->top_sge)},
                   {"last_sge", hex8(sgd->last_sge)},
                   {"ddr", hex8(sgd->ddr)},
                   {"num", dec(sgd->num)},
                   {"top_num", dec(sgd->top_num)},
                   {"dep_num", dec(sgd->dep_num)},
                   {"attr", attr16(sgd->attr)}});
}

void vk_dump_msk(Msk* msk) {
    if (!msk) return;
    header("MSK", msk);
    std::printf("  exmask    rcmask    storemask   ture  attr\n");
    std::printf("  %s  %s  %s  %4.2f  %s\n", hex8(msk->exmask).c_str(),
                hex8(msk->rcmask).c_str(), hex8(msk->storemask).c_str(),
                static_cast<double>(msk->true_) / 10000.0, attr16(msk->attr).c_str());
}

void vk_dump_ddr(Ddr* ddr) {
    if (!ddr) return;
    header("DDR", ddr);
    print_columns({{"next", hex8(ddr->next)}, {"abu", hex8(ddr->abu)},
                   {"sgd", hex8(ddr->sgd)}, {"attr", attr16(ddr->attr)}});
}

}  // namespace rzq::vector
