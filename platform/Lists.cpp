/*
 * Keeps head, tail and count in step, so items go in at either end without a walk, while lookup by
 * number steps along from the head. Insertions set only the links they need and rely on
 * NewPtrClear for a null in the other, which marks the end of the chain.
 */
#include "platform/Lists.h"

#include "platform/MMMemoryManager.h"
#include "platform/Forbidden.h"

LinkedList* List_New() { return reinterpret_cast<LinkedList*>(NewPtrClear(sizeof(LinkedList))); }

void List_Init(LinkedList* list)
{
    list->head = nullptr;
    list->tail = nullptr;
    list->count = 0;
}

ListNode* List_Append(LinkedList* list, void* item)
{
    // Taken before any link changes, so a failed allocation leaves the list as it was.
    auto* node = reinterpret_cast<ListNode*>(NewPtrClear(sizeof(ListNode)));
    if (node == nullptr) return nullptr;
    node->item = item;
    node->previous = list->tail;
    if (list->tail != nullptr)
        list->tail->next = node;
    else
        list->head = node;
    list->tail = node;
    ++list->count;
    return node;
}

ListNode* List_Prepend(LinkedList* list, void* item)
{
    auto* node = reinterpret_cast<ListNode*>(NewPtrClear(sizeof(ListNode)));
    if (node == nullptr) return nullptr;
    node->item = item;
    node->next = list->head;
    if (list->head != nullptr)
        list->head->previous = node;
    else
        list->tail = node;
    list->head = node;
    ++list->count;
    return node;
}

ListNode* List_GetNth(const LinkedList* list, int32_t n)
{
    if (n < 0 || n >= list->count) return nullptr;
    ListNode* node = list->head;
    while (n-- > 0 && node != nullptr) node = node->next;
    return node;
}
