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

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/printertesting.h"

namespace platform {

namespace {

constexpr std::string_view kPdfDriver = "pdf";
constexpr std::string_view kSystemDriver = "qt";
constexpr std::string_view kDefaultDevice = "default";
constexpr int kDotsPerInch = 300;
constexpr int kBandsPerPage = 4;
// The pdf driver's record: the device name, then one byte, 1 for landscape.
constexpr std::size_t kSettingsSize = kSettingsDeviceNameBytes + 4;
constexpr std::size_t kLandscapeByte = kSettingsDeviceNameBytes;

struct TestingState {
    testing::PrinterSetupAnswer setup_answer;
    std::function<void(int)> band_hook;
    std::optional<Surface> last_page;
};

TestingState& Testing() {
    static TestingState state;
    return state;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool Landscape(const PrinterSettings* settings) {
    return settings && settings->size() > kLandscapeByte && (*settings)[kLandscapeByte] == 1;
}

PrinterSettings PdfSettings(std::string_view device, bool landscape) {
    PrinterSettings record(kSettingsSize, 0);
    const std::size_t n = std::min(device.size(), kSettingsDeviceNameBytes - 1);
    std::copy_n(device.begin(), n, record.begin());
    record[kLandscapeByte] = landscape ? 1 : 0;
    return record;
}

// A page in printer dots, rounded to whole dots (A4 at 300 dots per inch: 2480 x 3508).
Size PageInDots(const QPageSize& paper, bool landscape, int dpi) {
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const int width = static_cast<int>(std::lround(mm.width() / 25.4 * dpi));
    const int height = static_cast<int>(std::lround(mm.height() / 25.4 * dpi));
    return landscape ? Size{height, width} : Size{width, height};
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
        page_ = Surface(size_.width, size_.height);
        started_ = true;
        return true;
    }

    bool NextBand(Rect& band) override {
        band = {};
        if (!started_ || stopped_ || finished_)
            return false;
        HandOverBand();
        ++band_number_;
        if (Testing().band_hook)
            Testing().band_hook(band_number_);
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
        if (complete)
            HandOverBand();
        else
            Cancel();
        if (painter_.isActive())
            painter_.end();
        Testing().last_page = page_;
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
};

// The pdf driver: the document goes to memory and is written whole to the port's file.
class PdfJob final : public BandedJob {
public:
    PdfJob(std::string port, bool landscape)
        : BandedJob(PageInDots(QPageSize(QPageSize::A4), landscape, kDotsPerInch), kDotsPerInch),
          port_(std::move(port)),
          landscape_(landscape) {}
    ~PdfJob() override { EndPainting(); }

protected:
    QPaintDevice* OpenDevice(const QString& name) override {
        buffer_.setBuffer(&bytes_);
        if (!buffer_.open(QIODevice::WriteOnly))
            return nullptr;
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setTitle(name);
        writer_->setCreator(QStringLiteral("Terravex"));
        writer_->setResolution(kDotsPerInch);
        writer_->setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0)));
        return writer_.get();
    }

    bool Finish(bool complete) override {
        buffer_.close();
        if (!complete)
            return true;  // an aborted page is dropped; the old file stays
        const auto* data = reinterpret_cast<const std::byte*>(bytes_.constData());
        return ReplaceFileContents(port_,
                                   std::span<const std::byte>(data, std::size_t(bytes_.size())));
    }

private:
    std::string port_;
    bool landscape_;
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
    bool Finish(bool) override { return printer_->printerState() != QPrinter::Error; }

private:
    std::unique_ptr<QPrinter> printer_;
};

// The system printer of that device name, or nullptr when Qt knows none.
std::unique_ptr<QPrinter> SystemPrinter(std::string_view device, bool landscape) {
    const QString name = QString::fromUtf8(device.data(), static_cast<qsizetype>(device.size()));
    const QPrinterInfo info = SameName(device, kDefaultDevice) ? QPrinterInfo::defaultPrinter()
                                                               : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::ScreenResolution);
    printer->setResolution(kDotsPerInch);
    printer->setFullPage(true);
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
}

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

std::string SettingsDeviceName(const PrinterSettings& settings) {
    const std::size_t n = std::min(settings.size(), kSettingsDeviceNameBytes);
    std::string name(settings.begin(), settings.begin() + static_cast<std::ptrdiff_t>(n));
    return name.substr(0, name.find('\0'));
}

bool PrinterDriverAvailable(std::string_view driver) {
    return SameName(driver, kPdfDriver) || SameName(driver, kSystemDriver);
}

bool PrinterAvailable(const PrinterDescription& printer) {
    if (SameName(printer.driver, kPdfDriver))
        return true;
    return SameName(printer.driver, kSystemDriver) && SystemPrinter(printer.device, false);
}

std::size_t PrinterSettingsSize(std::string_view driver) {
    return PrinterDriverAvailable(driver) ? kSettingsSize : 0;
}

int PrinterSetupDialog(HWND, const PrinterDescription& printer, const PrinterSettings* input,
                       PrinterSettings& output) {
    if (!PrinterAvailable(printer))
        return 0;
    bool landscape = Landscape(input);
    bool confirmed = false;
    if (Testing().setup_answer) {
        confirmed = Testing().setup_answer(landscape) == kPrinterSetupOk;
    } else {
        std::unique_ptr<QPrinter> qprinter = SystemPrinter(printer.device, landscape);
        if (!qprinter) {
            qprinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            qprinter->setOutputFormat(QPrinter::PdfFormat);
            qprinter->setPageOrientation(landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
        }
        QPageSetupDialog dialog(qprinter.get());
        confirmed = dialog.exec() == QDialog::Accepted;
        landscape = qprinter->pageLayout().orientation() == QPageLayout::Landscape;
    }
    if (!confirmed)
        return kPrinterSetupCancel;
    output = PdfSettings(printer.device, landscape);
    return kPrinterSetupOk;
}

std::unique_ptr<PrinterJob> PrinterJob::Create(const PrinterDescription& printer,
                                               const PrinterSettings* settings) {
    const bool landscape = Landscape(settings);
    if (SameName(printer.driver, kPdfDriver))
        return std::make_unique<PdfJob>(printer.port, landscape);
    if (!SameName(printer.driver, kSystemDriver))
        return nullptr;
    std::unique_ptr<QPrinter> qprinter = SystemPrinter(printer.device, landscape);
    if (!qprinter)
        return nullptr;
    const int dpi = std::max(1, qprinter->resolution());
    const Size page = PageInDots(qprinter->pageLayout().pageSize(), landscape, dpi);
    return std::make_unique<SystemJob>(std::move(qprinter), page, dpi);
}

namespace testing {

void SetPrinterSetupAnswer(PrinterSetupAnswer answer) {
    Testing().setup_answer = std::move(answer);
}

void SetPrinterBandHook(std::function<void(int band)> hook) {
    Testing().band_hook = std::move(hook);
}

const std::optional<Surface>& LastPrinterPage() {
    return Testing().last_page;
}

void ResetPrinterTesting() {
    Testing() = TestingState{};
}

}  // namespace testing

}  // namespace platform
