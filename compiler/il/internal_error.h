// The back end's internal-error report: the phase-name line, then the code
// split into module id and number, then an abnormal end.
#pragma once

#include <cstdint>

namespace rzq::il {

// Codes of the IL base (module 0xf1).
inline constexpr std::uint32_t kIeUnsupportedType = 0xf10000;
inline constexpr std::uint32_t kIeUnsupportedFold = 0xf10001;
inline constexpr std::uint32_t kIeBitwiseOnReal = 0xf10002;
inline constexpr std::uint32_t kIeNoConversionRule = 0xf1000a;
inline constexpr std::uint32_t kIeNoMappedValue = 0xf10064;
inline constexpr std::uint32_t kIeTooManyOperands = 0xf100c8;

// Writes the current back-end phase name and a line break on the error stream.
void print_phase_name_line();
// The module's name, or "unknown".
const char* module_name(std::uint32_t module_id);
// Writes the error line and aborts.
[[noreturn]] void backend_internal_error(std::uint32_t code);
// The usual reporting site: the phase-name line, then backend_internal_error.
[[noreturn]] void report_internal_error(std::uint32_t code);

}  // namespace rzq::il
