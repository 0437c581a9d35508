#include "front/scan/names.h"

#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"

namespace rzq::scan {

namespace {

il::Spl* make_one(RecordArena& arena, const char* text, std::uint32_t length) {
    auto* r = arena.make<il::Spl>(il::kind::kSpl, length + 1);
    r->length = static_cast<std::uint16_t>(length);
    if (length) std::memcpy(r->text(), text, length);
    r->text()[length] = '\0';
    return r;
}

const char* separator_text(int separator) {
    switch (separator) {
    case kJoinPeriod: return ".";
    case kJoinSlash: return "/";
    case kJoinDoubleColon: return "::";
    case kJoinUnderscore: return "_";
    default: return nullptr;
    }
}

}  // namespace

il::Spl* make_name(RecordArena& arena, const char* folded, const char* written,
                      std::uint32_t length, bool keep_case) {
    il::Spl* r = make_one(arena, folded, length);
    if (!keep_case) r->link = make_one(arena, written, length);
    return r;
}

il::Spl* make_name_from_token(Lexer& lexer, RecordArena& arena, bool keep_case) {
    lexer.hash_token_name();   // the cut to 240 and the long-name messages
    return make_name(arena, lexer.token, lexer.written, lexer.length, keep_case);
}

il::Spl* make_written_name(const Lexer& lexer, RecordArena& arena) {
    return make_one(arena, lexer.written, lexer.length);
}

il::Spl* join_names(RecordArena& arena, const il::Spl* first, int separator,
                       const il::Spl* second, bool keep_case) {
    const char* sep = separator_text(separator);
    if (!sep) driver::report_fatal_error(101, 1999);
    auto join = [&](const il::Spl* a, const il::Spl* b) {
        const std::uint32_t la = a ? a->length : 0, lb = b ? b->length : 0;
        std::string text(a ? a->text() : "", la);
        text += sep;
        text.append(b ? b->text() : "", lb);
        return make_one(arena, text.data(), static_cast<std::uint32_t>(text.size()));
    };
    il::Spl* r = join(first, second);
    if (!keep_case) {
        r->link = join(first && first->twin() ? first->twin() : first,
                       second && second->twin() ? second->twin() : second);
    }
    return r;
}

bool name_equals(const il::Spl* name, const char* text, std::uint32_t length) {
    return name && name->length == length && std::memcmp(name->text(), text, length) == 0;
}

std::string written_name(const il::Spl* name) {
    const il::Spl* shown = name && name->twin() ? name->twin() : name;
    return shown ? std::string(shown->text(), shown->length) : std::string();
}

}  // namespace rzq::scan
