// fontconfig chooses the file, FreeType renders it. Glyphs are rendered as
// one-bit bitmaps so that 8-bit ports (palette indexes) and 16-bit ports get
// the same pixels and tests can reason about them exactly.
#include "host/HostFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

// A rendered glyph: its one-bit rows and where they stand from the pen.
struct CachedGlyph {
    int32_t left;
    int32_t top;
    uint32_t width;
    uint32_t rows;
    int32_t pitch;
    std::vector<unsigned char> bits;
};

struct HostFont {
    FT_Face face;
    std::string fileName;
    int32_t ascent;
    int32_t descent;
    std::unordered_map<uint32_t, int32_t> advances;
    // Rendering a glyph runs the font's hinting program; panels redrawn every
    // few frames draw the same few glyphs again and again.
    std::unordered_map<uint32_t, CachedGlyph> glyphs;
};

namespace {

FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) return static_cast<FT_Library>(nullptr);
        return made;
    }();
    return library;
}

// fontconfig keeps caches (the default languages among them) that only
// FcFini releases; releasing them at exit keeps leak checks meaningful.
bool FontconfigReady()
{
    static const bool ready = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

bool FindFontFile(const char* family, bool bold, bool italic, std::string* file, int* index)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* path = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

// Windows lays lines out by winAscent and winDescent; faces without an OS/2
// table fall back to FreeType's own figures.
void SetMetrics(HostFont* font, int32_t pixelSize)
{
    const FT_Face face = font->face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && face->units_per_EM != 0) {
        const double scale = static_cast<double>(pixelSize) / face->units_per_EM;
        font->ascent = static_cast<int32_t>(std::ceil(os2->usWinAscent * scale));
        font->descent = static_cast<int32_t>(std::ceil(os2->usWinDescent * scale));
        return;
    }
    font->ascent = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    font->descent = static_cast<int32_t>((-face->size->metrics.descender + 63) >> 6);
}

FT_UInt GlyphIndex(FT_Face face, uint32_t codePoint)
{
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    return index != 0 ? index : FT_Get_Char_Index(face, '?');
}

HostFont* OpenFont(const char* family, int32_t pixelSize, bool bold, bool italic);

}  // namespace

// Fonts are never closed: every opened one stays here, shared by all who ask
// for the same family, size and style.
HostFont* HostFont_Open(const char* family, int32_t pixelSize, bool bold, bool italic)
{
    // Never destroyed, so the fonts stay reachable until the process ends.
    static auto& opened = *new std::unordered_map<std::string, HostFont*>;
    const std::string key =
        std::string(family) + '\n' + std::to_string(pixelSize) + (bold ? "b" : "") + (italic ? "i" : "");
    const auto known = opened.find(key);
    if (known != opened.end()) return known->second;
    HostFont* font = OpenFont(family, pixelSize, bold, italic);
    if (font != nullptr) opened.emplace(key, font);
    return font;
}

namespace {

HostFont* OpenFont(const char* family, int32_t pixelSize, bool bold, bool italic)
{
    if (Library() == nullptr || pixelSize <= 0) return nullptr;
    if (!FontconfigReady()) return nullptr;
    std::string file;
    int index = 0;
    if (!FindFontFile(family, bold, italic, &file, &index)) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), file.c_str(), index, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto* font = new HostFont{face, file, 0, 0, {}, {}};
    SetMetrics(font, pixelSize);
    return font;
}

}  // namespace

const char* HostFont_FileName(const HostFont* font) { return font->fileName.c_str(); }
int32_t HostFont_Ascent(const HostFont* font) { return font->ascent; }
int32_t HostFont_Descent(const HostFont* font) { return font->descent; }

int32_t HostFont_Advance(HostFont* font, uint32_t codePoint)
{
    const auto cached = font->advances.find(codePoint);
    if (cached != font->advances.end()) return cached->second;
    int32_t advance = 0;
    if (FT_Load_Glyph(font->face, GlyphIndex(font->face, codePoint), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
        advance = static_cast<int32_t>((font->face->glyph->advance.x + 32) >> 6);
    }
    font->advances.emplace(codePoint, advance);
    return advance;
}

namespace {

// The glyph rendered once; null when the font cannot render it.
const CachedGlyph* RenderedGlyph(HostFont* font, uint32_t codePoint)
{
    const auto cached = font->glyphs.find(codePoint);
    if (cached != font->glyphs.end()) return cached->second.pitch < 0 ? nullptr : &cached->second;
    const FT_Face face = font->face;
    CachedGlyph glyph{0, 0, 0, 0, -1, {}};  // pitch -1: none
    if (FT_Load_Glyph(face, GlyphIndex(face, codePoint), FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) ==
            0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO && face->glyph->bitmap.pitch >= 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph = CachedGlyph{slot->bitmap_left, slot->bitmap_top, bitmap.width, bitmap.rows, bitmap.pitch, {}};
        glyph.bits.assign(bitmap.buffer, bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows) * bitmap.pitch);
    }
    const CachedGlyph& kept = font->glyphs.emplace(codePoint, std::move(glyph)).first->second;
    return kept.pitch < 0 ? nullptr : &kept;
}

}  // namespace

void HostFont_DrawGlyph(HostFont* font, uint32_t codePoint, int32_t x, int32_t baseline, HostGlyphPlot plot,
                        void* context)
{
    const CachedGlyph* glyph = RenderedGlyph(font, codePoint);
    if (glyph == nullptr) return;
    const int32_t left = x + glyph->left;
    const int32_t top = baseline - glyph->top;
    for (uint32_t row = 0; row < glyph->rows; ++row) {
        const unsigned char* bits = glyph->bits.data() + static_cast<std::ptrdiff_t>(row) * glyph->pitch;
        for (uint32_t column = 0; column < glyph->width; ++column) {
            if ((bits[column >> 3] & (0x80u >> (column & 7))) != 0) {
                plot(context, left + static_cast<int32_t>(column), top + static_cast<int32_t>(row));
            }
        }
    }
}
