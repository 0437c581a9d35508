// Stand-in: a COMMON member's definition is not checked yet.
#include "front/sema/common_definition_standin.h"

namespace rzq::sema {

void check_common_member_definition(il::Var*) {}

}  // namespace rzq::sema
