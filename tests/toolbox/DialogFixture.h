// Dialog resources written by hand, a fixture with the game window open on
// SDL's display-less driver, and input fed to the event layer as the window
// would deliver it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/PlatformCore.h"
#include "platform/Ticks.h"
#include "tests/support/TestClock.h"
#include "tests/platform/SdlTestWindow.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Present.h"

inline std::string Be16(int32_t value)
{
    return std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

inline std::string Be32(uint32_t value)
{
    return Be16(static_cast<int32_t>(value >> 16)) + Be16(static_cast<int32_t>(value));
}

inline std::string RectBytes(const Rect& r) { return Be16(r.top) + Be16(r.left) + Be16(r.bottom) + Be16(r.right); }

inline std::string PString(const std::string& text) { return static_cast<char>(text.size()) + text; }

inline std::string DlogResource(const Rect& bounds, int16_t itemListID)
{
    return RectBytes(bounds) + std::string(10, '\0') + Be16(itemListID);
}

struct DitlEntry {
    uint8_t kind;
    Rect rect;
    std::string text;  // texts
    int16_t id = 0;    // controls, icons, pictures
};

inline std::string DitlResource(const std::vector<DitlEntry>& items)
{
    std::string data = Be16(static_cast<int32_t>(items.size()) - 1);
    for (const DitlEntry& item : items) {
        data += std::string(4, '\0') + RectBytes(item.rect) + static_cast<char>(item.kind);
        const uint8_t kind = item.kind & 0x7F;
        if (kind == kControlItem || kind == kIconItem || kind == kPictureItem) {
            data += '\x02' + Be16(item.id);
        } else {
            data += PString(item.text);
        }
        if (data.size() % 2 != 0) data += '\0';
    }
    return data;
}

struct MenuEntry {
    std::string text;
    char key = 0;
};

inline std::string MenuResource(const std::string& title, const std::vector<MenuEntry>& entries)
{
    std::string data = Be16(300) + Be16(0) + Be16(0) + Be16(0) + Be16(0) + Be32(0xFFFFFFFF) + PString(title);
    for (const MenuEntry& entry : entries) data += PString(entry.text) + '\0' + entry.key + '\0' + '\0';
    return data + '\0';
}

inline std::string CntlResource(int16_t procID, int16_t menuID, uint32_t refCon, const std::string& title)
{
    return RectBytes({0, 0, 20, 200}) + Be16(1) + Be16(1) + Be16(0) + Be16(menuID) + Be16(procID) + Be32(refCon) +
           PString(title);
}

inline HostEvent MouseMove(int32_t x, int32_t y)
{
    HostEvent event;
    event.message = HostMessage::MouseMove;
    event.x = x;
    event.y = y;
    return event;
}

inline HostEvent MouseButton(bool down)
{
    HostEvent event;
    event.message = down ? HostMessage::ButtonDown : HostMessage::ButtonUp;
    event.button = kMouseLeft;
    return event;
}

// Events handed over one a turn of a tracking loop (through the idle hook the
// loops call every turn) once the dialog pass has taken its click.
inline std::deque<HostEvent>& TrackScript()
{
    static std::deque<HostEvent> script;
    return script;
}

inline void FeedTrackScript()
{
    if (MouseClickBits != 0 || TrackScript().empty()) return;
    const HostEvent event = TrackScript().front();
    TrackScript().pop_front();
    HandleInputMessage(event);
}

class DialogTest : public ResourceTest {
protected:
    static void SetUpTestSuite()
    {
        ResourceTest::SetUpTestSuite();
        InitFonts();
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        OpenTestWindow();
        ASSERT_EQ(SetDisplayMode(640, 480, 16, kDisplayNotStored), 0);
        const Rect window{0, 0, 480, 640};
        NewCWindow(&window);
        DrainEvents();
        // The manual clock, kept running so that tracking the mouse sees its
        // ticks; a test that times clicks holds it.
        PlatformClock_UseManual();
        clockRuns_ = std::make_unique<ClockDriver>();
        TrackScript().clear();
        // No double click with an earlier test's click. The tick count takes
        // the jump when the tick thread next wakes, which a loaded machine
        // delays: a test that reads ticks first would see the jump later.
        const uint32_t ticks = TickCount();
        PlatformClock_Advance(10000);
        ASSERT_TRUE(WaitUntil([ticks] { return TickCount() - ticks >= 600; }));
        DialogHooks hooks{};
        hooks.idleMusic = FeedTrackScript;
        hooks.white = RGBColor{65535, 65535, 65535};
        SetDialogHooks(&hooks);
    }
    void TearDown() override
    {
        while (CurrentDialog() != nullptr) DisposeDialog(CurrentDialog());
        clockRuns_.reset();
        PlatformClock_UseReal();
        SetDialogHooks(nullptr);
        SetPort(nullptr);
        PresentHold = false;
        InitEvents();
        CloseDisplay();
        ResourceTest::TearDown();
    }

    // DLOG id with its own DITL (same id) in a new resource file.
    void AddDialog(ResourceWriter* writer, int16_t id, const Rect& bounds, const std::vector<DitlEntry>& items)
    {
        Add(writer, kResTypeDlog, id, DlogResource(bounds, id));
        Add(writer, kResTypeDitl, id, DitlResource(items));
    }

    // The window point at (h, v) of the dialog.
    static void MoveMouseTo(const DialogRecord* dialog, int32_t h, int32_t v)
    {
        HandleInputMessage(MouseMove(dialog->windowRect.left + h, dialog->windowRect.top + v));
    }
    // A click at (h, v) of the dialog, released after the pass took it unless
    // the script says otherwise.
    static int16_t ClickAt(const DialogRecord* dialog, int32_t h, int32_t v, std::vector<HostEvent> whileHeld = {})
    {
        while (!TrackScript().empty()) {  // what an earlier click left unused
            HandleInputMessage(TrackScript().front());
            TrackScript().pop_front();
        }
        MoveMouseTo(dialog, h, v);
        HandleInputMessage(MouseButton(true));
        for (const HostEvent& event : whileHeld) TrackScript().push_back(event);
        TrackScript().push_back(MouseButton(false));
        int16_t hit = -1;
        ModalDialog(nullptr, &hit);
        return hit;
    }
    static int16_t Key(uint16_t word)
    {
        QueueKeyEvent(word);
        int16_t hit = -1;
        ModalDialog(nullptr, &hit);
        return hit;
    }

    static uint16_t PixelAt(int32_t h, int32_t v)
    {
        const PixMap& map = GameWindowPort.pixMap;
        uint16_t pixel = 0;
        std::memcpy(&pixel, map.baseAddr + v * map.rowBytes + h * 2, 2);
        return pixel;
    }

    // Stops the clock, so that only the test moves it on.
    void HoldClock() { clockRuns_.reset(); }

    std::unique_ptr<ClockDriver> clockRuns_;
};

// Key event words: key code in the high byte, character in the low byte.
constexpr uint16_t kTabKey = 0x0F09;
constexpr uint16_t kReturnKey = 0x1C0D;
constexpr uint16_t kEscapeKey = 0x011B;
constexpr uint16_t kSpaceKey = 0x3920;
constexpr uint16_t kBackspaceKey = 0x0E08;
constexpr uint16_t kUpKey = 0x610B;
constexpr uint16_t kDownKey = 0x660A;
inline uint16_t TypedKey(char c) { return static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(c)); }
