#pragma once
// A real db1.mdb in a fresh folder with the process tables pointed at it, a
// window standing in for the main window that keeps what it is sent, and
// message boxes answered and recorded instead of shown.
#include "../shellwin/recording_window.h"
#include "core/platform/text_codec.h"
#include "core/store/db_table.h"
#include "gui/lists/contact_dlg.h"
#include "gui/lists/record_list.h"
#include "core/store/store_error.h"
#include "gui/skin/message_box.h"
#include "gui/skin/owner_draw_menu.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace nb::test {

// What a menu showed, and the command the test chose from it.
struct MenuSeen {
    bool shown = false;
    int textHeight = 0;
    std::vector<std::uint32_t> commands;  // separators as 200
    std::vector<QString> texts;
};

class ListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "nb3150-book-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        SetUpProcessTables(dir);
        ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon icon) {
            boxes.push_back(text);
            boxIcons.push_back(icon);
            return answer;
        });
        SetStoreFailureHandler([this](const StoreError& e) { storeFailures.push_back(e.message); });
    }
    void TearDown() override {
        StopWaiting();
        ui::SetMessageBoxHook(nullptr);
        SetStoreFailureHandler(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static std::string Add(CDbTable& table, const ContactRecord& r) {
        std::string key;
        EXPECT_EQ(table.AddRecord(r, key), 1);
        return key;
    }
    static ContactRecord History(std::string number, std::string name, std::string time, std::string text = "") {
        ContactRecord r;
        r.MobilePhone = std::move(number);
        r.FirstName = std::move(name);
        r.SmsTime = std::move(time);
        r.Notes = std::move(text);
        return r;
    }
    // Runs the window's events until the list has ended the work it started.
    static void Settle(const CRecordList& list) {
        for (int waited = 0; list.Busy() && waited < 10000; waited += 2) QTest::qWait(2);
        EXPECT_FALSE(list.Busy()) << "the list's work never ended";
    }
    static int Rows(const CRecordList& list) {
        Settle(list);
        return list.Rows().RowCount();
    }
    static std::vector<int> Keys(const CRecordList& list) {
        Settle(list);
        std::vector<int> keys;
        for (int i = 0; i < list.Rows().RowCount(); ++i) keys.push_back(list.Rows().Key(i));
        return keys;
    }
    // A row's cells, read as drawing it would read them.
    static std::vector<std::string> CellsOf(CRecordList& list, int row) {
        Settle(list);
        if (row < 0 || row >= list.Rows().RowCount()) return {};
        if (!list.Rows().CellsAt(row)) {
            list.model()->data(list.model()->index(row, 0), Qt::DisplayRole);
            Settle(list);
        }
        const Cells* cells = list.Rows().CellsAt(row);
        return cells ? *cells : std::vector<std::string>();
    }
    static std::string Cell(CRecordList& list, int row, int column) {
        const std::vector<std::string> cells = CellsOf(list, row);
        return column >= 0 && static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                                               : std::string();
    }
    static QPoint CellPoint(CRecordList& list, int row, int column) {
        return list.visualRect(list.model()->index(row, column)).center();
    }
    static void Select(CRecordList& list, const std::vector<int>& rows) {
        list.clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A menu runner that records the menu and chooses `command` (0: none).
    std::function<std::uint32_t(ui::COwnerDrawMenu&, const QPoint&)> Choose(std::uint32_t command) {
        return [this, command](ui::COwnerDrawMenu& menu, const QPoint&) {
            menu_ = MenuSeen{true, menu.TextHeight(), {}, {}};
            for (const ui::MenuEntry& e : menu.Entries()) {
                menu_.commands.push_back(e.commandId);
                menu_.texts.push_back(e.text);
            }
            return command;
        };
    }

    // Runs `act` on the next modal dialog of type Dialog once it is up.
    template <class Dialog>
    void WhenModal(std::function<void(Dialog&)> act) {
        auto* timer = new QTimer;
        auto deadline = std::make_shared<int>(1000);
        QObject::connect(timer, &QTimer::timeout, [timer, act, deadline] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog && --*deadline > 0) return;
            timer->stop();
            timer->deleteLater();
            if (dialog) act(*dialog);
        });
        timer->start(10);
        waiting_.push_back(timer);
    }
    // Types `text` into the contact form's `field`, runs `beforeAccept`, and
    // accepts; when the form comes back (the store refused the entry), what
    // that field shows then goes to `typedAgain` and the form is closed.
    void TypeIntoTheContactFormAndReadItBack(const QString& field, const QString& text, QString& typedAgain,
                                             std::function<void()> beforeAccept = {}) {
        WhenModal<CContactDlg>([this, field, text, &typedAgain, beforeAccept](CContactDlg& d) {
            d.Field(field)->setText(text);
            if (beforeAccept) beforeAccept();
            d.accept();
            WhenModal<CContactDlg>([field, &typedAgain](CContactDlg& again) {
                typedAgain = again.Field(field)->text();
                again.reject();
            });
        });
    }
    // Stops waiting for dialogs that did not come.
    void StopWaiting() {
        for (const QPointer<QTimer>& timer : waiting_) delete timer.data();
        waiting_.clear();
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8).value_or("<no gbk>"); }

    std::string dir;
    RecordingWindow main;
    std::vector<QString> boxes;
    std::vector<QMessageBox::Icon> boxIcons;
    QMessageBox::StandardButton answer = QMessageBox::Ok;  // Yes or No for a question
    std::vector<std::string> storeFailures;
    MenuSeen menu_;
    std::vector<QPointer<QTimer>> waiting_;
};

} // namespace nb::test
