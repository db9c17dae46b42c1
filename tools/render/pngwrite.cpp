#include "tools/render/pngwrite.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "platform/base/file.h"

namespace tvx::render {
namespace {

constexpr std::uint64_t kMaxChunkBytes = 0x7FFFFFFFu;
constexpr std::size_t kMaxPalette = 256;

void PutU32(std::vector<std::byte>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::byte>((v >> shift) & 0xFFu));
}

// A chunk: its length, its type, its data and the CRC of type and data.
void PutChunk(std::vector<std::byte>& out, const char (&type)[5], std::span<const std::byte> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t crc_from = out.size();
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(type[i]));
    out.insert(out.end(), data.begin(), data.end());
    const auto* crc_bytes = reinterpret_cast<const Bytef*>(out.data() + crc_from);
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, crc_bytes, static_cast<uInt>(out.size() - crc_from))));
}

// The picture's colours when there are at most 256, in order of first appearance.
class Palette {
public:
    // The index of a colour; with `add`, a colour not yet known is added while there is room.
    std::optional<std::uint8_t> Find(std::uint32_t pixel, bool add = false) {
        const std::uint32_t rgb = pixel & 0xFFFFFFu;
        std::size_t slot = (rgb * 2654435761u) >> 23;  // 9 bits: 512 slots for 256 colours
        while (slots_[slot] != 0) {
            if ((slots_[slot] & 0xFFFFFFu) == rgb)
                return static_cast<std::uint8_t>(indices_[slot]);
            slot = (slot + 1) % slots_.size();
        }
        if (!add || colours_.size() == kMaxPalette)
            return std::nullopt;
        slots_[slot] = rgb | 0x1000000u;
        indices_[slot] = static_cast<std::uint8_t>(colours_.size());
        colours_.push_back(rgb);
        return indices_[slot];
    }

    // The PLTE chunk's data: red, green, blue of each colour.
    std::vector<std::byte> Entries() const {
        std::vector<std::byte> out;
        for (const std::uint32_t c : colours_) {
            out.push_back(static_cast<std::byte>(c >> 16));
            out.push_back(static_cast<std::byte>(c >> 8));
            out.push_back(static_cast<std::byte>(c));
        }
        return out;
    }

private:
    std::array<std::uint32_t, 512> slots_{};
    std::array<std::uint8_t, 512> indices_{};
    std::vector<std::uint32_t> colours_;
};

// Deflates the filtered rows one at a time into a zlib stream.
class RowDeflater {
public:
    RowDeflater() {
        ok_ = deflateInit2(&stream_, 1, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK;
        out_.resize(64 * 1024);
    }
    ~RowDeflater() { deflateEnd(&stream_); }
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    bool Add(std::span<const std::uint8_t> row, bool last) {
        if (!ok_)
            return false;
        stream_.next_in = const_cast<Bytef*>(row.data());
        stream_.avail_in = static_cast<uInt>(row.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        while (true) {
            if (used_ == out_.size())
                out_.resize(out_.size() * 2);
            stream_.next_out = reinterpret_cast<Bytef*>(out_.data() + used_);
            stream_.avail_out = static_cast<uInt>(out_.size() - used_);
            const int status = deflate(&stream_, flush);
            used_ = out_.size() - stream_.avail_out;
            if (status == Z_STREAM_END)
                return true;
            if (status != Z_OK && status != Z_BUF_ERROR)
                return ok_ = false;
            if (stream_.avail_in == 0 && stream_.avail_out != 0 && !last)
                return true;
        }
    }

    // The whole stream, after the last row.
    std::span<const std::byte> bytes() const { return std::span(out_).first(used_); }

private:
    z_stream stream_{};
    std::vector<std::byte> out_;
    std::size_t used_ = 0;
    bool ok_ = false;
};

}  // namespace

namespace {

// The file for the surface, with a palette or in RGB; empty when it cannot be written so, and a
// palette that overflows gives nothing.
std::optional<std::vector<std::byte>> Encode(const platform::Surface& surface, bool with_palette) {
    const std::size_t width = static_cast<std::size_t>(surface.width());
    const std::size_t samples = with_palette ? width : 3 * width;
    if ((1 + std::uint64_t(samples)) * std::uint64_t(surface.height()) > kMaxChunkBytes)
        return std::vector<std::byte>{};

    // Each row: the filter byte 2 ("Up"), then each sample minus the one above it.
    RowDeflater deflater;
    Palette palette;
    std::vector<std::uint8_t> line(1 + samples);
    std::vector<std::uint8_t> current(samples);
    std::vector<std::uint8_t> above(samples, 0);
    line[0] = 2;
    // The colour of the run the last pixel belonged to, and its palette index.
    std::optional<std::uint32_t> run_colour;
    std::uint8_t run_index = 0;
    for (int y = 0; y < surface.height(); ++y) {
        const std::span<const std::uint32_t> row = surface.Row(y);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            if (!with_palette) {
                current[3 * x] = static_cast<std::uint8_t>(p >> 16);
                current[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
                current[3 * x + 2] = static_cast<std::uint8_t>(p);
                continue;
            }
            if (p != run_colour) {
                const auto index = palette.Find(p, true);
                if (!index)
                    return std::nullopt;
                run_colour = p;
                run_index = *index;
            }
            current[x] = run_index;
        }
        for (std::size_t i = 0; i < samples; ++i)
            line[1 + i] = static_cast<std::uint8_t>(current[i] - above[i]);
        std::swap(current, above);
        if (!deflater.Add(line, y + 1 == surface.height()))
            return std::vector<std::byte>{};
    }
    if (deflater.bytes().size() > kMaxChunkBytes)
        return std::vector<std::byte>{};

    std::vector<std::byte> out;
    out.reserve(deflater.bytes().size() + 1024);
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const std::uint8_t c : kSignature)
        out.push_back(static_cast<std::byte>(c));
    std::vector<std::byte> header;
    PutU32(header, static_cast<std::uint32_t>(surface.width()));
    PutU32(header, static_cast<std::uint32_t>(surface.height()));
    // 8 bits a sample, colour type 3 (palette) or 2 (RGB), deflate, adaptive filtering, no
    // interlace.
    const std::array<std::uint8_t, 5> format{8, static_cast<std::uint8_t>(with_palette ? 3 : 2), 0,
                                             0, 0};
    for (const std::uint8_t c : format)
        header.push_back(static_cast<std::byte>(c));
    PutChunk(out, "IHDR", header);
    if (with_palette)
        PutChunk(out, "PLTE", palette.Entries());
    PutChunk(out, "IDAT", deflater.bytes());
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace

std::vector<std::byte> EncodePng(const platform::Surface& surface) {
    if (surface.width() <= 0 || surface.height() <= 0)
        return {};
    // A map picture rarely has more than 256 colours; one that has is written again in RGB.
    if (auto with_palette = Encode(surface, true))
        return std::move(*with_palette);
    return Encode(surface, false).value_or(std::vector<std::byte>{});
}

bool WritePngFile(std::string_view path, const platform::Surface& surface) {
    const std::vector<std::byte> bytes = EncodePng(surface);
    return !bytes.empty() && platform::ReplaceFileContents(path, bytes);
}

}  // namespace tvx::render
