// The universe builder: compiles the readable sources of data/ into .rez
// resource files.
//
// Source text (UTF-8; texts are stored as MacRoman):
//
//   # a comment, to the end of the line
//   spöb 128 "Verity Station"     a resource: type, ID and an optional name,
//       x = -120                   starting in the first column; the lines
//       gateLinks = 129 130        below it, indented, are its body
//       flags = 0x00000047
//       onDominate = "b12"
//
// Record types (those with a field table, RecordFields.h) take one line per
// field: the field's name, "=" and its values (numbers in decimal or 0x hex,
// texts in double quotes with \" \\ \n \r \t); an array takes up to its count
// of values from its first element on. Fields left out are zero.
//   STR#   one quoted string per line, in order
//   STR    one quoted string
//   dësc   quoted lines of text, joined by a line break (\r); then, when
//          any is given, Picture = ID, Movie = "file name" (at most 31
//          characters) and Flags = n (0x1 the movie after the text, 0x2
//          double size, 0x4 fade), each 0 or empty when left out
//   PICT   Art = landscape | ship | outfit | title | splash | panel |
//          mainscreen | logo | slide | nebula, Size = width height,
//          Colors = 0xRRGGBB 0xRRGGBB, Seed = n (default: the ID), Tiles =
//          1 down (logo and slide: a column of down frames): a picture drawn
//          by the builder, 16 bits per pixel. Art = labels takes Columns = n
//          and one Text = "label" line per label instead: the labels in block
//          capitals, in equal rows down the first column, then the next, in
//          the first colour on the second
//   snd    Synth = tone | noise | sweep, Duration = milliseconds (1..10000),
//          Pitch = hertz (a sweep: from to; 20..5000; noise has none),
//          Seed = n (default: the ID): a sampled sound made by the builder,
//          8-bit mono at 11025 Hz with a standard sound header
//   rlëD   Sprite = hull | glow | shield | shot | explosion | box | asteroid |
//          star | planet | station | beacon | dock | cursor | button |
//          highlight, Frame = width height (1..512),
//          Tiles = across down (1..64), Turn = frames per full turn (0: the
//          frames keep one heading), Colors, Seed: a sheet of across x down
//          frames drawn by the builder (frame h at heading (h mod Turn) x
//          360 / Turn degrees clockwise from up, in set h / Turn; a hull
//          lies along its heading, nose first, and its glow and shield frame
//          it), run-length encoded by the sprite engine at 16 bits per pixel.
//          Label = "TEXT": a button's label, in our block letters; a button's
//          frame 0 is raised, frame 1 pressed. A highlight's frames are cells
//          of three across and two down, frame n glowing around the button
//          centred in cell n (140 x 48), the frame after the sixth dark.
//          A beacon's lamp is dark in frame 0 and lit in the others; a dock's
//          doors open over the first 70% of its frames, the rest stand open
//   cicn   Icon = bracket | smoke | indicator | map, Size = width height
//          (1..256), Variant = n (bracket: corner 0..3 from the top left
//          clockwise, thicker from 4; smoke: growing puff; map: 0 a ring, else
//          a dot), Colors: a colour icon of 8-bit indexes, transparent around
//          its shape
//   ppat   Pattern = solid | grid | dots | stripes | noise, Size, Colors, Seed:
//          a pixel pattern of 8-bit indexes
// Drawn resources shade from the first of their Colors to the second.
//   DLOG   Bounds = top left bottom right, Items = ID of its DITL (default:
//          the dialog's own ID)
//   DITL   one item a line, in order: its kind (Button, CheckBox, Radio,
//          Text, Edit, User, Control, Icon, Picture), "=", its rectangle
//          (top left bottom right), then a quoted text (Button to Edit) or a
//          resource ID (Control, Icon, Picture)
//   MENU   Title = "text", then one quoted entry a line
//   CNTL   Bounds = top left bottom right, Value, Visible (default 1),
//          Maximum, Minimum, Proc = numbers, RefCon = a number or a quoted
//          four-character resource type, Title = "text"
// Types shorter than four characters are padded with spaces ("STR" is "STR ").
//
// Errors are reported as "file:line: message"; a file with errors adds nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/DialogResources.h"
#include "toolbox/RecordFields.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"

// A record of a type with a field table, in file (big-endian) order.
struct RecordImage {
    const RecordLayout* layout = nullptr;
    std::vector<uint8_t> bytes;
};

// The field table of the type, or null.
const RecordLayout* FindRecordLayout(ResType type);

// An all-zero record of the type (layout null and no bytes for a type
// without a field table).
RecordImage MakeRecord(ResType type);

// Sets one element of a numeric field. False, with error set and the record
// unchanged, for an unknown field, an element past its count, a text field or
// a value outside the field's range.
bool SetRecordValue(RecordImage* record, std::string_view field, uint16_t element, int64_t value, std::string* error);

// Sets a text field (MacRoman bytes). False for an unknown field, a field
// that holds no text, or a text too long for it.
bool SetRecordText(RecordImage* record, std::string_view field, std::string_view text, std::string* error);

void AddRecord(ResourceWriter* writer, const RecordImage& record, int16_t id, const char* name);

// The stored forms of the text resources (MacRoman texts).
std::vector<uint8_t> EncodeStringList(const std::vector<std::string>& strings);  // STR#
std::vector<uint8_t> EncodeString(std::string_view text);                        // STR
std::vector<uint8_t> EncodeDescription(std::string_view text);                   // dësc
// A description with its trailing fields: picture (i16), the movie's file name
// in 32 bytes, zero-filled, and the flags (u16).
struct DescriptionMedia {
    int16_t picture = 0;
    std::string movie;
    uint16_t flags = 0;
};
std::vector<uint8_t> EncodeDescription(std::string_view text, const DescriptionMedia& media);

// The stored forms of the dialog resources (see the sections above).
std::vector<uint8_t> EncodeDialogTemplate(const DialogTemplate& dialog);      // DLOG
std::vector<uint8_t> EncodeItemList(const std::vector<ItemTemplate>& items);  // DITL
std::vector<uint8_t> EncodeMenu(int16_t menuID, const PopupMenu& menu);       // MENU
std::vector<uint8_t> EncodeControlTemplate(const ControlTemplate& control);   // CNTL

// A picture drawn by the builder (see the PICT section above). colors holds
// 0x00RRGGBB values; a kind it does not know gives an empty result.
std::vector<uint8_t> DrawArtPicture(std::string_view kind, int32_t width, int32_t height,
                                    const std::vector<uint32_t>& colors, uint32_t seed, int32_t framesDown = 1);

// A picture of labels (see the PICT section above); empty for a size or a
// column count out of range, or no labels.
std::vector<uint8_t> DrawLabelPicture(int32_t width, int32_t height, int32_t columns,
                                      const std::vector<uint32_t>& colors, const std::vector<std::string>& labels);

// How a sprite sheet's frames lie (see the rlëD section above).
struct SpriteSheetLayout {
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t across = 0;
    int32_t down = 0;
    int32_t turnFrames = 0;
};

// A drawn sheet: 5:5:5 pixels of across x down frames, rows from the top, with
// a mask beside them (0xFFFF transparent, 0 opaque) as the sprite encoder takes
// it.
struct SpriteSheet {
    SpriteSheetLayout layout;
    std::vector<uint16_t> pixels;
    std::vector<uint16_t> mask;
};

// Draws the sheet; false for an unknown kind or a layout out of range.
bool DrawSpriteSheet(std::string_view kind, const SpriteSheetLayout& layout, const std::vector<uint32_t>& colors,
                     uint32_t seed, SpriteSheet* sheet, std::string_view label = {});
// The sheet as an rlëD resource holds it (big-endian); empty when encoding
// fails. Needs the memory manager running.
std::vector<uint8_t> EncodeSpriteSheet(const SpriteSheet& sheet);

// A colour icon and a pixel pattern drawn by the builder (see the cicn and
// ppat sections above); empty for an unknown kind or a size out of range.
std::vector<uint8_t> DrawColorIcon(std::string_view kind, int32_t width, int32_t height, int32_t variant,
                                   const std::vector<uint32_t>& colors);
std::vector<uint8_t> DrawPixelPattern(std::string_view kind, int32_t width, int32_t height,
                                      const std::vector<uint32_t>& colors, uint32_t seed);

// A sound made by the builder (see the snd section above), or an empty result
// for an unknown kind or a value out of range.
std::vector<uint8_t> SynthesizeSound(std::string_view kind, int32_t milliseconds, int32_t fromHertz, int32_t toHertz,
                                     uint32_t seed);

// Compiles one source text and adds its resources to writer. Each problem is
// appended to errors as "fileName:line: message"; true when there was none.
// A resource whose type and ID the writer already holds is an error.
bool RezBuild_AddText(ResourceWriter* writer, std::string_view text, const char* fileName,
                      std::vector<std::string>* errors);

// The program: rezbuild OUTPUT.rez SOURCE... (host paths). Errors go to print,
// one line each. 0 when the output was written, 1 otherwise.
using RezBuildPrint = void (*)(const char* line);
int32_t RezBuildMain(int argc, char** argv, RezBuildPrint print);
