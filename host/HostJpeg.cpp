/*
 * Reads the size of JPEG streams held in memory, decodes them to RGB rows and encodes RGB rows
 * back, through libjpeg. The three public functions keep no state between calls: each builds its
 * own libjpeg object and error handler on the stack, sets the jump target, works, and destroys the
 * object on the way out. An error inside libjpeg lands back at that target and becomes a false
 * result.
 */
#include "host/HostJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the call that started the work. Nothing between the jump and
// its target has a destructor to run.
struct JumpingErrors {
    // Must stay the first member: libjpeg hands back only a pointer to this base, and JumpOnError
    // casts it to the whole struct to reach jump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }

// Warnings about damaged data are not printed: the caller reports failures.
void IgnoreMessage(j_common_ptr) {}

void InitErrors(JumpingErrors* errors)
{
    // Fills in the default handlers, so the two overrides have to come after it.
    jpeg_std_error(&errors->base);
    errors->base.error_exit = JumpOnError;
    errors->base.output_message = IgnoreMessage;
}

// Reads the header of the stream into info (already created). False when the
// stream is not readable.
bool StartReading(jpeg_decompress_struct* info, const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

bool HostJpeg_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height)
{
    jpeg_decompress_struct info;
    JumpingErrors errors;
    InitErrors(&errors);
    // Set before the create call, which may itself report an error through it.
    info.err = &errors.base;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Only the header is read, no pixels; width and height stay untouched on failure.
    const bool ok = StartReading(&info, data, size);
    if (ok) {
        *width = static_cast<int32_t>(info.image_width);
        *height = static_cast<int32_t>(info.image_height);
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

bool HostJpeg_Decode(const uint8_t* data, size_t size, uint8_t* out, size_t rowBytes, int32_t width, int32_t height)
{
    jpeg_decompress_struct info;
    JumpingErrors errors;
    InitErrors(&errors);
    info.err = &errors.base;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The size is compared before any row is written, since out was laid out by the caller for
    // exactly width x height.
    bool ok = StartReading(&info, data, size) && static_cast<int64_t>(info.image_width) == width &&
              static_cast<int64_t>(info.image_height) == height;
    if (ok) {
        // Has to stand between reading the header, which picks a default colour space, and
        // starting the decompressor, which fixes it.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        ok = info.output_components == 3 && static_cast<int64_t>(info.output_width) == width;
        while (ok && info.output_scanline < info.output_height) {
            // With width 5 and rowBytes 16, row 2 starts at byte 32 and fills 15 bytes; the
            // padding byte is left alone.
            JSAMPROW row = out + static_cast<size_t>(info.output_scanline) * rowBytes;
            if (jpeg_read_scanlines(&info, &row, 1) != 1) ok = false;
        }
        // Finishing is valid only once all rows are read; after a failure the destroy below is
        // enough.
        if (ok) jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

bool HostJpeg_Encode(const uint8_t* rgb, int32_t width, int32_t height, int32_t quality, std::vector<uint8_t>* out)
{
    if (rgb == nullptr || out == nullptr || width <= 0 || height <= 0) return false;
    jpeg_compress_struct info;
    JumpingErrors errors;
    InitErrors(&errors);
    info.err = &errors.base;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
    // to free.
    jpeg_mem_dest(&info, &buffer, &bufferSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, set just above, and include a quality, so
    // jpeg_set_quality must follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and its size are final only after jpeg_finish_compress, and destroying info does
    // not release them.
    out->assign(buffer, buffer + bufferSize);
    std::free(buffer);
    return true;
}
