/*
 * Prepares text for record fields and writes a list of records as one file. FieldFit and NameFit
 * clean and shorten strings; WriteRecordFile does not apply them itself but passes on names and
 * texts as it gets them. The file is built in a ReplacementFile and committed only once every
 * record has been appended.
 */
#include "tools/recordout.h"

#include <algorithm>

#include "mapdata/text.h"
#include "platform/base/file.h"

namespace tvx {

std::string FieldFit(std::string_view text, std::size_t capacity) {
    std::string s(text);
    for (char& c : s) {
        if (c == '|')
            c = '/';
        // The cast keeps UTF-8 bytes of 0x80 and up from counting as negative and being blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    // The cut may end on a space, as "Main " from "Main Street", so the end is trimmed again.
    std::string cut(mapdata::CutUtf8(s, capacity));
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut;
}

std::string NameFit(std::string_view text, std::size_t capacity) {
    // Leading marks go before the cut to capacity, so they use up none of it: "! !Depot" is cut as
    // "Depot".
    const std::string whole = FieldFit(text, 1000);
    const auto first = whole.find_first_not_of("! ");
    return first == std::string::npos ? ""
                                      : FieldFit(std::string_view(whole).substr(first), capacity);
}

bool WriteRecordFile(std::string_view path, mapdata::RecordType type,
                     std::span<const OutRecord> records, std::string& error) {
    platform::ReplacementFile file{path};
    if (!file.IsOpen()) {
        error = "cannot create " + std::string(path);
        return false;
    }
    mapdata::RecordWriter writer(file.file(), type);
    RecordBuffer buffer;
    for (const OutRecord& r : records) {
        buffer.name = r.name;
        buffer.texts = r.texts;
        buffer.map_code = r.link;
        // Points past kMaxRecordPoints are left out of the record.
        const std::size_t count = std::min<std::size_t>(r.points.size(), kMaxRecordPoints);
        if (writer.Append(buffer, std::span(r.points.data(), count)).error !=
            mapdata::RecordError::None) {
            error = "cannot write " + std::string(path);
            return false;
        }
    }
    if (!file.Commit()) {
        error = "cannot replace " + std::string(path);
        return false;
    }
    return true;
}

}  // namespace tvx
