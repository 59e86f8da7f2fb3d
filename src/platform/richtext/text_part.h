#pragma once
// Drawing one part of a laid-out text that runs over pages: a result cut
// between pages is drawn part by part, each line of text on exactly one page.

class QColor;
class QPainter;
class QTextDocument;

namespace platform {

// Draws the part of the document between top and bottom (in the layout's
// own units, from its top) with the painter's current transform, under the
// painter's clip: the whole look (table frames and shading, list markers,
// pictures that reach into the part), and of the text only the lines whose
// baseline lies in the part, so that a printed or exported line is never
// also hidden under the clip of the page before or after. Only the blocks
// that reach into the part are laid out and drawn. `text` is the colour of
// text that has none of its own.
void drawTextPart(const QTextDocument &doc, QPainter &painter, double top, double bottom, const QColor &text);

} // namespace platform
