#pragma once

#include <QUrl>

// Hands an address to the desktop's default handler. Failures are the caller's to ignore.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};
