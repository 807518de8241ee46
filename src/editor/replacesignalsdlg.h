#pragma once
// The replace-signals dialog: a function block or user function (B12,
// F3) and the free number it is to get. It checks both against the
// program before it closes.
#include <QDialog>
#include <QString>

class CZNTDoc;
class QLineEdit;

class CZNTReplaceSignalsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTReplaceSignalsDlg(CZNTDoc* doc, QWidget* parent = nullptr);
    QString mfC_GetSource() const { return mC_Source; }
    QString mfC_GetDestination() const { return mC_Destination; }
    void accept() override;
    // The first failing check's message id and whether it concerns the
    // source; 0 when both entries are fine.
    static unsigned mfui_CheckSignals(const CZNTDoc* doc, const QString& source, const QString& destination,
                                      bool& atSource);

private:
    bool mfb_CheckSignals();

    CZNTDoc* mp_Doc = nullptr;
    QLineEdit* mp_Source = nullptr;
    QLineEdit* mp_Destination = nullptr;
    QString mC_Source;
    QString mC_Destination;
};
