#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace kestrune {

class ImageView;
class KTPersonalityCollectionView;
class KTWorkflowPersonality;

/// The sheet in which the user picks the kind of a new workflow. The host gives it the kinds and its texts, and hands
/// it to `Sheets::begin`. Main thread only.
class KTPersonalityChooserDisplayController : public QDialog {
public:
    using Personality = std::shared_ptr<KTWorkflowPersonality>;

    /// The codes with which the sheet ends.
    static constexpr int Chosen = 1;
    static constexpr int Cancelled = 0;
    static constexpr int OpenExistingFile = -1;

    explicit KTPersonalityChooserDisplayController(QWidget* parent = nullptr);

    /// Those without a description are not offered. The first of the others is selected.
    void setPersonalitiesToDisplay(const QList<Personality>& personalities);
    /// Null stands for none.
    Personality selectedWorkflowPersonality() const;
    void setSelectedWorkflowPersonality(const Personality& personality);

    void setChooserString(const QString& prompt);
    void setChooseButtonTitle(const QString& title);
    void setCloseButtonTitle(const QString& title);
    void setShouldShowOpenButton(bool shouldShow);

    void choose() { done(Chosen); }
    void cancel() { done(Cancelled); }
    void openAnExistingFile() { done(OpenExistingFile); }

private:
    QWidget* createDescriptionBox();
    QLayout* createButtonRow();
    void updateDescription();

    QLabel* m_prompt;
    KTPersonalityCollectionView* m_grid;
    ImageView* m_selectionImageView;
    QLabel* m_selectionTitleView;
    QLabel* m_selectionDescriptionView;
    QPushButton* m_openButton;
    QPushButton* m_closeButton;
    QPushButton* m_chooseButton;
};

} // namespace kestrune
