// The floor of the start-up figures: a bare Widgets program that shows one
// window the size of the main window and says so.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("LUMO NB-3150"));
    window.resize(420, 560);
    window.show();
    QTimer::singleShot(0, [] {
        if (const char* log = std::getenv("NB3150_TEST_EVENT_LOG")) {
            if (FILE* f = std::fopen(log, "a")) {
                std::fputs("window\nactivity 10\n", f);
                std::fclose(f);
            }
        }
    });
    return QApplication::exec();
}
