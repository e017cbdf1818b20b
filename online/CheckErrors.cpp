/*
 * Gathers one check's failure messages into a single text, two carriage returns between each pair.
 */
#include "online/CheckErrors.h"

#include "core/TextDecoding.h"

void CheckErrors::add(const QString& message)
{
    if (TextDecoding::trimmedOfControls(message).isEmpty())
        return;
    m_text = m_text.isEmpty() ? message : m_text + QStringLiteral("\r\r") + message;
}

void CheckErrors::clear()
{
    m_text.clear();
}
