// The one conversion between a TRichDocument and the QTextDocument the preview edits.
#pragma once

#include <QTextDocument>

#include "output/RichDocument.h"

namespace ravo {

// Replaces `target`'s text with `document` in one edit block (one layout), after which undo
// starts afresh: a block per paragraph with its tab stops at `dpi` pixels an inch, bold and
// underlined runs as char formats. The default font stays the target's.
void LoadRichDocument(const TRichDocument& document, QTextDocument& target, qreal dpi);

// The text of `source` as a TRichDocument, as edited: a paragraph per block with its tab stops
// in points, each fragment bold (when its weight is bold), else underlined, else normal; text the
// code page cannot hold becomes "?", a line separator a paragraph break. LoadRichDocument and
// then this give back the same document.
TRichDocument ReadRichDocument(const QTextDocument& source, qreal dpi);

}  // namespace ravo
