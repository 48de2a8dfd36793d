/*
 * Builds small pictures in memory, byte by byte, and examines what ends up on an SDL surface. The
 * BMP and PNG encoders take a function from position to colour, so a test can describe its picture
 * in a line; the resulting string can be damaged with patched before write_file puts it on disk.
 * On the reading side everything goes through pixel_at, which the bounding box and colour searches
 * call for one pixel after another. No state is kept between calls.
 */
#include "pictures.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <ostream>

namespace {

// Lowest byte first, as BMP stores its numbers: 54 becomes 36 00 00 00 in hex.
void put32(std::string &out, Uint32 value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void put16(std::string &out, Uint16 value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Highest byte first, as PNG requires: 20 becomes 00 00 00 14 in hex.
void put32be(std::string &out, Uint32 value) {
    for (int i = 3; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The length counts the data alone, while the checksum covers the type and the data. An empty
// chunk such as IEND therefore has length 0 but still carries a checksum.
void png_chunk(std::string &out, const char *type, const std::string &data) {
    put32be(out, static_cast<Uint32>(data.size()));
    std::string body = type + data;
    out += body;
    put32be(out, static_cast<Uint32>(
                     crc32(0, reinterpret_cast<const Bytef *>(body.data()), body.size())));
}

} // namespace

Rgb test_dot(int x, int y) {
    bool inside = x >= TEST_DOT_INSET && x < TEST_DOT_INSET + TEST_DOT_SIDE &&
                  y >= TEST_DOT_INSET && y < TEST_DOT_INSET + TEST_DOT_SIDE;
    return inside ? RED : CYAN;
}

// Undoes the inset: a square found at (304, 204) means a sprite at (300, 200). This holds only
// while the square's left and top edges are on the screen, since a clipped box starts at 0
// wherever the sprite is.
Spot test_dot_spot(const SDL_Rect &square) {
    return {square.x - TEST_DOT_INSET, square.y - TEST_DOT_INSET};
}

std::string bmp24(int width, int height, const std::function<Rgb(int, int)> &colour) {
    // BMP rows are padded to a multiple of four bytes: 7 pixels need 21 bytes and take 24, while
    // 20 pixels fill 60 exactly.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const Uint32 dataSize = static_cast<Uint32>(rowSize * height);
    std::string out = "BM";
    // The whole file's size: a 14-byte file header, a 40-byte info header and the padded rows.
    put32(out, 54 + dataSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<Uint32>(width));
    put32(out, static_cast<Uint32>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, dataSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Rows run from the bottom up
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            Rgb c = colour(x, y);
            // BMP stores blue first, the reverse of the PNG order below.
            row += static_cast<char>(c.b);
            row += static_cast<char>(c.g);
            row += static_cast<char>(c.r);
        }
        row.resize(static_cast<size_t>(rowSize), '\0');
        out += row;
    }
    return out;
}

std::string png24(int width, int height, const std::function<Rgb(int, int)> &colour) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            Rgb c = colour(x, y);
            raw += static_cast<char>(c.r);
            raw += static_cast<char>(c.g);
            raw += static_cast<char>(c.b);
        }
    }
    // compressBound gives the largest size the result can have. compress then overwrites
    // packedSize with the real one, and the buffer is cut to it.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef *>(raw.data()), raw.size());
    packed.resize(packedSize);

    std::string header;
    put32be(header, static_cast<Uint32>(width));
    put32be(header, static_cast<Uint32>(height));
    // The explicit length is needed because the text contains zero bytes, at the first of which a
    // plain conversion would stop.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace

    std::string out = "\x89PNG\r\n\x1a\n";
    png_chunk(out, "IHDR", header);
    png_chunk(out, "IDAT", packed);
    png_chunk(out, "IEND", "");
    return out;
}

// Works on its own copy, so one good picture can serve many cases. The bytes go in lowest first,
// and offset + size must stay within the string; size may be at most 4, the width of the value.
std::string patched(std::string bytes, size_t offset, Uint32 value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

void write_file(const std::string &path, const std::string &bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller goes on to load it.
    std::ofstream(path, std::ios::binary) << bytes;
}

Rgb pixel_at(SDL_Surface *surface, int x, int y) {
    SDL_LockSurface(surface);
    // The pitch is in bytes and may exceed the visible width, so the row is found in bytes before
    // pixels are indexed. Pixels are read as 32 bits, so the surface must have that depth and the
    // position must lie inside it.
    const Uint8 *row = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32 *>(row)[x];
    SDL_UnlockSurface(surface);
    Rgb c = {0, 0, 0};
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
}

SDL_Rect bounds_where(int width, int height, const std::function<bool(int, int)> &marked) {
    // Starts inside out, so the first marked pixel sets all four edges; right stays at -1 if there
    // is none.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (marked(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    // Both edges are inclusive, hence the + 1: columns 4 to 15 give a width of 12.
    return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                    static_cast<Uint16>(right - left + 1), static_cast<Uint16>(bottom - top + 1)};
}

SDL_Rect bounds_unlike(SDL_Surface *surface, Rgb background) {
    return bounds_where(surface->w, surface->h,
                        [&](int x, int y) { return !(pixel_at(surface, x, y) == background); });
}

bool has_colour(SDL_Surface *surface, Rgb colour) {
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (pixel_at(surface, x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

std::ostream &operator<<(std::ostream &out, const Rgb &colour) {
    // The channels are bytes, which a stream would print as characters without the conversion to
    // int.
    return out << "rgb(" << int(colour.r) << "," << int(colour.g) << "," << int(colour.b) << ")";
}

std::ostream &operator<<(std::ostream &out, const Spot &spot) {
    return out << "(" << spot.x << ", " << spot.y << ")";
}
