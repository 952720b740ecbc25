#pragma once
// The sheet's "铃声" page: the sound for an incoming call (left list) and
// the one for a new message (right list), each from its sound folder or
// any wave file the user browses to, with playback to listen to them;
// whether calls and messages are also announced on the desktop; and whether
// the main window stays above other windows ("总在最前").
#include "gui/settings/setting_page.h"
#include "core/settings/sound_out.h"

#include <QCoreApplication>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace nb {

class CSetting_Ring_page final : public CSettingPage {
    Q_DECLARE_TR_FUNCTIONS(CSetting_Ring_page)

public:
    // Asks for a wave file; empty when the user cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    enum class List { Ring = 1, Sms = 2 };

    // The sound folders are programDir/sound/ring and programDir/sound/sms.
    CSetting_Ring_page(const SheetValues& values, SoundOut& sound, const QString& programDir,
                       QWidget* parent = nullptr);
    ~CSetting_Ring_page() override;

    void Leave() override { StopPlayback(); }
    void Store(SheetValues& values) const override;

    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void Browse(List list);
    void Play();
    void StopPlayback();

    QListWidget* list(List which) const { return which == List::Ring ? ringList_ : smsList_; }
    List activeList() const { return active_; }
    bool playing() const { return playing_; }

protected:
    void Fill() override;

private:
    void FillList(QListWidget* list, const QString& folder, const QString& setting);
    void OnChosen(List which);
    QString& PathOf(List which) { return which == List::Ring ? ring_ : sms_; }

    SoundOut& sound_;
    QString programDir_;
    QString ring_;
    QString sms_;
    List active_ = List::Ring;
    bool playing_ = false;
    FileChooser chooser_;
    QListWidget* ringList_;
    QListWidget* smsList_;
    QPushButton* play_;
    QPushButton* stop_;
    QCheckBox* notifications_;
    QCheckBox* onTop_;
};

} // namespace nb
