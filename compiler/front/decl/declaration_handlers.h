// Gives FE1 this library's declaration handlers.
#pragma once

namespace rzq::decl {

// Sets FE1's declaration handler table to this library's handlers.
void install_declaration_handlers();

}  // namespace rzq::decl
