/*
 * Checks how images become pixels: drawn sharply and in the right colour, with something visible
 * for what cannot be loaded, and with different icons for different kinds of file.
 */
#include "Platform/System/Icons.h"
#include "Platform/Widgets/ImageDrawing.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QApplication>

namespace kestrune {
namespace {

// The drawing is twice as wide as it is high, with a stripe half a unit wide at its left edge.
Image stripe(const QString& name, const QByteArray& color)
{
    return Image::fromFile(writeFile(scratchPath(name),
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 4'><rect width='0.5' height='4' fill='" + color
            + "'/></svg>"));
}

TEST(ImageDrawing, RendersForThePixelRatioInThePalettesColour)
{
    // Of the three black drawings only the Template file in the Resources folder takes the text
    // colour. The name alone is not enough, as InvoiceTemplate shows.
    const std::pair<Image, bool> cases[]
        = { { stripe("A.svg", "currentColor"), true }, { stripe("Resources/BTemplate.svg", "black"), true },
              { stripe("InvoiceTemplate.svg", "black"), false }, { stripe("C.svg", "black"), false } };
    for (const QColor text : { Qt::white, Qt::blue }) {
        QPalette palette;
        palette.setColor(QPalette::WindowText, text);
        QApplication::setPalette(palette);
        for (const auto& [image, followsPalette] : cases) {
            const QImage picture = pixmapFor(image, { 8, 8 }, 2).toImage();
            // Fitted into 8 by 8, the drawing is 8 by 4, and the ratio of 2 makes that 16 by 8.
            // The stripe is then 0.5 * 2 = 1 pixel wide, so column 1 stays clear unless a smaller
            // picture was scaled up.
            EXPECT_EQ(picture.size(), QSize(16, 8));
            EXPECT_EQ(picture.pixelColor(0, 2), followsPalette ? text : QColor(Qt::black));
            EXPECT_EQ(picture.pixelColor(1, 2).alpha(), 0);
        }
    }
}

TEST(ImageDrawing, OnlyTheNullImageIsBlank)
{
    for (const Image& image :
        { Image::fromFile(scratchPath("missing.png")), Image::fromFile(writeFile(scratchPath("damaged.svg"), "<")),
            Image::fromTheme({ "no-such-icon" }), Icons::forFileType("'fldr'"), Icons::forFileType("app") }) {
        EXPECT_GT(iconFor(image).pixmap(32).toImage().pixelColor(16, 16).alpha(), 0) << qPrintable(image.description());
    }
    EXPECT_TRUE(iconFor(Image()).isNull());
}

TEST(ImageDrawing, TellsSongsPicturesAndFilmsFromOtherDocuments)
{
    QList<QImage> pictures;
    for (const char* extension : { "txt", "mp3", "png", "mp4" }) {
        const QImage picture = pixmapFor(Icons::forFileType(extension), { 32, 32 }, 1).toImage();
        // Each picture is compared with all before it, so no two of them may look alike.
        EXPECT_FALSE(pictures.contains(picture)) << extension;
        pictures.append(picture);
    }
}

} // namespace
} // namespace kestrune
