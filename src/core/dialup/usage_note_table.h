#pragma once
// What the program notes about billing cycles, beside the usage records in
// "db1.mdb" (table usage_note, made when first used): the carrier's figures
// the user typed in, and which allowance notices a cycle has had. Each call
// opens and closes its own connection.
#include "core/dialup/usage_totals.h"

#include <string>
#include <vector>

namespace nb {

class CUsageNoteTable {
public:
    explicit CUsageNoteTable(std::string directory = ".");

    // 1 read (the list may be empty), -1 failure.
    int LoadCarrierFigures(std::vector<CarrierFigure>& figures);
    // One figure a cycle: a new one replaces the old. 1 stored, -1 failure.
    int PutCarrierFigure(const CarrierFigure& figure);
    int RemoveCarrierFigure(const CivilDate& cycle);
    // The notices `cycle` has had, by name. 1 read, -1 failure.
    int LoadNotices(const CivilDate& cycle, std::vector<std::string>& names);
    int MarkNotice(const CivilDate& cycle, const std::string& name);

private:
    int put(const CivilDate& cycle, const std::string& kind, const std::string& value);

    std::string path_;
};

} // namespace nb
