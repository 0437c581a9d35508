// The DISPLAY statement item (code 116) until the statement parser makes
// it: the service-routine record FE2 sets under the DEBUG option, and the
// displayed entities (DER cells naming VARs) in order.
#pragma once

#include "front/const/assembly.h"
#include "front/const/constant_nodes.h"

namespace rzq::sema {

struct DisplayItem : scan::StatementItem {
    const void* routine;
    front::Der* entities;
};

}  // namespace rzq::sema
