#pragma once

// The third base of the parts that are dragged (the slider and the dial with input box): a whole
// drag becomes one undo step. While the part, or any part that changes together with it, is held
// down, its reports are unsettled, so the undo history takes none of them. At the press the
// stored values are captured; at the release, when any of them changed, the part reports once
// more, settled, and hands the text captured at the press to the page as the old value. A press
// the page refuses (see EditorWidgetBase::passChangeGate) refuses the whole drag: its moves are
// refused unasked, and its release reports nothing.

#include <QList>
#include <QString>

#include <functional>

namespace kub::ted::gui {

class EditorPartsMixin;

class EditorPartsSliderMixin
{
public:
    // part: the same object's part interface.
    explicit EditorPartsSliderMixin(EditorPartsMixin *part);
    virtual ~EditorPartsSliderMixin();

    EditorPartsSliderMixin(const EditorPartsSliderMixin &) = delete;
    EditorPartsSliderMixin &operator=(const EditorPartsSliderMixin &) = delete;

    // The text stored in the owner page's container for the part's key (or the key's default).
    void captureValueAtPress();
    // The same for every affected part that has a slider mixin.
    void captureAffectedAtPress();
    // Whether a stored value of an affected slider part differs from its captured text; true
    // for a part that no page owns.
    bool valueChangedSincePress() const;
    // False while the part or a part changing with it is a slider held down.
    bool isValueSettled() const;
    // The part's answer to currentPsDataValue: once settled, the text captured at the press,
    // which is then cleared; otherwise the container's current text.
    QString currentPsDataValue();

    QString capturedValue() const { return capturedValue_; }
    // From a refused press to the release.
    bool isDragRefused() const { return dragRefused_; }

protected:
    // The press and the release of a drag. The press is one change with the read the page may
    // make before it: moves that waited behind the read come after the capture, part of the drag.
    // At the release, report runs once when anything changed; then every capture is dropped, so a
    // later change never records this press's text.
    void onDragPressed();
    void onDragReleased(const std::function<void()> &report);

private:
    QList<EditorPartsSliderMixin *> affectedSliders() const;

    EditorPartsMixin *part_;
    QString capturedValue_;
    bool dragRefused_ = false;
    QList<EditorPartsMixin *> dragGroup_;
};

} // namespace kub::ted::gui
