// The floor of the start-up figures: a bare Widgets program that shows one
// window the size of the main window and says so once it has been painted.
// With --cjk the window also shows one line of Chinese, which is what the
// program cannot do without: the font database and one CJK face.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class FloorWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (told_) return;
        told_ = true;
        // After this paint has reached the screen, as the program's idle comes after its first frame.
        QTimer::singleShot(0, [] {
            if (const char* log = std::getenv("NB3150_TEST_EVENT_LOG")) {
                if (FILE* f = std::fopen(log, "a")) {
                    std::fputs("window\nactivity 10\n", f);
                    std::fclose(f);
                }
            }
        });
    }

private:
    bool told_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FloorWindow window;
    window.setWindowTitle(QStringLiteral("LUMO NB-3150"));
    window.resize(420, 560);
    if (argc > 1 && std::strcmp(argv[1], "--cjk") == 0) {
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("欢迎使用无线数据卡"), &window);
        QFont font = label->font();
        font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
        label->setFont(font);
        layout->addWidget(label);
    }
    window.show();
    return QApplication::exec();
}
