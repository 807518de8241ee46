#pragma once
// The zoom box of the standard bar. Its zooms show in bold; the bold face is
// loaded the first time the box has a zoom to show or to offer. Until then
// the box is empty and disabled, and looks the same in either face.
#include <QComboBox>

class CZNTZoomBox : public QComboBox {
public:
    // The seven zooms, 200 % .. 10 %, none chosen, disabled.
    explicit CZNTZoomBox(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void mf_UseBoldFace();

    bool mb_Bold = false;
};
