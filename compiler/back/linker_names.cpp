#include "back/linker_names.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/runtime_entry_names.h"

namespace rzq::back {

namespace {

constexpr std::size_t kNameLimit = 4096;

void check_length(std::size_t n) {
    if (n > kNameLimit) {
        std::fprintf(il::error_stream(), "CO:Too long Spell\n");
        il::report_internal_error(0xf1006d);
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string suffix(int convention, int argument_bytes) {
    if (convention == 1 || convention == 2) return "@" + std::to_string(argument_bytes);
    if (convention == 0 || convention == 6 || convention == 7 || convention == 8 || convention == 10) return "";
    return "_";
}

bool drops_underscore(int convention) { return convention == 7 || convention == 8; }

std::string strip(std::string s, bool drop) {
    if (drop && !s.empty() && s[0] == '_') s.erase(0, 1);
    return s;
}

}  // namespace

NameOptions& name_options() {
    static NameOptions o;
    return o;
}

std::string spell_name(const Spelling& name) {
    check_length(name.text.size());
    std::string text = name.twin ? lower(name.text) : name.text;
    if ((!text.empty() && text[0] == '.') || name_options().target == 'F') return text;
    return "_" + text;
}

std::string obe_spell_symbol(const SymbolRecord& s) {
    bool managed = name_options().target == 'F';
    bool drop = drops_underscore(s.convention) && !managed;
    std::string out;
    if (s.record_kind == 5) {
        switch (s.unit_kind) {
        case unit_kind::kMain: return "_MAIN__";
        case unit_kind::kBlockData:
            if (s.name.text == "__BLKDT__") return s.name.text;
            return strip(spell_name(s.name) + suffix(s.convention, s.argument_bytes), drop);
        case unit_kind::kExternalSubroutine: case unit_kind::kExternalFunction: case unit_kind::kModule: {
            out = spell_name(s.name);
            if (managed && s.convention == 1) {
                auto at = out.find("::");
                if (at != std::string::npos) out.insert(at + 2, "_");
            }
            return strip(out + suffix(s.convention, s.argument_bytes), drop);
        }
        case unit_kind::kInternalFunction: case unit_kind::kInternalSubroutine:
        case unit_kind::kModuleSubroutine: case unit_kind::kModuleFunction:
            for (const Spelling& h : s.hosts) out += spell_name(h) + "@";
            out += spell_name(s.name) + "_";
            check_length(out.size());
            return out;
        default: il::report_internal_error(0xf1000a);
        }
    }
    if (s.record_kind == 6) {
        if (s.imported) out = "__imp_";
        bool own_drop = drop && !s.has_module;
        if (s.has_module) out += strip(spell_name(s.module), drop) + "@";
        out += strip(spell_name(s.name), own_drop);
        std::string sfx = suffix(s.convention, s.argument_bytes);
        if (sfx == "_" && s.no_suffix) sfx.clear();
        out += sfx;
        check_length(out.size());
        return out;
    }
    if (s.record_kind == 128) {
        if (s.internal_procedure) il::report_internal_error(0xf10125);
        if (s.has_module) out = spell_name(s.module) + "@";
        out += spell_name(s.name) + suffix(s.convention, s.argument_bytes);
        return strip(out, drop);
    }
    il::report_internal_error(0xf1000a);
}

std::string spell_external_name(int kind, const char* name, const char* module) {
    if (!name) {
        if (kind == ref_kind::kMain) return "MAIN__";
        if (kind == ref_kind::kPlain) return "__BLNK__";
        return "";
    }
    std::size_t n = std::strlen(name);
    check_length(n);
    if (kind == ref_kind::kPlain && n > 0 && std::strncmp(name, "__fdivflag", n) == 0) return "__fdivflag";
    auto fold = [](const char* t) { return name_options().case_sensitive ? std::string(t) : lower(t); };
    std::string out;
    switch (kind) {
    case ref_kind::kImport: out = "__imp__"; break;
    // Module entities carry their module's name so that entities of
    // different modules do not clash.
    case ref_kind::kModuleEntity: out = "_" + fold(module ? module : "") + "@"; break;
    case ref_kind::kModuleImport: out = "__imp__" + fold(module ? module : "") + "@"; break;
    default: out = "_"; break;
    }
    out += fold(name);
    out += "_";
    check_length(out.size());
    return out;
}

std::string OBE_FSpellValue(int code, const Spelling* own_name) {
    for (const il::EntryName* e = il::kIntrinsicEntryNames; e->code != 0; ++e)
        if (e->code == code) return e->name[0] == ' ' ? e->name + 1 : e->name;
    if (own_name && !own_name->text.empty()) return spell_name(*own_name);
    std::fprintf(il::error_stream(), " OBE_FSpellValue : not suport IND_kind = 0x%.2x=%d \n",
                 static_cast<unsigned>(code), code);
    il::report_internal_error(0xf10001);
}

std::string obe_spell_service(int code, const Spelling* own_name) {
    for (const il::EntryName* e = il::kServiceEntryNames; e->code != 0; ++e)
        if (e->code == code) return e->name[0] == ' ' ? e->name + 1 : e->name;
    if (code >= 800 && code <= 882) {
        const char* name = il::kArrayFunctionNames[code - 800];
        if (!name) il::report_internal_error(0xf1000a);
        return name;
    }
    if (code >= 0 && code <= 59) {
        // Codes without a statement entry (0, 50, 57) fall back to the
        // record's own name.
        if (const char* name = il::kStatementEntryNames[code]) return name;
        if (own_name && !own_name->text.empty()) return spell_name(*own_name);
        il::report_internal_error(0xf1000a);
    }
    if (own_name && !own_name->text.empty()) return spell_name(*own_name);
    il::report_internal_error(0xf10001);
}

}  // namespace rzq::back
