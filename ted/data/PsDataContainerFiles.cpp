// The container's parameter-set text files: one "key<tab>text" line per value, in key order.

#include <ted/data/PsDataContainer.h>
#include <ted/data/TextLines.h>

#include <QDebug>

namespace kub::ted::data {

void PsDataContainer::load(const QString &path, const QString &name, PS::MemType memType, int number)
{
    // The file is read before any member is touched, so the throw below leaves the old set whole.
    std::optional<QMap<QString, QString>> values = readKeyValueLines(path);
    if (!values)
        throw 1;
    setLoading(true);
    this->memType = memType;
    this->number = number;
    {
        // The data comes in under its own name.
        const ReplaceScope replacing(this);
        // The scope must already be open here: it keeps the texts and name from before the change
        // for the write observer.
        data_ = std::move(*values);
        this->name = name;
    }
    // Listeners run after the replacement has ended but while isLoading() is still true.
    emit loaded();
    setLoading(false);
}

void PsDataContainer::save(const QString &path) const
{
    QStringList lines;
    lines.reserve(data_.size());
    for (auto it = data_.cbegin(); it != data_.cend(); ++it)
        lines << it.key() + u'\t' + it.value();
    if (!writeTextLines(path, lines))
        throw 2;
}

void PsDataContainer::loadInitialData(const QString &path)
{
    // Loading into a separate container leaves this one's data and name alone; after a failed load
    // it is still empty, and so is initialData.
    PsDataContainer file(category_);
    try {
        file.load(path, QString(), PS::Work, 0);
    } catch (int) {
        qDebug().noquote() << "file load error : " + (u'"' + path + u'"');
    }
    initialData = file.data_;
}

QString PsDataContainer::fileName(int category, const QString &baseName)
{
    return baseName + u'.' + skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name.toLower();
}

} // namespace kub::ted::data
