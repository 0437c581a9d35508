// Test helpers of tokscan: a scratch working directory, files in it, a
// message file written from records, and runs of the listing and the phases.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/common/guard_word.h"
#include "tools/common/test_support.h"
#include "tools/tokscan/framework/chain.h"
#include "tools/tokscan/framework/listing.h"
#include "tools/tokscan/framework/messages.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/output.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan::test {

inline void write_file(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    ASSERT_TRUE(f.good()) << path;
}

// A message file from messages given as their records (header, texts, end).
inline void write_message_file(const std::string &path, const std::vector<std::vector<std::string>> &messages)
{
    auto put32 = [](std::string &out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string out;
    put32(out, static_cast<std::uint32_t>(messages.size()));
    std::size_t offset = 4 + 11 * messages.size();
    for (const auto &m : messages) {
        out.append(m[0], 0, 7);
        put32(out, static_cast<std::uint32_t>(offset));
        for (const auto &r : m)
            offset += 4 + r.size();
    }
    for (const auto &m : messages)
        for (const auto &r : m) {
            put32(out, static_cast<std::uint32_t>(r.size()));
            out += r;
        }
    write_file(path, out);
}

// The tools' scratch working directory, with tokscan's output caught.
class Scratch : public tools::test::Scratch {
protected:
    void SetUp() override
    {
        tools::test::Scratch::SetUp();
        capture_output(&out_);
    }
    void TearDown() override
    {
        close_message_file();
        capture_output(nullptr);
        tools::test::Scratch::TearDown();
    }
    // tokscan's per-file processing with the built message file.
    int list(const std::vector<std::string> &args)
    {
        arguments() = args;
        arguments().insert(arguments().begin(), "tokscan");
        source_name_buffer().clear();
        for (std::size_t i = 2; i < arguments().size(); ++i)
            if (arguments()[i][0] != '-')
                source_name_buffer() = arguments()[i];
        return box_10(TOKSCAN_CER);
    }
    // Starts a run for pulling a phase directly; the options parsed as the
    // top phase would.
    void begin(const std::string &source, const std::vector<std::string> &opts = {},
               const std::string &message_file = TOKSCAN_CER)
    {
        arguments() = {"tokscan"};
        for (const auto &o : opts)
            arguments().push_back(o);
        arguments().push_back(source);
        reset_source_reader();
        reset_phase_chain();
        source_name_buffer() = source;
        ASSERT_TRUE(open_message_file(message_file));
        parse_tokscan_options();
    }
    // Token lines of records pulled up to the interface's END-MARKER (or an ABORT).
    std::string pull_all(PullFn pull, const Interface &interface, bool skip_waiters = true)
    {
        std::string lines;
        for (int guard = 0; guard < 100000; ++guard) {
            const TokenRecord *r = pull();
            std::string line = token_line(interface, *r);
            if (!skip_waiters || interface.name(r->kind) != "WAITER")
                lines += line;
            if (r->kind == interface.end_marker || (r->kind == interface.error_terminal && r->w2 == kAbort))
                break;
        }
        return lines;
    }

    std::string out_;
};

}  // namespace rzq::tokscan::test
