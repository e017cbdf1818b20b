#pragma once

#include "gui/editor/TextEditor.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// A window of the main window's size with the editor, configured as the main window does it, and a button
// that can take the focus from it.
struct EditorHost
{
    EditorHost()
    {
        auto* column = new QVBoxLayout(&window);
        editor = new TextEditor(&window);
        editor->configure();
        button = new QPushButton(QStringLiteral("Other"), &window);
        column->addWidget(editor, 1);
        column->addWidget(button);
        window.resize(684, 441);
    }

    QWidget window;
    TextEditor* editor;
    QPushButton* button;
};
