#include "gui/main/EditorConversion.h"

#include "extract/analysis/PageLines.h"
#include "gui/editor/CaretPage.h"
#include "gui/editor/SaveLocation.h"
#include "gui/editor/TextEditor.h"
#include "gui/main/PasswordDialog.h"

EditorConversion::EditorConversion(TextEditor& editor, CaretPage& caretPage, SaveLocation& saveLocation,
                                   QWidget* window)
    : QObject(window)
    , m_editor(editor)
    , m_caretPage(caretPage)
    , m_saveLocation(saveLocation)
    , m_window(window)
{
}

EditorConversion::~EditorConversion() = default;

void EditorConversion::start(const QStringList& pdfFiles, BatchSetup setup)
{
    // The dialog is modal: the window keeps handling events, and the batch's other files go on converting.
    setup.askPassword = [this](const QString& fileName, bool wasWrong) {
        return PasswordDialog::ask(m_window, fileName, wasWrong);
    };
    // The log tells of the last batch: what pdftotext printed, and why pages were read by OCR.
    m_log.clear();
    // The last batch may still be ending its workers; it goes once it is done.
    if (m_batch)
        m_batch.release()->deleteLater();
    m_batch = std::make_unique<BatchConverter>(setup);
    emit starting(*m_batch, setup);
    connect(m_batch.get(), &BatchConverter::logAppended, this, [this](const QString& text) { m_log.appendText(text); });
    connect(m_batch.get(), &BatchConverter::fileConverted, this,
            [this, form = setup.conversion.textForm](int index, const QString& text,
                                                     const BatchConverter::FileFacts& facts) {
                append(text, m_batch->fileName(index), facts);
                m_saveLocation.noteConverted(m_batch->fileName(index), form);
            });
    connect(m_batch.get(), &BatchConverter::finished, this,
            [this](BatchConverter::Outcome outcome) { emit ended(*m_batch, outcome); });
    m_batch->start(pdfFiles);
}

void EditorConversion::addFiles(const QStringList& pdfFiles)
{
    m_batch->addFiles(pdfFiles);
}

void EditorConversion::cancel()
{
    if (isRunning())
        m_batch->cancel();
}

void EditorConversion::append(const QString& text, const QString& fileName, const BatchConverter::FileFacts& facts)
{
    // The editor is read-only for the user during a batch, not for the batch.
    m_editor.setReadOnly(false);
    m_editor.appendText(text);
    m_editor.setReadOnly(true);

    // The file's lines are the editor's last ones: its first may have joined the line break before it.
    std::vector<int> pages = PageLines::pageOfEachLineOfFile(text, facts.pageBreak, facts.leadingEmptyPages);
    int firstLine = m_editor.lines() - int(pages.size());
    if (firstLine < 0) {
        pages.erase(pages.begin(), pages.begin() - firstLine);
        firstLine = 0;
    }
    const int pageCount = std::max(facts.pages, pages.empty() ? 0 : pages.back());
    m_editor.pageMarks().addFile(firstLine, {fileName, facts.password, pageCount}, pages);
    m_caretPage.update();
}
