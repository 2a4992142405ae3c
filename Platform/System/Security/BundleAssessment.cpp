#include "Platform/System/Security/BundleAssessment.h"

#include "Platform/System/Bundle.h"
#include "Platform/System/Security/CodeSignature.h"
#include "Platform/System/Security/ExecutionPolicy.h"
#include "Platform/System/Security/MalwareScan.h"
#include "Platform/System/Security/Quarantine.h"

#include <QFile>
#include <QHash>

#include <functional>
#include <optional>

#include <ctime>

#include <sys/stat.h>

namespace kestrune::BundleAssessment {

namespace {

/// What says that a bundle is still the one that was assessed.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed {};
    timespec modified {};

    static std::optional<Stamp> of(const QString& path)
    {
        struct stat status { };
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::nullopt;
        return Stamp { status.st_dev, status.st_ino, status.st_ctim, status.st_mtim };
    }

    bool operator==(const Stamp& other) const
    {
        const auto same = [](const timespec& one, const timespec& other) {
            return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
        };
        return device == other.device && inode == other.inode && same(changed, other.changed)
            && same(modified, other.modified);
    }
};

/// The clock of file times, which moves by ticks of a few milliseconds: a change within the tick of a stamp leaves
/// the stamp as it was, so an answer counts only for a bundle whose last change was well before it.
timespec now()
{
    timespec time {};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

bool isWellBefore(const timespec& earlier, const timespec& later)
{
    constexpr qint64 margin = 50'000'000;
    const auto nanoseconds = [](const timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return nanoseconds(later) - nanoseconds(earlier) > margin;
}

} // namespace

struct MemoAnswers {
    struct Answer {
        Stamp stamp;
        int value;
        bool lasts;
    };
    /// By what was asked and the bundle's path.
    QHash<QString, Answer> answers;
};

namespace {

Verdict assessAnew(const QString& bundlePath, Origin origin)
{
    if (!isDownloaded(bundlePath, origin))
        return Verdict::Passes;
    // The gravest reason first: one that approval cannot outweigh.
    if (CodeSignature::ofBundle(bundlePath).status == CodeSignature::Status::Invalid)
        return Verdict::InvalidSignature;
    if (const auto result = MalwareScan::scan(bundlePath); result != MalwareScan::Result::Clean)
        return result == MalwareScan::Result::Detected ? Verdict::MalwareDetected : Verdict::MalwareCheckFailed;
    return ExecutionPolicy::accepts(bundlePath) ? Verdict::AwaitingApproval : Verdict::UnidentifiedDeveloper;
}

} // namespace

Memo::Memo() = default;
Memo::~Memo() = default;

bool isDownloaded(const QString& bundlePath, Origin origin)
{
    return origin == Origin::Elsewhere ? !Quarantine::isApproved(bundlePath) : Quarantine::isQuarantined(bundlePath);
}

namespace {

/// The answer of the current memo while the bundle is the same, or else that of the question.
int remembered(const QString& question, const QString& bundlePath, const std::function<int()>& ask)
{
    if (!Memo::current())
        return ask();
    const auto stamp = Stamp::of(bundlePath);
    if (!stamp)
        return ask();
    const QString key = question + u'\0' + bundlePath;
    if (const auto found = Memo::current()->answers.constFind(key);
        found != Memo::current()->answers.cend() && found->lasts && found->stamp == *stamp)
        return found->value;
    const timespec asked = now();
    const int value = ask();
    Memo::current()->answers.insert(key, { *stamp, value, isWellBefore(stamp->changed, asked) });
    return value;
}

} // namespace

Verdict assess(const QString& bundlePath, Origin origin)
{
    const QString question = origin == Origin::Installed ? "installed" : "elsewhere";
    return static_cast<Verdict>(
        remembered(question, bundlePath, [&] { return static_cast<int>(assessAnew(bundlePath, origin)); }));
}

bool hasLinksLeadingOut(const Bundle& bundle)
{
    return remembered("links", bundle.path(), [&] { return int(bundle.hasLinksLeadingOut()); });
}

} // namespace kestrune::BundleAssessment
