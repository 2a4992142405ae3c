/*
 * Recognises a web archive by its main resource and keeps the original bytes, from which the
 * archived state is made.
 */
#include "Platform/Stores/WebArchive.h"

#include "Platform/Objects/Archive.h"
#include "Platform/Objects/PropertyList.h"

namespace kestrune {

std::optional<WebArchive> WebArchive::fromData(const QByteArray& data)
{
    const Value page = PropertyList::decode(data)["WebMainResource"];
    if (!page.isDictionary())
        return std::nullopt;

    WebArchive archive;
    archive.m_data = data;
    archive.m_mainResourceUrl = QUrl(page["WebResourceURL"].toString());
    return archive;
}

Value WebArchive::archivedState() const
{
    return Dictionary { { "data", m_data } };
}

Value WebArchive::fromArchivedState(const Value& state)
{
    // Decodes the bytes again, so the address is derived anew and need not be archived.
    return fromData(state["data"].toData());
}

KT_REGISTER_ARCHIVED_TYPE(WebArchive)

} // namespace kestrune
