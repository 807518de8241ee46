#pragma once
// The wizard's guidance window: a small window beside the wizard with the
// general guidance topic above and the current page's topic below. The user
// may close it at any time; the wizard then turns guidance off.
#include <QWidget>

class QLabel;

class CWizGuidanceWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMainTopic = 0x30000;
    static constexpr int kSubTopicBase = 0x30100;

    explicit CWizGuidanceWnd(QWidget* owner);

    // Shows a topic; FALSE for a context without a topic.
    bool ShowTopic(int context);
    bool ShowSubTopic(int context);
    int SubTopic() const { return mi_SubTopic; }
    QString SubTopicText() const;
    // The topic text of a context: the main topic, or the guidance string
    // of page and offset that the sub-context stands for.
    static QString TopicText(int context);

Q_SIGNALS:
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* mp_Main;
    QLabel* mp_Sub;
    int mi_SubTopic = 0;
    bool mb_Closing = false;

public:
    // Closes the window without reporting it as the user's doing.
    void CloseQuietly();
};
