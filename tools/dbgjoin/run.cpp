#include "tools/dbgjoin/run.h"

#include <new>

#include "tools/dbgjoin/joined.h"
#include "tools/dbgjoin/link_command.h"
#include "tools/dbgjoin/objects.h"

namespace rzq::dbgjoin {

int run(const Context &cx, const std::vector<std::string> &args)
{
    if (args.empty())
        return 1;
    try {
        LinkCommand cmd = read_link_command(cx, args);
        LinkObjects objs = sort_link_items(cx, cmd);
        // Neither an output nor an object: nothing to join.
        if (objs.image.empty())
            return 0;
        match_objects(cx, cmd, objs);
        SideFiles sides = load_side_files(cx, objs.objects, objs.side_files);
        if (sides.entries.empty())
            return 0;
        write_joined_debug_file(cx, objs.image, objs.debug_file, sides);
        return 0;
    } catch (const Failure &) {
        return 1;
    } catch (const std::bad_alloc &) {
        cx.error("Not enough memory.");
        return 1;
    }
}

}  // namespace rzq::dbgjoin
