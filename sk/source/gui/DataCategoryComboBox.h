#pragma once

#include <sk/source/data/DataCategory.h>

#include <QComboBox>
#include <QStringList>

namespace kub::skpr::data {
class KeyboardInfo;
}

namespace kub::skpr::gui {

// The drop-down list of data categories from which a librarian page picks what its lists show.
// Each entry holds its category under Qt::UserRole.
class DataCategoryComboBox : public QComboBox
{
    Q_OBJECT
    // Tags of categories left out of the list.
    Q_PROPERTY(QStringList categoryMask MEMBER categoryMask)

public:
    explicit DataCategoryComboBox(QWidget *parent = nullptr);

    // The category last announced; null before the first announcement.
    const data::DataCategory *currentCategory = nullptr;
    QStringList categoryMask;

public slots:
    // Refills the list and announces the category kept at the current position, or the first.
    void reload(kub::skpr::data::DataCategoryList list);
    // Refills the list from the current model description.
    virtual void reload();
    void emitCurrentCategoryChangedSignal(int index);
    void emitCurrentCategoryChangedSignal();

signals:
    void currentCategoryChanged(kub::skpr::data::const_DataCategory *category);

protected:
    // The categories of the model's area records, in record order.
    static data::DataCategoryList categoriesOf(const data::KeyboardInfo &info);

private:
    bool reloading = false;
};

} // namespace kub::skpr::gui
