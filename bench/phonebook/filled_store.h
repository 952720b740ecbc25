#pragma once
// A db1.mdb of the benches' own in a fresh temporary folder, made the
// process's store, its Contacts and sms_get tables filled with rows of
// every column in one transaction: the rows are a bench's material, not
// what it measures. The folder goes with the object.
#include <string>

namespace nb::bench {

class FilledStore {
public:
    FilledStore(int contacts, int messages);
    ~FilledStore();
    FilledStore(const FilledStore&) = delete;
    FilledStore& operator=(const FilledStore&) = delete;

    const std::string& dir() const { return dir_; }
    // Points the process's tables at this store again (another may have been used since).
    void MakeCurrent() const;

private:
    void Fill(const char* table, int rows) const;

    std::string dir_;
};

} // namespace nb::bench
