// The built-in printer drivers and the WIN.INI device entry.
#include "platform/printer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/base/testhooks.h"
#include "platform/font_qt.h"
#include "platform/printsystem.h"

namespace platform {

namespace {

constexpr std::string_view kPdfDriver = "pdf";
constexpr std::string_view kSystemDriver = "qt";
constexpr std::string_view kDefaultDevice = "default";
constexpr int kDotsPerInch = 300;
constexpr int kBandsPerPage = 4;
// The page surface of the pdf driver stays within this many pixels (144 MiB); larger papers
// than A2 are drawn at a lower resolution.
constexpr double kMostPagePixels = 36e6;
constexpr double kMmPerInch = 25.4;

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool NoMargins(const PrinterPage& page) {
    return page.left_mm == 0 && page.top_mm == 0 && page.right_mm == 0 && page.bottom_mm == 0;
}

// Qt's layout of the page: a paper Qt knows by name where the size is one (A5 stays "A5").
QPageLayout LayoutOf(const PrinterPage& page) {
    const QPageSize paper(QSizeF(page.width_mm, page.height_mm), QPageSize::Millimeter, QString(),
                          QPageSize::FuzzyMatch);
    return QPageLayout(paper, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.left_mm, page.top_mm, page.right_mm, page.bottom_mm),
                       QPageLayout::Millimeter);
}

PrinterPage PageOf(const QPageLayout& layout) {
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    return PrinterPage{
        paper.width(),   paper.height(), layout.orientation() == QPageLayout::Landscape,
        margins.left(),  margins.top(),  margins.right(),
        margins.bottom()};
}

// The area inside the margins in printer dots, rounded to whole dots (A4 at 300 dots per
// inch: 2480 x 3508).
Size PrintableDots(const PrinterPage& page, int dpi) {
    const double across =
        (page.landscape ? page.height_mm : page.width_mm) - page.left_mm - page.right_mm;
    const double down =
        (page.landscape ? page.width_mm : page.height_mm) - page.top_mm - page.bottom_mm;
    return Size{static_cast<int>(std::lround(across / kMmPerInch * dpi)),
                static_cast<int>(std::lround(down / kMmPerInch * dpi))};
}

// 300 dots per inch, less for papers whose page would pass kMostPagePixels.
int PdfResolution(const PrinterPage& page) {
    const double square_inches = page.width_mm * page.height_mm / (kMmPerInch * kMmPerInch);
    const double most = std::sqrt(kMostPagePixels / std::max(1.0, square_inches));
    return std::clamp(static_cast<int>(most), 72, kDotsPerInch);
}

// A job of a built-in driver: the whole page is one surface; each band is drawn clipped to its
// rows and painted into Qt's paint device when the next band is asked for. The drivers differ
// only in the device and in what ending the document does.
class BandedJob : public PrinterJob {
public:
    BandedJob(Size page, int dpi) : size_(page), dpi_(dpi) {}

    int DotsPerInchY() const override { return dpi_; }
    Size PageSize() const override { return size_; }
    void SetAbortProc(PrinterAbortProc proc) override { abort_proc_ = std::move(proc); }

    bool StartDoc(std::string_view name) override {
        if (started_)
            return false;
        QPaintDevice* device =
            OpenDevice(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (!device || !painter_.begin(device))
            return false;
        // The bands go in as they are, pixel for pixel: never as JPEG, whose speckles would
        // ring every line.
        painter_.setRenderHint(QPainter::LosslessImageRendering);
        page_ = Surface(size_.width, size_.height);
        page_.KeepTextsAsText();
        started_ = true;
        return true;
    }

    bool NextBand(Rect& band) override {
        band = {};
        if (!started_ || stopped_ || finished_)
            return false;
        HandOverBand();
        ++band_number_;
        if (detail::TestHooks* hooks = detail::Hooks())
            hooks->PrinterBand(band_number_);
        if (abort_proc_ && !abort_proc_()) {
            stopped_ = true;
            current_ = {};
            return false;
        }
        if (band_number_ > kBandsPerPage) {
            finished_ = true;
            current_ = {};
            return true;
        }
        const int rows = (size_.height + kBandsPerPage - 1) / kBandsPerPage;
        const int top = (band_number_ - 1) * rows;
        current_ = Rect{0, top, size_.width, std::min(size_.height, top + rows)};
        band = current_;
        return true;
    }

    DrawingContext BandContext() override { return DrawingContext(page_, current_); }

    bool EndDoc() override {
        if (!started_)
            return false;
        const bool complete = !stopped_ && finished_;
        if (complete) {
            HandOverBand();
            DrawKeptTexts();
        } else
            Cancel();
        if (painter_.isActive())
            painter_.end();
        if (detail::TestHooks* hooks = detail::Hooks())
            hooks->PrinterPageEnded(page_);
        started_ = false;
        return Finish(complete);
    }

protected:
    // Ends painting on a job dropped before its document ended; the drivers call it first
    // thing when destroyed, while their device still exists.
    void EndPainting() {
        if (painter_.isActive())
            painter_.end();
    }
    // The device the bands are painted into, set up for the document; nullptr on failure.
    virtual QPaintDevice* OpenDevice(const QString& name) = 0;
    // Called while painting, before the document of an unfinished page is ended.
    virtual void Cancel() {}
    // After painting ended: delivers a complete page; false when that failed.
    virtual bool Finish(bool complete) = 0;

public:
    std::string FailureText() const override { return failure_; }

protected:
    void SetFailure(std::string text) { failure_ = std::move(text); }

private:
    void HandOverBand() {
        if (current_.IsEmpty() || !painter_.isActive())
            return;
        const auto* first = reinterpret_cast<const uchar*>(page_.Row(current_.top).data());
        const QImage image(first, size_.width, current_.Height(),
                           static_cast<qsizetype>(size_.width) * 4, QImage::Format_RGB32);
        painter_.drawImage(QPoint(0, current_.top), image);
        current_ = {};
    }

    // The page's texts, over all its bands, as text of the document: the printer draws them at
    // its own resolution and a PDF keeps them searchable. Each at the place, size and colour
    // it has in the page's pixels.
    void DrawKeptTexts() {
        const PageTexts* kept = page_.KeptTexts();
        if (!kept || !painter_.isActive())
            return;
        for (const PageText& t : kept->texts()) {
            painter_.save();
            painter_.setClipRect(QRect(t.clip.left, t.clip.top, t.clip.Width(), t.clip.Height()));
            painter_.setFont(ToQFont(t.font));
            painter_.setPen(QColor(t.color.r, t.color.g, t.color.b));
            painter_.drawText(QPoint(t.baseline.x, t.baseline.y), ToQString(t.text));
            painter_.restore();
        }
    }

    Size size_;
    int dpi_;
    PrinterAbortProc abort_proc_;
    QPainter painter_;
    Surface page_;
    Rect current_;
    int band_number_ = 0;
    bool started_ = false;
    bool stopped_ = false;
    bool finished_ = false;
    std::string failure_;
};

// "Cannot write <absolute path>: <reason>".
std::string WriteFailure(const std::string& path, std::string_view reason) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return "Cannot write " + (full.empty() ? path : full.string()) + ": " + std::string(reason);
}

// The same with the reason of errno.
std::string WriteFailure(const std::string& path, int error) {
    return WriteFailure(path, error != 0 ? std::strerror(error) : "the file cannot be written");
}

// The pdf driver: the document goes to memory and is written whole to the port's file, made
// beside the old one when the document starts.
class PdfJob final : public BandedJob {
public:
    PdfJob(std::string port, const PrinterPage& page)
        : BandedJob(PrintableDots(page, PdfResolution(page)), PdfResolution(page)),
          port_(std::move(port)),
          page_(page) {}
    ~PdfJob() override { EndPainting(); }

protected:
    QPaintDevice* OpenDevice(const QString& name) override {
        errno = 0;
        out_ = std::make_unique<ReplacementFile>(port_);
        if (!out_->IsOpen()) {
            // A link in the file's place that leads out of its folder is kept, not written
            // through: a folder is often made by someone else.
            SetFailure(out_->refused_link()
                           ? WriteFailure(port_, "it is a link that leads out of its folder")
                           : WriteFailure(port_, errno));
            out_.reset();
            return nullptr;
        }
        buffer_.setBuffer(&bytes_);
        if (!buffer_.open(QIODevice::WriteOnly))
            return nullptr;
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setTitle(name);
        writer_->setCreator(QStringLiteral("Terravex"));
        writer_->setResolution(DotsPerInchY());
        writer_->setPageLayout(LayoutOf(page_));
        return writer_.get();
    }

    bool Finish(bool complete) override {
        buffer_.close();
        if (!complete || !out_) {
            out_.reset();  // an aborted page is dropped; the old file stays
            return !complete;
        }
        const auto* data = reinterpret_cast<const std::byte*>(bytes_.constData());
        errno = 0;
        const bool written = out_->file().Write(std::span<const std::byte>(
                                 data, std::size_t(bytes_.size()))) == bytes_.size() &&
                             out_->Commit();
        if (!written)
            SetFailure(WriteFailure(port_, errno));
        out_.reset();
        return written;
    }

private:
    std::string port_;
    PrinterPage page_;
    std::unique_ptr<ReplacementFile> out_;
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

// The system driver: the page goes to a printer of Qt's printing system, named by the device
// part ("default" for the system's default printer).
class SystemJob final : public BandedJob {
public:
    SystemJob(std::unique_ptr<QPrinter> printer, Size page, int dpi)
        : BandedJob(page, dpi), printer_(std::move(printer)) {}
    ~SystemJob() override { EndPainting(); }

protected:
    QPaintDevice* OpenDevice(const QString& name) override {
        printer_->setDocName(name);
        return printer_.get();
    }
    void Cancel() override { printer_->abort(); }
    bool Finish(bool complete) override {
        const std::string printer = printer_->printerName().toStdString();
        if (printer_->printerState() == QPrinter::Error) {
            SetFailure("The printer " + printer + " did not take the page");
            return false;
        }
        // A finished page has just been handed to the printing system: it may have refused it.
        if (complete) {
            if (const std::optional<std::string> refusal = detail::LastPrintRequestRefusal()) {
                SetFailure("The printer " + printer + " did not take the page: " + *refusal);
                return false;
            }
        }
        return true;
    }

private:
    std::unique_ptr<QPrinter> printer_;
};

// The system printer of that device name on the page, or nullptr when Qt knows none. Without
// margins the whole paper is the page; margins the printer cannot keep are widened by Qt.
std::unique_ptr<QPrinter> SystemPrinter(std::string_view device, const PrinterPage& page) {
    const QString name = FromUtf8(device);
    const QPrinterInfo info = SameName(device, kDefaultDevice) ? QPrinterInfo::defaultPrinter()
                                                               : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::ScreenResolution);
    printer->setResolution(kDotsPerInch);
    printer->setFullPage(NoMargins(page));
    printer->setPageLayout(LayoutOf(page));
    return printer;
}

// Qt's page dialog warns on stderr that it "cannot be used on non-native printers" when it is
// made for a PDF printer, and then works all the same; while one lives, that warning is
// dropped and every other message goes on as before.
class QuietPageDialogWarning {
public:
    QuietPageDialogWarning() { previous_ = qInstallMessageHandler(&Filter); }
    ~QuietPageDialogWarning() { qInstallMessageHandler(previous_); }
    QuietPageDialogWarning(const QuietPageDialogWarning&) = delete;
    QuietPageDialogWarning& operator=(const QuietPageDialogWarning&) = delete;

private:
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QStringLiteral("non-native printers")))
            return;
        if (previous_)
            previous_(type, context, text);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

}  // namespace

std::optional<PrinterDescription> SplitPrinterDescription(std::string_view value) {
    value = value.substr(0, std::min(value.size(), kPrinterDescriptionBytes - 1));
    const std::size_t first = value.find(',');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = value.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    PrinterDescription printer{std::string(value.substr(0, first)),
                               std::string(value.substr(first + 1, second - first - 1)),
                               std::string(value.substr(second + 1))};
    if (printer.device.empty() || printer.driver.empty() || printer.port.empty())
        return std::nullopt;
    return printer;
}

std::optional<PrinterDescription> DefaultPrinter() {
    return SplitPrinterDescription(GetProfileString("windows", "device", ""));
}

bool PrinterDriverAvailable(std::string_view driver) {
    return SameName(driver, kPdfDriver) || SameName(driver, kSystemDriver);
}

bool PrinterAvailable(const PrinterDescription& printer) {
    if (SameName(printer.driver, kPdfDriver))
        return true;
    return SameName(printer.driver, kSystemDriver) && SystemPrinter(printer.device, {});
}

int PrinterSetupDialog(HWND, const PrinterDescription& printer, const PrinterSettings* input,
                       PrinterSettings& output) {
    if (!PrinterAvailable(printer))
        return 0;
    PrinterPage page = SettingsPage(input);
    detail::TestHooks* hooks = detail::Hooks();
    std::optional<bool> confirmed = hooks ? hooks->AnswerPrinterSetup(page) : std::nullopt;
    if (!confirmed) {
        std::unique_ptr<QPrinter> qprinter;
        if (SameName(printer.driver, kSystemDriver))
            qprinter = SystemPrinter(printer.device, page);
        if (!qprinter) {
            qprinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            qprinter->setOutputFormat(QPrinter::PdfFormat);
            qprinter->setFullPage(NoMargins(page));
            qprinter->setPageLayout(LayoutOf(page));
        }
        std::optional<QPageSetupDialog> dialog;
        {
            const QuietPageDialogWarning quiet;
            dialog.emplace(qprinter.get());
        }
        confirmed = dialog->exec() == QDialog::Accepted;
        page = PageOf(qprinter->pageLayout());
    }
    if (!*confirmed)
        return kPrinterSetupCancel;
    output = MakePrinterSettings(printer.device, page);
    return kPrinterSetupOk;
}

std::unique_ptr<PrinterJob> PrinterJob::Create(const PrinterDescription& printer,
                                               const PrinterSettings* settings) {
    const PrinterPage page = SettingsPage(settings);
    if (SameName(printer.driver, kPdfDriver))
        return std::make_unique<PdfJob>(printer.port, page);
    if (!SameName(printer.driver, kSystemDriver))
        return nullptr;
    std::unique_ptr<QPrinter> qprinter = SystemPrinter(printer.device, page);
    if (!qprinter)
        return nullptr;
    const int dpi = std::max(1, qprinter->resolution());
    // The page as the printer took it: its own paper when it has not ours, its margins.
    const QRect area = qprinter->fullPage() ? qprinter->pageLayout().fullRectPixels(dpi)
                                            : qprinter->pageLayout().paintRectPixels(dpi);
    return std::make_unique<SystemJob>(std::move(qprinter), Size{area.width(), area.height()}, dpi);
}

}  // namespace platform
