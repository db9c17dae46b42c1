#pragma once
// The help window's browser: shows the guide and the pages and pictures of its folder, read
// through the help's bounded readers (platform/helpsource.h), and keeps its own way through
// the pages visited: each visit is a page, its anchor and where it was scrolled to, so that
// Back and Forward return to the very place left.

#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent);

    // Shows the page `file` (a canonical path; `page` its bytes, read and checked) at its
    // start, with nothing to go back to.
    void Open(const QString& file, const QByteArray& page);
    // Follows a link of the page shown: a new visit.
    void Follow(const QUrl& link);
    void Back();
    void Forward();
    // The page opened, at its start: a new visit.
    void Home();
    bool CanGoBack() const { return at_ > 0; }
    bool CanGoForward() const { return at_ + 1 < visits_.size(); }
    // Called whenever Back or Forward may have come or gone.
    void OnHistoryChanged(std::function<void()> changed) { history_changed_ = std::move(changed); }
    // What was refused since the last call, one sentence each, in order.
    std::vector<std::string> TakeProblems();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // A page visited, its anchor included, and where it was scrolled to when it was left.
    struct Place {
        QUrl url;
        int x = 0;
        int y = 0;
    };
    void Go(const QUrl& url);
    void Show(const Place& place, bool at_anchor);
    void KeepPlace();
    QVariant LoadPage(const QUrl& url);
    QVariant LoadPicture(const QUrl& name);
    void Refuse(std::string problem);

    std::string folder_;  // the canonical folder of the page opened
    QUrl home_;
    QByteArray home_page_;
    std::vector<Place> visits_;
    std::size_t at_ = 0;
    std::function<void()> history_changed_;
    std::vector<std::string> problems_;
};

}  // namespace platform
