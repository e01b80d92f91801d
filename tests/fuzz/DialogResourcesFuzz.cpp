// Reads the input as a DLOG, a DITL, a CNTL and a MENU resource; the readers
// must stay within the input whatever its counts and lengths say.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/DialogResources.h"

#include "platform/Forbidden.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto menu = std::make_unique<PopupMenu>();
    DialogTemplate dialog{};
    ReadDialogTemplate(data, size, &dialog);
    const std::vector<ItemTemplate> items = ReadItemList(data, size);
    for (const ItemTemplate& item : items) {
        if (item.kind > 0x7F) __builtin_trap();
    }
    ControlTemplate control{};
    ReadControlTemplate(data, size, &control);
    ReadMenu(data, size, menu.get());
    if (menu->count < 0 || menu->count > kMaxPopupEntries) __builtin_trap();
    return 0;
}
