#pragma once
// Completes a number field from the phone book as the user types: names
// and numbers, anywhere in them, offer the entry's numbers; choosing one
// puts the number in. A field of several recipients completes the last.
#include <QObject>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace nb {

class CNumberCompleter final : public QObject {
public:
    enum class Recipients { One, Several };

    CNumberCompleter(QLineEdit* field, Recipients recipients);

    // Reads the phone book again; the page calls it each time it is shown.
    void Reload();
    QCompleter* completer() const { return completer_; }

private:
    void OnEdited(const QString& text);
    void Take(const QString& number);
    // Where the part being completed begins.
    int SegmentStart(const QString& text) const;

    QLineEdit* field_;
    Recipients recipients_;
    QStandardItemModel* model_;
    QCompleter* completer_;
};

} // namespace nb
