/*
 * Maps the category names found in actions to a fixed table of categories, and gives a category
 * its localized name and its icon. A name is compared with the constants and older names of one
 * entry after another, and the first match is returned by reference. Table and fallback are
 * static, so these references stay valid for as long as the program runs.
 */
#include "Engine/Library/KTCategories.h"

#include "Application/KTGroup.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {
namespace {

// The category's values are given in the order constant, type, application. Where the third is
// left out, application stays null and icon() goes straight to the framework's image.
struct Entry {
    KTCategory category;
    /// Older names. One that ends in "*" stands for all that begin with it.
    QStringList legacyNames = {};
};

const QList<Entry>& entries()
{
    // Order matters once patterns overlap: a new name with "*" hides whatever it also fits in the
    // entries below it.
    static const QList<Entry> table {
        { { "KTCategoryCalendar", "Calendar", "Calendar" }, { "Calendar", "Events" } },
        { { "KTCategoryChat", "Chat", "Messages" } },
        { { "KTCategoryContacts", "Contacts", "Contacts" }, { "Contacts", "People" } },
        { { "KTCategoryDeveloper", "Developer", "Devora" }, { "Development" } },
        { { "KTCategoryDocuments", "Documents" }, { "Document", "Documents" } },
        { { "KTCategoryFilesAndFolders", "Files & Folders", "Tavrin" }, { "Tavrin", "Files" } },
        { { "KTCategoryFonts", "Fonts", "Glyphary" }, { "Fonts" } },
        { { "KTCategoryInternet", "Internet" }, { "Communication", "Internet", "Webrion", "Web" } },
        { { "KTCategoryMail", "Mail", "Mail" }, { "Mail" } },
        { { "KTCategoryMovies", "Movies", "Framory Player" }, { "Framory", "DVD", "Lantoria", "Movies" } },
        { { "KTCategoryMusic", "Music", "Melvary" }, { "Audio", "Melvary", "Music" } },
        { { "KTCategoryPDFs", "PDFs" }, { "PDF*" } },
        { { "KTCategoryPhotos", "Photos", "Preview" }, { "Lumisto", "Image*", "Picture*", "Photo*" } },
        { { "KTCategoryPresentations", "Presentations", "Slidara" }, { "Presentations", "PowerPoint" } },
        { { "KTCategorySystem", "System", "System Preferences" }, { "System*" } },
        { { "KTCategoryText", "Text", "Scribwell" }, { "Text", "Dictionary" } },
        { { "KTCategoryUtilities", "Utilities" }, { "Alerts", "Kestrune", "Utility" } },
    };
    return table;
}

} // namespace

const KTCategory& KTCategory::named(const QString& value)
{
    // "PDF*" loses its star and is compared as a prefix, so both "PDFs" and "PDF Tools" fit. Names
    // without a star must be equal, and case counts in both.
    const auto matches
        = [&](const QString& name) { return name.endsWith(u'*') ? value.startsWith(name.chopped(1)) : value == name; };
    for (const Entry& entry : entries()) {
        if (value == QLatin1String(entry.category.constant) || std::ranges::any_of(entry.legacyNames, matches))
            return entry.category;
    }
    static constexpr KTCategory other { "", KTOtherGroupType };
    return other;
}

QString KTCategory::displayName() const
{
    // The strings table holds this key with the ampersand spelled as an escape sequence, so the
    // type cannot serve as the key directly. The doubled backslash makes the escape part of the
    // text.
    const bool isFiles = QLatin1String(type).contains(u'&');
    return _KTKestruneFrameworkString("LibraryCategory", isFiles ? "Files \\U0026 Folders" : type);
}

Image KTCategory::icon(KTImageSize size) const
{
    auto& images = KTImageRegistry::sharedImageRegistry();
    // The application's icon is used only if one is found, so the same category can look different
    // from one computer to another.
    if (Image lent = application ? images.iconForApplicationName(application, size) : Image())
        return lent;
    return images.imageFromFrameworkNamed(*constant ? constant : "ActionLarge", "tiff", size);
}

} // namespace kestrune
