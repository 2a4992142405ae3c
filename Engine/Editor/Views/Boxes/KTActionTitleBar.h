#pragma once

#include "Platform/System/Image.h"

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QToolButton;

namespace kestrune {

class KTActionView;

/// The top of an action's box: the disclosure, the icon and the name, the state of the run, and the buttons for the
/// menu and for deleting. Clicks beside the buttons go to the box.
///
/// There is one for every action of a workflow, so it draws what it can itself and makes the rest when first needed.
class KTActionTitleBar : public QWidget {
public:
    explicit KTActionTitleBar(KTActionView& box);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    void setIcon(const Image& icon);
    /// A box that cannot be expanded or collapsed has no disclosure.
    void setLook(bool isCollapsed, bool hasDisclosure, bool isDimmed);

    const Image& statusImage() const { return m_statusImage; }
    /// Takes the place of the progress indicator. The description is for those who cannot see the image.
    void setStatusImage(const Image& image, const QString& description);
    /// Takes the place of the status image. A negative value is indeterminate; one beyond 1 or -1 changes nothing.
    void showProgress(double progress);

    /// Lets the user edit the text in place of the title. Escape leaves without a call.
    void beginEditing(const QString& text, std::function<void(const QString&)> didEnd);
    void cancelEditing() { endEditing(false); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { layOut(); }
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QRect slot(int x, QSize size) const;
    QRect statusRect() const;
    QRect titleRect() const;
    void layOut();
    void endEditing(bool keepsText);

    QToolButton* m_collapseButton;
    QToolButton* m_menuButton;
    QToolButton* m_closeButton;
    QProgressBar* m_progressIndicator = nullptr;
    QLineEdit* m_titleField = nullptr;
    std::function<void(const QString&)> m_didEndEditing;
    QString m_title;
    Image m_icon;
    Image m_statusImage;
    bool m_isDimmed = false;
};

} // namespace kestrune
