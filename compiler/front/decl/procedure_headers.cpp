// Dummy-argument lists of procedure headers and calling-convention keywords.
#include <cstring>
#include <vector>

#include "driver/base/diagnostics.h"
#include "front/decl/service_helpers.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

struct ConventionKeyword {
    const char* text;
    std::uint8_t code;
};
constexpr ConventionKeyword kConventions[] = {
    {"BC", 7},     {"BD", 4},      {"QCX", 4},      {"QDK", 0},      {"ZT90", 8},
    {"MSVC", 0},   {"MSVB", 6},    {"CDECL", 0},    {"WINAPI", 1},   {"STDCALL", 7},
    {"STDCALL2", 1}, {"STDCALL3", 6}, {"STDCALL4", 8},
};

bool function_unit(std::uint8_t kind) { return kind == 3 || kind == 6 || kind == 9; }

}  // namespace

bool calling_convention(scan::Fe1Unit& u, std::uint8_t* out, bool no_keyword) {
    const driver::OptionBlock& o = u.options();
    std::uint8_t code = 0;
    switch (o.calling_convention) {
    case 0: code = o.managed_target ? 4 : u.scopes.default_calling_convention; break;
    case 1: code = 8; break;
    case 2: code = 0; break;
    case 3: code = 6; break;
    case 4: code = 7; break;
    case 5: case 7: code = 4; break;
    case 6: code = 1; break;
    default: driver::report_fatal_error(101, 1999);
    }
    *out = code;
    if (no_keyword) return false;
    if (o.a_U == 1) u.lexer.fold_token_case();
    for (const ConventionKeyword& k : kConventions) {
        if (std::strlen(k.text) == u.lexer.length && std::strcmp(k.text, u.lexer.token) == 0) {
            *out = k.code;
            return false;
        }
    }
    return true;
}

DummyNode* read_dummy_arguments(scan::Fe1Unit& u, std::uint32_t* count, std::uint32_t* named) {
    scan::Lexer& lx = u.lexer;
    const std::uint8_t statement = u.current() && u.current()->node ? u.current()->node->code : 0;
    const bool entry = statement == scan::code::kEntry;
    const std::uint8_t unit_kind = u.scopes.scope ? u.scopes.scope->unit_kind : 0;
    DummyNode* first = nullptr;
    DummyNode* last = nullptr;
    std::vector<il::Var*> seen;
    std::uint32_t nodes = 0, names = 0;
    auto fail = [&](int number, const scan::TokenPlace& at, const il::Spl* name) -> DummyNode* {
        if (name) report(u, number, at, name);
        else if (number) report(u, number, at);
        if (lx.op != opc::kRightParen) lx.skip_to_delimiter(2);
        return nullptr;
    };
    auto add = [&](il::Var* v, std::uint32_t flags) {
        auto* n = declaration_area(u).make<DummyNode>(kDummyNodeKind);
        n->symbol = v;
        n->flags = flags;
        n->number = v ? ++names : 0;
        if (last) last->next = n;
        else first = n;
        last = n;
        ++nodes;
    };
    for (;;) {
        lx.next_token();
        scan::TokenPlace at = current_place(u);
        bool slashed = false;
        if (lx.token_class == tok::kNone && lx.op == opc::kSlash) {
            report(u, 1327, at);
            slashed = true;
            lx.next_token();
            at = current_place(u);
        }
        if (lx.token_class == tok::kNone && lx.op == opc::kStar && !slashed) {
            if (statement == scan::code::kFunction || (entry && function_unit(unit_kind)))
                return fail(1332, at, nullptr);
            if (u.options().managed_target) report(u, 4006, at);
            add(nullptr, kDummyAlternateReturn);
            lx.next_token();
            if (lx.token_class != tok::kNone) return fail(1116, current_place(u), nullptr);
        } else if (lx.token_class == tok::kName) {
            scan::ScopeEntry* e = nullptr;
            scan::LookupRequest request;
            request.w1 = entry ? 0x2178 : 0x217A;
            request.w2 = entry ? 0x124 : 0x12C;
            request.w3 = (entry ? 0xC22360 : 0x2C2E360) | (slashed ? 0x200000 : 0);
            // Role 0: the dummy may still become a procedure.
            if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope, scan::symclass::kUnset,
                                    entry ? 0x75F73A4 : 0x77F7FBC, request, scan::kLookupNormal).status != 0 ||
                !e)
                return fail(0, at, nullptr);
            il::Var* v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
            const bool existing = v != nullptr;
            if (!v) {
                scan::make_symbol_entry(u.scopes, &v, e->name, false);
                e->object = v;
            } else {
                v->flags2 &= ~scan::kVar2LengthNotConstant;
                if (scan::attributes_of(v))
                    scan::attributes_of(v)->size_flags &= ~(scan::kSizeBoundsPending | scan::kSizeLengthFromImplicit);
            }
            for (il::Var* s : seen)
                if (s == v) return fail(1330, at, v->name.spelling);
            if (existing && (v->flags1 & scan::kVar1Dummy) && ((v->flags1 & scan::kVar1ByAddress) != 0) != slashed)
                return fail(1459, at, v->name.spelling);
            if (entry && existing && !(v->flags1 & scan::kVar1Dummy) &&
                (((v->flags3 & scan::kVar3NoConstant) && !(v->flags3 & scan::kVar3DeclaredElsewhere)) ||
                 (v->flags3 & scan::kVar3Referenced)))
                return fail(1331, at, v->name.spelling);
            seen.push_back(v);
            v->flags1 |= scan::kVar1Dummy;
            if (slashed) {
                v->flags1 |= scan::kVar1ByAddress;
                v->storage_class = il::storage_class::kExtrRef;
                if (lx.op != opc::kSlash) return fail(1162, delimiter_place(u), nullptr);
                lx.next_token();
                if (lx.token_class != tok::kNone) return fail(1116, current_place(u), nullptr);
            }
            add(v, 0);
        } else {
            return fail(1110, at, nullptr);
        }
        if (lx.op == opc::kRightParen) break;
        if (lx.op != opc::kComma) return fail(1116, delimiter_place(u), nullptr);
    }
    if (count) *count = nodes;
    if (named) *named = names;
    return first;
}

int read_dummy_argument_list(scan::Fe1Unit& u, DummyList** out) {
    *out = nullptr;
    scan::Lexer& lx = u.lexer;
    if (lx.op != opc::kLeftParen) return 0;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    lx.suppress = quiet;
    if (lx.token_class == tok::kNone && lx.op == opc::kRightParen) return 0;
    restore(lx, cp);
    std::uint32_t count = 0, named = 0;
    DummyNode* first = read_dummy_arguments(u, &count, &named);
    if (lx.op == opc::kEnd) return 1;
    if (!first) return 0;
    auto* list = declaration_area(u).make<DummyList>(kDummyListKind);
    list->first = first;
    for (list->last = first; list->last->next;) list->last = list->last->next;
    list->count = count;
    list->named = named;
    *out = list;
    return 0;
}

}  // namespace rzq::decl
