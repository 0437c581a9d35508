// The FORMAT statement (its text checked and kept with its numbered
// position) and the MODULE statement (the unit made a module and named).
#include <cstring>
#include <string>

#include "driver/base/developer_options.h"
#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr std::size_t kFormatTextLimit = 65000;
constexpr std::uint8_t kUsageModule = 18;

}  // namespace

void fe1_format_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const scan::AssembledStatement* s = u.current();
    if (!s || !s->node) return;
    lx.read_keyword_text(6);
    const int text_start = lx.position();
    const scan::TokenPlace at = peek_place(u);
    const il::Pud* unit = u.scopes.scope;
    if (unit && unit->unit_kind == 2) return report(u, 1306, at);
    if (unit && unit->unit_kind == 7 && u.unit_state != scan::kInModuleProcedure) return report(u, 1372, at);
    if (u.unit_state == scan::kInInterfaceBody) return report(u, 1371, at);
    const scan::StatementNode* node = s->node;
    const bool labelled = node->initial && (node->initial->flags & scan::kRecLabelled);
    if (!labelled) {
        report(u, 1304, at);
        u.add_label_item(nullptr, 2);
    }
    // The numbered position of this statement.
    scan::FormatRecord* position = nullptr;
    for (scan::FormatRecord* f = u.formats; f; f = f->next)
        if (f->statement == node) position = f;
    std::string text = s->text.substr(static_cast<std::size_t>(text_start));
    if (text.size() > kFormatTextLimit) text.resize(kFormatTextLimit);
    scan::FormatRecord unplaced{};
    u.check_format_text(position ? *position : unplaced, text.data(), text.size(), text_start);
    lx.set_position(static_cast<int>(s->text.size()));
    lx.op = opc::kEnd;
    lx.token_class = tok::kNone;
}

void fe1_module_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    il::Pud* unit = u.scopes.scope;
    if (!unit) return;
    lx.read_keyword_text(6);
    const int keyword_end = lx.operator_start;
    unit->unit_kind = 7;
    unit->first_statement = u.current() ? u.current()->node : nullptr;
    lx.next_token();
    if (lx.token_class != tok::kName && lx.token_class != 3) {
        if (!u.options().managed_target) return report(u, 1333, current_place(u));
        if (u.options().f95_standard_level == 4) report(u, 3138, current_place(u));
        if (lx.op != opc::kEnd) report(u, 1121, delimiter_place(u));
        return;
    }
    if (lx.token_start == keyword_end && free_form_check(u)) report(u, 3137, current_place(u));
    const std::string as_read(lx.token, lx.length);
    u.check_unit_name();
    scan::ScopeEntry* e = nullptr;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, unit, scan::symclass::kModule, 0, {},
                            scan::kLookupNormal).status != 0 || !e)
        return;
    scan::ReferenceNode* node = nullptr;
    scan::make_reference_node(u.scopes, &node, e->name, nullptr, true);
    node->procedure = unit;
    e->object = node;
    unit->name = e->name;
    if (unit->info) unit->info->name = e->name;
    if (u.references.cross_reference && u.current())
        scan::add_reference(u.references, u.current()->node, unit, 2, kUsageModule, nullptr);
    if (lx.op != opc::kEnd) report(u, 1121, delimiter_place(u));
    if (driver::developer_switches.src) {
        std::string folded = as_read;
        for (char& ch : folded) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        if (as_read == "dir32ivo" || folded == "SERVICE_ROUTINES" || folded == "OMP_LIB")
            work_area(u).system_module = true;
    }
}

}  // namespace rzq::decl
