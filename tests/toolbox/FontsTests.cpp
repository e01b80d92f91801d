// Fonts and text: the Mac-name table and font numbers, measuring without
// kerning, word wrap as a table on a fixed-pitch face, clipping of drawn text
// in 8- and 16-bit ports, and MacRoman bytes above 127 drawn as their own
// characters (including those Windows-1252 lacks, which must not cut the text).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/HostFonts.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"

namespace fonts {

// Puts the length byte in front of the characters, so "ab" becomes 2, 'a', 'b' and an empty text a
// single 0. The length is cut to 8 bits, so callers must stay within 255 characters.
std::vector<uint8_t> Pascal(const std::string& text)
{
    std::vector<uint8_t> out(text.size() + 1);
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

// Asking for an unknown name adds a family, so this look-up can change the font table and the
// order of calls decides the numbers. The start value -1 is no valid font number and shows up if
// nothing is written.
int16_t FontNumber(const std::string& name)
{
    int16_t number = -1;
    GetFNum(Pascal(name).data(), &number);
    return number;
}

// Owns the ports that a test makes. The text calls work on the current port, so a test makes a
// port first and then measures or draws.
class Fonts : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one memory manager; the budget is set before the
    // manager starts.
    static void SetUpTestSuite()
    {
        MM_SetBudget(32u << 20);
        MM_Start();
    }
    // Runs before each test: the start-up test expects the first new name to get number 4,
    // whichever tests ran earlier in the process.
    void SetUp() override { InitFonts(); }
    void TearDown() override
    {
        // No port may still be current when it is disposed of.
        SetPort(nullptr);
        for (GrafPort* port : ports_) DisposeGWorld(port);
    }
    // A current port of the depth, all zero, with blue text of the font.
    GrafPort* MakePort(int32_t depth, int16_t width, int16_t height, const std::string& font, int16_t size)
    {
        // Rect takes top, left, bottom, right, hence height before width. SetPort has to come
        // before the colour and font calls, which set up the current port. Earlier ports stay
        // alive until TearDown, so a test can compare two of them.
        GrafPort* port = nullptr;
        Rect rect{0, 0, height, width};
        EXPECT_EQ(NewGWorld(&port, depth, &rect), kNoErr);
        ports_.push_back(port);
        SetPort(port);
        const RGBColor blue{0, 0, 0xFFFF};
        RGBForeColor(&blue);
        TextFont(FontNumber(font));
        TextSize(size);
        TextFace(0);
        return port;
    }
    // Positions of every pixel that is not 0, in bitmap coordinates.
    static std::set<std::pair<int, int>> SetPixels(const GrafPort* port)
    {
        std::set<std::pair<int, int>> set;
        const PixMap& map = port->pixMap;
        // One byte per pixel at depth 8, two at depth 16. Rows are stepped by rowBytes and not by
        // the width, since a row may be padded.
        const int bytes = map.depth / 8;
        for (int v = 0; v < map.height; ++v) {
            for (int h = 0; h < map.width; ++h) {
                const uint8_t* pixel = map.baseAddr + v * map.rowBytes + h * bytes;
                // A 16-bit pixel counts if either byte is set, because a value such as 0x001F has
                // one zero byte. The second byte is looked at only at depth 16; at depth 8 it
                // would belong to the next pixel.
                if (pixel[0] != 0 || (bytes == 2 && pixel[1] != 0)) set.insert({h, v});
            }
        }
        return set;
    }
    std::vector<GrafPort*> ports_;
};

// The look-ups depend on their order: "chicago" is the first new name and takes 4, "Monaco" takes
// 5, and the second "chicago" must find 4 again and not add a family.
TEST_F(Fonts, StartUpNumbersAndNameLookUp)
{
    EXPECT_EQ(ChicagoFontNumber, 0);
    EXPECT_EQ(TimesFontNumber, 1);
    EXPECT_EQ(FontNumber("NewYork"), 2);
    EXPECT_EQ(FontNumber("Geneva"), 3);
    // Names compare with case: another spelling is a new family.
    EXPECT_EQ(FontNumber("chicago"), 4);
    EXPECT_EQ(FontNumber("Monaco"), 5);
    EXPECT_EQ(FontNumber("chicago"), 4);
    // With 4 and 5 taken, 6 is the first number without a family; it and a negative number must
    // give null and not read outside the table.
    EXPECT_EQ(GetFontFamily(6), nullptr);
    EXPECT_EQ(GetFontHandle(6, 12, 0), nullptr);
    EXPECT_EQ(GetFontHandle(-1, 12, 0), nullptr);
}

// The longest name the length byte can count is kept whole, and only a name
// that differs in its last character is another family.
TEST_F(Fonts, LongestNameIsKeptWhole)
{
    const std::string longest(255, 'W');
    const int16_t number = FontNumber(longest);
    ASSERT_NE(GetFontFamily(number), nullptr);
    EXPECT_EQ(std::string(GetFontFamily(number)->name), longest);
    EXPECT_EQ(FontNumber(longest), number);
    EXPECT_NE(FontNumber(longest.substr(0, 254) + "X"), number);
}

// Family names compare with case, but the step to a Windows face does not: "chicago" is a family
// of its own and still becomes Arial. A name without an entry, such as "Monaco" or "NewYork"
// without its space, passes through unchanged.
TEST_F(Fonts, MacNamesBecomeWindowsFaces)
{
    const struct {
        const char* mac;
        const char* face;
    } cases[] = {
        {"Times", "Times New Roman"}, {"Helvetica", "Arial"}, {"Geneva", "Arial"},        {"Courier", "Courier New"},
        {"Chicago", "Arial"},         {"Charcoal", "Arial"},  {"New York", "Georgia"},    {"NewYork", "NewYork"},
        {"chicago", "Arial"},         {"Monaco", "Monaco"},   {"COURIER", "Courier New"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(MacFontFaceName(GetFontFamily(FontNumber(c.mac))), c.face) << c.mac;
    }
}

// The metric-compatible faces stand in for the Windows ones, with their styles.
TEST_F(Fonts, FontconfigFindsTheMetricFaces)
{
    // The style is a set of bits: 1 is bold, 2 is italic and 3 is both. The test needs the
    // Liberation fonts installed on the machine.
    const struct {
        const char* mac;
        int16_t face;
        const char* file;
    } cases[] = {
        {"Times", 0, "LiberationSerif-Regular"},
        {"Geneva", 1, "LiberationSans-Bold"},
        {"Courier", 2, "LiberationMono-Italic"},
        {"Chicago", 3, "LiberationSans-BoldItalic"},
    };
    for (const auto& c : cases) {
        HostFont* font = GetFontHandle(FontNumber(c.mac), 12, c.face);
        ASSERT_NE(font, nullptr) << c.mac;
        // Only part of the file name is matched, so the folder and the extension may differ
        // between systems.
        EXPECT_NE(std::string(HostFont_FileName(font)).find(c.file), std::string::npos) << HostFont_FileName(font);
        // Asked again, the created font is reused.
        EXPECT_EQ(GetFontHandle(FontNumber(c.mac), 12, c.face), font);
    }
    // The em height is the size.
    HostFont* small = GetFontHandle(TimesFontNumber, 10, 0);
    HostFont* large = GetFontHandle(TimesFontNumber, 40, 0);
    // The sizes differ by a factor of 4; asking for more than 3 leaves room for the rounding of
    // ascent and descent at each size.
    EXPECT_GT(HostFont_Ascent(large) + HostFont_Descent(large), 3 * (HostFont_Ascent(small) + HostFont_Descent(small)));
}

// A text must be as wide as the sum of its parts, or a string drawn in two pieces would not line
// up with the same string drawn whole. "A" with "V" is a pair that fonts commonly kern, and "\x8A"
// brings in a byte above 127.
TEST_F(Fonts, MeasuringAddsUpWithoutKerning)
{
    for (const char* font : {"Times", "Geneva", "Courier", "New York"}) {
        for (int16_t face : {0, 1, 2}) {
            // Nothing is drawn here, so 8 by 8 pixels are enough; the port only carries the font,
            // size and style.
            MakePort(16, 8, 8, font, 14);
            // Has to follow MakePort, which sets the plain style.
            TextFace(face);
            for (const auto& [a, b] : {std::pair<std::string, std::string>{"A", "V"},
                                       {"T", "o"},
                                       {"ab", "cd"},
                                       {"W", "\x8A"},
                                       {"Hello ", "world"}}) {
                EXPECT_EQ(StringWidth(Pascal(a + b).data()),
                          StringWidth(Pascal(a).data()) + StringWidth(Pascal(b).data()))
                    << font << " " << face << " " << a << b;
            }
            EXPECT_GT(StringWidth(Pascal("ab").data()), 0);
            EXPECT_EQ(CStringWidth("ab"), StringWidth(Pascal("ab").data()));
            // The count ends the measuring, not the terminator: 2 of "xaby" is "xa".
            EXPECT_EQ(MeasureText("xaby", 2), StringWidth(Pascal("xa").data()));
        }
    }
    EXPECT_EQ(StringWidth(Pascal("").data()), 0);
    // Without a current port there is no font to measure with, and widths and heights come out as
    // 0.
    SetPort(nullptr);
    EXPECT_EQ(StringWidth(Pascal("ab").data()), 0);
    EXPECT_EQ(TextHeightInWidth("ab", 2, 100), 0);
}

TEST_F(Fonts, DrawStringMovesThePenByItsWidth)
{
    GrafPort* port = MakePort(16, 200, 40, "Geneva", 12);
    MoveTo(10, 20);
    // An empty string must neither move the pen nor leave a pixel, which also shows that the port
    // starts out blank for the check after "Cargo".
    DrawString(Pascal("").data());
    EXPECT_EQ(port->penLocation.h, 10);
    EXPECT_TRUE(SetPixels(port).empty());
    DrawString(Pascal("Cargo").data());
    EXPECT_EQ(port->penLocation.h, 10 + StringWidth(Pascal("Cargo").data()));
    EXPECT_EQ(port->penLocation.v, 20);
    EXPECT_FALSE(SetPixels(port).empty());
}

// Courier maps to a fixed-pitch face, so widths count in characters.
TEST_F(Fonts, WordWrapTable)
{
    MakePort(16, 8, 8, "Courier", 12);
    HostFont* font = GetFontHandle(FontNumber("Courier"), 12, 0);
    ASSERT_NE(font, nullptr);
    // Every glyph of the face is this wide, so a width of n cells holds exactly n characters.
    const int32_t cell = HostFont_Advance(font, 'x');
    ASSERT_GT(cell, 0);
    // A line may fill the width exactly: the 13 characters of "one two three" stay whole at 13
    // columns and break at 12. All spaces at a break are dropped, but leading ones are kept, even
    // where "  indented" then needs 10 columns of 9. A word wider than the line stands alone and
    // is not split, even at width 0. "\r\n" is one break, "\r\r" leaves an empty line between, and
    // a break at the very end adds no line.
    const struct {
        std::string text;
        int32_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {}},
        {"one two three", 13, {"one two three"}},
        {"one two three", 12, {"one two", "three"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"one   two", 4, {"one", "two"}},
        {"a verylongword b", 5, {"a", "verylongword", "b"}},
        {"verylongword", 0, {"verylongword"}},
        {"first\rsecond", 40, {"first", "second"}},
        {"first\r\nsecond\nthird", 40, {"first", "second", "third"}},
        {"a\r\rb", 40, {"a", "", "b"}},
        {"a\r", 40, {"a"}},
        {"  indented text", 9, {"  indented", "text"}},
        {"M\x8A\xA5r \xADx", 5, {"M\x8A\xA5r", "\xADx"}},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
        const auto size = static_cast<int32_t>(c.text.size());
        std::vector<std::string> lines;
        // A line is a start and a length within the text, without the break or the spaces dropped
        // there, so substr gives back exactly what would be drawn.
        for (const TextLine& line : WrapText(font, bytes, size, c.columns * cell)) {
            lines.push_back(c.text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
        }
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.columns;
        // The height must agree with the wrapping, with no extra space between lines: "a\r\rb" is
        // three lines high, the empty one included.
        EXPECT_EQ(TextHeightInWidth(c.text.data(), size, c.columns * cell),
                  static_cast<int32_t>(c.lines.size()) * (HostFont_Ascent(font) + HostFont_Descent(font)))
            << c.text;
    }
}

// The rect is handed to the drawing only if useRect is set. The pen position matters for the
// single lines, where penV places the text vertically; the wrapped cases leave it at 0.
struct ClipCase {
    const char* name;
    Rect rect;
    bool wrap;
    bool useRect;
    int16_t penH;
    int16_t penV;
    int32_t scroll;
};

// Every pixel drawn lies inside the clip: the rect when wrapping, the line's
// box when one line is drawn in a rect, the port otherwise (ASan watches the
// port's edges).
TEST_F(Fonts, DrawnPixelsStayInsideTheClip)
{
    const std::string text = "The quick brown fox jumps over the lazy dog; WWW MMM \xA5\x8A.";
    // The last four cases start near or beyond one edge of the 100 by 50 port, but close enough
    // that part of the text still shows: a line at v 60 reaches up into the port, for example.
    const ClipCase cases[] = {
        {"wrapped", {10, 20, 40, 70}, true, true, 0, 0, 0},
        {"wrapped scrolled", {10, 20, 40, 70}, true, true, 0, 0, 9},
        {"wrapped past the port", {-10, 60, 90, 140}, true, true, 0, 0, 0},
        {"one line in rect", {0, 0, 30, 50}, false, true, 5, 25, 0},
        {"one line off the right", {0, 0, 0, 0}, false, false, 90, 30, 0},
        {"one line off the left", {0, 0, 0, 0}, false, false, -30, 10, 0},
        {"one line off the bottom", {0, 0, 0, 0}, false, false, 0, 60, 0},
        {"one line off the top", {0, 0, 0, 0}, false, false, 0, 4, 0},
    };
    for (int32_t depth : {8, 16}) {
        for (const ClipCase& c : cases) {
            GrafPort* port = MakePort(depth, 100, 50, "Times", 16);
            MoveTo(c.penH, c.penV);
            DrawTextInPort(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                           c.useRect ? &c.rect : nullptr, c.wrap, c.scroll);
            // Top, left, bottom, right: the whole port, for lines drawn without a rect.
            Rect clip{0, 0, 50, 100};
            // For the rect that passes the port's edges only its left side, 60, can fail here,
            // since SetPixels reports nothing beyond h 99 and v 49.
            if (c.wrap) clip = c.rect;
            // The box runs from the pen to the rect's right and bottom, and its top is the pen's v
            // less the text size: 25 - 16 = 9, so the clip is 9, 5, 30, 50.
            if (!c.wrap && c.useRect)
                clip = Rect{static_cast<int16_t>(c.penV - 16), c.penH, c.rect.bottom, c.rect.right};
            const auto pixels = SetPixels(port);
            // Without this check a call that draws nothing would pass the loop below.
            EXPECT_FALSE(pixels.empty()) << c.name << " depth " << depth;
            for (const auto& [h, v] : pixels) {
                ASSERT_TRUE(h >= clip.left && h < clip.right && v >= clip.top && v < clip.bottom)
                    << c.name << " depth " << depth << " pixel " << h << "," << v;
            }
        }
    }
}

TEST_F(Fonts, TextTakesTheForegroundColour)
{
    GrafPort* port16 = MakePort(16, 60, 30, "Geneva", 14);
    const RGBColor red{0xFFFF, 0, 0};
    // Replaces the blue that MakePort set.
    RGBForeColor(&red);
    MoveTo(2, 20);
    DrawString(Pascal("Hi").data());
    for (const auto& [h, v] : SetPixels(port16)) {
        uint16_t pixel = 0;
        // The pixel is copied out because baseAddr is a byte pointer, and reading it through a
        // 16-bit pointer would break the aliasing rules.
        std::memcpy(&pixel, port16->pixMap.baseAddr + v * port16->pixMap.rowBytes + h * 2, 2);
        // The match is exact, so glyph edges may not be blended with the background.
        ASSERT_EQ(pixel, RGBToPixel(&red));
    }
    // 8-bit ports take the colour's index in the standard palette.
    GrafPort* port8 = MakePort(8, 60, 30, "Geneva", 14);
    // Black is index 255 in the palette, not 0, so SetPixels can find black text on the zeroed
    // port.
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    MoveTo(2, 20);
    DrawString(Pascal("Hi").data());
    for (const auto& [h, v] : SetPixels(port8)) ASSERT_EQ(port8->pixMap.baseAddr[v * port8->pixMap.rowBytes + h], 255);
}

// Bytes above 127 are MacRoman: 0x8A is a-diaeresis, 0xA5 the bullet, and 0xAD
// (not-equal), which Windows-1252 lacks, is drawn too and leaves the rest of
// the string in place.
TEST_F(Fonts, MacRomanBytesDrawAsTheirCharacters)
{
    // The same face, size and style as the ports below, or advances and glyphs would not match.
    HostFont* font = GetFontHandle(FontNumber("Geneva"), 20, 0);
    ASSERT_NE(font, nullptr);
    // The other two are 0xDE, the fi ligature, and 0xD2, the left double quotation mark.
    const struct {
        uint8_t macByte;
        uint32_t codePoint;
    } cases[] = {{0x8A, 0x00E4}, {0xA5, 0x2022}, {0xAD, 0x2260}, {0xDE, 0xFB01}, {0xD2, 0x201C}};
    for (const auto& c : cases) {
        GrafPort* drawn = MakePort(16, 40, 40, "Geneva", 20);
        MoveTo(5, 28);
        // The text is a single byte without a terminator, so the count must be 1.
        DrawText(&c.macByte, 0, 1);
        EXPECT_EQ(drawn->penLocation.h, 5 + HostFont_Advance(font, c.codePoint));
        // The reference picture: the same port, into which the glyph is drawn directly by its code
        // point, past the MacRoman step.
        GrafPort* expected = MakePort(16, 40, 40, "Geneva", 20);
        struct Target {
            // Carries the port through the void pointer; the lambda is passed as a plain callback
            // with a context, so it captures nothing.
            GrafPort* port;
        } target{expected};
        // Glyph top: pen v minus the size, then one ascent down to the baseline.
        HostFont_DrawGlyph(
            font, c.codePoint, 5, 28 - 20 + HostFont_Ascent(font),
            [](void* context, int32_t x, int32_t y) {
                GrafPort* port = static_cast<Target*>(context)->port;
                // The bounds check keeps glyph parts outside the 40 by 40 port from being written
                // past its memory. One byte of 1 is enough, since SetPixels compares positions and
                // not colours.
                if (x >= 0 && x < 40 && y >= 0 && y < 40) port->pixMap.baseAddr[y * port->pixMap.rowBytes + x * 2] = 1;
            },
            &target);
        EXPECT_EQ(SetPixels(drawn), SetPixels(expected)) << std::hex << int{c.macByte};
        EXPECT_FALSE(SetPixels(drawn).empty());
    }
    // The tail after a character Windows-1252 lacks is still drawn.
    GrafPort* port = MakePort(16, 120, 40, "Geneva", 20);
    MoveTo(0, 28);
    DrawString(Pascal("x\xADy").data());
    // Where the "y" must begin: the pen starts at 0 and moves by "x" and the not-equal sign.
    const int32_t tail = HostFont_Advance(font, 'x') + HostFont_Advance(font, 0x2260);
    EXPECT_EQ(port->penLocation.h, tail + HostFont_Advance(font, 'y'));
    bool tailDrawn = false;
    // The pen could move on without drawing, so ink at or right of the tail's start is looked for
    // as well.
    for (const auto& [h, v] : SetPixels(port)) tailDrawn = tailDrawn || h >= tail;
    EXPECT_TRUE(tailDrawn);
}

TEST_F(Fonts, TETextBoxErasesAndWrapsInItsRect)
{
    GrafPort* port = MakePort(16, 80, 60, "Geneva", 12);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    // The box is erased in the background colour, so this must be white too. White is not 0 as a
    // pixel and black is, which lets the loop below tell ink from ground; SetPixels would find the
    // opposite.
    RGBBackColor(&white);
    Rect all{0, 0, 60, 80};
    PaintRect(&all);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    const Rect box{10, 10, 50, 60};
    TETextBox("many words to wrap here", 23, &box);
    int inkInBox = 0;
    for (int v = 0; v < 60; ++v) {
        for (int h = 0; h < 80; ++h) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, port->pixMap.baseAddr + v * port->pixMap.rowBytes + h * 2, 2);
            const bool inside = h >= box.left && h < box.right && v >= box.top && v < box.bottom;
            if (!inside) {
                // Any black pixel here is text that left the box.
                ASSERT_NE(pixel, 0) << h << "," << v;
            }
            if (inside && pixel == 0) ++inkInBox;
        }
    }
    EXPECT_GT(inkInBox, 0);
}

// The scroll position is kept between the text's ends; a text shorter than
// its view never scrolls upwards.
TEST_F(Fonts, TextBoxScrollsWithinTheText)
{
    MakePort(16, 100, 100, "Geneva", 12);
    const Rect view{0, 0, 100, 80};
    const struct {
        const char* name;
        int32_t height;
        // The steps are applied in turn to one box. Its top moves between the view height less the
        // text height, 100 - 300 = -200, and 0: -50 and then +500 would be 450 and is held at 0,
        // while -120 and +30 give -90. For a text of 20 both ends are 0.
        std::vector<int16_t> scrolls;
        int16_t top;
    } cases[] = {
        {"short up", 20, {-10}, 0},
        {"short down", 20, {10}, 0},
        {"long up", 300, {-50}, -50},
        {"long past the end", 300, {-500}, -200},
        {"long back past the start", 300, {-50, 500}, 0},
        {"long up and down", 300, {-120, 30}, -90},
    };
    for (const auto& c : cases) {
        TextBox* box = TENew(&view, &view);
        ASSERT_NE(box, nullptr);
        // Set by hand, so the limits can be tested without text of a known height.
        box->height = c.height;
        for (int16_t dv : c.scrolls) TEScroll(0, dv, box);
        EXPECT_EQ(box->destRect.top, c.top) << c.name;
        // Scrolling moves the rectangle as a whole; its height stays that of the view.
        EXPECT_EQ(box->destRect.bottom - box->destRect.top, 100) << c.name;
        TEDispose(box);
    }
}

TEST_F(Fonts, TextBoxHeightIsTheWrappedText)
{
    MakePort(16, 100, 100, "Courier", 12);
    HostFont* font = GetFontHandle(FontNumber("Courier"), 12, 0);
    ASSERT_NE(font, nullptr);
    // Seven characters: "one two" fits exactly, and "three" and "four" each take a line, as both
    // together need 10.
    const int16_t width = static_cast<int16_t>(HostFont_Advance(font, 'x') * 7);
    const Rect view{0, 0, 50, width};
    TextBox* box = TENew(&view, &view);
    ASSERT_NE(box, nullptr);
    TESetText("one two three four", 18, box);
    EXPECT_EQ(box->height, 3 * (HostFont_Ascent(font) + HostFont_Descent(font)));
    // New text replaces the old, and the height is worked out again: no lines, height 0.
    TESetText("", 0, box);
    EXPECT_EQ(box->height, 0);
    TEDispose(box);
}

}  // namespace fonts
