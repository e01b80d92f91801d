/*
 * Shows the news screen and waits for the player to dismiss it. PrepareNewsTexts has to fill
 * NewsTexts beforehand. ShowNews opens the dialog, loads the picture and steps the dialog until
 * NewsFilter reports the close item or a quit is confirmed, then releases both. DrawNews takes no
 * arguments, so it finds the dialog and picture in the two pointers kept here.
 */
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/FlightSounds.h"
#include "game/screens/DialogStep.h"
#include "game/screens/News.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/ScreenText.h"
#include "toolbox/EventServices.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNewsCloseItem = 1;
constexpr int16_t kFallbackNewsPicture = 9000;
constexpr int16_t kTextInset = 10;
// The headline's band, 140 to 180, overlaps the item's by ten pixels, as the item starts at 170.
constexpr int16_t kHeadlineTop = 140;
constexpr int16_t kHeadlineBottom = 180;
constexpr int16_t kItemTop = 170;
constexpr int16_t kItemBottomInset = 4;
constexpr int16_t kButtonSound = 151;
constexpr int16_t kDoneSound = 152;

DialogRecord* NewsDialog = nullptr;
DecodedImage* NewsPicture = nullptr;

DecodedImage* LoadNewsPicture()
{
    // Follows the player's ship to its target and on to that stellar's government. Each index is
    // checked before use, and -1 carries "none" to the next check.
    const int16_t here = ShipSlotInTable(0) ? Ships[0].navTarget : int16_t{-1};
    const int16_t government = StellarInTable(here) ? StellarAt(here).government : int16_t{-1};
    DecodedImage* picture = nullptr;
    if (GovernmentInTable(government) && Governments != nullptr && Governments[government].newsPicture != -1) {
        picture = GetPicture(Governments[government].newsPicture);
    }
    // The fallback serves both a government without a picture of its own and one whose picture did
    // not load. ShowNews releases the result.
    return picture != nullptr ? picture : GetPicture(kFallbackNewsPicture);
}

// Black text on the picture, inverted so that it reads light on dark.
void DrawInverted(const uint8_t* text, const Rect& rect)
{
    // The first byte is the length, so the characters start one byte later and need no terminator.
    DrawInvertedText(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), rect);
}

void DrawNews()
{
    // ShowNews clears this pointer on closing, after which a draw does nothing.
    if (NewsDialog == nullptr) return;
    SetPortDialogPort(NewsDialog);
    const Rect whole = GetDialogPortBounds(NewsDialog);
    DrawPicture(NewsPicture, &whole);
    UseInterfaceFont();
    const auto left = static_cast<int16_t>(whole.left + kTextInset);
    const auto right = static_cast<int16_t>(whole.right - kTextInset);
    DrawInverted(NewsTexts.headline, Rect{static_cast<int16_t>(whole.top + kHeadlineTop), left,
                                          static_cast<int16_t>(whole.top + kHeadlineBottom), right});
    DrawInverted(NewsTexts.item, Rect{static_cast<int16_t>(whole.top + kItemTop), left,
                                      static_cast<int16_t>(whole.bottom - kItemBottomInset), right});
    ShowDialogBuffer(NewsDialog);
}

bool NewsFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    const auto c = static_cast<uint8_t>(event->message & 0xFF);
    if (event->what == kKeyDownEvent && (c == kReturnChar || c == kEscapeChar)) {
        *itemHit = kNewsCloseItem;
        return true;
    }
    if (event->what == kMouseDownEvent) {
        // A press outside the dialog is still reported as handled, but closes nothing.
        if (PtInRect(event->where.h, event->where.v, &dialog->localRect)) *itemHit = kNewsCloseItem;
        return true;
    }
    if (event->what == kUpdateEvent) {
        RedrawDialogs(false);
        return true;
    }
    return false;
}

}  // namespace

void ShowNews()
{
    PlayFlightSound(kButtonSound, 1);
    NewsDialog = GetNewDialog(kNewsDialog, DrawNews, NewsFilter);
    // Only the sound has been played so far, so there is nothing to release.
    if (NewsDialog == nullptr) return;
    OpenDialogs.news = NewsDialog;
    // Loaded before the first redraw, because DrawNews draws it.
    NewsPicture = LoadNewsPicture();
    InvalDialog(NewsDialog);
    RedrawDialogs(false);
    int16_t item = 0;
    while (item != kNewsCloseItem && !QuitConfirmed) ModalDialogStep(NewsDialog, NewsFilter, &item, nullptr);
    // The picture and dialog are released only after the loop has ended, and their pointers
    // cleared so that nothing draws with them later.
    KillPicture(NewsPicture);
    NewsPicture = nullptr;
    DisposeDialog(NewsDialog);
    NewsDialog = nullptr;
    OpenDialogs.news = nullptr;
    // Discards events left from the dismissal so that they do not act on the screen beneath.
    FlushEvents(0, 0);
    PlayFlightSound(kDoneSound, 1);
}
