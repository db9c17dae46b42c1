#pragma once
// Printers. The drivers are built into the layer and found by the driver name of the WIN.INI
// device entry ("device,driver,port"); nothing is loaded from disk. A driver offers its set-up
// dialog and a printer job: a page surface drawn once per band, each band handed to Qt's
// printing system as it is finished.
//
// The built-in driver "pdf" writes the page to a PDF file named by the port part (resolved
// against the working directory): "Terravex PDF,pdf,map.pdf". The new file is made beside the
// old one when the document starts (so a file that cannot be written fails the start), written
// whole when the document ends and renamed over any old one; an aborted job leaves the old
// file as it was.
// The built-in driver "qt" prints on the printer of Qt's printing system named by the device
// part, "default" meaning the system's default printer: "default,qt,LPT1:" (the port is not
// used).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "platform/forward.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace platform {

// The three parts of a device entry, each non-empty.
struct PrinterDescription {
    std::string device;
    std::string driver;
    std::string port;
};

// Bytes of the device entry kept (159 characters and the terminating zero).
inline constexpr std::size_t kPrinterDescriptionBytes = 160;

// Splits "device,driver,port" (cut to 159 bytes first): the first comma ends the device name,
// the next the driver name, the rest is the port. Nullopt when a part is empty or missing.
std::optional<PrinterDescription> SplitPrinterDescription(std::string_view value);
// The printer of WIN.INI section "windows", key "device"; nullopt when there is none.
std::optional<PrinterDescription> DefaultPrinter();

// A driver's settings record: the device name in its first 32 bytes (zero padded), then the
// driver's own fields. The built-in drivers keep the page there: a byte that is 1 for
// landscape, three zero bytes, then the paper's width and height (as held in portrait) and the
// left, top, right and bottom margins, each in hundredths of a millimetre, four bytes with the
// low byte first. A record of the first form ends after the landscape byte: A4 without margins.
using PrinterSettings = std::vector<std::uint8_t>;
inline constexpr std::size_t kSettingsDeviceNameBytes = 32;
// The device name held in a settings record.
std::string SettingsDeviceName(const PrinterSettings& settings);

// The page a built-in driver prints on.
struct PrinterPage {
    double width_mm = 210.0;  // the paper held in portrait (A4)
    double height_mm = 297.0;
    bool landscape = false;
    double left_mm = 0.0;  // margins, on the page as printed
    double top_mm = 0.0;
    double right_mm = 0.0;
    double bottom_mm = 0.0;
    bool operator==(const PrinterPage&) const = default;
};
// The built-in drivers' record for the device and page.
PrinterSettings MakePrinterSettings(std::string_view device, const PrinterPage& page);
// The page a record holds; A4 portrait without margins for no record, a record of the first
// form, or a paper or margins no printer has (under 10 mm or over 2 m a side, margins that
// leave less than half the paper).
PrinterPage SettingsPage(const PrinterSettings* settings);

// True when a driver of that name is built in (names matched without regard to case).
bool PrinterDriverAvailable(std::string_view driver);
// True when the printer can be used: its driver is built in and, for the system driver, Qt
// knows a printer of that device name.
bool PrinterAvailable(const PrinterDescription& printer);
// The size of the driver's settings record in bytes; 0 when there is no such driver.
std::size_t PrinterSettingsSize(std::string_view driver);

// Set-up dialog answers.
inline constexpr int kPrinterSetupOk = 1;
inline constexpr int kPrinterSetupCancel = 2;
// Shows the driver's settings dialog (Qt's page dialog), starting from `input` when given.
// On OK fills `output` (resized to the record size) and answers kPrinterSetupOk; on Cancel
// answers kPrinterSetupCancel and leaves `output` alone; 0 when there is no such driver.
int PrinterSetupDialog(HWND owner, const PrinterDescription& printer, const PrinterSettings* input,
                       PrinterSettings& output);

// Called before each band; false stops the job.
using PrinterAbortProc = std::function<bool()>;

// One print job on one printer: start the document, draw the page band by band, end it.
class PrinterJob {
public:
    // The job for the printer with the settings record (nullptr: the driver's defaults);
    // nullptr when the driver does not exist.
    static std::unique_ptr<PrinterJob> Create(const PrinterDescription& printer,
                                              const PrinterSettings* settings);
    virtual ~PrinterJob() = default;

    virtual int DotsPerInchY() const = 0;
    virtual Size PageSize() const = 0;  // page width and height in printer pixels

    virtual void SetAbortProc(PrinterAbortProc proc) = 0;
    // Starts the document; false on failure.
    virtual bool StartDoc(std::string_view name) = 0;
    // Hands the band drawn last to the printer, asks the abort procedure and gives the next
    // band in page pixels; an empty rectangle ends the page. False when the job failed or was
    // stopped; `band` is then empty.
    virtual bool NextBand(Rect& band) = 0;
    // A drawing context over the page, clipped to the current band.
    virtual DrawingContext BandContext() = 0;
    // Ends the document: a finished page is printed, an aborted one is dropped. False when the
    // output could not be written.
    virtual bool EndDoc() = 0;
    // After StartDoc or EndDoc failed: what went wrong, naming the file or printer and the
    // reason ("Cannot write /no/such/dir/map.pdf: No such file or directory"); empty when the
    // driver cannot tell.
    virtual std::string FailureText() const = 0;
};

}  // namespace platform
