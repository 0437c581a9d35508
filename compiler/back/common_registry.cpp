#include "back/common_registry.h"

#include <cstring>

#include "il/memory_pool.h"

namespace rzq::back {

CommonRegistry& common_registry() {
    static CommonRegistry registry;
    return registry;
}

void clear_common_registry() { common_registry() = CommonRegistry{}; }

namespace {

bool same_name(const CommonRegistryNode& n, const char* name, int length) {
    if (!n.name || !name) return !n.name && !name;
    return n.name_length == length && std::memcmp(n.name, name, static_cast<std::size_t>(length)) == 0;
}

}  // namespace

CommonRegistryNode* find_or_add_common(CommonRegistryNode*& list, const char* name, int name_length,
                                       bool dll_import, bool* created) {
    for (CommonRegistryNode* n = list; n; n = n->next) {
        if (same_name(*n, name, name_length) && ((n->flags & registry_flag::kImported) != 0) == dll_import) {
            if (created) *created = false;
            return n;
        }
    }
    // The registry outlives every unit: the common pool is kept for the file.
    auto* n = static_cast<CommonRegistryNode*>(il::alloc_common(sizeof(CommonRegistryNode)));
    *n = CommonRegistryNode{};
    if (name) {
        char* copy = static_cast<char*>(il::alloc_common(static_cast<std::size_t>(name_length) + 1));
        std::memcpy(copy, name, static_cast<std::size_t>(name_length));
        copy[name_length] = '\0';
        n->name = copy;
        n->name_length = name_length;
    }
    if (dll_import) n->flags |= registry_flag::kImported;
    n->next = list;
    list = n;
    if (created) *created = true;
    return n;
}

}  // namespace rzq::back
