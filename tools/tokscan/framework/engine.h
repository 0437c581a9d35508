// The transducer engine every phase runs on: the driver (pull protocol,
// output queue, pending records, state stack), the reporter and the error
// recovery. A phase supplies its start routine and its state routines.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

// The severity of the last message reported anywhere in the chain.
int &current_severity();

// State-routine return codes.
enum Code : int {
    kOutputReady = 1,     // output may be ready, input not consumed
    kContinue = 2,        // run the top state
    kConsumedOutput = 3,  // input consumed, then output check
    kConsumedContinue = 4,// input consumed, then run the top state
    kRecovered = 5,       // reported and recovered
};

struct SyncState {
    int state;
    std::initializer_list<std::int32_t> resume_kinds;
};

struct EngineConfig {
    char component;
    std::span<const std::string_view> symbols;   // [0] unused; 1..M in byte order
    std::span<const std::uint8_t> frame_sizes;   // per state, the state word included
    int bottom_state;
    const Interface *input;
    const Interface *output;
    int queue_limit;
    int pending_limit;    // 0: no pending-record stack
    int stack_limit;
    std::span<const SyncState> sync_states;
};

class Engine {
public:
    explicit Engine(const EngineConfig &config);
    virtual ~Engine() = default;
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The driver: the next output record.
    const TokenRecord *next();
    // Marks the phase for a restart at its next pull.
    void reset() { first_call_ = true; }
    void set_lower(int selector, PullFn pull);
    void select_lower(int selector) { selector_ = selector; }

    const EngineConfig &config() const { return config_; }
    int phase_severity() const { return phase_severity_; }

    // Reports id with arguments (typed by the message's parameter list).
    void report(std::string_view id, std::initializer_list<Word> args = {});
    void recover();

protected:
    virtual int start() = 0;
    virtual int run(int state) = 0;

    // ---- for state routines ----
    const TokenRecord *in() const { return in_; }
    std::int32_t kind() const { return in_ ? in_->kind : 0; }
    // Whether the current input's kind is in a set indexed by kind.
    template <std::size_t N>
    bool kind_in(const KindSetOf<N> &set) const
    {
        std::int32_t k = kind();
        return k > 0 && static_cast<std::size_t>(k) < N && set[static_cast<std::size_t>(k)];
    }
    void pull();
    int top_state() const { return static_cast<int>(stack_[top_]); }
    Word attr(int i) const;
    void set_attr(int i, Word value);
    // Slot n of the top frame, 1 being the word right under the symbol.
    Word slot(int n) const;
    void set_slot(int n, Word value);
    // Pushes a symbol with up to three slots given in slot order.
    void push_slots(int state, Word s1 = 0, Word s2 = 0, Word s3 = 0);
    // Slot n of the frame under the top one, where attribute chains point.
    void set_slot_below(int n, Word value);
    void pop();
    void push(int state, std::initializer_list<Word> attrs = {});
    // Changes the top state, keeping its frame (twins have equal frames).
    void become(int state) { stack_[top_] = static_cast<Word>(state); }
    void replace(int state, std::initializer_list<Word> attrs = {}) { pop(); push(state, attrs); }
    void emit(std::int32_t kind, Word w1, Word w2, Word w3);
    void emit_copy(std::int32_t kind) { emit(kind, in_->w1, in_->w2, in_->w3); }
    // The kind of the record emitted last, and how many were emitted.
    std::int32_t last_emitted() const { return last_emitted_; }
    std::uint64_t emitted() const { return emitted_; }
    void reserve_pending();
    void decide_pending(std::int32_t kind, Word w2, Word w3);
    void decide_pending(std::int32_t kind, Word w1, Word w2, Word w3);
    // The return code after an alternative: output written or not, consumed or not.
    int done(bool consumed) const;
    // After a report: recovers (true) when the phase severity is FATAL or above.
    bool recovered_after_report();
    // Reports id (no arguments), recovers, gives code 5.
    int fail(std::string_view id);
    // Start-routine end: 4, or 5 after recovery.
    int started();
    // The severity guard of a nonterminal's result: after a FATAL or worse
    // message in the phase, recovery and 5 (symbols from terminal on are
    // not guarded).
    int guarded(int state, int code, int first_terminal);

private:
    enum class Step { kDispatch, kStart, kCheck, kRun };
    Step act(int code);
    bool is_sync(int state, std::int32_t input_kind, bool *resume) const;

    EngineConfig config_;
    bool first_call_ = true;
    int selector_ = 0;
    std::array<PullFn, 2> lowers_{};
    PullFn lower_ = nullptr;
    const TokenRecord *in_ = nullptr;
    std::vector<TokenRecord> queue_;
    std::size_t read_ = 0, write_ = 0;
    bool queue_overflow_ = false;
    std::vector<std::size_t> pending_;
    bool pending_overflow_ = false;
    std::vector<Word> stack_;
    std::size_t top_ = 0;
    bool stack_overflow_ = false;
    int phase_severity_ = kZero;
    bool wrote_ = false;
    std::int32_t last_emitted_ = 0;
    std::uint64_t emitted_ = 0;
};

}  // namespace rzq::tokscan
