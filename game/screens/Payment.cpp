/*
 * Asks the player for money in a modal dialog and, for a bribe, takes it. OfferBribe puts the
 * price in HailState.askedPrice and calls AskPayment, which loops over dialog events until
 * AnswerPayment reports an end or the quit flag is set. The dialog, the right to haggle and the
 * answer sit in the global Payment, so the draw callback, which takes no arguments, sees what the
 * answers change. A caller sets askedPrice before AskPayment and reads it again afterwards, since
 * haggling may have lowered it.
 */
#include "game/screens/Payment.h"

#include <cstring>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/Credits.h"
#include "game/player/FlightText.h"
#include "game/player/StatusBar.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/DialogStep.h"
#include "game/screens/HailDrawing.h"
#include "game/player/Util.h"
#include "game/screens/HailState.h"
#include "game/screens/OpenDialogs.h"
#include "toolbox/Description.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

PaymentState Payment{nullptr, nullptr, false, 0};

namespace {

constexpr int16_t kFramePicture = 8514;
constexpr int16_t kPayOffText = 187;
constexpr int16_t kBribeText = 188;
constexpr int32_t kHaggleStep = 100;
constexpr int32_t kPriceRaise = 1000;

void DrawPayment()
{
    // The callback is handed to GetNewDialog before Payment.dialog is assigned, so it must cope
    // with null.
    DialogRecord* dialog = Payment.dialog;
    if (dialog == nullptr) return;
    SetPortDialogPort(dialog);
    const Rect whole = GetDialogPortBounds(dialog);
    DrawPicture(Payment.frame, &whole);
    DrawButtonBar(dialog, kPaymentButtonBar, ButtonBarState{0x3, 0}, -1);
    uint8_t text[256];
    PaymentText(text);
    DrawCommBox(dialog, kPaymentTextItem, text);
    ShowDialogBuffer(dialog);
}

// Keys as typed: a capital does not answer.
bool PaymentFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    const auto c = static_cast<uint8_t>(event->message & 0xFF);
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent:
            if (c == kReturnChar || c == 'a') {
                *itemHit = kPaymentAcceptItem;
                return true;
            }
            if (c == 'l') {
                *itemHit = kPaymentDeclineItem;
                return true;
            }
            return false;
        default: return BarPressOrUpdate(dialog, *event, kPaymentButtonBar, ButtonBarState{0x3, 0}, itemHit);
    }
}

}  // namespace

// Writes a Pascal string, a length byte and then at most 255 characters, so out needs room for 256
// bytes. No zero follows the text.
void PaymentText(uint8_t* out)
{
    const bool targeted = ShipSlotInTable(0) && Ships[0].target >= 0;
    const int32_t price = HailState.askedPrice;
    // Prices below 2 take the singular label, so 0 does as well as 1.
    std::string text = GameTextString(targeted ? kPayOffText : kBribeText) + " " + NumberText(price) + " " +
                       (price < 2 ? CreditLabelText : CreditsLabelText) + ".";
    if (text.size() > 255) text.resize(255);
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

bool AnswerPayment(int16_t item)
{
    if (item == kPaymentAcceptItem) {
        Payment.answer = 1;
        return true;
    }
    if (item != kPaymentDeclineItem) return false;
    if (!Payment.haggle) {
        Payment.answer = 2;
        return true;
    }
    // An asked price of 5000 becomes 3750, then loses the remainder 50 and ends at 3700. A price
    // of 100 becomes 75 and ends at 0.
    int32_t price = static_cast<int32_t>(HailState.askedPrice * 0.75);
    HailState.askedPrice = price - price % kHaggleStep;
    // Spent here, so the next decline closes the dialog.
    Payment.haggle = false;
    return false;
}

int16_t AskPayment(int16_t haggleChance)
{
    Payment.haggle = RandomInt(100) <= haggleChance;
    Payment.answer = 0;
    Payment.dialog = GetNewDialog(kPaymentDialog, DrawPayment, PaymentFilter);
    if (Payment.dialog == nullptr) return 0;
    OpenDialogs.requestOffer = Payment.dialog;
    Payment.frame = GetPicture(kFramePicture);
    FlushEvents(0, 0);
    InvalDialog(Payment.dialog);
    RedrawDialogs(false);
    int16_t item = 0;
    while (!QuitConfirmed) {
        ModalDialogStep(Payment.dialog, PaymentFilter, &item, nullptr);
        if (AnswerPayment(item)) break;
        // A decline that did not end the loop has lowered the price, so the text must be drawn
        // again.
        if (item == kPaymentDeclineItem) {
            InvalDialog(Payment.dialog);
            RedrawDialogs(false);
        }
    }
    KillPicture(Payment.frame);
    Payment.frame = nullptr;
    DisposeDialog(Payment.dialog);
    Payment.dialog = nullptr;
    OpenDialogs.requestOffer = nullptr;
    return Payment.answer;
}

int16_t OfferBribe()
{
    RedrawDialogs(false);
    // Haggling works on this copy; bribePrice keeps its full value.
    HailState.askedPrice = HailState.bribePrice;
    const int16_t answer = AskPayment(kHaggleChance);
    ShipObject& player = Ships[0];
    // Tested before the answer, against the haggled price: a player too poor gets -1 even after
    // declining, and the next price does not rise.
    if (player.credits < HailState.askedPrice) return -1;
    // Answer 0, from a quit or a dialog that could not be made, raises the price like a refusal.
    if (answer != 1) {
        HailState.bribePrice += kPriceRaise;
        return 0;
    }
    ChangePlayerCredits(-int64_t{HailState.askedPrice});
    StatusBarDirty = true;
    return 1;
}
