#include <sk/source/etc/IniFile.h>

#include <sk/source/etc/IniFileSyntax.h>

#include <platform/win32/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kub::skpr::etc {

IniFile::IniFile(const QString &path) : path_(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (ini::Line &line : ini::lines(file.readAll()))
        entries_.insert(line.key, Entry{std::move(line.keyText), std::move(line.valueText), QVariant(), false});
}

QVariant IniFile::value(const QString &key, const QVariant &defaultValue) const
{
    const auto it = entries_.constFind(ini::normalisedKey(key));
    if (it == entries_.cend())
        return defaultValue;
    if (it->set)
        return it->value;
    const std::optional<QVariant> stored = ini::decodedValue(it->valueText);
    if (!stored)
        return defaultValue;
    if (defaultValue.isValid() && !QMetaType::canConvert(stored->metaType(), defaultValue.metaType()))
        return defaultValue;
    return *stored;
}

void IniFile::setValue(const QString &key, const QVariant &value)
{
    Entry &entry = entries_[ini::normalisedKey(key)];
    entry.value = value;
    entry.set = true;
}

QStringList IniFile::childKeys(const QString &group) const
{
    const QString prefix = ini::normalisedKey(group) + QLatin1Char('/');
    QStringList keys;
    for (auto it = entries_.lowerBound(prefix); it != entries_.cend() && it.key().startsWith(prefix); ++it) {
        const QString key = it.key().mid(prefix.size());
        if (!key.contains(QLatin1Char('/')))
            keys << key;
    }
    return keys;
}

bool IniFile::save() const
{
    // The whole-file writer makes no folder; the first save of a new user has none.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return writeWholeFile(path_, text());
}

QByteArray IniFile::text() const
{
    // The keys without a group under [General], then a section for each group; in a section a
    // key keeps any further groups as "\". A key and a value read from the file keep their
    // spelling where it reads back as the same key in the section it goes to and as the same
    // value; else they are written anew, and a value this program cannot read is left out, so
    // that it reads as missing again.
    QByteArray general;
    QMap<QString, QByteArray> sections;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QStringView key = QStringView(it.key()).mid(slash + 1);
        QByteArray keyText = it->keyText;
        if (ini::unescapedKey(keyText) != key || !ini::readsBackAsWritten(keyText, {})) {
            keyText.clear();
            ini::appendKey(keyText, key);
        }
        QByteArray valueText;
        if (it->set)
            ini::appendValue(valueText, it->value);
        else if (ini::readsBackAsWritten({}, it->valueText))
            valueText = it->valueText;
        else if (const std::optional<QVariant> stored = ini::decodedValue(it->valueText))
            ini::appendValue(valueText, *stored);
        else
            continue;
        QByteArray &lines = slash < 0 ? general : sections[it.key().left(slash)];
        lines += keyText + '=' + valueText + '\n';
    }
    QByteArray text;
    const auto appendSection = [&text](const QByteArray &name, const QByteArray &lines) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + name + "]\n" + lines;
    };
    if (!general.isEmpty())
        appendSection("General", general);
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        QByteArray name;
        ini::appendKey(name, it.key());
        // A section named General holds the keys without a group; "%" keeps a group of that name.
        if (name.compare("General", Qt::CaseInsensitive) == 0)
            name.prepend('%');
        appendSection(name, it.value());
    }
    return text;
}

} // namespace kub::skpr::etc
