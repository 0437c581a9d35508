// The dumps of the element-dependence method: the references of a chain by
// coordinate id, the pairs with their dependence values, and the linear
// forms that address each reference's elements.
#include <cinttypes>
#include <cstdio>

#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/mpv/mpv_elements.h"
#include "opt/mpv/mpv_internal.h"

namespace rzq::opt {
namespace {

using mpv_dump::address;
using mpv_dump::out;

const il::Record* variable_of(const Zel* z) {
    return il::is_lgs_kind(z->operand->kind) ? static_cast<const il::Lgs*>(z->operand)->link : z->operand;
}

void print_name(const il::Record* r) {
    if (!mpv_is_kind(r, il::kind::kVar)) {
        std::fprintf(out(), "%8x", address(r));
        return;
    }
    const auto* v = static_cast<const il::Var*>(r);
    if (v->flags & il::var_flag::kNumbered) std::fprintf(out(), "@%u", v->name.number);
    else if (v->name.spelling) std::fprintf(out(), "%.*s", v->name.spelling->length, v->name.spelling->text());
    else std::fputs("?", out());
}

template <class F>
void each_slot(const ZelTable& t, F f) {
    for (std::size_t s = 0; s < t.slots.size(); ++s)
        if (t.slots[s]) f(static_cast<int>(s) - 1, t.slots[s]);
}

const char* value_text(std::int16_t v, char* buffer, std::size_t size) {
    switch (v) {
        case dep::kMax: return ",MAX";
        case -dep::kMax: return ",MIN";
        case dep::kPlus: return ",  +";
        case dep::kZeroPlus: return ", 0+";
        case dep::kStar: return ",  *";
        case dep::kSharp: return ",  #";
        case dep::kUnknown: return ",  ?";
        case dep::kNone: return ",nul";
        case dep::kZeroMinus: return ", 0-";
        case dep::kMinus: return ",  -";
        default:
            std::snprintf(buffer, size, ",%3d", v);
            return buffer;
    }
}

// Sign class texts of a product.
const char* class_text(std::int64_t coefficient) { return coefficient < 0 ? " -" : coefficient == 0 ? " 0" : " +"; }

}  // namespace

void MPV_dump_zel(const ZelTable& t) {
    std::fputs("\nZEL LOCAL-BO\n", out());
    each_slot(t, [](int id, const Zel* z) {
        std::fprintf(out(), "COORDINATE:%3d   text     op  attr\n", id);
        for (; z; z = z->next)
            std::fprintf(out(), "   (%8x)  %8x,%3d,  %d%d%d%d\n", address(z), address(z->gen), z->role, z->flags & 1,
                         (z->flags >> 1) & 1, (z->flags >> 2) & 1, (z->flags >> 3) & 1);
    });
}

void MPV_dump_zel_pairs(const ZelTable& t) {
    std::fputs("\nSFG LOCAL-BO\n", out());
    if (!t.pairs) return;
    std::fputs("              dim   f_gen      g_gen     sfgvalue(1..n)\n", out());
    for (const ZelPair* p = t.pairs; p; p = p->next) {
        std::fprintf(out(), "   (%8x) %3d,%8x:%d,%8x:%d", address(p), static_cast<int>(p->values.size()),
                     address(p->f->gen), p->f->role, address(p->g->gen), p->g->role);
        char buffer[16];
        for (std::int16_t v : p->values) std::fputs(value_text(v, buffer, sizeof buffer), out());
        std::fputs("\n", out());
    }
    std::fputs("\n", out());
}

void MPV_dump_form(const LinearForm& form, int depth) {
    if (depth == 0) std::fprintf(out(), "   (%8x): ", address(&form));
    else std::fprintf(out(), "   (%8x):%1d", address(&form), depth);
    const int terms = form.known ? static_cast<int>(form.terms.size()) + 1 : 0;
    std::fprintf(out(), " %8x, %.4x,%3d,%8x", 0u, form.known ? 0u : 4u, terms, 0u);
    if (form.known) {
        std::fprintf(out(), ", %c%" PRId64, form.constant < 0 ? '-' : '+',
                     form.constant < 0 ? -form.constant : form.constant);
        for (const auto& [atom, coefficient] : form.terms) {
            std::fprintf(out(), ", %c", coefficient < 0 ? '-' : '+');
            print_name(atom);
        }
    }
    std::fputs("\n", out());
    // The products: one variable times its coefficient each.
    for (const auto& [atom, coefficient] : form.terms) {
        std::fprintf(out(), "          stl:  %8x,   %.2x,  %1d", 0u, 0u, 2);
        std::fprintf(out(), ",          factor=%2s(", class_text(coefficient));
        print_name(atom);
        std::fprintf(out(), "*%" PRId64 ")\n", coefficient);
    }
}

void MPV_dump_subscripts(const ZelTable& t) {
    std::fputs("\n===== subscript =====\n", out());
    std::fputs("  opt  address   next-tn  attr  no   stl_tn  op&element(1,2...)\n", out());
    each_slot(t, [](int id, const Zel* z) {
        bool first = true;
        for (; z; z = z->next) {
            if (!il::is_lgs_kind(z->operand->kind)) continue;
            if (first) {
                std::fprintf(out(), "<%4x: name='", static_cast<unsigned>(id));
                print_name(variable_of(z));
                std::fputs("'>\n", out());
                first = false;
            }
            // The offset, then the factor of each dimension.
            MPV_dump_form(z->address.offset, 0);
            for (const LinearForm& f : z->address.factors) MPV_dump_form(f, 1);
        }
    });
    std::fputs("\n", out());
}

}  // namespace rzq::opt
