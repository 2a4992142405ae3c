/*
 * Turns an `Alert` into a `QMessageBox` and hands it to `Sheets`, either returning at once with
 * `begin()` or waiting for the answer with `run()`. When the box finishes, `AlertBox::answer()`
 * turns the clicked button back into a position in `buttons`.
 */
#include "Platform/Widgets/Alert.h"

#include "Platform/Widgets/Sheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace kestrune {

namespace {

QString withoutMnemonic(QString title)
{
    return title.replace(u'&', "&&");
}

/// Gives each title a letter of its own that Alt types, the first letter of a word where it can; the titles' own
/// ampersands are kept as text.
QStringList withMnemonics(const QStringList& titles)
{
    QString taken;
    QStringList marked;
    for (const QString& title : titles) {
        qsizetype chosen = -1;
        // "Save" takes S; "Skip" then finds S taken at its only word start and gets K in the
        // second round.
        for (const bool startsWord : { true, false }) {
            for (qsizetype index = 0; index < title.size() && chosen < 0; ++index) {
                const QChar letter = title[index].toLower();
                const bool isStart = index == 0 || !title[index - 1].isLetterOrNumber();
                if (letter.isLetterOrNumber() && (isStart || !startsWord) && !taken.contains(letter))
                    chosen = index;
            }
        }
        QString text = withoutMnemonic(title);
        // With A taken, "A&B" picks B at 2; the one ampersand before it makes that 3, and "A&&B"
        // becomes "A&&&B". A title with no free letter gets no mnemonic.
        if (chosen >= 0) {
            taken += title[chosen].toLower();
            // Each ampersand before the letter was doubled.
            text.insert(chosen + title.left(chosen).count(u'&'), u'&');
        }
        marked.append(text);
    }
    return marked;
}

// With three buttons the default is 2, and an `escapeButton` of 7 also gives 2. With no buttons it
// is 0, the "OK" that the box adds.
int escapeIndex(const Alert& alert)
{
    const int last = std::max(int(alert.buttons.size()) - 1, 0);
    return std::clamp(alert.escapeButton.value_or(last), 0, last);
}

class AlertBox : public QMessageBox {
public:
    explicit AlertBox(const Alert& alert) : m_escapeIndex(escapeIndex(alert))
    {
        // In the order of `Alert::Style`.
        static constexpr Icon icons[] = { Warning, Information, Critical };
        setIcon(icons[int(alert.style)]);
        setWindowTitle(QApplication::applicationDisplayName());
        setText(alert.message);
        setInformativeText(alert.informativeText);
        // The box's own text format does not reach the informative text.
        for (QLabel* label : findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        QStringList titles = alert.buttons.isEmpty() ? QStringList(tr("OK")) : alert.buttons;
        // The suppression title is marked together with the buttons, so that its letter differs
        // from theirs, and is then taken off the end again.
        if (!alert.suppressionTitle.isEmpty())
            titles.append(alert.suppressionTitle);
        titles = withMnemonics(titles);
        if (!alert.suppressionTitle.isEmpty())
            setCheckBox(new QCheckBox(titles.takeLast()));
        addButtons(titles);
    }

    Alert::Answer answer() const
    {
        // Without a clicked button the index is -1, and the answer is the escape button's.
        const auto index = int(m_buttons.indexOf(clickedButton()));
        return { index < 0 ? m_escapeIndex : index, checkBox() && checkBox()->isChecked() };
    }

private:
    void addButtons(const QStringList& titles)
    {
        for (int index = 0; index < titles.size(); ++index) {
            // Qt arranges the buttons by role, so `m_buttons`, not the place on screen, keeps the
            // order of the titles.
            const ButtonRole otherRole = index == m_escapeIndex ? RejectRole : ActionRole;
            m_buttons.append(addButton(titles[index], index == 0 ? AcceptRole : otherRole));
        }
        setDefaultButton(static_cast<QPushButton*>(m_buttons.first()));
        setEscapeButton(m_buttons[m_escapeIndex]);
    }

    const int m_escapeIndex;
    QList<QAbstractButton*> m_buttons;
};

} // namespace

Alert Alert::forError(const Error& error)
{
    QStringList details { error.failureReason(), error.recoverySuggestion() };
    details.removeAll(QString());
    return { .message = error.description(), .informativeText = details.join("\n\n") };
}

void Alert::begin(QWidget* view, std::function<void(Answer)> handler) const
{
    auto box = std::make_unique<AlertBox>(*this);
    // The plain pointer is taken before the box is moved away, and is good only while the box
    // lives.
    const auto finish = [box = box.get(), handler = std::move(handler)](int) {
        if (handler)
            handler(box->answer());
    };
    Sheets::begin(view, std::move(box), finish);
}

Alert::Answer Alert::run(QWidget* view) const
{
    // Stands if the sheet ends without calling `finish`.
    Answer answer { escapeIndex(*this) };
    auto box = std::make_unique<AlertBox>(*this);
    const auto finish = [&answer, box = box.get()](int) { answer = box->answer(); };
    Sheets::run(view, std::move(box), finish);
    return answer;
}

} // namespace kestrune
