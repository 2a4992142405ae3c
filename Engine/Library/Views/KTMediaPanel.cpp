/*
 * Keeps one floating media window for the process, built on first request from a browser view and
 * a row of media type buttons. A button's id in its group is the integer value of its media type,
 * so a click converts straight back into the type to browse. The display calls and togglePanel()
 * open the window through showWindow(), which then tells the observers, while closing is reported
 * from closeEvent(). Observers are held weakly, so the panel does not keep them alive.
 */
#include "Engine/Library/Views/KTMediaPanel.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Media/MediaBrowserView.h"
#include "Platform/Widgets/Windows.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QToolButton>

namespace kestrune {
namespace {

const MediaStore& mediaStore()
{
    const MediaStore* store = KTNVMediaBrowserSoftLinking::NVPluginManager();
    if (!store)
        throw Exception(InternalInconsistencyException, "The media browser is not installed.");
    return *store;
}

QString statusText(std::optional<int> count)
{
    // No count yet means that loading goes on; a count of 0 takes the plural form.
    if (!count)
        return KTLocalized("Loading…");
    return *count == 1 ? KTLocalized("1 item") : KTLocalized("%ld items", *count);
}

} // namespace

namespace {

KTMediaPanel* sharedPanel = nullptr;

} // namespace

KTMediaPanel& KTMediaPanel::sharedMediaPanel()
{
    // If mediaStore() throws, the pointer stays null and the next call tries again.
    if (!sharedPanel)
        sharedPanel = new KTMediaPanel(mediaStore());
    return *sharedPanel;
}

void KTMediaPanel::resetSharedForTesting()
{
    if (sharedPanel)
        sharedPanel->deleteLater();
    sharedPanel = nullptr;
}

bool KTMediaPanel::shouldDisplayMediaGroup(const QString& typeIdentifier)
{
#define KT_ALLOW(name) KTNVMediaBrowserSoftLinking::name,
    static const QStringList allowed { KT_FOR_EACH_MEDIA_GROUP_TYPE(KT_ALLOW) };
#undef KT_ALLOW
    return allowed.contains(typeIdentifier);
}

KTMediaPanel::KTMediaPanel(const MediaStore& store)
    : QWidget(nullptr, Qt::Tool)
    , m_segmentedControl(new QButtonGroup(this))
    , m_mediaBrowserView(new MediaBrowserView(
          store, { [](const MediaGroup& group) { return shouldDisplayMediaGroup(group.typeIdentifier); }, statusText }))
{
    setWindowTitle(KTLocalized("Media"));
    resize(350, 540);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(createSegments());
    layout->addWidget(m_mediaBrowserView, 1);

    // The buttons are made in createSegments(), so this has to come after it.
    m_segmentedControl->button(int(m_mediaBrowserView->mediaType()))->setChecked(true);
    connect(m_segmentedControl, &QButtonGroup::idClicked, this, [this](int segment) { display(MediaType(segment)); });
}

QLayout* KTMediaPanel::createSegments()
{
    const std::pair<MediaType, QString> segments[] = {
        { MediaType::Audio, KTLocalized("Audio") },
        { MediaType::Image, KTLocalized("Photos") },
        { MediaType::Movie, KTLocalized("Movies") },
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (const auto& [type, title] : segments) {
        auto* button = new QToolButton;
        button->setText(title);
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Ignoring the title's width and stretching equally makes the buttons equally wide,
        // however long a translation is.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_segmentedControl->addButton(button, int(type));
        row->addWidget(button, 1);
    }
    return row;
}

QList<MediaObject> KTMediaPanel::selectedMediaObjects() const
{
    return m_mediaBrowserView->selectedMediaObjects();
}

void KTMediaPanel::display(MediaType type)
{
    m_mediaBrowserView->setMediaType(type);
    // Needed when the type was chosen in code rather than by a click. setChecked() does not emit
    // idClicked, so this does not call display() again.
    m_segmentedControl->button(int(type))->setChecked(true);
    showWindow();
}

void KTMediaPanel::showWindow()
{
    Windows::orderFrontPanel(*this);
    tellObservers(&KTMediaPanelObserver::mediaPanelDidOpen);
}

void KTMediaPanel::togglePanel()
{
    if (isVisible())
        close();
    else
        showWindow();
}

void KTMediaPanel::closeEvent(QCloseEvent*)
{
    // Qt delivers the event before it hides the widget, so a panel that was open is still visible
    // here. Closing a hidden one tells nobody.
    if (isVisible())
        tellObservers(&KTMediaPanelObserver::mediaPanelDidClose);
}

void KTMediaPanel::addObserver(std::weak_ptr<KTMediaPanelObserver> observer)
{
    m_observers.removeIf([](const auto& entry) { return entry.expired(); });
    m_observers.append(std::move(observer));
}

void KTMediaPanel::removeObserver(const KTMediaPanelObserver& observer)
{
    // An expired entry locks to null and so matches no observer. Only the first match goes.
    const auto found = std::ranges::find(m_observers, &observer, [](const auto& entry) { return entry.lock().get(); });
    if (found != m_observers.end())
        m_observers.erase(found);
}

void KTMediaPanel::tellObservers(void (KTMediaPanelObserver::*message)())
{
    // The loop runs over a copy, so an observer may add or remove observers while it is told. One
    // removed meanwhile is still told this time if it is alive.
    for (const auto& entry : QList(m_observers)) {
        if (const auto observer = entry.lock())
            logExceptions([&] { std::invoke(message, observer); });
    }
}

} // namespace kestrune
