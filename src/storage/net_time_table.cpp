/*
 * Keeps the path of db1.mdb in the given directory; row operations return -1, and LoadOrdered also
 * empties the caller's vector.
 */
#include "storage/net_time_table.h"

namespace nb {

CNetTimeTable::CNetTimeTable(std::string directory) : path_(directory + "/db1.mdb") {}
int CNetTimeTable::Append(const NetTimeRow&) { return -1; }
int CNetTimeTable::LoadOrdered(std::vector<NetTimeRow>& rows) { rows.clear(); return -1; }
int CNetTimeTable::DeleteAll() { return -1; }

} // namespace nb
