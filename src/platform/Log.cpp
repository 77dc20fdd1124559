#include "platform/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace platform::log {

namespace {

struct State {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleOn = true;
    std::map<int, Listener> listeners;
    int nextId = 1;
};

State& state() {
    static State s = [] {
        State st;
        st.console =
            std::make_shared<spdlog::logger>("pillion", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        st.console->set_pattern("[%l] %v");
        return st;
    }();
    return s;
}

void write(Level level, const std::string& text) {
    State& s = state();
    auto lvl = level == Level::Error ? spdlog::level::err : spdlog::level::info;
    if (s.consoleOn) s.console->log(lvl, "{}", text);
    if (s.file) s.file->log(lvl, "{}", text);
    // Copy: a listener may remove itself (a Capture going out of scope elsewhere is not possible mid-call,
    // but a trace listener may unregister on quit).
    auto listeners = s.listeners;
    Line line{level, text};
    for (auto& [id, fn] : listeners) fn(line);
}

}  // namespace

void info(const std::string& text) {
    write(Level::Info, text);
}
void error(const std::string& text) {
    write(Level::Error, text);
}

std::string shortened(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t cut = bytes;
    // Back off continuation bytes (10xxxxxx) so the cut falls at the start of a character; a character has
    // at most three of them (past that the text is not UTF-8 and any cut will do).
    for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++i) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

void openFile(const std::string& dir) {
    State& s = state();
    try {
        std::filesystem::create_directories(dir);
        const std::string path = (std::filesystem::path(dir) / kFileName).string();
        // A FIFO would hold the game in the open until a reader came; a device is no place for a log.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            s.file.reset();
            write(Level::Error, "cannot open the log file " + path + ": not a regular file");
            return;
        }
        // pillion.log moves to pillion.1.log (and that to pillion.2.log) when it reaches kRotateBytes.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kRotateBytes, kKeptFiles);
        s.file = std::make_shared<spdlog::logger>("pillion-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->flush_on(spdlog::level::info);
    } catch (const std::exception& e) {
        s.file.reset();
        write(Level::Error, std::string("cannot open the log file in ") + dir + ": " + e.what());
    }
}

void closeFile() {
    state().file.reset();
}

void setConsole(bool on) {
    state().consoleOn = on;
}

int addListener(Listener listener) {
    State& s = state();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void removeListener(int id) {
    state().listeners.erase(id);
}

Capture::Capture() : id(addListener([this](const Line& l) { captured.push_back(l); })) {}
Capture::~Capture() {
    removeListener(id);
}

std::vector<std::string> Capture::lines() const {
    std::vector<std::string> out;
    for (auto& l : captured) out.push_back(l.text);
    return out;
}

int Capture::count(const std::string& text) const {
    return static_cast<int>(
        std::count_if(captured.begin(), captured.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace platform::log
