#pragma once
// What the two icon dialogs do to the program: the function table of the
// function icon dialog, and adding, re-picturing and deleting user signals
// in the user icon map and the palette-button registry. GUI-free; the
// dialogs put windows around it and the palettes follow through
// CZNTIconPaletteHost.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class CZNTDoc;
class CZNTUserDIB;
class CZNTUserIcon;

namespace kal::userfunc {

// A built-in function a user picture can stand for.
struct FuncIconRow {
    unsigned textId;      // display text in the string table
    const char* iconName; // key of the user icon map
    int width, height;    // the size a picture is fitted to
};

// The functions the function icon dialog offers: 24, or 36 on the second
// controller series.
std::vector<FuncIconRow> FuncIconRows(int controllerSeries);
// The row whose display text matches (case ignored); null when none.
const FuncIconRow* FindFuncIconRow(const QString& displayText);
// The icon name of a display text: the row's, else the text itself.
QByteArray FuncIconName(const QString& displayText);

// At most this many user icons before a new user signal is refused.
inline constexpr int kMaxUserIcons = 100;

// The program's registry entry of a user signal (kind 0 or 1), name compared without
// regard to case; 0 when none.
quint16 FindUserSignal(const CZNTDoc& program, const QByteArray& name);
// The names of the user signals of the registry.
QStringList UserSignalNames(const CZNTDoc& program);
// TRUE when a block of the document draws the icon of that name.
bool IsIconUsedBy(const CZNTDoc* doc, const QByteArray& name);

// The palette side of the signal changes; the main window implements it.
class CZNTIconPaletteHost {
public:
    virtual ~CZNTIconPaletteHost() = default;
    // A new user signal: its button at the end of its palette, shown.
    virtual void mf_AddSignalButton(int kind, quint16 id, const QByteArray& name) = 0;
    // After a deletion: both signal palettes again from the registry.
    virtual void mf_RebuildSignalPalettes() = 0;
    // A user signal's button shows its new OFF picture.
    virtual void mf_SetSignalButtonBitmap(const QByteArray& name, int kind, quint16 id) = 0;
    // The function and logic palettes show the pictures of the icon set.
    virtual void mf_UpdatePaletteBitmaps() = 0;
    // An armed palette button is released.
    virtual void mf_CancelPendingPalette() = 0;
};

// Registers a new user signal: a user icon of kind `direction` with the
// two pictures (either may be null; the icon takes them), a registry entry
// one above every id in use. Returns the new id.
quint16 AddUserSignal(CZNTDoc& program, const QByteArray& name, int direction, int type, CZNTUserDIB* off, CZNTUserDIB* on);
// Removes a user signal's pictures and registry entry; FALSE when none.
bool DeleteUserSignal(CZNTDoc& program, const QByteArray& name);
// The user icon of a name; a listed signal without one (only a damaged
// file) gets a new icon of `kind`.
CZNTUserIcon* UserIconFor(CZNTDoc& program, const QByteArray& name, int kind);
// After pictures changed: both documents repaint and the program is
// modified, so that the command's guard empties the undo stores, whose
// snapshots hold the old pictures.
void AfterIconChange(CZNTDoc* doc);

} // namespace kal::userfunc
