#include "core/store/number_choices.h"

namespace nb {

std::vector<NumberChoice> NumberChoices(const std::vector<ContactRecord>& contacts) {
    std::vector<NumberChoice> choices;
    for (const ContactRecord& c : contacts) {
        const std::string name = c.LastName.empty() || c.FirstName.empty() ? c.LastName + c.FirstName : ContactName(c);
        for (const std::string* number : {&c.MobilePhone, &c.WorkPhone, &c.HomePhone}) {
            if (number->empty()) continue;
            choices.push_back({name.empty() ? *number : name + "  " + *number, *number});
        }
    }
    return choices;
}

} // namespace nb
