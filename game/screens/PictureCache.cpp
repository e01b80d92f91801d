#include "game/screens/PictureCache.h"

#include "game/data/Setup.h"
#include "platform/Ticks.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

std::array<PictureCacheEntry, kPictureCacheEntries> PictureCache;
OffscreenBuffer PictureCacheBuffer{};

namespace {

Rect Square(int index)
{
    const auto left = static_cast<int16_t>(kCachedPictureSize * index);
    return Rect{0, left, kCachedPictureSize, static_cast<int16_t>(left + kCachedPictureSize)};
}

void CopySquare(int index, OffscreenBuffer* destination, const Rect* destinationRect)
{
    const Rect square = Square(index);
    CopyBits(GetOffscreenPixMap(&PictureCacheBuffer), GetOffscreenPixMap(destination), &square, destinationRect, 0);
}

// The last free entry, else the least recently used (the lowest index of
// equals).
int ChooseVictim(int lastFree)
{
    if (lastFree >= 0) return lastFree;
    int oldest = 0;
    for (int i = 1; i < kPictureCacheEntries; ++i) {
        if (PictureCache[i].lastUse < PictureCache[oldest].lastUse) oldest = i;
    }
    return oldest;
}

// A picture that does not exist must not take a square: the entry would keep
// its old ID over a black square and show black for that picture later.
void PaintBlack(OffscreenBuffer* destination, const Rect* destinationRect)
{
    SetPort(destination->port);
    FillRectRGB(destinationRect, &Black);
}

}  // namespace

void ResetPictureCache()
{
    PictureCache.fill(PictureCacheEntry{-1, 0});
    DisposePictureCache();
    const Rect bounds{0, 0, kCachedPictureSize, static_cast<int16_t>(kCachedPictureSize * kPictureCacheEntries)};
    NewOffscreen(&PictureCacheBuffer, 0, 0, &bounds);
}

void DisposePictureCache()
{
    if (PictureCacheBuffer.port != nullptr) DisposeOffscreen(&PictureCacheBuffer);
    PictureCacheBuffer = OffscreenBuffer{};
}

bool DrawCachedPicture(int16_t pictureID, OffscreenBuffer* destination, const Rect* destinationRect)
{
    int lastFree = -1;
    for (int i = 0; i < kPictureCacheEntries; ++i) {
        if (PictureCache[i].pictureID == pictureID) {
            CopySquare(i, destination, destinationRect);
            PictureCache[i].lastUse = TickCount();
            return true;
        }
        if (PictureCache[i].pictureID == -1) lastFree = i;
    }

    // The callers draw inside brackets of their own: the port is kept by hand.
    GrafPort* saved = nullptr;
    GetPort(&saved);
    DecodedImage* picture = GetPicture(pictureID);
    const bool missing = picture == nullptr || PictureCacheBuffer.port == nullptr;
    const int victim = ChooseVictim(lastFree);
    if (missing) {
        PaintBlack(destination, destinationRect);
    } else {
        const Rect square = Square(victim);
        SetPort(PictureCacheBuffer.port);
        RGBForeColor(&Black);
        DrawPicture(picture, &square);
        PictureCache[victim] = PictureCacheEntry{pictureID, TickCount()};
    }
    KillPicture(picture);
    SetPort(saved);
    if (!missing) CopySquare(victim, destination, destinationRect);
    return missing;
}
