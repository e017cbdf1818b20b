#pragma once

#include "online/PostForm.h"
#include "online/UpdateCheckEnvironment.h"
#include "online/UpdateCheckState.h"

#include <QString>

struct ServerAnswer;

// The update check's policy, run once: it reads the per-user store, decides from the stored choice and the
// day's contacts whether to ask the vendor's server, asks it, keeps the offered version and download address
// for later runs, and decides whether another version is announced. It writes its findings and failures into
// the state it is given and never touches a window; UpdateCheckThread runs it off the main thread.
class UpdateCheck
{
public:
    // The server is asked at most this many times a day, so that a program started again and again does not
    // keep asking. A day is today's date text in the user's format, so a changed format starts a new day.
    // Further starts that day succeed without contact. The day's last contact still takes the server's version
    // and address but announces nothing.
    static constexpr int kContactsPerDay = 5;

    // The check writes into the state, which must outlive it.
    UpdateCheck(UpdateCheckEnvironment environment, UpdateCheckState& state);

    // The whole check, once, on the calling thread (which needs a Qt event dispatcher for the requests).
    // Returns normally also when the store could not be opened or written at its first write; checkFinished
    // then stays clear, as the check never finished.
    void run();

private:
    struct ContactDay;

    QString machineGuidOrEmpty();
    UpdateStore* openStore();
    void readStoredChoices(const UpdateStore& store);
    void askServer(const ContactDay& day, const QString& guid);
    FormFields checkFormFields(const QString& guid);
    QString fetchAnswer(const FormFields& fields);
    bool answerUsable(const ServerAnswer& reply);
    void takeAnswer(const ServerAnswer& reply, UpdateStore& store);

    UpdateCheckEnvironment m_environment;
    UpdateCheckState& m_state;
};
