#pragma once

#include "Platform/Stores/MediaStore.h"

#include <QWidget>

class QButtonGroup;

namespace kestrune {

class MediaBrowserView;

class KTMediaPanelObserver {
public:
    /// Each time the panel is asked to show itself, even if it is open already.
    virtual void mediaPanelDidOpen() = 0;
    virtual void mediaPanelDidClose() = 0;

protected:
    ~KTMediaPanelObserver() = default;
};

/// The floating panel from which the user drags music, pictures and films into workflows. Main thread only.
class KTMediaPanel : public QWidget {
public:
    /// Loads the media browser on first use. The panel lasts as long as the process.
    static KTMediaPanel& sharedMediaPanel();
    /// For tests only: the next call makes a fresh panel, as a new process would. The one before goes.
    static void resetSharedForTesting();
    static bool shouldDisplayMediaGroup(const QString& typeIdentifier);

    QList<MediaObject> selectedMediaObjects() const;

    void showWindow();
    void togglePanel();
    /// These show the panel too.
    void displayAudioBrowser() { display(MediaType::Audio); }
    void displayImageBrowser() { display(MediaType::Image); }
    void displayMovieBrowser() { display(MediaType::Movie); }

    /// An observer that is added twice is told twice, and has to be removed twice.
    void addObserver(std::weak_ptr<KTMediaPanelObserver> observer);
    void removeObserver(const KTMediaPanelObserver& observer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit KTMediaPanel(const MediaStore& store);

    QLayout* createSegments();
    void display(MediaType type);
    void tellObservers(void (KTMediaPanelObserver::*message)());

    QButtonGroup* m_segmentedControl;
    MediaBrowserView* m_mediaBrowserView;
    QList<std::weak_ptr<KTMediaPanelObserver>> m_observers;
};

} // namespace kestrune
