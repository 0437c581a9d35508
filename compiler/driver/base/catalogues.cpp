#include "driver/base/catalogues.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/catalogue_format.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/listing.h"
#include "platform/platform.h"

namespace rzq::driver {

namespace {

struct CatalogueEntry {
    CatalogueEntry* next;
    std::string name;
    unsigned char* contents;
    std::size_t size;
};

CatalogueEntry* cache_head = nullptr;
CatalogueEntry** cache_tail = &cache_head;
bool out_of_memory_mark = false;

const CatalogueEntry* load_catalogue(const std::string& name, const char* directory) {
    for (CatalogueEntry* e = cache_head; e; e = e->next)
        if (e->name == name) return e;
    std::string path = platform::to_host_path(std::string(directory) + "\\" + name);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    auto status = platform::file_status(path);
    if (!status || !status->is_regular) {
        std::fclose(f);
        return nullptr;
    }
    std::size_t size = static_cast<std::size_t>(status->size);
    auto* buffer = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    if (!buffer) {
        out_of_memory_mark = true;
        std::fclose(f);
        return nullptr;
    }
    bool ok = std::fread(buffer, 1, size, f) == size;
    std::fclose(f);
    if (!ok) {
        std::free(buffer);
        return nullptr;
    }
    auto* entry = new CatalogueEntry{nullptr, name, buffer, size};
    *cache_tail = entry;
    cache_tail = &entry->next;
    return entry;
}

}  // namespace

const char* read_catalogue_message(const char* key, const char* default_text,
                                   const char* directory) {
    if (!default_text) default_text = kMessageNotFound;
    if (!directory) directory = kDefaultMessageDirectory;
    const char* colon = std::strchr(key, ':');
    if (!colon) return default_text;
    std::uint32_t number = 0;
    const char* digits = colon + 1;
    if (!*digits) return default_text;
    for (const char* p = digits; *p; ++p) {
        if (*p < '0' || *p > '9' || number > 100000000) return default_text;
        number = number * 10 + static_cast<std::uint32_t>(*p - '0');
    }
    const CatalogueEntry* entry =
        load_catalogue(std::string(key, static_cast<std::size_t>(colon - key)), directory);
    if (!entry) return default_text;
    auto text = catalogue_text(entry->contents, entry->size, number);
    if (!text) return default_text;
    return text->data();   // NUL-terminated inside the catalogue
}

bool is_japanese_locale() {
    auto value = platform::registry_locale();
    return value && *value == "00000411";
}

bool catalogue_out_of_memory() { return out_of_memory_mark; }

const char* lookup_message_text(const char* number) {
    CompilerContext& c = ctx();
    bool long_texts = c.phase_name[0] != '\0' && c.current_options &&
                      c.current_options->long_message_texts;
    std::string key = std::string(long_texts ? kLongCatalogue : kShortCatalogue) + ":" +
                      std::string(number, strnlen(number, 4));
    const char* text = read_catalogue_message(key.c_str(), "error", c.message_directory);
    if (text[0] != '\0' && std::strncmp(text, "error", 5) != 0) return text;

    int n = std::atoi(std::string(number, strnlen(number, 4)).c_str());
    const char* command = c.command_name ? c.command_name : "qcx";
    if (out_of_memory_mark || n == 6) {
        bool japanese = is_japanese_locale();
        if (n == 6)
            std::printf(japanese ? "%s: メッセージディレクトリが見つかりません.\n"
                                 : "%s: Message directory not found.\n",
                        command);
        else
            std::printf(japanese ? "%s: 作業領域を獲得できません. システムのスワップ空間が不足しています.\n"
                                 : "%s: Insufficient system swap space.\n",
                        command);
    } else {
        std::memcpy(c.phase_name, "LIST", 5);
        report_fatal_error(101, n);
    }
    if (c.information_stream) write_information_end();
    end_run(1);
}

}  // namespace rzq::driver
