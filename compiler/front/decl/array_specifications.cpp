// Array specifications and the declared sizes that fold later.
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/literals.h"
#include "front/decl/service_helpers.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

// Internal error codes of the specification reader, by table row.
enum SpecError { kNoError, kTooManyDimensions, kAfterStar, kSyntax, kBadBound, kNotConvertible, kReported };

// A bound node holding the constant, with the positions of the old node.
scan::Dex* constant_node(scan::Fe1Unit& u, const void* constant, const scan::Dex* model) {
    scan::Dex* d = u.make_expression_node(nullptr);
    d->op = opc::kEnd;
    d->form = 0;
    d->operand = const_cast<void*>(constant);
    if (model) {
        d->operand_line = model->operand_line;
        d->operand_column = model->operand_column;
        d->operator_line = model->operator_line;
        d->operator_column = model->operator_column;
    }
    return d;
}

// One bound: 0 an expression in *out, 1 absent (the delimiter is current),
// 2 "*" (its delimiter is current), or a SpecError negated.
int read_bound(scan::Fe1Unit& u, scan::Dex** out) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    *out = nullptr;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    lx.suppress = quiet;
    const bool punctuation = lx.token_class == tok::kNone;
    const std::uint8_t code = lx.op;
    if (punctuation && code == opc::kStar) {
        restore(lx, cp);
        lx.next_token();
        lx.next_token();
        if (lx.token_class != tok::kNone) return -kSyntax;
        return 2;
    }
    if (punctuation && (code == opc::kComma || code == opc::kColon || code == opc::kRightParen)) {
        restore(lx, cp);
        lx.next_token();
        return 1;
    }
    restore(lx, cp);
    const bool saved = w.specification_expression;
    w.specification_expression = true;
    scan::Dex* last = nullptr;
    scan::Dex* e = u.parse_expression(&last);
    w.specification_expression = saved;
    if (!e) return -kReported;
    if (empty_expression(e, last)) return -kBadBound;
    void* result = nullptr;
    if (uses_variable(e) || evaluate_constant(e, &result, nullptr) != 0) {
        w.not_constant = true;
        last->op = opc::kEnd;
        *out = e;
        return 0;
    }
    evaluate_constant(e, &result, statement_position(u));
    std::int64_t v = 0;
    if (!integer_constant_value(result, &v)) return -kBadBound;
    const int type = default_integer_type(&u.options());
    const void* c = static_cast<il::Cnt*>(result)->type == type ? result : convert_integer(result, type);
    if (!c) return -kNotConvertible;
    *out = constant_node(u, c, e);
    return 0;
}

}  // namespace

ArraySpec* read_array_spec(scan::Fe1Unit& u, il::Var* entity, const scan::LineRecord* line, int column) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    w.not_constant = false;
    scan::Dex* lower[kMaxRank] = {};
    scan::Dex* upper[kMaxRank] = {};
    int rank = 0;
    bool star = false;
    int error = kNoError;
    const il::Spl* name = entity ? entity->name.spelling : nullptr;
    auto one = [&]() -> scan::Dex* {
        il::Cnt* c = make_integer_constant(default_integer_type(&u.options()), 1);
        return constant_node(u, c, nullptr);
    };
    while (error == kNoError) {
        if (rank == kMaxRank) {
            error = kTooManyDimensions;
            break;
        }
        scan::Dex* first = nullptr;
        const int r = read_bound(u, &first);
        if (r < 0) {
            error = -r;
            break;
        }
        if (r == 2) {
            for (int d = 0; d < rank; ++d)
                if (!lower[d] || !upper[d]) error = kSyntax;
            if (error) break;
            star = true;
        }
        if (lx.op == opc::kColon) {
            if (star) {
                error = kSyntax;
                break;
            }
            scan::Dex* second = nullptr;
            const int s = read_bound(u, &second);
            if (s < 0) {
                error = -s;
                break;
            }
            if (s == 2) {
                for (int d = 0; d < rank; ++d)
                    if (!lower[d] || !upper[d]) error = kSyntax;
                if (error) break;
                star = true;
            }
            lower[rank] = first;
            upper[rank] = second;
        } else {
            if (r == 1) {
                error = kSyntax;
                break;
            }
            lower[rank] = one();
            upper[rank] = first;
        }
        ++rank;
        if (lx.op == opc::kRightParen) break;
        if (lx.op != opc::kComma) {
            error = kSyntax;
            break;
        }
        if (star) {
            error = kAfterStar;
            break;
        }
    }
    if (error != kNoError && lx.op != opc::kRightParen) lx.skip_to_delimiter(4);
    ArraySpec* spec = nullptr;
    if (error == kNoError) {
        scan::RecordArena& area = declaration_area(u);
        auto* b = area.make<BoundsArray>(kBoundsArrayKind);
        b->rank = static_cast<std::uint32_t>(rank);
        for (int d = 0; d < rank; ++d) {
            b->lower(d) = lower[d];
            b->upper(d) = upper[d];
        }
        spec = area.make<ArraySpec>(kArraySpecKind);
        spec->rank = b->rank;
        spec->bounds = b;
        spec->statement = u.current() ? u.current()->node : nullptr;
        if (star) {
            spec->shape |= kShapeAssumedSize;
            return spec;
        }
        int uppers = 0, lowers = 0;
        for (int d = 0; d < rank; ++d) {
            if (upper[d]) ++uppers;
            if (lower[d]) ++lowers;
            if (upper[d] && !lower[d]) error = kSyntax;
        }
        if (uppers != 0 && uppers != rank) error = kSyntax;
        if (error == kNoError) {
            if (uppers == rank) spec->shape2 |= kShapeExplicit;
            else if (lowers) spec->shape |= kShapeAssumedShape;
            else spec->shape2 |= kShapeDeferred;
            if (rank > 7) {
                if (u.options().managed_target) u.report_at(4009, line, column);
                else if (entity) u.report_at(1096, line, column, written_name(name).c_str());
                else u.report_at(1097, line, column);
            }
            return spec;
        }
    }
    // The expression parser has reported a bound it could not read.
    if (error == kReported) return nullptr;
    static constexpr int kWithout[] = {0, 1095, 1342, 1343, 1344, 1632};
    static constexpr int kWith[] = {0, 1094, 1177, 1176, 1175, 2017};
    if (entity) u.report_at(kWith[error], line, column, written_name(name).c_str());
    else u.report_at(kWithout[error], line, column);
    return nullptr;
}

ArraySpec* copy_array_spec(scan::Fe1Unit& u, const ArraySpec& spec) {
    scan::RecordArena& area = declaration_area(u);
    auto* copy = area.make<ArraySpec>(kArraySpecKind);
    *copy = spec;
    copy->next = nullptr;
    if (spec.bounds) {
        auto* b = area.make<BoundsArray>(kBoundsArrayKind);
        *b = *spec.bounds;
        b->next = nullptr;
        copy->bounds = b;
    }
    return copy;
}

}  // namespace rzq::decl
