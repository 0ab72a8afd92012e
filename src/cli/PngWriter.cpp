/*
 * Encodes a PictureImage as an 8-bit RGBA PNG in memory. Pixels are unpacked into a byte buffer
 * with one pointer per row, and libpng writes through appendToBytes into a QByteArray; a libpng
 * error comes back through setjmp as nullopt.
 */
#include "cli/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *bytes = static_cast<QByteArray *>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// The output is a QByteArray in memory, so there is nothing to flush.
void noFlush(png_structp)
{
}

} // namespace

std::optional<QByteArray> PngWriter::encode(const PictureImage &image)
{
    // Built before libpng may jump back here, so that nothing is left
    // half-made on the stack.
    std::vector<png_byte> rgba(image.argb.size() * 4);
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const quint32 argb = image.argb[i];
        // Each 0xAARRGGBB pixel becomes the bytes R, G, B, A: 0x80FF0000 gives FF 00 00 80.
        rgba[4 * i] = png_byte(argb >> 16);
        rgba[4 * i + 1] = png_byte(argb >> 8);
        rgba[4 * i + 2] = png_byte(argb);
        rgba[4 * i + 3] = png_byte(argb >> 24);
    }
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgba.data() + y * std::size_t(image.width) * 4;
    QByteArray bytes;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when libpng reports an error later in this function; both structs are
    // then destroyed and nullopt returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &bytes, appendToBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
