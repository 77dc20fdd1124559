// Sign: lettered boards for the city's places. The board's face is a tile of the running engine's texture
// atlas, painted on first use with the text in a 5x7 pixel face; one tile per text, colours and shape.
#pragma once

#include <string>

#include "platform/Math.h"

namespace platform {
struct Mesh;
}

namespace scenes::models {

// Lit texels of a glyph: row 0 at the top, bit 4 the leftmost column; unknown characters are blank.
const unsigned char* glyphRows(char c);

struct SignStyle {
    platform::Color board, letters;
    bool vertical = false;  // letters stacked top to bottom
};

// A board of `width` x `height` whose face is centred at `centre`, facing +Z, with `text` across it (upper
// case letters, digits and blanks) as big as fits with a margin. Seen from +Z, the text reads left to right.
void addSign(platform::Mesh& m, const std::string& text, platform::Vec3 centre, float width, float height,
             const SignStyle& style);

}  // namespace scenes::models
