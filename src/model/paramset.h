#pragma once
// Base of every block parameter dialog and of the signal dialog: carries the
// block's comment and its three display options into the dialog and back.
//
// The pattern every block dialog follows: controls are built in code and get
// their control id as object name ("IDC_8025", "IDOK"); the dialog checks its
// entries on OK in a fixed order, stops at the first failure, says why
// through the message service and puts the focus on that control.
#include <QByteArray>
#include <QDialog>
#include <functional>
#include <vector>

class CZNTBlockItem;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QVBoxLayout;

class CZNTParamSet : public QDialog {
    Q_OBJECT
public:
    // What a user may type into the comment box; a few dialogs take any
    // length (the line edit's own ceiling).
    static constexpr int kCommentLimit = 256;
    static constexpr int kNoCommentLimit = 32767;
    enum ControlId { IDC_COMMENT = 8025, IDC_SHOW_COMMENT = 8026, IDC_SHOW_SIGNUM = 8028, IDC_SHOW_MONITOR = 8030 };

    CZNTParamSet(CZNTBlockItem* block, int dialogId, QWidget* parent = nullptr);
    // For dialogs on an item that is not a block (the wizard's items): the
    // values come from the caller and the dialog has no block.
    CZNTParamSet(const QByteArray& comment, int showComment, int showSigNum, int showMonitor, int dialogId,
                 QWidget* parent = nullptr);
    ~CZNTParamSet() override;

    virtual unsigned IsA() const { return 800; }

    QByteArray mfC_GetComment() const { return mC_Comment; }
    int mfb_GetCmntDspFlag() const { return mb_ShowComment; }
    int mfb_GetSigNumDspFlag() const { return mb_ShowSigNum; }
    int mfb_GetMntrInfoDspFlag() const { return mb_ShowMonitor; }
    CZNTBlockItem* mfpC_GetBlock() const { return mp_Block; }
    // The block's program is edited (neither simulated nor monitored); so
    // is the item of a dialog without a block.
    bool mfb_IsEditMode() const;
    int mfi_GetDialogId() const { return mi_DialogId; }
    // Help context of the dialog.
    int mfi_GetHelpId() const { return 0x20000 + mi_DialogId; }

    // The block that really delivers the value reaching an input.
    static CZNTBlockItem* mf_ItrateThroughUserFunc(CZNTBlockItem* block, CZNTBlockItem* item, int pin);

    // A check of the entries: a message id (0 when the entry is fine).
    using Check = std::function<unsigned()>;
    void mf_AddCheck(QWidget* control, Check check, QString argument = QString());

    // A check box or an edit box named after its control id.
    static QString mfC_ControlName(int id) { return QStringLiteral("IDC_%1").arg(id); }

public Q_SLOTS:
    void accept() override;

protected:
    // The body where derived dialogs add their controls, above the comment.
    QVBoxLayout* mfp_GetBodyLayout() const { return mp_Body; }
    // Takes the controls' values into the members; derived dialogs extend it.
    virtual void mf_TakeValues();
    // Runs the checks in order; FALSE after the first failure.
    virtual bool mfb_CheckEntries();
    // Hides the display options a dialog leaves out.
    void mf_HideOption(int controlId);
    // For the dialogs whose comment has no length limit.
    void mf_UnlimitComment();

    QLineEdit* mp_CommentEdit = nullptr;
    QCheckBox* mp_ShowComment = nullptr;
    QCheckBox* mp_ShowSigNum = nullptr;
    QCheckBox* mp_ShowMonitor = nullptr;
    QDialogButtonBox* mp_Buttons = nullptr;

private:
    void mf_Build();

    struct Entry {
        QWidget* control;
        Check check;
        QString argument;
    };

    CZNTBlockItem* mp_Block = nullptr;
    int mi_DialogId = 0;
    QByteArray mC_Comment;
    int mb_ShowComment = 1;
    int mb_ShowSigNum = 1;
    int mb_ShowMonitor = 1;
    QVBoxLayout* mp_Body = nullptr;
    std::vector<Entry> m_Checks;
};
