#include "core/card/at_probe.h"

namespace nb {

CAtProbe::CAtProbe(CModemPort& port) : CAtCommand(port) {}

Worker CAtProbe::StartProbe() {
    link_->buffer.Clear();
    link_->done = 0;
    *result_ = 0;
    Worker worker = Worker::Start([link = link_, result = result_] {
        link->buffer.Clear();
        link->Register();
        link->Send("AT");
        for (;;) {
            if (link->Wait(kTimeout) != WaitResult::Signalled) {
                *result = 0;
                link->Unregister();
                link->done = 1;
                return;
            }
            if (link->done.load() != 0) {
                link->Unregister();
                return;
            }
            if (link->FindToken("OK") >= 0) {
                *result = 1;
                link->done = 1;
                link->Unregister();
                return;
            }
        }
    });
    if (!worker.Started()) link_->done = 1;
    return worker;
}

} // namespace nb
