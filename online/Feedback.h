#pragma once

#include "online/PostForm.h"

#include <QString>

struct AppIdentity;

// Where the feedback is posted, over https only. The program builds it from the vendor's host; tests point
// it at their own server and trust their own certificate.
struct FeedbackServer
{
    QString host; // host[:port]
    PostOptions options;

    static FeedbackServer forHost(const QString& host);
};

// The request is bounded by this time-out, for connecting and again for the answer.
constexpr int FeedbackTimeoutMs = 3000;

// True when the whole address matches the e-mail pattern the vendor's server expects.
bool isValidEmail(const QString& address);

// The wording of a choice for the vendor: the English caption, followed by the caption the user saw in
// parentheses when the interface is translated.
QString choiceText(const QString& english, const QString& shownCaption);

// The feedback text: the chosen choice's text and one carriage return, then the message.
QString composeFeedback(const QString& likeText, bool likeChosen, const QString& dislikeText, bool dislikeChosen,
                        const QString& message);

// The form fields of a feedback request; the e-mail field only when an address was given.
FormFields feedbackFields(const AppIdentity& identity, const QString& feedback, const QString& email);

// Posts the fields over https. True only when the server answered "OK". Never raises: every failure, a
// refused certificate, a redirect or an overlong answer included, counts as an unsent feedback.
bool sendFeedback(const FeedbackServer& server, const FormFields& fields);
