// Services of the temporaries and the initialization-expression evaluator
// that the constant nodes use; placeholders (service_placeholders.cpp) until
// those are built.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/variables.h"

namespace rzq::front {

struct Dex;  // expression node (kind 208)

// A numbered compiler variable of the type; chain mode 1 pushes it on the
// current unit's variable list.
il::Var* make_temporary(il::Var** out, int type, int rank, int chain_mode, il::Cnt* size,
                        int record_size, int alignment);

// Copies one expression; an operand equal to `replace` becomes `value`.
Dex* copy_expression_list(Dex* first, Dex** next, const void* replace, void* value);

// 0 with the result, the node after the expression and its terminator; 1 on
// failure (outputs null, null, 47). No message with a null position.
int eval_init_expression(Dex* first, Dex** next, void** result, int* terminator,
                         const void* position);

}  // namespace rzq::front
