/*
 * Builds the byte layouts for string and description resources. The string encoders share one
 * routine that writes a length byte and then the characters, while the description form with media
 * extends the plain one, so the text's closing zero comes before the media fields. Two-byte
 * numbers go out high byte first.
 */
#include "tools/rezbuild/RezBuild.h"

#include <algorithm>

#include "platform/Forbidden.h"

namespace {

// A length-prefixed string; the readers take at most 255 characters.
void AppendPString(std::vector<uint8_t>* out, std::string_view text)
{
    // A text of 300 characters is cut to 255, so the length byte matches what follows it.
    const size_t length = std::min<size_t>(text.size(), 255);
    out->push_back(static_cast<uint8_t>(length));
    out->insert(out->end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

std::vector<uint8_t> EncodeStringList(const std::vector<std::string>& strings)
{
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(strings.size() >> 8));
    out.push_back(static_cast<uint8_t>(strings.size()));
    for (const std::string& s : strings) AppendPString(&out, s);
    return out;
}

std::vector<uint8_t> EncodeString(std::string_view text)
{
    std::vector<uint8_t> out;
    AppendPString(&out, text);
    return out;
}

std::vector<uint8_t> EncodeDescription(std::string_view text)
{
    std::vector<uint8_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

std::vector<uint8_t> EncodeDescription(std::string_view text, const DescriptionMedia& media)
{
    constexpr size_t kMovieNameBytes = 32;
    std::vector<uint8_t> out = EncodeDescription(text);
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(media.picture) >> 8));
    out.push_back(static_cast<uint8_t>(media.picture & 0xFF));
    std::vector<uint8_t> movie(kMovieNameBytes, 0);
    // At most 31 bytes land in the zeroed field, so a zero ends the name.
    std::copy_n(media.movie.begin(), std::min(media.movie.size(), kMovieNameBytes - 1), movie.begin());
    out.insert(out.end(), movie.begin(), movie.end());
    out.push_back(static_cast<uint8_t>(media.flags >> 8));
    out.push_back(static_cast<uint8_t>(media.flags & 0xFF));
    return out;
}
