#pragma once

#include "platform/UrlOpener.h"

#include <QList>

// Records the addresses a window asks the desktop to open, instead of opening them.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
