// DataDirFileStore: the real FileStore, plain files in the data dir. A write goes to NAME.tmp, is synced to
// the disk, renamed over NAME and the directory synced, so a kill or a power cut at any moment leaves the
// old file or the new one whole. Reads open only a regular file (a FIFO, device or symbolic link under the
// name is refused unopened) and read at most one byte past the caller's bound. A failing write is logged
// once until a write succeeds again.
#pragma once

#include <filesystem>

#include "platform/FileStore.h"

namespace platform {

class DataDirFileStore : public FileStore {
public:
    explicit DataDirFileStore(std::filesystem::path dataDir);

    ReadResult read(const std::string& name, std::size_t maxBytes) const override;
    bool write(const std::string& name, std::string_view bytes) override;
    void remove(const std::string& name) override;

    const std::filesystem::path& dir() const { return root; }

private:
    std::filesystem::path root;
    bool failing = false;  // the last write failed and said so
};

}  // namespace platform
