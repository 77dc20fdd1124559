/*
 * Keeps named files under one root directory, doing writes and removals on a single worker thread
 * so that callers do not wait for the disk. write() and remove() queue a job through hand(), run()
 * takes jobs in order, and carryOut() touches the disk with the mutex released. read() looks at
 * pending jobs before the disk, so it sees what was last handed over. The mutex guards the queue,
 * the current job, the failure state and the report lines, which the worker only collects and the
 * calling side logs through report().
 */
#include "platform/DataDirFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "platform/Log.h"

namespace platform {

namespace {

std::string lastError() {
    return std::strerror(errno);
}

// A write may take only part of the bytes, so the loop drops what was taken and goes on; an
// interrupted call is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A job without bytes is a pending removal and reads like a file that does not exist.
FileStore::ReadResult fromMemory(const std::optional<std::string>& bytes, std::size_t maxBytes) {
    if (!bytes) return {};
    if (bytes->size() > maxBytes) return {FileStore::ReadStatus::TooLarge, {}, {}};
    return {FileStore::ReadStatus::Read, *bytes, {}};
}

}  // namespace

DataDirFileStore::DataDirFileStore(std::filesystem::path dataDir) : root(std::move(dataDir)) {}

// The worker empties the queue before it ends, so destruction waits for all pending jobs. The lock
// must be released before join(), since the worker needs it to finish.
DataDirFileStore::~DataDirFileStore() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    report();
}

FileStore::ReadResult DataDirFileStore::read(const std::string& name, std::size_t maxBytes) const {
    assert(validName(name) && "a FileStore name is a plain file name");
    {
        std::lock_guard lock(mutex);
        // Queued jobs come before the current one: a queued job of the same name is the newer.
        for (const Job& j : queue)
            if (j.name == name) return fromMemory(j.bytes, maxBytes);
        if (current && current->name == name) return fromMemory(current->bytes, maxBytes);
    }
    report();
    const std::string path = (root / name).string();
    // Non-blocking, so a FIFO under the name cannot hold the game in the open; no symbolic links.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return {ReadStatus::Unreadable, {}, path + ": " + lastError()};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {ReadStatus::Unreadable, {}, path + ": not a regular file"};
    }
    // The one extra byte tells a full file from an oversized one: with a limit of 10, 10 bytes
    // read are accepted and 11 mean TooLarge.
    std::string bytes(maxBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close(), which may overwrite errno.
            std::string why = lastError();
            ::close(fd);
            return {ReadStatus::Unreadable, {}, path + ": " + why};
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return {ReadStatus::TooLarge, {}, {}};
    bytes.resize(got);
    return {ReadStatus::Read, std::move(bytes), {}};
}

// The result reflects the latest write the worker has finished, which may be an earlier one or of
// another name, not necessarily this one.
bool DataDirFileStore::write(const std::string& name, std::string_view bytes) {
    assert(validName(name) && "a FileStore name is a plain file name");
    hand({name, std::string(bytes)});
    std::lock_guard lock(mutex);
    return !failing;
}

void DataDirFileStore::remove(const std::string& name) {
    assert(validName(name) && "a FileStore name is a plain file name");
    hand({name, std::nullopt});
}

// A merged job keeps its old place in the queue. The job being carried out has already left the
// queue, so a new one for its name is queued behind it. The thread starts with the first job.
void DataDirFileStore::hand(Job job) {
    report();
    {
        std::lock_guard lock(mutex);
        bool merged = false;
        for (Job& j : queue)
            if (j.name == job.name) {
                j.bytes = std::move(job.bytes);  // only the latest of a name matters
                merged = true;
            }
        if (!merged) queue.push_back(std::move(job));
        if (!worker.joinable()) worker = std::thread([this] { run(); });
    }
    wake.notify_one();
}

void DataDirFileStore::flush() {
    {
        std::unique_lock lock(mutex);
        // An empty queue is not enough: the last job leaves it before its disk work begins.
        done.wait(lock, [this] { return queue.empty() && !current; });
    }
    report();
}

void DataDirFileStore::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and everything handed over is done
        // Stays set during the unlocked disk work so that read() can still answer from it; only
        // this thread changes it.
        current = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        const std::string problem = carryOut(*current);
        lock.lock();
        // Only writes move the failure state, and only a change is reported: two failures followed
        // by a success give two lines. Removals leave it alone.
        if (current->bytes) {
            if (!problem.empty() && !failing) reports.push_back(problem);
            if (problem.empty() && failing)
                reports.push_back("Writing " + (root / current->name).string() + " works again");
            failing = !problem.empty();
        }
        current.reset();
        done.notify_all();
    }
}

// Writes and syncs a side file, then renames it over the real name, so a failure before the rename
// leaves the old contents in place. Returns an empty string on success; a removal reports no
// problem either way.
std::string DataDirFileStore::carryOut(const Job& job) {
    const std::string path = (root / job.name).string();
    if (!job.bytes) {
        ::unlink(path.c_str());
        return {};
    }
    const std::string aside = path + ".tmp";
    std::error_code ec;
    // An error here is not checked: without the directory the open below fails and gives the
    // message.
    std::filesystem::create_directories(root, ec);
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return "cannot create " + aside + ": " + lastError();
    std::string problem;
    if (!writeAll(fd, *job.bytes) || ::fsync(fd) != 0) problem = "cannot write " + aside + ": " + lastError();
    if (::close(fd) != 0 && problem.empty()) problem = "cannot write " + aside + ": " + lastError();
    if (problem.empty() && ::rename(aside.c_str(), path.c_str()) != 0)
        problem = "cannot rename " + aside + ": " + lastError();
    if (!problem.empty()) {
        ::unlink(aside.c_str());
        return problem;
    }
    // The rename is in the directory: sync it too, or a power cut may forget it.
    if (int dirFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

void DataDirFileStore::report() const {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex);
        // Swapped out under the lock and logged after it, so logging does not hold up the worker.
        lines.swap(reports);
    }
    for (const std::string& l : lines) {
        // Matches the start of the recovery line made in run(); the two wordings must change
        // together, or a recovery is logged as an error.
        if (l.rfind("Writing ", 0) == 0)
            log::info(l);
        else
            log::error(l);
    }
}

}  // namespace platform
