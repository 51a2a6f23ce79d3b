/*
 * Turns PNG or JPEG bytes into a Texture2D of 8-bit RGBA pixels, four bytes each, rows from the
 * top without padding. DecodeImage checks the encoded size and picks the decoder by the leading
 * bytes. Each decoder reads the header, checks the dimensions, allocates the pixels and only then
 * decodes into them. A library error is stored as text in DecodeState and jumps back to the
 * reading function, which returns false; its caller then throws ImageDecodeError. The handle
 * structs free the library's memory on every way out of a decoder.
 */
#include "textures/Texture2D.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include <jpeglib.h>
#include <png.h>

namespace host {
namespace {

// libpng and libjpeg report errors by a long jump back to the decoding function. Those functions hold no
// object with a destructor between the jump's target and the library calls: the pixels live in the caller.
struct DecodeState {
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Used by the PNG reader only and never beyond `size`, which PngRead relies on when it
    // subtracts.
    size_t offset = 0;
    // Valid only while the function that called setjmp is running, so each reading function sets
    // it anew before its library calls.
    std::jmp_buf jump;
    // Starts empty; DecodeJpeg takes an empty text to mean that the reader gave up without a
    // library message.
    char error[JMSG_LENGTH_MAX + 64] = {};
};

// Copies the message, cut to fit, because the source may be a buffer on a stack frame that the
// jump abandons.
void SetError(DecodeState& state, const char* message) {
    std::snprintf(state.error, sizeof state.error, "%s", message);
}

void CheckSize(int64_t width, int64_t height, const ImageLimits& limits) {
    // The tests run left to right, so a negative side never reaches the unsigned casts. The
    // product needs 64 bits: 65536 x 65536 would wrap to 0 in 32.
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limits.maxPixels)
        throw ImageDecodeError("The picture's size " + std::to_string(width) + " x " + std::to_string(height) +
                               " is beyond the limits.");
}

// ---- PNG ----

void PngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
    SetError(*state, message);
    // libpng requires that its error handler does not return.
    std::longjmp(state->jump, 1);
}
// Warnings are dropped, so a PNG with only minor faults still decodes, unlike a JPEG, where
// JpegMessage makes a warning fatal.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t length) {
    auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
    // Compared with what is left instead of adding to the offset, so a huge length cannot overflow
    // the sum. png_error does not return, so the copy below is not reached.
    if (length > state->size - state->offset)
        png_error(png, "the file ends early");
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

struct PngHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Also runs after a partial setup: libpng ignores a null `png`, and `info` is passed only if
    // it was made.
    ~PngHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Reads the header into width and height (0 on failure).
bool PngReadHeader(DecodeState& state, PngHandles& h, png_uint_32& width, png_uint_32& height,
                   const ImageLimits& limits) {
    if (setjmp(state.jump))
        return false;
    // Must come before png_read_info, so that libpng itself refuses a side over the limit while
    // parsing the header.
    png_set_user_limits(h.png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
    // Ancillary chunks (text, profiles) are bounded in number and in their inflated size.
    png_set_chunk_cache_max(h.png, 256);
    png_set_chunk_malloc_max(h.png, 4u << 20);
    png_set_read_fn(h.png, &state, &PngRead);
    png_read_info(h.png, h.info);
    width = png_get_image_width(h.png, h.info);
    height = png_get_image_height(h.png, h.info);
    return true;
}

// Decodes the rows into `rgba` (already width x height x 4 bytes).
bool PngReadPixels(DecodeState& state, PngHandles& h, png_uint_32 width, png_uint_32 height, uint8_t* rgba) {
    if (setjmp(state.jump))
        return false;
    png_structp png = h.png;
    png_infop info = h.info;
    int colorType = png_get_color_type(png, info);
    // The transformations must all be requested before png_read_update_info, which fixes the
    // output layout. Expanding turns palette and low-depth grey into 8-bit samples and a tRNS
    // chunk into alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Filler is added only if neither the colour type nor a tRNS chunk supplies alpha; 0xff makes
    // those pixels opaque.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t stride = static_cast<size_t>(width) * 4;
    // png_read_row writes as many bytes as libpng's row has, so any other size would run past the
    // rows of `rgba`. A picture 10 pixels wide must give 40.
    if (png_get_rowbytes(png, info) != stride)
        png_error(png, "unexpected row layout");
    // An interlaced picture takes several passes over the same rows, each filling in more pixels,
    // so the buffer must keep its contents between them.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rgba + static_cast<size_t>(y) * stride, nullptr);
    // Reads on to the end chunk, so a file cut off after its last row fails as well.
    png_read_end(png, nullptr);
    return true;
}

std::shared_ptr<Texture2D> DecodePng(std::string_view bytes, const ImageLimits& limits) {
    DecodeState state;
    state.data = reinterpret_cast<const unsigned char*>(bytes.data());
    state.size = bytes.size();
    // Declared after `state`, so it is destroyed first, while the pointers libpng holds to `state`
    // are still good.
    PngHandles h;
    h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, &PngError, &PngWarning);
    if (h.png)
        h.info = png_create_info_struct(h.png);
    if (!h.png || !h.info)
        throw ImageDecodeError("The picture cannot be decoded: out of memory.");
    // The size is checked on the header chunk, which comes first, before libpng reads on.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        // Reads a big-endian 32-bit number: the bytes 0, 0, 1, 0 give 256. Widening before the
        // shift keeps a high byte out of an int's sign bit.
        auto at = [&](size_t i) {
            return static_cast<uint32_t>(state.data[i]) << 24 | static_cast<uint32_t>(state.data[i + 1]) << 16 |
                   static_cast<uint32_t>(state.data[i + 2]) << 8 | state.data[i + 3];
        };
        CheckSize(at(16), at(20), limits);
    }
    png_uint_32 width = 0, height = 0;
    if (!PngReadHeader(state, h, width, height, limits)) {
        throw ImageDecodeError("Not a usable PNG picture: " + std::string(state.error) + ".");
    }
    // libpng was given only the side limit; this also applies the pixel limit to a file that
    // skipped the early check.
    CheckSize(width, height, limits);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    if (!PngReadPixels(state, h, width, height, rgba.data()))
        throw ImageDecodeError("The PNG picture cannot be decoded: " + std::string(state.error) + ".");
    return std::make_shared<Texture2D>(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
}

// ---- JPEG ----

// More scans than any encoder writes: a file of endless tiny scans would decode for minutes.
constexpr int kMaxJpegScans = 100;

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this manager, and the handlers
    // cast it to the whole JpegError.
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    DecodeState* state;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    SetError(*error->state, message);
    std::longjmp(error->state->jump, 1);
}

// Corrupt data is a warning to libjpeg, which goes on with made-up pixels: here it ends the decoding.
void JpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; the others are trace messages and are ignored.
    if (level < 0)
        JpegErrorExit(cinfo);
}

void JpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        // Scans count from 1, so the hundredth still decodes and the start of the next one ends
        // the work.
        if (d->input_scan_number > kMaxJpegScans) {
            auto* error = reinterpret_cast<JpegError*>(cinfo->err);
            std::snprintf(error->state->error, sizeof error->state->error, "more than %d scans", kMaxJpegScans);
            std::longjmp(error->state->jump, 1);
        }
    }
}

struct JpegHandles {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    // Set only once jpeg_create_decompress has returned, so the destructor leaves a structure that
    // was never set up alone.
    bool created = false;
    ~JpegHandles() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

bool JpegReadHeader(DecodeState& state, JpegHandles& h, const ImageLimits& limits) {
    if (setjmp(state.jump))
        return false;
    jpeg_create_decompress(&h.cinfo);
    h.created = true;
    // Working memory (a progressive file's coefficients) is bounded by the picture limits.
    h.cinfo.mem->max_memory_to_use =
        static_cast<long>(std::min<uint64_t>(limits.maxPixels * 8 + (16u << 20), std::numeric_limits<long>::max()));
    // Has to follow jpeg_create_decompress, which clears the structure apart from the error
    // manager and client data.
    h.cinfo.progress = &h.error.progress;
    // Reads the caller's bytes in place. When they run out early libjpeg gives a warning, which
    // JpegMessage turns into a failure.
    jpeg_mem_src(&h.cinfo, state.data, static_cast<unsigned long>(state.size));
    jpeg_read_header(&h.cinfo, TRUE);
    return true;
}

bool JpegReadPixels(DecodeState& state, JpegHandles& h, uint8_t* rgba) {
    if (setjmp(state.jump))
        return false;
    // Set between reading the header, which fills in defaults, and starting the decoder, which
    // fixes the output format. Colour spaces that libjpeg cannot convert to RGBA, such as CMYK,
    // end in an error.
    h.cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&h.cinfo);
    size_t stride = static_cast<size_t>(h.cinfo.output_width) * 4;
    if (h.cinfo.output_components != 4)
        return false;
    // libjpeg advances output_scanline itself. No scaling is requested, so the output has the
    // header's dimensions, for which the caller sized `rgba`.
    while (h.cinfo.output_scanline < h.cinfo.output_height) {
        JSAMPROW row = rgba + static_cast<size_t>(h.cinfo.output_scanline) * stride;
        if (jpeg_read_scanlines(&h.cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&h.cinfo);
    return true;
}

std::shared_ptr<Texture2D> DecodeJpeg(std::string_view bytes, const ImageLimits& limits) {
    // jpeg_mem_src takes an unsigned long, which has 32 bits on some platforms.
    if (bytes.size() > std::numeric_limits<unsigned long>::max())
        throw ImageDecodeError("The picture is too large.");
    DecodeState state;
    state.data = reinterpret_cast<const unsigned char*>(bytes.data());
    state.size = bytes.size();
    JpegHandles h;
    // The error manager must be in place before jpeg_create_decompress, which already reports
    // errors through it.
    h.cinfo.err = jpeg_std_error(&h.error.manager);
    h.error.manager.error_exit = &JpegErrorExit;
    h.error.manager.emit_message = &JpegMessage;
    h.error.progress.progress_monitor = &JpegProgress;
    h.error.state = &state;
    // The header first: the size is checked before any pixel memory is asked for.
    if (!JpegReadHeader(state, h, limits))
        throw ImageDecodeError("Not a usable JPEG picture: " + std::string(state.error) + ".");
    CheckSize(h.cinfo.image_width, h.cinfo.image_height, limits);
    std::vector<uint8_t> rgba(static_cast<size_t>(h.cinfo.image_width) * h.cinfo.image_height * 4);
    if (!JpegReadPixels(state, h, rgba.data()))
        throw ImageDecodeError("The JPEG picture cannot be decoded: " +
                               std::string(state.error[0] ? state.error : "the file ends early") + ".");
    return std::make_shared<Texture2D>(static_cast<int>(h.cinfo.output_width), static_cast<int>(h.cinfo.output_height),
                                       std::move(rgba));
}

} // namespace

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // Tests pixels_, since `rgba` has been moved from. A 0 x 0 texture with no bytes is accepted.
    if (width < 0 || height < 0 || pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("A texture needs width x height x 4 bytes.");
}

void Texture2D::Destroy() {
    destroyed_ = true;
    // Swapping with an empty vector releases the memory at once, where clear() would keep the
    // capacity. Width and height stay as they were, and a second call changes nothing.
    std::vector<uint8_t>().swap(pixels_);
}

namespace {
bool IsPng(std::string_view bytes) {
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}
bool IsJpeg(std::string_view bytes) {
    // Compared as unsigned bytes: where char is signed, 0xff would read as -1 and never match.
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    return bytes.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}
} // namespace

std::shared_ptr<Texture2D> DecodeImage(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.empty())
        throw ImageDecodeError("The picture is empty.");
    if (bytes.size() > limits.maxEncodedBytes)
        throw ImageDecodeError("The picture is larger than " + std::to_string(limits.maxEncodedBytes) + " bytes.");
    if (IsPng(bytes))
        return DecodePng(bytes, limits);
    if (IsJpeg(bytes))
        return DecodeJpeg(bytes, limits);
    throw ImageDecodeError("Not a picture: only PNG and JPEG pictures are read.");
}

// Looks at the leading bytes only, so a true result does not promise that DecodeImage will
// succeed.
bool HasPictureSignature(std::string_view bytes) {
    return IsPng(bytes) || IsJpeg(bytes);
}

} // namespace host
