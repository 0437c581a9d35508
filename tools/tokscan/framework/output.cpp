#include "tools/tokscan/framework/output.h"

#include <cstdio>

namespace rzq::tokscan {

namespace {
std::string *g_sink = nullptr;
bool g_failed = false;
}  // namespace

void out_write(std::string_view text)
{
    if (g_sink) {
        g_sink->append(text);
        return;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        g_failed = true;
}

void capture_output(std::string *sink) { g_sink = sink; }
bool output_failed() { return g_failed; }
void clear_output_failure() { g_failed = false; }

}  // namespace rzq::tokscan
