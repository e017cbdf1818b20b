#include "online/Feedback.h"

#include "core/AppIdentity.h"

#include <QRegularExpression>

namespace {

const QString feedbackPath = QStringLiteral("/php/feedback.php");

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

FeedbackServer FeedbackServer::forHost(const QString& host)
{
    FeedbackServer server;
    server.secureBase = QStringLiteral("https://") + host;
    server.plainBase = QStringLiteral("http://") + host;
    return server;
}

bool isValidEmail(const QString& address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$"));
    return pattern.match(address).hasMatch();
}

QString trimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrControl(text.at(first)))
        ++first;
    while (last > first && isBlankOrControl(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString choiceText(const QString& english, const QString& shownCaption)
{
    if (shownCaption == english)
        return english;
    return english + QStringLiteral(" (") + shownCaption + QLatin1Char(')');
}

QString composeFeedback(const QString& likeText, bool likeChosen, const QString& dislikeText, bool dislikeChosen,
                        const QString& message)
{
    QString feedback;
    if (likeChosen)
        feedback = likeText + QLatin1Char('\r');
    if (dislikeChosen)
        feedback = dislikeText + QLatin1Char('\r');
    return feedback + message;
}

FormFields feedbackFields(const AppIdentity& identity, const QString& feedback, const QString& email)
{
    FormFields fields{
        {QStringLiteral("cmd"), QStringLiteral("feedback")},
        {QStringLiteral("appname"), identity.title},
        {QStringLiteral("version"), identity.version},
        {QStringLiteral("feedback"), feedback},
    };
    if (!email.isEmpty())
        fields.append({QStringLiteral("email"), email});
    return fields;
}

bool sendFeedback(const FeedbackServer& server, const FormFields& fields)
{
    QString response;
    try {
        response = postForm(server.secureBase + feedbackPath, fields, FeedbackTimeoutMs, server.options);
    } catch (...) {
        // Only a failed request, never an unexpected answer, tries the plain address.
        try {
            response = postForm(server.plainBase + feedbackPath, fields, FeedbackTimeoutMs, server.options);
        } catch (...) {
            return false;
        }
    }
    return trimControls(response) == QLatin1String("OK");
}
