/*
 * Builds the cell texts that the phone book and the history lists show for a record, and names the
 * columns those lists read. A ListShape pairs the column names with the function that makes the
 * cells, so a field newly used by such a function must also be added to its shape.
 */
#include "core/store/record_cells.h"

namespace nb {

std::string AddressCell(const ContactRecord& r, AddressForm form) {
    // With parts A, B, C and D this gives "A B C D" when loaded and "A BC D" when edited; empty
    // parts still leave their blanks.
    const char* between = form == AddressForm::Loaded ? " " : "";
    return r.BusinessCountry + " " + r.BusinessState + between + r.BusinessCity + " " + r.BusinessStreet;
}

std::vector<std::string> ContactCells(const ContactRecord& r, AddressForm form) {
    return {r.LastName,     r.FirstName, r.MobilePhone,          r.HomePhone,
            r.EmailAddress, r.WorkPhone, AddressCell(r, form), r.PostalCode};
}

std::vector<std::string> LoadedContactCells(const ContactRecord& r) { return ContactCells(r, AddressForm::Loaded); }

std::vector<std::string> EditedContactCells(const ContactRecord& r) { return ContactCells(r, AddressForm::Edited); }

ListShape PhoneBookShape() {
    return {{"LastName", "FirstName", "MobilePhone", "HomePhone", "EmailAddress", "WorkPhone", "BusinessCountry",
             "BusinessState", "BusinessCity", "BusinessStreet", "PostalCode"},
            &LoadedContactCells};
}

ListShape HistoryShape(CellsOf cells) { return {{"MobilePhone", "LastName", "FirstName", "Notes", "SmsTime"}, cells}; }

std::vector<std::string> CallRowCells(const ContactRecord& r) {
    return {r.MobilePhone, ShownName(r), r.SmsTime, r.Notes};
}

std::vector<std::string> SmsRowCells(const ContactRecord& r) {
    return {r.MobilePhone, ShownName(r), r.Notes, r.SmsTime};
}

std::string ShownName(const ContactRecord& r) { return r.LastName + r.FirstName; }

} // namespace nb
