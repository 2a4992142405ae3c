#include "Engine/Workflow/Kinds/KTPicavellWorkflowPersonality.h"

#include "Engine/Workflow/Kinds/KTInstallation.h"
#include "Platform/Desktop/PreferencesFile.h"

namespace kestrune {

bool KTPicavellWorkflowPersonality::finishSavingDocument(
    KTWorkflow&, KTSaveOperation operation, const QUrl& url, Error* error) const
{
    const auto addTask = [&](Dictionary& preferences) {
        constexpr char TasksKey[] = "PVKestruneTaskItems";
        Array tasks = preferences[TasksKey].toArray();
        tasks.append(KTStandardizedFileURL(url).toLocalFile());
        preferences.set(TasksKey, tasks);
    };
    return operation != KTSaveOperation::SaveAs || PreferencesFile("com.vantrel.Picavell").change(addTask, error);
}

} // namespace kestrune
