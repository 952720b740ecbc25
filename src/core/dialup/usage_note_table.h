#pragma once
// What the program notes about billing cycles, beside the usage records in
// "db1.mdb" (table usage_note, made when first used): the carrier's figures
// the user typed in, and which allowance notices a cycle has had. Each call
// opens and closes its own connection; a failure carries the store's words.
#include "core/dialup/usage_totals.h"
#include "core/platform/result.h"

#include <string>
#include <vector>

namespace nb {

class CUsageNoteTable {
public:
    explicit CUsageNoteTable(std::string directory = ".");

    // Ascending cycle; the list may be empty.
    Result<std::vector<CarrierFigure>> CarrierFigures();
    // One figure a cycle: a new one replaces the old.
    Result<bool> PutCarrierFigure(const CarrierFigure& figure);
    Result<bool> RemoveCarrierFigure(const CivilDate& cycle);
    // The notices `cycle` has had, by name.
    Result<std::vector<std::string>> Notices(const CivilDate& cycle);
    Result<bool> MarkNotice(const CivilDate& cycle, const std::string& name);

private:
    Result<bool> put(const CivilDate& cycle, const std::string& kind, const std::string& value);

    std::string path_;
};

} // namespace nb
