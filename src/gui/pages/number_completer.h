#pragma once
// Completes a number field from the phone book as the user types: names
// and numbers, anywhere in them, offer the entry's numbers; choosing one
// puts the number in. A field of several recipients completes the last.
// A click beside the open list closes it and still reaches what it was on.
// Each edit asks the store on a worker; the answer to the latest is offered.
#include "core/platform/task_thread.h"
#include "core/store/number_choices.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace nb {

class WayBack;

class CNumberCompleter final : public QObject {
public:
    enum class Recipients { One, Several };

    CNumberCompleter(QLineEdit* field, Recipients recipients);
    ~CNumberCompleter() override;

    QCompleter* completer() const { return completer_; }
    // The store has yet to answer the last edit.
    bool Asking() const { return answered_ != *asked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnEdited(const QString& text);
    void Offer(std::uint64_t edit, const QString& part, const std::vector<NumberChoice>& choices);
    void Take(const QString& number);
    // Where the part being completed begins.
    int SegmentStart(const QString& text) const;

    QLineEdit* field_;
    Recipients recipients_;
    QStandardItemModel* model_;
    QCompleter* completer_;
    // The latest edit, shared with the worker so that it skips those overtaken.
    std::shared_ptr<std::atomic<std::uint64_t>> asked_;
    std::uint64_t answered_ = 0;
    std::shared_ptr<WayBack> back_;
    TaskThread worker_;
};

} // namespace nb
