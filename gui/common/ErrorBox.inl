#pragma once

#include "i18n/Translation.h"
#include "platform/Exception.h"

#include <exception>

template <typename Body> bool runGuarded(QWidget* parent, Body&& body)
{
    try {
        body();
        return true;
    } catch (const Exception& error) {
        ErrorBox::show(parent, error.message());
    } catch (const std::exception& error) {
        ErrorBox::show(parent, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ErrorBox::show(parent, translate(QStringLiteral("Unknown error")));
    }
    return false;
}
