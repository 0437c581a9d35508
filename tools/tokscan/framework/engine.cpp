#include "tools/tokscan/framework/engine.h"

#include <algorithm>

#include "tools/tokscan/framework/messages.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {
// Room beyond each limit for the records and words a step writes between checks.
constexpr std::size_t kRoom = 32;
int g_current_severity = kZero;
}  // namespace

int &current_severity() { return g_current_severity; }

Engine::Engine(const EngineConfig &config)
    : config_(config),
      queue_(static_cast<std::size_t>(config.queue_limit) + kRoom),
      stack_(static_cast<std::size_t>(config.stack_limit) + kRoom)
{
    pending_.reserve(static_cast<std::size_t>(config.pending_limit) + kRoom);
}

void Engine::set_lower(int selector, PullFn pull) { lowers_[static_cast<std::size_t>(selector & 1)] = pull; }

void Engine::pull() { in_ = lower_ ? lower_() : nullptr; }

Word Engine::attr(int i) const
{
    std::size_t f = config_.frame_sizes[static_cast<std::size_t>(top_state())];
    return stack_[top_ + 1 - f + static_cast<std::size_t>(i)];
}

void Engine::set_attr(int i, Word value)
{
    std::size_t f = config_.frame_sizes[static_cast<std::size_t>(top_state())];
    stack_[top_ + 1 - f + static_cast<std::size_t>(i)] = value;
}

Word Engine::slot(int n) const
{
    return attr(config_.frame_sizes[static_cast<std::size_t>(top_state())] - 1 - n);
}

void Engine::set_slot(int n, Word value)
{
    set_attr(config_.frame_sizes[static_cast<std::size_t>(top_state())] - 1 - n, value);
}

void Engine::push_slots(int state, Word s1, Word s2, Word s3)
{
    switch (config_.frame_sizes[static_cast<std::size_t>(state)]) {
    case 1: push(state); break;
    case 2: push(state, {s1}); break;
    case 3: push(state, {s2, s1}); break;
    default: push(state, {s3, s2, s1}); break;
    }
}

void Engine::set_slot_below(int n, Word value)
{
    std::size_t f = config_.frame_sizes[static_cast<std::size_t>(top_state())];
    if (top_ < f || n < 1)
        return;
    std::size_t below = top_ - f;
    std::size_t g = config_.frame_sizes[static_cast<std::size_t>(std::min<Word>(stack_[below], config_.symbols.size() - 1))];
    if (static_cast<std::size_t>(n) < g)
        stack_[below - static_cast<std::size_t>(n)] = value;
}

void Engine::pop()
{
    std::size_t f = config_.frame_sizes[static_cast<std::size_t>(std::min<Word>(stack_[top_], config_.symbols.size() - 1))];
    top_ = top_ >= f ? top_ - f : 0;
}

void Engine::push(int state, std::initializer_list<Word> attrs)
{
    if (top_ + attrs.size() + 1 >= stack_.size()) {
        stack_overflow_ = true;
        return;
    }
    for (Word a : attrs)
        stack_[++top_] = a;
    stack_[++top_] = static_cast<Word>(state);
}

void Engine::emit(std::int32_t kind, Word w1, Word w2, Word w3)
{
    wrote_ = true;
    last_emitted_ = kind;
    ++emitted_;
    if (write_ + 3 >= queue_.size()) {   // the last slots stay for recovery
        queue_overflow_ = true;
        return;
    }
    queue_[write_] = TokenRecord{kind, w1, w2, w3};
    queue_[++write_].kind = kFreeSlotKind;
}

void Engine::reserve_pending()
{
    if (pending_.size() + 1 >= pending_.capacity()) {
        pending_overflow_ = true;
        return;
    }
    std::size_t at = write_;
    emit(kPendingKind, 0, 0, 0);
    if (at < write_)
        pending_.push_back(at);
}

void Engine::decide_pending(std::int32_t kind, Word w2, Word w3)
{
    if (pending_.empty())
        return;
    decide_pending(kind, queue_[pending_.back()].w1, w2, w3);
}

void Engine::decide_pending(std::int32_t kind, Word w1, Word w2, Word w3)
{
    if (pending_.empty())
        return;
    TokenRecord &r = queue_[pending_.back()];
    pending_.pop_back();
    r.kind = kind;
    r.w1 = w1;
    r.w2 = w2;
    r.w3 = w3;
    wrote_ = true;
}

int Engine::done(bool consumed) const
{
    if (consumed)
        return wrote_ ? kConsumedOutput : kConsumedContinue;
    return wrote_ ? kOutputReady : kContinue;
}

bool Engine::recovered_after_report()
{
    if (phase_severity_ < kFatal)
        return false;
    recover();
    return true;
}

int Engine::fail(std::string_view id)
{
    report(id);
    recover();
    return kRecovered;
}

int Engine::guarded(int state, int code, int first_terminal)
{
    if (code != kRecovered && state < first_terminal && phase_severity_ >= kFatal) {
        recover();
        return kRecovered;
    }
    return code;
}

int Engine::started()
{
    if (phase_severity_ >= kFatal) {
        recover();
        return kRecovered;
    }
    return kConsumedContinue;
}

void Engine::report(std::string_view id, std::initializer_list<Word> args)
{
    int &severity = current_severity();
    severity = kZero;
    if (!in_)
        pull();
    if (in_ && in_->kind == config_.input->error_terminal) {
        severity = static_cast<int>(std::min<Word>(in_->w2, kAbort));
    } else if (process_message(config_.component, id) != 0) {
        severity = kAbort;
    } else {
        const CurrentMessage &m = current_message();
        severity = m.severity;
        switch (m.source_kind) {
        case 2:
        case 4:
            if (in_) {
                const Interface &input = *config_.input;
                if (in_->kind > 0 && in_->kind <= input.count()) {
                    const KindDescriptor &d = input.descriptors[static_cast<std::size_t>(in_->kind)];
                    const Word words[2] = {in_->w2, in_->w3};
                    for (int j = 0; j < d.paren_count; ++j)
                        if (d.paren_types[static_cast<std::size_t>(j)] == kPositionType)
                            store_slot(m.slot_of[0], kPositionType, words[j]);
                }
                store_slot(m.slot_of[1], kCharPtrType, reinterpret_cast<Word>(input.name(in_->kind).data()));
            }
            break;
        case 3:
            store_slot(0, kPositionType, current_position());
            store_slot(1, kCharType, static_cast<Word>(top_state()) & 0xFF);
            break;
        case 6: store_slot(0, kPositionType, current_position()); break;
        default: store_arguments(args.begin(), args.end()); break;
        }
        print_message(m.severity, m.count);
    }
    phase_severity_ = std::max(phase_severity_, severity);
}

bool Engine::is_sync(int state, std::int32_t input_kind, bool *resume) const
{
    if (state == config_.bottom_state) {
        *resume = input_kind == config_.input->end_marker;
        return true;
    }
    for (const SyncState &s : config_.sync_states)
        if (s.state == state) {
            *resume = std::find(s.resume_kinds.begin(), s.resume_kinds.end(), input_kind) != s.resume_kinds.end();
            return true;
        }
    return false;
}

void Engine::recover()
{
    int severity = current_severity();
    if (severity > kWarning) {
        TokenRecord err{config_.output->error_terminal, 0, static_cast<Word>(severity), current_position()};
        if (write_ + 1 >= queue_.size())
            write_ = queue_.size() - 2;
        queue_[write_] = err;
        queue_[++write_].kind = kFreeSlotKind;
        wrote_ = true;
        while (!pending_.empty()) {
            queue_[pending_.back()] = err;
            pending_.pop_back();
        }
        if (severity != kAbort) {
            const Interface &input = *config_.input;
            for (;;) {
                int s = top_state();
                bool resume = false;
                if (is_sync(s, in_ ? in_->kind : 0, &resume) && in_) {
                    bool stop = false;
                    for (;;) {
                        if (in_->kind == input.end_marker) {
                            stop = s == config_.bottom_state;
                            break;
                        }
                        if (in_->kind == input.error_terminal && in_->w2 == kAbort) {
                            stop = true;
                            break;
                        }
                        is_sync(s, in_->kind, &resume);
                        if (resume) {
                            stop = true;
                            break;
                        }
                        pull();
                        if (!in_) {
                            stop = true;
                            break;
                        }
                    }
                    if (stop)
                        break;
                }
                if (top_ == 0)
                    break;   // the bottom state stays
                pop();
            }
        }
    }
    phase_severity_ = kZero;
}

Engine::Step Engine::act(int code)
{
    switch (code) {
    case kOutputReady: return Step::kCheck;
    case kConsumedOutput: pull(); return Step::kCheck;
    case kConsumedContinue: pull(); return Step::kRun;
    case kRecovered: return Step::kDispatch;
    default: return Step::kRun;
    }
}

const TokenRecord *Engine::next()
{
    Step step = Step::kCheck;
    if (first_call_) {
        selector_ = 0;
        read_ = write_ = 0;
        pending_.clear();
        top_ = 0;
        queue_overflow_ = pending_overflow_ = stack_overflow_ = false;
        current_severity() = kZero;
        phase_severity_ = kZero;
        step = Step::kStart;
    }
    for (;;) {
        switch (step) {
        case Step::kDispatch:
            if (current_severity() == kAbort && write_ > 0)
                return &queue_[write_ - 1];
            step = Step::kCheck;
            break;
        case Step::kStart: {
            first_call_ = false;
            queue_[read_].kind = kFreeSlotKind;
            pending_.clear();
            stack_[top_] = static_cast<Word>(config_.bottom_state);
            in_ = nullptr;
            lower_ = lowers_[static_cast<std::size_t>(selector_)];
            wrote_ = false;
            int code = start();
            lower_ = lowers_[static_cast<std::size_t>(selector_)];
            step = act(code);
            break;
        }
        case Step::kCheck: {
            TokenRecord &r = queue_[read_];
            if (r.kind == kDroppedKind) {
                ++read_;
                break;
            }
            if (r.kind == kFreeSlotKind) {
                read_ = write_ = 0;
                queue_[0].kind = kFreeSlotKind;
                step = Step::kRun;
                break;
            }
            if (queue_overflow_ || write_ > static_cast<std::size_t>(config_.queue_limit)) {
                queue_overflow_ = false;
                report("A005");
                recover();
                step = Step::kDispatch;
                break;
            }
            if (r.kind == kPendingKind && config_.pending_limit > 0) {
                if (pending_overflow_ || pending_.size() > static_cast<std::size_t>(config_.pending_limit)) {
                    pending_overflow_ = false;
                    report("A006");
                    recover();
                    step = Step::kDispatch;
                } else {
                    step = Step::kRun;
                }
                break;
            }
            ++read_;
            return &r;
        }
        case Step::kRun: {
            if (stack_overflow_ || top_ > static_cast<std::size_t>(config_.stack_limit)) {
                stack_overflow_ = false;
                report("A004");
                recover();
                step = Step::kDispatch;
                break;
            }
            int s = top_state();
            wrote_ = false;
            int code;
            if (s <= 0 || static_cast<std::size_t>(s) >= config_.symbols.size()) {
                report("A002");
                recover();
                code = kRecovered;
            } else {
                code = run(s);
            }
            step = act(code);
            break;
        }
        }
    }
}

}  // namespace rzq::tokscan
