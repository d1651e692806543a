#pragma once

// One page of a tab of the parameter edit page: the editor of one data category (and the editors
// that work inside or beside it), the category, how the instrument's current area of that kind is
// switched, the category's preset names and the line edit that shows the data's name. The tab and
// the page builders read and write the members directly.

#include <sk/source/ps/PsCatalog.h>

#include <QList>
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace kub::skpr::data {
class AreaSwitchInfo;
}
namespace kub::ted::gui {
class EditorWidgetBase;
}

namespace kub::ped::gui {

class ParameterEditorPage : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorPage(QWidget *parent = nullptr);

    // Takes the category's preset names from the current model description, then the category
    // and the switch object (a Qt child of the page, made by the builder).
    void setCategory(skpr::sysex::PS::Category category, skpr::data::AreaSwitchInfo *areaSwitch);

    // The main editor first; the list owns nothing.
    QList<ted::gui::EditorWidgetBase *> editors;
    QStringList presetNames;
    skpr::sysex::PS::Category category = skpr::sysex::PS::NoCategory;
    skpr::data::AreaSwitchInfo *areaSwitch = nullptr;
    // Null when the page has none.
    QLineEdit *dataNameEdit = nullptr;
};

} // namespace kub::ped::gui
