#include "platform/Assets.h"

#include <filesystem>
#include <vector>

namespace platform::assets {

namespace fs = std::filesystem;

namespace {
std::string explicitRoot;

std::vector<fs::path> candidates() {
    std::vector<fs::path> out;
    if (!explicitRoot.empty()) out.push_back(explicitRoot);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) out.push_back(exe.parent_path().parent_path() / "share" / "pillion");
#if defined(PILLION_SOURCE_ASSETS) && defined(PILLION_BUILD_DIR)
    // The source tree serves binaries that run from their build tree, never an installed copy, which must not
    // come to depend on a checkout that may go away.
    const std::string buildDir = fs::weakly_canonical(PILLION_BUILD_DIR, ec).string() + "/";
    if (!ec && exe.string().compare(0, buildDir.size(), buildDir) == 0) out.push_back(PILLION_SOURCE_ASSETS);
#endif
    return out;
}
}  // namespace

void setRoot(const std::string& dir) {
    explicitRoot = dir;
}

std::string find(const std::string& relative) {
    for (auto& base : candidates()) {
        std::error_code ec;
        if (fs::exists(base / relative, ec)) return (base / relative).string();
    }
    return {};
}

std::string root() {
    for (auto& base : candidates()) {
        std::error_code ec;
        if (fs::is_directory(base, ec)) return base.string();
    }
    return {};
}

}  // namespace platform::assets
