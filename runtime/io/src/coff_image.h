// The function symbols of a PE image file's COFF symbol table, read from
// the file's bytes (the Win32 traceback names its routines from them).
#ifndef RZV_COFF_IMAGE_H
#define RZV_COFF_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rzv::coff {

struct Function {
    std::uint32_t rva; // from the module base
    std::string name;  // as the symbol table spells it
};

struct Image {
    std::uint32_t code_rva = 0; // the optional header's BaseOfCode
    std::uint32_t code_size = 0; // and SizeOfCode
    std::vector<Function> functions; // sorted by rva
    std::vector<std::uint32_t> line_tables; // rvas of the statement-number tables
};

// Reads the image file: the code range and every symbol of storage class
// 2 (external) or 3 (static) and type 0x20 (function) in a section, but
// the ".text" section names, and the statement-number tables (storage
// class 2 or 3, type 0, names beginning "_rzv_ssn_"). False when the bytes
// are no PE image; an image without a symbol table has no functions.
bool read_image(const unsigned char *file, std::size_t size, Image *out);

} // namespace rzv::coff

#endif
