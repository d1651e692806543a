#pragma once

// A drawn piano keyboard with keys of fixed pixel sizes, in one of two layouts: type 1 has the 88
// keys of a piano from A0 (52 white keys), type 2 all 128 MIDI notes from C-1 (75 white keys). It
// can highlight one selected key and turns a mouse press on a key into the key's index. It binds
// no parameter; it is an editor unit so that a page adopts it like any other. Subclasses answer
// their category, set the geometry in their constructor (before setupEditor derives the white-key
// count from the type) and may paint over the base's picture. GUI thread only.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class KeyboadWidget;
}

namespace kub::ted::gui {

class KeyboadWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit KeyboadWidget(EditorWidgetBase *parent, int whiteKeyWidth = 16, int whiteKeyHeight = 60,
                           int blackKeyWidth = 10, int blackKeyHeight = 40, int keyboardType = 0);
    ~KeyboadWidget() override;

    // The left x of the key's rectangle; (x, 0, white width, white height) for a white key,
    // (x, 0, black width, black height) for a black one. A key outside the layout gives -1.
    int keyRect(int key, bool *isBlack) const;
    // The key at a horizontal position, whatever the height (for drags along the keyboard):
    // every range is open on the left and closed on the right; the ends take what lies beyond.
    int keyAt(int x) const;
    // The key a press at (x, y) hits, black keys first; -1 outside the keyboard.
    int keyAtPoint(int x, int y) const;

    int selectedKey() const { return selectedKey_; }

    // The keyboard's drawn size: its white keys side by side (empty before setupEditor).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Switches the highlight on and sets the white-key count from the type.
    void setupEditor() override;

    // A key was pressed; by default it becomes the selected key.
    virtual void keyClicked(int key);
    // Stores the selected key; does not repaint.
    virtual void setSelectedKey(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    Ui::KeyboadWidget *ui;
    EditorWidgetBase *editor;
    // A key the user can see: pages start on the first key, so nothing unchosen lights up later.
    int selectedKey_ = 0;
    int whiteKeyWidth;
    int whiteKeyHeight;
    int blackKeyWidth;
    int blackKeyHeight;
    int selectionDisplay = 0;
    // Set by setupEditor; nothing is drawn before.
    int whiteKeyCount = 0;
    int keyboardType;

private:
    // The key on the boundary after white key j, or -1 when none lies there.
    int blackKeyAfter(int whiteIndex) const;
    int whiteKey(int whiteIndex) const;
    int lastKey() const;
};

} // namespace kub::ted::gui
