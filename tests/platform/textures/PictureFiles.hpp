#pragma once
// Small picture files for tests, written with libpng and libjpeg: whole ones, and the raw pieces that
// hostile ones are made of.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace picturetest {

// A PNG of `width` x `height` pixels, each pixel's RGBA given by `pixel(x, y)`; 8 bits a channel.
inline std::string Png(int width, int height, const std::function<uint32_t(int, int)>& pixel, bool interlaced = false) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift : {24, 16, 8, 0})
                rgba.push_back(static_cast<unsigned char>(pixel(x, y) >> shift));
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep data, size_t length) {
                static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
            },
            nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_bytep> rows;
        for (int y = 0; y < height; ++y)
            rows.push_back(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

// The CRC-32 that PNG chunks carry.
inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// A PNG chunk: length, type, data and its checksum.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::string out;
    auto put32 = [&](uint32_t v) {
        for (int shift : {24, 16, 8, 0})
            out += static_cast<char>(v >> shift);
    };
    put32(static_cast<uint32_t>(data.size()));
    std::string body = type + data;
    out += body;
    put32(Crc32(body));
    return out;
}

// The signature and a valid header chunk of any size, bit depth and colour type; the caller adds the rest.
inline std::string PngHeader(uint32_t width, uint32_t height, int bitDepth = 8, int colorType = 6) {
    std::string ihdr;
    for (uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0})
            ihdr += static_cast<char>(v >> shift);
    ihdr += static_cast<char>(bitDepth);
    ihdr += static_cast<char>(colorType);
    ihdr += std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr);
}

// A baseline (or progressive) JPEG of `width` x `height` of one colour. `scanPerCoefficient` writes a
// progressive file of one scan per coefficient and colour (190 scans), as no encoder does by default.
inline std::string Jpeg(int width, int height, uint32_t rgb, bool progressive = false,
                        bool scanPerCoefficient = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    std::vector<jpeg_scan_info> scans;
    if (scanPerCoefficient) {
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < 3; ++component)
            for (int k = 1; k < 64; ++k)
                scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        for (int shift : {16, 8, 0})
            row.push_back(static_cast<unsigned char>(rgb >> shift));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// The JPEG with the size in its frame header replaced.
inline std::string WithJpegSize(std::string jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xff &&
            (static_cast<unsigned char>(jpeg[i + 1]) == 0xc0 || static_cast<unsigned char>(jpeg[i + 1]) == 0xc2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width);
            break;
        }
    return jpeg;
}

} // namespace picturetest
