#pragma once

// An editor window's data folder inside a temporary folder: the category's settings point into
// it, and its Preset list names the given number of sets, each holding every element of the
// category at its default.

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsListFile.h>
#include <ted/data/PsTemplate.h>

#include <QDir>
#include <QTemporaryDir>

inline void prepareFormFolder(const QTemporaryDir &folder, int category, int entries)
{
    using kub::ted::data::EditorSettings;
    using kub::ted::data::PsDataContainer;
    auto &values = EditorSettings::instance()->values;
    const QString data = folder.filePath(QStringLiteral("Data"));
    const QString list = folder.filePath(QStringLiteral("preset.lst"));
    values[EditorSettings::categoryKey(category, EditorSettings::Directory)] = data;
    values[EditorSettings::categoryKey(category, EditorSettings::PresetList)] = list;
    values[EditorSettings::categoryKey(category, EditorSettings::PresetNumber)] = entries;
    QDir().mkpath(data);
    PsDataContainer set(category);
    set.endBusy();
    set.sendLevel = -1;
    for (const QString &key : kub::ted::data::PsGetTemplateKeys(category))
        set.setValueStringByKey(key, set.defaultValueString(key));
    QStringList names;
    for (int i = 0; i < entries; ++i) {
        names << QStringLiteral("Set %1").arg(i, 3, 10, QLatin1Char('0'));
        set.save(QDir(data).filePath(PsDataContainer::fileName(category, names.last())));
    }
    kub::ted::data::PsListFile(names).write(list);
}
