// Stand-in for the upper phases until the statement lexer and the keyword
// phase exist: the final stream carries only the END-MARKER and the
// ERROR_TERMINAL records of the classifier's stream.
#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/fixed/line.h"
#include "tools/tokscan/fixed/statement.h"
#include "tools/tokscan/free/line.h"
#include "tools/tokscan/framework/chain.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/messages.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/statement/classifier.h"
#include "tools/tokscan/statement/lexer/lexer.h"

namespace rzq::tokscan {

namespace {
bool g_first_call = true;
TokenRecord g_final;
}  // namespace

void reset_phase_chain()
{
    g_first_call = true;
    reset_fixed_column_phase();
    reset_fixed_line_phase();
    reset_fixed_stmt_phase();
    reset_free_line_phase();
    reset_free_stmt_phase();
    reset_stmt_classifier_phase();
    reset_stmt_lexer_phase();
}

const TokenRecord *keyword_phase_next()
{
    if (g_first_call) {
        g_first_call = false;
        parse_tokscan_options();
        if (options().free_form) {
            // The free-form chain is not built yet.
            int severity = report_with_arguments('a', "0001", {Word{current_position()}});
            g_final = TokenRecord{fin::kErrorTerminal, 0, static_cast<Word>(severity), current_position()};
            return &g_final;
        }
    }
    if (g_final.kind == fin::kErrorTerminal && g_final.w2 == kAbort)
        return &g_final;
    for (;;) {
        const TokenRecord *r = stmt_classifier_phase_next();
        if (r->kind == kClassifiedTokens.end_marker) {
            g_final = TokenRecord{fin::kEndMarker, 0, r->w2, 0};
            return &g_final;
        }
        if (r->kind == kClassifiedTokens.error_terminal) {
            g_final = TokenRecord{fin::kErrorTerminal, 0, r->w2, r->w3};
            return &g_final;
        }
    }
}

}  // namespace rzq::tokscan
