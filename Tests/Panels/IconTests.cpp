/*
 * Checks that categories and workflow kinds have pictures that exist, differ from one another and
 * really draw something. Each test passes expectDrawn() a set of the sources seen so far, and the
 * helper adds to it, so the choice of set decides which pictures must differ.
 */
#include "Engine/Library/KTCategories.h"
#include "Engine/Library/KTPersonalityChooserItem.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Widgets/ImageDrawing.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QFile>

namespace kestrune {
namespace {

/// A picture of its own, from a file that is there or from the icon theme, and more than a speck.
void expectDrawn(const Image& image, const QString& of, QSet<QString>& seen)
{
    // In a helper ASSERT leaves only the helper, so the caller goes on, and this source never
    // enters `seen`.
    ASSERT_TRUE(QFile::exists(image.path()) || !image.iconNames().isEmpty()) << of.toStdString();
    // Path and theme names together identify the picture; the pixels are not compared.
    const QString source = image.path() + image.iconNames().join(u',');
    EXPECT_FALSE(seen.contains(source)) << of.toStdString() << " looks like another";
    seen.insert(source);
    const QImage picture = pixmapFor(image, { 32, 32 }, 1).toImage();
    qsizetype opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            opaque += qAlpha(picture.pixel(x, y)) > 128;
    }
    // At 32 by 32 more than 256 pixels must be over half opaque, which a blank or failed picture
    // cannot reach.
    EXPECT_GT(opaque, picture.width() * picture.height() / 4) << of.toStdString();
}

TEST(Icons, EveryCategoryAndKindHasAPictureOfItsOwn)
{
    // As actions name them, and none for the group of the others.
    const char* constants[] = { "KTCategoryCalendar", "KTCategoryChat", "KTCategoryContacts", "KTCategoryDeveloper",
        "KTCategoryDocuments", "KTCategoryFilesAndFolders", "KTCategoryFonts", "KTCategoryInternet", "KTCategoryMail",
        "KTCategoryMovies", "KTCategoryMusic", "KTCategoryPDFs", "KTCategoryPhotos", "KTCategoryPresentations",
        "KTCategorySystem", "KTCategoryText", "KTCategoryUtilities", "" };
    QSet<QString> categories;
    for (const char* constant : constants) {
        const KTCategory& category = KTCategory::named(constant);
        // The look-up returns a reference and so cannot report a miss; comparing the constant
        // shows that it found the category asked for.
        ASSERT_EQ(QLatin1String(category.constant), QLatin1String(constant));
        for (const KTImageSize size : { KTImageSize::Small, KTImageSize::Large }) {
            // Large icons get a fresh set each time: they must draw, but may share a source with
            // another icon. Only the small ones have to differ among themselves.
            QSet<QString> once;
            expectDrawn(category.icon(size), category.displayName(), size == KTImageSize::Small ? categories : once);
        }
    }

    QSet<QString> kinds;
    for (const auto& kind : KTWorkflowPersonality::workflowPersonalities()) {
        // A kind may have no chooser item and is then skipped.
        if (const auto item = kind->personalityChooserItem())
            expectDrawn(item->imageRepresentation(), item->imageTitle(), kinds);
    }
    // Guards against the loop passing because it skipped everything. A missing or repeated picture
    // would also leave the set smaller.
    EXPECT_EQ(kinds.size(), 8);
}

} // namespace
} // namespace kestrune
