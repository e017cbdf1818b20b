#include "online/UpdateCheckThread.h"

namespace {

// The environment with its requests tied to the canceller, so that stopping the thread ends them.
UpdateCheckEnvironment withCanceller(UpdateCheckEnvironment environment, const RequestCanceller& canceller)
{
    environment.postOptions.canceller = &canceller;
    return environment;
}

} // namespace

UpdateCheckThread::UpdateCheckThread(UpdateCheckEnvironment environment, std::shared_ptr<UpdateCheckState> state,
                                     QObject* parent)
    : QThread(parent)
    , m_state(std::move(state))
    , m_check(withCanceller(std::move(environment), m_canceller), *m_state)
{
}

void UpdateCheckThread::stop()
{
    m_canceller.cancel();
}

void UpdateCheckThread::run()
{
    try {
        m_check.run();
    } catch (...) {
        // An unexpected failure ends the worker without checkFinished, as a failed first write does.
    }
}
