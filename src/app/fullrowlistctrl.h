#pragma once
// A report list that highlights whole rows up to the right edge of the
// control and can switch that mode off. A selected row is drawn highlighted
// only while the control has the focus, unless it always shows the
// selection.
#include <QTreeWidget>

class CZNTFullRowListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CZNTFullRowListCtrl(QWidget* parent = nullptr);

    // Returns whether the mode changed; the control is repainted then.
    bool mfb_SetFullRowSel(bool on);
    bool mfb_GetFullRowSel() const { return mb_FullRowSel; }

    void mf_SetShowSelAlways(bool on) { mb_ShowSelAlways = on; viewport()->update(); }
    bool mfb_ShowSelAlways() const { return mb_ShowSelAlways; }

    // Alignment of a column's texts (column 0 is always left-aligned).
    void mf_SetColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment mfe_ColumnAlignment(int column) const;

    void SetTextColor(const QColor& c);
    void SetTextBkColor(const QColor& c);
    void SetBkColor(const QColor& c);
    QColor mfC_TextColor() const { return mC_TextColor; }
    QColor mfC_TextBkColor() const { return mC_TextBkColor; }
    QColor mfC_BkColor() const { return mC_BkColor; }

    // Whether a row is drawn highlighted now.
    bool mfb_IsRowHighlighted(const QTreeWidgetItem* item) const;

protected:
    // Carries a full row on to the right edge where the columns end short of it.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool mb_FullRowSel = true;
    bool mb_ShowSelAlways = false;
    QColor mC_TextColor;
    QColor mC_TextBkColor;
    QColor mC_BkColor;
};
