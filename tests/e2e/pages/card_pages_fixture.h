#pragma once
// The pages as the program runs them, against the simulated card on a real
// pty: the program's port opened on it, the tables in a fresh folder, and a
// main window that records what the pages report.
#include "cardsim/sim_card.h"
#include "gui/shell/qt_dispatcher.h"
#include "core/store/db_table.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nb::test {

class ActivityLog final : public MessageTarget {
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    HWND handle() const { return registration_.handle(); }
    // "kind,phase" of every UM_ACTIVITY, in order.
    std::vector<std::string> activity;

private:
    QtWindowRegistration registration_{*this};
};

class CardPagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Control(const std::string& line);
    static void Click(QWidget& page, const char* id);
    static std::vector<ContactRecord> Rows(CDbTable& table);
    // Runs the event loop until `done` holds (a generous limit).
    static bool Until(const std::function<bool()>& done, int limitMs = 20000);

    QTemporaryDir dir;
    cardsim::SimCard card;
    ActivityLog main;
    std::vector<QString> boxes;
};

} // namespace nb::test
