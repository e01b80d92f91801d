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
    BeginOffscreenDrawing(destination);
    FillRectRGB(destinationRect, &Black);
    EndOffscreenDrawing();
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

    DecodedImage* picture = GetPicture(pictureID);
    if (picture == nullptr || PictureCacheBuffer.port == nullptr) {
        KillPicture(picture);
        PaintBlack(destination, destinationRect);
        return true;
    }
    const int victim = ChooseVictim(lastFree);
    const Rect square = Square(victim);
    BeginOffscreenDrawing(&PictureCacheBuffer);
    RGBForeColor(&Black);
    DrawPicture(picture, &square);
    EndOffscreenDrawing();
    KillPicture(picture);
    PictureCache[victim] = PictureCacheEntry{pictureID, TickCount()};
    CopySquare(victim, destination, destinationRect);
    return false;
}
