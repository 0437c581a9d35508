// Ordering: every source gets a module level (a source defining a module
// lies one level above each source of another file that uses it), and the
// sources are written from the highest level down.
#include <algorithm>
#include <cstdio>

#include "tools/deporder/deporder.h"

namespace rzq::deporder {

namespace {

class Walk {
public:
    Walk(std::vector<Source>& sources, bool pass_unknown) : s_(sources), pass_unknown_(pass_unknown)
    {
        for (const Source& src : s_) units_ += src.units.size();
    }

    void first_pass()
    {
        for (std::size_t i = 0; i < s_.size(); ++i)
            for (std::size_t k = 0; k < s_[i].units.size(); ++k) {
                set_current(i, k);
                assign(0, i, 0);
            }
    }
    void second_pass()
    {
        for (std::size_t i = 0; i < s_.size(); ++i) {
            if (s_[i].level == 0)
                continue;
            for (std::size_t k = 0; k < s_[i].units.size(); ++k) {
                if (s_[i].units[k].level != 0)
                    continue;
                set_current(i, k);
                assign(0, i, 1);
            }
        }
    }
    std::uint32_t maximum() const { return max_; }

private:
    void set_current(long source, long unit)
    {
        cs_ = source;
        cu_ = unit;
    }
    Unit& unit(long source, long u) { return s_[source].units[u]; }

    // Gives the current unit level l (mode 1: its source's level) and
    // follows its USE names; 2 when a USE name stopped the walk.
    int assign(std::uint32_t l, std::size_t source, int mode)
    {
        if (mode == 1)
            l = s_[source].level;
        Unit& u = unit(cs_, cu_);
        if (u.visited && u.level >= l)
            return 0;
        u.level = l;
        if (mode == 0 && s_[source].level < l)
            s_[source].level = l;
        max_ = std::max(max_, l);
        u.visited = true;
        for (std::size_t k = 0; k < unit(cs_, cu_).uses.size(); ++k) {
            std::string name = unit(cs_, cu_).uses[k];
            if (!name.empty() && find_used_module(name, l, source) == 2)
                return 2;
        }
        return 0;
    }

    // 0 when the module was followed, 2 when it closes a cycle or no source
    // defines it.
    int find_used_module(const std::string& name, std::uint32_t l, std::size_t user_source)
    {
        long a = cs_, b = cu_;
        for (std::size_t steps = 0; a >= 0 && steps <= units_; ++steps) {
            const Unit& on = unit(a, b);
            if (on.kind == kModuleUnit && on.name == name)
                return 2;
            long next_a = on.chain_source, next_b = on.chain_unit;
            a = next_a;
            b = next_b;
        }
        for (std::size_t f = 0; f < s_.size(); ++f) {
            for (std::size_t k = 0; k < s_[f].units.size(); ++k) {
                Unit& m = s_[f].units[k];
                if (m.kind != kModuleUnit || m.name != name)
                    continue;
                m.chain_source = cs_;
                m.chain_unit = cu_;
                long saved_a = cs_, saved_b = cu_;
                set_current(static_cast<long>(f), static_cast<long>(k));
                assign(f != user_source ? l + 1 : l, f, 0);
                set_current(saved_a, saved_b);
                return 0;
            }
        }
        return pass_unknown_ ? 0 : 2;
    }

    std::vector<Source>& s_;
    bool pass_unknown_;
    std::size_t units_ = 0;
    long cs_ = -1, cu_ = -1;
    std::uint32_t max_ = 0;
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
