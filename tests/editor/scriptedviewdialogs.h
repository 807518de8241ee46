#pragma once
// The views' dialogs answering as a test scripts them, put in place of a
// program's own while it lives. A question the test did not script opens
// the editor's real dialog; the grid and icon questions are cancelled.
#include "editor/viewdialogs.h"
#include "model/services.h"

#include <functional>
#include <optional>

class ScriptedViewDialogs : public CZNTEditorViewDialogs {
public:
    explicit ScriptedViewDialogs(CZNTServices& services) : mr_Services(services), mp_Before(services.mp_ViewDialogs)
    {
        services.mp_ViewDialogs = this;
    }
    ~ScriptedViewDialogs() override { mr_Services.mp_ViewDialogs = mp_Before; }
    ScriptedViewDialogs(const ScriptedViewDialogs&) = delete;
    ScriptedViewDialogs& operator=(const ScriptedViewDialogs&) = delete;

    void mf_IconDialog(CZNTView*, int) override {}
    bool mfb_AskGridSpacing(int& horz, int& vert) override { return grid && grid(horz, vert); }
    bool mfb_AskAlignment(QWidget* parent, int& choice) override
    {
        return align ? align(choice) : CZNTEditorViewDialogs::mfb_AskAlignment(parent, choice);
    }
    bool mfb_AskColor(QWidget* parent, unsigned& value) override
    {
        return color ? color(value) : CZNTEditorViewDialogs::mfb_AskColor(parent, value);
    }
    bool mfb_AskObjectFile(QWidget* parent, QString& path, bool& link) override
    {
        return objectFile ? objectFile(path, link) : CZNTEditorViewDialogs::mfb_AskObjectFile(parent, path, link);
    }
    QString mfs_AskImageSavePath(QWidget* parent, const QString& folder) override
    {
        return imageSavePath ? imageSavePath() : CZNTEditorViewDialogs::mfs_AskImageSavePath(parent, folder);
    }
    QString mfs_AskImageOpenPath(QWidget* parent, const QString& folder) override
    {
        return imageOpenPath ? imageOpenPath() : CZNTEditorViewDialogs::mfs_AskImageOpenPath(parent, folder);
    }

    std::function<bool(int& horz, int& vert)> grid;
    std::function<bool(int& choice)> align;
    std::function<bool(unsigned& color)> color;
    std::function<bool(QString& path, bool& link)> objectFile;
    std::function<QString()> imageSavePath;
    std::function<QString()> imageOpenPath;

private:
    CZNTServices& mr_Services;
    CZNTViewDialogs* mp_Before;
};

// A window-test fixture (`Shell`, the editor's or the schematic's) whose
// program answers the views' dialogs as the test scripts them, from the
// program's start to the end of the test.
template <class Shell>
class WithViewDialogs : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        dialogs.emplace(this->shell.mfr_Services());
    }
    void TearDown() override
    {
        dialogs.reset();
        Shell::TearDown();
    }

    std::optional<ScriptedViewDialogs> dialogs;
};
