/*
 * Runs the modal dialog that asks for a number. AskQuantity fills in the texts, offers the maximum
 * and loops; each press of the action button goes through Answer to CheckQuantity, which accepts
 * the typed text or corrects it in place. A result of -1 keeps the loop going, so accepted numbers
 * must not be negative, which digits alone ensure.
 */
#include "game/screens/QuantityDialog.h"

#include <cstdint>

#include "game/screens/DialogStep.h"
#include "game/screens/ScreenHooks.h"
#include "platform/Ticks.h"
#include "toolbox/Alerts.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kQuantityDialog = 1003;
constexpr int16_t kActionItem = 1;
constexpr int16_t kPromptItem = 2;
constexpr int16_t kNumberItem = 3;
constexpr int16_t kCancelItem = 4;
constexpr int16_t kButtonLabels = 150;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kQuantityPrompt = 371;
constexpr int16_t kStakePrompt = 372;
constexpr int16_t kBeep = 1;
constexpr int16_t kWholeText = 32767;

int16_t ActionLabel(QuantityMode mode)
{
    switch (mode) {
        case QuantityMode::Selling: return 3;
        case QuantityMode::Staking: return 59;
        case QuantityMode::Buying: break;
    }
    return 2;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Decimal digits, held at INT32_MAX once they pass it.
int32_t SaturatedDecimal(const uint8_t* text)
{
    int64_t value = 0;
    for (int32_t i = 1; i <= text[0]; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

DialogItem* Item(DialogRecord* dialog, int16_t n)
{
    DialogItem* item = nullptr;
    GetDialogItem(dialog, n, nullptr, &item, nullptr);
    return item;
}

void SetItemText(DialogRecord* dialog, int16_t n, const uint8_t* text)
{
    if (DialogItem* item = Item(dialog, n); item != nullptr) SetDialogItemText(item, text);
}

// The player's answer, or -1 while the dialog stays.
int32_t Answer(DialogRecord* dialog, int32_t maximum)
{
    uint8_t text[256] = {};
    GetDialogItemText(Item(dialog, kNumberItem), text);
    int32_t value = 0;
    if (CheckQuantity(text, maximum, &value) == QuantityCheck::Accepted) return value;
    SysBeep(kBeep);
    SetItemText(dialog, kNumberItem, text);
    SelectDialogItemText(dialog, kNumberItem, 0, kWholeText);
    return -1;
}

}  // namespace

QuantityCheck CheckQuantity(uint8_t* text, int32_t maximum, int32_t* value)
{
    if (text[0] == 0) return QuantityCheck::Empty;
    uint8_t digits = 0;
    for (int32_t i = 1; i <= text[0]; ++i) {
        // Packs the digits to the front of the same buffer. The write position never passes the
        // read position, so nothing unread is lost: "1a2" becomes "12".
        if (IsDigit(text[i])) text[++digits] = text[i];
    }
    // A shorter count means that something was dropped. The entry is refused even if digits
    // remain, so the player sees the corrected number before accepting it.
    if (digits != text[0]) {
        text[0] = digits;
        return QuantityCheck::NotDigits;
    }
    const int32_t number = SaturatedDecimal(text);
    // With a maximum of 5, typing 7 puts "5" in the field and asks again; value is written just
    // for accepted input.
    if (number > maximum) {
        NumToString(maximum, text);
        return QuantityCheck::TooLarge;
    }
    *value = number;
    return QuantityCheck::Accepted;
}

int32_t AskQuantity(int32_t maximum, QuantityMode mode)
{
    DialogRecord* dialog = GetNewDialog(kQuantityDialog, nullptr, nullptr);
    if (dialog == nullptr) return 0;
    DialogButtonsHook(dialog, dialog, 1);
    SetDialogDefaultItem(dialog, kActionItem);
    SetDialogCancelItem(dialog, kCancelItem);

    uint8_t text[256] = {};
    GetIndString(text, kButtonLabels, ActionLabel(mode));
    if (DialogItem* action = Item(dialog, kActionItem); action != nullptr) SetControlTitle(action, text);
    GetIndString(text, kGameTexts, mode == QuantityMode::Staking ? kStakePrompt : kQuantityPrompt);
    SetItemText(dialog, kPromptItem, text);
    // The maximum is the starting answer, so pressing the action button straight away takes all of
    // it.
    NumToString(maximum, text);
    SetItemText(dialog, kNumberItem, text);
    SelectDialogItemText(dialog, kNumberItem, 0, kWholeText);

    int32_t result = -1;
    while (result < 0) {
        int16_t item = 0;
        ModalDialogStep(dialog, nullptr, &item, nullptr);
        if (item == kCancelItem) {
            // Cancelling and accepting 0 both return 0, so callers cannot tell them apart.
            result = 0;
        } else if (item == kActionItem) {
            result = Answer(dialog, maximum);
        } else if (item == 0) {
            // No item was hit in this step; the short wait keeps the loop from spinning.
            WaitFrameTicks(1);
        }
    }
    DisposeDialog(dialog);
    return result;
}
