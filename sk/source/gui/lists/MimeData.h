#pragma once

// What every drag inside the librarian carries: the standard contents (file URLs) for the system's
// file manager, and typed fields that only the librarian's own views read. The views that start a
// drag fill the fields directly; drop targets recognise an in-process drag by casting the event's
// mime data to MimeData. The QDrag that carries it owns it.

#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/data/DataCategory.h>

#include <sk/source/file/CardAudioControlFile.h>

#include <QList>
#include <QMap>
#include <QMimeData>
#include <QStringList>

class QWidget;

namespace kub::skpr::file {
class PackageFile;
}

namespace kub::skpr::data {

class MimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit MimeData(QWidget *source);

    QStringList filePaths;                      // absolute paths of dragged PC files
    QList<int> areas;                           // dragged instrument or package area numbers
    QMap<int, comm::AreaCheck> areaChecks;      // per instrument area, the state its row showed
    QWidget *source;                            // the view the drag started from
    QList<file::CardAudioControlFile::Entry> cardAudioEntries; // dragged recordings of the card
    const DataCategory *category = nullptr;     // category of the dragged items
    file::PackageFile *package = nullptr;       // the package whose contents are dragged
    bool deletable = true;                      // the trash accepts the drag
};

} // namespace kub::skpr::data
