#include "gui/language/FlagPictures.h"

#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

static void initFlagResources()
{
    // The pictures live in a static library; make sure the linker keeps them.
    Q_INIT_RESOURCE(flags);
    Q_INIT_RESOURCE(icons);
}

namespace {

constexpr int kPictureSize = 16;

struct FlagEntry
{
    const char* text;
    const char* picture;
};

const FlagEntry kFlags[] = {
    {"English", "flag"},
    {"German", "de"},
    {"French", "fr"},
    {"Turkish", "tr"},
    {"Albanian", "al"},
    {"Arabic", "sa"},
    {"Bulgarian", "bg"},
    {"ChineseSimplified", "cn"},
    {"ChineseTraditional", "tw"},
    {"Czech", "cz"},
    {"Dutch", "nl"},
    {"Finnish", "fi"},
    {"Greek", "gr"},
    {"Hebrew", "il"},
    {"Hungarian", "hu"},
    {"Italian", "it"},
    {"Japanese", "jp"},
    {"Korean", "kr"},
    {"Persian", "ir"},
    {"Polish", "pl"},
    {"PortugueseBrazil", "br"},
    {"PortuguesePortugal", "pt"},
    {"Russian", "ru"},
    {"Slovenian", "si"},
    {"Spanish", "es"},
    {"Swedish", "se"},
    {"Ukrainian", "ua"},
    {"Vietnamese", "vi"},
};

QPixmap blankPicture()
{
    QPixmap blank(kPictureSize, kPictureSize);
    blank.fill(Qt::transparent);
    return blank;
}

// A 4:3 flag fills the picture's width and sits in the middle of its height.
QPixmap renderFlag(const QString& name)
{
    QImageReader reader(QStringLiteral(":/flags/%1.svg").arg(name), "svg");
    const QSize flagSize(kPictureSize, kPictureSize * 3 / 4);
    reader.setScaledSize(flagSize);
    const QImage flag = reader.read();
    QPixmap picture = blankPicture();
    if (flag.isNull())
        return picture;
    QPainter painter(&picture);
    painter.drawImage(0, (kPictureSize - flagSize.height()) / 2, flag);
    return picture;
}

QPixmap loadPicture(const QString& name)
{
    initFlagResources();
    if (name == QLatin1String("xx"))
        return blankPicture();
    // The main window shows the same picture at its "Language..." entry.
    if (name == QLatin1String("flag"))
        return QIcon(QStringLiteral(":/icons/flag")).pixmap(kPictureSize, kPictureSize);
    return renderFlag(name);
}

} // namespace

QString flagPictureName(const QString& entryText)
{
    for (const FlagEntry& entry : kFlags) {
        if (entryText == QLatin1String(entry.text))
            return QLatin1String(entry.picture);
    }
    return QStringLiteral("xx");
}

QPixmap flagPicture(const QString& entryText)
{
    // Pictures are drawn on the user-interface thread only; each is rendered once.
    static QHash<QString, QPixmap> cache;
    const QString name = flagPictureName(entryText);
    auto found = cache.constFind(name);
    if (found == cache.constEnd())
        found = cache.insert(name, loadPicture(name));
    return *found;
}
