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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

DataDirFileStore::DataDirFileStore(std::filesystem::path dataDir) : root(std::move(dataDir)) {}

FileStore::ReadResult DataDirFileStore::read(const std::string& name, std::size_t maxBytes) const {
    assert(validName(name) && "a FileStore name is a plain file name");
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
    std::string bytes(maxBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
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

bool DataDirFileStore::write(const std::string& name, std::string_view bytes) {
    assert(validName(name) && "a FileStore name is a plain file name");
    const std::string path = (root / name).string();
    const std::string aside = path + ".tmp";
    std::string problem;
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        problem = "cannot create " + aside + ": " + lastError();
    } else {
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        if (!written) problem = "cannot write " + aside + ": " + lastError();
        if (::close(fd) != 0 && problem.empty()) problem = "cannot write " + aside + ": " + lastError();
        if (problem.empty() && ::rename(aside.c_str(), path.c_str()) != 0)
            problem = "cannot rename " + aside + ": " + lastError();
        if (!problem.empty()) ::unlink(aside.c_str());
    }
    if (!problem.empty()) {
        if (!failing) log::error(problem);
        failing = true;
        return false;
    }
    // The rename is in the directory: sync it too, or a power cut may forget it.
    if (int dirFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (failing) log::info("Writing " + path + " works again");
    failing = false;
    return true;
}

void DataDirFileStore::remove(const std::string& name) {
    assert(validName(name) && "a FileStore name is a plain file name");
    ::unlink((root / name).c_str());
}

}  // namespace platform
