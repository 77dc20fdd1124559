// DataDirFileStore: the real FileStore, plain files in the data dir. A write is handed to a worker thread and
// returns at once (a sync to the disk can take milliseconds, more on a busy one: never in a frame). There the
// bytes go to NAME.tmp, are synced to the disk, renamed over NAME and the directory synced, so a kill or a
// power cut at any moment leaves the old file or the new one whole. Reads see what was handed over even
// before it is on the disk; they open only a regular file (a FIFO, device or symbolic link under the name is
// refused unopened) and read at most one byte past the caller's bound. A failing write is logged once until
// a write succeeds again, by the thread that next calls the store (the log's listeners are not the worker's).
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/FileStore.h"

namespace platform {

class DataDirFileStore : public FileStore {
public:
    explicit DataDirFileStore(std::filesystem::path dataDir);
    // Finishes every write handed over first.
    ~DataDirFileStore() override;
    DataDirFileStore(const DataDirFileStore&) = delete;
    DataDirFileStore& operator=(const DataDirFileStore&) = delete;

    ReadResult read(const std::string& name, std::size_t maxBytes) const override;
    // False when the last write that finished failed (this one is tried all the same).
    bool write(const std::string& name, std::string_view bytes) override;
    void remove(const std::string& name) override;
    // Waits until every write and removal handed over is done.
    void flush() override;

    const std::filesystem::path& dir() const { return root; }

private:
    struct Job {
        std::string name;
        std::optional<std::string> bytes;  // nothing: remove the file
    };
    void hand(Job job);
    void run();
    // Carries a job out on the disk: "" or what went wrong.
    std::string carryOut(const Job& job);
    // Logs, on the calling thread, what the worker found since.
    void report() const;

    std::filesystem::path root;
    mutable std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Job> queue;       // handed over, in order; one entry per name
    std::optional<Job> current;  // the one the worker is carrying out
    bool stopping = false;
    bool failing = false;                      // the last finished write failed
    mutable std::vector<std::string> reports;  // lines for the log
    std::thread worker;                        // started with the first write
};

}  // namespace platform
