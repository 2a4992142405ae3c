#pragma once

#include <QPoint>

#include <memory>
#include <optional>

class QWidget;

namespace kestrune {

class KTVariable;

/// Opens the variables editor for a token field or a pop-up. The control asks the nearest of its ancestor widgets that
/// is one of these, and else the view of its workflow's controller. Main thread only.
class KTVariableEditing {
public:
    /// First closes an editor that is open, and does nothing when that refuses. `mouseClick` is where on the screen
    /// the user asked for the editor, if that was at a token.
    virtual void editVariable(
        const std::shared_ptr<KTVariable>& variable, QWidget* control, std::optional<QPoint> mouseClick)
        = 0;

protected:
    ~KTVariableEditing() = default;
};

} // namespace kestrune
