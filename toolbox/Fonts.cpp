// The font list and the Mac-to-Windows table. A font number is a family's
// position in the list; families are only ever appended, so numbers hold.

#include "toolbox/Fonts.h"

#include <array>
#include <cstring>
#include <deque>

#include "host/HostFonts.h"
#include "platform/Text.h"

#include "platform/Forbidden.h"

// These start at the values InitFonts stores again, since it registers Chicago first and Times
// second.
int16_t ChicagoFontNumber = 0;
int16_t TimesFontNumber = 1;

namespace {

constexpr int16_t kBoldFace = 1;
constexpr int16_t kItalicFace = 2;
// Weights for a family that has no row in kFontMap.
constexpr int16_t kUnmappedBoldWeight = 700;
constexpr int16_t kUnmappedNormalWeight = 400;
// A weight from this on asks the face for its bold style.
constexpr int16_t kBoldThreshold = 600;

// The rows' weights equal the unmapped ones and none asks for scaling, so as filled in the table
// changes only the face name.
constexpr std::array<FontMapEntry, 7> kFontMap = {{
    {"Times", "Times New Roman", 0, 700, 400, 0, false},
    {"Helvetica", "Arial", 0, 700, 400, 0, false},
    {"Geneva", "Arial", 0, 700, 400, 0, false},
    {"Courier", "Courier New", 0, 700, 400, 0, false},
    {"Chicago", "Arial", 0, 700, 400, 0, false},
    {"Charcoal", "Arial", 0, 700, 400, 0, false},
    {"New York", "Georgia", 0, 700, 400, 0, false},
}};

// Vertical pixels per inch of the screen the layout assumed.
constexpr int32_t kScreenPixelsPerInch = 96;

// A deque keeps families in place while new ones are appended.
std::deque<FontFamily>& Families()
{
    static std::deque<FontFamily> families;
    return families;
}

// Goes through GetFNum, so a name already in the list keeps its number instead of being added
// again.
void RegisterFont(const char* name, int16_t* number)
{
    uint8_t pascal[256];
    CToPascalString(pascal, name);  // at most 255 bytes, all the length byte can count
    GetFNum(pascal, number);
}

}  // namespace

const FontMapEntry* FindFontMapEntry(const char* macName)
{
    for (const FontMapEntry& entry : kFontMap) {
        if (CaseCompareStrings(entry.macName, macName) == 0) return &entry;
    }
    return nullptr;
}

void InitFonts()
{
    // Clearing ends the life of every FontFamily handed out earlier. The numbers below depend on
    // starting empty and on the order of the calls.
    Families().clear();
    int16_t unused = 0;
    RegisterFont("Chicago", &ChicagoFontNumber);
    RegisterFont("Times", &TimesFontNumber);
    RegisterFont("NewYork", &unused);
    RegisterFont("Geneva", &unused);
}

// The match is case-sensitive, unlike FindFontMapEntry: "times" and "Times" become two families
// that share one Windows face.
void GetFNum(const uint8_t* name, int16_t* number)
{
    char wanted[sizeof(FontFamily::name)];
    static_assert(sizeof wanted > 255, "room for the longest length-prefixed name");
    PascalToCString(wanted, name);
    std::deque<FontFamily>& families = Families();
    for (size_t index = 0; index < families.size(); ++index) {
        if (std::strcmp(families[index].name, wanted) == 0) {
            *number = static_cast<int16_t>(index);
            return;
        }
    }
    families.emplace_back();
    std::memcpy(families.back().name, wanted, std::strlen(wanted) + 1);
    *number = static_cast<int16_t>(families.size() - 1);
}

FontFamily* GetFontFamily(int16_t number)
{
    std::deque<FontFamily>& families = Families();
    if (number < 0 || static_cast<size_t>(number) >= families.size()) return nullptr;
    return &families[static_cast<size_t>(number)];
}

// The whole face value is part of the key, so a bit other than bold or italic gets its own entry
// even though the font is opened with the same style. A failed open is not remembered; the next
// call tries again.
HostFont* GetFontHandle(int16_t number, int16_t size, int16_t face)
{
    FontFamily* family = GetFontFamily(number);
    if (family == nullptr) return nullptr;
    for (CreatedFont& created : family->fonts) {
        if (created.size == size && created.face == face) return created.font;
    }
    const CreatedFont* created = CreateMacFont(family, size, face);
    return created != nullptr ? created->font : nullptr;
}

const char* MacFontFaceName(const FontFamily* family)
{
    const FontMapEntry* entry = FindFontMapEntry(family->name);
    return entry != nullptr ? entry->windowsFace : family->name;
}

// Adds an entry without looking for an existing one; GetFontHandle does that search first. The
// result points into the family's vector, so it holds only until another font is added to that
// family. The family must not be null.
CreatedFont* CreateMacFont(FontFamily* family, int16_t size, int16_t face)
{
    const FontMapEntry* entry = FindFontMapEntry(family->name);
    const bool bold = (face & kBoldFace) != 0;
    int16_t weight = bold ? kUnmappedBoldWeight : kUnmappedNormalWeight;
    int32_t height = size;
    if (entry != nullptr) {
        weight = bold ? entry->boldWeight : entry->normalWeight;
        // Points to pixels, where adding 36, half of 72, rounds a positive size to the nearest: 11
        // gives (1056 + 36) / 72 = 15.
        if (entry->scaleByResolution) height = (size * kScreenPixelsPerInch + 36) / 72;
    }
    HostFont* font =
        HostFont_Open(MacFontFaceName(family), height, weight >= kBoldThreshold, (face & kItalicFace) != 0);
    if (font == nullptr) return nullptr;
    family->fonts.push_back({size, face, font});
    return &family->fonts.back();
}
