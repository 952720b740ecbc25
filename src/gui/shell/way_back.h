#pragma once
// The way back from a worker to a window object: what the worker posts runs
// on the object's thread while the object lives, and is dropped once it is
// gone. Workers hold it shared; the object closes it as it goes.
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

namespace nb {

class WayBack {
public:
    explicit WayBack(QObject* to) : to_(to) {}

    // From any thread.
    void Post(std::function<void()> task) {
        std::lock_guard guard(lock_);
        if (to_) QMetaObject::invokeMethod(to_, std::move(task), Qt::QueuedConnection);
    }
    // On the object's thread, from its destructor.
    void Close() {
        std::lock_guard guard(lock_);
        to_ = nullptr;
    }

private:
    std::mutex lock_;
    QObject* to_;
};

// A way back to an object that closes it itself as it goes.
inline std::shared_ptr<WayBack> WayBackTo(QObject* object) {
    auto back = std::make_shared<WayBack>(object);
    QObject::connect(object, &QObject::destroyed, [gone = std::weak_ptr<WayBack>(back)] {
        if (const auto open = gone.lock()) open->Close();
    });
    return back;
}

} // namespace nb
