#pragma once

// The external table editor's process-wide choices that other windows read: so far the number
// text its C source is output under.

#include <QString>

namespace kub::ted::gui {

class ExtTblEditorWidget
{
public:
    // "---" until the output number selector chose another text.
    static QString outputCSourceNum();
    static void setOutputCSourceNum(const QString &text);
};

} // namespace kub::ted::gui
