#include "driver/masm_subset.h"

#include <set>
#include <string_view>
#include <utility>

namespace rzq::drv {

namespace {

bool is_message(std::string_view line)
{
    // The compiler's text never starts a line with a blank or '#'; its
    // messages do (the optimization messages with '#'), but for their
    // headings and summaries.
    return line.starts_with(' ') || line.starts_with('#') || line.starts_with("Fortran error message:") ||
           line.starts_with("Fortran diagnostic messages:") || line.starts_with("Encountered ") ||
           line == "Internal compiler error." || line == "Please forward the code to:";
}

// "NAME<blanks>WORD rest": NAME and rest when the second word is WORD.
bool named_directive(std::string_view line, std::string_view word, std::string& name,
                     std::string& rest)
{
    std::size_t end = line.find_first_of(" \t");
    if (end == 0 || end == std::string_view::npos)
        return false;
    std::size_t at = line.find_first_not_of(" \t", end);
    if (at == std::string_view::npos || line.substr(at, word.size()) != word)
        return false;
    std::size_t after = at + word.size();
    if (after < line.size() && line[after] != ' ' && line[after] != '\t')
        return false;
    name = std::string(line.substr(0, end));
    std::size_t r = line.find_first_not_of(" \t", after);
    rest = r == std::string_view::npos ? "" : std::string(line.substr(r));
    return true;
}

bool is_register(std::string_view w)
{
    static constexpr std::string_view kRegisters[] = {
        "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi", "ax", "cx", "dx", "bx",
        "sp",  "bp",  "si",  "di",  "al",  "cl",  "dl",  "bl",  "ah", "ch", "dh", "bh"};
    for (std::string_view r : kRegisters)
        if (w == r)
            return true;
    return false;
}

// "[SYMBOL+N]" with no register: the address SYMBOL+N.
bool named_address(std::string_view operand, std::string& address)
{
    if (operand.size() < 3 || operand.front() != '[' || operand.back() != ']')
        return false;
    std::string_view inside = operand.substr(1, operand.size() - 2);
    if (inside.empty() || !(inside[0] == '$' || inside[0] == '_' || inside[0] == '?' ||
                            (inside[0] >= 'A' && inside[0] <= 'Z') ||
                            (inside[0] >= 'a' && inside[0] <= 'z')))
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= inside.size(); ++i) {
        if (i == inside.size() || inside[i] == '+' || inside[i] == '-' || inside[i] == '*') {
            if (is_register(inside.substr(start, i - start)))
                return false;
            start = i + 1;
        } else if (inside[i] == ':' || inside[i] == ' ' || inside[i] == '\t') {
            return false;
        }
    }
    address = std::string(inside);
    return true;
}

// mov between the accumulator and a named address: llvm-ml takes the short
// A0-A3 forms, the compiler the ModR/M forms; written as the compiler's bytes.
bool accumulator_move(std::string_view operands, std::string& out)
{
    struct Form {
        std::string_view reg, size, load, store;
    };
    static constexpr Form kForms[] = {{"eax", "dword ptr", "08bh,005h", "089h,005h"},
                                      {"ax", "word ptr", "066h,08bh,005h", "066h,089h,005h"},
                                      {"al", "byte ptr", "08ah,005h", "088h,005h"}};
    std::size_t comma = operands.find(',');
    if (comma == std::string_view::npos)
        return false;
    std::string_view first = operands.substr(0, comma), second = operands.substr(comma + 1);
    for (const Form& f : kForms) {
        bool load = first == f.reg;
        std::string_view mem = load ? second : first;
        std::string_view other = load ? first : second;
        if (other != f.reg)
            continue;
        if (mem.starts_with(f.size))
            mem.remove_prefix(f.size.size());
        std::string address;
        if (!named_address(mem, address))
            return false;
        out = "\tDB\t" + std::string(load ? f.load : f.store) + "\n\tDD\t" + address;
        return true;
    }
    return false;
}

// "\tCOMM\tname:BYTE:size".
bool common_block(std::string_view line, CommonBlock& block)
{
    line.remove_prefix(6);
    std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos || line.substr(colon, 6) != ":BYTE:")
        return false;
    std::string_view digits = line.substr(colon + 6);
    if (digits.empty() || digits.size() > 9)
        return false;
    std::uint32_t size = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        size = size * 10 + static_cast<std::uint32_t>(c - '0');
    }
    block = {std::string(line.substr(0, colon)), size};
    return true;
}

void replace_all(std::string& s, std::string_view from, std::string_view to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

MasmLineKind rewrite_masm_line(const std::string& line, std::string& out)
{
    out.clear();
    if (is_message(line))
        return MasmLineKind::kMessage;
    std::string name, rest;
    if (named_directive(line, "SEGMENT", name, rest)) {
        if (name == "_TEXT")
            out = ".code";
        else if (name == "_DATA")
            out = ".data";
        else if (name == "_BSS")
            out = ".data?";
        else {
            out = "the segment " + name;
            return MasmLineKind::kRefused;
        }
        return MasmLineKind::kAssembler;
    }
    // llvm-ml takes "n = lbl2 - lbl1" as a memory operand, silently.
    if (named_directive(line, "=", name, rest) || named_directive(line, "EQU", name, rest)) {
        out = "the symbol definition " + name;
        return MasmLineKind::kRefused;
    }
    if (named_directive(line, "ENDS", name, rest) && rest.empty())
        return MasmLineKind::kAssembler;
    if (named_directive(line, "LABEL", name, rest) && rest == "NEAR") {
        out = name + ":";
        return MasmLineKind::kAssembler;
    }
    if (line.starts_with("EXTRN\t") && line.ends_with(":NEAR")) {
        std::string symbol = line.substr(6, line.size() - 6 - 5);
        out = "EXTERN " + symbol + (symbol.starts_with("__imp_") ? ":DWORD" : ":PROC");
        return MasmLineKind::kAssembler;
    }
    if (line.starts_with("\tCOMM\t")) {
        CommonBlock block;
        if (!common_block(line, block)) {
            out = "the communal symbol " + line.substr(6);
            return MasmLineKind::kRefused;
        }
        // An undefined external: the driver gives it its size in the object.
        out = "EXTERN " + block.name + ":BYTE";
        return MasmLineKind::kAssembler;
    }
    if (line.starts_with("\t.pushsection") || line.starts_with("\t.popsection")) {
        out = "a pushed section (the code of an initializer)";
        return MasmLineKind::kRefused;
    }
    if (line.starts_with("\t.DD\t")) {
        out = "the directive .DD";
        return MasmLineKind::kRefused;
    }
    std::string_view push_offset[] = {"\tpush\toffset flat:", "\tpush\toffset "};
    for (std::string_view p : push_offset) {
        if (line.starts_with(p)) {
            // llvm-ml refuses the relocation of push offset.
            out = "\tDB\t068h\n\tDD\t" + line.substr(p.size());
            return MasmLineKind::kAssembler;
        }
    }
    if (line.starts_with("\tmov\t") && accumulator_move(std::string_view(line).substr(5), out))
        return MasmLineKind::kAssembler;
    out = line;
    // fldcw reads a word; llvm-ml refuses a dword operand.
    if (out.starts_with("\tfldcw\tdword ptr"))
        out.replace(7, 5, "word");
    replace_all(out, "offset flat:", "offset ");
    replace_all(out, "\tDD\tFLAT:", "\tDD\t");
    // A coverage row: "DD line, FLAT:$COVn".
    if (out.find("\tDD\t") != std::string::npos)
        replace_all(out, ", FLAT:", ", ");
    return MasmLineKind::kAssembler;
}

namespace {

// Whether c may stand in a MASM name.
bool name_character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '@' || c == '$' || c == '?';
}

}  // namespace

MasmRewrite rewrite_masm_text(const std::string& text)
{
    MasmRewrite r;
    bool ended = false;
    int number = 0;
    std::size_t at = 0;
    // The output lines; an EXTRN's line also holds its symbol, to be left
    // out when no other line names it: ml writes no unreferenced external,
    // llvm-ml writes each one as an undefined symbol the link must find.
    std::vector<std::pair<std::string, std::string>> lines;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (ended) {
            r.messages.push_back(line);
            continue;
        }
        std::string out;
        switch (rewrite_masm_line(line, out)) {
            case MasmLineKind::kMessage:
                r.messages.push_back(line);
                break;
            case MasmLineKind::kRefused:
                if (r.refused_line == 0) {
                    r.refused_line = number;
                    r.refused = out;
                }
                break;
            case MasmLineKind::kAssembler:
                if (line.starts_with("\tCOMM\t")) {
                    CommonBlock block;
                    common_block(line, block);
                    r.commons.push_back(block);
                }
                if (!out.empty()) {
                    std::string symbol;
                    if (line.starts_with("EXTRN\t") && line.ends_with(":NEAR"))
                        symbol = line.substr(6, line.size() - 6 - 5);
                    lines.emplace_back(std::move(out), std::move(symbol));
                }
                ended = line == "END";
                break;
        }
    }
    std::set<std::string_view> named;
    for (const auto& [out, symbol] : lines) {
        if (!symbol.empty())
            continue;
        std::string_view v(out);
        for (std::size_t i = 0; i < v.size();) {
            if (!name_character(v[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < v.size() && name_character(v[j])) ++j;
            named.insert(v.substr(i, j - i));
            i = j;
        }
    }
    for (const auto& [out, symbol] : lines)
        if (symbol.empty() || named.count(symbol))
            r.text += out + "\n";
    return r;
}

}  // namespace rzq::drv
