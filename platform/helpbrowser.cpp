#include "platform/helpbrowser.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/helpsource.h"

namespace platform {
namespace {

// A name from the page, for a message: cut where it would fill the box.
std::string Shown(const QString& name) {
    constexpr qsizetype kLongest = 80;
    return (name.size() > kLongest ? name.left(kLongest) + QStringLiteral("...") : name)
        .toStdString();
}

QUrl WithoutFragment(QUrl url) {
    url.setFragment(QString());
    return url;
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // Links are followed here, so that each visit keeps its place.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Follow(link); });
}

void HelpBrowser::Open(const QString& file, const QByteArray& page) {
    folder_ = std::filesystem::path(file.toStdString()).parent_path().string();
    home_ = QUrl::fromLocalFile(file);
    home_page_ = page;
    // The same file opened again may have changed since: it is read anew.
    const bool again = WithoutFragment(source()) == home_;
    setSource(home_, QTextDocument::HtmlResource);
    if (again)
        reload();
    visits_ = {Place{home_}};
    at_ = 0;
    Show(visits_.front(), true);
    if (history_changed_)
        history_changed_();
}

void HelpBrowser::Follow(const QUrl& link) {
    Go(source().resolved(link));
}

void HelpBrowser::Home() {
    Go(home_);
}

void HelpBrowser::Go(const QUrl& url) {
    KeepPlace();
    visits_.resize(at_ + 1);
    visits_.push_back(Place{url});
    ++at_;
    Show(visits_.back(), true);
    if (history_changed_)
        history_changed_();
}

void HelpBrowser::Back() {
    if (!CanGoBack())
        return;
    KeepPlace();
    --at_;
    Show(visits_[at_], false);
    if (history_changed_)
        history_changed_();
}

void HelpBrowser::Forward() {
    if (!CanGoForward())
        return;
    KeepPlace();
    ++at_;
    Show(visits_[at_], false);
    if (history_changed_)
        history_changed_();
}

void HelpBrowser::KeepPlace() {
    if (at_ < visits_.size()) {
        visits_[at_].x = horizontalScrollBar()->value();
        visits_[at_].y = verticalScrollBar()->value();
    }
}

void HelpBrowser::Show(const Place& place, bool at_anchor) {
    setSource(place.url, QTextDocument::HtmlResource);
    // The page is laid out whole before it is scrolled: a layout still under way would cut
    // the scroll bars' range, and the place with it.
    document()->size();
    if (at_anchor) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        if (!place.url.fragment().isEmpty())
            scrollToAnchor(place.url.fragment());
    } else {
        horizontalScrollBar()->setValue(place.x);
        verticalScrollBar()->setValue(place.y);
    }
}

std::vector<std::string> HelpBrowser::TakeProblems() {
    return std::exchange(problems_, {});
}

void HelpBrowser::Refuse(std::string problem) {
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
        problems_.push_back(std::move(problem));
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    switch (type) {
        case QTextDocument::HtmlResource:
            return LoadPage(name);
        case QTextDocument::ImageResource:
            return LoadPicture(name);
        default:
            // Style sheets and anything else: the guide's own look is enough. An empty answer
            // that is not null keeps the document from reading the file itself.
            return QVariant(QByteArray());
    }
}

QVariant HelpBrowser::LoadPage(const QUrl& url) {
    if (WithoutFragment(url) == home_)
        return home_page_;
    const auto refused = [](const std::string& problem) {
        return QVariant((QStringLiteral("<html><body><p>") +
                         QString::fromStdString(problem).toHtmlEscaped() +
                         QStringLiteral("</p></body></html>"))
                            .toUtf8());
    };
    const std::string path = url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
    const std::string what = "The help page \"" + Shown(url.toString()) + "\" ";
    if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0 ||
        path[folder_.size()] != '/')
        return refused(what + "lies outside the guide's folder, so it is not shown.");
    std::string problem;
    const std::optional<std::string> file =
        help::FileInFolder(folder_, path.substr(folder_.size() + 1), problem);
    if (!file)
        return refused(what + problem + ", so it is not shown.");
    const help::FileRead page = help::ReadHelpPage(*file);
    if (!page.problem.empty())
        return refused(what + page.problem + ", so it is not shown.");
    return QByteArray::fromStdString(page.bytes);
}

QVariant HelpBrowser::LoadPicture(const QUrl& name) {
    // Whatever is refused shows as a picture of one clear pixel: given no picture, the toolkit
    // would read the file itself, unbounded, and wait on a named pipe for good.
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const QVariant none(blank);
    // Names come resolved against the page: one inside the guide's folder is taken relative to
    // it, any other is refused for what it is.
    std::string written = name.toString(QUrl::PreferLocalFile).toStdString();
    if (written.size() > folder_.size() + 1 && written.compare(0, folder_.size(), folder_) == 0 &&
        written[folder_.size()] == '/')
        written.erase(0, folder_.size() + 1);
    const std::string what = "The help picture \"" + Shown(QString::fromStdString(written)) + "\" ";
    std::string problem;
    const std::optional<std::string> file = help::FileInFolder(folder_, written, problem);
    if (!file) {
        Refuse(what + problem + ", so it is not shown.");
        return none;
    }
    const help::FileRead read = help::ReadBoundedFile(*file, help::kMaxPictureBytes);
    // A picture that is not there is left out without a word: a guide copied without its
    // pictures still reads well.
    if (read.missing)
        return none;
    if (!read.problem.empty()) {
        Refuse(what + read.problem + ", so it is not shown.");
        return none;
    }
    QByteArray bytes = QByteArray::fromStdString(read.bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid()) {
        Refuse(what + "is no picture the help window can read, so it is not shown.");
        return none;
    }
    if (size.width() > help::kMaxPictureSide || size.height() > help::kMaxPictureSide ||
        std::int64_t{size.width()} * size.height() > help::kMaxPicturePixels) {
        Refuse(what + "is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
               " pixels, more than the help window shows (" +
               std::to_string(help::kMaxPictureSide) + " a side, " +
               std::to_string(help::kMaxPicturePixels >> 20) +
               " Mi pixels in all), so it is not shown.");
        return none;
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Refuse(what + "is no picture the help window can read, so it is not shown.");
        return none;
    }
    return QVariant(picture);
}

}  // namespace platform
