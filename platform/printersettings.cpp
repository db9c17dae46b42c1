// The settings record of the built-in printer drivers: the device name and the page.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/printer.h"

namespace platform {

namespace {

// Packs a device name and a page into a flat byte record and reads them back: the zero-ended name,
// a four-byte landscape word, then six 32-bit lengths in hundredths of a millimetre, lowest byte
// first. MakePrinterSettings writes the lengths through PutField; SettingsPage reads them through
// Field and uses them only if Plausible agrees. Both sides share these offsets and the field
// order, so a change of layout must reach writer and reader alike.
constexpr std::size_t kLandscapeByte = kSettingsDeviceNameBytes;
constexpr std::size_t kFirstFormSize = kSettingsDeviceNameBytes + 4;
// Paper width, height and the four margins, in this order after the landscape word.
constexpr std::size_t kPageFields = 6;
constexpr std::size_t kRecordSize = kFirstFormSize + 4 * kPageFields;
constexpr double kHundredthsPerMm = 100.0;
constexpr double kSmallestPaperMm = 10.0;
constexpr double kLargestPaperMm = 2000.0;

// A negative length is stored as 0. 210 mm becomes 21000 (0x5208), written as the bytes 08 52 00
// 00 whatever the machine's byte order.
void PutField(PrinterSettings& record, std::size_t index, double mm) {
    const auto value =
        static_cast<std::uint32_t>(std::lround(std::max(0.0, mm) * kHundredthsPerMm));
    const std::size_t at = kFirstFormSize + 4 * index;
    for (std::size_t i = 0; i < 4; ++i)
        record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

double Field(const PrinterSettings& record, std::size_t index) {
    const std::size_t at = kFirstFormSize + 4 * index;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(record[at + i]) << (8 * i);
    return value / kHundredthsPerMm;
}

bool Plausible(const PrinterPage& page) {
    const auto paper_side = [](double mm) {
        return mm >= kSmallestPaperMm && mm <= kLargestPaperMm;
    };
    if (!paper_side(page.width_mm) || !paper_side(page.height_mm))
        return false;
    // Width and height are those of the upright sheet, so landscape swaps them: on 210 x 297 mm,
    // left and right together may then take 148.5 mm, top and bottom 105 mm.
    const double across = page.landscape ? page.height_mm : page.width_mm;
    const double down = page.landscape ? page.width_mm : page.height_mm;
    return page.left_mm + page.right_mm <= across / 2 && page.top_mm + page.bottom_mm <= down / 2;
}

}  // namespace

std::size_t PrinterSettingsSize(std::string_view driver) {
    return PrinterDriverAvailable(driver) ? kRecordSize : 0;
}

std::string SettingsDeviceName(const PrinterSettings& settings) {
    const std::size_t n = std::min(settings.size(), kSettingsDeviceNameBytes);
    std::string name(settings.begin(), settings.begin() + static_cast<std::ptrdiff_t>(n));
    return name.substr(0, name.find('\0'));
}

PrinterSettings MakePrinterSettings(std::string_view device, const PrinterPage& page) {
    PrinterSettings record(kRecordSize, 0);
    // One byte short of the field, so that a name cut to fit still ends in a zero of the cleared
    // record.
    const std::size_t n = std::min(device.size(), kSettingsDeviceNameBytes - 1);
    std::copy_n(device.begin(), n, record.begin());
    record[kLandscapeByte] = page.landscape ? 1 : 0;
    const std::array<double, kPageFields> fields{page.width_mm, page.height_mm, page.left_mm,
                                                 page.top_mm,   page.right_mm,  page.bottom_mm};
    for (std::size_t i = 0; i < kPageFields; ++i)
        PutField(record, i, fields[i]);
    return record;
}

// Null, or a record that ends before the landscape byte, gives the default page; one with missing
// or implausible lengths keeps only its orientation.
PrinterPage SettingsPage(const PrinterSettings* settings) {
    PrinterPage page;
    if (!settings || settings->size() <= kLandscapeByte)
        return page;
    page.landscape = (*settings)[kLandscapeByte] == 1;
    if (settings->size() < kRecordSize)
        return page;
    PrinterPage kept{Field(*settings, 0), Field(*settings, 1), page.landscape,
                     Field(*settings, 2), Field(*settings, 3), Field(*settings, 4),
                     Field(*settings, 5)};
    return Plausible(kept) ? kept : page;
}

}  // namespace platform
