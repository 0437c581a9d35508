#include "back/sse_patterns.h"

namespace rzq::back {

int sse_group_of(const il::Gen*) { return 0; }

std::span<const Pattern> sse_patterns() { return {}; }

}  // namespace rzq::back
