/*
 * Prepares and posts a user's feedback to the vendor's server. The text is built from the chosen
 * choice's wording and the message. It is packed into ordered form fields with the application's
 * title and version, then posted with postForm. Any exception becomes a false result.
 */
#include "online/Feedback.h"

#include "core/AppIdentity.h"
#include "core/TextDecoding.h"
#include "core/VendorSite.h"

#include <QRegularExpression>

FeedbackServer FeedbackServer::forHost(const QString& host)
{
    // The options keep their defaults: no extra certificates and no canceller.
    FeedbackServer server;
    server.host = host;
    return server;
}

bool isValidEmail(const QString& address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$"));
    return pattern.match(address).hasMatch();
}

QString choiceText(const QString& english, const QString& shownCaption)
{
    if (shownCaption == english)
        return english;
    // E.g. ("Like", "J'aime") gives "Like (J'aime)".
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
    // With neither choice chosen the feedback is the message alone.
    return feedback + message;
}

FormFields feedbackFields(const AppIdentity& identity, const QString& feedback, const QString& email)
{
    // The fields keep this order, which encodeFormBody preserves in the body.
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
        response = postForm(VendorSite::feedbackAddress(server.host), fields, FeedbackTimeoutMs, server.options);
    } catch (...) {
        // Any exception from postForm ends here: a non-https address, a refused certificate, a
        // redirect, an overlong body or a time-out.
        return false;
    }
    // Trimming lets an answer such as "OK\r\n" count as success.
    return TextDecoding::trimmedOfControls(response) == QLatin1String("OK");
}
