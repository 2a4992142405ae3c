/*
 * Supplies an unsaved document of a chosen kind, an ordinary workflow by default, and appends
 * shell actions to it, on top of the view helpers that it includes.
 */
#pragma once

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Hosts/Editor/EditorDocument.h"
#include "Tests/Support/Views/ViewTesting.h"

namespace kestrune {

inline std::unique_ptr<EditorDocument> newDocument(const char* kind = KTWorkflowTypeIdentifierWorkflow)
{
    return std::make_unique<EditorDocument>(KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(kind));
}

inline void addShellAction(const EditorDocument& document, const QString& source)
{
    const auto action = document.workflow()->_addActionWithBundleIdentifier("com.vantrel.RunShellScript");
    // A failure here returns from this helper alone; the calling test records it and goes on.
    ASSERT_TRUE(action);
    action->parameters().set("source", source);
}

} // namespace kestrune
