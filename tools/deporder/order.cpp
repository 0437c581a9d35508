// Ordering: every source gets a module level (a source defining a module
// lies one level above each source of another file that uses it), and the
// sources are written from the highest level down.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/deporder/deporder.h"

namespace rzq::deporder {

namespace {

// The walk runs over all units of all sources by one index. Each USE name is
// resolved once to the first module defining it. A module the walk reaches
// remembers the unit through which it was reached; the modules on that chain
// from the current unit stop a USE of their names (a cycle), and the walk
// keeps a count per module name of the modules on it instead of following it.
class Walk {
public:
    Walk(std::vector<Source>& sources, bool pass_unknown) : s_(sources), pass_unknown_(pass_unknown)
    {
        std::unordered_map<std::string_view, std::uint32_t> names;
        for (std::size_t i = 0; i < s_.size(); ++i) {
            first_.push_back(source_.size());
            for (const Unit& u : s_[i].units) {
                source_.push_back(i);
                level_.push_back(u.level);
                name_.push_back(kNone);
                if (u.kind != kModuleUnit)
                    continue;
                auto [at, added] = names.try_emplace(u.name, static_cast<std::uint32_t>(definer_.size()));
                if (added) {
                    definer_.push_back(static_cast<std::uint32_t>(source_.size() - 1));
                    definers_.push_back(0);
                }
                name_.back() = at->second;
                ++definers_[at->second];
            }
        }
        std::size_t n = source_.size();
        visited_.assign(n, 0);
        clean_.assign(n, 0);
        chain_.assign(n, kNone);
        pending_.assign(n, 0);
        on_chain_.assign(definer_.size(), 0);
        use_first_.reserve(n + 1);
        for (const Source& src : s_)
            for (const Unit& u : src.units) {
                use_first_.push_back(target_.size());
                for (const std::string& name : u.uses) {
                    if (name.empty())
                        continue;
                    auto at = names.find(name);
                    target_.push_back(at == names.end() ? kNone : definer_[at->second]);
                }
            }
        use_first_.push_back(target_.size());
        find_clean();
    }

    void first_pass()
    {
        for (std::size_t u = 0; u < source_.size(); ++u) {
            if (clean_[u] || visited_[u])
                continue;
            if (name_[u] != kNone)
                ++on_chain_[name_[u]];
            assign(0, u, 0, true);
            if (name_[u] != kNone)
                --on_chain_[name_[u]];
        }
        settle_clean();
        store();
    }
    void second_pass()
    {
        lift(true);
        // A source raised after its units were walked leaves them below it,
        // and what they use below it too: lift them until every source out
        // of a cycle of sources lies below the sources it uses.
        find_cyclic_sources();
        for (std::size_t pass = 0; pass <= s_.size() && !settled() && lift(false); ++pass) {
        }
        store();
    }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // Gives the units of a raised source that lie below it (only_unreached:
    // those still at level 0) its level and follows their USE names; true
    // when a unit was lifted.
    bool lift(bool only_unreached)
    {
        bool lifted = false;
        std::vector<std::uint32_t> seeded;
        for (std::size_t i = 0; i < s_.size(); ++i) {
            if (level_of(i) == 0)
                continue;
            for (std::size_t u = first_[i]; u < first_[i] + s_[i].units.size(); ++u) {
                if (only_unreached ? level_[u] != 0 : level_[u] >= level_of(i))
                    continue;
                lifted = true;
                // The chain of an earlier walk still leads from u; no module
                // on it can stop a walk from a clean unit.
                seeded.clear();
                std::uint32_t a = static_cast<std::uint32_t>(u);
                for (std::size_t steps = 0; a != kNone && steps <= source_.size(); ++steps) {
                    if (name_[a] != kNone) {
                        ++on_chain_[name_[a]];
                        seeded.push_back(name_[a]);
                    }
                    a = clean_[u] ? kNone : chain_[a];
                }
                assign(0, u, 1, false);
                for (std::uint32_t name : seeded) --on_chain_[name];
            }
        }
        return lifted;
    }

    std::uint32_t& level_of(std::size_t source) { return s_[source].level; }

    // Gives unit u level l (mode 1: its source's level) and follows its USE
    // names; 2 when a USE name stopped the walk. With defer, a clean module
    // reached is only noted with its level, for settle_clean.
    int assign(std::uint32_t l, std::size_t u, int mode, bool defer)
    {
        std::size_t source = source_[u];
        if (mode == 1)
            l = level_of(source);
        if (visited_[u] && level_[u] >= l)
            return 0;
        level_[u] = l;
        if (mode == 0 && level_of(source) < l)
            level_of(source) = l;
        visited_[u] = 1;
        for (std::size_t k = use_first_[u]; k < use_first_[u + 1]; ++k) {
            std::uint32_t t = target_[k];
            if (t == kNone) {
                if (!pass_unknown_)
                    return 2;
                continue;
            }
            if (on_chain_[name_[t]] != 0)
                return 2;
            std::uint32_t next = source_[t] != source ? l + 1 : l;
            if (defer && clean_[t]) {
                pending_[t] = std::max(pending_[t], next);
                continue;
            }
            chain_[t] = static_cast<std::uint32_t>(u);
            ++on_chain_[name_[t]];
            assign(next, t, 0, defer);
            --on_chain_[name_[t]];
        }
        return 0;
    }

    // The USE targets the walk follows from unit u whatever its chain holds:
    // those before the first module no source defines (all of them with
    // pass_unknown).
    template <class F>
    void for_each_target(std::size_t u, F f) const
    {
        for (std::size_t k = use_first_[u]; k < use_first_[u + 1]; ++k) {
            if (target_[k] == kNone) {
                if (!pass_unknown_)
                    return;
                continue;
            }
            f(target_[k]);
        }
    }

    // A unit is clean when no cycle and no USE of a module name that more
    // than one unit defines lies in reach of it: no chain can stop a walk
    // from it, and its level is the longest way to it. clean_order_ holds
    // the clean units, each after every unit it uses.
    void find_clean()
    {
        std::size_t n = source_.size();
        std::vector<std::uint32_t> left(n, 0), user_first(n + 1, 0), users;
        std::vector<char> open(n, 0);
        for (std::size_t u = 0; u < n; ++u)
            for_each_target(u, [&](std::uint32_t t) {
                ++left[u];
                ++user_first[t + 1];
                if (definers_[name_[t]] > 1)
                    open[u] = 1;
            });
        for (std::size_t u = 0; u < n; ++u) user_first[u + 1] += user_first[u];
        users.resize(user_first[n]);
        std::vector<std::uint32_t> fill(user_first.begin(), user_first.end() - 1);
        for (std::size_t u = 0; u < n; ++u)
            for_each_target(u, [&](std::uint32_t t) { users[fill[t]++] = static_cast<std::uint32_t>(u); });
        for (std::size_t u = 0; u < n; ++u)
            if (left[u] == 0 && !open[u])
                clean_order_.push_back(static_cast<std::uint32_t>(u));
        for (std::size_t k = 0; k < clean_order_.size(); ++k) {
            std::uint32_t t = clean_order_[k];
            clean_[t] = 1;
            for (std::uint32_t i = user_first[t]; i < user_first[t + 1]; ++i)
                if (--left[users[i]] == 0 && !open[users[i]])
                    clean_order_.push_back(users[i]);
        }
    }

    // The first pass's levels of the clean units: the highest level any walk
    // would have given them, from the users first.
    void settle_clean()
    {
        for (std::size_t k = clean_order_.size(); k-- > 0;) {
            std::uint32_t u = clean_order_[k];
            std::uint32_t l = pending_[u];
            level_[u] = l;
            visited_[u] = 1;
            std::size_t source = source_[u];
            if (level_of(source) < l)
                level_of(source) = l;
            for_each_target(u, [&](std::uint32_t t) {
                std::uint32_t next = source_[t] != source ? l + 1 : l;
                pending_[t] = std::max(pending_[t], next);
            });
        }
    }

    // The edges between sources that the walk follows, and the sources on
    // a cycle of them (whose order no level can settle).
    void find_cyclic_sources()
    {
        std::size_t n = s_.size();
        std::vector<std::vector<std::uint32_t>> out(n);
        for (std::size_t u = 0; u < source_.size(); ++u)
            for_each_target(u, [&](std::uint32_t t) {
                if (source_[t] != source_[u]) {
                    out[source_[u]].push_back(static_cast<std::uint32_t>(source_[t]));
                    edges_.push_back({static_cast<std::uint32_t>(source_[u]),
                                      static_cast<std::uint32_t>(source_[t])});
                }
            });
        // Strongly connected components (Tarjan's, without recursion).
        std::vector<std::uint32_t> index(n, kNone), low(n, 0), stack;
        std::vector<char> on_stack(n, 0);
        std::vector<std::pair<std::uint32_t, std::size_t>> frames;
        std::uint32_t next = 0;
        cyclic_.assign(n, 0);
        for (std::uint32_t root = 0; root < n; ++root) {
            if (index[root] != kNone)
                continue;
            frames.push_back({root, 0});
            while (!frames.empty()) {
                auto& [v, k] = frames.back();
                if (k == 0) {
                    index[v] = low[v] = next++;
                    stack.push_back(v);
                    on_stack[v] = 1;
                }
                if (k < out[v].size()) {
                    std::uint32_t w = out[v][k++];
                    if (index[w] == kNone)
                        frames.push_back({w, 0});
                    else if (on_stack[w])
                        low[v] = std::min(low[v], index[w]);
                    continue;
                }
                std::uint32_t done = v;
                frames.pop_back();
                if (!frames.empty())
                    low[frames.back().first] = std::min(low[frames.back().first], low[done]);
                if (low[done] != index[done])
                    continue;
                std::size_t from = stack.size();
                do {
                    --from;
                    on_stack[stack[from]] = 0;
                } while (stack[from] != done);
                if (stack.size() - from > 1)
                    for (std::size_t i = from; i < stack.size(); ++i) cyclic_[stack[i]] = 1;
                stack.resize(from);
            }
        }
    }

    // True when every source out of a cycle lies below the sources it uses.
    bool settled()
    {
        for (auto [user, used] : edges_)
            if (!cyclic_[user] && level_of(used) <= level_of(user))
                return false;
        return true;
    }

    // Unit levels back into the sources' units.
    void store()
    {
        for (std::size_t i = 0; i < s_.size(); ++i)
            for (std::size_t k = 0; k < s_[i].units.size(); ++k) s_[i].units[k].level = level_[first_[i] + k];
    }

    std::vector<Source>& s_;
    bool pass_unknown_;
    std::vector<std::size_t> first_;        // per source: its first unit
    std::vector<std::size_t> source_;       // per unit: its source
    std::vector<std::uint32_t> level_, name_, chain_, pending_;
    std::vector<char> visited_, clean_;
    std::vector<std::uint32_t> definer_;    // per module name: its first module
    std::vector<std::uint32_t> definers_;   // per module name: how many modules have it
    std::vector<std::uint32_t> on_chain_;   // per module name: modules of the chain with it
    std::vector<std::size_t> use_first_;    // per unit: its first entry in target_
    std::vector<std::uint32_t> target_;     // per USE name: the module it names, or kNone
    std::vector<std::uint32_t> clean_order_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;   // user source, used source
    std::vector<char> cyclic_;              // per source: on a cycle of sources
};

void append_trace(const std::vector<Source>& sources, std::string& trace)
{
    char line[64];
    for (const Source& s : sources) {
        std::snprintf(line, sizeof line, " , module_level = %u\n", s.level);
        trace += "file name = " + s.name + line;
        for (const Unit& u : s.units) {
            std::snprintf(line, sizeof line, " , prco kind = %d , module_level = %u\n", u.kind,
                          u.level);
            trace += " | proc name = " + u.name + line;
        }
    }
}

std::string shown_name(const std::string& name)
{
    return name.find(' ') != std::string::npos ? "\"" + name + "\"" : name;
}

}  // namespace

std::vector<std::size_t> module_order(std::vector<Source>& sources, std::string* trace,
                                      bool pass_unknown)
{
    Walk walk(sources, pass_unknown);
    walk.first_pass();
    if (trace) {
        *trace += "== first searching ==\n";
        append_trace(sources, *trace);
    }
    walk.second_pass();
    if (trace) {
        *trace += "== second searching ==\n";
        append_trace(sources, *trace);
    }
    std::vector<std::size_t> order(sources.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sources[a].level > sources[b].level;
    });
    return order;
}

std::string order_output(const std::vector<Source>& sources, const std::vector<std::size_t>& order,
                         OutputForm form)
{
    std::string out;
    switch (form) {
        case OutputForm::kLines:
            for (std::size_t i : order) out += shown_name(sources[i].name) + "\n";
            break;
        case OutputForm::kOneLine:
            for (std::size_t i : order) out += shown_name(sources[i].name) + " ";
            out += "\n";
            break;
        case OutputForm::kMake:
            out = "FOBJECT = ";
            for (std::size_t i : order) out += sources[i].object + " ";
            out += "\n";
            for (std::size_t i : order) out += sources[i].object + ": " + sources[i].name + "\n";
            break;
    }
    return out;
}

}  // namespace rzq::deporder
