/*
 * Builds one tree of data types from the property lists that bundles declare, and answers
 * questions about it. The first call of `TypeTree::shared()` reads the declaration files into
 * nodes and into the tables of MIME names and extensions, then works out each node's ancestors;
 * from then on the tree is read without a lock. A path's type comes from its extension where that
 * fits, and for anything but a folder then from Qt's MIME database, whose names are looked up in
 * the same tree. Earlier declarations win over later ones, so the reading order is part of the
 * result.
 */
#include "Platform/System/TypeIdentifiers.h"

#include "Platform/Objects/PropertyList.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune::TypeIdentifiers {

namespace {

constexpr char DeclarationsInBundle[] = "Contents/Resources/TypeDeclarations.plist";
constexpr char PackageType[] = "com.vantrel.package";

/// The library's own declarations come first, so that no bundle can redeclare one of its types.
QStringList declarationFiles()
{
    // The order decides who wins when two bundles declare the same type, extension or MIME name:
    // system before local before user, and by name within a folder.
    QStringList bundles { Locations::path(Folder::SystemLibrary, "Frameworks/Kestrune.framework") };
    const QStringList folders { Locations::path(Folder::SystemLibrary, "Kestrune"),
        Locations::path(Folder::SystemApplications), Locations::path(Folder::LocalLibrary, "Kestrune"),
        Locations::path(Folder::LocalApplications), Locations::path(Folder::UserLibrary, "Kestrune"),
        Locations::path(Folder::UserApplications) };
    for (const QString& folder : folders) {
        for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            bundles.append(Files::join(folder, name));
    }

    QStringList files;
    for (const QString& bundle : bundles) {
        if (const QString file = Files::join(bundle, DeclarationsInBundle); QFile::exists(file))
            files.append(file);
    }
    return files;
}

class TypeTree;

std::mutex sharedTreeMutex;
std::atomic<const TypeTree*> sharedTree = nullptr;

/// Never changes once it is made.
class TypeTree {
public:
    struct Node {
        QString description;
        QStringList parents;
        // May be filled before the node's own declaration is read, or without one, when other
        // types name it as their parent.
        QStringList children;
        /// Nearest first. Worked out once, because every search asks about conformance many times.
        QStringList ancestors;
        bool isDeclared = false;
    };

    static const TypeTree& shared()
    {
        if (const auto* tree = sharedTree.load(std::memory_order_acquire))
            return *tree;
        // Two threads can both find no tree, so the pointer is looked at again under the lock. The
        // constructor runs with the mutex held, and nothing it calls may come back to `shared()`,
        // which would lock it a second time.
        const std::lock_guard lock(sharedTreeMutex);
        if (!sharedTree)
            sharedTree = new TypeTree;
        return *sharedTree;
    }

    const Node& node(const QString& type) const
    {
        const auto found = m_nodes.find(type.toLower());
        return found == m_nodes.end() ? m_undeclared : *found;
    }

    QString typeForExtension(const QString& extension) const { return m_byExtension.value(extension.toLower()); }

    /// The type declared for the very name, else for the longest pattern that covers it.
    QString typeForMimeName(const QString& name) const
    {
        // The keys are in lower case and the name is not converted here; the caller does that.
        QString type = m_byMimeName.value(name);
        for (qsizetype length = name.size(); type.isEmpty() && length > 0; --length)
            type = m_byMimeName.value(name.left(length) + '*');
        return type;
    }

private:
    TypeTree()
    {
        for (const QString& file : declarationFiles())
            read(file);
        // Waits for the last file, since a later one may declare the parents of a type that an
        // earlier one named.
        for (Node& each : m_nodes)
            each.ancestors = ancestorsOf(each);
    }

    void read(const QString& file)
    {
        const auto declarations = PropertyList::readFile(file).asArray();
        if (!declarations) {
            Log::message("The type declarations in %@ cannot be read.", file);
            return;
        }
        for (const Value& declaration : *declarations)
            declare(declaration);
    }

    void declare(const Value& declaration)
    {
        const QString type = declaration["Identifier"].toString();
        // The first declaration stays whole; a later one adds neither parents nor tags.
        if (type.isEmpty() || node(type).isDeclared)
            return;

        // A type that lay below itself would make a search endless.
        QStringList parents = declaration["ConformsTo"].toStringList();
        // If A already conforms to B, a declaration of B that names A loses that parent, and the
        // rest of it stands.
        parents.removeIf([&](const QString& parent) {
            return equal(parent, type) || ancestorsOf(node(parent)).contains(type, Qt::CaseInsensitive);
        });

        Node& declared = m_nodes[type.toLower()];
        declared.isDeclared = true;
        declared.description = declaration["Description"].toString();
        declared.parents = parents;
        // Adding a parent's node can move the table's contents, so `declared` is filled in before
        // this loop and not touched after it.
        for (const QString& parent : parents)
            m_nodes[parent.toLower()].children.append(type);

        claim(m_byMimeName, declaration["MIMETypes"], type);
        claim(m_byExtension, declaration["Extensions"], type);
    }

    static void claim(QHash<QString, QString>& types, const Value& tags, const QString& type)
    {
        for (const QString& tag : tags.toStringList()) {
            if (!types.contains(tag.toLower()))
                types.insert(tag.toLower(), type);
        }
    }

    QStringList ancestorsOf(const Node& start) const
    {
        // Goes breadth first over a list that grows as it is read: with parents B and C that both
        // conform to D, the list runs B, C, then D once. It follows `parents` because the
        // `ancestors` fields are still empty while declarations are being read.
        QStringList ancestors = start.parents;
        for (qsizetype index = 0; index < ancestors.size(); ++index) {
            for (const QString& parent : node(ancestors[index]).parents) {
                if (!ancestors.contains(parent, Qt::CaseInsensitive))
                    ancestors.append(parent);
            }
        }
        return ancestors;
    }

    QHash<QString, Node> m_nodes;
    QHash<QString, QString> m_byMimeName;
    QHash<QString, QString> m_byExtension;
    const Node m_undeclared {};
};

/// The type that the path's extension stands for, provided it is of the given sort.
QString typeByExtension(const QString& path, const QString& sort)
{
    const QString type = TypeTree::shared().typeForExtension(Files::extension(path));
    return conformsTo(type, sort) ? type : QString();
}

QString typeByMimeDatabase(const QString& path, const struct stat& status)
{
    // The content is read by the name's bytes, which Qt's own opening of the path could lose.
    QFile file;
    // `O_NONBLOCK` keeps the open from waiting should a FIFO have taken the file's place since its
    // status was read.
    const int descriptor = S_ISREG(status.st_mode) ? FileNames::open(path, O_RDONLY | O_NONBLOCK) : -1;
    if (descriptor >= 0 && !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(descriptor);
    const QMimeType mimeType = file.isOpen()
        ? QMimeDatabase().mimeTypeForFileNameAndData(Files::lastComponent(path), &file)
        : QMimeDatabase().mimeTypeForFile(path);
    for (const QString& name : QStringList { mimeType.name() } + mimeType.allAncestors()) {
        if (QString type = TypeTree::shared().typeForMimeName(name.toLower()); !type.isEmpty())
            return type;
    }
    return TypeId::Data;
}

} // namespace

bool equal(const QString& type, const QString& other)
{
    return type.compare(other, Qt::CaseInsensitive) == 0;
}

bool conformsTo(const QString& type, const QString& ancestor)
{
    // Two empty strings would otherwise count as equal, and a failed lookup would pass as a type.
    if (type.isEmpty())
        return false;
    return equal(type, ancestor) || TypeTree::shared().node(type).ancestors.contains(ancestor, Qt::CaseInsensitive);
}

QStringList parents(const QString& type)
{
    return TypeTree::shared().node(type).parents;
}

QStringList children(const QString& type)
{
    return TypeTree::shared().node(type).children;
}

QStringList lineage(const QString& type)
{
    return QStringList { type } + TypeTree::shared().node(type).ancestors;
}

QString description(const QString& type)
{
    return TypeTree::shared().node(type).description;
}

QString typeOfFile(const QString& path, Error* error)
{
    const std::optional<struct stat> found = FileNames::status(path, true);
    if (!found) {
        // Kept before the message is formatted, which could change `errno`.
        const int number = errno;
        reportError(error, Error::fromErrno(number, formatString("The type of %@ cannot be determined.", path)));
        return {};
    }

    const bool isFolder = S_ISDIR(found->st_mode);
    if (QString type = typeByExtension(path, isFolder ? PackageType : TypeId::Data); !type.isEmpty())
        return type;
    return isFolder ? TypeId::Folder : typeByMimeDatabase(path, *found);
}

void forgetDeclarationsForTesting()
{
    const std::lock_guard lock(sharedTreeMutex);
    // Whoever is reading the tree keeps it.
    sharedTree = nullptr;
}

} // namespace kestrune::TypeIdentifiers
