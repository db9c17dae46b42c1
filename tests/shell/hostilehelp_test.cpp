// A hostile guide.hlp in the working directory: the Help command neither hangs nor exhausts
// the program. A picture that is a named pipe or a device, a sparse guide of 4 GiB and a page
// nested 40,000 deep each give one message saying what is wrong; the program goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "resources/commandids.h"
#include "tests/support/program_maps.h"

using namespace platform;

namespace {

// Watches a named pipe while a test runs: whoever opens it for reading is let go at once (a
// writer comes and closes, so a blocked open returns and reads the end), and is noted. So a
// reader that would wait for good fails the test instead of hanging it.
class PipeWatch {
public:
    explicit PipeWatch(std::string path) : path_(std::move(path)), thread_([this] { Watch(); }) {}
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool opened() const { return opened_; }

private:
    void Watch() {
        while (!stop_) {
            // Succeeds only while a reader has the pipe open.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::string path_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> opened_ = false;
    std::thread thread_;
};

long PeakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class HostileHelp : public ProgramTest {
protected:
    void TearDown() override { pt::CloseHelpViewer(); }
    void WriteGuide(const std::string& body) {
        h_.WriteFile("guide.hlp", "<html><head><title>Hostile</title></head><body><h1>Index</h1>" +
                                      body + "</body></html>");
    }
    // Chooses Help; the one message box it gives, or "" for none.
    std::string HelpMessage() {
        if (!main_)
            Boot();
        pt::ResetMessageBoxes();
        EXPECT_TRUE(Choose(cmd::kHelp));
        EXPECT_FALSE(h_.ended());
        const auto& boxes = pt::MessageBoxesShown();
        EXPECT_LE(boxes.size(), 1u);
        if (boxes.empty())
            return "";
        EXPECT_EQ(boxes[0].caption, "Terravex Help");
        return boxes[0].text;
    }
};

TEST_F(HostileHelp, APictureThatIsANamedPipeIsNeverOpened) {
    std::filesystem::create_directory(h_.dir() / "help");
    const std::string pipe = (h_.dir() / "help" / "map.png").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    WriteGuide("<p>Before</p><p><img src=\"help/map.png\"></p><p>After</p>");
    PipeWatch watch(pipe);
    const std::string message = HelpMessage();
    EXPECT_FALSE(watch.opened()) << "the picture's named pipe was opened";
    EXPECT_EQ(message,
              "The help picture \"help/map.png\" is not a regular file (it is a named pipe, a "
              "device or a folder), so it is not shown.");
    // The guide shows without the picture.
    ASSERT_TRUE(pt::HelpViewerOpen());
    EXPECT_NE(pt::HelpViewerText().find("After"), std::string::npos);
}

TEST_F(HostileHelp, AGuideThatIsANamedPipeIsNeverOpened) {
    const std::string pipe = (h_.dir() / "guide.hlp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    PipeWatch watch(pipe);
    EXPECT_EQ(HelpMessage(),
              "The help file guide.hlp is not a regular file (it is a named pipe, a device or a "
              "folder), so it is not shown.");
    EXPECT_FALSE(watch.opened());
    EXPECT_FALSE(pt::HelpViewerOpen());
}

TEST_F(HostileHelp, PicturesOutsideTheGuidesFolderAreNotRead) {
    std::filesystem::create_directory(h_.dir() / "help");
    std::filesystem::create_symlink("/dev/zero", h_.dir() / "help" / "zero.png");
    // The toolkit hands the names over resolved against the guide: "../usc.ini" comes as the
    // file beside the working directory.
    const std::string beside =
        (std::filesystem::canonical(h_.dir()).parent_path() / "usc.ini").string();
    const std::string outside =
        "\" lies outside the guide's folder, and help files are read only from there, so it is "
        "not shown.";
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {"/dev/zero", "The help picture \"/dev/zero" + outside},
        {"file:///dev/zero", "The help picture \"/dev/zero" + outside},
        {"../usc.ini", "The help picture \"" + beside + outside},
        {"help/zero.png",
         "The help picture \"help/zero.png\" is a link that leads out of the guide's folder, so "
         "it is not shown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        WriteGuide("<p><img src=\"" + c.source + "\"></p><p>After</p>");
        const long before = PeakKilobytes();
        EXPECT_EQ(HelpMessage(), c.message);
        EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
        EXPECT_TRUE(pt::HelpViewerOpen());
    }
}

TEST_F(HostileHelp, ASparseGuideOf4GiBIsRefusedFromItsSize) {
    {
        std::ofstream guide(h_.dir() / "guide.hlp");
        guide << "<html><body>";
    }
    ASSERT_EQ(::truncate((h_.dir() / "guide.hlp").c_str(), std::int64_t{4} << 30), 0);
    const long before = PeakKilobytes();
    EXPECT_EQ(HelpMessage(),
              "The help file guide.hlp is 4.0 GiB, more than the 8.0 MiB the help window reads, "
              "so it is not shown.");
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
    EXPECT_FALSE(pt::HelpViewerOpen());
}

TEST_F(HostileHelp, PicturesTooLargeAreRefused) {
    std::filesystem::create_directory(h_.dir() / "help");
    { std::ofstream big(h_.dir() / "help" / "big.png"); }
    ASSERT_EQ(::truncate((h_.dir() / "help" / "big.png").c_str(), std::int64_t{4} << 30), 0);
    // Picture headers (the grey map format) of too many pixels, with none of them: the size
    // alone refuses them.
    h_.WriteFile("help/wide.pgm", "P5\n9000 10\n255\n");
    h_.WriteFile("help/many.pgm", "P5\n5000 5000\n255\n");
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"help/big.png",
         "The help picture \"help/big.png\" is 4.0 GiB, more than the 16.0 MiB the help window "
         "reads, so it is not shown."},
        {"help/wide.pgm",
         "The help picture \"help/wide.pgm\" is 9000 x 10 pixels, more than the help window "
         "shows (8192 a side, 16 Mi pixels in all), so it is not shown."},
        {"help/many.pgm",
         "The help picture \"help/many.pgm\" is 5000 x 5000 pixels, more than the help window "
         "shows (8192 a side, 16 Mi pixels in all), so it is not shown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        WriteGuide(std::string("<p><img src=\"") + c.source + "\"></p>");
        const long before = PeakKilobytes();
        EXPECT_EQ(HelpMessage(), c.message);
        EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
    }
}

TEST_F(HostileHelp, AGuideNestedDeeperThanAnyGuideNeedsIsRefused) {
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<div><table>";
    WriteGuide(deep);
    EXPECT_EQ(HelpMessage(),
              "The help file guide.hlp nests its elements more than 64 deep, deeper than any "
              "guide needs, so it is not shown.");
    // Refused before the toolkit's parser, which spins for minutes on it, ever sees it.
    EXPECT_FALSE(pt::HelpViewerOpen());
}

// A page the guide links to is read the same way: one nested too deep, or outside the guide's
// folder, shows in the viewer as a line saying why, and the way back still works.
TEST_F(HostileHelp, ALinkedPageIsReadAsTheGuideIs) {
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<div><table>";
    h_.WriteFile("deep.hlp", deep);
    WriteGuide("<p><a href=\"deep.hlp\">Deep page</a> <a href=\"/etc/hostname\">Outside</a></p>");
    EXPECT_EQ(HelpMessage(), "");
    const struct {
        const char* link;
        const char* shown;
    } cases[] = {
        {"Deep page",
         "nests its elements more than 64 deep, deeper than any guide needs, so it is "
         "not shown."},
        {"Outside", "lies outside the guide's folder, so it is not shown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(pt::HelpViewerClickLink(c.link));
        EXPECT_NE(pt::HelpViewerText().find(c.shown), std::string::npos) << pt::HelpViewerText();
        ASSERT_TRUE(pt::HelpViewerPressButton("Back"));
        EXPECT_EQ(pt::HelpViewerText().find("Index"), 0u);
    }
}

TEST_F(HostileHelp, SeveralRefusedPicturesGiveOneMessage) {
    WriteGuide("<p><img src=\"/dev/zero\"><img src=\"/dev/random\"><img src=\"../x.png\"></p>");
    EXPECT_EQ(HelpMessage(),
              "The help picture \"/dev/zero\" lies outside the guide's folder, and help files "
              "are read only from there, so it is not shown. 2 more of its pictures are not shown "
              "either.");
}

}  // namespace
