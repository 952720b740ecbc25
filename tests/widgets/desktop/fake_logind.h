#pragma once
// A stand-in for logind's manager on a test's own bus: it hands out sleep
// inhibitors as pipes whose far end it keeps, so it sees when every holder
// has let go, and it announces sleep and resume.
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

namespace nb::test {

class FakeLogind final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogind() override;

    // What each Inhibit call asked for: what, who, why, mode.
    std::vector<QStringList> asked;
    // The last inhibitor handed out is closed by everybody who held it.
    bool Released() const;

    void Sleep(bool starting) { emit PrepareForSleep(starting); }

signals:
    void PrepareForSleep(bool start);

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode);

private:
    int readEnd_ = -1;
};

} // namespace nb::test
