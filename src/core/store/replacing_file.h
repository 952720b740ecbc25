#pragma once
// A file written piece by piece into a fresh temporary file beside its
// path (never through a link) and put in place only once whole: a failed
// or abandoned write leaves whatever stood at the path as it was.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace nb {

class ReplacingFile {
public:
    ReplacingFile(std::string path, mode_t mode);
    ~ReplacingFile();  // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False once anything failed.
    bool Ok() const { return fd_ >= 0 && ok_; }
    void Append(std::string_view bytes);
    // Bytes at a place of their own, beyond or within what was appended;
    // pieces that follow each other go out in one write.
    void WriteAt(std::string_view bytes, off_t offset);
    // Syncs the file and renames it over the path; false on any failure.
    bool Commit();

private:
    void Flush();
    void FlushPlaced();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool ok_ = true;
    off_t end_ = 0;       // where appended bytes go
    std::string buffer_;  // appended, not yet written
    off_t placedAt_ = 0;  // where `placed_` goes
    std::string placed_;  // written at a place, not yet written
};

} // namespace nb
