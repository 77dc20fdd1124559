// Developer log: single informational or error lines, to stderr and to pillion.log in the data dir.
// Nothing in the game reads them back; tests capture them, and --trace echoes them with the game time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::log {

enum class Level { Info, Error };

struct Line {
    Level level;
    std::string text;
};

void info(const std::string& text);
void error(const std::string& text);

// `text` cut to its first `bytes` bytes for a log line (never inside a UTF-8 character), with a note of its
// full size when cut; unchanged when it fits.
std::string shortened(const std::string& text, std::size_t bytes);

inline constexpr const char* kFileName = "pillion.log";
inline constexpr size_t kRotateBytes = 5u << 20;  // then pillion.log becomes pillion.1.log ...
inline constexpr size_t kKeptFiles = 2;           // ... and pillion.1.log pillion.2.log; older ones go

// Opens pillion.log in `dir` (created if missing) in addition to stderr. Safe to call again with another dir.
// Something there that is not a regular file (a FIFO, a device) is refused with one error line.
void openFile(const std::string& dir);
// Stops writing pillion.log.
void closeFile();
// Console output on or off (off in tests and headless runs unless --trace asks for it).
void setConsole(bool on);

// A listener sees every line as it is written; returns an id for removeListener.
using Listener = std::function<void(const Line&)>;
int addListener(Listener listener);
void removeListener(int id);

// Records every line written while it lives. Tests use it to check exact log lines and their order.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    // Texts of the captured lines, in order.
    std::vector<std::string> lines() const;
    const std::vector<Line>& entries() const { return captured; }
    void clear() { captured.clear(); }
    // How many captured lines equal `text` exactly.
    int count(const std::string& text) const;

private:
    std::vector<Line> captured;
    int id;
};

}  // namespace platform::log
