// The question whether to put the LCD picture on the schematic when a run
// starts and the program has a display block.
#include "editor/hmilcdaskdlg.h"

#include "model/helpbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Blocks until the dialog is closed. Closing the window or pressing Escape rejects it and so
// counts as No.
int kal::editor::AskInsertSpecLCDImg(QWidget* parent, bool& dontShow)
{
    // The dialog lives on the stack and deletes its child widgets when the function returns; none
    // of them may be used after that.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("IDD_1284"));
    dialog.setWindowTitle(QStringLiteral("Вставка специального изображениея LCD"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Функция отображения представлена в FBD."), &dialog));
    auto* question = new QLabel(QStringLiteral("Хотите ли Вы вставить специальный объект в Выполнить ли мониторинг в окне "
                                               "схематического представления для того, чтобы увидеть содержание LCD "
                                               "контроллера?"),
                                &dialog);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* box = new QCheckBox(QStringLiteral("Это диалоговое окно в дальнейшем не отображать "), &dialog);
    box->setObjectName(QStringLiteral("IDC_8197"));
    layout->addWidget(box);
    // Created without a parent; adding it to the main layout below hands over its ownership.
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("Yes"), &dialog);
    yes->setObjectName(QStringLiteral("IDOK"));
    // Enter answers Yes unless another button has the focus.
    yes->setDefault(true);
    auto* no = new QPushButton(QStringLiteral("No"), &dialog);
    no->setObjectName(QStringLiteral("IDCANCEL"));
    auto* help = new QPushButton(QStringLiteral("Справка"), &dialog);
    help->setObjectName(QStringLiteral("IDC_8198"));
    // The help number is 0x20000 plus the 1284 that also stands in the dialog's object name; the
    // two have to be changed together.
    kal::model::SetHelpButton(help, 0x20000 + 1284);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, &QDialog::reject);
    const int answer = dialog.exec() == QDialog::Accepted ? 1 : 0;
    // Read while the dialog still exists, and after either answer, so a ticked box counts with No
    // as well.
    dontShow = box->isChecked();
    return answer;
}

