#pragma once
// A disk that fills up on demand, without a mount: the process's SQLite
// files go through the usual file system, except that while the disk is
// full a write past a file's end is refused, as a full disk refuses it
// (SQLITE_FULL) or as a spent quota does (an I/O error whose reason is
// EDQUOT). Writes into room a file already has still go in.
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

namespace nb::test {

enum class DiskRoom { Free, Full, QuotaSpent };

class FullDiskVfs {
public:
    // Makes it the default file system of SQLite for the rest of the process.
    static void Install() {
        static std::once_flag once;
        std::call_once(once, [] {
            static sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);
            real() = sqlite3_vfs_find(nullptr);
            vfs.zName = "nb-full-disk";
            vfs.pNext = nullptr;
            vfs.xOpen = Open;
            vfs.xGetLastError = LastError;
            sqlite3_vfs_register(&vfs, 1);
        });
    }
    static void Set(DiskRoom room) {
        refusedWith() = 0;
        state() = room;
    }

private:
    static std::atomic<DiskRoom>& state() {
        static std::atomic<DiskRoom> s{DiskRoom::Free};
        return s;
    }
    static std::atomic<int>& refusedWith() {
        static std::atomic<int> e{0};
        return e;
    }
    static sqlite3_vfs*& real() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    // Each method table of the real files, and its copy with our write. Never
    // freed: files still open at exit go on using the copies.
    static std::vector<std::pair<const sqlite3_io_methods*, sqlite3_io_methods*>>& tables() {
        static auto* t = new std::vector<std::pair<const sqlite3_io_methods*, sqlite3_io_methods*>>;
        return *t;
    }
    static std::mutex& tablesLock() {
        static std::mutex m;
        return m;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int rc = real()->xOpen(real(), name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        std::lock_guard guard(tablesLock());
        for (const auto& [original, ours] : tables())
            if (original == file->pMethods) {
                file->pMethods = ours;
                return rc;
            }
        auto* ours = new sqlite3_io_methods(*file->pMethods);
        ours->xWrite = Write;
        ours->xFileControl = FileControl;
        tables().emplace_back(file->pMethods, ours);
        file->pMethods = ours;
        return rc;
    }
    static const sqlite3_io_methods* Original(const sqlite3_file* file) {
        std::lock_guard guard(tablesLock());
        for (const auto& [original, ours] : tables())
            if (ours == file->pMethods) return original;
        return nullptr;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        const sqlite3_io_methods* original = Original(file);
        const DiskRoom room = state();
        sqlite3_int64 size = 0;
        if (room != DiskRoom::Free && original->xFileSize(file, &size) == SQLITE_OK && offset + amount > size) {
            if (room == DiskRoom::Full) return SQLITE_FULL;
            refusedWith() = EDQUOT;
            return SQLITE_IOERR_WRITE;
        }
        return original->xWrite(file, data, amount, offset);
    }
    // A refused write leaves its reason with the file, as the usual files do.
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        if (op == SQLITE_FCNTL_LAST_ERRNO && refusedWith()) {
            *static_cast<int*>(arg) = refusedWith();
            return SQLITE_OK;
        }
        return Original(file)->xFileControl(file, op, arg);
    }
    static int LastError(sqlite3_vfs*, int size, char* text) {
        if (const int e = refusedWith()) return e;
        return real()->xGetLastError(real(), size, text);
    }
};

} // namespace nb::test
