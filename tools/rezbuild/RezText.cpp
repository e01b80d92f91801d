// The source text: resources, each a header line in the first column and an
// indented body (see RezBuild.h).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/MacRomanNames.h"
#include "tools/rezbuild/RezBuild.h"
#include "platform/Forbidden.h"

namespace {

enum class TokenKind { Word, Number, Text, Equals };

struct Token {
    TokenKind kind;
    std::string text;  // Word as written (UTF-8), Text in MacRoman
    // Set only for Number tokens. For the other kinds it stays 0, so check the kind before using
    // it.
    int64_t number = 0;
};

// One indented line, already split. ParseBodyLine makes sure that values holds no Equals token, so
// the builders have only words, numbers and texts to tell apart. A key with nothing after its
// equals sign gives empty values.
struct BodyLine {
    int32_t line;
    std::string key;  // empty for a line of values alone
    std::vector<Token> values;
};

// One resource as parsed, before its bytes are built. An empty typeName marks a header that
// failed, and RezBuild_AddText skips such a section.
struct Section {
    int32_t line;
    std::string typeName;  // as written
    // The typeName in MacRoman, padded with spaces to four characters, so a three-letter STR gets
    // one trailing space.
    ResType type;
    int16_t id;
    std::string name;
    std::vector<BodyLine> body;
};

// Carries the error list through the parsing and building of one source text. The list belongs to
// the caller and may already hold messages about other files, so the failed flag, not an empty
// list, tells whether this text went wrong.
struct Context {
    const char* fileName;
    std::vector<std::string>* errors;
    bool failed = false;

    void Error(int32_t line, const std::string& message)
    {
        errors->push_back(std::string(fileName) + ":" + std::to_string(line) + ": " + message);
        failed = true;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool ToMacRoman(const std::string& utf8, std::string* mac)
{
    // One output byte per input byte plus the terminator is enough, because a MacRoman character
    // takes one byte and a UTF-8 character at least one.
    std::vector<char> out(utf8.size() + 1);
    if (!Utf8ToMacRoman(utf8.c_str(), out.data(), out.size())) return false;
    *mac = out.data();
    return true;
}

// One quoted string starting at text[*at] == '"'; *at ends behind it.
bool ReadQuoted(std::string_view text, size_t* at, std::string* utf8, std::string* problem)
{
    // The line comes without its newline, so a string cannot run on into the next line; reaching
    // the end means it is unterminated. On failure *at stays on the opening quote.
    for (size_t i = *at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            *at = i + 1;
            return true;
        }
        if (c != '\\') {
            utf8->push_back(c);
            continue;
        }
        // Stepping to the character behind the backslash keeps an escaped quote from ending the
        // string. A backslash at the very end of the line leaves the loop and counts as
        // unterminated.
        if (++i == text.size()) break;
        switch (text[i]) {
            case '"': utf8->push_back('"'); break;
            case '\\': utf8->push_back('\\'); break;
            case 'n': utf8->push_back('\n'); break;
            case 'r': utf8->push_back('\r'); break;
            case 't': utf8->push_back('\t'); break;
            default: *problem = std::string("unknown escape \\") + text[i]; return false;
        }
    }
    *problem = "unterminated string";
    return false;
}

// Reads an optional minus sign followed by decimal digits or 0x and hexadecimal digits, so -0x10
// gives -16. *value is written only on success.
bool ParseNumber(const std::string& word, int64_t* value)
{
    const bool negative = !word.empty() && word[0] == '-';
    const std::string digits = negative ? word.substr(1) : word;
    // The prefix counts only with a digit position behind it. A bare 0x is treated as decimal and
    // then refused because of its x.
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const std::string body = hex ? digits.substr(2) : digits;
    // Ten digits bound the value before strtoll sees it. The largest magnitudes are 9999999999 and
    // 0xFFFFFFFFFF, both well inside int64_t, so neither the conversion nor the negation can
    // overflow. Leading zeros count toward the ten.
    if (body.empty() || body.size() > 10) return false;
    const auto isDigit = [hex](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
    };
    // strtoll alone would accept a second sign and would stop quietly at a stray letter. This
    // check refuses --5 and 12ab.
    if (!std::all_of(body.begin(), body.end(), isDigit)) return false;
    const int64_t magnitude = std::strtoll(body.c_str(), nullptr, hex ? 16 : 10);
    *value = negative ? -magnitude : magnitude;
    return true;
}

// The tokens of a line from position at on; false with problem set on a bad token.
bool Tokenize(std::string_view line, size_t at, std::vector<Token>* tokens, std::string* problem)
{
    // The first character of each token picks the branch. A # ends the line here, but one inside
    // quotes has been consumed by ReadQuoted and stays part of the text.
    while (at < line.size()) {
        const char c = line[at];
        if (IsSpace(c)) {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '=') {
            tokens->push_back({TokenKind::Equals, "="});
            ++at;
        } else if (c == '"') {
            std::string utf8, mac;
            if (!ReadQuoted(line, &at, &utf8, problem)) return false;
            // Converting at this point means that later length limits, such as 255 for a resource
            // name, count MacRoman bytes and not UTF-8 bytes.
            if (!ToMacRoman(utf8, &mac)) {
                *problem = "text \"" + utf8 + "\" has characters MacRoman lacks";
                return false;
            }
            tokens->push_back({TokenKind::Text, mac});
        } else {
            // A word also ends at an equals sign, a quote or a #, so Size=32 splits into three
            // tokens without any spaces.
            size_t end = at;
            while (end < line.size() && !IsSpace(line[end]) && line[end] != '=' && line[end] != '"' && line[end] != '#')
                ++end;
            Token token{TokenKind::Word, std::string(line.substr(at, end - at))};
            const char first = token.text[0];
            // A word that starts with a digit or a minus must be a number as a whole. 12ab is
            // therefore an error and not a word, and no field name can begin that way.
            if ((first >= '0' && first <= '9') || first == '-') {
                if (!ParseNumber(token.text, &token.number)) {
                    *problem = "bad number " + token.text;
                    return false;
                }
                token.kind = TokenKind::Number;
            }
            tokens->push_back(token);
            at = end;
        }
    }
    return true;
}

// "TYPE ID [\"name\"]"
bool ParseHeader(std::string_view line, int32_t lineNumber, Context* context, Section* section)
{
    // The type is cut off by hand, up to the first space or tab, before the tokenizer sees the
    // line. Otherwise the # in a type such as STR# would start a comment.
    size_t end = 0;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    section->line = lineNumber;
    section->typeName = std::string(line.substr(0, end));
    std::string mac;
    // The limit of four is tested after conversion, so a type with characters that take several
    // bytes in UTF-8 still fits.
    if (!ToMacRoman(section->typeName, &mac) || mac.empty() || mac.size() > 4) {
        context->Error(lineNumber, "bad resource type " + section->typeName);
        return false;
    }
    mac.resize(4, ' ');
    section->type = MakeResType(mac[0], mac[1], mac[2], mac[3]);
    std::vector<Token> tokens;
    std::string problem;
    if (!Tokenize(line, end, &tokens, &problem)) {
        context->Error(lineNumber, problem);
        return false;
    }
    // The count is tested before tokens[0] is touched, since a header with nothing but a type
    // leaves the vector empty.
    const bool shapeOk = (tokens.size() == 1 || (tokens.size() == 2 && tokens[1].kind == TokenKind::Text)) &&
                         tokens[0].kind == TokenKind::Number;
    // The range has to be checked before the cast below, which would turn 40000 into -25536.
    if (!shapeOk || tokens[0].number < INT16_MIN || tokens[0].number > INT16_MAX) {
        context->Error(lineNumber, "expected: type, ID (-32768..32767) and an optional quoted name");
        return false;
    }
    section->id = static_cast<int16_t>(tokens[0].number);
    if (tokens.size() == 2) section->name = tokens[1].text;
    if (section->name.size() > 255) {
        context->Error(lineNumber, "a resource name holds at most 255 characters");
        return false;
    }
    return true;
}

// Splits an indented line into an optional key and its values. The first two tokens become the key
// only when they are a bare word and an equals sign; a quoted text or a number in front leaves the
// equals sign among the values, where the loop refuses it.
bool ParseBodyLine(std::string_view line, int32_t lineNumber, Context* context, BodyLine* body)
{
    std::vector<Token> tokens;
    std::string problem;
    if (!Tokenize(line, 0, &tokens, &problem)) {
        context->Error(lineNumber, problem);
        return false;
    }
    body->line = lineNumber;
    if (tokens.size() >= 2 && tokens[0].kind == TokenKind::Word && tokens[1].kind == TokenKind::Equals) {
        body->key = tokens[0].text;
        tokens.erase(tokens.begin(), tokens.begin() + 2);
    }
    // An equals sign still present here is a second one, as in A = 1 = 2, or has no usable key
    // before it.
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Equals) {
            context->Error(lineNumber, "unexpected \"=\"");
            return false;
        }
    }
    body->values = std::move(tokens);
    return true;
}

// Walks the text line by line and sorts the lines by where they begin: the first column opens a
// resource, and an indented line belongs to the latest one opened. Errors are recorded and the
// walk goes on, so one run can report several.
std::vector<Section> ParseSections(std::string_view text, Context* context)
{
    std::vector<Section> sections;
    int32_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a newline this lands one past the end of the text, which ends
        // the loop.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so messages give the line's true
        // number in the source.
        ++lineNumber;
        // Accepts sources with CR LF line ends. Left in place, the CR would become part of the
        // last word on the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        // A failed header still opens a section. Without that placeholder its body lines would be
        // added to the resource before it and be built or reported there.
        if (first == 0) {
            Section section;
            if (ParseHeader(line, lineNumber, context, &section))
                sections.push_back(std::move(section));
            else
                sections.push_back({lineNumber, "", 0, 0, "", {}});  // its body is skipped
            continue;
        }
        if (sections.empty()) {
            context->Error(lineNumber, "an indented line before the first resource");
            continue;
        }
        BodyLine body;
        // A failed line is left out of the body, but the error it recorded already makes
        // RezBuild_AddText reject the whole text, so no shortened resource gets through.
        if (ParseBodyLine(line, lineNumber, context, &body)) sections.back().body.push_back(std::move(body));
    }
    return sections;
}

// Body lines that hold exactly one text each, with no key.
bool TextLines(const Section& section, Context* context, std::vector<std::string>* texts)
{
    // Goes on after a bad line so that the others are reported too. On success texts and
    // section.body run in parallel, and BuildSection relies on that to find the line of a string
    // that is too long.
    bool ok = true;
    for (const BodyLine& line : section.body) {
        if (!line.key.empty() || line.values.size() != 1 || line.values[0].kind != TokenKind::Text) {
            context->Error(line.line, "expected one quoted string");
            ok = false;
        } else {
            texts->push_back(line.values[0].text);
        }
    }
    return ok;
}

// One "field = values" line into the record; false with error set.
bool SetFieldLine(RecordImage* record, const BodyLine& line, std::string* error)
{
    // The first value chooses the path: a text goes whole to SetRecordText, and anything else must
    // be a list of numbers stored element by element. A bare word ends up in the number loop and
    // is refused there.
    if (line.values.empty()) {
        *error = line.key + " has no value";
        return false;
    }
    if (line.values[0].kind == TokenKind::Text) {
        if (line.values.size() != 1) {
            *error = line.key + " takes one text";
            return false;
        }
        return SetRecordText(record, line.key, line.values[0].text, error);
    }
    for (size_t i = 0; i < line.values.size(); ++i) {
        if (line.values[i].kind != TokenKind::Number) {
            *error = "expected a number, not " + line.values[i].text;
            return false;
        }
        // Holding the index at 65535 keeps a very long list from wrapping, which would send value
        // 65536 back to element 0.
        const auto element = static_cast<uint16_t>(std::min<size_t>(i, 0xFFFF));
        if (!SetRecordValue(record, line.key, element, line.values[i].number, error)) return false;
    }
    return true;
}

// Fills the image that MakeRecord supplies for the type, one field per line, with no order
// demanded of the lines. A bad line is reported and the rest are still tried.
bool BuildRecord(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    RecordImage record = MakeRecord(section.type);
    std::vector<std::string> seen;
    bool ok = true;
    for (const BodyLine& line : section.body) {
        std::string error;
        if (line.key.empty())
            error = "expected: field = values";
        else if (std::find(seen.begin(), seen.end(), line.key) != seen.end())
            error = line.key + " is given twice";
        else
            SetFieldLine(&record, line, &error);
        // The key is remembered even when its line failed, so a second line for the same field is
        // reported as a repeat.
        seen.push_back(line.key);
        // The message, not the return value of SetFieldLine, decides whether the line failed. Any
        // failing path in there therefore has to set one.
        if (!error.empty()) {
            context->Error(line.line, error);
            ok = false;
        }
    }
    *data = std::move(record.bytes);
    return ok;
}

// The lines of a drawn resource: its kind, its size and what else its type takes.
struct ArtForm {
    // The key that names what to draw differs by type, so it is part of the form; the same goes
    // for the key that gives the size.
    const char* kindKey;
    const char* sizeKey;
    // Which optional lines the type accepts: Tiles, Turn, Variant and a single Label. The tables
    // below fill these by position, so a flag inserted between them would silently shift the
    // others.
    bool tiles, turn, variant, label;
    const char* usage;
    bool labels = false;  // takes Columns = n and Text = "label" lines
};

// The one form that sets labels, because a picture of kind labels is drawn from Text and Columns
// lines. Tiles is read as two numbers here as well, but BuildPicture passes on just the second.
constexpr ArtForm kPictureForm{"Art",
                               "Size",
                               true,
                               false,
                               false,
                               false,
                               "expected Art = kind, Size = width height, Tiles = 1 down, Colors = 0xRRGGBB..., "
                               "Seed = n, Columns = n or Text = \"label\"",
                               true};
// The one form that takes Turn and Label.
constexpr ArtForm kSheetForm{"Sprite",
                             "Frame",
                             true,
                             true,
                             false,
                             true,
                             "expected Sprite = kind, Frame = width height, Tiles = across down, Turn = frames, "
                             "Colors = 0xRRGGBB..., Label = \"text\" or Seed = n"};
// The one form that takes Variant.
constexpr ArtForm kIconForm{"Icon",
                            "Size",
                            false,
                            false,
                            true,
                            false,
                            "expected Icon = kind, Size = width height, Variant = n or Colors = 0xRRGGBB..."};
constexpr ArtForm kPatternForm{"Pattern",
                               "Size",
                               false,
                               false,
                               false,
                               false,
                               "expected Pattern = kind, Size = width height, Colors = 0xRRGGBB..., or Seed = n"};

// What ReadArtLines collects for the drawing calls. Size and tiles keep their zeros when their
// line is missing; the reader does not insist on any line, so the zeros travel on to the call that
// draws.
struct ArtLines {
    std::string kind;
    std::vector<int32_t> size = {0, 0};
    std::vector<int32_t> tiles = {0, 0};
    int32_t turn = 0;
    int32_t variant = 0;
    std::vector<uint32_t> colors;
    uint32_t seed = 0;
    // A label picture without a Columns line gets one column.
    int32_t columns = 1;
    std::vector<std::string> texts;
    std::string label;
};

// Numbers far out of any range stay out of range once narrowed.
int32_t Narrow(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -1, 1000000)); }

// Matches each body line against the keys, value counts and value kinds that the form allows. A
// line that fits none of them gets the form's usage text and ends the reading. A repeated line
// replaces the earlier value, except for Colors and Text, which add to what is there.
bool ReadArtLines(const Section& section, const ArtForm& form, Context* context, ArtLines* art)
{
    // The resource ID serves as the seed until a Seed line replaces it, so resources with
    // different IDs start from different seeds. A negative ID wraps: -1 becomes 0xFFFFFFFF.
    art->seed = static_cast<uint32_t>(section.id);
    for (const BodyLine& line : section.body) {
        // This is also true for a line with no values, which is why the tests below look at count
        // as well.
        const bool numbers = std::all_of(line.values.begin(), line.values.end(),
                                         [](const Token& t) { return t.kind == TokenKind::Number; });
        const size_t count = line.values.size();
        // A plain cast to 32 bits would turn 4294967297 into 1, which looks valid. Through Narrow
        // it becomes 1000000.
        const auto number = [&line](size_t i) { return Narrow(line.values[i].number); };
        // Not a number means a bare word or a quoted text at this point, so the kind may be
        // written with or without quotes.
        if (line.key == form.kindKey && count == 1 && !numbers) {
            art->kind = line.values[0].text;
        } else if (line.key == form.sizeKey && count == 2 && numbers) {
            art->size = {number(0), number(1)};
        } else if (form.tiles && line.key == "Tiles" && count == 2 && numbers) {
            art->tiles = {number(0), number(1)};
        } else if (form.turn && line.key == "Turn" && count == 1 && numbers) {
            art->turn = number(0);
        } else if (form.variant && line.key == "Variant" && count == 1 && numbers) {
            art->variant = number(0);
        } else if (line.key == "Colors" && count > 0 && numbers) {
            // Keeps the low 24 bits, so 0xFF112233 is stored as 0x112233. Several Colors lines
            // build up one list in source order.
            for (const Token& t : line.values) art->colors.push_back(static_cast<uint32_t>(t.number & 0xFFFFFF));
        } else if (line.key == "Seed" && count == 1 && numbers) {
            // Taken without Narrow, which would cap the seed at 1000000. The cast keeps the low 32
            // bits, so -1 gives 0xFFFFFFFF.
            art->seed = static_cast<uint32_t>(line.values[0].number);
        } else if (form.labels && line.key == "Columns" && count == 1 && numbers) {
            art->columns = number(0);
        } else if (form.labels && line.key == "Text" && count == 1 && line.values[0].kind == TokenKind::Text) {
            art->texts.push_back(line.values[0].text);
        } else if (form.label && line.key == "Label" && count == 1 && !numbers) {
            art->label = line.values[0].text;
        } else {
            context->Error(line.line, form.usage);
            return false;
        }
    }
    return true;
}

// The drawn bytes, or an error on the section's header line when there are none.
bool Drawn(const Section& section, Context* context, std::vector<uint8_t> bytes, const char* problem,
           std::vector<uint8_t>* data)
{
    *data = std::move(bytes);
    // Empty bytes are how a failed drawing shows itself, so this is where a wrong kind or size is
    // reported. The message goes to the header line, as a setting that was left out has no line of
    // its own.
    if (data->empty()) context->Error(section.line, problem);
    return !data->empty();
}

bool BuildPicture(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    ArtLines art;
    if (!ReadArtLines(section, kPictureForm, context, &art)) return false;
    // This kind is drawn from the text lines, the column count and the colors; seed and tiles play
    // no part. The other kinds take the opposite path and are given seed and tiles but neither
    // texts nor columns.
    if (art.kind == "labels") {
        return Drawn(section, context, DrawLabelPicture(art.size[0], art.size[1], art.columns, art.colors, art.texts),
                     "a label picture needs a Size of 1..2048, Columns of 1..16 and a Text line or more", data);
    }
    return Drawn(section, context,
                 DrawArtPicture(art.kind, art.size[0], art.size[1], art.colors, art.seed, art.tiles[1]),
                 "a picture needs a known Art kind and a Size of 1..2048", data);
}

bool BuildSpriteSheet(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    ArtLines art;
    if (!ReadArtLines(section, kSheetForm, context, &art)) return false;
    const SpriteSheetLayout layout{art.size[0], art.size[1], art.tiles[0], art.tiles[1], art.turn};
    SpriteSheet sheet;
    std::vector<uint8_t> bytes;
    // Drawing and encoding are separate steps. If the drawing fails, the sheet is not encoded and
    // bytes stays empty, which Drawn turns into the error.
    if (DrawSpriteSheet(art.kind, layout, art.colors, art.seed, &sheet, art.label)) bytes = EncodeSpriteSheet(sheet);
    return Drawn(section, context, std::move(bytes),
                 "a sprite sheet needs a known Sprite kind, a Frame of 1..512, Tiles of 1..64 and a Turn of 0..4096",
                 data);
}

bool BuildIcon(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    ArtLines art;
    if (!ReadArtLines(section, kIconForm, context, &art)) return false;
    return Drawn(section, context, DrawColorIcon(art.kind, art.size[0], art.size[1], art.variant, art.colors),
                 "an icon needs a known Icon kind, a Size of 1..256 and a Variant of 0 or more", data);
}

bool BuildPattern(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    ArtLines art;
    if (!ReadArtLines(section, kPatternForm, context, &art)) return false;
    return Drawn(section, context, DrawPixelPattern(art.kind, art.size[0], art.size[1], art.colors, art.seed),
                 "a pattern needs a known Pattern kind and a Size of 1..256", data);
}

// Reads its lines in the same way as ReadArtLines, but with keys of its own, and stops at the
// first line it cannot use. Missing lines leave an empty kind or zeros, and SynthesizeSound
// decides whether those will do.
bool BuildSound(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    std::string kind;
    int64_t milliseconds = 0;
    std::vector<int64_t> pitch = {0, 0};
    // As with drawings, the ID is the seed unless a Seed line replaces it.
    uint32_t seed = static_cast<uint32_t>(section.id);
    for (const BodyLine& line : section.body) {
        const bool numbers = std::all_of(line.values.begin(), line.values.end(),
                                         [](const Token& t) { return t.kind == TokenKind::Number; });
        if (line.key == "Synth" && line.values.size() == 1 && !numbers) {
            kind = line.values[0].text;
        } else if (line.key == "Duration" && line.values.size() == 1 && numbers) {
            milliseconds = line.values[0].number;
        } else if (line.key == "Pitch" && (line.values.size() == 1 || line.values.size() == 2) && numbers) {
            // With a single value the first and the last token are the same, so Pitch = 440 gives
            // 440 twice, while Pitch = 440 880 keeps both.
            pitch = {line.values[0].number, line.values.back().number};
        } else if (line.key == "Seed" && line.values.size() == 1 && numbers) {
            seed = static_cast<uint32_t>(line.values[0].number);
        } else {
            context->Error(line.line, "expected Synth = kind, Duration = milliseconds, Pitch = hertz..., or Seed = n");
            return false;
        }
    }
    // The same bounds as Narrow: a value too large for 32 bits ends at 1000000 and a negative one
    // at -1, instead of wrapping into something plausible.
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, 1000000)); };
    *data = SynthesizeSound(kind, clamp(milliseconds), clamp(pitch[0]), clamp(pitch[1]), seed);
    if (data->empty())
        context->Error(section.line, "a sound needs a known Synth kind, a Duration and a Pitch in range");
    return !data->empty();
}

// The kind has to be tested too, because a word or a text carries the number 0 and would pass any
// range that includes it. The bounds are inclusive and 64 bits wide, so UINT32_MAX can be given as
// it is.
bool IsNumber(const Token& t, int64_t low, int64_t high)
{
    return t.kind == TokenKind::Number && t.number >= low && t.number <= high;
}

// The first four values as top, left, bottom, right.
bool ReadRect(const std::vector<Token>& values, Rect* rect)
{
    // Extra values are left to the caller, since a dialog item carries its text or ID as the
    // fifth. The rectangle is written only after all four numbers have passed, and nothing checks
    // that bottom lies below top.
    if (values.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (!IsNumber(values[i], INT16_MIN, INT16_MAX)) return false;
    }
    *rect = Rect{static_cast<int16_t>(values[0].number), static_cast<int16_t>(values[1].number),
                 static_cast<int16_t>(values[2].number), static_cast<int16_t>(values[3].number)};
    return true;
}

// Writes a length byte and then the characters, with no terminator. out needs room for 256 bytes.
// Longer text would be cut at 255, but both callers refuse it beforehand with an error.
void CopyPascal(const std::string& text, uint8_t* out)
{
    const size_t length = std::min<size_t>(text.size(), 255);
    out[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, out + 1);
}

bool BuildDialogTemplate(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    // The item list ID starts out as the dialog's own ID, so dialog 128 without an Items line
    // refers to item list 128.
    DialogTemplate dialog{{}, section.id};
    // Kept as a separate flag because a rectangle of zeros looks the same as one that was never
    // given.
    bool bounded = false;
    for (const BodyLine& line : section.body) {
        if (line.key == "Bounds" && line.values.size() == 4 && ReadRect(line.values, &dialog.bounds)) {
            bounded = true;
        } else if (line.key == "Items" && line.values.size() == 1 && IsNumber(line.values[0], INT16_MIN, INT16_MAX)) {
            dialog.itemListID = static_cast<int16_t>(line.values[0].number);
        } else {
            context->Error(line.line, "expected Bounds = top left bottom right, or Items = DITL ID");
            return false;
        }
    }
    if (!bounded) {
        context->Error(section.line, "a dialog needs its Bounds");
        return false;
    }
    *data = EncodeDialogTemplate(dialog);
    return true;
}

struct ItemKindName {
    const char* name;
    uint8_t kind;
};
// Names are compared exactly, including case. The error text in ReadDialogItem repeats them by
// hand, so a kind added here has to be added there too.
constexpr ItemKindName kItemKinds[] = {
    {"User", kUserItem},         {"Button", kButtonItem},   {"CheckBox", kCheckBoxItem},
    {"Radio", kRadioButtonItem}, {"Control", kControlItem}, {"Text", kStaticTextItem},
    {"Edit", kEditTextItem},     {"Icon", kIconItem},       {"Picture", kPictureItem},
};

// "Kind = top left bottom right [text | ID]"
bool ReadDialogItem(const BodyLine& line, ItemTemplate* item, std::string* error)
{
    const auto* kind = std::find_if(std::begin(kItemKinds), std::end(kItemKinds),
                                    [&line](const ItemKindName& k) { return line.key == k.name; });
    if (kind == std::end(kItemKinds)) {
        *error = "expected an item kind (Button, CheckBox, Radio, Text, Edit, User, Control, Icon, Picture) = rect ...";
        return false;
    }
    *item = ItemTemplate{};
    item->kind = kind->kind;
    if (!ReadRect(line.values, &item->rect)) {
        *error = "expected the item's rectangle: top left bottom right";
        return false;
    }
    // Decides what may follow the rectangle: nothing for a user item, a resource ID for these
    // three kinds and a quoted text for the rest. ReadRect looks only at the first four values, so
    // the exact counts below are what catch surplus ones.
    const bool wantsID = item->kind == kControlItem || item->kind == kIconItem || item->kind == kPictureItem;
    if (item->kind == kUserItem) {
        if (line.values.size() == 4) return true;
        *error = "a user item has only its rectangle";
    } else if (wantsID) {
        if (line.values.size() == 5 && IsNumber(line.values[4], INT16_MIN, INT16_MAX)) {
            item->resourceID = static_cast<int16_t>(line.values[4].number);
            return true;
        }
        *error = line.key + " takes its rectangle and a resource ID";
    } else {
        // The length is checked before CopyPascal, which would otherwise shorten the text without
        // a message.
        if (line.values.size() == 5 && line.values[4].kind == TokenKind::Text && line.values[4].text.size() <= 255) {
            CopyPascal(line.values[4].text, item->text);
            return true;
        }
        *error = line.key + " takes its rectangle and a quoted text of at most 255 characters";
    }
    return false;
}

// Items keep the order of their lines, so moving a line in the source changes the item's place in
// the list. The first bad line ends the build of this resource.
bool BuildItemList(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    std::vector<ItemTemplate> items;
    for (const BodyLine& line : section.body) {
        ItemTemplate item;
        std::string error;
        if (!ReadDialogItem(line, &item, &error)) {
            context->Error(line.line, error);
            return false;
        }
        items.push_back(item);
    }
    if (items.empty() || items.size() > 0x7FFF) {
        context->Error(section.line, "an item list holds 1 to 32767 items");
        return false;
    }
    *data = EncodeItemList(items);
    return true;
}

// Collects the Title line and the quoted entries, in source order, for EncodeMenu. Neither a title
// nor an entry is required here.
bool BuildMenu(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    auto menu = std::make_unique<PopupMenu>();
    for (const BodyLine& line : section.body) {
        // The copies below have no bound of their own, so this limit of 255 characters is the only
        // thing that restricts how much they write.
        const bool oneText = line.values.size() == 1 && line.values[0].kind == TokenKind::Text &&
                             !line.values[0].text.empty() && line.values[0].text.size() <= 255;
        if (oneText && line.key == "Title") {
            std::copy(line.values[0].text.begin(), line.values[0].text.end(), menu->title);
        } else if (oneText && line.key.empty() && menu->count < kMaxPopupEntries) {
            // Only the characters are stored, without a length or terminator, so where an entry
            // ends depends on what its slot held to begin with. The count moves on in the same
            // expression, after the slot has been chosen.
            std::copy(line.values[0].text.begin(), line.values[0].text.end(), menu->entries[menu->count++].text);
        } else {
            context->Error(line.line, "expected Title = \"text\" or one quoted entry (1..255 characters, at most 256)");
            return false;
        }
    }
    *data = EncodeMenu(section.id, *menu);
    return true;
}

// Takes either a quoted text of four characters, packed the way a resource type is, or a number
// that fits in 32 bits.
bool ReadRefCon(const Token& value, uint32_t* refCon)
{
    // The length counts MacRoman bytes. A text of any other length drops through to the number
    // test, which refuses it.
    if (value.kind == TokenKind::Text && value.text.size() == 4) {
        const auto* t = reinterpret_cast<const uint8_t*>(value.text.data());
        *refCon = MakeResType(t[0], t[1], t[2], t[3]);
        return true;
    }
    // The range covers both the signed and the unsigned 32-bit readings, so -1 and 0xFFFFFFFF are
    // both accepted and give the same bits.
    if (!IsNumber(value, INT32_MIN, UINT32_MAX)) return false;
    *refCon = static_cast<uint32_t>(value.number);
    return true;
}

bool BuildControl(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    ControlTemplate control{};
    // Replaces the zero from the initialiser, so a control without a Visible line has 1 here. The
    // other numbers in the table start at 0.
    control.visible = 1;
    // Ties each key to the field it sets, so that these keys share one range check. The pointers
    // aim into control, which must stay where it is while the table is in use.
    const std::pair<const char*, int16_t*> numbers[] = {{"Value", &control.value},
                                                        {"Visible", &control.visible},
                                                        {"Maximum", &control.maximum},
                                                        {"Minimum", &control.minimum},
                                                        {"Proc", &control.procID}};
    bool bounded = false;
    for (const BodyLine& line : section.body) {
        const auto* number = std::find_if(std::begin(numbers), std::end(numbers),
                                          [&line](const auto& n) { return line.key == n.first; });
        const bool one = line.values.size() == 1;
        // Stays false for an unknown key, which therefore ends in the same message as a known key
        // with a bad value.
        bool ok = false;
        if (line.key == "Bounds") {
            ok = line.values.size() == 4 && ReadRect(line.values, &control.bounds);
            bounded = ok;
        } else if (number != std::end(numbers)) {
            ok = one && IsNumber(line.values[0], INT16_MIN, INT16_MAX);
            if (ok) *number->second = static_cast<int16_t>(line.values[0].number);
        } else if (line.key == "RefCon") {
            ok = one && ReadRefCon(line.values[0], &control.refCon);
        } else if (line.key == "Title") {
            ok = one && line.values[0].kind == TokenKind::Text && line.values[0].text.size() <= 255;
            if (ok) CopyPascal(line.values[0].text, control.title);
        }
        if (!ok) {
            context->Error(line.line,
                           "expected Bounds = rect, Value, Visible, Maximum, Minimum or Proc = number, RefCon = "
                           "number or \"type\", or Title = \"text\"");
            return false;
        }
    }
    if (!bounded) {
        context->Error(section.line, "a control needs its Bounds");
        return false;
    }
    *data = EncodeControlTemplate(control);
    return true;
}

// Quoted lines of text, then the optional picture, movie and flags lines.
bool BuildDescription(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    std::string joined;
    // Counting lines, not testing whether joined is empty, keeps a blank first line: an empty
    // string followed by "a" gives a carriage return and then the a.
    size_t lines = 0;
    DescriptionMedia media;
    bool withMedia = false;
    for (const BodyLine& line : section.body) {
        const bool one = line.values.size() == 1;
        bool ok = false;
        if (line.key.empty()) {
            // Once a Picture, Movie or Flags line has been accepted, further text is refused, so
            // the text forms one block ahead of them.
            ok = !withMedia && one && line.values[0].kind == TokenKind::Text;
            // The break is a carriage return, the classic Mac line end. It goes in front of each
            // string but the first, so nothing trails the last one.
            if (ok) joined += (lines++ > 0 ? "\r" : "") + line.values[0].text;
        } else if (line.key == "Picture") {
            ok = one && IsNumber(line.values[0], INT16_MIN, INT16_MAX);
            if (ok) media.picture = static_cast<int16_t>(line.values[0].number);
        } else if (line.key == "Movie") {
            ok = one && line.values[0].kind == TokenKind::Text && line.values[0].text.size() <= 31;
            if (ok) media.movie = line.values[0].text;
        } else if (line.key == "Flags") {
            ok = one && IsNumber(line.values[0], 0, UINT16_MAX);
            if (ok) media.flags = static_cast<uint16_t>(line.values[0].number);
        }
        if (!ok) {
            context->Error(line.line,
                           "expected one quoted string, then Picture = ID, Movie = \"name\" (at most 31 "
                           "characters) or Flags = number");
            return false;
        }
        // Any accepted key switches this on, even when its value equals the default. It then
        // decides whether EncodeDescription is called with the media or with the text alone.
        withMedia = withMedia || !line.key.empty();
    }
    *data = withMedia ? EncodeDescription(joined, media) : EncodeDescription(joined);
    return true;
}

// Picks the builder for the section's type. A false result comes with an error recorded in the
// context, and data counts only when the result is true; a new case has to keep both rules,
// because RezBuild_AddText looks at nothing else.
bool BuildSection(const Section& section, Context* context, std::vector<uint8_t>* data)
{
    // Record layouts are looked up first, so a type that has one does not reach the switch even if
    // it is given a case there.
    if (FindRecordLayout(section.type) != nullptr) return BuildRecord(section, context, data);
    std::vector<std::string> texts;
    switch (section.type) {
        case kResTypePict: return BuildPicture(section, context, data);
        case kResTypeRleD: return BuildSpriteSheet(section, context, data);
        case kResTypeCicn: return BuildIcon(section, context, data);
        case kResTypePpat: return BuildPattern(section, context, data);
        case kResTypeSnd: return BuildSound(section, context, data);
        case kResTypeDlog: return BuildDialogTemplate(section, context, data);
        case kResTypeDitl: return BuildItemList(section, context, data);
        case kResTypeMenu: return BuildMenu(section, context, data);
        case kResTypeCntl: return BuildControl(section, context, data);
        case kResTypeDesc: return BuildDescription(section, context, data);
        case kResTypeStrList:
        case kResTypeStr: {
            if (!TextLines(section, context, &texts)) return false;
            for (size_t i = 0; i < texts.size(); ++i) {
                if (texts[i].size() > 255) {
                    context->Error(section.body[i].line, "a string holds at most 255 characters");
                    return false;
                }
            }
            if (section.type == kResTypeStrList) {
                // 0x7FFF is 32767, the largest count a signed 16-bit number can hold.
                if (texts.size() > 0x7FFF) {
                    context->Error(section.line, "too many strings");
                    return false;
                }
                *data = EncodeStringList(texts);
            } else {
                // No string at all is refused as well as two or more, whereas a list may be empty.
                if (texts.size() != 1) {
                    context->Error(section.line, "a STR resource holds one string");
                    return false;
                }
                *data = EncodeString(texts[0]);
            }
            return true;
        }
        default: context->Error(section.line, "no way to build resources of type " + section.typeName); return false;
    }
}

// Type and ID together identify a resource; the name plays no part. The search is linear and runs
// twice per section, over the writer and over the staged resources.
bool Holds(const ResourceWriter& writer, ResType type, int16_t id)
{
    return std::any_of(writer.resources.begin(), writer.resources.end(),
                       [&](const ResourceWriterItem& item) { return item.type == type && item.id == id; });
}

}  // namespace

// Parses the whole text first and then builds section by section, so complaints about form come
// before those about content. Adding is all or nothing: the writer is left unchanged unless the
// whole text succeeded, though the loop goes on after an error to find more.
bool RezBuild_AddText(ResourceWriter* writer, std::string_view text, const char* fileName,
                      std::vector<std::string>* errors)
{
    Context context{fileName, errors};
    // Holds the finished resources until the whole text is known to be good.
    ResourceWriter built;
    for (const Section& section : ParseSections(text, &context)) {
        if (section.typeName.empty()) continue;
        // Looks at resources from earlier texts and at those staged from this one. A section that
        // failed to build is not staged, so a second definition of it is built as usual and not
        // called a repeat.
        if (Holds(*writer, section.type, section.id) || Holds(built, section.type, section.id)) {
            context.Error(section.line, section.typeName + " " + std::to_string(section.id) + " is defined twice");
            continue;
        }
        std::vector<uint8_t> data;
        if (BuildSection(section, &context, &data)) {
            ResourceWriter_Add(&built, section.type, section.id, section.name.c_str(), data.data(),
                               static_cast<uint32_t>(data.size()));
        }
    }
    // A single error is enough, including one from a header whose section was skipped above.
    if (context.failed) return false;
    // No second duplicate check is needed, since each item was compared with the writer before it
    // was staged and the writer has not changed since.
    for (ResourceWriterItem& item : built.resources) writer->resources.push_back(std::move(item));
    return true;
}
