/*
 * Checks a bundle's code before the dynamic loader gets it, and keeps which classes came with it.
 * Under a lock, load runs the preflight, opens the file and lists the new classes by the loader's
 * handle; isLoaded and principalClass ask the loader for that handle again and look it up. Reading
 * the ELF structures first gives a damaged or foreign file an error of its own kind. Nothing is
 * unloaded.
 */
#include "Platform/System/BundleCode.h"

#include "Platform/Objects/Format.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/Files.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

/// The header of this library's own file, as the linker provides it.
extern "C" [[gnu::visibility("hidden")]] const ElfW(Ehdr) __ehdr_start; // NOLINT(bugprone-reserved-identifier)

namespace kestrune::BundleCode {

namespace {

/// Reads the structures of an ELF file, trusting none of its offsets.
class ElfFile {
public:
    explicit ElfFile(QByteArrayView bytes) : m_bytes(bytes) { }

    template <class T> std::optional<T> at(quint64 offset) const
    {
        if (!holds(offset, sizeof(T)))
            return std::nullopt;
        T value {};
        // Copied, since an offset from the file need not be aligned for T.
        std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        return value;
    }

    /// Nothing when the file is cut short: the loader would map what is not there, and the process would die of it.
    std::optional<QList<ElfW(Phdr)>> segments(const ElfW(Ehdr) & header) const
    {
        QList<ElfW(Phdr)> segments;
        for (quint64 index = 0; index < header.e_phnum; ++index) {
            const auto segment = at<ElfW(Phdr)>(header.e_phoff + index * sizeof(ElfW(Phdr)));
            if (!segment || !holds(segment->p_offset, segment->p_filesz))
                return std::nullopt;
            segments.append(*segment);
        }
        return segments;
    }

    QByteArrayList neededLibraries(const QList<ElfW(Phdr)>& segments) const
    {
        // The entries may come in any order, so a name's offset can turn up before the string
        // table is known. The names are therefore resolved afterwards.
        QList<quint64> nameOffsets;
        quint64 names = 0;
        for (const auto& entry : dynamicEntries(segments)) {
            if (entry.d_tag == DT_NEEDED)
                nameOffsets.append(entry.d_un.d_val);
            else if (entry.d_tag == DT_STRTAB)
                names = offsetOfAddress(entry.d_un.d_ptr, segments);
        }

        QByteArrayList libraries;
        for (const quint64 offset : nameOffsets)
            libraries.append(stringAt(names + offset));
        return libraries;
    }

private:
    bool holds(quint64 offset, quint64 size) const
    {
        const auto total = quint64(m_bytes.size());
        // Subtracting avoids the overflow of a sum. With 100 bytes, a size of 20 at offset 90
        // fails because only 10 are left, and a huge offset fails at the first test.
        return offset <= total && size <= total - offset;
    }

    QByteArray stringAt(quint64 offset) const
    {
        if (!holds(offset, 1))
            return {};
        const QByteArrayView rest = m_bytes.sliced(qsizetype(offset));
        // A string without a terminator ends with the file or after PATH_MAX bytes.
        return QByteArray(rest.data(), qsizetype(qstrnlen(rest.data(), std::min<size_t>(rest.size(), PATH_MAX))));
    }

    QList<ElfW(Dyn)> dynamicEntries(const QList<ElfW(Phdr)>& segments) const
    {
        QList<ElfW(Dyn)> entries;
        const auto dynamic = std::ranges::find(segments, ElfW(Word)(PT_DYNAMIC), &ElfW(Phdr)::p_type);
        if (dynamic == segments.end())
            return entries;
        for (quint64 offset = dynamic->p_offset;; offset += sizeof(ElfW(Dyn))) {
            const auto entry = at<ElfW(Dyn)>(offset);
            if (!entry || entry->d_tag == DT_NULL)
                return entries;
            entries.append(*entry);
        }
    }

    static quint64 offsetOfAddress(quint64 address, const QList<ElfW(Phdr)>& segments)
    {
        for (const auto& segment : segments) {
            // A segment at address 0x2000 that is stored at offset 0x1000 puts address 0x2100 at
            // offset 0x1100. Only the part stored in the file counts; the rest of a segment's
            // memory is filled with zeros.
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz)
                return segment.p_offset + (address - segment.p_vaddr);
        }
        return 0;
    }

    QByteArrayView m_bytes;
};

Error codeError(BundleCodeError code, const Bundle& bundle, const QString& reason)
{
    return { BundleCodeErrorDomain, code, formatString("The code of %@ cannot be loaded: %@", bundle.path(), reason) };
}

bool isForThisMachine(const ElfW(Ehdr) & header)
{
    // Compares word size, byte order and processor with this library's own, so no list of machines
    // is needed.
    return header.e_ident[EI_CLASS] == __ehdr_start.e_ident[EI_CLASS]
        && header.e_ident[EI_DATA] == __ehdr_start.e_ident[EI_DATA] && header.e_machine == __ehdr_start.e_machine;
}

/// The interface version is the last part of the library's name, so the linker has recorded it in every plug-in.
bool isOtherInterfaceVersion(const QByteArray& library)
{
    // If the version were "3", "libKestrune.so.2" and a bare "libKestrune.so" would count as
    // another version, while "libc.so.6" would be ignored.
    return (library.startsWith("libKestrune.so") || library.startsWith("libKestruneViews.so"))
        && !library.endsWith(".so." KESTRUNE_INTERFACE_VERSION);
}

Error inspect(const Bundle& bundle, QByteArrayView bytes)
{
    if (!bytes.startsWith(ELFMAG))
        return codeError(ExecutableNotLoadable, bundle, "it is not a shared object.");

    const ElfFile file(bytes);
    const auto header = file.at<ElfW(Ehdr)>(0);
    // The machine is checked before the segments are read, since the structures used here have
    // this machine's layout. A file too short for a header passes both tests and is reported as
    // damaged below.
    if (header && !isForThisMachine(*header))
        return codeError(ExecutableArchitectureMismatch, bundle, "it is for another kind of machine.");
    if (header && header->e_type != ET_DYN)
        return codeError(ExecutableNotLoadable, bundle, "it is not a shared object.");

    const auto segments = header ? file.segments(*header) : std::nullopt;
    if (!segments || segments->isEmpty())
        return codeError(ExecutableLoadError, bundle, "it is damaged.");
    if (std::ranges::any_of(file.neededLibraries(*segments), isOtherInterfaceVersion))
        return codeError(ExecutableRuntimeMismatch, bundle, "it is for another version of Kestrune.");
    return {};
}

Error errorFromLoader(const Bundle& bundle)
{
    // The loader gives the text of a failure once, so it is fetched before any other call to the
    // loader.
    const QString reason = QString::fromLocal8Bit(dlerror());
    // The loader's texts are translated, but one about a library that the code needs begins with that library's name.
    const bool isLinkError = reason.contains(u"undefined symbol") || !reason.startsWith(bundle.executablePath());
    return codeError(isLinkError ? ExecutableLinkError : ExecutableLoadError, bundle, reason);
}

bool preflightFile(const Bundle& bundle, const QString& path, Error* error)
{
    QFile file(path);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(error, codeError(ExecutableLoadError, bundle, "it is missing."));
    // A missing file is not held either, so its absence has to be reported before this.
    if (!bundle.holds(path))
        return fail(error, codeError(ExecutableLoadError, bundle, "it lies outside the bundle."));
    // An empty file, or one that cannot be mapped, gives null and so no bytes, which inspect
    // refuses. The mapping lasts as long as the file object.
    const uchar* bytes = file.map(0, file.size());
    const Error failure = inspect(bundle, QByteArrayView(bytes, bytes ? file.size() : 0));
    return !failure || fail(error, failure);
}

// RTLD_NODELETE keeps the code mapped, so pointers to its classes stay valid, and RTLD_LOCAL keeps
// its symbols from serving libraries loaded later. With RTLD_NOLOAD a handle comes back only if
// the code is already in the process.
void* open(const QString& path, int flags)
{
    // For an empty path `dlopen` would answer the program itself.
    return path.isEmpty() ? nullptr : dlopen(QFile::encodeName(path).constData(), flags | RTLD_LOCAL | RTLD_NODELETE);
}

struct LoadedCode {
    /// Held during a load, so that no thread sees code whose classes are not yet listed. Code that is being loaded
    /// may load more.
    std::recursive_mutex mutex;
    QHash<void*, std::vector<const ClassInfo*>> classesByHandle;
};

LoadedCode& loadedCode()
{
    static auto* code = new LoadedCode;
    return *code;
}

} // namespace

bool exists(const Bundle& bundle)
{
    return QFileInfo::exists(Files::join(bundle.path(), "Contents/Linux"));
}

// Runs none of the bundle's code. Symbols that cannot be resolved show only in load.
bool preflight(const Bundle& bundle, Error* error)
{
    return preflightFile(bundle, bundle.executablePath(), error);
}

bool load(const Bundle& bundle, Error* error)
{
    const std::lock_guard lock(loadedCode().mutex);
    if (isLoaded(bundle))
        return true;
    if (!preflight(bundle, error))
        return false;

    void* handle = nullptr;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    auto classes = ClassRegistry::classesAddedBy([&] { handle = open(bundle.executablePath(), RTLD_NOW); });
    if (!handle)
        return fail(error, errorFromLoader(bundle));
    loadedCode().classesByHandle.emplace(handle, std::move(classes));
    return true;
}

bool loadModule(const Bundle& bundle, const QString& name, Error* error)
{
    // A name that is not plain becomes an empty path, which is reported as missing. The module's
    // classes are not listed, so principalClass does not see them.
    const QString path = Files::isPlainName(name) ? Files::join(bundle.path(), "Contents/Linux/" + name) : QString();
    if (open(path, RTLD_LAZY | RTLD_NOLOAD))
        return true;
    return preflightFile(bundle, path, error) && (open(path, RTLD_NOW) || fail(error, errorFromLoader(bundle)));
}

bool isLoaded(const Bundle& bundle)
{
    const std::lock_guard lock(loadedCode().mutex);
    // Code that is not in the process gives a null handle, which is never a key, since load stops
    // at one.
    return loadedCode().classesByHandle.contains(open(bundle.executablePath(), RTLD_LAZY | RTLD_NOLOAD));
}

const ClassInfo* principalClass(const Bundle& bundle)
{
    const QString name = bundle.infoValue("NSPrincipalClass").toString();
    const std::lock_guard lock(loadedCode().mutex);
    // Without a name the first listed class is taken. A name that no listed class bears gives
    // null, as does code that is not loaded.
    for (const ClassInfo* info :
        loadedCode().classesByHandle.value(open(bundle.executablePath(), RTLD_LAZY | RTLD_NOLOAD))) {
        if (name.isEmpty() || info->name == name)
            return info;
    }
    return nullptr;
}

} // namespace kestrune::BundleCode
