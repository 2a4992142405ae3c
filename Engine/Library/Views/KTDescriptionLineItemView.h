#pragma once

#include <QWidget>

class QLabel;

namespace kestrune {

/// One labelled line of the description pane: the label of its key, and beside it the text. The line of a web site
/// opens the site when it is clicked. Main thread only.
class KTDescriptionLineItemView : public QWidget {
    Q_OBJECT

public:
    explicit KTDescriptionLineItemView(QWidget* parent = nullptr);

    /// The keys of the description's texts that have a line, in the pane's order, each with its localised label.
    static const QList<std::pair<QString, QString>>& labelsForKeys();
    /// Of the widest label, and a little room: every line's value starts there.
    static int maxLabelWidth();
    static QFont labelFont();
    static QFont valueFont();
    /// A label wraps only between words, so a long address or path, which would otherwise make the pane scroll
    /// sideways, is given places to break: after its separators, and within any long run of letters.
    static QString breakableText(const QString& text);
    /// What the user copies from a label of breakable text leaves its places to break behind, so that an address
    /// pasted elsewhere still works: with the keyboard, the menu or a selection.
    static void copyWithoutBreaks(QLabel* label);

    QString labelKey() const { return m_key; }
    /// A key without a label is shown as it is.
    void setLabelKey(const QString& key);
    QString valueString() const { return m_valueString; }
    void setValueString(const QString& value);

    QLabel* label() const { return m_label; }
    QLabel* valueField() const { return m_value; }
    /// Whether clicking the line opens its value.
    bool opensURL() const { return m_opensURL; }

    /// Opens the value, if it is the address of a web page. Any other text does nothing: it comes from a bundle that
    /// has not been assessed.
    void openURL() const;

protected:
    /// A line too narrow for both puts its value below its label.
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_label;
    QLabel* m_value;
    QString m_key;
    QString m_valueString;
    bool m_opensURL = false;
};

} // namespace kestrune
