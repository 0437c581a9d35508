#include "tools/binwrap/binwrap.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/platform.h"

namespace rzq::binwrap {

namespace {

constexpr const char* kTruncatedWord = "eof encountered during read in get_word";
constexpr const char* kTruncatedName = "end of file encountered during getordinalorname";
constexpr const char* kCompilerText = "Zelto BINWRAP VER 2.2";
// Every resource has one relocation, counted in a 16-bit header field.
constexpr std::uint32_t kMaxResources = 0xFFFF;

// A resource tree node: the root holds types, a type names, a name
// languages; a language node is one resource.
struct Node {
    bool is_id = true;
    std::uint16_t id = 0;
    std::u16string name;
    std::vector<Node> named, ids;   // each kept in its order
    std::size_t data_at = 0;        // language nodes: the data in the input
    std::uint32_t data_size = 0;
};

struct Key {
    bool is_id = true;
    std::uint16_t id = 0;
    std::u16string name;
};

// The byte-wise order of two names over their little-endian form, capital
// letters counting as small ones (both bytes of every unit).
int compare_names(const std::u16string& a, const std::u16string& b)
{
    auto fold = [](unsigned v) { return v >= 0x41 && v <= 0x5A ? v + 0x20 : v; };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned ua = a[i], ub = b[i];
        for (int shift : {0, 8}) {
            unsigned x = fold((ua >> shift) & 0xFF), y = fold((ub >> shift) & 0xFF);
            if (x != y)
                return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The child with key, inserted at its place when it is not there yet.
Node& insert_child(Node& parent, const Key& key, bool& is_new)
{
    std::vector<Node>& list = key.is_id ? parent.ids : parent.named;
    auto at = std::lower_bound(list.begin(), list.end(), key, [](const Node& n, const Key& k) {
        return k.is_id ? n.id < k.id : compare_names(n.name, k.name) < 0;
    });
    is_new = at == list.end() || (key.is_id ? at->id != key.id : compare_names(at->name, key.name) != 0);
    if (is_new) {
        Node n;
        n.is_id = key.is_id;
        n.id = key.id;
        n.name = key.name;
        at = list.insert(at, std::move(n));
    }
    return *at;
}

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
    bool at_end() const { return at_ == b_.size(); }
    std::size_t position() const { return at_; }
    bool u16(std::uint16_t& v)
    {
        if (b_.size() - at_ < 2)
            return false;
        v = static_cast<std::uint16_t>(b_[at_] | b_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        std::uint16_t lo, hi;
        if (b_.size() - at_ < 4 || !u16(lo) || !u16(hi))
            return false;
        v = lo | static_cast<std::uint32_t>(hi) << 16;
        return true;
    }
    bool skip(std::size_t n)
    {
        if (b_.size() - at_ < n)
            return false;
        at_ += n;
        return true;
    }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t at_ = 0;
};

// A TYPE or NAME field: 0xFFFF and an id, or a string up to a zero unit.
bool read_name_or_ordinal(Reader& r, Key& key, std::string& error)
{
    std::uint16_t first;
    if (!r.u16(first)) {
        error = kTruncatedWord;
        return false;
    }
    key = Key{};
    if (first == 0xFFFF) {
        if (!r.u16(key.id)) {
            error = kTruncatedWord;
            return false;
        }
        return true;
    }
    key.is_id = false;
    for (std::uint16_t c = first; c != 0;) {
        if (key.name.size() == 0xFFFF) {
            error = "resource name longer than 65535 characters";
            return false;
        }
        key.name.push_back(static_cast<char16_t>(c));
        if (!r.u16(c)) {
            error = kTruncatedName;
            return false;
        }
    }
    return true;
}

std::uint32_t round4(std::uint32_t n) { return (n + 3) & ~3u; }

class Writer {
public:
    void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { u8(v & 0xFF), u8(v >> 8 & 0xFF); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void bytes(std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }
    void name8(std::string_view s)
    {
        bytes(s);
        for (std::size_t i = s.size(); i < 8; ++i)
            u8(0);
    }
    void section(std::string_view name, std::uint32_t size, std::uint32_t data, std::uint32_t relocs,
                 std::uint16_t nrelocs, std::uint32_t characteristics)
    {
        name8(name);
        u32(0), u32(0), u32(size), u32(data), u32(relocs), u32(0);
        u16(nrelocs), u16(0);
        u32(characteristics);
    }
    std::vector<std::uint8_t> b;
};

struct Counts {
    std::uint32_t types = 0, names = 0, languages = 0, strings = 0, data = 0;
};

void directory_table(Writer& w, std::uint32_t time, const Node& n)
{
    w.u32(0), w.u32(time), w.u16(0), w.u16(0);
    w.u16(static_cast<unsigned>(n.named.size())), w.u16(static_cast<unsigned>(n.ids.size()));
}

template <typename F>
void each_child(const Node& n, F f)
{
    for (const Node& c : n.named) f(c);
    for (const Node& c : n.ids) f(c);
}

}  // namespace

std::string object_base_name(std::string_view name)
{
    auto sep = name.find_last_of("/\\");
    if (sep != std::string_view::npos)
        return std::string(name.substr(sep + 1));
    auto colon = name.find(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

std::optional<std::vector<std::uint8_t>> convert(const std::vector<std::uint8_t>& res,
                                                 std::uint32_t time, std::string_view object_name,
                                                 std::string& error)
{
    Node root;
    Counts c;
    Reader r(res);
    while (!r.at_end()) {
        std::uint32_t data_size, header_size, version, characteristics, data_version;
        std::uint16_t flags, language;
        Key type, name;
        std::size_t entry_at = r.position();
        if (!r.u32(data_size) || !r.u32(header_size)) {
            error = kTruncatedWord;
            return std::nullopt;
        }
        if (!read_name_or_ordinal(r, type, error) || !read_name_or_ordinal(r, name, error))
            return std::nullopt;
        // TYPE and NAME together are padded to a 32-bit boundary.
        if (!r.skip((r.position() - entry_at) % 4)) {
            error = kTruncatedWord;
            return std::nullopt;
        }
        if (!r.u32(data_version) || !r.u16(flags) || !r.u16(language) || !r.u32(version) ||
            !r.u32(characteristics)) {
            error = kTruncatedWord;
            return std::nullopt;
        }
        std::size_t data_at = r.position();
        if (!r.skip(data_size)) {
            error = kTruncatedWord;
            return std::nullopt;
        }
        // The last entry may end without its padding.
        r.skip(std::min<std::size_t>(round4(data_size) - data_size, res.size() - r.position()));
        if (data_size == 0)
            continue;
        bool is_new;
        Node& t = insert_child(root, type, is_new);
        if (is_new) {
            ++c.types;
            if (!type.is_id)
                c.strings += 2 + 2 * static_cast<std::uint32_t>(type.name.size());
        }
        Node& n = insert_child(t, name, is_new);
        if (is_new) {
            ++c.names;
            if (!name.is_id)
                c.strings += 2 + 2 * static_cast<std::uint32_t>(name.name.size());
        }
        Node& l = insert_child(n, Key{true, language, {}}, is_new);
        if (is_new) {
            if (c.languages == kMaxResources) {
                error = "more than " + std::to_string(kMaxResources) + " resources for one object";
                return std::nullopt;
            }
            l.data_at = data_at;
            l.data_size = data_size;
            ++c.languages;
            c.data += round4(data_size);
        }
    }

    // The base name is one length byte in the debug record.
    std::string base = object_base_name(object_name).substr(0, 255);
    auto n = static_cast<std::uint32_t>(base.size());
    const std::uint32_t sdbg = n % 2 == 0 ? n + 44 : n + 43;
    const std::uint32_t d = 16 + 24 * c.types + 24 * c.names + 8 * c.languages;
    const std::uint32_t sdir = d + 16 * c.languages + c.strings;
    const std::uint32_t dir_at = 140 + sdbg, relocs_at = dir_at + sdir,
                        data_at = relocs_at + 10 * c.languages;

    Writer w;
    w.u16(0x014C), w.u16(3), w.u32(time), w.u32(data_at + c.data), w.u32(2), w.u16(0), w.u16(0x0100);
    w.section(".debug$S", sdbg, 140, 0, 0, 0x42100040);
    w.section(".rsrc$01", sdir, dir_at, relocs_at, static_cast<std::uint16_t>(c.languages), 0xC0000040);
    w.section(".rsrc$02", c.data, data_at, 0, 0, 0xC0000040);

    w.u32(1);
    w.u16(n + 7), w.u16(0x0009), w.u32(0), w.u8(n), w.bytes(base);
    w.u16(28), w.u16(0x0001), w.u8(0), w.u8(7), w.u16(0x0800), w.u8(21), w.bytes(kCompilerText);
    if (n % 2 == 0)
        w.u8(0);

    // Directory tables: root, the types, then the names; data entries and
    // strings follow.
    std::uint32_t next_dir = 16 + 8 * c.types, next_lang_dir = 16 + 24 * c.types + 8 * c.names;
    std::uint32_t next_string = d + 16 * c.languages, entry = 0;
    auto string_ref = [&](const Node& x) {
        std::uint32_t at = next_string;
        next_string += 2 + 2 * static_cast<std::uint32_t>(x.name.size());
        return 0x80000000u | at;
    };
    // Strings are numbered types first, then names; hand them out in that order.
    std::vector<std::uint32_t> type_strings, name_strings;
    each_child(root, [&](const Node& t) { type_strings.push_back(t.is_id ? t.id : string_ref(t)); });
    each_child(root, [&](const Node& t) {
        each_child(t, [&](const Node& x) { name_strings.push_back(x.is_id ? x.id : string_ref(x)); });
    });

    directory_table(w, time, root);
    std::size_t k = 0;
    each_child(root, [&](const Node& t) {
        w.u32(type_strings[k++]), w.u32(0x80000000u | next_dir);
        next_dir += 16 + 8 * static_cast<std::uint32_t>(t.named.size() + t.ids.size());
    });
    k = 0;
    each_child(root, [&](const Node& t) {
        directory_table(w, time, t);
        each_child(t, [&](const Node& x) {
            w.u32(name_strings[k++]), w.u32(0x80000000u | next_lang_dir);
            next_lang_dir += 16 + 8 * static_cast<std::uint32_t>(x.named.size() + x.ids.size());
        });
    });
    std::vector<const Node*> languages;
    each_child(root, [&](const Node& t) {
        each_child(t, [&](const Node& x) {
            directory_table(w, time, x);
            each_child(x, [&](const Node& l) {
                w.u32(l.id), w.u32(d + 16 * entry++);
                languages.push_back(&l);
            });
        });
    });
    std::uint32_t offset = 0;
    for (const Node* l : languages) {
        w.u32(offset), w.u32(l->data_size), w.u32(0), w.u32(0);
        offset += round4(l->data_size);
    }
    auto put_string = [&](const Node& x) {
        if (x.is_id)
            return;
        w.u16(static_cast<unsigned>(x.name.size()));
        for (char16_t ch : x.name) w.u16(ch);
    };
    each_child(root, put_string);
    each_child(root, [&](const Node& t) { each_child(t, put_string); });

    for (std::uint32_t i = 0; i < c.languages; ++i)
        w.u32(d + 16 * i), w.u32(1), w.u16(7);
    for (const Node* l : languages) {
        w.b.insert(w.b.end(), res.begin() + static_cast<std::ptrdiff_t>(l->data_at),
                   res.begin() + static_cast<std::ptrdiff_t>(l->data_at + l->data_size));
        for (std::uint32_t i = l->data_size; i < round4(l->data_size); ++i) w.u8(0);
    }

    w.name8(".debug$S"), w.u32(0), w.u16(1), w.u16(0), w.u8(3), w.u8(0);
    w.name8(".rsrc$02"), w.u32(0), w.u16(3), w.u16(0), w.u8(3), w.u8(0);
    w.u32(0);   // the string table's size word, as the resource converter writes it
    return std::move(w.b);
}

int run(const std::vector<std::string>& args, std::ostream& out)
{
    std::vector<std::string> files = args;
    auto is_nologo = [](const std::string& a) {
        std::string lower = a;
        for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        return lower == "-nologo" || lower == "/nologo";
    };
    if (!files.empty() && is_nologo(files.front()))
        files.erase(files.begin());
    else
        out << "BINWRAP Version 2.2 (resource file to COFF object converter)\n";
    if (files.size() < 2) {
        out << "Usage: BINWRAP [-nologo] input.RES output.OBJ\n";
        return 1;
    }
    const std::string& input = files[0];
    const std::string& output = files[1];
    auto cannot_open = [&](const std::string& name) {
        out << "could not open " << name << "\n";
        return 2;
    };
    constexpr const char* kNoMemory = "not enough memory";
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::read_whole_file(input);
    } catch (const std::bad_alloc&) {
        out << kNoMemory << "\n";
        return 1;
    }
    auto in_status = platform::file_status(input);
    if (!bytes || !in_status)
        return cannot_open(input);
    // Writing over the input would destroy it.
    if (auto out_status = platform::file_status(output); out_status && platform::same_file(*in_status, *out_status))
        return cannot_open(output);
    std::uint32_t time = static_cast<std::uint32_t>(platform::unix_from_filetime(in_status->accessed));

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(platform::to_host_path(output).c_str(), "wb"),
                                                         std::fclose);
    if (!file)
        return cannot_open(output);
    std::string error;
    std::optional<std::vector<std::uint8_t>> object;
    try {
        object = convert(*bytes, time, output, error);
    } catch (const std::bad_alloc&) {
        error = kNoMemory;
    }
    bool written = object && std::fwrite(object->data(), 1, object->size(), file.get()) == object->size();
    written = std::fclose(file.release()) == 0 && written;
    if (!written) {
        platform::remove_file(output);
        if (!object) {
            out << error << "\n";
            return 1;
        }
        out << "could not write " << output << "\n";
        return 2;
    }
    return 0;
}

}  // namespace rzq::binwrap
