/*
 * Packs the whole image in memory before touching the disk: each row gets a leading filter byte,
 * zlib compresses all rows as one stream, and the result goes out as a single IDAT chunk between
 * IHDR and IEND.
 */
#include "platform/sdl/Png.hpp"

#include <zlib.h>

#include <fstream>

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    // Highest byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
void Chunk(std::ofstream& f, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> buf;
    Put32(buf, static_cast<uint32_t>(data.size()));
    buf.insert(buf.end(), type, type + 4);
    buf.insert(buf.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length, so the first four bytes are skipped.
    uLong crc = crc32(0L, buf.data() + 4, static_cast<uInt>(buf.size() - 4));
    Put32(buf, static_cast<uint32_t>(crc));
    f.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The exact size match keeps the row copies below inside the buffer; a 2 by 3 image needs 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4;
        raw.insert(raw.end(), row, row + width * 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // packedSize goes in as the capacity and comes back as the bytes used, hence the resize.
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return false;
    packed.resize(packedSize);
    // Opening truncates an existing file, so the earlier failures leave it untouched.
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    f.write(reinterpret_cast<const char*>(sig), 8);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    Chunk(f, "IHDR", ihdr);
    Chunk(f, "IDAT", packed);
    Chunk(f, "IEND", {});
    return static_cast<bool>(f);
}
