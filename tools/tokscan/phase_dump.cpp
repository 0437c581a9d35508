// phase_dump: prints the records of one inner interface of tokscan's
// phase chain, one token line each, diagnostics interleaved.
//   phase_dump MESSAGE-FILE column|line|statement|freeline|freestatement|classifier|lexer|keyword [tokscan options] SOURCE
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/fixed/line.h"
#include "tools/tokscan/fixed/statement.h"
#include "tools/tokscan/free/line.h"
#include "tools/tokscan/free/statement.h"
#include "tools/tokscan/framework/chain.h"
#include "tools/tokscan/framework/listing.h"
#include "tools/tokscan/framework/messages.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/output.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/statement/classifier.h"
#include "tools/tokscan/statement/lexer/lexemes.h"
#include "tools/tokscan/statement/lexer/lexer.h"

using namespace rzq::tokscan;

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: phase_dump MESSAGE-FILE column|line|statement|freeline|freestatement|classifier|lexer|keyword [options] SOURCE\n");
        return 2;
    }
    PullFn pull = nullptr;
    const Interface *interface = nullptr;
    if (std::strcmp(argv[2], "column") == 0) {
        pull = fixed_column_phase_next;
        interface = &kFixedColumnTokens;
    } else if (std::strcmp(argv[2], "line") == 0) {
        pull = fixed_line_phase_next;
        interface = &kFixedLineTokens;
    } else if (std::strcmp(argv[2], "statement") == 0) {
        pull = fixed_stmt_phase_next;
        interface = &kStatementTokens;
    } else if (std::strcmp(argv[2], "freeline") == 0) {
        pull = free_line_phase_next;
        interface = &kFreeLineTokens;
    } else if (std::strcmp(argv[2], "freestatement") == 0) {
        pull = free_stmt_phase_next;
        interface = &kStatementTokens;
    } else if (std::strcmp(argv[2], "classifier") == 0) {
        pull = stmt_classifier_phase_next;
        interface = &kClassifiedTokens;
    } else if (std::strcmp(argv[2], "lexer") == 0) {
        pull = stmt_lexer_phase_next;
        interface = &kLexemeTokens;
    } else if (std::strcmp(argv[2], "keyword") == 0) {
        pull = keyword_phase_next;
        interface = &kFinalTokens;
    } else {
        std::fprintf(stderr, "phase_dump: unknown interface %s\n", argv[2]);
        return 2;
    }
    std::vector<std::string> &args = arguments();
    args.assign(1, "phase_dump");
    for (int i = 3; i < argc; ++i) {
        args.emplace_back(argv[i]);
        if (argv[i][0] != '-')
            source_name_buffer() = argv[i];
    }
    reset_source_reader();
    reset_phase_chain();
    if (!open_message_file(argv[1])) {
        std::fprintf(stderr, "phase_dump: cannot open %s\n", argv[1]);
        return 2;
    }
    parse_tokscan_options();
    bool quiet = options().listing_suppressed;
    long records = 0;
    for (;;) {
        const TokenRecord *r = pull();
        ++records;
        if (!quiet)
            out_write(token_line(*interface, *r));
        if (r->kind == interface->end_marker)
            break;
        if (r->kind == interface->error_terminal && r->w2 == kAbort)
            break;
    }
    close_message_file();
    if (quiet)
        std::printf("%ld records\n", records);
    return std::fflush(stdout) == 0 && !output_failed() ? 0 : 1;
}
