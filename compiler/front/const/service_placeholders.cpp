// Placeholders for services that are not built yet: each stops with an
// internal error, since no result it could give would be right.
#include "driver/diagnostics.h"
#include "front/const/pending_services.h"

namespace rzq::front {

il::Var* make_temporary(il::Var**, int, int, int, il::Cnt*, int, int) {
    driver::report_fatal_error(101, 999);
}

Dex* copy_expression_list(Dex*, Dex**, const void*, void*) { driver::report_fatal_error(101, 999); }

int eval_init_expression(Dex*, Dex**, void**, int*, const void*) {
    driver::report_fatal_error(101, 999);
}

}  // namespace rzq::front
