#include "platform/sharpface.h"

#include <QFontMetricsF>
#include <algorithm>

#include "platform/font_qt.h"

namespace platform {

SharpFace SharpFaceFor(const Font& font, const QString& text) {
    const QFont drawn = ToQFont(font);
    if (MappedFamily(font.face) != MappedFamily("Small Fonts"))
        return {drawn, 1.0};
    const QFontMetricsF pixel_face(drawn);
    // The outline face whose letters stand as tall as the pixel face's: its cell is a little
    // taller than its pixel size, as the pixel face's capitals are shorter than its cell.
    QFont outline(QStringLiteral("DejaVu Sans"));
    outline.setStyleStrategy(QFont::PreferMatch);
    outline.setWeight(drawn.weight());
    outline.setPixelSize(std::max(1, int(pixel_face.height() * 7 / 8)));
    const qreal wide = QFontMetricsF(outline).horizontalAdvance(text);
    const qreal room = pixel_face.horizontalAdvance(text);
    return {outline, wide > room && wide > 0 ? room / wide : 1.0};
}

}  // namespace platform
