// The FE1 runs of this executable's tests read declarations through the
// declaration library's handlers, installed here as the frame installs them.
#include "front/decl/declaration_handlers.h"

namespace {

const bool handlers_installed = (rzq::decl::install_declaration_handlers(), true);

}  // namespace
