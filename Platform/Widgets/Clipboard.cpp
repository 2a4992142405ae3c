/*
 * Reads and fills Qt's clipboard, with empty contents in place of a null pointer.
 */
#include "Platform/Widgets/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrune::Clipboard {

const QMimeData& contents()
{
    static const QMimeData nothing;
    const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
    return contents ? *contents : nothing;
}

void setContents(std::unique_ptr<QMimeData> contents)
{
    // The clipboard owns and deletes the contents from here.
    QGuiApplication::clipboard()->setMimeData(contents.release());
}

} // namespace kestrune::Clipboard
