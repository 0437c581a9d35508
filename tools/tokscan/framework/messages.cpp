#include "tools/tokscan/framework/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/tokscan/framework/output.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {

struct IndexEntry {
    std::array<char, 7> head{};
    std::int32_t offset = 0;
};

std::FILE *g_file = nullptr;
bool g_index_loaded = false;
std::vector<IndexEntry> g_index;
CurrentMessage g_message;
std::array<Slot, kSlotCount> g_slots;

bool read_int32(std::int32_t &value)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, g_file) != 4)
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                      static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

bool open_error_table()
{
    g_index.clear();
    std::int32_t n = 0;
    if (!g_file || std::fseek(g_file, 0, SEEK_SET) != 0 || !read_int32(n) || n < 0) {
        out_write("open_error_table (): ABORT - Unable to read number of messages\n");
        return false;
    }
    if (n > 100000) {
        out_write("open_error_table (): ABORT - Unable to allocate memory for the error table\n");
        return false;
    }
    g_index.resize(static_cast<std::size_t>(n));
    for (IndexEntry &e : g_index) {
        if (std::fread(e.head.data(), 1, e.head.size(), g_file) != e.head.size()) {
            out_write("open_error_table (): ABORT - Unable to read message head string\n");
            return false;
        }
        if (!read_int32(e.offset)) {
            out_write("open_error_table (): ABORT - Unable to read message offset\n");
            return false;
        }
    }
    g_index_loaded = true;
    return true;
}

enum class ReadResult { kOk, kBadLength, kShortText };

ReadResult read_record(std::string &text)
{
    std::int32_t length = 0;
    if (!read_int32(length) || length < 0 || static_cast<std::size_t>(length) > kMaxRecordLength)
        return ReadResult::kBadLength;
    text.resize(static_cast<std::size_t>(length));
    if (length > 0 && std::fread(text.data(), 1, text.size(), g_file) != text.size())
        return ReadResult::kShortText;
    return ReadResult::kOk;
}

bool find_error_message(char component, std::string_view id, std::string &header)
{
    if (!g_index_loaded && !open_error_table())
        return false;
    for (const IndexEntry &e : g_index) {
        if (e.head[0] != component || std::string_view(e.head.data() + 2, 4) != id)
            continue;
        if (e.offset < 0 || std::fseek(g_file, e.offset, SEEK_SET) != 0) {
            out_write("find_error_message (): ABORT - Unable to read message length\n");
            return false;
        }
        switch (read_record(header)) {
        case ReadResult::kOk: return true;
        case ReadResult::kBadLength:
            out_write("find_error_message (): ABORT - Unable to read message length\n");
            return false;
        case ReadResult::kShortText:
            out_write("find_error_message (): ABORT - Unable to read message string\n");
            return false;
        }
    }
    return false;
}

// Two decimal digits at pos, -1 when absent.
int two_digits(const std::string &s, std::size_t pos)
{
    if (pos + 2 > s.size() || s[pos] < '0' || s[pos] > '9' || s[pos + 1] < '0' || s[pos + 1] > '9')
        return -1;
    return (s[pos] - '0') * 10 + (s[pos + 1] - '0');
}

bool parse_header(const std::string &h)
{
    if (h.size() < 17)
        return false;
    g_message.component = h[0];
    g_message.id = h.substr(2, 4);
    g_message.source_kind = two_digits(h, 7);
    int severity = two_digits(h, 10);
    int count = two_digits(h, 15);
    if (severity < kZero || severity > kAbort || count < 0 || count > kSlotCount)
        return false;
    g_message.severity = severity;
    g_message.count = count;
    g_message.slot_of.fill(0);
    g_message.param_type.fill(kUnknownType);
    std::size_t from = 19;
    for (int i = 0; i < count; ++i) {
        std::size_t eq = h.find('=', from);
        if (eq == std::string::npos || eq < 2)
            return false;
        int number = two_digits(h, eq - 2);
        int type = two_digits(h, eq + 1);
        if (number < 1 || number > kSlotCount || type < 0)
            return false;
        g_message.slot_of[static_cast<std::size_t>(number - 1)] = i;
        g_message.param_type[static_cast<std::size_t>(i)] = type;
        from = eq + 1;
    }
    return true;
}

bool is_text_type(int type)
{
    return type == kCharPtrType || type == kWcharPtrType || type == kFileNameType || type == kUcWcharPtrType ||
           type == kCharacterType;
}

std::int64_t slot_number(const Slot &s)
{
    switch (s.type) {
    case kWcharType:
    case kCharType: return static_cast<signed char>(s.value & 0xFF);
    case kLineNumType: return static_cast<std::int64_t>(s.value & 0xFFFF);
    case kPosNumType:
    case kIntegerType: return static_cast<std::int32_t>(static_cast<std::uint32_t>(s.value));
    default: return static_cast<std::int64_t>(static_cast<std::uint32_t>(s.value));
    }
}

void echo_line(std::uint32_t position)
{
    std::uint32_t level = position_level(position);
    const char *name = interned_name(level);
    if (!name)
        return;
    int found = find_level_opened_as(name);
    if (found < 0)
        return;
    std::uint32_t n = position_line(position);
    std::uint32_t m = level_line(static_cast<unsigned>(found));
    if (n < 1 || n > m || n + 39 < m)
        return;
    int c = printed_column(position) - 1;
    if (c < 0 || c >= 143)
        return;
    std::string_view line = history_line(static_cast<unsigned>(found), n);
    if (line.empty())
        return;
    out_write(line);
    std::string marker;
    for (int i = 0; i < c; ++i)
        marker.push_back(static_cast<std::size_t>(i) < line.size() && line[static_cast<std::size_t>(i)] == '\t' ? '\t'
                                                                                                              : ' ');
    marker += "?\n";
    out_write(marker);
}

}  // namespace

bool open_message_file(const std::string &path)
{
    close_message_file();
    g_index_loaded = false;
    g_index.clear();
    g_file = std::fopen(path.c_str(), "rb");
    return g_file != nullptr;
}

bool close_message_file()
{
    if (!g_file)
        return false;
    bool ok = std::fclose(g_file) == 0;
    g_file = nullptr;
    g_index_loaded = false;
    return ok;
}

const CurrentMessage &current_message() { return g_message; }

void clear_slots() { g_slots.fill(Slot{}); }

void store_slot(int slot, int type, Word value)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    Slot &s = g_slots[static_cast<std::size_t>(slot)];
    s.type = type;
    if (type == kWcharType || type == kCharType)
        s.value = (s.value & ~Word{0xFF}) | (value & 0xFF);
    else if (type == kLineNumType)
        s.value = (s.value & ~Word{0xFFFF}) | (value & 0xFFFF);
    else
        s.value = value;
}

int process_message(char component, std::string_view id)
{
    g_message.id = std::string(id);
    g_message.text.clear();
    g_message.count = 0;
    std::string header;
    if (!find_error_message(component, id, header) || !parse_header(header))
        return 1;
    clear_slots();
    for (int i = 0; i < g_message.count; ++i)
        g_slots[static_cast<std::size_t>(i)].type = g_message.param_type[static_cast<std::size_t>(i)];
    std::string record;
    for (;;) {
        switch (read_record(record)) {
        case ReadResult::kBadLength:
            out_write("process_message (): ABORT - Unable to read message length\n");
            return 1;
        case ReadResult::kShortText:
            out_write("process_message (): ABORT - Unable to read message string\n");
            return 1;
        case ReadResult::kOk: break;
        }
        if (!record.empty() && record[0] == '-')
            return 0;
        std::size_t first = record.find('"');
        std::size_t last = record.rfind('"');
        if (first != std::string::npos && last > first) {
            g_message.text.append(record, first + 1, last - first - 1);
            if (g_message.text.size() > kMaxMessageText)
                g_message.text.resize(kMaxMessageText);
        }
    }
}

std::string format_message(std::string_view format, const std::array<Slot, kSlotCount> &slots, int count)
{
    std::string out;
    int next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            out.push_back('%');
            i = j;
            continue;
        }
        std::string spec = "%";
        while (j < format.size() && std::strchr("-+ #0", format[j]))
            spec.push_back(format[j++]);
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && spec.size() < 8)
            spec.push_back(format[j++]);
        if (j < format.size() && format[j] == '.') {
            spec.push_back(format[j++]);
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && spec.size() < 12)
                spec.push_back(format[j++]);
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h'))
            ++j;
        if (j >= format.size() || !std::strchr("diuxXcs", format[j])) {
            out.append(format.substr(i, j - i));   // not a conversion: kept as text
            i = j - 1;
            continue;
        }
        char conv = format[j];
        i = j;
        Slot s = next < count && next < kSlotCount ? slots[static_cast<std::size_t>(next)] : Slot{};
        ++next;
        auto print = [&out, &spec](auto value) {
            int n = std::snprintf(nullptr, 0, spec.c_str(), value);
            if (n <= 0)
                return;
            std::vector<char> buf(static_cast<std::size_t>(n) + 1);
            std::snprintf(buf.data(), buf.size(), spec.c_str(), value);
            out.append(buf.data(), static_cast<std::size_t>(n));
        };
        if (conv == 's') {
            spec += 's';
            print(is_text_type(s.type) && s.value ? reinterpret_cast<const char *>(s.value) : "");
        } else if (conv == 'c') {
            spec += 'c';
            print(static_cast<int>(s.value & 0xFF));
        } else {
            spec += "ll";
            spec += conv;
            std::int64_t v = slot_number(s);
            if (conv == 'd' || conv == 'i')
                print(static_cast<long long>(v));
            else
                print(static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
        }
    }
    return out;
}

int print_message(int severity, int count)
{
    count = std::min(count, kSlotCount);
    for (int i = 0; i < count; ++i)
        if (g_slots[static_cast<std::size_t>(i)].type == kPositionType)
            echo_line(static_cast<std::uint32_t>(g_slots[static_cast<std::size_t>(i)].value));
    std::array<Slot, kSlotCount> expanded{};
    int n = 0;
    for (int i = 0; i < count && n < kSlotCount; ++i) {
        const Slot &s = g_slots[static_cast<std::size_t>(i)];
        if (s.type != kPositionType) {
            expanded[static_cast<std::size_t>(n++)] = s;
            continue;
        }
        auto p = static_cast<std::uint32_t>(s.value);
        const char *name = interned_name(position_level(p));
        expanded[static_cast<std::size_t>(n++)] = Slot{reinterpret_cast<Word>(name ? name : ""), kFileNameType};
        if (n < kSlotCount)
            expanded[static_cast<std::size_t>(n++)] = Slot{position_line(p), kLineNumType};
        if (n < kSlotCount)
            expanded[static_cast<std::size_t>(n++)] =
                Slot{static_cast<Word>(static_cast<std::uint32_t>(printed_column(p))), kPosNumType};
    }
    std::string line(1, g_message.component);
    line += '-';
    line += g_message.id;
    line += '-';
    line += severity_name(severity);
    line += '-';
    out_write(line);
    out_write(format_message(g_message.text, expanded, n));
    return 0;
}

void store_arguments(const Word *first, const Word *last)
{
    const CurrentMessage &m = current_message();
    for (int i = 0; i < m.count && first != last; ++i) {
        int type = m.param_type[static_cast<std::size_t>(i)];
        if (type < 0 || type > kLastAttrType)
            continue;   // the next parameter takes this argument
        store_slot(m.slot_of[static_cast<std::size_t>(i)], type, *first++);
    }
}

int report_with_arguments(char component, std::string_view id, std::initializer_list<Word> args)
{
    if (process_message(component, id) != 0)
        return kAbort;
    store_arguments(args.begin(), args.end());
    print_message(current_message().severity, current_message().count);
    return current_message().severity;
}

}  // namespace rzq::tokscan
