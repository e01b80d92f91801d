// The version check polls the tracker's reply while the main screen runs. The
// reply comes from the network: it is only logged (made printable) and
// compared; the download page opened is always our own string.

#include "game/flow/MainScreenVersion.h"

#include <cstring>

#include "game/data/Setup.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenLayout.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/Preferences.h"
#include "game/flow/ScreenBounds.h"
#include "game/flow/TitleMusic.h"
#include "game/player/Util.h"
#include "game/screens/AlertDialogs.h"
#include "net/Network.h"
#include "net/VersionCheck.h"
#include "net/WebAddress.h"
#include "platform/Dictionary.h"
#include "platform/Events.h"
#include "platform/PlatformCore.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

int64_t VersionCheckStart = 0;
char LatestVersion[kLatestVersionSize] = {};
bool VersionKnown = false;
bool TopStripPainted = false;

namespace {

constexpr int16_t kProgramStrings = 130;
constexpr int16_t kProductString = 5;
constexpr int16_t kDownloadAddressString = 6;
constexpr int16_t kMessageStrings = 140;
constexpr int16_t kNewerVersionQuestion = 51;
constexpr int64_t kVersionTimeoutSeconds = 5;
// The five characters of kOwnVersion and its zero. IsNewerVersion reads this many bytes of
// kOwnVersion, so a shorter version string needs a smaller count.
constexpr int kComparedBytes = 6;
constexpr int32_t kMouseStripRows = 20;
constexpr int16_t kBlackStripRows = 30;

void TakeReply(const char* version)
{
    char printable[kLatestVersionSize];
    CopyPrintable(printable, kLatestVersionSize, version);
    DebugLogString("latest version is ");
    DebugLogString(printable);
    DebugLogString("\n");
    // strncpy adds no zero to a text that fills its limit, so the last byte must be 0 beforehand:
    // of a 300-byte version, 255 bytes and the zero remain.
    std::memset(LatestVersion, 0, kLatestVersionSize);
    std::strncpy(LatestVersion, version, kLatestVersionSize - 1);
    // The check is closed before the question opens: should PollVersionCheck run while it is up,
    // it would not poll again.
    VersionKnown = true;
    VersionCheckStart = 0;
    if (!IsNewerVersion(LatestVersion)) return;
    uint8_t question[256];
    GetIndString(question, kMessageStrings, kNewerVersionQuestion);
    const bool yes = AskYesNo(question);
    DrawMainScreen(1);
    if (!yes) return;
    uint8_t address[kPStrCopySize];
    GetIndString(address, kProgramStrings, kDownloadAddressString);
    OpenWebAddress(PtoCstr(address));
}

// Looks for the reply before the clock, so a late reply is still taken. A reply without $VERSION
// does not end the wait; only the timeout does.
void PollTracker()
{
    Dictionary* reply = Tracker_PollVersion(nullptr, kVersionProduct);
    if (reply == nullptr) {
        DebugLogLine("zolper version check returned nil");
    } else if (const char* version = Dict_GetValue(reply, "$VERSION", nullptr)) {
        TakeReply(version);
    }
    // TakeReply puts VersionCheckStart back to 0, so without the VersionKnown test a good reply
    // would be followed by a false timeout. After 5 seconds it still waits, after 6 it gives up.
    if (!VersionKnown && GetDateTimeSeconds() - VersionCheckStart > kVersionTimeoutSeconds) {
        DebugLogLine("timeout contacting version server");
        VersionCheckStart = 0;
    }
}

// Outside a window the top rows would show what lies behind it: they are kept
// black, and drawn again when the mouse goes up there.
void KeepTopStrip()
{
    if (Prefs.windowed) return;
    int32_t h = 0;
    int32_t v = 0;
    GetRawMousePosition(&h, &v);
    // TopStripPainted makes each change happen once: going up to row 19 clears it and asks for a
    // redraw, coming down to row 20 paints the strip again, and the passes between do nothing.
    if (v < kMouseStripRows) {
        if (!TopStripPainted) return;
        TopStripPainted = false;
        FullRedrawPending = true;
        return;
    }
    if (TopStripPainted || GameInBackground) return;
    FullRedrawPending = true;
    DrawIntoScreenFrame(GameWorld);
    RGBForeColor(&Black);
    const Rect strip{MainWindowRect.top, MainWindowRect.left,
                     static_cast<int16_t>(MainWindowRect.top + kBlackStripRows), MainWindowRect.right};
    PaintRect(&strip);
    TopStripPainted = true;
}

}  // namespace

void BeginMainVersionCheck()
{
    if (Prefs.versionCheckOff) return;
    DebugLogLine("checking network stack");
    if (!IsNetworkStackActive(0)) {
        DebugLogLine("network stack not active");
        return;
    }
    DebugLogLine("beginning version check");
    uint8_t product[kPStrCopySize];
    GetIndString(product, kProgramStrings, kProductString);
    const int32_t result = Tracker_BeginVersionCheck(nullptr, PtoCstr(product));
    if (result != 0) {
        DebugLogString("couldn't begin version check (error code ");
        DebugLogNumber(result);
        DebugLogString(")\n");
        return;
    }
    // Stamped only once the request has started, so a failed start gives PollVersionCheck nothing
    // to wait for.
    VersionCheckStart = GetDateTimeSeconds();
}

void PollVersionCheck()
{
    // A reply may open a question, so polling waits for the last slide and for the game to be in
    // front. The timeout is tested in PollTracker too and goes unnoticed until then.
    if (VersionCheckStart != 0 && !VersionKnown && MainSlides[kMainSlideCount - 1].counter >= kSlideCopied &&
        !GameInBackground) {
        PollTracker();
    }
    IdleTitleMusic(false);
    AnimateMainScreen();
    KeepTopStrip();
}

// The first differing byte decides, in text order and not by number: 1.0.B is newer at its fifth
// byte, 1.0.A1 at its sixth ('1' against the zero), and 1.0 is older because its zero meets a dot.
bool IsNewerVersion(const char* version)
{
    uint8_t latest[kComparedBytes] = {};
    std::strncpy(reinterpret_cast<char*>(latest), version, kComparedBytes);
    const auto* own = reinterpret_cast<const uint8_t*>(kOwnVersion);
    for (int i = 0; i < kComparedBytes; ++i) {
        if (latest[i] != own[i]) return latest[i] > own[i];
    }
    return false;
}

// outSize must be at least 1, as the closing zero is always written. Bytes from 0x80 up pass
// unchanged.
void CopyPrintable(char* out, int32_t outSize, const char* text)
{
    int32_t n = 0;
    for (; n < outSize - 1 && text[n] != '\0'; ++n) {
        const auto c = static_cast<uint8_t>(text[n]);
        out[n] = c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    out[n] = '\0';
}
