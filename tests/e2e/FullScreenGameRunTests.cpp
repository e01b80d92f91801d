// The program in full screen on a real X server, seen and clicked through the
// server itself: the window's geometry from xwininfo, the picture from a
// screenshot of the root window (xwd), the click from xdotool. Run under
// xvfb-run with SDL_VIDEODRIVER=x11, with or without a window manager; skipped
// elsewhere.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t kGameWidth = 1024;
constexpr int32_t kGameHeight = 768;
// The main screen's Quit button, in the game's pixels.
constexpr int32_t kQuitH = 590;
constexpr int32_t kQuitV = 362;

// The main screen faded in: the left stroke of its logo's "H" lit.
bool MainScreenLit(const gamerun::Frame& frame) { return (frame.Pixel(254, 230) >> 16) >= 0xA0; }

struct Area {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        pclose(pipe);
    }
    return out;
}

// A number after its label in xwininfo's report; -1 when missing.
int32_t Field(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + label.size());
}

// A window as the X server places it on the screen.
Area XWindow(const std::string& xwininfoArguments)
{
    const std::string report = Output("xwininfo " + xwininfoArguments + " 2>&1");
    return {Field(report, "Absolute upper-left X:"), Field(report, "Absolute upper-left Y:"), Field(report, "Width:"),
            Field(report, "Height:")};
}

// The largest picture of the game's shape inside the window, centred, as
// the presentation letter-boxes it.
Area PictureIn(const Area& window)
{
    Area box;
    if (static_cast<int64_t>(window.width) * kGameHeight <= static_cast<int64_t>(window.height) * kGameWidth) {
        box.width = window.width;
        box.height = window.width * kGameHeight / kGameWidth;
    } else {
        box.height = window.height;
        box.width = window.height * kGameWidth / kGameHeight;
    }
    box.x = window.x + (window.width - box.width) / 2;
    box.y = window.y + (window.height - box.height) / 2;
    return box;
}

// The screen pixel in the middle of where a game pixel is shown: the same
// game pixel whichever way the scaling rounds.
int32_t ScreenX(const Area& box, int32_t h) { return box.x + (2 * h + 1) * box.width / (2 * kGameWidth); }
int32_t ScreenY(const Area& box, int32_t v) { return box.y + (2 * v + 1) * box.height / (2 * kGameHeight); }

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return at + 4 <= bytes.size() ? gamerun::BigEndian32(bytes, at) : 0;
}

// The root window as xwd dumps it: a header of big-endian words, a colour
// map, then rows of pixels. Only true colour with 8-bit channels is read.
struct Screenshot {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t Pixel(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

Screenshot TakeScreenshot(const fs::path& file)
{
    Screenshot shot;
    Output("xwd -root -silent -out '" + file.string() + "' 2>&1");
    const std::vector<uint8_t> bytes = [&] {
        const std::string all = gamerun::ReadAll(file);
        return std::vector<uint8_t>(all.begin(), all.end());
    }();
    const auto word = [&](int index) { return Read32(bytes, static_cast<size_t>(index) * 4); };
    const uint32_t headerSize = word(0);
    const uint32_t width = word(4);
    const uint32_t height = word(5);
    const bool leastFirst = word(7) == 0;
    const uint32_t rowBytes = word(12);
    const uint32_t colours = word(19);
    const uint32_t pixelBytes = width == 0 ? 0 : rowBytes / width;
    const bool trueColour = word(14) == 0xFF0000 && word(15) == 0xFF00 && word(16) == 0xFF;
    const size_t start = headerSize + colours * 12;
    if (!trueColour || (pixelBytes != 3 && pixelBytes != 4) || width > 16384 || height > 16384 ||
        start + static_cast<size_t>(rowBytes) * height > bytes.size()) {
        ADD_FAILURE() << "the screenshot cannot be read: " << bytes.size() << " bytes, " << width << "x" << height;
        return shot;
    }
    shot.width = static_cast<int32_t>(width);
    shot.height = static_cast<int32_t>(height);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = bytes.data() + start + static_cast<size_t>(y) * rowBytes + x * pixelBytes;
            uint32_t value = 0;
            for (uint32_t i = 0; i < pixelBytes; ++i) {
                value |= uint32_t{p[leastFirst ? i : pixelBytes - 1 - i]} << (8 * i);
            }
            shot.pixels[static_cast<size_t>(y) * width + x] = value & 0xFFFFFF;
        }
    }
    return shot;
}

// Where the screenshot differs from a frame of the game shown in the box:
// game pixels over the whole picture, its last row and column among them,
// and the bars beside it in the window, which must be black. Empty when none.
std::string Difference(const Screenshot& shot, const gamerun::Frame& frame, const Area& window, const Area& box)
{
    if (frame.width != kGameWidth || frame.height != kGameHeight) return "a frame of another size";
    const auto samples = [](int32_t size) {
        std::vector<int32_t> at;
        for (int32_t i = 0; i < size - 1; i += 9) at.push_back(i);
        at.push_back(size - 1);
        return at;
    };
    for (const int32_t v : samples(kGameHeight)) {
        for (const int32_t h : samples(kGameWidth)) {
            const uint32_t shown = shot.Pixel(ScreenX(box, h), ScreenY(box, v));
            if (shown != frame.Pixel(h, v)) {
                char text[96];
                std::snprintf(text, sizeof text, "game pixel %d,%d is %06X on the screen, %06X in the frame", h, v,
                              shown, frame.Pixel(h, v));
                return text;
            }
        }
    }
    for (int32_t y = window.y; y < window.y + window.height; y += 3) {
        for (int32_t x = window.x; x < window.x + window.width; x += 3) {
            const bool inPicture = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            if (!inPicture && shot.Pixel(x, y) != 0) {
                return "the bar is not black at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

std::vector<fs::path> Frames(const fs::path& folder)
{
    std::vector<fs::path> frames;
    for (const auto& entry : fs::directory_iterator(folder)) frames.push_back(entry.path());
    std::sort(frames.begin(), frames.end());
    return frames;
}

bool Exited(pid_t pid, int& status) { return waitpid(pid, &status, WNOHANG) == pid; }

TEST(FullScreenGameRun, TheWholeMainScreenIsShownAndItsQuitButtonTakesTheServersClick)
{
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (display == nullptr || *display == '\0' || driver == nullptr || std::string(driver) != "x11") {
        GTEST_SKIP() << "needs an X server: DISPLAY set and SDL_VIDEODRIVER=x11";
    }
    gamerun::Options options;
    options.xDisplay = true;
    // The screenshot is compared with whichever frame was presented around it.
    options.allFrames = true;
    // A script, so that no alert waits for a person; the input is the server's.
    options.inputScript = "# the mouse comes from the X server\n";
    const gamerun::ProgramFolder folder(options);
    const pid_t pid = folder.Start();
    ASSERT_GT(pid, 0);
    int status = 0;
    const auto stop = [&] {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    };

    // Full screen is the default: once the main screen runs, its picture is
    // up, whatever size the server gave the window.
    const auto startDeadline = Clock::now() + std::chrono::minutes(5);
    while (gamerun::ReadAll(folder.Root() / "debuglog.txt").find("\ndoing main screen\n") == std::string::npos) {
        if (Exited(pid, status)) FAIL() << "the game ended early\n" << gamerun::ReadAll(folder.Root() / "stderr.txt");
        if (Clock::now() > startDeadline) {
            stop();
            FAIL() << "the main screen never came";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    const Area root = XWindow("-root");
    const Area window = XWindow("-name Halcyra");
    const bool wholeDisplay =
        window.x == root.x && window.y == root.y && window.width == root.width && window.height == root.height;
    const bool gamesSize = window.width == kGameWidth && window.height == kGameHeight && window.x >= 0 &&
                           window.y >= 0 && window.x + window.width <= root.width &&
                           window.y + window.height <= root.height;
    EXPECT_TRUE(wholeDisplay || gamesSize)
        << "the window is " << window.width << "x" << window.height << "+" << window.x << "+" << window.y << " on a "
        << root.width << "x" << root.height << " display";
    const Area box = PictureIn(window);

    // The main screen animates: the screenshot must show one of the frames
    // dumped around it, once the screen has faded in.
    std::string difference = "no screenshot";
    for (int attempt = 0; attempt < 40 && !difference.empty(); ++attempt) {
        const size_t before = Frames(folder.Root() / "frames").size();
        const Screenshot shot = TakeScreenshot(folder.Root() / "root.xwd");
        const std::vector<fs::path> frames = Frames(folder.Root() / "frames");
        for (size_t i = before == 0 ? 0 : before - 1; i < frames.size() && !difference.empty(); ++i) {
            const gamerun::Frame frame = gamerun::ReadFrame(frames[i]);
            difference = MainScreenLit(frame) ? Difference(shot, frame, window, box) : "not faded in";
        }
        if (!difference.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(difference, "") << "the screen does not show the game's picture in " << box.width << "x" << box.height
                              << "+" << box.x << "+" << box.y;

    // A click where the server shows the Quit button ends the game. The
    // button is held as a person holds it: the main screen looks at the
    // button's state, not at the clicks that came between two looks; and it
    // takes no clicks while its buttons are still coming in, so a person
    // clicks again.
    const std::string at = std::to_string(ScreenX(box, kQuitH)) + " " + std::to_string(ScreenY(box, kQuitV));
    const auto quitDeadline = Clock::now() + std::chrono::minutes(2);
    auto nextClick = Clock::now();
    while (!Exited(pid, status)) {
        if (Clock::now() > quitDeadline) {
            stop();
            FAIL() << "clicks at " << at << " did not quit\n" << gamerun::ReadAll(folder.Root() / "debuglog.txt");
        }
        if (Clock::now() >= nextClick) {
            Output("xdotool mousemove " + at + " mousedown 1 sleep 0.3 mouseup 1 2>&1");
            nextClick = Clock::now() + std::chrono::seconds(5);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << gamerun::ReadAll(folder.Root() / "stderr.txt");
    EXPECT_TRUE(gamerun::LinesInOrder(gamerun::ReadAll(folder.Root() / "debuglog.txt"),
                                      {"doing main screen", "main screen disposed", "clean exit"}));
}

}  // namespace
