#pragma once
// The questions the views ask the user: the Tools menu's icon dialogs, the
// grid spacing, the alignment, a colour, the file of an embedded object and
// the image files. A view reaches them through its document's services;
// tests put scripted answers in place of the dialogs.
#include <QString>

class CZNTView;
class QWidget;

class CZNTViewDialogs {
public:
    virtual ~CZNTViewDialogs() = default;
    // The signal icon and the function icon dialogs (technical or shaped,
    // by the command) over the view's program.
    virtual void mf_IconDialog(CZNTView* view, int command) = 0;
    // The grid spacing; FALSE when cancelled.
    virtual bool mfb_AskGridSpacing(int& horz, int& vert) = 0;
    // The edge to align to (0 left, 1 right, 2 top, 3 bottom); FALSE when
    // cancelled.
    virtual bool mfb_AskAlignment(QWidget* parent, int& choice) = 0;
    // A colour stored as 0x00BBGGRR; FALSE when cancelled.
    virtual bool mfb_AskColor(QWidget* parent, unsigned& color) = 0;
    // The file of a new embedded object and whether it is linked.
    virtual bool mfb_AskObjectFile(QWidget* parent, QString& path, bool& link) = 0;
    // The image file (".img") to save to or to insert from, starting in
    // `folder`; empty when cancelled.
    virtual QString mfs_AskImageSavePath(QWidget* parent, const QString& folder) = 0;
    virtual QString mfs_AskImageOpenPath(QWidget* parent, const QString& folder) = 0;
};

// The dialogs the editor shows itself; the application adds the grid and
// icon dialogs, which belong to the main window.
class CZNTEditorViewDialogs : public CZNTViewDialogs {
public:
    bool mfb_AskAlignment(QWidget* parent, int& choice) override;
    bool mfb_AskColor(QWidget* parent, unsigned& color) override;
    bool mfb_AskObjectFile(QWidget* parent, QString& path, bool& link) override;
    QString mfs_AskImageSavePath(QWidget* parent, const QString& folder) override;
    QString mfs_AskImageOpenPath(QWidget* parent, const QString& folder) override;
};
