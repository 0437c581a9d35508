// The COMMON statement: blocks and their members.
#include "driver/base/diagnostics.h"
#include "front/decl/service_helpers.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

bool punctuation(const scan::Lexer& lx) { return lx.token_class == tok::kNone; }

// A member at the current token; null after a message (the rest of the
// member skipped).
scan::CommonMember* read_common_member(scan::Fe1Unit& u, bool blank, scan::CommonBlock& block) {
    scan::Lexer& lx = u.lexer;
    auto recover = [&]() -> scan::CommonMember* {
        if (lx.op != opc::kSlash && lx.op != opc::kComma && lx.op != opc::kEnd) lx.skip_to_delimiter(6);
        return nullptr;
    };
    const scan::TokenPlace at = current_place(u);
    if (lx.token_class != tok::kName) return report(u, 1110, at), recover();
    scan::ScopeEntry* e = nullptr;
    scan::LookupRequest request;
    // The request words 0x460222d, 294, 511, set in the order of the other lookups.
    request.w1 = 294;
    request.w2 = 511;
    request.w3 = 0x460222d;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope, scan::symclass::kDataEntity, 0x7ef7fbe,
                            request, scan::kLookupNormal).status != 0 || !e)
        return recover();
    il::Var* v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
    if (!v) {
        if (e->object) return report(u, 1723, at, e->name), recover();
        scan::make_symbol_entry(u.scopes, &v, e->name, false);
        e->object = v;
        e->symbol_class = scan::symclass::kDataEntity;
    }
    if (v->flags2 & scan::kVar2NamedConstant) return report(u, 1715, at, e->name), recover();
    const il::Spl* name = v->name.spelling;
    if (v->flags3 & scan::kVar3Saved) {
        report(u, 1794, at, name);
        v->flags3 &= ~scan::kVar3Saved;
    }
    scan::Attributes* d = scan::attributes_of(v);
    if (d && (d->size_flags & scan::kSizeDeclaredStatic)) {
        report(u, 1797, at, name);
        d->size_flags &= ~scan::kSizeDeclaredStatic;
    }
    v->storage_class = scan::kStorageCommon;
    auto* member = declaration_area(u).make<scan::CommonMember>(scan::kCommonMemberKind);
    member->symbol = v;
    if (lx.op == opc::kLeftParen) {
        const scan::TokenPlace paren = delimiter_place(u);
        if (v->shape_flags & scan::kShapeArray) return report(u, 1036, paren, name), recover();
        const scan::LexerSwitches saved = lx.sw;
        lx.sw.no_concatenation = false;
        ArraySpec* spec = read_array_spec(u, v, paren.line, paren.column);
        lx.sw = saved;
        if (!spec) return recover();
        if (work_area(u).not_constant || !(spec->shape2 & kShapeExplicit)) {
            work_area(u).not_constant = false;
            return report(u, 1345, at, name), recover();
        }
        v->shape_flags |= scan::kShapeArray;
        if (d) {
            d->dimension = spec;
            d->declared_at = u.current() ? u.current()->node : nullptr;
        }
        pad_first_dimension(u.scopes, v);
        lx.next_token();
        if (!punctuation(lx)) return report(u, 1104, current_place(u)), recover();
    }
    if (lx.op != opc::kSlash && lx.op != opc::kComma && lx.op != opc::kEnd)
        return report(u, 1104, delimiter_place(u)), recover();
    if (blank) v->flags3 |= scan::kVar3BlankCommon;
    v->flags2 |= scan::kVar2CommonMember;
    v->common_block = &block;
    return member;
}

// One group from the current token: its block (the unit's, extended, or a
// new one with *fresh set), or null after a message.
// The unit's blocks as the record has them, made again from the list when
// the list no longer has the head and the last block recorded.
scan::Fe1Unit::CommonBlocksSeen& blocks_seen(scan::Fe1Unit& u, il::Pud& unit) {
    scan::Fe1Unit::CommonBlocksSeen& seen = u.common_blocks_seen[&unit];
    const bool holds = seen.head == unit.common_blocks && (seen.head ? seen.last && !seen.last->next : !seen.last);
    if (!holds) {
        seen = scan::Fe1Unit::CommonBlocksSeen{};
        seen.head = unit.common_blocks;
        for (scan::CommonBlock* b = unit.common_blocks; b; b = b->next) {
            seen.by_name[b->name].push_back(b);
            seen.last = b;
        }
    }
    return seen;
}

scan::CommonBlock* read_common_block_group(scan::Fe1Unit& u, bool* fresh, bool first) {
    scan::Lexer& lx = u.lexer;
    il::Pud* unit = u.scopes.scope;
    il::Spl* block_name = nullptr;
    std::uint16_t dll_marks = 0;   // from a DLLEXPORT or DLLIMPORT before it
    bool member_current = false;
    if (lx.op == opc::kSlash && first && lx.token_class == tok::kName) {
        member_current = true;   // blank COMMON: the token is its first member
    } else if (lx.op == opc::kSlash) {
        if (first && !punctuation(lx)) {
            report(u, 1110, current_place(u));
            return nullptr;
        }
        lx.next_token();
        if (punctuation(lx) && lx.op == opc::kSlash) {
            // "//": blank COMMON.
        } else if (lx.token_class != tok::kName) {
            report(u, 1750, current_place(u));
            if (lx.op != opc::kEnd) lx.skip_to_delimiter(5);
            return nullptr;
        } else if (lx.op != opc::kSlash) {
            report(u, 1162, delimiter_place(u));
            lx.skip_to_delimiter(5);
            return nullptr;
        } else {
            const scan::TokenPlace at = current_place(u);
            scan::ScopeEntry* e = nullptr;
            if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, unit, scan::symclass::kCommonBlock, 0x200a4,
                                    {unit && unit->unit_kind == 2 ? 0x10080u : 0x10040u, 0, 0},
                                    scan::kLookupNormal).status != 0 || !e) {
                // The group's members go with its name: on to the next group.
                lx.next_token();
                lx.skip_to_delimiter(5);
                return nullptr;
            }
            block_name = e->name;
            if (e->symbol_class == scan::symclass::kDllName) dll_marks = scan::take_over_dll_name(unit, *e);
            if (unit && (unit->unit_kind == 5 || unit->unit_kind == 6) && unit->name &&
                scan::name_equals(unit->name, lx.token, lx.length))
                report(u, unit->unit_kind == 5 ? 1711 : 1712, at, unit->name);
        }
    } else if (punctuation(lx)) {
        report(u, 1162, current_place(u));
        if (lx.op != opc::kEnd) lx.skip_to_delimiter(5);
        return nullptr;
    } else {
        member_current = true;   // blank COMMON: the token is its first member
    }
    scan::CommonBlock* block = nullptr;
    if (unit) {
        const auto& named = blocks_seen(u, *unit).by_name;
        if (auto at = named.find(block_name); at != named.end())
            for (auto b = at->second.rbegin(); b != at->second.rend() && !block; ++b)
                if (!((*b)->flags & 0x10)) block = *b;
    }
    *fresh = block == nullptr;
    if (!block) {
        block = declaration_area(u).make<scan::CommonBlock>(il::kind::kCom);
        block->name = block_name;
        block->statement = u.current() ? u.current()->node : nullptr;
    }
    block->flags |= dll_marks;
    scan::CommonMember* first_member = nullptr;
    scan::CommonMember* last = nullptr;
    int read = 0;
    for (;;) {
        if (!member_current) {
            lx.next_token();
            if (punctuation(lx) && (lx.op == opc::kSlash || lx.op == opc::kEnd)) break;
        }
        member_current = false;
        ++read;
        if (scan::CommonMember* m = read_common_member(u, block_name == nullptr, *block)) {
            if (last) last->next = m;
            else first_member = m;
            last = m;
        }
        if (lx.op == opc::kEnd || lx.op == opc::kSlash) break;
    }
    if (read == 0) u.report_at(1752, nullptr, 0);
    scan::CommonMember** tail = &block->members;
    while (*tail) tail = &(*tail)->next;
    *tail = first_member;
    return block;
}

}  // namespace

void fe1_common_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(6);
    const scan::LexerSwitches saved = lx.sw;
    lx.sw.no_concatenation = true;
    lx.next_token();
    il::Pud* unit = u.scopes.scope;
    // A lone name ("COMMON I") is a token with the end after it.
    const bool empty = punctuation(lx) && lx.op == opc::kEnd;
    for (bool first = true; !empty; first = false) {
        const int before = lx.position();
        bool fresh = true;
        scan::CommonBlock* block = read_common_block_group(u, &fresh, first);
        if (block && fresh && unit) {
            scan::Fe1Unit::CommonBlocksSeen& seen = blocks_seen(u, *unit);
            (seen.last ? seen.last->next : unit->common_blocks) = block;
            seen.head = unit->common_blocks;
            seen.last = block;
            seen.by_name[block->name].push_back(block);
            u.scopes.state.common_tail = block;
        }
        if (lx.op == opc::kEnd || (lx.position() == before && !block)) break;
    }
    lx.sw = saved;
}

}  // namespace rzq::decl
