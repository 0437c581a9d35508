#include "tools/tokscan/framework/listing.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "tools/common/guard_word.h"
#include "tools/tokscan/framework/chain.h"
#include "tools/tokscan/framework/messages.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/output.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {

std::string format_attribute(int type, Word value, bool final_token)
{
    char buf[96];
    switch (type) {
    case kPositionType: {
        auto p = static_cast<std::uint32_t>(value);
        const char *name = interned_name(position_level(p));
        std::string s = "\"";
        s += name ? name : "";
        std::snprintf(buf, sizeof buf, "\",%lu,%i", static_cast<unsigned long>(position_line(p)), printed_column(p));
        return s + buf;
    }
    case kCharacterType:
        // The operator's symbol in the final stream; a letter or digit code inside.
        if (final_token && !operator_symbol(value).empty())
            return "\"" + std::string(operator_symbol(value)) + "\"";
        std::snprintf(buf, sizeof buf, final_token ? "\"%lu\"" : "%lu", static_cast<unsigned long>(value));
        return buf;
    case kWcharType: {
        auto c = static_cast<signed char>(value & 0xFF);
        int u = static_cast<unsigned char>(c);
        if (std::isspace(u) || !(std::isalnum(u) || std::ispunct(u) || u == ' '))
            std::snprintf(buf, sizeof buf, "'\\x%X'", static_cast<unsigned>(static_cast<int>(c)));
        else
            std::snprintf(buf, sizeof buf, "'%c'", c);
        return buf;
    }
    case kWcharPtrType:
        return std::string("\"") + (value ? reinterpret_cast<const char *>(value) : "") + "\"";
    case kUnknownType: return "0";
    default:
        std::snprintf(buf, sizeof buf, "%i", static_cast<int>(static_cast<std::int32_t>(value)));
        return buf;
    }
}

}  // namespace

std::string token_line(const Interface &interface, const TokenRecord &record)
{
    std::string line(interface.name(record.kind));
    if (record.kind <= 0 || record.kind > interface.count())
        return line + "\n";
    const KindDescriptor &d = interface.descriptors[static_cast<std::size_t>(record.kind)];
    if (d.bracket_count)
        line += " [" + format_attribute(d.bracket_type, record.w1, &interface == &kFinalTokens) + "]";
    const Word words[2] = {record.w2, record.w3};
    for (int j = 0; j < d.paren_count; ++j) {
        line += j == 0 ? " (" : ",";
        line += format_attribute(d.paren_types[static_cast<std::size_t>(j)], words[j], &interface == &kFinalTokens);
    }
    if (d.paren_count)
        line += ")";
    return line + "\n";
}

int box_10(const std::string &message_path)
{
    reset_source_reader();
    reset_phase_chain();
    int status = 0;
    int highest = kZero;
    if (!open_message_file(message_path)) {
        out_write("box_10 (): ABORT: Unable to open \"fend_x.cer\" file\n");
        return 1;
    }
    for (;;) {
        const TokenRecord *t = keyword_phase_next();
        if (!options().listing_suppressed)
            out_write(token_line(kFinalTokens, *t));
        if (t->kind == fin::kEndMarker)
            break;
        if (t->kind == fin::kErrorTerminal) {
            int s = static_cast<int>(std::min<Word>(t->w2, kAbort));
            highest = std::max(highest, s);
            if (highest > kWarning)
                status = 1;
            if (s == kAbort)
                break;
        }
    }
    if (!close_message_file()) {
        out_write("box_10 (): ABORT: Unable to close \"fend_x.cer\" file\n");
        return 1;
    }
    out_write("Highest error level is ");
    out_write(severity_name(highest));
    out_write("\n");
    return status;
}

int tokscan_main(int argc, char **argv)
{
    std::vector<std::string> &args = arguments();
    args.assign(argv, argv + argc);
    if (args.size() < 2 || args[1] != tools::kGuardWord)
        return 0;
    source_name_buffer().clear();
    for (std::size_t i = 2; i < args.size(); ++i)
        if (!args[i].empty() && args[i][0] != '-')
            source_name_buffer() = args[i];
    std::string dir = platform::executable_directory();
    if (dir.empty()) {
        out_write("box_10 (): ABORT: Unable to get \"fend_x.cer\" path\n");
        return 1;
    }
    int status = box_10(platform::join_path(dir, kMessageFileName));
    if (std::fflush(stdout) != 0 || output_failed()) {
        std::fputs("tokscan: the listing cannot be written.\n", stderr);
        status = 1;
    }
    return status;
}

}  // namespace rzq::tokscan
