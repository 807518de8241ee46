#pragma once
// Which values of a source block a word input can refer to (the value kinds
// 0..51), their names in the selection lists, monitor texts and display
// formats. Shared by the word-input blocks, the display block, the control
// displays and the wizard's dialogs. What a value is called and shown as
// differs between the controller series; `series` is that of the program
// asked for (0 first, 1 second).
#include "model/compareinput.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CZNTBlockItem;

class CZNTComnInput {
public:
    CZNTComnInput() = default;

    // Names of a source type's values in list order (first '&' removed).
    QStringList mf_GetComboNames(int sourceType, int series) const;
    // Name and list index of a value kind; FALSE when the kind is not assigned.
    bool mf_PrepareComboStrs(int sourceType, int kind, int series, QString& text, int& index) const;
    // Value kind at a list index; unchanged when the type has no such index.
    void mf_LoadValue(int& kind, int sourceType, int index, int series) const;
    static int mfi_GetDefaultIVal(const CZNTBlockItem* block);
    static int mfi_GetDefaultIValOfType(int sourceType);
    QString mfC_GetMntrStr(const _compareInput& input, int series) const;
    // Name of a value kind (empty when unassigned), by the time-display mode.
    QString mfC_GetKindName(int kind, int series) const;
    QString mfC_GetDispFormatStr(int kind, int decimalScale, int series, int option = 0) const;
    static QString mfC_RemoveAmpersand(const QString& text);

    // Source block type of a value kind (0 when unassigned) and its list index.
    static int mfi_GetSourceType(int kind);
    static int mfi_GetListIndex(int kind);

    qint32 mi_TimeDispMode = 0; // 0 hours and minutes, other minutes and seconds
    qint32 mb_FourDigits = 0;   // analog values with four digits
};
