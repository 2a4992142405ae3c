/*
 * Keeps a dictionary of values in one file of the runtime folder, named by the SHA-256 of the
 * pasteboard's name, and holds nothing but that path, so objects made with the same name share
 * their data.
 */
#include "Platform/System/NamedPasteboard.h"

#include "Platform/Objects/Archive.h"
#include "Platform/Objects/AttributedText.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QCryptographicHash>

namespace kestrune {

NamedPasteboard::NamedPasteboard(const QString& name)
    : m_path(Locations::path(
        Folder::Runtime, "pasteboard-" + QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex()))
{
}

Dictionary NamedPasteboard::contents() const
{
    const QByteArray data = Files::read(m_path).value_or("");
    return Archive::decodeOnly({ AttributedText::boxedName }, data).value_or(Value()).toDictionary();
}

bool NamedPasteboard::setContents(const Dictionary& valuesByType, Error* error) const
{
    if (m_path.isEmpty())
        return fail(error, Error::fromErrno(EACCES, "There is no private folder for a pasteboard."));
    // Encoding comes first, so a value that cannot be encoded leaves the earlier file as it was.
    const auto data = Archive::encode(valuesByType, error);
    return data && Files::writePrivately(m_path, *data, error);
}

void NamedPasteboard::remove() const
{
    Files::remove(m_path);
}

} // namespace kestrune
