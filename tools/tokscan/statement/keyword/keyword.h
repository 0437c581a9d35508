// The keyword phase, the top of tokscan's phase chain (keyword_phase_next
// in framework/chain.h): final tokens from the statement lexer's lexemes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rzq::tokscan {

// The grammar symbols, [0] the error state, and the words of their frames.
std::span<const std::string_view> keyword_phase_symbols();
std::span<const std::uint8_t> keyword_phase_frame_sizes();

}  // namespace rzq::tokscan
