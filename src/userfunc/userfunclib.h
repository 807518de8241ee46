#pragma once
// The library operations on registered user functions: register a function
// of the program (0), register again the one chosen in the dialog (1),
// export a library function to an exchange folder (2) and import one (3).
// One object serves one command. The dialogs and the palette are reached
// through the services of the document's program; tests script them.
#include "platform/object.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class CFBDDoc;
class CZNTRegdUserFunc;
class CZNTUserFunc;

// What the registration dialog is given and hands back.
struct ZNTUFRegRequest {
    CFBDDoc* doc = nullptr;
    QList<QByteArray> choiceList; // the program's user functions
    QByteArray blockLabel;        // "(Fnn)" and 12 blanks, or empty
    QByteArray initialText;       // the entry to choose at start, or empty
    bool pictureLoaded = false;
    // After OK:
    QByteArray name;      // the name part, trimmed
    QByteArray labelPart; // "(Fnn)", maybe with "# "
    QString offFile;      // a chosen ".bmp" path, a file name in the bitmap folder, or empty
    QString onFile;
    bool replace = false;
};

class CZNTUserFuncLibServices {
public:
    virtual ~CZNTUserFuncLibServices();
    // Dialog 2041; FALSE on Cancel.
    virtual bool mfb_RunRegDialog(ZNTUFRegRequest& request) = 0;
    // The export target (save dialog) and the import source (open dialog);
    // empty on Cancel.
    virtual QString mfC_AskExportPath(const QString& initialName, const QString& folder) = 0;
    virtual QString mfC_AskImportPath(const QString& folder) = 0;
    // Marks the user-function palette for a reload that ends on its last
    // page; with `now` also reloads it for the current series and shows it.
    virtual void mf_ReloadUserFuncPalette(bool now) = 0;
};

class CZNTUserFuncLib : public kal::platform::Object {
public:
    enum Operation { Register = 0, Reregister = 1, Export = 2, Import = 3 };

    // What the view hands over before an operation.
    CFBDDoc* mp_Doc = nullptr;
    QList<QByteArray> mC_ChoiceList;
    CZNTUserFunc* mp_Selected = nullptr; // the first selected user function (register)
    bool mb_Remembered = false;          // the view remembers the four counts below
    int mi_BitInputs = 0, mi_BitOutputs = 0, mi_WordInputs = 0, mi_WordOutputs = 0;
    std::function<void()> mfn_ClearSelection;
    std::function<void()> mfn_ClearPaletteTool; // no palette tool stays active in the views

    void mf_DoOperation(int operation);

    // Catalogue lookups of the library folder.
    static int mfi_GetCatalogueIndex(const QByteArray& name);
    static int mfi_GetRegisteredType(const QByteArray& name);
    // Marks which blocks are registered functions; TRUE when a user
    // function lies on sheet `number`.
    bool mfb_HasNestedUserFunc(int number) const;
    // Makes the block of a label ("F03") the chosen one.
    void mf_SelectBlockByLabel(const QByteArray& label);
    CZNTUserFunc* mfpC_GetChosen() const { return mp_Chosen; }

    // The time texts of the two catalogues.
    static QByteArray mfC_LibraryTime(const QDateTime& t);
    static QByteArray mfC_ExportTime(const QDateTime& t);

private:
    void mf_Register(bool reregister);
    bool mfb_Store(const ZNTUFRegRequest& answer);
    bool mfb_WriteFunctionFile(const QString& path, const QByteArray& timeText);
    bool mfb_ReadCounts(const QString& path, CZNTRegdUserFunc& record);
    void mf_FinishRegistration(const QByteArray& name);
    void mf_Export();
    void mf_Import();
    void mf_EndPaletteChoice();

    CZNTUserFunc* mp_Chosen = nullptr;
    QDateTime m_Time;
};
