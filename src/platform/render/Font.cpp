/*
 * Turns UTF-8 text into code points, and code points into glyph pictures and measurements, using
 * stb_truetype on font files mapped into memory. load() fills the face slots first; glyph() then
 * rasterises on first use, puts the picture into the shared UiAtlas and caches where it landed.
 * That cache holds only for one atlas generation, so it is dropped whenever the atlas starts over.
 * Advances and kerning are cached apart in font units, so they survive an atlas restart and take
 * no atlas room.
 */
#include "platform/render/Font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/render/UiAtlas.h"

namespace platform::render {

// The font file mapped, not read: the glyphs a game uses touch a small part of it, and only that part is
// resident (a read copy held the whole 1.5 MB of the two faces).
struct Font::Face {
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Points into the mapped bytes, so the mapping must live as long as this does.
    stbtt_fontinfo info{};

    bool map(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // A zero-length mmap fails anyway, so an empty file goes straight to the failure path. The
        // mapping outlives the descriptor, which is closed on both paths.
        void* p = ::fstat(fd, &st) == 0 && st.st_size > 0
                      ? ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                      : MAP_FAILED;
        ::close(fd);
        if (p == MAP_FAILED) return false;
        data = static_cast<const unsigned char*>(p);
        size = size_t(st.st_size);
        return true;
    }
    // data stays null unless map() succeeded; a face that maps but fails to parse in load() is
    // unmapped here too.
    ~Face() {
        if (data) ::munmap(const_cast<unsigned char*>(data), size);
    }
};

namespace {

constexpr const char* kSystemDir = "/usr/share/fonts/truetype/dejavu/";

// The game's own fonts win over the system directory. An empty result means neither has the file;
// the error_code overload keeps a failed lookup from throwing.
std::string locate(const std::string& file) {
    std::string p = assets::find("fonts/" + file);
    if (!p.empty()) return p;
    std::error_code ec;
    if (std::filesystem::exists(kSystemDir + file, ec)) return kSystemDir + file;
    return {};
}

// Bold in bit 63, size in bits 32 to 46, code point in the low 32: bold 'A' (0x41) at 16 px gives
// 0x8000001000000041.
std::uint64_t key(bool bold, int px, std::uint32_t cp) {
    return (std::uint64_t(bold) << 63) | (std::uint64_t(px & 0x7fff) << 32) | cp;
}

}  // namespace

Font::Font(UiAtlas& a) : atlas(a) {}

// Defined here, where Face is complete, so that the pointers in faces can delete it.
Font::~Font() = default;

// Slot 0 is regular, slot 1 bold. A missing or unreadable bold leaves its slot null and still
// succeeds; without the regular face the result is false.
bool Font::load() {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        std::string path = locate(files[i]);
        if (path.empty()) continue;
        auto f = std::make_unique<Face>();
        if (!f->map(path) || !stbtt_InitFont(&f->info, f->data, stbtt_GetFontOffsetForIndex(f->data, 0)))
            continue;
        faces[i] = std::move(f);
    }
    if (!faces[0]) {
        log::error("font DejaVuSans.ttf not found (install fonts-dejavu-core): labels are not drawn");
        return false;
    }
    return true;
}

// Needs a loaded face. The reference points into the cache, which a later call may clear, so copy
// the glyph to keep it longer.
const Font::Glyph& Font::glyph(bool bold, int px, std::uint32_t cp) {
    if (cacheGeneration != atlas.generation()) {
        cache.clear();
        cacheGeneration = atlas.generation();
    }
    std::uint64_t k = key(bold, px, cp);
    if (auto it = cache.find(k); it != cache.end()) return it->second;
    Face* f = face(bold);
    float scale = stbtt_ScaleForMappingEmToPixels(&f->info, float(px));
    int glyphIndex = stbtt_FindGlyphIndex(&f->info, int(cp));
    // Index 0 means the font lacks the character, so U+FFFD is drawn instead. A space is exempt,
    // or it could become a visible mark.
    if (glyphIndex == 0 && cp != ' ') glyphIndex = stbtt_FindGlyphIndex(&f->info, 0xFFFD);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f->info, glyphIndex, &adv, &lsb);
    int x0, y0, x1, y1;
    // The box is in pixels around the pen position on the baseline with y pointing down, so y0 is
    // usually negative.
    stbtt_GetGlyphBitmapBox(&f->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    Glyph g;
    g.advance = float(adv) * scale;
    g.offset = {float(x0), float(y0)};
    g.size = {float(w), float(h)};
    if (w > 0 && h > 0) {
        std::vector<unsigned char> coverage(size_t(w) * h);
        stbtt_MakeGlyphBitmap(&f->info, coverage.data(), w, h, w, scale, scale, glyphIndex);
        // White with the coverage as alpha: glyphs share the atlas with pictures and flat shapes.
        std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
        for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
        // add() may itself restart the atlas, so the generation is compared around the call. The
        // clearing comes before the emplace below, which keeps the new glyph.
        int before = atlas.generation();
        std::optional<UiAtlas::Region> at = atlas.add(w, h, rgba.data(), false);
        if (atlas.generation() != before) {
            // The atlas started over to make room: every glyph cached so far is gone from it.
            cache.clear();
            cacheGeneration = atlas.generation();
        }
        if (at) {
            g.uv0 = at->uv0;
            g.uv1 = at->uv1;
        } else {
            // No room: the glyph draws nothing but keeps its advance, and stays cached that way
            // until the generation changes.
            g.size = {0, 0};
        }
    } else {
        g.size = {0, 0};
    }
    return cache.emplace(k, g).first->second;
}

float Font::advance(bool bold, int px, std::uint32_t cp) {
    Face* f = face(bold);
    if (!f) return 0;
    // In font units, so one entry serves every size; keyed by the face actually used (bold may fall back).
    auto [it, added] = advances.try_emplace(key(f == faces[1].get(), 0, cp), 0);
    if (added) {
        int lsb = 0;
        stbtt_GetCodepointHMetrics(&f->info, int(cp), &it->second, &lsb);
    }
    return float(it->second) * stbtt_ScaleForMappingEmToPixels(&f->info, float(px));
}

float Font::kerning(bool bold, int px, std::uint32_t a, std::uint32_t b) {
    Face* f = face(bold);
    if (!f) return 0;
    // Code points take 21 bits: both fit beside the face's bit.
    auto [it, added] = kerns.try_emplace(
        (std::uint64_t(f == faces[1].get()) << 63) | (std::uint64_t(a & 0x1fffff) << 21) | (b & 0x1fffff), 0);
    // Pairs without kerning are stored as 0 too, so each pair is looked up once.
    if (added) it->second = stbtt_GetCodepointKernAdvance(&f->info, int(a), int(b));
    return float(it->second) * stbtt_ScaleForMappingEmToPixels(&f->info, float(px));
}

Font::Metrics Font::metrics(bool bold, int px) {
    Face* f = face(bold);
    if (!f) return {};
    int a, d, g;
    stbtt_GetFontVMetrics(&f->info, &a, &d, &g);
    float s = stbtt_ScaleForMappingEmToPixels(&f->info, float(px));
    // The descent is normally negative, being below the baseline, so a line's full height is
    // ascent - descent + gap.
    return {a * s, d * s, g * s};
}

std::vector<std::uint32_t> Font::decode(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits. For C3 A9, extra is 1, 0xC3 & 0x1F leaves 3, and (3 <<
        // 6) | 0x29 gives U+00E9.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace platform::render
