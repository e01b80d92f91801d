// The host's test facility, and the window end to end: a script of typed keys
// comes back as key event words, and a presented test pattern comes back as a
// PNG file. Runs on the display-less driver; under xvfb-run with
// SDL_VIDEODRIVER=x11 it shows the same in a real X window.
#include "host/HostTestFacility.h"
#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/support/WindowActivation.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each line of the script is parsed on its own: a good line adds one entry and a bad one adds an
// error without stopping the rest. Modifier state runs through the whole script, so the order of
// the lines matters to the key events.
TEST(InputScript, LinesBecomeSdlEvents)
{
    std::vector<std::string> errors;
    const std::vector<HostScriptEvent> script = HostTestFacility_ParseInputScript(
        "# comment\n"
        "0 down Left Shift\n"
        "10 down A\n"
        "10 text A\n"
        "20 up A\n"
        "25 up Left Shift\n"
        "30 move 12 34\r\n"
        "40 press right 5 6\n"
        "50 release right 5 6\n"
        "60 close\n"
        "65 signal HUP\n"
        "70 down NoSuchKey\n"
        "xx down A\n"
        "80 press fourth 1 2\n"
        "90 signal KILL\n",
        errors);
    // Fifteen lines give ten entries and four errors, and the comment line counts as neither. The
    // ASSERT ends the test here if entries are lacking, since script[9] below would otherwise read
    // past the end.
    ASSERT_EQ(script.size(), 10u);
    EXPECT_EQ(script[1].atMs, 10u);
    EXPECT_EQ(script[1].event.type, SDL_KEYDOWN);
    EXPECT_EQ(script[1].event.key.keysym.scancode, SDL_SCANCODE_A);
    EXPECT_EQ(script[1].event.key.keysym.mod, KMOD_LSHIFT) << "the held Shift goes with the key";
    EXPECT_STREQ(script[2].event.text.text, "A");
    // Left Shift's own release carries no modifier, so the key has already left the held set when
    // its up event is built.
    EXPECT_EQ(script[4].event.key.keysym.mod, 0);
    EXPECT_EQ(script[5].event.motion.x, 12);
    // The move line ends in a carriage return and a newline, so this also shows that the extra
    // character does not spoil the last number.
    EXPECT_EQ(script[5].event.motion.y, 34);
    EXPECT_EQ(script[6].event.button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(script[8].event.window.event, SDL_WINDOWEVENT_CLOSE);
    // Zero marks an entry that carries an SDL event and no signal.
    EXPECT_EQ(script[8].signal, 0);
    EXPECT_EQ(script[9].signal, SIGHUP);
    EXPECT_EQ(errors.size(), 4u) << "only the signals that ask the program to end";
}

TEST(FrameDump, PngDecodesToThePixels)
{
    const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456};
    const std::vector<uint8_t> png = HostTestFacility_EncodePng(pixels, 3, 2);
    // The sum is the 8-byte signature, the 25-byte header chunk (12 bytes of framing and 13 of
    // data) and the framing of an image chunk and an end chunk. The size must exceed it because
    // the image chunk also holds data.
    ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // Walk the chunks, checking each CRC, and inflate the image data.
    std::vector<uint8_t> idat;
    size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the
    // least one can take. The walk ends exactly on png.size() when no stray bytes follow the last
    // chunk.
    while (at + 12 <= png.size()) {
        const uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        const uint8_t* type = &png[at + 4];
        // A PNG CRC covers the type and the data but not the length field, hence the start at type
        // and the 4 extra bytes.
        const uLong crc = crc32(0, type, length + 4);
        const size_t end = at + 8 + length;
        const uint32_t stored = (png[end] << 24) | (png[end + 1] << 16) | (png[end + 2] << 8) | png[end + 3];
        EXPECT_EQ(crc, stored) << std::string(type, type + 4);
        // Image data may be split over several chunks that form one zlib stream, so the parts are
        // joined before inflating.
        if (std::string(type, type + 4) == "IDAT") idat.insert(idat.end(), type + 4, type + 4 + length);
        at = end + 4;
    }
    EXPECT_EQ(at, png.size());
    std::vector<uint8_t> raw(64);
    // uncompress reads the room available from rawSize and writes back the bytes produced: here 2
    // rows of 1 + 3 x 3 bytes, 20 in all, well within 64.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
    raw.resize(rawSize);
    // Each row opens with filter byte 0, then gives red, green and blue per pixel: 0x123456 comes
    // out as 0x12, 0x34, 0x56.
    EXPECT_EQ(raw,
              (std::vector<uint8_t>{0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 0, 0x12, 0x34, 0x56}));
}

TEST(WindowEndToEnd, ScriptedKeysAndADumpedTestPattern)
{
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("halcyra-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "input.txt";
    // Typed a few frames after the window opened, once it is active.
    std::ofstream(script) << "100 down Left Shift\n100 down A\n100 text A\n100 up A\n100 up Left Shift\n"
                             "100 down Left\n100 up Left\n100 down Return\n100 up Return\n";
    // The last argument 0 keeps a driver already chosen in the environment, such as x11; the
    // settings below overwrite theirs.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("HALCYRA_INPUT_SCRIPT", script.c_str(), 1);
    setenv("HALCYRA_FRAME_DUMP", dir.c_str(), 1);
    setenv("HALCYRA_FRAME_DUMP_ALL", "1", 1);
    PlatformClock_UseTestClock(0);  // no date is read
    // A window left open by an earlier test is closed first, so that the one used here is created
    // with these variables set.
    HostWindow_Close();
    CreateGameWindow();
    ASSERT_TRUE(HostWindow_Exists()) << HostWindow_Error();
    ASSERT_TRUE(AwaitWindowActivation()) << "the display never activated the window";
    InitEvents();

    std::vector<uint16_t> words;
    // The limit of 200 waits turns a missing key into a failed comparison instead of a hang. The
    // inner loop drains all waiting words, as the whole script falls due at the same 100 ms; a
    // zero word means none is left.
    for (int i = 0; i < 200 && words.size() < 8; ++i) {
        WaitFrameTicks(1);
        while (const uint16_t word = GetKeyEvent()) {
            std::printf("key word 0x%04X\n", word);
            words.push_back(word);
        }
    }
    // The high byte is the key, with 0x80 added on release, and the low byte its character: 0x1E41
    // is A going down, 0x9E41 A coming up. Nine script lines give eight words because the text
    // line has none of its own.
    EXPECT_EQ(words, (std::vector<uint16_t>{0x2A00, 0x1E41, 0x9E41, 0xAA00, 0x6396, 0xE396, 0x1C0D, 0x9C0D}));

    // Four bands of red, green, blue and white.
    ASSERT_EQ(SetDisplayMode(640, 480, 15, 0), 0);
    UseGDIPresentation();
    LockBackBuffer();
    // In the 15-bit mode each channel has 5 bits: 31 << 10 is 0x7C00 for red, 31 << 5 is 0x03E0
    // for green. A full 31 must reach the PNG as 255, not 248.
    const uint16_t bands[4] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
    for (int i = 0; i < 4; ++i) FillScreenRect(i * 160, 0, 160, 480, bands[i]);
    UseGDIPresentation();
    CloseDisplay();
    // Cleared so that a window opened by a later test neither replays this script nor dumps its
    // frames.
    unsetenv("HALCYRA_FRAME_DUMP");
    unsetenv("HALCYRA_FRAME_DUMP_ALL");
    unsetenv("HALCYRA_INPUT_SCRIPT");
    PlatformClock_UseReal();

    std::ifstream dumped(dir / "frame-00001.png", std::ios::binary);
    ASSERT_TRUE(dumped.good());
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(dumped)), std::istreambuf_iterator<char>());
    std::vector<uint32_t> expected(640 * 480);
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // The column alone picks the colour: column 479 / 160 is 2, blue, and column 480 starts white.
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = colours[(i % 640) / 160];
    // Whole files are compared, which works because the same pixels encode to the same bytes; that
    // the encoder's output decodes properly is shown by the FrameDump test.
    EXPECT_EQ(png, HostTestFacility_EncodePng(expected.data(), 640, 480));
    std::filesystem::remove_all(dir);
}

}  // namespace
