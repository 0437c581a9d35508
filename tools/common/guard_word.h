// The word tokscan requires as its first argument; ztcarve passes it.
#pragma once

namespace tools {

inline constexpr char kGuardWord[] = "-ztokscan";

}  // namespace tools
