#pragma once

class QWidget;

// Asks "Restart Application?" with translated Yes and No; true when the user answers Yes. Both ways to a
// restart, Reset to Defaults and a new language, ask the same question.
bool askToRestart(QWidget* parent);
