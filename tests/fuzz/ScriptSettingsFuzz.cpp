// Fuzzes the two text files a player or a developer hands the game: the --script file, read by the script
// driver's parser, and the --settings file, read by the settings loader. Each input is given to both. Beyond
// not crashing (ASan, UBSan), checks what must hold for any text: the parser accepts or names the line it
// refuses, and gives the same answer twice; the loader accepts only a JSON object and keeps its plain members
// under their keys, or refuses the file whole, logging one line with the reason.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "script_settings_fuzz: broken: %s\n", what);
    std::abort();
}

void fuzzScript(const std::string& text) {
    static platform::Engine engine;  // the script commands are those of the running engine
    app::ScriptDriver driver;
    std::string error;
    bool ok = driver.parse(text, "fuzz", error);
    check(ok == error.empty(), "an error message exactly when the script is refused");
    if (!ok) {
        check(error.rfind("fuzz:", 0) == 0, "the error names the script");
        // Every refusal names its line but one for the whole file (larger than the parser takes).
        char* end = nullptr;
        long line = std::strtol(error.c_str() + 5, &end, 10);
        long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
        check(end != error.c_str() + 5 || text.size() > app::ScriptDriver::kMaxScriptBytes,
              "the error names a line");
        check(end == error.c_str() + 5 || (line >= 1 && line <= lines),
              "the error names a line of the script");
    }
    app::ScriptDriver again;
    std::string error2;
    check(again.parse(text, "fuzz", error2) == ok && error2 == error, "the same answer twice");
}

void fuzzSettings(const std::string& text) {
    // The loader reads a path: an in-memory file stands in for the player's.
    static int fd = memfd_create("settings", 0);
    check(fd >= 0, "memfd_create");
    check(
        ftruncate(fd, 0) == 0 && pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
        "write the settings file");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    platform::settings::clear();
    platform::log::Capture logged;
    const std::string problem = platform::settings::loadFile(path);
    const bool ok = problem.empty();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    bool isObject = !j.is_discarded() && j.is_object();
    check(!ok || isObject, "only a JSON object is accepted");
    if (!ok) {
        check(logged.entries().size() == 1, "a refused file logs one line");
        check(logged.entries()[0].text.find(problem) != std::string::npos,
              "the logged line gives the reason");
        if (isObject)
            for (auto it = j.begin(); it != j.end(); ++it)
                check(!platform::settings::has(it.key()), "a refused file loads nothing");
        return;
    }
    check(logged.entries().empty(), "an accepted file logs nothing");
    // Nested objects flatten to dotted keys, which may overlap a member named "a.b": compare plain files
    // only.
    bool plain = std::none_of(j.begin(), j.end(), [](const auto& m) { return m.is_object(); });
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_object() || it.key().find('.') != std::string::npos) continue;
        check(platform::settings::has(it.key()), "a plain member is kept under its key");
        if (plain && it->is_string())
            check(platform::settings::getString(it.key(), "") == it->get<std::string>(),
                  "a string member keeps its text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::log::setConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzScript(text);
    fuzzSettings(text);
    return 0;
}
