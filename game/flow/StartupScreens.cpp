#include "game/flow/StartupScreens.h"

#include "game/data/Setup.h"
#include "game/player/Fades.h"
#include "game/player/ScreenRects.h"
#include "platform/Display.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

// The current port black, the picture centred on it.
void DrawCentredOnBlack(GrafPort* port, const DecodedImage* picture)
{
    PaintBlack(port);
    Rect where = GetPortBounds(port);
    CenterRectIn(picture, &where);
    DrawPicture(picture, &where);
}

// The flight buffer black with the picture centred; the port that was current
// is current again afterwards.
void ComposeInFlightBuffer(const DecodedImage* picture)
{
    BeginOffscreenDrawing(&FlightBuffer);
    DrawCentredOnBlack(FlightBuffer.port, picture);
    EndOffscreenDrawing();
}

bool CanDraw() { return MainWindow != nullptr && FlightBuffer.port != nullptr; }

// What is drawn straight into the window outside a frame shows at once where
// the window is the visible surface; here only a presented frame shows, and
// the program's first presentation only chooses how frames are presented. So
// the window's pixels are presented as they are, whatever that choice.
void ShowWindowDrawing() { RepresentScreen(); }

}  // namespace

void PaintBlack(GrafPort* port)
{
    SetPort(port);
    const Rect bounds = GetPortBounds(port);
    FillRectRGB(&bounds, &Black);
}

void DrawTitlePicture()
{
    if (!CanDraw()) return;
    DecodedImage* picture = GetPicture(kTitlePictureID);
    ComposeInFlightBuffer(picture);
    DrawCentredOnBlack(MainWindow, picture);
    KillPicture(picture);
    FadeIn();
    ShowWindowDrawing();
}

void ClearToBlack()
{
    FadeOut();
    if (MainWindow == nullptr) return;
    PaintBlack(MainWindow);
    ShowWindowDrawing();
}

void DrawSplashScreen()
{
    if (!CanDraw()) return;
    DecodedImage* picture = GetPicture(kSplashPictureID);
    ComposeInFlightBuffer(picture);
    KillPicture(picture);
    DrawIntoScreenFrame(GameWorld);
    PaintBlack(MainWindow);
    const Rect from = GetPortBounds(FlightBuffer.port);
    const Rect to = GetPortBounds(MainWindow);
    CopyBits(GetPortBitMapForCopyBits(FlightBuffer.port), GetWindowPixMap(MainWindow), &from, &to, 0);
    PresentScreen();
}
