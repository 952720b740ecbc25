/*
 * Keeps a rolling window of speed samples and renders it as one square picture. AddSample fills
 * two parallel arrays that share count_ as their length, so entry i of both belongs to the same
 * sample. Draw reads them oldest first, turns speeds into pixels through BarHeight and lays bars,
 * scale text and clock over the background, without changing the samples.
 */
#include "gui/pages/speed_graph.h"

#include "core/dialup/traffic_tick.h"
#include "gui/skin/art.h"

#include <QPainter>
#include <algorithm>

namespace nb {
namespace {

constexpr int kBarFull = 36;
constexpr int kFullSpeed = CSpeedGraph::kFullSpeed;
constexpr int kFirstBarX = 20;
constexpr int kLastBarRight = 103;
constexpr int kBarStep = 3;
constexpr int kReceiveBottom = 43;
constexpr int kSendTop = 67;
constexpr int kClockX = 12;
constexpr int kClockY = 44;
constexpr int kGlyphWidth = 10;

} // namespace

CSpeedGraph::CSpeedGraph()
    : background_(ui::ResourceBitmap(164)), receiveBar_(ui::ResourceBitmap(165)), sendBar_(ui::ResourceBitmap(166)) {
    for (int d = 0; d < 10; ++d) glyphs_[d] = ui::LcdGlyph(QChar(u'0' + d));
    glyphs_[10] = ui::LcdGlyph(QLatin1Char(':'));
}

void CSpeedGraph::ClearGraph() {
    receive_.fill(0);
    send_.fill(0);
    count_ = 0;
    connectedTime_ = 0;
}

void CSpeedGraph::AddSample(const SpeedInfo& info) {
    if (count_ == kBars) {
        // Both arrays shift together to stay paired. With 28 samples held, entry 0 drops out,
        // count_ becomes 27 and the new sample lands in entry 27.
        std::shift_left(receive_.begin(), receive_.end(), 1);
        std::shift_left(send_.begin(), send_.end(), 1);
        --count_;
    }
    receive_[count_] = info.receiveSpeed;
    send_[count_] = info.sendSpeed;
    ++count_;
    connectedTime_ = info.connectedTime;
}

int CSpeedGraph::BarHeight(std::int32_t speed) {
    // Multiplying first matters: in integers, speed / 19 would be 0 for every partial bar. A speed
    // of 10 gives 360 / 19 = 18 pixels, 1 gives 1, and a negative speed gives 0.
    return std::clamp(speed, 0, kFullSpeed) * kBarFull / kFullSpeed;
}

QImage CSpeedGraph::Draw() const {
    QImage picture(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.drawImage(0, 0, background_);
    // A receive bar copies the lowest h rows of its image and a send bar the topmost h, so both
    // are cropped at the end away from the band. The 28th bar starts at x = 20 + 3 * 27 = 101.
    for (int i = 0; i < count_; ++i) {
        const int x = kFirstBarX + kBarStep * i;
        // Receive bars stand on the band and grow up; send bars hang below it.
        if (const int h = BarHeight(receive_[i]))
            p.drawImage(QPoint(x, kReceiveBottom - h), receiveBar_, QRect(0, kBarFull - h, receiveBar_.width(), h));
        if (const int h = BarHeight(send_[i]))
            p.drawImage(QPoint(x, kSendTop), sendBar_, QRect(0, 0, sendBar_.width(), h));
    }
    // The scale above the receive bars and below the send bars, in the rows they never reach.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(7);
    p.setFont(small);
    p.setPen(QColor(0x8f, 0xb3, 0xc9));
    const QString scale = QStringLiteral("%1 KB/s").arg(kFullSpeed);
    // 43 - 36 leaves 7 free rows at the top; below, 67 + 36 = 103 leaves the same 7 of 110.
    const int margin = kReceiveBottom - kBarFull;
    p.drawText(QRect(kFirstBarX, 0, kLastBarRight - kFirstBarX, margin), Qt::AlignRight | Qt::AlignVCenter, scale);
    p.drawText(QRect(kFirstBarX, kSendTop + kBarFull, kLastBarRight - kFirstBarX, kSize - kSendTop - kBarFull),
               Qt::AlignRight | Qt::AlignVCenter, scale);
    const std::string clock = ConnectedTimeText(connectedTime_);
    for (std::size_t k = 0; k < clock.size(); ++k) {
        const char c = clock[k];
        // Anything but a colon is taken as a digit and used as an index, so the text may hold only
        // '0' to '9' and ':'.
        const QImage& glyph = c == ':' ? glyphs_[10] : glyphs_[static_cast<std::size_t>(c - '0')];
        p.drawImage(kClockX + kGlyphWidth * static_cast<int>(k), kClockY, glyph);
    }
    return picture;
}

} // namespace nb
