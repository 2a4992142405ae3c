/*
 * Builds one page of controls for each kind of value and shows the one that fits the variable
 * being edited. The pages are made once, in the constructor; setController then drops the old
 * bindings, binds the controls to the new controller's temporary copy and picks the page. Names,
 * text, paths and scripts reach the copy through bindings, while a chosen date or time format is
 * written to it directly. A custom pattern being typed and the chosen shell merely mark the edit
 * as changed, and are read back through customPattern and selectedShell. Changes of height go
 * through reLayout, which announces them.
 */
#include "Engine/Variables/Views/KTVariablesEditorView.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionKeys.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Engine/Variables/KTVariableTable.h"
#include "Engine/Variables/Views/KTPathPopUpButton.h"
#include "Engine/Variables/Views/KTTokenField.h"
#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Engine/Variables/Views/KTVariablesEditorDateFormatDelegate.h"
#include "Engine/Variables/Views/KTVariablesEditorValueDelegate.h"
#include "Platform/Objects/DateFormat.h"
#include "Platform/System/Clock.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/PopUpButton.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrune {

namespace {

constexpr int ContentWidth = 380;
constexpr int Margin = 10;
constexpr qreal CornerRadius = 5;
constexpr char RunShellScriptIdentifier[] = "com.vantrel.RunShellScript";

/// A sample token and what it shows.
struct Sample {
    const char* pattern;
    const char* caption;
};

constexpr Sample DateSamples[] = { { "EEEE", "Day of week" }, { "d", "Day" }, { "MMMM", "Month" }, { "yyyy", "Year" } };
constexpr Sample TimeSamples[] = { { "h", "Hour" }, { "mm", "Minute" }, { "ss", "Second" }, { "a", "AM/PM" },
    { "z", "Time zone" }, { "SSS", "Milliseconds" } };
// The order matters: a position in this array is also the position of that style's item in the
// format pop-up, and the array's size, 4, is the position of the custom item after them.
constexpr DateFormat::Style Styles[]
    = { DateFormat::Style::Short, DateFormat::Style::Medium, DateFormat::Style::Long, DateFormat::Style::Full };

/// A field's own pieces of the pattern, never a list that belongs to a variable.
Array piecesOfPattern(const QString& pattern)
{
    return KTVariablesEditorDateFormatDelegate::representedObjectsForPattern(pattern);
}

QString patternOf(const Value& value)
{
    // A value may be a list of pieces or a single string; both come out as one pattern string.
    return value.isArray() ? value.toArray().join() : value.toString();
}

/// A first line that starts with the absolute path of a program that can be run.
bool namesAProgram(const QString& line)
{
    // Arguments are cut off before the check, so "/usr/bin/env bash" is tested as "/usr/bin/env".
    const QString program = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QFileInfo file(program);
    // The absolute path is required because QFileInfo would resolve a bare "bash" against the
    // current directory. The file check rules out directories, which can carry the executable bit
    // too.
    return QDir::isAbsolutePath(program) && file.isFile() && file.isExecutable();
}

QStringList offeredShells()
{
    // The shells come from the action that runs the scripts. If it is not installed, cannot be
    // made or does not answer, the list is empty and the pop-up starts without items.
    const auto installed
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(RunShellScriptIdentifier);
    const auto action = installed ? installed->realAction() : nullptr;
    const std::optional<Value> info = action ? action->performMessage(KTActionMessage::ShellInfo) : std::nullopt;
    QStringList shells = info ? info->toDictionary().keys() : QStringList();
    // Sorted so that the pop-up's order does not depend on the order of the dictionary's keys.
    shells.sort();
    return shells;
}

QString titleFor(const KTVariable& variable)
{
    // Two lookups are needed: the first finds the variable's kind from its identifier, the second
    // the template entry of that kind, whose name becomes the title. Without such a name the
    // variable's own is used.
    const auto& entry = KTVariableTableEntry::find(variable.identifier());
    const auto& kindEntry = KTVariableTableEntry::find(entry.kind, KTVariableTableEntry::Form::Template);
    return kindEntry.name().value_or(variable.name());
}

QLabel* newCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(KTSmallFont(label->font()));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QPlainTextEdit* newScriptView(QWidget* parent)
{
    auto* view = new QPlainTextEdit(parent);
    QFont font("Courier", 12);
    // Lets Qt pick another typewriter face where Courier is not installed.
    font.setStyleHint(QFont::TypeWriter);
    view->setFont(font);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves to the next control, so it cannot be typed into a script here.
    view->setTabChangesFocus(true);
    // Eight lines, both frame edges and 8 pixels to spare: a line spacing of 15 and a frame of 1
    // give 120 + 2 + 8 = 130.
    view->setFixedHeight(QFontMetrics(font).lineSpacing() * 8 + 2 * view->frameWidth() + 8);
    return view;
}

} // namespace

/// The controls of a date or of a time, which differ only in their samples.
struct KTVariablesEditorView::MomentControls {
    QWidget* page = nullptr;
    PopUpButton* formatPopUp = nullptr;
    QWidget* customBox = nullptr;
    TokenField* customFormat = nullptr;
    QList<TokenField*> samples;
    // True while the custom item is the chosen one. It decides whether customPattern has anything
    // to report.
    bool usesCustomFormat = false;
    // The two switch flags record a change made during this edit, not the state it began in: an
    // edit that opens with a custom pattern sets usesCustomFormat alone. Choosing a defined style
    // and then custom again leaves this flag true and the next one false.
    bool didSwitchToCustomFormat = false;
    bool didSwitchToDefinedFormat = false;
};

KTVariablesEditorView::KTVariablesEditorView(QWidget* parent)
    : QWidget(parent)
    , m_date(std::make_unique<MomentControls>())
    , m_time(std::make_unique<MomentControls>())
{
    auto* layout = new QVBoxLayout(this);
    // Ties the widget's size to the layout's size hint, so the view grows and shrinks with the
    // page it shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The title bar is painted and not a widget, so the top margin has to keep its strip free of
    // controls.
    layout->setContentsMargins(Margin, titleBarHeight() + Margin, Margin, Margin);
    layout->setSpacing(8);

    // Rows stack in the order they are added, so the name must be built before the pages and the
    // buttons after them. The vertical layout must already be installed, since buildName and
    // buildButtons cast to it.
    buildName();
    m_pages = new QWidget(this);
    m_pages->setFixedWidth(ContentWidth);
    auto* pages = new QVBoxLayout(m_pages);
    pages->setContentsMargins({});
    layout->addWidget(m_pages);
    buildTextPage();
    buildMomentPage(Moment::Date);
    buildMomentPage(Moment::Time);
    buildPathPage();
    buildScriptPage();
    buildShellScriptPage();
    buildButtons();

    // One delegate serves the samples and custom fields of both moments, so an edit in any of them
    // ends in patternWasEdited.
    m_dateFormatDelegate = std::make_shared<KTVariablesEditorDateFormatDelegate>([this] { patternWasEdited(); });
    for (Moment moment : { Moment::Date, Moment::Time }) {
        MomentControls& controls = controlsOf(moment);
        for (TokenField* field : controls.samples)
            field->setDelegate(m_dateFormatDelegate);
        controls.customFormat->setDelegate(m_dateFormatDelegate);
    }
    // Safe only after all the build calls, because showPage dereferences every page.
    showPage(nullptr);
}

// Defined here because the unique pointers need the complete MomentControls, which the header does
// not have.
KTVariablesEditorView::~KTVariablesEditorView() = default;

KTVariablesEditorController* KTVariablesEditorView::controller() const
{
    return m_controller;
}

// Building

void KTVariablesEditorView::buildName()
{
    auto* row = new QFormLayout;
    row->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName("nameField");
    m_nameField->setMinimumWidth(ContentWidth - 80);
    row->addRow(KTLocalized("Name:"), m_nameField);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // Return in the name is Done, as in a dialog.
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] {
        if (m_controller)
            m_controller->ok();
    });
}

QWidget* KTVariablesEditorView::addPage()
{
    // The pages share one layout, where hidden widgets take no room, so the visible page alone
    // sets the height.
    auto* page = new QWidget(m_pages);
    m_pages->layout()->addWidget(page);
    return page;
}

void KTVariablesEditorView::buildTextPage()
{
    m_textPage = addPage();
    auto* layout = new QVBoxLayout(m_textPage);
    layout->setContentsMargins({});
    m_valueField = new KTTokenField(m_textPage);
    m_valueField->setObjectName("valueField");
    m_valueField->setMultiLine(true);
    // Four lines of text and 12 pixels around them: a line spacing of 16 gives 76.
    m_valueField->setFixedHeight(m_valueField->fontMetrics().lineSpacing() * 4 + 12);
    layout->addWidget(m_valueField);
}

void KTVariablesEditorView::buildMomentPage(Moment moment)
{
    MomentControls& controls = controlsOf(moment);
    controls.page = addPage();
    auto* layout = new QVBoxLayout(controls.page);
    layout->setContentsMargins({});

    auto* row = new QFormLayout;
    row->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    controls.formatPopUp = new PopUpButton(controls.page);
    // The full styles are long, and a pop-up as wide as its longest item would push its label out of the pane.
    controls.formatPopUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    controls.formatPopUp->setMinimumContentsLength(14);
    row->addRow(KTLocalized("Format:"), controls.formatPopUp);
    layout->addLayout(row);

    controls.customBox = new QWidget(controls.page);
    auto* box = new QVBoxLayout(controls.customBox);
    box->setContentsMargins({});
    controls.customFormat = new TokenField(controls.customBox);
    controls.customFormat->setObjectName(moment == Moment::Date ? "customDateFormat" : "customTimeFormat");
    box->addWidget(controls.customFormat);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    const std::span<const Sample> samples
        = moment == Moment::Date ? std::span<const Sample>(DateSamples) : std::span<const Sample>(TimeSamples);
    const int columns = moment == Moment::Date ? 4 : 3;
    for (int index = 0; index < int(samples.size()); ++index) {
        auto* field = new TokenField(controls.customBox);
        field->setReadOnly(true);
        field->setBordered(false);
        // Only the pattern is stored for now. The field gets its pieces in setUpMoment, by which
        // time the constructor has given it the delegate that handles them.
        field->setProperty("pattern", QString(samples[index].pattern));
        controls.samples.append(field);
        // Each row of samples takes two grid rows, the lower one for captions. The time sample "z"
        // has index 4 in three columns: 4 / 3 * 2 puts it in grid row 2, 4 % 3 in column 1, and
        // its caption in row 3. The four date samples fit one row.
        const int rowOfSample = index / columns * 2;
        grid->addWidget(field, rowOfSample, index % columns, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(
            newCaption(KTLocalized(samples[index].caption), controls.customBox), rowOfSample + 1, index % columns);
    }
    box->addLayout(grid);
    layout->addWidget(controls.customBox);
}

void KTVariablesEditorView::buildPathPage()
{
    m_pathPage = addPage();
    auto* layout = new QFormLayout(m_pathPage);
    layout->setContentsMargins({});
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_pathPopUp = new KTPathPopUpButton(m_pathPage);
    m_pathPopUp->setObjectName("pathPopUp");
    m_pathPopUp->setCanChooseFiles(true);
    m_pathPopUp->_setupItems();
    layout->addRow(KTLocalized("Path:"), m_pathPopUp);
}

void KTVariablesEditorView::buildScriptPage()
{
    m_scriptPage = addPage();
    auto* layout = new QVBoxLayout(m_scriptPage);
    layout->setContentsMargins({});
    m_scriptView = newScriptView(m_scriptPage);
    m_scriptView->setObjectName("scriptView");
    layout->addWidget(m_scriptView);
}

void KTVariablesEditorView::buildShellScriptPage()
{
    m_shellScriptPage = addPage();
    auto* layout = new QVBoxLayout(m_shellScriptPage);
    layout->setContentsMargins({});
    auto* row = new QFormLayout;
    row->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_shellPopUp = new PopUpButton(m_shellScriptPage);
    m_shellPopUp->setObjectName("shellPopUp");
    row->addRow(KTLocalized("Shell:"), m_shellPopUp);
    layout->addLayout(row);
    m_shellScriptView = newScriptView(m_shellScriptPage);
    m_shellScriptView->setObjectName("shellScriptView");
    layout->addWidget(m_shellScriptView);
    // The shell is not bound to the copy, so the change must be reported by hand. The activated
    // signal comes from the user's choice and not from selections made in code, so filling the
    // pop-up in setUpShellScript does not mark a fresh edit as changed.
    connect(m_shellPopUp, &QComboBox::activated, this, [this] {
        if (m_controller)
            m_controller->setVariableHasUnsavedChanges(true);
    });
}

void KTVariablesEditorView::buildButtons()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Alt and the first letter press them.
    m_cancelButton = new QPushButton(u'&' + KTLocalized("Cancel"), this);
    m_doneButton = new QPushButton(u'&' + KTLocalized("Done"), this);
    m_doneButton->setDefault(true);
    row->addWidget(m_cancelButton);
    row->addWidget(m_doneButton);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->cancel();
    });
    connect(m_doneButton, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->ok();
    });
}

// Setting up

KTVariablesEditorView::MomentControls& KTVariablesEditorView::controlsOf(Moment moment) const
{
    return moment == Moment::Date ? *m_date : *m_time;
}

void KTVariablesEditorView::unbind()
{
    // Goes through the controls of every page without asking which was in use. A binding left
    // behind would keep a control tied to the previous edit's copy.
    Binding::unbind(*m_nameField, BindingName::Value);
    Binding::unbind(*m_valueField, BindingName::Value);
    Binding::unbind(*m_pathPopUp, KTPathBinding);
    Binding::unbind(*m_scriptView, BindingName::Value);
    Binding::unbind(*m_shellScriptView, BindingName::Value);
}

void KTVariablesEditorView::setController(KTVariablesEditorController* controller)
{
    // Must come first: the controls are refilled below, and while still bound they could pass
    // their new contents to the old copy.
    unbind();
    m_controller = controller;
    // The same view serves one edit after another, so switches recorded for the last variable must
    // not carry over.
    for (MomentControls* controls : { m_date.get(), m_time.get() }) {
        controls->usesCustomFormat = false;
        controls->didSwitchToCustomFormat = false;
        controls->didSwitchToDefinedFormat = false;
    }

    const auto copy = controller ? controller->tempVariable() : nullptr;
    m_title = copy ? titleFor(*copy) : QString();
    // A new delegate for each controller, since it keeps the one it was made with. It is set
    // before the value is bound because it is what recognises the tokens in the text.
    m_valueDelegate = std::make_shared<KTVariablesEditorValueDelegate>(controller);
    m_valueField->setDelegate(m_valueDelegate);
    // Without a copy there is nothing to bind, and the view shrinks to the name and the buttons.
    if (!copy) {
        showPage(nullptr);
        return reLayout();
    }

    Binding::bind(*m_nameField, BindingName::Value, copy, KeyPath(KTVariablePropertyListNameKey));
    const KeyPath value(KTVariablePropertyListValueKey);
    if (copy->isText()) {
        Binding::bind(*m_valueField, BindingName::Value, copy, value);
        showPage(m_textPage);
    } else if (copy->isCurrentDate() || copy->isCurrentTime()) {
        const Moment moment = copy->isCurrentDate() ? Moment::Date : Moment::Time;
        // No binding here: useFormat and useCustomFormat write the pattern to the copy themselves.
        setUpMoment(moment);
        showPage(controlsOf(moment).page);
    } else if (copy->isPath()) {
        Binding::bind(*m_pathPopUp, KTPathBinding, copy, value);
        // Without a path the pop-up shows its first folder, and the copy takes that folder, so that Done keeps what
        // the user sees.
        if (m_pathPopUp->path().isEmpty())
            m_pathPopUp->_setupItems();
        showPage(m_pathPage);
    } else if (copy->isVantrelScript()) {
        Binding::bind(*m_scriptView, BindingName::Value, copy, value);
        showPage(m_scriptPage);
    } else if (copy->isShellScript()) {
        // Before the binding, because this takes the shell's line off the copy's value; the script
        // field should receive the remaining lines.
        setUpShellScript();
        Binding::bind(*m_shellScriptView, BindingName::Value, copy, value);
        showPage(m_shellScriptPage);
    } else {
        // Other kinds have no value to edit here, so only the name is offered.
        showPage(nullptr);
    }
    // The title is painted from m_title, so a new one appears only with a repaint.
    update();
    reLayout();
}

void KTVariablesEditorView::showPage(QWidget* page)
{
    for (QWidget* each : { m_textPage, m_date->page, m_time->page, m_pathPage, m_scriptPage, m_shellScriptPage })
        each->setVisible(each == page);
    // With no page the container goes as well, or the layout would still leave its spacing between
    // the name and the buttons.
    m_pages->setVisible(page != nullptr);
}

QWidget* KTVariablesEditorView::valuePage() const
{
    for (QWidget* each : { m_textPage, m_date->page, m_time->page, m_pathPage, m_scriptPage, m_shellScriptPage }) {
        // Asks isHidden and not isVisible: a page counts as chosen even while the window around it
        // is not on screen.
        if (!each->isHidden())
            return each;
    }
    return nullptr;
}

void KTVariablesEditorView::setUpMoment(Moment moment)
{
    // Needs a controller with a copy, which setController has checked. The box starts hidden and
    // is shown again only if the value turns out to be a custom pattern.
    MomentControls& controls = controlsOf(moment);
    setCustomFormatBoxHidden(moment, true);
    for (TokenField* sample : controls.samples)
        sample->setObjectValue(piecesOfPattern(sample->property("pattern").toString()));
    fillFormatPopUp(moment);

    const Value value = m_controller->tempVariable()->value();
    // A variable without a format keeps the pop-up as it was just filled, and nothing is written
    // to the copy.
    if (value.isNil())
        return;
    const QString pattern = patternOf(value);
    // The value counts as a defined style only if it is a string equal to one of the patterns at
    // positions 0 to 3. A list of pieces is treated as custom even when it joins to the same
    // pattern.
    if (const int index = controls.formatPopUp->indexOfItemWithRepresentedObject(pattern);
        value.isString() && index >= 0 && index < int(std::size(Styles))) {
        controls.formatPopUp->selectItemAtIndex(index);
        return;
    }
    controls.formatPopUp->selectItemAtIndex(int(std::size(Styles)));
    // Set directly and not through useCustomFormat, which would record a switch the user did not
    // make and write to the copy.
    controls.usesCustomFormat = true;
    controls.customFormat->setObjectValue(piecesOfPattern(pattern));
    setCustomFormatBoxHidden(moment, false);
}

QStringList KTVariablesEditorView::currentDateValues()
{
    // The clock is read once, so the four values describe the same moment even around midnight.
    // They follow the order of Styles.
    const QDateTime now = Clock::current()->now();
    QStringList values;
    for (const auto style : Styles)
        values.append(DateFormat::format(now, DateFormat::pattern(style, DateFormat::Style::None)));
    return values;
}

void KTVariablesEditorView::fillFormatPopUp(Moment moment)
{
    PopUpButton& popUp = *controlsOf(moment).formatPopUp;
    // Filled afresh for each edit; without the clearing, items would pile up and positions would
    // no longer match Styles.
    popUp.clear();
    for (int index = 0; index < int(std::size(Styles)); ++index) {
        const auto style = Styles[index];
        // The style goes into the first argument for a date and into the second for a time,
        // leaving the other half at its default.
        const QString pattern
            = moment == Moment::Date ? DateFormat::pattern(style, {}) : DateFormat::pattern({}, style);
        // The title shows what the format looks like, while the represented object carries the
        // pattern: setUpMoment searches for it and useFormat stores it. The action captures the
        // index, which must stay equal to the item's position.
        popUp.appendItem({ .title = DateFormat::format(KTVariablesEditorDateFormatDelegate::sampleDate(), pattern),
            .representedObject = pattern,
            .action = [this, moment, index] { useFormat(moment, index); } });
    }
    popUp.appendItem({ .title = _KTKestruneFrameworkString("Variables", "Custom format\\U2026"),
        .action = [this, moment] { useCustomFormat(moment); } });
}

void KTVariablesEditorView::setCustomFormatBoxHidden(Moment moment, bool isHidden)
{
    controlsOf(moment).customBox->setHidden(isHidden);
    // Hiding or showing the box changes the view's height, and the window around it has to hear of
    // that.
    reLayout();
}

void KTVariablesEditorView::setUpShellScript()
{
    m_shellPopUp->clear();
    for (const QString& shell : offeredShells())
        m_shellPopUp->appendItem({ .title = shell, .representedObject = shell });

    const auto& copy = m_controller->tempVariable();
    // A value that is not a string leaves the copy untouched.
    if (!copy->value().isString())
        return;
    // The list has at least one entry even for an empty value, because splitting an empty string
    // yields one empty line, so first() below is valid.
    QStringList lines = copy->value().toString().split(u'\n');
    // A shell of the user's own, such as "/usr/bin/env bash", is offered beside the others and kept.
    if (m_shellPopUp->findText(lines.first()) < 0 && namesAProgram(lines.first()))
        m_shellPopUp->appendItem({ .title = lines.first(), .representedObject = lines.first() });
    // Searched again because the item may just have been added. With "/bin/bash" on offer, the
    // value "/bin/bash\necho hi" selects that item and leaves "echo hi" in the copy. A first line
    // that names no shell stays part of the script.
    if (const int index = m_shellPopUp->findText(lines.first()); index >= 0) {
        m_shellPopUp->selectItemAtIndex(index);
        lines.removeFirst();
    }
    copy->setValue(lines.join(u'\n'));
}

// Choosing

bool KTVariablesEditorView::usesCustomFormat(Moment moment) const
{
    return controlsOf(moment).usesCustomFormat;
}

bool KTVariablesEditorView::didSwitchToCustomFormat(Moment moment) const
{
    return controlsOf(moment).didSwitchToCustomFormat;
}

bool KTVariablesEditorView::didSwitchToDefinedFormat(Moment moment) const
{
    return controlsOf(moment).didSwitchToDefinedFormat;
}

int KTVariablesEditorView::customFormatBoxHeight(Moment moment) const
{
    const QWidget& box = *controlsOf(moment).customBox;
    // A hidden widget keeps its last height, so the hidden case must be answered apart.
    return box.isHidden() ? 0 : box.height();
}

void KTVariablesEditorView::useFormat(Moment moment, int index)
{
    MomentControls& controls = controlsOf(moment);
    const PopUpItem item = controls.formatPopUp->item(index);
    controls.formatPopUp->selectItemAtIndex(index);
    // The exchange tells a real switch from a move between two defined styles: going from Short to
    // Long finds the flag already false and records nothing.
    if (std::exchange(controls.usesCustomFormat, false))
        controls.didSwitchToDefinedFormat = true;
    controls.didSwitchToCustomFormat = false;
    setCustomFormatBoxHidden(moment, true);
    // This write is how the choice reaches the copy, as the pop-up has no binding.
    if (m_controller && m_controller->tempVariable())
        m_controller->tempVariable()->setValue(item.representedObject);
}

void KTVariablesEditorView::useCustomFormat(Moment moment)
{
    MomentControls& controls = controlsOf(moment);
    controls.formatPopUp->selectItemAtIndex(int(std::size(Styles)));
    // Choosing the custom item while it is already in use does not count as another switch.
    if (!std::exchange(controls.usesCustomFormat, true))
        controls.didSwitchToCustomFormat = true;
    controls.didSwitchToDefinedFormat = false;
    setCustomFormatBoxHidden(moment, false);
    // Stores the field's text as it stands now. Later typing does not come through here: it raises
    // the unsaved flag in patternWasEdited, and the finished pattern is available from
    // customPattern.
    if (m_controller && m_controller->tempVariable())
        m_controller->tempVariable()->setValue(controls.customFormat->stringValue());
}

void KTVariablesEditorView::patternWasEdited()
{
    if (m_controller)
        m_controller->setVariableHasUnsavedChanges(true);
}

QString KTVariablesEditorView::selectedShell() const
{
    // The copy's text no longer holds the shell once setUpShellScript has split it off, so whoever
    // puts the whole script together needs this as well.
    return m_shellPopUp->currentText();
}

std::optional<QString> KTVariablesEditorView::customPattern() const
{
    const auto copy = m_controller ? m_controller->tempVariable() : nullptr;
    // Nothing is returned for other kinds of variable, nor below for a defined style, whose
    // pattern the copy already holds as its value.
    if (!copy || !(copy->isCurrentDate() || copy->isCurrentTime()))
        return std::nullopt;
    const MomentControls& controls = controlsOf(copy->isCurrentDate() ? Moment::Date : Moment::Time);
    return controls.usesCustomFormat ? std::optional(controls.customFormat->stringValue()) : std::nullopt;
}

PopUpButton* KTVariablesEditorView::formatPopUp(Moment moment) const
{
    return controlsOf(moment).formatPopUp;
}

TokenField* KTVariablesEditorView::customFormatField(Moment moment) const
{
    return controlsOf(moment).customFormat;
}

QList<TokenField*> KTVariablesEditorView::sampleFields(Moment moment) const
{
    return controlsOf(moment).samples;
}

// Layout and drawing

void KTVariablesEditorView::reLayout()
{
    // Layouts keep the sizes of what was shown before; and a pane that is not on screen would wait until it is.
    for (QWidget* child : findChildren<QWidget*>())
        child->updateGeometry();
    // Nested layouts cache their size hints too, and a stale one would feed the old height into
    // the total.
    for (QLayout* each : findChildren<QLayout*>())
        each->invalidate();
    layout()->invalidate();
    // Activating computes the new sizes now instead of waiting for a posted event, so that
    // adjustSize works with current numbers.
    layout()->activate();
    adjustSize();
    // Last, because a listener may read the view's size at once: the proxy controller places the
    // window from it.
    Q_EMIT layoutChanged();
}

int KTVariablesEditorView::titleBarHeight() const
{
    // The margins and the painting both call this, so controls and bar cannot drift apart. A font
    // height of 11 gives the minimum of 16, and one of 14 gives 18.
    return std::max(16, QFontMetrics(KTSmallFont(font())).height() + 4);
}

QPainterPath KTVariablesEditorView::outline(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, CornerRadius, CornerRadius);
    return path;
}

void KTVariablesEditorView::paintEvent(QPaintEvent*)
{
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    const int bar = titleBarHeight();
    // A pen one pixel wide is centred on its path. The half-pixel inset puts the border on whole
    // pixels: in a view 400 wide the path runs from 0.5 to 399.5 and the line covers the outermost
    // pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = outline(frame);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps the rectangular fills below inside the rounded corners.
    painter.setClipPath(shape);

    QLinearGradient area(0, bar, 0, height());
    area.setStops({ { 0, window.lighter(104) }, { 1, window.darker(103) } });
    painter.fillRect(rect(), area);

    QLinearGradient titleBar(0, 0, 0, bar);
    titleBar.setStops({ { 0, KTBlendColors(window, accent, 0.12) }, { 1, KTBlendColors(window, accent, 0.28) } });
    painter.fillRect(QRect(0, 0, width(), bar), titleBar);
    // A separator line in the bar's own last row of pixels, so it takes nothing from the content.
    painter.fillRect(QRect(0, bar - 1, width(), 1), KTBlendColors(window, text, 0.25));

    // The border lies half outside the shape, and with the clip still set that half would be cut
    // away.
    painter.setClipping(false);
    painter.strokePath(shape, QPen(KTBlendColors(window, text, 0.45), 1));

    const QFont font = KTSmallFont(this->font());
    painter.setFont(font);
    painter.setPen(text);
    // Six pixels stay free on either side, and a title too long for the rest ends in an ellipsis.
    const QRect titleRect(6, 0, width() - 12, bar);
    painter.drawText(
        titleRect, Qt::AlignCenter, QFontMetrics(font).elidedText(m_title, Qt::ElideRight, titleRect.width()));
}

void KTVariablesEditorView::keyPressEvent(QKeyEvent* event)
{
    // Escape counts as Cancel only without modifiers and while there is an edit. Other keys go to
    // the base class, which lets them travel on to the parent.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !m_controller)
        return QWidget::keyPressEvent(event);
    m_controller->cancel();
}

void KTVariablesEditorView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The bar's height comes from the font, so a new font needs a new top margin, or the controls
    // would slide under the bar or leave a gap.
    if (event->type() == QEvent::FontChange)
        layout()->setContentsMargins(Margin, titleBarHeight() + Margin, Margin, Margin);
}

} // namespace kestrune
