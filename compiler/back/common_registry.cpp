#include "back/common_registry.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "il/memory_pool.h"

namespace rzq::back {

CommonRegistry& common_registry() {
    static CommonRegistry registry;
    return registry;
}

namespace {

// A list's nodes by name and import property, kept while the list's head
// is the one this file put there last.
struct ListIndex {
    CommonRegistryNode* head = nullptr;
    std::unordered_map<std::string, CommonRegistryNode*> nodes;
};

std::unordered_map<const void*, ListIndex>& list_indexes() {
    static std::unordered_map<const void*, ListIndex> indexes;
    return indexes;
}

std::string key_of(const char* name, int length, bool dll_import) {
    std::string key(1, dll_import ? 'i' : 'p');
    if (name) key.append(1, 'n').append(name, static_cast<std::size_t>(length));
    return key;
}

}  // namespace

void clear_common_registry() {
    common_registry() = CommonRegistry{};
    list_indexes().clear();
}

namespace {

bool same_name(const CommonRegistryNode& n, const char* name, int length) {
    if (!n.name || !name) return !n.name && !name;
    return n.name_length == length && std::memcmp(n.name, name, static_cast<std::size_t>(length)) == 0;
}

}  // namespace

CommonRegistryNode* find_or_add_common(CommonRegistryNode*& list, const char* name, int name_length,
                                       bool dll_import, bool* created) {
    ListIndex& index = list_indexes()[&list];
    if (index.head != list) {
        // Made again from the list: the first node of each name counts.
        index.nodes.clear();
        for (CommonRegistryNode* n = list; n; n = n->next)
            index.nodes.emplace(key_of(n->name, n->name_length, (n->flags & registry_flag::kImported) != 0), n);
        index.head = list;
    }
    const std::string key = key_of(name, name_length, dll_import);
    if (auto at = index.nodes.find(key); at != index.nodes.end()) {
        CommonRegistryNode* n = at->second;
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
    index.nodes[key] = n;
    index.head = n;
    if (created) *created = true;
    return n;
}

}  // namespace rzq::back
