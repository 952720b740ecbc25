/*
 * Queues tasks for the application object's thread, whose event loop runs them, at once or after a
 * delay.
 */
#include "gui/shell/qt_dispatcher.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace nb {

QtDispatcher::QtDispatcher() {
    // The first use may come from another thread; without the move, tasks would be queued to that
    // thread's loop instead.
    moveToThread(QCoreApplication::instance()->thread());
}

QtDispatcher& QtDispatcher::Instance() {
    static QtDispatcher* d = new QtDispatcher;  // lives as long as the process
    return *d;
}

void QtDispatcher::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QtDispatcher::PostAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    QTimer::singleShot(delay, Qt::PreciseTimer, this, std::move(task));
}

bool QtDispatcher::IsCurrentThread() const {
    return QThread::currentThread() == thread();
}

} // namespace nb
