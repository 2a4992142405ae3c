/*
 * A push button that opens a file panel and sends the chosen paths to its action as an
 * AddFileNames message. What is stored is up to the action.
 */
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/Form.h"

#include <QPushButton>

namespace kestrune {

/// Asks for files and folders, and adds them to its action's list.
class AddFilesButton : public QPushButton, public KTParameterControl {
public:
    explicit AddFilesButton(QWidget* parent) : QPushButton(parent) { }

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override
    {
        // The weak pointer keeps the button from prolonging the action's life; a choice made after
        // the action is gone is dropped.
        const auto add = [weakAction = std::weak_ptr(action)](const QStringList& paths) {
            if (const auto owner = weakAction.lock(); owner && !paths.isEmpty())
                owner->performMessage(KTActionMessage::AddFileNames, Array(paths));
        };
        // The title is taken when the button is attached, so a later change of the action's name
        // does not show in the panel.
        connect(this, &QPushButton::clicked, this, [this, add, title = action->name()] {
            FilePanel { .mode = FilePanel::Mode::FilesAndFolders, .allowsMultipleSelection = true, .title = title }
                .begin(this, add);
        });
    }
};
REGISTER_FORM_CLASS(AddFilesButton)

} // namespace kestrune
