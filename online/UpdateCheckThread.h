#pragma once

#include "online/RequestCanceller.h"
#include "online/UpdateCheck.h"
#include "online/UpdateCheckEnvironment.h"
#include "online/UpdateCheckState.h"

#include <QThread>

#include <memory>

// Runs one UpdateCheck on a thread of its own: start() runs the check once. It never touches a window.
//
// The thread shares the state with its owner, so the state lives as long as either of them. An owner that
// cannot wait for the worker's end may let the thread go and have it deleted once finished; the worker then
// still writes into a live state, and the state goes with the thread. Should the program end before that, the
// state is never freed, which costs nothing at exit, as every store write is synced at once and nothing waits
// for a destructor.
class UpdateCheckThread : public QThread
{
    Q_OBJECT
public:
    UpdateCheckThread(UpdateCheckEnvironment environment, std::shared_ptr<UpdateCheckState> state,
                      QObject* parent = nullptr);

    // Cancels the running request and any later one, so that the check ends at once without an answer.
    // Called on the owner's thread; the worker's end is then waited for with wait().
    void stop();

protected:
    void run() override;

private:
    RequestCanceller m_canceller;
    const std::shared_ptr<UpdateCheckState> m_state;
    // Posts through m_canceller and writes into m_state, both declared before it.
    UpdateCheck m_check;
};
