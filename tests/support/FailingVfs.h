// FailingVfs: SQLite's default file layer with writes that fail on demand, as on a full disk. While it
// exists it is the default VFS, so a store opened the ordinary way goes through it; every call is handed to
// the real layer except the writes it was told to fail, which report SQLITE_FULL.
#pragma once

#include <sqlite3.h>

#include <stdexcept>

namespace testsupport {

// Interposes on SQLite by registering a table of forwarding functions and wrapping each opened
// file in a small header that sits in front of the real file object. SQLite calls the table, which
// finds its object through pAppData; an opened file then carries its own owner pointer, so I/O
// calls reach the same object without the table. Files share one failure budget, whichever store
// opened them. Stores opened through it must be closed before it is destroyed, since their files
// point back into it.
class FailingVfs {
public:
    // The lookup has to come before registration: afterwards the default would be this object, and
    // each forwarded call would recurse into itself.
    FailingVfs() : real(sqlite3_vfs_find(nullptr)) {
        vfs.iVersion = 2;
        // SQLite allocates this many bytes per file, so one block holds the header followed by the
        // real layer's own file object.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = "pillion-failing";
        vfs.pAppData = this;
        vfs.xOpen = &openFile;
        vfs.xDelete = [](sqlite3_vfs* v, const char* name, int sync) {
            return self(v).real->xDelete(self(v).real, name, sync);
        };
        vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return self(v).real->xAccess(self(v).real, name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return self(v).real->xFullPathname(self(v).real, name, n, out);
        };
        vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return self(v).real->xRandomness(self(v).real, n, out);
        };
        vfs.xSleep = [](sqlite3_vfs* v, int us) { return self(v).real->xSleep(self(v).real, us); };
        vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            return self(v).real->xCurrentTime(self(v).real, out);
        };
        vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return self(v).real->xGetLastError(self(v).real, n, out);
        };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return self(v).real->xCurrentTimeInt64(self(v).real, out);
        };
        // The 1 makes this the default. On failure the constructor throws, so the destructor does
        // not run.
        if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS");
    }
    ~FailingVfs() { sqlite3_vfs_unregister(&vfs); }
    // SQLite and pAppData hold the object's address, so a copy would forward to the wrong
    // instance.
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // The next `n` writes fail (negative: every write until told otherwise).
    void failWrites(int n) { toFail = n; }
    // A running total over the object's life; failWrites does not reset it.
    int failedWrites() const { return failed; }

private:
    // base must stay the first member, because SQLite passes a sqlite3_file pointer that file()
    // casts back to File. The real file starts right behind, at this + 1.
    struct File {
        sqlite3_file base;
        FailingVfs* owner;
        sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static FailingVfs& self(sqlite3_vfs* v) { return *static_cast<FailingVfs*>(v->pAppData); }
    static File& file(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* inner(sqlite3_file* f) { return file(f).inner(); }

    static int openFile(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File& shim = file(f);
        shim.owner = &self(v);
        // SQLite calls xClose, even after a failed open, whenever pMethods is set. It therefore
        // stays null unless the real layer set its own, so a close is forwarded only when there is
        // something to close.
        shim.base.pMethods = nullptr;
        int rc = self(v).real->xOpen(self(v).real, name, shim.inner(), flags, outFlags);
        if (shim.inner()->pMethods) shim.base.pMethods = &kMethods;
        return rc;
    }

    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
        FailingVfs& owner = *file(f).owner;
        // After failWrites(2), two calls fail as the budget goes 2, 1, 0 and the third reaches the
        // disk. With -1 the budget is not decremented, so failures go on until failWrites(0). A
        // failed write stores no bytes at all.
        if (owner.toFail != 0) {
            if (owner.toFail > 0) --owner.toFail;
            ++owner.failed;
            return SQLITE_FULL;
        }
        return inner(f)->pMethods->xWrite(inner(f), data, n, offset);
    }

    // Entries are positional and must follow the order of sqlite3_io_methods; version 3 is what
    // includes the last two, xFetch and xUnfetch.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 off) {
            return inner(f)->pMethods->xRead(inner(f), out, n, off);
        },
        &write,
        [](sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); },
        [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); },
        [](sqlite3_file* f, int lock) { return inner(f)->pMethods->xLock(inner(f), lock); },
        [](sqlite3_file* f, int lock) { return inner(f)->pMethods->xUnlock(inner(f), lock); },
        [](sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); },
        [](sqlite3_file* f, int op, void* arg) {
            return inner(f)->pMethods->xFileControl(inner(f), op, arg);
        },
        [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); },
        [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
        },
        [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); },
        [](sqlite3_file* f, int deleteFlag) { return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag); },
        // No memory-mapped reads: every page comes through xRead.
        [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            // Success with a null pointer tells SQLite that no mapping is available, which is not
            // an error.
            return SQLITE_OK;
        },
        [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
    };

    sqlite3_vfs* real;
    sqlite3_vfs vfs{};
    int toFail = 0;
    int failed = 0;
};

}  // namespace testsupport
