/*
 * Shows the PDF page that a line of converted text came from, marks that line on the page, and
 * turns a click on the page into a word of the text. The panel asks PageLoader for a picture at
 * its width and zoom, keeps each good result in a cache, and shows a cached picture at once,
 * scaled, while the exact one is drawn. take receives each result, and display places the target's
 * lines in that page's text once per picture, turning the marked line's unit boxes into rows that
 * PageCanvas paints over the image. A problem replaces the picture with a message label.
 */
#include "gui/page/PagePanel.h"

#include "i18n/Translation.h"
#include "ocr/OcrLibrary.h"
#include "platform/Exception.h"

#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 6.0;

// The boxes of one line's units joined into one box for each row they stand in.
std::vector<QRect> rowsOf(const std::vector<QRect>& boxes)
{
    std::vector<QRect> rows;
    for (const QRect& box : boxes) {
        // A box joins the last row when their vertical overlap is at least half the smaller
        // height: a row from top 10 to bottom 29 (height 20) and a box from 18 to 37 overlap by
        // 11, and 22 >= 20 joins them. Only the last row is compared, so a box back on an earlier
        // row starts a new one.
        if (!rows.empty()) {
            QRect& row = rows.back();
            const int overlap = std::min(row.bottom(), box.bottom()) - std::max(row.top(), box.top());
            if (2 * overlap >= std::min(row.height(), box.height())) {
                row = row.united(box);
                continue;
            }
        }
        rows.push_back(box);
    }
    return rows;
}

} // namespace

// Paints the page's picture at the panel's scale with the marked line over it, and takes clicks on it.
class PageCanvas : public QWidget
{
public:
    explicit PageCanvas(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageCanvas"));
        // paintEvent fills the whole damaged area with white itself, so Qt need not clear it
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::PointingHandCursor);
    }

    void showPicture(const QImage* image, double scale, const std::vector<QRect>& marked)
    {
        m_image = image;
        m_scale = scale;
        m_marked = marked;
        // Without an image the canvas keeps its size; otherwise it is the image times the scale,
        // rounded and at least 1 pixel, so a 1000-pixel image at 0.5 is 500 wide.
        if (image)
            resize(std::max(1, int(std::lround(image->width() * scale))),
                   std::max(1, int(std::lround(image->height() * scale))));
        update();
    }
    double scale() const { return m_scale; }

    std::function<void(const QPoint&)> clicked;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (!m_image)
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), *m_image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 200, 0, 90));
        for (const QRect& box : m_marked) {
            // Boxes are in picture pixels; they are scaled to the canvas and widened by 2 at the
            // sides and 1 above and below.
            const QRectF shown(box.left() * m_scale, box.top() * m_scale, box.width() * m_scale,
                               box.height() * m_scale);
            painter.drawRect(shown.adjusted(-2, -1, 2, 1));
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The point is divided by the scale back into picture pixels, the unit the boxes use; the
        // check on m_scale keeps the division away from zero.
        if (event->button() == Qt::LeftButton && m_image && clicked && m_scale > 0)
            clicked(QPoint(int(event->position().x() / m_scale), int(event->position().y() / m_scale)));
    }

private:
    // Not owned: it points at the image of the result the panel shows, and each display or
    // showMessage sets it anew.
    const QImage* m_image = nullptr;
    double m_scale = 1.0;
    std::vector<QRect> m_marked;
};

PagePanel::PagePanel(const QString& pdfLibraryPath, QWidget* parent)
    : QWidget(parent)
    , m_loader(new PageLoader(pdfLibraryPath, this))
{
    setObjectName(QStringLiteral("pagePanel"));
    setAccessibleName(translate(QStringLiteral("Page")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(m_scroll);
    m_canvas->clicked = [this](const QPoint& point) { clickedAt(point); };
    m_scroll->setWidget(m_canvas);
    // The viewport's events are filtered so that Ctrl+wheel zooms instead of scrolling.
    m_scroll->viewport()->installEventFilter(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("pageMessage"));
    // What it says may hold a file's name: never rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMargin(12);
    column->addWidget(m_scroll, 1);
    // Both take the same stretch; only one of them is visible at a time.
    column->addWidget(m_message, 1);
    m_scroll->hide();
    connect(m_loader, &PageLoader::loaded, this, &PagePanel::take);

    const auto addShortcut = [this](const QKeySequence& keys, double factor) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, factor] { setZoom(m_zoom * factor); });
    };
    addShortcut(QKeySequence::ZoomIn, kZoomStep);
    // Ctrl+= also zooms in, besides the platform's ZoomIn keys.
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), kZoomStep);
    addShortcut(QKeySequence::ZoomOut, 1 / kZoomStep);
    showMessage(QString());
}

PagePanel::~PagePanel() = default;

QString PagePanel::message() const
{
    // Empty while a picture is shown.
    return m_shown == nullptr ? m_message->text() : QString();
}

double PagePanel::pictureScale() const
{
    return m_canvas->scale();
}

QWidget* PagePanel::canvas() const
{
    return m_canvas;
}

void PagePanel::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A zoom that does not change, such as 6.0 clamped again, asks for no new picture.
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_zoom = zoom;
    // The picture on screen is rescaled at once, then one at the exact width is asked for.
    if (m_shown)
        display(*m_shown);
    request();
}

void PagePanel::showTarget(const Target& target)
{
    // The same file and page keep the picture; only the lines and the marking are placed again,
    // through m_placementStale.
    const bool samePicture = m_hasTarget && target.fileName == m_target.fileName && target.page == m_target.page;
    m_target = target;
    m_hasTarget = true;
    m_placementStale = true;
    if (samePicture && m_shown) {
        display(*m_shown);
        emit pageShown();
        return;
    }
    request();
}

void PagePanel::setWordReading(const QString& ocrModule, const QString& languages)
{
    m_ocrModule = ocrModule;
    m_ocrLanguages = languages.isEmpty() ? QStringLiteral("eng") : languages;
}

void PagePanel::showMessage(const QString& message)
{
    // Drops the target as well; take puts it back when the message is a problem with the target
    // page.
    m_hasTarget = false;
    m_shown = nullptr;
    m_placement.reset();
    m_marked.clear();
    m_canvas->showPicture(nullptr, 1.0, {});
    m_scroll->hide();
    m_message->setText(message);
    m_message->show();
}

int PagePanel::wantedPixelsWide() const
{
    // The panel's own width: the scroll area is not laid out while it is hidden behind a message.
    const int width = contentsRect().width() - 2 * m_scroll->frameWidth()
        - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll) - 2;
    return std::max(16, int(std::lround(width * m_zoom * devicePixelRatioF())));
}

bool PagePanel::isTargetPage(const PageLoader::Request& request) const
{
    return request.fileName == m_target.fileName && request.page == m_target.page;
}

void PagePanel::request()
{
    if (!m_hasTarget)
        return;
    const int pixelsWide = wantedPixelsWide();
    // The entry found may be of another width; only an exact width ends the request here.
    const Cached* cached = m_cache.find(m_target.fileName, m_target.page, pixelsWide);
    if (cached) {
        // The picture kept is shown at once, if only scaled; the exact one follows.
        display(*cached);
        if (cached->result.request.pixelsWide == pixelsWide) {
            emit pageShown();
            return;
        }
    }
    // The OCR module sets the environment of its threads as it loads, which only the program's main thread may do
    // while other threads run; a module that cannot be loaded leaves scanned pages unmarked.
    if (!m_ocrModule.isEmpty() && !m_ocrModuleLoaded) {
        try {
            loadOcrModule(m_ocrModule);
            m_ocrModuleLoaded = true;
        } catch (const Exception&) {
            m_ocrModule.clear();
        }
    }
    // With the module dropped after a failed load, the request carries no OCR module and no words
    // are read.
    m_loader->load({m_target.fileName, m_target.password, m_target.page, pixelsWide, m_ocrModule, m_ocrLanguages});
}

void PagePanel::take(const PageLoader::Result& result)
{
    const bool isTarget = m_hasTarget && isTargetPage(result.request);
    // A page that could not be drawn is not kept: the file may be back by the next time.
    if (result.problem != PageLoader::Result::Problem::None) {
        if (isTarget) {
            // showMessage clears the target; it is put back so that later results for this page
            // and a resize still find it the target.
            const Target target = m_target;
            showMessage(problemText(result));
            m_target = target;
            m_hasTarget = true;
            emit pageShown();
        }
        return;
    }
    // When the entry kept is the one on screen, the new result (a scanned page's words) has taken
    // its place.
    const Cached* kept = m_cache.put(result, m_shown);
    // A result for the picture on screen (the words OCR finds on it) takes its entry: its lines are placed again.
    m_placementStale = m_placementStale || kept == m_shown;
    if (isTarget) {
        display(*kept);
        emit pageShown();
    }
}

QString PagePanel::problemText(const PageLoader::Result& result)
{
    switch (result.problem) {
    case PageLoader::Result::Problem::FileGone:
        return translate(QStringLiteral("The file \"%1\" was moved or deleted after its text was extracted."))
            .arg(result.request.fileName);
    case PageLoader::Result::Problem::NoSuchPage:
        return translate(QStringLiteral("The file \"%1\" has no page %2 any more."))
            .arg(result.request.fileName)
            .arg(result.request.page);
    default:
        return result.error;
    }
}

void PagePanel::display(const Cached& cached)
{
    // Marks the entry as recently used in the cache.
    m_cache.touch(&cached);
    const PageLoader::Result& result = cached.result;
    m_message->hide();
    m_scroll->show();

    // The lines are placed once for the marking and for the clicks on the page shown, not again when it is only
    // resized or zoomed.
    if (&cached != m_shown || m_placementStale || !m_placement) {
        m_shown = &cached;
        m_placementStale = false;
        m_marked.clear();
        m_placement.emplace(result.text);
        m_placement->place(m_target.lines);
        // markedLine counts lines of the whole text and the target's lines start at firstLine:
        // with firstLine 40 and markedLine 42 the mark is on index 2.
        const int marked = m_target.markedLine - m_target.firstLine;
        if (marked >= 0 && marked < m_target.lines.size()) {
            std::vector<QRect> boxes;
            for (const PageTextPlacement::Match& match : m_placement->matchesOf(marked)) {
                // A match's unit indexes the result's boxes, which run alongside its text one box
                // per unit; empty boxes, as between OCR words, are skipped.
                const PageDrawing::Box& box = result.boxes[size_t(match.unit)];
                if (!box.isEmpty())
                    boxes.push_back(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
            }
            m_marked = rowsOf(boxes);
        }
    }
    // Pictures come in device pixels; the canvas is laid out in points at the panel's width and zoom.
    const double wantedWidth = wantedPixelsWide() / devicePixelRatioF();
    // For 1950 wanted device pixels at ratio 2 the canvas is 975 wide; an image 1950 wide gets
    // scale 0.5, and a cached image of another width is stretched to the same 975.
    const double scale = result.image.width() > 0 ? wantedWidth / result.image.width() : 1.0;
    m_canvas->showPicture(&result.image, scale, m_marked);
    if (!m_marked.empty()) {
        QRect all;
        for (const QRect& row : m_marked)
            all = all.united(row);
        // Scrolls so the centre of all marked rows is in view, with half the viewport's width and
        // a third of its height around it.
        const QPoint centre(int(all.center().x() * scale), int(all.center().y() * scale));
        m_scroll->ensureVisible(centre.x(), centre.y(), m_scroll->viewport()->width() / 2,
                                m_scroll->viewport()->height() / 3);
    }
}

void PagePanel::clickedAt(const QPoint& picturePoint)
{
    if (!m_shown || !m_placement)
        return;
    const PageLoader::Result& result = m_shown->result;
    // The unit under the point, or else the nearest within a few pixels.
    int unit = -1;
    long best = 0;
    const int reach = 4;
    for (int i = 0; i < int(result.boxes.size()); ++i) {
        const PageDrawing::Box& box = result.boxes[size_t(i)];
        if (box.isEmpty())
            continue;
        // dx and dy are 0 inside the box and otherwise the distance to its nearest edge; only
        // boxes within 4 pixels on both axes count, the smallest squared distance wins, and a tie
        // keeps the earlier unit.
        const int dx = std::max({box.left - picturePoint.x(), 0, picturePoint.x() - box.right});
        const int dy = std::max({box.top - picturePoint.y(), 0, picturePoint.y() - box.bottom});
        const long distance = long(dx) * dx + long(dy) * dy;
        if (dx <= reach && dy <= reach && (unit < 0 || distance < best)) {
            unit = i;
            best = distance;
        }
    }
    if (unit < 0)
        return;
    // No position when the unit belongs to none of the target's placed lines.
    const std::optional<PageTextPlacement::LinePosition> at = m_placement->lineAt(unit);
    if (!at)
        return;
    const QString& line = m_target.lines[at->line];
    // The word grows both ways over letters and digits: in "in-line" a click on the l at 3 gives 3
    // to 7, "line"; a click on the dash gives just the dash.
    int from = at->position, to = at->position + 1;
    while (from > 0 && line[from - 1].isLetterOrNumber())
        --from;
    while (to < line.size() && line[to].isLetterOrNumber())
        ++to;
    // The line is given as a number in the whole text, like markedLine.
    emit wordClicked(m_target.firstLine + at->line, from, to);
}

void PagePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only while a picture is shown; the message label lays itself out.
    if (m_shown) {
        display(*m_shown);
        request();
    }
}

bool PagePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One wheel notch is 120; smaller deltas, as from a touchpad, give 0 steps and no
            // zoom, yet the event is still taken.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                setZoom(m_zoom * std::pow(kZoomStep, steps));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
