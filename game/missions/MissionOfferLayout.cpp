// The offer's buttons: their texts from the mission's resource, their widths
// from the texts, and the bar's state.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/data/UniverseLoading.h"
#include "game/missions/MissionOfferDialog.h"
#include "game/missions/MissionRecords.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "game/screens/ButtonArt.h"
#include "game/screens/TextPane.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kButtonTextField = 32;
// The field's last byte is kept for its terminator.
constexpr uint8_t kLongestButtonText = 31;
constexpr int kAcceptLabel = 49;       // STR# 150 #50
constexpr int kUnrefusableLabel = 26;  // #27
constexpr int kRefuseLabel = 50;       // #51
constexpr int16_t kButtonFont = 0;
constexpr int16_t kButtonFontSize = 12;
constexpr int16_t kButtonMargin = 40;
constexpr int16_t kNarrowestText = 60;
constexpr int16_t kWidestText = 32727;
constexpr int16_t kDefaultButtonWidth = 100;

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length byte is copied too: a label of 6 characters takes 7 bytes.
void CopyLabel(uint8_t* dst, const uint8_t* label) { std::memcpy(dst, label, label[0] + 1U); }

void SetItemWidth(DialogRecord* dialog, int16_t n, int16_t left, int16_t right)
{
    Rect rect = DialogItemRect(dialog, n);
    rect.left = left;
    rect.right = right;
    SetDialogItem(dialog, n, 0, nullptr, &rect);
}

}  // namespace

void SetOfferButtonTexts(int16_t definition, OfferRefusal* refusal)
{
    // These defaults stand when the resource is missing: empty labels, which are replaced below,
    // no refusal text and an empty expression.
    AcceptButtonText[0] = 0;
    RefuseButtonText[0] = 0;
    refusal->textID = -1;
    refusal->expression[0] = 0;
    const std::vector<uint8_t> data = ReadMissionResource(definition);
    if (!data.empty()) {
        CopyFieldPString(AcceptButtonText, data.data(), FieldOffset(kMissionFields, "acceptButtonText"),
                         kButtonTextField, kLongestButtonText);
        CopyFieldPString(RefuseButtonText, data.data(), FieldOffset(kMissionFields, "refuseButtonText"),
                         kButtonTextField, kLongestButtonText);
        // A label that starts with a digit, a space or a sign is emptied here so that the default
        // below replaces it.
        for (uint8_t* text : {AcceptButtonText, RefuseButtonText})
            if (text[0] > 0 && !IsLetter(text[1])) text[0] = 0;
        refusal->textID = RecordS16(data.data(), FieldOffset(kMissionFields, "refusalText"));
        CopyFieldText(refusal->expression, data.data(), FieldOffset(kMissionFields, "refuseExpression"),
                      kExpressionField - 1);
    }
    // The accept default depends on OfferRefusable, so the caller must set that before this call.
    if (AcceptButtonText[0] == 0)
        CopyLabel(AcceptButtonText, ButtonLabel(OfferRefusable ? kAcceptLabel : kUnrefusableLabel));
    if (RefuseButtonText[0] == 0) CopyLabel(RefuseButtonText, ButtonLabel(kRefuseLabel));
}

// Call after SetOfferButtonTexts, since the widths come from the two label buffers.
void LayOutOfferButtons(DialogRecord* dialog)
{
    // StringWidth measures in the current port's font, so the dialog's port is made current and
    // the earlier one restored afterwards.
    GrafPort* saved = nullptr;
    GetPort(&saved);
    SetPortDialogPort(dialog);
    TextFont(kButtonFont);
    TextSize(kButtonFontSize);
    int16_t w = std::max(StringWidth(AcceptButtonText), StringWidth(RefuseButtonText));
    SetPort(saved);
    // The upper bound keeps the sum in 16 bits: 32727 + 40 = 32767. A text 59 wide gives 100, one
    // 60 wide also gives 100, and one 75 wide gives 115.
    w = w >= kNarrowestText && w <= kWidestText ? static_cast<int16_t>(w + kButtonMargin) : kDefaultButtonWidth;

    const Rect accept = DialogItemRect(dialog, kOfferAcceptItem);
    SetItemWidth(dialog, kOfferAcceptItem, accept.left, static_cast<int16_t>(accept.left + w));
    const Rect refuse = DialogItemRect(dialog, kOfferRefuseItem);
    SetItemWidth(dialog, kOfferRefuseItem, static_cast<int16_t>(refuse.right - w), refuse.right);
    const Rect single = DialogItemRect(dialog, kOfferSingleItem);
    const auto centre = static_cast<int16_t>((single.left + single.right) / 2);
    // Halving drops an odd pixel: with w = 115 and centre 200 the button runs from 143 to 257,
    // which is 114 wide.
    SetItemWidth(dialog, kOfferSingleItem, static_cast<int16_t>(centre - w / 2), static_cast<int16_t>(centre + w / 2));
}

ButtonBarState OfferBarState()
{
    // Bits 1 and 2 stand for accept and refuse, 4 and 8 for the up and down arrows. The first mask
    // enables and the second hides: an unrefusable offer whose text fits, with neither scroll flag
    // set, gives 3 and 14.
    ButtonBarState state{static_cast<uint16_t>(3 | (OfferText.canScrollUp ? 4 : 0) | (OfferText.canScrollDown ? 8 : 0)),
                         static_cast<uint16_t>((OfferText.textFits ? 12 : 0) | (OfferRefusable ? 0 : 2))};
    state.labelTexts[0] = AcceptButtonText;
    state.labelTexts[1] = RefuseButtonText;
    return state;
}
