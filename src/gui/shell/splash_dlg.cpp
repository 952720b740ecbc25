/*
 * Shows the start-up window: a picture with one line of progress text over it.
 * PrepareSplashBackground may read the picture ahead on a pool thread, and the constructor
 * collects it through SplashBackground. Text lines arrive as finished images in OnLineDrawn, and
 * paintEvent only copies the one that belongs to text_. A step message changes text_ and repaints
 * at once, while an event filter on the whole application hides the window when a dialog opens and
 * brings it back afterwards.
 */
#include "gui/shell/splash_dlg.h"

#include "core/messages.h"
#include "gui/shell/splash_lines.h"
#include "gui/skin/art.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <memory>
#include <utility>

namespace nb {
namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 300;
// Both corners belong to the rectangle, hence the -1: x runs from 50 to 499 and y from 275 to 299,
// which gives 450 x 25.
constexpr QRect kSplashTextRect(QPoint(50, 275), QPoint(500 - 1, 300 - 1));

// Kept outside the class so that its size can still be asked for after the splash is gone.
QRect lastClientRect(0, 0, kWidth, kHeight);

void DrawPlainBackground(QPainter& painter, const QRect& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, QColor(28, 78, 140));
    gradient.setColorAt(1.0, QColor(8, 28, 60));
    painter.fillRect(area, gradient);
    QFont title = painter.font();
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // Centred in the area less its lowest 60 pixels, which keeps the title clear of the progress
    // line.
    painter.drawText(area.adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("LUMO NB-3150"));
}

} // namespace

QString SplashStepText(int index)
{
    static const std::array<const char*, 8> texts = {
        QT_TRANSLATE_NOOP("CSplashDlg", "检查通信端口！..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "装载皮肤！..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "检查RAS网络连接状态..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "准备支持RAS网络..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "打开端口..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "检查RUIM卡..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "启动短信数量检查..."),
        QT_TRANSLATE_NOOP("CSplashDlg", "启动来信和来电监控...装载配置参数...检查皮肤控件的安装..."),
    };
    // The constructor counts the steps by calling this until it gets an empty text, so an empty
    // entry in the table would cut its list short.
    if (index < 0 || index >= static_cast<int>(texts.size()))
        return {};
    return CSplashDlg::tr(texts[static_cast<std::size_t>(index)]);
}

namespace {

// Two picture sizes serve all screens: 1.0 takes the first, while 1.25 and 3.0 both take the
// second.
int PictureRatio(qreal pixelRatio) { return pixelRatio > 1 ? 2 : 1; }

// The picture a worker reads ahead; the window thread takes it once ready.
struct PreparedPicture {
    int ratio = 1;
    QImage image;  // set by the worker before `ready`
    std::atomic<bool> ready{false};
};

// Not locked: the slot itself must be used from one thread only. The worker has its own pointer to
// the picture and does not come here.
std::shared_ptr<PreparedPicture>& preparedPicture()
{
    static std::shared_ptr<PreparedPicture> prepared;
    return prepared;
}

} // namespace

void PrepareSplashBackground(qreal pixelRatio)
{
    auto prepared = std::make_shared<PreparedPicture>();
    prepared->ratio = PictureRatio(pixelRatio);
    preparedPicture() = prepared;
    QThreadPool::globalInstance()->start([prepared] {
        prepared->image = ui::SplashPicture(prepared->ratio);
        // The release store pairs with the acquire load in SplashBackground: whoever sees `ready`
        // as true also sees the finished image.
        prepared->ready.store(true, std::memory_order_release);
    });
}

QImage SplashBackground(qreal pixelRatio)
{
    const int ratio = PictureRatio(pixelRatio);
    // The slot is emptied whatever the outcome, so a prepared picture serves one call at most. If
    // it is late or of the other ratio, the picture is read here instead of waiting; the worker's
    // shared pointer keeps its target alive until it is done.
    if (const std::shared_ptr<PreparedPicture> prepared = std::exchange(preparedPicture(), nullptr);
        prepared && prepared->ratio == ratio && prepared->ready.load(std::memory_order_acquire))
        return std::move(prepared->image);
    return ui::SplashPicture(ratio);
}

CSplashDlg::CSplashDlg()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , background_(SplashBackground(devicePixelRatioF()))
{
    setObjectName(QStringLiteral("181"));
    // Qt no longer clears the window before painting, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        // On a 1920 x 1040 work area the window lands 710 pixels from its left and 370 from its
        // top.
        move(desktop.left() + (desktop.width() - kWidth) / 2,
             desktop.top() + (desktop.height() - kHeight) / 2);
    }
    lastClientRect = rect();
    qApp->installEventFilter(this);
    // The initial text_ goes in first, so it gets an image like the steps do.
    QStringList texts{text_};
    for (int index = 0; !SplashStepText(index).isEmpty(); ++index) texts << SplashStepText(index);
    DrawSplashLinesMeanwhile(drawing_, texts, font(), kSplashTextRect.size(), devicePixelRatioF(),
                             [this](const QString& text, const QImage& line) { OnLineDrawn(text, line); });
}

CSplashDlg::~CSplashDlg() { qApp->removeEventFilter(this); }

bool CSplashDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool shown = event->type() == QEvent::Show;
    // Every event of the application passes through here, so the rest leave early. The filter only
    // watches: it returns false throughout and the events go on to their targets.
    if (!shown && event->type() != QEvent::Hide) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    // A topmost splash would cover a dialog that waits for the user.
    if (shown && isVisible()) {
        hide();
        // Remembers that the filter did the hiding; a splash hidden for another reason is not
        // brought back when a dialog closes.
        steppedAside_ = true;
    } else if (!shown && steppedAside_ && !AnotherDialogOpen(dialog)) {
        show();
        steppedAside_ = false;
    }
    return false;
}

// `closing` is left out because its own hide event is still being handled when this is asked.
bool CSplashDlg::AnotherDialogOpen(const QWidget* closing) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != closing && window->isVisible() && qobject_cast<QDialog*>(window)) return true;
    return false;
}

QRect CSplashDlg::LastClientRect()
{
    return lastClientRect;
}

LRESULT CSplashDlg::HandleMessage(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == UM_SPLASH_STEP)
        ShowStep(static_cast<int>(lParam));
    return 0;
}

void CSplashDlg::ShowStep(int index)
{
    // An index out of range, such as 8, gives an empty text; no image is stored for that, so the
    // repaint leaves the bare background.
    text_ = SplashStepText(index);
    // At once: the UI thread goes straight back to its start-up work.
    repaint(kSplashTextRect.adjusted(-1, -1, 1, 1));
}

void CSplashDlg::OnLineDrawn(const QString& text, const QImage& line)
{
    lines_.insert(text, line);
    // The step may have been announced before its image was ready; it then appears now. Images for
    // other steps just wait in lines_.
    if (text == text_) repaint(kSplashTextRect.adjusted(-1, -1, 1, 1));
}

void CSplashDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is painted first each time, which also wipes the previous line of text.
    if (background_.isNull())
        DrawPlainBackground(painter, rect());
    else
        painter.drawImage(rect(), background_);
    if (const auto line = lines_.constFind(text_); line != lines_.constEnd())
        painter.drawImage(kSplashTextRect.topLeft(), *line);
}

} // namespace nb
