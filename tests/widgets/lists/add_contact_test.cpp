// "添加到电话簿" from a list or a conversation: the entry is stored off the
// window's thread, and one the store refuses comes back in its form after
// the store's words, so nothing typed is lost.
#include "list_fixture.h"

#include "core/store/store_worker.h"
#include "gui/lists/add_contact.h"
#include "gui/lists/contact_dlg.h"

#include <QLineEdit>
#include <QWidget>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

class AddContactTest : public ListFixture {
protected:
    void TearDown() override {
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        ListFixture::TearDown();
    }
    // The first name typed into the next contact dialog, which is accepted.
    void TypeAndAccept(const QString& first) {
        WhenModal<CContactDlg>([first](CContactDlg& d) {
            d.Field(QStringLiteral("1028"))->setText(first);
            d.accept();
        });
    }

    QWidget host;
    bool added = false;
};

TEST_F(AddContactTest, TheNumberIsStoredWithWhatWasTypedAndTheCallerHearsOfIt) {
    TypeAndAccept(QStringLiteral("张"));
    AddNumberToContacts(&host, "+86 139-0000-0001", {}, [this] { added = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return added; }, 30000));
    std::vector<ContactRecord> rows;
    int count = 0;
    ContactsTable.LoadAll(rows, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rows[0].MobilePhone, "13900000001");
    EXPECT_EQ(rows[0].LastName + rows[0].FirstName, "张");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AddContactTest, AnEntryTheStoreRefusesComesBackInItsFormAfterTheStoresWords) {
    ContactsTable.SetDirectory(dir + "/missing/folder");
    QString typedAgain;
    TypeIntoTheContactFormAndReadItBack(QStringLiteral("1028"), QStringLiteral("张"), typedAgain);
    AddNumberToContacts(&host, "13900000001", {}, [this] { added = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !typedAgain.isEmpty(); }, 30000)) << "the form did not come back";
    EXPECT_EQ(typedAgain, QStringLiteral("张"));
    EXPECT_FALSE(added);
    ASSERT_EQ(storeFailures.size(), 1u);
    EXPECT_NE(storeFailures[0].find("unable to open"), std::string::npos) << storeFailures[0];
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("该记录未能正确添加！"));
}

} // namespace
} // namespace nb::test
