/*
 * Encodes images as QuickDraw pictures, colour icons and pixel patterns, each returned as a byte
 * vector. StoredRow lays out one row of pixels; pictures then pack the rows with PackBitsRow,
 * while icons and patterns store them unpacked through IndexedRows. A picture grows in a
 * PictWriter: PictWriter_Begin writes the header, the clip, pixel and JPEG calls append opcodes
 * through PictWriter_Opcode, and PictWriter_End must come last because it closes the picture and
 * fills in its size. The pixel arrays must hold width times height pixels, as they are read
 * without a check.
 */
#include "tools/shared/PictWriter.h"
#include "tools/shared/BigEndianWriter.h"

#include "platform/Forbidden.h"

namespace {

// The casts keep the bit pattern of negative coordinates, so -1 is stored as FF FF.
void PutRect(std::vector<uint8_t>* out, const Rect& rect)
{
    Put16(out, static_cast<uint16_t>(rect.top));
    Put16(out, static_cast<uint16_t>(rect.left));
    Put16(out, static_cast<uint16_t>(rect.bottom));
    Put16(out, static_cast<uint16_t>(rect.right));
}

void PutZeros(std::vector<uint8_t>* out, size_t count) { out->insert(out->end(), count, 0); }

// Width and height must fit in a signed 16-bit number, since rectangles store nothing larger.
Rect ImageRect(const PictImage& image)
{
    return Rect{0, 0, static_cast<int16_t>(image.height), static_cast<int16_t>(image.width)};
}

bool Indexed(const PictImage& image) { return image.pixelSize <= 8; }

// Rounds up to an even number: 5 gives 6, and 6 stays 6.
size_t EvenUp(size_t n) { return (n + 1) & ~static_cast<size_t>(1); }

// The bytes of one row as a pixel map stores it before packing.
std::vector<uint8_t> StoredRow(const PictImage& image, int32_t y)
{
    // The row comes back without padding; callers extend it to their own row length.
    const size_t w = static_cast<size_t>(image.width);
    const size_t first = static_cast<size_t>(y) * w;
    std::vector<uint8_t> row;
    if (Indexed(image)) {
        const size_t bits = static_cast<size_t>(image.pixelSize);
        // Rounds up to whole bytes: 3 pixels of 4 bits are 12 bits and take 2 bytes.
        row.assign((w * bits + 7) / 8, 0);
        for (size_t x = 0; x < w; ++x) {
            // The leftmost pixel goes into the highest bits. With 4-bit pixels, x = 1 starts at
            // bit 4 and is shifted by 8 - 4 - 4 = 0, into the low half of byte 0. This needs a
            // pixel size that divides 8, and indexes that fit in it, or a value would spill into
            // its neighbour.
            const size_t bit = x * bits;
            row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (image.indexes[first + x] << (8 - bits - bit % 8)));
        }
    } else if (image.pixelSize == 16) {
        for (size_t x = 0; x < w; ++x) Put16(&row, image.pixels16[first + x]);
    } else {
        // Direct colour is stored one channel after another: two 24-bit pixels give R0 R1 G0 G1 B0
        // B1. A 32-bit row has a zero channel of w bytes in front.
        if (image.pixelSize == 32) PutZeros(&row, w);
        for (size_t channel = 0; channel < 3; ++channel) {
            for (size_t x = 0; x < w; ++x) row.push_back(image.rgb[(first + x) * 3 + channel]);
        }
    }
    return row;
}

void PutColorTable(std::vector<uint8_t>* out, const std::vector<PictColor>& colors)
{
    Put32(out, 0);  // seed
    Put16(out, 0);  // flags: entries name their index
    // The field holds the count less one, so the table needs at least one colour.
    Put16(out, static_cast<uint32_t>(colors.size()) - 1);
    for (size_t i = 0; i < colors.size(); ++i) {
        // A negative index means that the colour's place in the list is its index.
        Put16(out, static_cast<uint32_t>(colors[i].index >= 0 ? colors[i].index : static_cast<int32_t>(i)));
        Put16(out, colors[i].red);
        Put16(out, colors[i].green);
        Put16(out, colors[i].blue);
    }
}

// A 50-byte pixel map as a cicn or ppat holds it.
void PutPixMap(std::vector<uint8_t>* out, const PictImage& image, uint16_t rowBytes, uint32_t table)
{
    Put32(out, 0);  // base address
    // The high bit marks a pixel map, as opposed to a plain bitmap.
    Put16(out, rowBytes | 0x8000u);
    PutRect(out, ImageRect(image));
    Put16(out, 0);  // version
    Put16(out, 0);  // pack type
    Put32(out, 0);  // pack size
    // Horizontal and vertical resolution, 72 dots per inch as 16.16 fixed-point numbers.
    Put32(out, 0x00480000);
    Put32(out, 0x00480000);
    Put16(out, 0);  // pixel type: indexed
    Put16(out, static_cast<uint32_t>(image.pixelSize));
    // One component per pixel, so the component size that follows equals the pixel size.
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(image.pixelSize));
    Put32(out, 0);  // plane bytes
    // A pattern passes the colour table's offset here; an icon passes 0, as its table is found by
    // its place in the data.
    Put32(out, table);
    Put32(out, 0);  // reserved
}

// Joins the rows unpacked, each zero-padded to rowBytes. A rowBytes smaller than the stored row
// would cut off pixels.
std::vector<uint8_t> IndexedRows(const PictImage& image, size_t rowBytes)
{
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < image.height; ++y) {
        std::vector<uint8_t> row = StoredRow(image, y);
        row.resize(rowBytes, 0);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

}  // namespace

// Lengths count items of item bytes, not bytes, so 16-bit pixels are compared and repeated whole.
// Bytes left over after the last full item are dropped, and an empty row gives no output.
std::vector<uint8_t> PackBitsRow(const uint8_t* row, size_t length, size_t item)
{
    std::vector<uint8_t> out;
    const size_t items = length / item;
    const auto same = [&](size_t a, size_t b) {
        for (size_t i = 0; i < item; ++i) {
            if (row[a * item + i] != row[b * item + i]) return false;
        }
        return true;
    };
    size_t i = 0;
    while (i < items) {
        size_t run = 1;
        while (i + run < items && run < 128 && same(i, i + run)) ++run;
        if (run >= 2) {
            // A run of 2 is written as 255 and one of 128 as 129, followed by the item once.
            out.push_back(static_cast<uint8_t>(257 - run));
            out.insert(out.end(), row + i * item, row + (i + 1) * item);
            i += run;
            continue;
        }
        size_t literal = 1;
        // The literal stops just before the next pair of equal items, so that the pair can start a
        // run. A B C C C becomes 01 A B, then FE C.
        while (i + literal < items && literal < 128 &&
               !(i + literal + 1 < items && same(i + literal, i + literal + 1))) {
            ++literal;
        }
        // The count less one, 0 to 127, which cannot be mistaken for a run's 129 to 255.
        out.push_back(static_cast<uint8_t>(literal - 1));
        out.insert(out.end(), row + i * item, row + (i + literal) * item);
        i += literal;
    }
    return out;
}

PictWriter PictWriter_Begin(int32_t version, const Rect& frame)
{
    PictWriter writer;
    writer.version = version;
    // Holds the place of the size word, which PictWriter_End fills in.
    Put16(&writer.data, 0);
    PutRect(&writer.data, frame);
    // Version 1 has one-byte opcodes and no header opcode; any other version number is written as
    // version 2.
    if (version == 1) {
        writer.data.push_back(0x11);
        writer.data.push_back(0x01);
        return writer;
    }
    Put16(&writer.data, 0x0011);
    Put16(&writer.data, 0x02FF);
    // The header opcode, followed by 24 bytes of data.
    Put16(&writer.data, 0x0C00);
    Put32(&writer.data, 0xFFFE0000);  // extended version 2 header
    Put32(&writer.data, 0x00480000);
    Put32(&writer.data, 0x00480000);
    PutRect(&writer.data, frame);
    Put32(&writer.data, 0);
    return writer;
}

void PictWriter_Opcode(PictWriter* writer, uint16_t op, const std::vector<uint8_t>& data)
{
    // Version 1 keeps only the low byte of the opcode, so PictWriter_Jpeg, whose opcode is 0x8200,
    // needs a version 2 picture.
    if (writer->version == 1) {
        writer->data.push_back(static_cast<uint8_t>(op));
    } else {
        // Version 2 opcodes start at even positions. Padding comes before an opcode rather than
        // after its data, so an odd-sized opcode is evened out by the one that follows.
        if (writer->data.size() % 2 != 0) writer->data.push_back(0);
        Put16(&writer->data, op);
    }
    writer->data.insert(writer->data.end(), data.begin(), data.end());
}

void PictWriter_Clip(PictWriter* writer, const Rect& rect)
{
    std::vector<uint8_t> region;
    // A rectangular region is 10 bytes long: this size word and the 8 bytes of the rectangle.
    Put16(&region, 10);
    PutRect(&region, rect);
    PictWriter_Opcode(writer, 0x0001, region);
}

void PictWriter_Pixels(PictWriter* writer, const PictImage& image)
{
    const size_t w = static_cast<size_t>(image.width);
    // Measures the first row to get the row length, so the image must have at least one row.
    size_t rowBytes = EvenUp(StoredRow(image, 0).size());
    // Counts four bytes a pixel even for 24-bit images, whose stored rows hold only three
    // channels.
    if (image.pixelSize >= 24) rowBytes = w * 4;
    std::vector<uint8_t> data;
    uint16_t op = 0x0098;
    if (!Indexed(image)) {
        op = 0x009A;
        Put32(&data, 0x000000FF);  // base address
    }
    // A bitmap has neither the high bit in its row length nor the pixel map fields and colour
    // table.
    if (image.bitmap) {
        Put16(&data, static_cast<uint32_t>(rowBytes));
        PutRect(&data, ImageRect(image));
    } else {
        Put16(&data, static_cast<uint32_t>(rowBytes) | 0x8000u);
        PutRect(&data, ImageRect(image));
        Put16(&data, 0);                       // version
        Put16(&data, Indexed(image) ? 0 : 4);  // pack type
        Put32(&data, 0);
        Put32(&data, 0x00480000);
        Put32(&data, 0x00480000);
        Put16(&data, Indexed(image) ? 0 : 16);  // pixel type
        // A 24-bit image is declared as 32-bit pixels with three components; the component count
        // below tells it from a true 32-bit image, whose rows carry a fourth channel.
        const uint32_t storedSize = image.pixelSize == 24 ? 32 : static_cast<uint32_t>(image.pixelSize);
        Put16(&data, storedSize);
        Put16(&data, Indexed(image) ? 1 : (image.pixelSize == 32 ? 4 : 3));
        Put16(&data, Indexed(image) ? storedSize : (image.pixelSize == 16 ? 5 : 8));
        Put32(&data, 0);
        Put32(&data, 0);
        Put32(&data, 0);
        if (Indexed(image)) PutColorTable(&data, image.colors);
    }
    PutRect(&data, ImageRect(image));  // source
    PutRect(&data, ImageRect(image));  // destination
    Put16(&data, 0);                   // transfer mode
    const size_t item = image.pixelSize == 16 ? 2 : 1;
    for (int32_t y = 0; y < image.height; ++y) {
        std::vector<uint8_t> row = StoredRow(image, y);
        // Rows shorter than 8 bytes are stored unpacked and without a byte count.
        if (rowBytes < 8) {
            row.resize(rowBytes, 0);
            data.insert(data.end(), row.begin(), row.end());
            continue;
        }
        const std::vector<uint8_t> packed = PackBitsRow(row.data(), row.size(), item);
        // The width of the count depends on rowBytes, not on the packed size, so a reader knows it
        // before it reaches the row.
        if (rowBytes > 250) {
            Put16(&data, static_cast<uint32_t>(packed.size()));
        } else {
            data.push_back(static_cast<uint8_t>(packed.size()));
        }
        data.insert(data.end(), packed.begin(), packed.end());
    }
    PictWriter_Opcode(writer, op, data);
}

void PictWriter_Jpeg(PictWriter* writer, int32_t width, int32_t height, const std::vector<uint8_t>& jpeg)
{
    // The body is built apart because its length has to be written in front of it.
    std::vector<uint8_t> body;
    Put16(&body, 0);  // version
    // The identity matrix: 1.0 is 0x00010000 in 16.16 fixed point, and 0x40000000 in the 2.30
    // format of the last element.
    const uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (uint32_t value : matrix) Put32(&body, value);
    Put32(&body, 0);  // matte size
    PutZeros(&body, 8);
    Put16(&body, 0);  // mode
    PutRect(&body, Rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)});
    Put32(&body, 0);  // accuracy
    Put32(&body, 0);  // mask size
    // The image description.
    Put32(&body, 86);
    // The description's 86 bytes count its own size word and end with the 0xFFFF below; the JPEG
    // data follow directly.
    body.insert(body.end(), {'j', 'p', 'e', 'g'});
    Put32(&body, 0);
    Put16(&body, 0);
    Put16(&body, 0);
    Put16(&body, 1);
    Put16(&body, 1);
    Put32(&body, 0);      // vendor
    Put32(&body, 0);      // temporal quality
    Put32(&body, 0x200);  // spatial quality
    Put16(&body, static_cast<uint32_t>(width));
    Put16(&body, static_cast<uint32_t>(height));
    Put32(&body, 0x00480000);
    Put32(&body, 0x00480000);
    // The length of the JPEG data alone, without the padding byte that may follow.
    Put32(&body, static_cast<uint32_t>(jpeg.size()));
    Put16(&body, 1);      // frame count
    PutZeros(&body, 32);  // name
    Put16(&body, 24);
    Put16(&body, 0xFFFF);
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    // Padded before the length is taken, so the length written below includes the extra byte.
    if (body.size() % 2 != 0) body.push_back(0);
    std::vector<uint8_t> data;
    Put32(&data, static_cast<uint32_t>(body.size()));
    data.insert(data.end(), body.begin(), body.end());
    PictWriter_Opcode(writer, 0x8200, data);
}

std::vector<uint8_t> PictWriter_End(PictWriter* writer)
{
    // The end opcode goes in first so that the size counts it. A second call would add another
    // one.
    PictWriter_Opcode(writer, 0x00FF, {});
    // Only the low 16 bits of the size are kept: a picture of 70000 bytes stores 4464.
    writer->data[0] = static_cast<uint8_t>(writer->data.size() >> 8);
    writer->data[1] = static_cast<uint8_t>(writer->data.size());
    return writer->data;
}

std::vector<uint8_t> EncodePict(const PictImage& image, int32_t version)
{
    PictWriter writer = PictWriter_Begin(version, ImageRect(image));
    PictWriter_Pixels(&writer, image);
    return PictWriter_End(&writer);
}

std::vector<uint8_t> EncodeCIcon(const PictImage& image, const std::vector<uint8_t>& mask)
{
    const size_t w = static_cast<size_t>(image.width);
    // Rows are rounded up to whole bytes, then to an even count: 17 pixels of 4 bits take 9 bytes,
    // stored as 10.
    const size_t pixelRowBytes = EvenUp((w * static_cast<size_t>(image.pixelSize) + 7) / 8);
    const size_t maskRowBytes = EvenUp((w + 7) / 8);
    std::vector<uint8_t> out;
    PutPixMap(&out, image, static_cast<uint16_t>(pixelRowBytes), 0);
    // Two equal headers, for the mask and for the icon's bitmap; their rows follow once all the
    // headers are written.
    for (int bitmaps = 0; bitmaps < 2; ++bitmaps) {
        Put32(&out, 0);
        Put16(&out, static_cast<uint32_t>(maskRowBytes));
        PutRect(&out, ImageRect(image));
    }
    Put32(&out, 0);  // icon data handle
    PictImage maskImage;
    maskImage.width = image.width;
    maskImage.height = image.height;
    maskImage.pixelSize = 1;
    // Starts with every pixel set, so an empty or short mask leaves the rest of the icon opaque.
    // Extra mask values are ignored.
    maskImage.indexes.assign(w * static_cast<size_t>(image.height), 1);
    for (size_t i = 0; i < mask.size() && i < maskImage.indexes.size(); ++i) maskImage.indexes[i] = mask[i] != 0;
    const std::vector<uint8_t> maskRows = IndexedRows(maskImage, maskRowBytes);
    out.insert(out.end(), maskRows.begin(), maskRows.end());  // mask
    out.insert(out.end(), maskRows.begin(), maskRows.end());  // the icon's own bitmap
    // In an icon the colour table comes before the pixels; in a pattern it comes after them.
    PutColorTable(&out, image.colors);
    const std::vector<uint8_t> rows = IndexedRows(image, pixelRowBytes);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::vector<uint8_t> EncodePixPat(const PictImage& image)
{
    constexpr uint32_t kMapOffset = 32;
    constexpr uint32_t kDataOffset = 84;
    // One byte per pixel, which is exact for 8-bit images; smaller pixel sizes get zero padding in
    // each row.
    const size_t rowBytes = EvenUp(static_cast<size_t>(image.width));
    const std::vector<uint8_t> rows = IndexedRows(image, rowBytes);
    std::vector<uint8_t> out;
    Put16(&out, 1);  // full-colour pattern
    Put16(&out, 0);
    Put32(&out, kMapOffset);
    Put32(&out, kDataOffset);
    // Fills the header with zeros up to the pixel map's offset.
    out.resize(kMapOffset, 0);
    // The table follows the pixels: an 8 by 8 pattern has 64 bytes of rows, so its table is at 84
    // + 64 = 148.
    PutPixMap(&out, image, static_cast<uint16_t>(rowBytes), kDataOffset + static_cast<uint32_t>(rows.size()));
    // The pixel map ends at 32 + 50 = 82, so two zero bytes bring the pixels to their declared
    // offset.
    out.resize(kDataOffset, 0);
    out.insert(out.end(), rows.begin(), rows.end());
    PutColorTable(&out, image.colors);
    return out;
}
