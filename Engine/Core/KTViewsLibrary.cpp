/*
 * Decides whether a run will need widgets, and makes an application object to suit. The host first
 * asks one of the two search functions, which look for an enabled action that is shown when run,
 * and hands the answer to createApplication(). That loads the views library and calls the factory
 * it exports. If either gives nothing, a plain QCoreApplication is made, so the host can still
 * run.
 */
#include "Engine/Core/KTViewsLibrary.h"

#include "Engine/Actions/KTActionKeys.h"
#include "Engine/Workflow/KTWorkflowFormat.h"
#include "Engine/Workflow/Running/KTDocumentFile.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QDir>

#include <dlfcn.h>

namespace kestrune::KTViewsLibrary {

namespace {

constexpr char RunWorkflowAction[] = "com.vantrel.Kestrune.ExecuteWorkflow";
constexpr char DocumentPathParameter[] = "documentPath";

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

/// Looks through a document and those that it runs, each once.
class PanelSearch {
public:
    bool inDocumentAtPath(const QString& path)
    {
        const QString identity = QFileInfo(path).canonicalFilePath();
        // An empty canonical path means that the file does not exist. Remembering the others ends
        // the search when documents run each other, as in A, B, A. Answering false for a known one
        // loses nothing, since the search stops at the first true.
        if (identity.isEmpty() || m_seen.contains(identity))
            return false;
        m_seen.insert(identity);
        const std::optional<Dictionary> document = KTDocumentFile::readPropertyList(path);
        return document && inDocument(*document, path);
    }

    bool inDocument(const Dictionary& document, const QString& path)
    {
        return std::ranges::any_of(document[KTWorkflowFormat::ActionsKey].toList(),
            [&](const Value& entry) { return inAction(entry[KTWorkflowFormat::ActionKey], path); });
    }

private:
    bool inAction(const Value& action, const QString& documentPath)
    {
        // Tested first, so that a disabled action counts for nothing, even if it is marked as
        // shown or runs another document.
        if (action[KTActionKey::Disabled].toBool())
            return false;
        if (action[KTActionKey::ShowWhenRun].toBool())
            return true;
        if (action[KTActionKey::BundleIdentifier] != RunWorkflowAction)
            return false;

        const QString inner = Files::expandTilde(action[KTActionKey::Parameters][DocumentPathParameter].toString());
        const Value properties = action[KTActionKey::ParameterProperties][DocumentPathParameter];
        // Which document a variable stands for is known only during the run.
        if (inner.contains("$(") || !properties[KTParameterPropertyKey::SelectedVariableUUID].toString().isEmpty())
            return true;
        // A relative path starts at the folder of the document that holds it, or at the working
        // directory if that document has no path. An absolute path is left as it is.
        const QDir base(documentPath.isEmpty() ? QString() : Files::parent(documentPath));
        return !inner.isEmpty() && inDocumentAtPath(base.absoluteFilePath(inner));
    }

    QSet<QString> m_seen;
};

/// The views library lies beside this one where it is installed; a saved application reaches this one by a link.
ApplicationFactory* loadApplicationFactory()
{
    Dl_info own {};
    // Any function of this library would do here: its address tells which file the library was
    // loaded from.
    dladdr(reinterpret_cast<void*>(&hasDisplay), &own);
    const QString path
        = Files::join(QFileInfo(QFileInfo(QFile::decodeName(own.dli_fname)).canonicalFilePath()).absolutePath(),
            "libKestruneViews.so." KESTRUNE_INTERFACE_VERSION);
    // The library stays open, because the code of the application object lies in it.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_GLOBAL);
    void* factory = library ? dlsym(library, ApplicationFactoryName) : nullptr;
    if (!factory)
        Log::message("The views library cannot be loaded: %@", QString::fromLocal8Bit(dlerror()));
    return reinterpret_cast<ApplicationFactory*>(factory);
}

} // namespace

bool isWantedFor(const Dictionary& document, const QString& path)
{
    return hasDisplay() && PanelSearch().inDocument(document, path);
}

bool isWantedForDocumentAtPath(const QString& path)
{
    return hasDisplay() && PanelSearch().inDocumentAtPath(QFileInfo(path).absoluteFilePath());
}

std::unique_ptr<QCoreApplication> createApplication(char* programName, bool wantsViews)
{
    ApplicationFactory* factory = wantsViews ? loadApplicationFactory() : nullptr;
    if (QCoreApplication* application = factory ? factory(programName) : nullptr)
        return std::unique_ptr<QCoreApplication>(application);

    // QCoreApplication keeps a reference to the count and uses the array for as long as it lives,
    // so both must outlast this function.
    static int count = 1;
    static char* arguments[] = { programName, nullptr };
    return std::make_unique<QCoreApplication>(count, arguments);
}

} // namespace kestrune::KTViewsLibrary
