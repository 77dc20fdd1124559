// TextureAtlas: every texture of the 3D scene as a named tile of one RGBA picture, so that no draw ever binds
// another texture. A tile is registered with a painter (a function that fills a picture of the tile's size)
// and gets its place, so its UV rectangle, at once; the pixels are painted only when a backend first needs
// them (levels()), so runs without a display never paint. One atlas per engine (current()).
//
// Mipmaps without bleeding: every tile sits in a cell with a padding of kPadding texels on each side, filled
// from the tile's own texels (wrapped round for tiles that repeat across a surface, the edge stretched for
// ones that do not), and each smaller level is made tile by tile from the one above and padded again. The
// padding halves with each level, so the atlas has kLevels levels and no sample of one tile ever reads
// another's texels. Tile sides are multiples of kPadding, so every level stays aligned to whole texels.
//
// The first tile is plain white at the atlas's corner: UV (0, 0), a mesh's default, samples white at every
// level, so untextured meshes need no UVs. The second is the soft spot the renderer's blob shadows show.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Mesh.h"
#include "platform/render/Image.h"

namespace platform::render {

class TextureAtlas {
public:
    static constexpr int kSize = 1024;   // texels a side at level 0
    static constexpr int kPadding = 16;  // texels of padding round each tile at level 0
    static constexpr int kLevels = 5;    // 1024 down to 64: the padding is one texel at the last
    static constexpr const char* kPlain = "plain";
    // A white spot fading to transparent at its rim (blob shadows, glows), laid once.
    static constexpr const char* kSoftSpot = "soft spot";

    enum class Edges {
        Repeat,  // the tile is laid side by side across a surface: its padding continues it round the edge
        Clamp,   // the tile is laid once (a sign, a soft spot): its padding repeats its border texels
    };
    using Painter = std::function<void(Image&)>;

    TextureAtlas();

    // Registers a tile of width x height texels (multiples of kPadding, at least kPadding) and returns where
    // it lies. A name already there returns that tile, unpainted again. When the atlas is full the tile is
    // not added: one log line, and the plain tile's UVs come back (the surface shows untextured).
    UvRect add(const std::string& name, int width, int height, Painter paint, Edges edges = Edges::Repeat);
    bool has(const std::string& name) const { return byName.count(name) != 0; }
    // The tile's UVs; the plain tile's for a name not registered.
    UvRect tile(const std::string& name) const;
    size_t tiles() const { return entries.size(); }
    // Changes whenever a tile is added: a backend uploads the atlas again when it has not seen this one.
    int version() const { return changes; }

    // The atlas's levels, level 0 first (kSize a side, each next half), painted on the first call after a
    // change. Texels no tile covers are transparent black.
    const std::vector<Image>& levels();
    // Frees the painted pixels (a backend that has uploaded them keeps its own copy); levels() paints
    // again if asked.
    void releasePixels();
    // How many times tiles were painted (each tile counts once per painting of the atlas).
    int paintings() const { return painted; }

    // The running engine's atlas.
    static TextureAtlas& current();

private:
    struct Entry {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;  // the tile's texels at level 0, padding excluded
        Painter paint;
        Edges edges = Edges::Repeat;
    };
    void pad(Image& level, const Entry& e, int shift) const;

    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> byName;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // packing: tiles go left to right in rows (shelves)
    int changes = 0;
    int paintedVersion = -1;
    int painted = 0;
    std::vector<Image> pixels;
};

}  // namespace platform::render
