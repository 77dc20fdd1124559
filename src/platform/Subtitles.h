// Subtitles: the lines spoken now, for the player who cannot hear them. Owned by the engine
// (`engine().subtitles()`); a sound source with a caption adds its line when it plays (AudioSource), and a
// SubtitleView shows the lines while they last.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Subtitles {
public:
    // Short clips stay up long enough to be read.
    static constexpr double kMinSeconds = 1.8;

    struct Line {
        std::string speaker, text;
        double until;  // unscaled game time at which it goes
    };

    // A line said now for `seconds` (the clip's length).
    void say(const std::string& speaker, const std::string& text, double seconds);
    // The lines still up at unscaled time `now`, oldest first.
    std::vector<Line> current(double now) const;
    void clear() { lines.clear(); }

private:
    std::vector<Line> lines;
};

}  // namespace platform
