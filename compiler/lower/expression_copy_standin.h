// Stand-in for the deep copy of an expression tree that is lowered more
// than once (fe3_copy_expression): operation nodes are copied with their
// operands, symbols, constants and whole-entity references are shared; a
// tree holding any other node stops with message 101 (not built).
#pragma once

namespace rzq::lower {

const void* fe3_copy_expression(const void* expression);

}  // namespace rzq::lower
