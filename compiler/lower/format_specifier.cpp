#include "lower/format_specifier.h"

#include <cstring>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/format_check.h"
#include "lower/format_encode.h"

namespace rzq::lower {

Cnt* format_code_constant(const scan::FormatRecord* format) {
    if (!format || !format->result) lowering_error(kFormatUnchecked);
    if (format_has_variable_expressions(format->result)) lowering_error(fe3_error::kNotBuilt);
    // A CHARACTER constant's value: its length word, then the bytes.
    std::vector<unsigned char> value(4);
    for (const front::FormatStream* p = format->result; p; p = p->next)
        value.insert(value.end(), p->bytes(), p->bytes() + p->length);
    const auto length = static_cast<std::uint32_t>(value.size() - 4);
    std::memcpy(value.data(), &length, 4);
    Cnt* c = front::make_constant(il::type::kChar, 0, value.data());
    c->flags |= il::cnt_flag::kMemory;
    return c;
}

}  // namespace rzq::lower
