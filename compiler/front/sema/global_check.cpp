// The global-check file: the signature list of earlier compilations read
// back when a source file's first group starts, the whole list written
// back after each group. One continuous little-endian byte stream in
// blocks of at most 65504 data bytes: a 16-bit 100, a 16-bit block count,
// then per block its 32-bit byte count and its bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/sema/signatures.h"

namespace rzq::sema {

namespace {

constexpr std::size_t kBlockData = 65504;
constexpr std::uint32_t kTagSignature = 2, kTagEnd = 0;

// The compilation and source file whose list is loaded.
const void* g_loaded_for = nullptr;
std::uint64_t g_started_for = 0;
std::string g_loaded_name;

// ---- writing --------------------------------------------------------------------------
struct Writer {
    std::vector<unsigned char> bytes;
    void put(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    }
    void u8(std::uint8_t v) { put(&v, 1); }
    void u16(std::uint16_t v) { unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}; put(b, 2); }
    void u32(std::uint32_t v) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        put(b, 4);
    }
    void name(const il::Spl* n) {
        const il::Spl* twin = n->twin() ? n->twin() : n;
        u16(n->length);
        put(n->text(), n->length);
        u16(twin->length);
        put(twin->text(), twin->length);
    }
    void description(const ArgumentDescriptor& d) {
        u32(d.mode);
        u32(d.derived_type);
        u32(static_cast<std::uint32_t>(d.length));
        u16(d.rank);
        u16(0);
        u32(static_cast<std::uint32_t>(d.element_count));
        u32(d.flags);
        u8(d.type);
        if (!(d.flags & kArgNoName)) name(d.name);
        if ((d.flags & kArgArray) && d.rank)
            for (int i = 0; i < d.rank; ++i) {
                const SignatureDimension& x = d.dimensions[i];
                u32(static_cast<std::uint32_t>(x.upper));
                u32(static_cast<std::uint32_t>(x.lower));
                u32(static_cast<std::uint32_t>(x.extent));
                u32(x.flags);
            }
    }
};

// ---- reading --------------------------------------------------------------------------
struct Reader {
    const std::vector<unsigned char>& bytes;
    std::size_t at = 0;
    bool failed = false;
    bool take(void* p, std::size_t n) {
        if (failed || bytes.size() - at < n) {
            failed = true;
            return false;
        }
        std::memcpy(p, bytes.data() + at, n);
        at += n;
        return true;
    }
    std::uint32_t u32() {
        unsigned char b[4] = {};
        take(b, 4);
        return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::uint16_t u16() {
        unsigned char b[2] = {};
        take(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint8_t u8() {
        std::uint8_t b = 0;
        take(&b, 1);
        return b;
    }
    std::string text() {
        std::string s(u16(), '\0');
        if (!s.empty()) take(s.data(), s.size());
        return s;
    }
    const il::Spl* name() {
        const std::string folded = text();
        const std::string source = text();
        il::Spl* n = signature_name(folded.data(), folded.size());
        n->link = signature_name(source.data(), source.size());
        return n;
    }
    ArgumentDescriptor* description() {
        auto* d = static_cast<ArgumentDescriptor*>(std::calloc(1, sizeof(ArgumentDescriptor)));
        d->mode = u32();
        d->derived_type = u32();
        d->length = static_cast<std::int32_t>(u32());
        d->rank = u16();
        u16();
        d->element_count = static_cast<std::int32_t>(u32());
        d->flags = u32();
        d->type = u8();
        if (d->rank > decl::kMaxRank) failed = true;
        if (!(d->flags & kArgNoName) && !failed) d->name = name();
        const int rank = d->rank;
        d->dimensions = static_cast<SignatureDimension*>(
            std::calloc(static_cast<std::size_t>(rank > 0 ? rank : 1), sizeof(SignatureDimension)));
        if ((d->flags & kArgArray) && rank && !failed)
            for (int i = 0; i < rank; ++i) {
                SignatureDimension& x = d->dimensions[i];
                x.upper = static_cast<std::int32_t>(u32());
                x.lower = static_cast<std::int32_t>(u32());
                x.extent = static_cast<std::int32_t>(u32());
                x.flags = u32();
            }
        return d;
    }
};

// The file's data bytes, or empty when there is no file; false for a file
// whose block structure is broken.
bool read_file(const char* path, std::vector<unsigned char>& data) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return true;
    std::vector<unsigned char> raw;
    unsigned char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) raw.insert(raw.end(), buffer, buffer + n);
    std::fclose(f);
    if (raw.size() < 4) return false;
    if ((raw[0] | (raw[1] << 8)) != 100) return false;
    const unsigned blocks = raw[2] | (raw[3] << 8);
    std::size_t at = 4;
    for (unsigned b = 0; b < blocks; ++b) {
        if (raw.size() - at < 4) return false;
        const std::uint32_t used = raw[at] | (raw[at + 1] << 8) | (raw[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(raw[at + 3]) << 24);
        at += 4;
        if (used > kBlockData || raw.size() - at < used) return false;
        data.insert(data.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + used));
        at += used;
    }
    return at == raw.size();
}

const front::FileNameRecord* file_record(const std::string& name) {
    auto* f = static_cast<front::FileNameRecord*>(std::calloc(1, sizeof(front::FileNameRecord) + name.size() + 1));
    f->length = static_cast<std::uint16_t>(name.size());
    std::memcpy(f->text, name.data(), name.size());
    return f;
}

const front::FileNameRecord* unit_file() {
    const il::Pud* u = next_program_unit(nullptr, 0);
    return u && u->first_statement ? u->first_statement->position.file : nullptr;
}

bool same_file(const front::FileNameRecord* a, const std::string& b) {
    return a && a->length == b.size() && std::memcmp(a->text, b.data(), b.size()) == 0;
}

void report_at_unit(int number) {
    const il::Pud* u = next_program_unit(nullptr, 0);
    if (u && u->first_statement) issue_diagnostic_at_statement(number, nullptr, nullptr, nullptr, u->first_statement, 0);
}

void load(const char* path) {
    std::vector<unsigned char> data;
    if (!read_file(path, data)) {
        report_at_unit(2624);
        return;
    }
    if (data.empty()) return;
    const front::FileNameRecord* own = unit_file();
    const std::string own_name = own ? std::string(own->text, own->length) : std::string();
    Reader r{data};
    ProcedureSignature** tail = &procedure_signatures();
    while (*tail) tail = &(*tail)->next;
    for (;;) {
        const std::uint32_t tag = r.u32();
        if (r.failed || tag == kTagEnd) break;
        if (tag != kTagSignature) {
            report_at_unit(2624);
            return;
        }
        auto* s = static_cast<ProcedureSignature*>(std::calloc(1, sizeof(ProcedureSignature)));
        s->mode = r.u32();
        s->line = r.u32();
        s->count = static_cast<std::int32_t>(r.u32());
        s->flags = r.u32();
        s->name = r.name();
        const std::string file = r.text();
        s->file = file_record(file);
        // No compilation writes a signature without a line or of both a
        // function and a subroutine.
        if (s->mode != 1 || s->count < 0 || s->count > 65535 || s->line == 0 ||
            ((s->flags & kSigFunction) && (s->flags & kSigSubroutine))) {
            report_at_unit(2624);
            return;
        }
        ArgumentDescriptor** a = &s->arguments;
        if (!(s->flags & kSigNoArguments) && !(s->flags & kSigCommon))
            for (int i = 0; i < s->count && !r.failed; ++i) {
                *a = r.description();
                a = &(*a)->next;
            }
        if ((s->flags & kSigFunction) && !r.failed) s->result = r.description();
        if (r.failed) break;
        // What this compilation of the same source file makes again is dropped.
        if (same_file(s->file, own_name)) continue;
        *tail = s;
        tail = &s->next;
    }
    if (r.failed) report_at_unit(2624);
}

bool write_file(const char* path, const Writer& w) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const std::size_t blocks = (w.bytes.size() + kBlockData - 1) / kBlockData;
    unsigned char header[4] = {100, 0, static_cast<unsigned char>(blocks), static_cast<unsigned char>(blocks >> 8)};
    bool ok = std::fwrite(header, 1, 4, f) == 4;
    for (std::size_t b = 0; ok && b < blocks; ++b) {
        const std::size_t start = b * kBlockData;
        const std::size_t used = std::min(kBlockData, w.bytes.size() - start);
        unsigned char count[4];
        for (int i = 0; i < 4; ++i) count[i] = static_cast<unsigned char>(used >> (8 * i));
        ok = std::fwrite(count, 1, 4, f) == 4 && std::fwrite(w.bytes.data() + start, 1, used, f) == used;
    }
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void begin_global_check() {
    if (!driver::g_context) return;
    if (!global_check_on()) {
        // Without the global checks the list holds this compilation's definitions only.
        if (g_started_for != driver::g_context_count) procedure_signatures() = nullptr;
        g_started_for = driver::g_context_count;
        return;
    }
    // Once per source file of a compilation: its groups share the list.
    const front::FileNameRecord* file = unit_file();
    const std::string name = file ? std::string(file->text, file->length) : std::string();
    if (g_loaded_for == driver::g_context && g_loaded_name == name) return;
    g_loaded_for = driver::g_context;
    g_loaded_name = name;
    procedure_signatures() = nullptr;
    if (const char* path = driver::ctx().collection_file_name) load(path);
}

void end_global_check() {
    if (!global_check_on() || !driver::g_context) return;
    const char* path = driver::ctx().collection_file_name;
    if (!path || !procedure_signatures()) return;
    Writer w;
    for (const ProcedureSignature* s = procedure_signatures(); s; s = s->next) {
        w.u32(kTagSignature);
        w.u32(s->mode);
        w.u32(s->line);
        w.u32(static_cast<std::uint32_t>(s->count));
        w.u32(s->flags);
        w.name(s->name);
        const std::size_t n = s->file ? s->file->length : 0;
        w.u16(static_cast<std::uint16_t>(n));
        if (n) w.put(s->file->text, n);
        if (!(s->flags & kSigNoArguments) && !(s->flags & kSigCommon)) {
            int k = 0;
            for (const ArgumentDescriptor* a = s->arguments; a; a = a->next, ++k) w.description(*a);
            if (k != s->count) driver::report_fatal_error(101, 2950);
        }
        if (s->flags & kSigFunction) {
            if (!s->result) driver::report_fatal_error(101, 2963);
            w.description(*s->result);
        }
    }
    w.u32(kTagEnd);
    if (!write_file(path, w)) driver::report_file_error(path);
}

}  // namespace rzq::sema
