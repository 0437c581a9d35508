// deporder's command line, response files, list file, preprocessor pass
// and the loop over the sources.
#include "tools/deporder/deporder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "platform/platform.h"
#include "platform/processor.h"
#include "tools/common/option_word.h"

namespace rzq::deporder {

namespace {

constexpr const char* kCommandName = "deporder";
constexpr int kResponseDepth = 64;
constexpr std::size_t kListLine = 4095;

bool ends_with_lower(const std::string& lower, std::string_view suffix)
{
    return lower.size() > suffix.size() && lower.ends_with(suffix);
}

class Deporder {
public:
    explicit Deporder(std::string argv0) : argv0_(std::move(argv0)) {}
    int run(const std::vector<std::string>& args);
    // Ends a run that ran out of memory; a result file it opened goes.
    int out_of_memory();

private:
    // Processes words left to right; false at an option error.
    bool arguments(const std::vector<std::string>& words);
    bool option(const std::vector<std::string>& words, std::size_t& i);
    bool response_file(const std::string& name);
    void list_file(const std::string& name);
    void add_source_file(const std::string& name);
    void add_cpp(const std::string& word) { cpp_args_.push_back(word); }
    // Preprocesses the source into a new work file; its name, or nullopt
    // after a failure (status set).
    std::optional<std::string> preprocess(const Source& s, int& status);
    std::optional<std::string> new_work_file();
    int fail(int status);   // closes the result stream and deletes the -Z file

    std::string argv0_;
    std::vector<Source> sources_;
    std::vector<std::string> cpp_args_;
    std::vector<std::string> include_dirs_;
    std::optional<std::string> cpp_dir_;
    bool module_order_ = false, cpp_ = false, file_list_ = false, list_read_ = false;
    bool debug_ = false, wide_ = false, free_default_ = false, pass_unknown_ = false;
    std::optional<std::string> result_name_;
    int depth_ = 0;
    bool list_failed_ = false;
    std::FILE* result_ = nullptr;
    bool seeded_ = false;
};

void Deporder::add_source_file(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t suffix = 0;
    if (ends_with_lower(lower, ".f"))
        suffix = 2;
    else if (ends_with_lower(lower, ".for") || ends_with_lower(lower, ".z90") ||
             ends_with_lower(lower, ".f95") || ends_with_lower(lower, ".f90"))
        suffix = 4;
    if (suffix == 0)
        return;
    Source s;
    s.name = name;
    std::size_t slash = name.find_last_of("/\\");
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    s.object = file.substr(0, file.size() - suffix) + ".obj";
    char last = name.back();
    s.mark = last == '0' || last == '5' ? 2 : 1;
    sources_.push_back(std::move(s));
}

void Deporder::list_file(const std::string& name)
{
    std::FILE* f = std::fopen(platform::to_host_path(name).c_str(), "r");
    if (!f) {
        std::printf("%s: %s: %s\n", kCommandName, name.c_str(), std::strerror(errno));
        list_failed_ = true;
        return;
    }
    std::string line;
    auto take = [&] {
        if (!line.empty())
            add_source_file(line);
        line.clear();
    };
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            take();
            continue;
        }
        if (line.size() < kListLine)
            line.push_back(static_cast<char>(c));
    }
    take();
    if (std::ferror(f)) {
        std::printf("%s: %s: %s\n", kCommandName, name.c_str(), std::strerror(EIO));
        list_failed_ = true;
    }
    std::fclose(f);
    list_read_ = true;
}

bool Deporder::response_file(const std::string& name)
{
    if (depth_ >= kResponseDepth) {
        std::printf("%s: %s: response files nest more than %d deep\n", kCommandName, name.c_str(),
                    kResponseDepth);
        return false;
    }
    auto status = platform::file_status(name);
    int error = !status ? ENOENT : EISDIR;
    auto bytes =
        status && !status->is_directory ? platform::read_whole_file(name, &error) : std::nullopt;
    if (!bytes) {
        std::printf("%s: %s: %s\n", kCommandName, name.c_str(), std::strerror(error));
        return false;
    }
    std::string text(bytes->begin(), bytes->end());
    std::vector<std::string> words;
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        if (space(text[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"' && text[j] != '\n') ++j;
            if (j < text.size() && text[j] == '"') {
                ++j;
                while (j < text.size() && !space(text[j])) ++j;
            }
            word = text.substr(i, j - i);
            i = j;
        } else {
            std::size_t j = i;
            while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\r') ++j;
            word = text.substr(i, j - i);
            i = j;
        }
        if (word.find('"') != std::string::npos) {
            std::string bare;
            for (char c : word)
                if (c != '"')
                    bare += c;
            word = bare;
        }
        words.push_back(std::move(word));
    }
    ++depth_;
    bool ok = arguments(words);
    --depth_;
    return ok;
}

bool missing_value(const std::string& option)
{
    std::printf("%s: %s needs a value\n", kCommandName, option.c_str());
    return false;
}

bool Deporder::option(const std::vector<std::string>& words, std::size_t& i)
{
    const std::string& w = words[i];
    std::string o = w.substr(1);
    auto next = [&]() -> std::optional<std::string> {
        if (i + 1 >= words.size())
            return std::nullopt;
        return words[++i];
    };
    if (o.empty())
        return true;
    switch (o[0]) {
        case 'A':
            if (o.size() > 1) {
                if (o.find('m', 1) != std::string::npos)
                    module_order_ = true;
            } else if (i + 1 < words.size() && words[i + 1].find('m') != std::string::npos) {
                module_order_ = true;   // that word is still an argument of its own
            }
            return true;
        case 'C':
            if (o == "Cpp")
                cpp_ = true;
            return true;
        case 'D': case 'I': case 'U':
            add_cpp(w);
            if (o.size() == 1) {
                if (auto v = next()) {
                    add_cpp(*v);
                    if (o == "I")
                        include_dirs_.push_back(*v);
                }
            } else if (o[0] == 'I') {
                include_dirs_.push_back(o.substr(1));
            }
            return true;
        case 'F':
            if (o == "Fixed")
                free_default_ = false;
            else if (o == "Free")
                free_default_ = true;
            else if (o == "File")
                file_list_ = true;
            return true;
        case 'K':
            if (o == "Kpass-unknown")
                pass_unknown_ = true;
            return true;
        case 'M':
            if (o.size() == 1 && !next())
                return missing_value(w);
            return true;
        case 'W':
            if (o.starts_with("Wp,")) {
                std::string items = o.substr(3);
                std::size_t start = 0;
                for (std::size_t k = 0; k < items.size(); ++k) {
                    if (items[k] == ',' && k + 1 < items.size()) {
                        add_cpp(items.substr(start, k - start));
                        start = k + 1;
                    }
                }
                if (start < items.size())
                    add_cpp(items.substr(start));
            }
            return true;
        case 'Y':
            if (o.starts_with("Yp,"))
                cpp_dir_ = o.substr(3);
            return true;
        case 'Z':
            if (o.size() > 1) {
                result_name_ = o.substr(1);
            } else if (auto v = next()) {
                result_name_ = *v;
            } else {
                return missing_value(w);
            }
            return true;
        case 'd':
            if (o.starts_with("debug"))
                debug_ = true;
            return true;
        case 'n':
            if (o.starts_with("ndnet="))
                list_file(o.substr(6));
            return true;
        case 'w':
            wide_ = true;
            return true;
        default:
            return true;
    }
}

bool Deporder::arguments(const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "@") {
            std::printf("%s: @ names no response file\n", kCommandName);
            return false;
        }
        if (w[0] == '@') {
            if (!response_file(w.substr(1)))
                return false;
        } else if (tools::is_option_word(w)) {
            if (!option(words, i))
                return false;
        } else {
            add_source_file(w);
        }
    }
    return true;
}

std::optional<std::string> Deporder::new_work_file()
{
    const char* tmp = std::getenv("tmp");
    std::string dir = tmp && *tmp ? tmp : ".";
    char end = dir.back();
    if (end != '\\' && end != '/' && end != ':')
        dir += '/';
    std::uint32_t low = static_cast<std::uint32_t>(platform::filetime_now());
    if (!seeded_) {
        std::srand(static_cast<unsigned>(std::abs(platform::process_id())) + (low & 0xffffff));
        seeded_ = true;
    }
    std::string kind = std::string(kCommandName).substr(0, 3);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = dir;
        for (int k = 0; k < 8; ++k) {
            unsigned byte = (low >> (8 * (k % 4))) & 0xff;
            name += static_cast<char>('a' + (byte + static_cast<unsigned>(std::rand())) % 26);
        }
        name += "." + kind;
        // Created exclusively: a name that is taken gets new letters.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> Deporder::preprocess(const Source& s, int& status)
{
    std::string dir;
    if (cpp_dir_) {
        dir = *cpp_dir_;
    } else {
        std::size_t cut = argv0_.find_last_of("/\\");
        if (cut == std::string::npos) {
            std::printf("Not full path called\n");
            status = fail(1);
            return std::nullopt;
        }
        dir = argv0_.substr(0, cut + 1) + "../lib";
    }
    std::string program = platform::join_path(dir, "cpp");
    auto work = new_work_file();
    if (!work) {
        std::printf("%s: no work file can be made: %s\n", kCommandName, std::strerror(errno));
        status = fail(1);
        return std::nullopt;
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), cpp_args_.begin(), cpp_args_.end());
    argv.push_back(s.name);
    argv.push_back(*work);
    platform::SpawnResult r = platform::run_process(argv);
    if (!r.started || r.status != 0) {
        if (!r.started)
            std::printf("%s: exec error\n", program.c_str());
        platform::remove_file(*work);
        status = fail(1);
        return std::nullopt;
    }
    return work;
}

int Deporder::fail(int status)
{
    if (result_ && result_ != stderr)
        std::fclose(result_);
    result_ = nullptr;
    if (result_name_)
        platform::remove_file(*result_name_);
    return status;
}

int Deporder::out_of_memory()
{
    std::printf("%s: not enough memory\n", kCommandName);
    return result_ && result_ != stderr ? fail(1) : 1;
}

int Deporder::run(const std::vector<std::string>& args)
{
    bool parsed = arguments(args);
    // The target defines, after every option.
    add_cpp("/D_WIN32");
    add_cpp(std::string("/D") + (platform::detect_processor() <= 2 ? "_M_IX86=500" : "_M_IX86=600"));
    if (list_failed_)
        return 1;
    if (sources_.empty())
        return parsed ? 0 : 1;
    result_ = stderr;
    if (result_name_) {
        // A result file that is one of the sources would empty it before
        // it is read.
        auto result_status = platform::file_status(*result_name_);
        for (const Source& src : sources_) {
            auto source_status = platform::file_status(src.name);
            if (result_status && source_status && platform::same_file(*result_status, *source_status)) {
                std::printf("%s: %s: the result file is one of the sources\n", kCommandName, result_name_->c_str());
                return 1;
            }
        }
        result_ = std::fopen(platform::to_host_path(*result_name_).c_str(), "w");
        if (!result_) {
            std::printf("%s: %s: %s\n", kCommandName, result_name_->c_str(), std::strerror(errno));
            return 1;
        }
    }
    if (!parsed || !module_order_) {
        // The result file stays empty.
        if (result_ != stderr)
            std::fclose(result_);
        result_ = nullptr;
        return 1;
    }

    for (Source& s : sources_) {
        ScanSettings settings;
        settings.free_form = s.mark == 2 || free_default_;
        settings.wide = wide_;
        settings.include_dirs = include_dirs_;
        std::string file = s.name;
        std::optional<std::string> work;
        if (cpp_) {
            int status = 0;
            work = preprocess(s, status);
            if (!work)
                return status;
            file = *work;
        }
        int error = 0;
        bool read = scan_file(file, settings, s.units, &error);
        if (work)
            platform::remove_file(*work);
        if (!read) {
            std::printf("%s: %s: %s\n", kCommandName, s.name.c_str(), std::strerror(error));
            return fail(1);
        }
    }

    std::string trace;
    std::vector<std::size_t> order = module_order(sources_, debug_ ? &trace : nullptr, pass_unknown_);
    if (debug_)
        std::fputs(trace.c_str(), stdout);
    OutputForm form = !file_list_ ? OutputForm::kMake
                      : list_read_ ? OutputForm::kLines
                                   : OutputForm::kOneLine;
    std::string text = order_output(sources_, order, form);
    bool ok = std::fputs(text.c_str(), result_) >= 0;
    ok = std::fflush(result_) == 0 && ok;
    if (result_ != stderr) {
        ok = std::fclose(result_) == 0 && ok;
        result_ = nullptr;
    }
    if (!ok) {
        std::printf("%s: %s: %s\n", kCommandName, result_name_ ? result_name_->c_str() : "stderr",
                    std::strerror(errno));
        return fail(1);
    }
    return 0;
}

}  // namespace

int run(const std::vector<std::string>& args, const std::string& argv0)
{
    Deporder d(argv0);
    int status;
    try {
        status = d.run(args);
    } catch (const std::bad_alloc&) {
        status = d.out_of_memory();
    }
    // Messages and the trace that could not be written fail the run.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == 0) {
        std::fprintf(stderr, "%s: stdout: %s\n", kCommandName, std::strerror(errno ? errno : EIO));
        status = 1;
    }
    return status;
}

}  // namespace rzq::deporder
