#include "front/scan/declaration_handlers.h"

#include "driver/base/diagnostics.h"

namespace rzq::scan {

namespace {

[[noreturn]] void missing_handler() { driver::report_fatal_error(101, 1999); }

DeclarationHandlers missing_handlers() {
    DeclarationHandlers h;
    h.statement = [](Fe1Unit&, std::uint8_t) -> bool { missing_handler(); };
    h.remaining = [](Fe1Unit&, std::uint8_t) -> bool { missing_handler(); };
    h.attribute_array_spec = [](Fe1Unit&, ScopeEntry&, il::Var&, bool) -> bool { missing_handler(); };
    h.type_definition = [](Fe1Unit&) { missing_handler(); };
    h.type_declaration = [](Fe1Unit&) { missing_handler(); };
    h.prefix_type = [](Fe1Unit&) -> int { missing_handler(); };
    return h;
}

DeclarationHandlers& table() {
    static DeclarationHandlers handlers = missing_handlers();
    return handlers;
}

}  // namespace

const DeclarationHandlers& declaration_handlers() { return table(); }

void set_declaration_handlers(const DeclarationHandlers& handlers) { table() = handlers; }

}  // namespace rzq::scan
