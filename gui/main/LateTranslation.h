#pragma once

#include <QString>

class QWidget;

// The main window is built before its settings name the user's language, so its captions are written in
// English first and looked up here once the language is loaded: the text of every menu, menu item, button
// and label of the window, and the tool tip of every button, is replaced by its translation.
void translateCaptions(QWidget* window);

// The batch driver lies below the language layer and names the file it loads in English ("Loading FILE...");
// this gives the same status in the user's language. Any other text is returned as it is.
QString translatedStatus(const QString& text);
