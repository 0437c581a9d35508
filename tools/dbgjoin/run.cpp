#include "tools/dbgjoin/run.h"

#include <new>

#include "tools/dbgjoin/link_command.h"

namespace rzq::dbgjoin {

int run(const Context &cx, const std::vector<std::string> &args)
{
    if (args.empty())
        return 1;
    try {
        LinkCommand cmd = read_link_command(cx, args);
        (void)cmd;
        return 0;
    } catch (const Failure &) {
        return 1;
    } catch (const std::bad_alloc &) {
        cx.error("Not enough memory.");
        return 1;
    }
}

}  // namespace rzq::dbgjoin
