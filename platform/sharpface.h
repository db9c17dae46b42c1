#pragma once
// Inside the window layer only: the face a text is drawn in again at a dense screen's
// resolution. A text of an outline face keeps its face. A text of the pixel face ("Small
// Fonts", 4 x 8 pixels a character) would only show its pixels doubled at factor 2 and smeared
// at 1.5: it is drawn in the outline face of the dialogs instead, at the pixel face's height,
// narrowed where it would run wider, so that it keeps the pixel face's layout in the
// program's pixels.

#include <QFont>
#include <QString>

#include "platform/font.h"

namespace platform {

struct SharpFace {
    QFont font;
    qreal narrowing = 1.0;  // the horizontal scale to draw it with: 1, or less to fit
};

SharpFace SharpFaceFor(const Font& font, const QString& text);

}  // namespace platform
