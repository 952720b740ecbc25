#pragma once
// An icon drawn from the program's art at the size it is asked for, when it
// is asked for: nothing is rendered for sizes no one shows.
#include <QIconEngine>
#include <QString>

namespace nb::ui {

class ArtIconEngine final : public QIconEngine {
public:
    // Sizes up to `smallUpTo` pixels use `smallFile`, larger ones `file`.
    ArtIconEngine(QString file, QString smallFile, int smallUpTo);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("nb-art"); }

private:
    QString file_;
    QString smallFile_;
    int smallUpTo_;
};

} // namespace nb::ui
