// Array argument records with their own cells, for the array intrinsics.
#pragma once

#include "intrinsic_lib.h"

#include <vector>

namespace rzv::intrinsic {

// An operand or result record with its own stride and extent cells.
struct Array {
    ArrayArgumentRecord rec{};
    std::int32_t strides[max_rank] = {};
    std::int32_t extents[max_rank] = {};

    // length: the element length of CHARACTER and derived types.
    Array(void *data, std::uint8_t type, std::vector<std::int32_t> shape, bool array = true, std::uint32_t length = 0)
    {
        rec.data_address = data;
        rec.type_code = type;
        rec.rank = static_cast<std::int8_t>(shape.size());
        rec.array_flag = array ? 1 : 0;
        rec.element_length = length;
        std::int32_t stride = static_cast<std::int32_t>(element_length_of(rec));
        for (std::size_t i = 0; i < shape.size(); ++i) {
            rec.dims[i] = {&strides[i], &extents[i]};
            strides[i] = stride;
            extents[i] = shape[i];
            stride *= shape[i] < 0 ? 0 : shape[i];
        }
    }
    Array(const Array &) = delete;
};

// A result record of the given rank whose cells hold a marker.
struct Result : Array {
    Result(void *data, std::uint8_t type, int rank)
        : Array(data, type, std::vector<std::int32_t>(static_cast<std::size_t>(rank), 0), rank > 0)
    {
        for (int i = 0; i < rank; ++i)
            strides[i] = extents[i] = 99;
    }
};

} // namespace rzv::intrinsic
