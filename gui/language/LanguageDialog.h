#pragma once

#include "gui/common/AppContext.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The language dialog: the user picks the interface language among the language files found at start-up,
// sees who translated it, and after confirming a different language the program starts again in it.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    // `SetLanguageFile` receives the chosen language file's name before the program restarts; `dataFolder` ends
    // with a separator and receives the restart script.
    LanguageDialog(const AppContext& context, const QString& dataFolder,
                   std::function<void(const QString& Filename)> SetLanguageFile, QWidget* parent = nullptr);

    // Tests replace the request that ends the program after a confirmed change.
    void setTerminate(std::function<void()> terminate);

    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QPlainTextEdit* RichEdit1;
    QFrame* Panel2;
    QWidget* Panel1;
    QLabel* Label3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

public slots:
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void Label3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void FormCreate();
    QUrl translationUrl() const;

    AppContext m_context;
    QString m_dataFolder;
    std::function<void(const QString& Filename)> m_setLanguageFile;
    std::function<void()> m_terminate;
};
