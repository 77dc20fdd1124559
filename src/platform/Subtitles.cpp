#include "platform/Subtitles.h"

#include <algorithm>

#include "platform/Time.h"

namespace platform {

void Subtitles::say(const std::string& speaker, const std::string& text, double seconds) {
    double now = Time::unscaledTime();
    std::erase_if(lines, [now](const Line& l) { return l.until <= now; });
    // The same line said again (a group thanking the rider together) shows once, for the longest.
    for (Line& l : lines)
        if (l.speaker == speaker && l.text == text) {
            l.until = std::max(l.until, now + std::max(seconds, kMinSeconds));
            return;
        }
    lines.push_back({speaker, text, now + std::max(seconds, kMinSeconds)});
}

std::vector<Subtitles::Line> Subtitles::current(double now) const {
    std::vector<Line> out;
    for (const Line& l : lines)
        if (l.until > now) out.push_back(l);
    return out;
}

}  // namespace platform
