#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/Widgets/Form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace kestrune;

/// The view of Prefix Lines, built in code. The form main.nib names only this class; the action hands itself to the
/// view, which then has its controls wired as those of a form would be.
class PrefixLinesView : public QWidget, public KTParameterControl {
public:
    explicit PrefixLinesView(QWidget* parent) : QWidget(parent)
    {
        auto* prefix = new QLineEdit;
        prefix->setProperty("bindValue", "parameters.prefix");
        auto* skipsEmptyLines = new QCheckBox("Leave out empty lines");
        skipsEmptyLines->setProperty("bindValue", "parameters.skipEmptyLines");

        auto* rows = new QFormLayout(this);
        rows->addRow("Prefix:", prefix);
        rows->addRow(skipsEmptyLines);
    }

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override
    {
        KTViewScripts scripts;
        action->_postLoadView(*this, scripts);
    }
};
REGISTER_FORM_CLASS(PrefixLinesView)
