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
#ifdef PILLION_SOURCE_ASSETS
    out.push_back(PILLION_SOURCE_ASSETS);
#endif
    return out;
}
}  // namespace

void setRoot(const std::string& dir) { explicitRoot = dir; }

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
