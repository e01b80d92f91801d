// The type records of every open file, grouped by type: a look-up goes
// straight to its type's records instead of walking every file's types.
#include <algorithm>
#include <vector>

#include "toolbox/ResourcesInternal.h"
#include "platform/Forbidden.h"

namespace {

struct TypeGroup {
    ResType type;
    uint32_t first;  // place of its first record in lists
    uint32_t count;
    uint32_t resourceCount;
};

struct ResourceIndex {
    bool made = false;
    std::vector<TypeGroup> groups;          // sorted by type
    std::vector<const ResTypeList*> lists;  // grouped by type, in look-up order
    // A load asks for one type thousands of times in a row: the group of the
    // last type found is tried first.
    size_t lastFound = 0;
};

ResourceIndex gIndex;

void MakeIndex()
{
    gIndex.lists.clear();
    gIndex.groups.clear();
    if (OpenResFiles != nullptr) {
        for (ListNode* node = OpenResFiles->head; node != nullptr; node = node->next) {
            const auto* file = static_cast<const ResFile*>(node->item);
            for (uint32_t t = 0; t < file->typeCount; ++t) gIndex.lists.push_back(&file->types[t]);
        }
    }
    // Stable: within a type the records keep the order of the walk above.
    std::stable_sort(gIndex.lists.begin(), gIndex.lists.end(),
                     [](const ResTypeList* a, const ResTypeList* b) { return a->type < b->type; });
    for (uint32_t i = 0; i < gIndex.lists.size(); ++i) {
        const ResTypeList* list = gIndex.lists[i];
        if (gIndex.groups.empty() || gIndex.groups.back().type != list->type) {
            gIndex.groups.push_back({list->type, i, 0, 0});
        }
        ++gIndex.groups.back().count;
        gIndex.groups.back().resourceCount += list->count;
    }
    gIndex.lastFound = 0;
    gIndex.made = true;
}

ResTypeLists ListsOf(const TypeGroup& group)
{
    return {gIndex.lists.data() + group.first, group.count, group.resourceCount};
}

}  // namespace

ResTypeLists FindResTypeLists(ResType type)
{
    if (!gIndex.made) MakeIndex();
    if (gIndex.lastFound < gIndex.groups.size() && gIndex.groups[gIndex.lastFound].type == type) {
        return ListsOf(gIndex.groups[gIndex.lastFound]);
    }
    const auto at = std::lower_bound(gIndex.groups.begin(), gIndex.groups.end(), type,
                                     [](const TypeGroup& group, ResType wanted) { return group.type < wanted; });
    if (at == gIndex.groups.end() || at->type != type) return {nullptr, 0, 0};
    gIndex.lastFound = static_cast<size_t>(at - gIndex.groups.begin());
    return ListsOf(*at);
}

void ForgetResourceIndex()
{
    gIndex.made = false;
    gIndex.lists.clear();
    gIndex.groups.clear();
}
