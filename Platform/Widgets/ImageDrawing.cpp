/*
 * Makes a picture of an `Image` at the size and pixel ratio asked for. Drawing and icons both go
 * through `pixmapFor`, which tries the cache, then the image's file, or the icon theme when it has
 * no path, and last a picture made from built-in SVG shapes. The functions that read a picture
 * work in device pixels and answer a null `QImage` on failure, which leads to the built-in one.
 * Icons keep the image rather than its pixels, so they follow the size and the text colour.
 */
#include "Platform/Widgets/ImageDrawing.h"

#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QSvgRenderer>

namespace kestrune {

namespace {

constexpr QSize usualIconSize(32, 32);

QColor textColor()
{
    return QApplication::palette().color(QPalette::WindowText);
}

// Takes "svgz" as well as "svg".
bool isSvg(const QString& path)
{
    return Files::extension(path).startsWith(u"svg", Qt::CaseInsensitive);
}

QByteArray fallbackPicture(const QStringList& names)
{
    static constexpr struct {
        const char* name;
        bool isOnPage;
        const char* shapes;
    } pictures[] = {
        { Icons::GenericFolder, false,
            "<path d='M2 7q0-2 2-2h8l3 3h13q2 0 2 2v8h-28z' fill='#3b78c4'/>"
            "<rect x='2' y='11' width='28' height='17' rx='2' fill='#62a0ea'/>" },
        { Icons::GenericApplication, false,
            "<rect x='3' y='3' width='26' height='26' rx='6' fill='#6b7a90'/><path d='M13 10l9 6-9 6z' fill='#fff'/>" },
        { Icons::GenericAudio, true,
            "<path d='M14 24v-11l8-2v10' fill='none' stroke='#c64600' stroke-width='1.5'/>"
            "<circle cx='12.5' cy='24' r='2.5' fill='#c64600'/><circle cx='20.5' cy='21' r='2.5' fill='#c64600'/>" },
        { Icons::GenericImage, true,
            "<rect x='10' y='13' width='13' height='12' fill='#9fc5e8'/>"
            "<circle cx='19.5' cy='16.5' r='1.5' fill='#f5c211'/>"
            "<path d='M10 25l4.5-6 3 3.5 2-2 3.5 4.5z' fill='#3d7f3a'/>" },
        { Icons::GenericMovie, true,
            "<rect x='10' y='12' width='13' height='14' fill='#3d3846'/>"
            "<path d='M12 14h1.5v1.5h-1.5zM12 18h1.5v1.5h-1.5zM12 22h1.5v1.5h-1.5z"
            "M19.5 14h1.5v1.5h-1.5zM19.5 18h1.5v1.5h-1.5zM19.5 22h1.5v1.5h-1.5z' fill='#fff'/>" },
        // Any other document.
        { nullptr, true, "<path d='M11 15.5h11M11 19.5h11M11 23.5h7' fill='none' stroke='#7d8590'/>" },
    };
    // The order of the table decides, not that of the names. The nameless last entry matches
    // anything, so there is always a result to dereference.
    const auto& picture = *std::ranges::find_if(
        pictures, [&](const auto& candidate) { return !candidate.name || names.contains(candidate.name); });
    QByteArray svg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>");
    if (picture.isOnPage)
        svg += "<path d='M7.5 2.5h12l6 6v21h-18z' fill='#fff' stroke='#7d8590'/>"
               "<path d='M19.5 2.5v6h6' fill='none' stroke='#7d8590'/>";
    return svg + picture.shapes + "</svg>";
}

QImage renderSvg(QByteArray source, QSize pixels)
{
    QSvgRenderer renderer(source.replace("currentColor", textColor().name().toLatin1()));
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    // A 100 by 1 picture fitted into 32 by 32 would be 32 by 0, which is a null image; it becomes
    // 32 by 1.
    QImage picture(renderer.defaultSize().scaled(pixels, Qt::KeepAspectRatio).expandedTo({ 1, 1 }),
        QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QImage fitted(const QImage& picture, QSize pixels)
{
    return picture.isNull() ? picture : picture.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A 4000 by 3000 photo wanted at 100 by 100 is read at 266 by 200, then smoothly scaled to 100 by
// 75. One whose size the reader cannot tell beforehand is read whole.
QImage readRaster(const QString& path, QSize pixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A photo need not be decoded whole for a thumbnail.
    if (const QSize own = reader.size(); own.width() > 2 * pixels.width() && own.height() > 2 * pixels.height())
        reader.setScaledSize(own.scaled(2 * pixels, Qt::KeepAspectRatioByExpanding));
    return fitted(reader.read(), pixels);
}

QImage readPicture(const QString& path, QSize pixels)
{
    // Reading a pipe or a device would never end.
    if (!QFileInfo(path).isFile())
        return {};
    QImage picture
        = isSvg(path) ? renderSvg(Files::read(path).value_or(QByteArray()), pixels) : readRaster(path, pixels);
    // A picture of the user's own may have such a name too.
    const bool isTemplate = Files::removingExtension(path).endsWith(u"Template") && path.contains(u"/Resources/");
    // Such a picture gives only its shape: the fill keeps each pixel's alpha and replaces its
    // colour. The conversion comes first because a painter cannot work on an indexed image, as a
    // file may yield.
    if (!picture.isNull() && isTemplate) {
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), textColor());
    }
    return picture;
}

// The first name that the theme has is used. Its pixmap may be smaller than asked for, and is then
// enlarged. The ratio is 1 because `pixels` already counts device pixels.
QImage readThemeIcon(const QStringList& names, QSize pixels)
{
    const auto name = std::ranges::find_if(names, &QIcon::hasThemeIcon);
    return name == names.end() ? QImage() : fitted(QIcon::fromTheme(*name).pixmap(pixels, 1).toImage(), pixels);
}

// Whatever changes the picture has to be in the key, or an outdated one would be found: hence the
// text colour, and the theme's name or the file's time of change.
QString cacheKey(const Image& image, QSize pixels, qreal pixelRatio)
{
    const QString version = image.path().isEmpty()
        ? QIcon::themeName()
        : QString::number(QFileInfo(image.path()).lastModified().toMSecsSinceEpoch());
    return QStringList { "Image", QString::number(pixels.width()), QString::number(pixels.height()),
        QString::number(pixelRatio), textColor().name(), version, image.iconNames().join(u','), image.path() }
        .join(u' ');
}

class ImageIconEngine : public QIconEngine {
public:
    explicit ImageIconEngine(Image image) : m_image(std::move(image)) { }

    QIconEngine* clone() const override { return new ImageIconEngine(m_image); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        drawImage(*painter, rect, m_image, mode == QIcon::Disabled ? DisabledOpacity : 1);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // Painting on this copy detaches it, so the cache keeps the undimmed picture.
        QPixmap picture = pixmapFor(m_image, size, 1);
        // The style's own way of disabling leaves a light picture as it is in a dark palette.
        if (mode == QIcon::Disabled && !picture.isNull()) {
            QPainter painter(&picture);
            // Multiplies what is there by the fill's alpha: an opaque pixel goes from 255 to 102.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(picture.rect(), QColor::fromRgbF(0, 0, 0, DisabledOpacity));
        }
        return picture;
    }

private:
    static constexpr float DisabledOpacity = 0.4F;

    Image m_image;
};

} // namespace

QIcon iconFor(const Image& image)
{
    return image ? QIcon(new ImageIconEngine(image)) : QIcon();
}

QSize displaySize(const Image& image)
{
    if (!image)
        return { 0, 0 };
    // The image's own size comes first, then that of its file; 32 by 32 serves when neither is
    // known, as for a theme icon without a size.
    QSize size = image.size();
    if (const QString& path = image.path(); !size.isValid() && QFileInfo(path).isFile())
        size = isSvg(path) ? QSvgRenderer(path).defaultSize() : QImageReader(path).size();
    return size.isEmpty() ? usualIconSize : size;
}

QPixmap pixmapFor(const Image& image, QSize size, qreal pixelRatio)
{
    const QSize pixels = size * pixelRatio;
    if (!image || pixels.isEmpty())
        return {};
    const QString key = cacheKey(image, pixels, pixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    const QImage picture
        = image.path().isEmpty() ? readThemeIcon(image.iconNames(), pixels) : readPicture(image.path(), pixels);
    pixmap = QPixmap::fromImage(picture.isNull() ? renderSvg(fallbackPicture(image.iconNames()), pixels) : picture);
    // Set before the insertion, so that a pixmap found in the cache has its ratio too.
    pixmap.setDevicePixelRatio(pixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void drawImage(QPainter& painter, const QRectF& rect, const Image& image, qreal opacity)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPixmap pixmap = pixmapFor(image, rect.size().toSize(), ratio);
    // Can be smaller than `rect` in one direction, as proportions are kept; the picture is then
    // centred. In a rectangle 20 wide, a picture 15 wide would start at 2.5: that becomes 3 at a
    // ratio of 1, but stays at a ratio of 2, where it is pixel 5.
    const QSizeF size = pixmap.deviceIndependentSize();
    // On whole pixels, or the picture would be blurred.
    const QPoint corner = ((rect.center() - QPointF(size.width(), size.height()) / 2) * ratio).toPoint();
    painter.save();
    // Adds to the painter's own opacity: 0.5 there and 0.4 here give 0.2.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawPixmap(QPointF(corner) / ratio, pixmap);
    painter.restore();
}

} // namespace kestrune
