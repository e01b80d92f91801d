// A doubly linked list of item pointers. The list and its nodes are pointer
// blocks of the memory manager.
#pragma once

#include <cstdint>

struct ListNode {
    ListNode* next;
    ListNode* previous;
    void* item;
    int32_t reserved;  // always 0
};

struct LinkedList {
    ListNode* head;
    ListNode* tail;
    int32_t count;
};

// A new empty list, or null.
LinkedList* List_New();

// Head, tail and count to zero (the nodes are not disposed).
void List_Init(LinkedList* list);

// The new node, or null when memory is short.
ListNode* List_Append(LinkedList* list, void* item);
ListNode* List_Prepend(LinkedList* list, void* item);

// The n-th node from the head (0-based), or null when n is outside the list.
ListNode* List_GetNth(const LinkedList* list, int32_t n);
