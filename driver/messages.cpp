#include "driver/messages.h"

#include <cstdio>
#include <vector>

#include "driver/base/catalogue_format.h"
#include "driver/response_file.h"
#include "platform/platform.h"

namespace rzq::drv {

std::string fill_inserts(const std::string& text, const std::vector<std::string>& inserts)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == 's') {
                if (next < inserts.size())
                    out += inserts[next];
                ++next;
                ++i;
                continue;
            }
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string rundrv_message_text(int number)
{
    static std::vector<unsigned char> catalogue;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        std::string dir = platform::executable_directory();
        std::string text;
        if (!dir.empty() &&
            read_text_file(platform::join_path(platform::join_path(dir, "../msg"), "rzq_smsg"),
                           text))
            catalogue.assign(text.begin(), text.end());
    }
    auto text = rzq::driver::catalogue_text(catalogue, static_cast<std::uint32_t>(number));
    if (!text || text->size() < 3 || (*text)[1] != ' ') {
        char notice[80];
        std::snprintf(notice, sizeof notice,
                      "%%s: message %04d (the message catalogue cannot be read)\n", number);
        return notice;
    }
    return std::string(text->substr(2));
}

void print_rundrv_message(const std::string& command_name, int number,
                          const std::vector<std::string>& inserts)
{
    std::vector<std::string> all{command_name};
    all.insert(all.end(), inserts.begin(), inserts.end());
    std::string line = fill_inserts(rundrv_message_text(number), all);
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace rzq::drv
