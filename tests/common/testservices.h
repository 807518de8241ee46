#pragma once
// The program's services as a test wants them: a copy of the set the
// documents had, with the members the test replaces; the documents get
// their own set back when it goes.
#include "model/doc.h"
#include "model/services.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class TestServices {
public:
    explicit TestServices(std::initializer_list<CZNTDoc*> docs) : m_Docs(docs)
    {
        if (!m_Docs.empty())
            services = m_Docs.front()->mfr_Services();
        for (CZNTDoc* doc : m_Docs) {
            m_Before.push_back(doc->mfpC_Services());
            doc->mf_SetServices(&services);
        }
    }
    ~TestServices()
    {
        for (size_t i = 0; i < m_Docs.size(); ++i)
            m_Docs[i]->mf_SetServices(m_Before[i]);
    }
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    CZNTServices services;

private:
    std::vector<CZNTDoc*> m_Docs;
    std::vector<const CZNTServices*> m_Before;
};

// The code size as the test says: every program fits and has no figures
// unless the test scripts otherwise.
class ScriptedCodeSize : public CZNTCodeSizeServices {
public:
    bool mfb_ProgramFits(CZNTDoc& doc) override { return fits(doc); }
    ZNTCodeSize mfo_CodeSize(CZNTDoc& doc) override { return size(doc); }

    std::function<bool(CZNTDoc&)> fits = [](CZNTDoc&) { return true; };
    std::function<ZNTCodeSize(CZNTDoc&)> size = [](CZNTDoc&) { return ZNTCodeSize{}; };
};

// The bitmap Open dialog as the test answers it: `next` is the file picked
// (empty: cancelled).
class ScriptedPictureFiles : public CZNTPictureFiles {
public:
    QString mfC_AskBitmapFile(QWidget*, const QString&, bool) override { return next; }

    QString next;
};

// The self-closing notices collected into `texts` instead of shown, in place
// of the set's own while it lives.
class CollectedNotices : public CZNTNotices {
public:
    CollectedNotices(CZNTServices& services, QStringList& texts)
        : mr_Services(services), mp_Before(services.mp_Notices), mr_Texts(texts)
    {
        services.mp_Notices = this;
    }
    ~CollectedNotices() override { mr_Services.mp_Notices = mp_Before; }
    CollectedNotices(const CollectedNotices&) = delete;
    CollectedNotices& operator=(const CollectedNotices&) = delete;

    void mf_ShowTimedNotice(const QString& text) override { mr_Texts << text; }

private:
    CZNTServices& mr_Services;
    CZNTNotices* mp_Before;
    QStringList& mr_Texts;
};
