#pragma once

#include "extract/analysis/PageTextPlacement.h"
#include "gui/page/PageLoader.h"
#include "gui/page/PagePictureCache.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class PageCanvas;
class QLabel;
class QScrollArea;

// The page beside the text: shows the page a line of the text came from, fitted to the panel's width and zoomed
// with Ctrl+wheel or Ctrl+plus and Ctrl+minus, with the line marked on it where the page's text tells where it
// stands. A click on a word of the page names the word in the text. Pages are drawn by a PageLoader and the last
// ones kept in a PagePictureCache; the panel shows what it has at once and the exact picture when it comes.
class PagePanel : public QWidget
{
    Q_OBJECT
public:
    // A page and the lines of the text that came from it.
    struct Target
    {
        QString fileName;
        QString password;
        // From 1.
        int page = 0;
        // The text's lines of the page, the editor's line number of the first, and the line to mark.
        QStringList lines;
        int firstLine = 0;
        int markedLine = -1;
    };

    PagePanel(const QString& pdfLibraryPath, QWidget* parent = nullptr);
    ~PagePanel() override;

    void showTarget(const Target& target);
    // The OCR module and languages that find the words of a page without a text layer, so that the line of a text
    // OCR made can be marked on it.
    void setWordReading(const QString& ocrModule, const QString& languages);
    // Shows a message instead of a page; the panel has no page to show until the next target.
    void showMessage(const QString& message);

    // The message shown instead of a page; empty while a page is shown.
    QString message() const;
    bool isShowingPage() const { return m_shown != nullptr; }
    // The page (from 1) whose picture is shown; 0 for none.
    int shownPage() const { return m_shown ? m_shown->result.request.page : 0; }
    // The boxes of the marked line on the page's picture, in the picture's pixels.
    const std::vector<QRect>& markedBoxes() const { return m_marked; }
    // The picture's pixels to the canvas widget's points, and the widget that shows the page.
    double pictureScale() const;
    QWidget* canvas() const;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    // A word clicked on the page: the editor's line and its span in that line (from, to: UTF-16 positions).
    void wordClicked(int line, int from, int to);
    // The picture of the target page has been put on screen; the message, when there is one instead.
    void pageShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Cached = PagePictureCache::Entry;
    bool isTargetPage(const PageLoader::Request& request) const;
    void request();
    void take(const PageLoader::Result& result);
    void display(const Cached& cached);
    void clickedAt(const QPoint& picturePoint);
    int wantedPixelsWide() const;
    static QString problemText(const PageLoader::Result& result);

    PageLoader* m_loader;
    QScrollArea* m_scroll;
    PageCanvas* m_canvas;
    QLabel* m_message;
    Target m_target;
    bool m_hasTarget = false;
    double m_zoom = 1.0;
    PagePictureCache m_cache;
    const Cached* m_shown = nullptr;
    QString m_ocrModule;
    QString m_ocrLanguages;
    bool m_ocrModuleLoaded = false;
    // Where the target's lines stand among the units of the page shown.
    std::optional<PageTextPlacement> m_placement;
    // Set when the target's lines or the shown picture's text changed since the lines were placed.
    bool m_placementStale = true;
    std::vector<QRect> m_marked;
};
