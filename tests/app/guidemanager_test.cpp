// The programme guide from the window's side: the guides the playlist sources name are read into
// the viewer's database beside the window, matched to the catalogue's channels by their tvg data;
// a guide that fails keeps what was read before and says why once; at start a guide that runs
// out soon is read again.
#include "app/channeltreeview.h"
#include "app/guidemanager.h"
#include "app/playlistmanager.h"
#include "channelmodel/channelmodel.h"
#include "scratchdir.h"
#include "userdata/viewerdatabase.h"

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

std::string At(std::int64_t t)
{
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
           " +0000";
}

std::string Programme(const std::string& channel, std::int64_t start, std::int64_t stop, const std::string& title)
{
    return "<programme channel=\"" + channel + "\" start=\"" + At(start) + "\" stop=\"" + At(stop) + "\"><title>" +
           title + "</title></programme>\n";
}

struct GuidedCatalogue {
    ScratchDir dir;
    std::string catalogue = dir.File("VisibleAPI.dat");
    std::string guide = dir.File("guide.xml");
    std::int64_t now = QDateTime::currentSecsSinceEpoch();

    GuidedCatalogue()
    {
        ScratchDir::Spit(catalogue, "[Layer1]\nNews=\n[Layer2]\nAlpha=News\nBeta=News\nGamma=News\n"
                                    "[Programs]\nAlpha=http://127.0.0.1:9/a\nBeta=http://127.0.0.1:9/b\n"
                                    "Gamma=http://127.0.0.1:9/g\n");
        ScratchDir::Spit(guide, "<tv>\n<channel id=\"alpha.tv\"><display-name>Beta</display-name></channel>\n"
                                "<channel id=\"b\"><display-name> BETA two </display-name></channel>\n" +
                                    Programme("alpha.tv", now - 1800, now + 1800, "Morning show") +
                                    Programme("alpha.tv", now + 1800, now + 5400, "Later") +
                                    Programme("b", now - 600, now + 600, "Second") + "</tv>\n");
        SourceRecord source;
        source.location = dir.File("tv.m3u");
        source.guideAddresses = {guide};
        SourceChannel alpha;
        alpha.category = "News";
        alpha.name = "Alpha";
        alpha.tvgId = "alpha.tv";
        SourceChannel beta = alpha;
        beta.name = "Beta";
        beta.tvgId = "unknown";
        beta.tvgName = "Beta_Two";
        ViewerDatabase(ViewerDatabase::FileBeside(catalogue)).StoreRead(source, {alpha, beta});
    }
};

QString Title(const std::optional<quorvel::Programme>& p) { return p ? QString::fromStdString(p->title) : "-"; }

} // namespace

TEST(GuideManager, ReadsTheSourcesGuidesForTheCatalogueAndTellsAFailureOnce)
{
    GuidedCatalogue s;
    QStringList told;
    GuideManager guide(s.catalogue, [&told](const QString& why) { told << why; });
    int changed = 0;
    QObject::connect(&guide, &GuideManager::Changed, [&changed] { ++changed; });

    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guide.IsReading(); }, 20000));
    EXPECT_EQ(told, QStringList());
    EXPECT_GE(changed, 1);
    // Alpha by its tvg-id (not by the guide channel named "Beta"); Beta by its tvg-name, with
    // underscores as spaces; Gamma has none.
    auto alpha = guide.Now(QStringLiteral("Alpha"));
    EXPECT_EQ(Title(alpha.now), QStringLiteral("Morning show"));
    EXPECT_EQ(Title(alpha.next), QStringLiteral("Later"));
    EXPECT_EQ(Title(guide.Now(QStringLiteral("Beta")).now), QStringLiteral("Second"));
    EXPECT_EQ(Title(guide.Now(QStringLiteral("Gamma")).now), QStringLiteral("-"));
    const QStringList lines = GuideManager::Lines(alpha);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Now: ") + GuideManager::Span(s.now - 1800, s.now + 1800) +
                            QStringLiteral(" Morning show"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Next: "))) << lines[1].toStdString();
    EXPECT_TRUE(GuideManager::Lines(guide.Now(QStringLiteral("Gamma"))).isEmpty());

    // The guide goes away: what was read stays, and why is told once, not on every round.
    std::remove(s.guide.c_str());
    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guide.IsReading(); }, 20000));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The programme guide could not be read"))) << told[0].toStdString();
    ASSERT_EQ(guide.Unread().size(), 1u);
    EXPECT_EQ(guide.Unread()[0].address, QString::fromStdString(s.guide));
    EXPECT_EQ(Title(guide.Now(QStringLiteral("Alpha")).now), QStringLiteral("Morning show"));
    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guide.IsReading(); }, 20000));
    EXPECT_EQ(told.size(), 1);
}

TEST(GuideManager, StartReadsAGuideThatRunsOutWithinHalfADay)
{
    GuidedCatalogue s;
    GuideManager guide(s.catalogue, [](const QString&) {});
    int changed = 0;
    QObject::connect(&guide, &GuideManager::Changed, [&changed] { ++changed; });
    // Nothing stored yet: read at start.
    guide.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed > 0 && !guide.IsReading(); }, 20000));
    EXPECT_EQ(Title(guide.Now(QStringLiteral("Alpha")).now), QStringLiteral("Morning show"));
    // What is stored ends in 90 minutes: read again at the next start.
    GuideManager again(s.catalogue, [](const QString&) {});
    int changedAgain = 0;
    QObject::connect(&again, &GuideManager::Changed, [&changedAgain] { ++changedAgain; });
    again.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return changedAgain > 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.IsReading(); }, 20000));
    // The hourly look while the program runs: the guide still runs out, but it was just read.
    again.ReadIfRunningOut();
    EXPECT_FALSE(again.IsReading());
}

namespace {

std::string GammaGuide(std::int64_t now)
{
    return "<tv>\n" + Programme("gamma.tv", now - 600, now + 600, "Added guide") + "</tv>\n";
}

} // namespace

TEST(GuideManager, ThePlaylistsShiftMovesItsChannelsWithoutOneAndAddedGuidesAreRead)
{
    GuidedCatalogue s;
    // The playlist's header moves its channels an hour on; Beta keeps a shift of its own.
    const std::string added = s.dir.File("added.xml");
    ScratchDir::Spit(added, GammaGuide(s.now));
    {
        ViewerDatabase db(ViewerDatabase::FileBeside(s.catalogue));
        SourceRecord source = db.Sources().at(0);
        source.tvgShift = "1";
        auto channels = db.Channels(source.id);
        channels[1].tvgShift = "-0.5";
        SourceChannel gamma = channels[0];
        gamma.name = "Gamma";
        gamma.tvgId = "gamma.tv";
        gamma.tvgShift = "0";
        channels.push_back(gamma);
        db.StoreRead(source, channels);
        db.AddGuideSource(added, s.now);
    }
    GuideManager guide(s.catalogue, [](const QString&) {});
    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guide.IsReading(); }, 20000));
    // Alpha's "Morning show" ran from half an hour ago: an hour on, it has not begun.
    const auto alpha = guide.Between(QStringLiteral("Alpha"), s.now - 86400, s.now + 86400);
    ASSERT_FALSE(alpha.empty());
    EXPECT_EQ(alpha[0].title, "Morning show");
    EXPECT_EQ(alpha[0].start, s.now - 1800 + 3600);
    const auto beta = guide.Between(QStringLiteral("Beta"), s.now - 86400, s.now + 86400);
    ASSERT_EQ(beta.size(), 1u);
    EXPECT_EQ(beta[0].start, s.now - 600 - 1800);
    // Gamma's programmes come from the guide the viewer added, its own shift of 0 standing.
    EXPECT_EQ(Title(guide.Now(QStringLiteral("Gamma")).now), QStringLiteral("Added guide"));

    // A guide removed takes its programmes with it at the next round, and says so; the
    // playlist's guide keeps its own. Then the playlist no longer names its guide.
    int changed = 0;
    QObject::connect(&guide, &GuideManager::Changed, [&changed] { ++changed; });
    ViewerDatabase(ViewerDatabase::FileBeside(s.catalogue)).RemoveGuideSource(added);
    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed > 0 && !guide.IsReading(); }, 20000));
    EXPECT_EQ(Title(guide.Now(QStringLiteral("Gamma")).now), QStringLiteral("-"));
    EXPECT_FALSE(guide.Between(QStringLiteral("Alpha"), s.now - 86400, s.now + 86400).empty());
    {
        ViewerDatabase db(ViewerDatabase::FileBeside(s.catalogue));
        SourceRecord source = db.Sources().at(0);
        source.guideAddresses.clear();
        db.StoreRead(source, db.Channels(source.id));
    }
    changed = 0;
    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed > 0 && !guide.IsReading(); }, 20000));
    EXPECT_TRUE(guide.Between(QStringLiteral("Alpha"), s.now - 86400, s.now + 86400).empty());
}

TEST(GuideManager, UnreadableGuidesAreOneLineTheirAddressesAndWhyBehindItsLink)
{
    GuidedCatalogue s;
    {
        ViewerDatabase db(ViewerDatabase::FileBeside(s.catalogue));
        SourceRecord source = db.Sources().at(0);
        // Nothing listens on port 9 of this machine.
        source.guideAddresses.push_back("http://me:secret@127.0.0.1:9/a.xml?username=me&password=pw");
        source.guideAddresses.push_back("http://127.0.0.1:9/b.xml?token=t0k3n");
        db.StoreRead(source, db.Channels(source.id));
    }
    QStringList told;
    GuideManager guide(s.catalogue, [&told](const QString& why) { told << why; });
    guide.ReadGuides();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guide.IsReading(); }, 30000));
    ASSERT_EQ(told.size(), 1);
    ASSERT_EQ(guide.Unread().size(), 2u);
    EXPECT_EQ(guide.Unread()[0].address, QStringLiteral("http://***@127.0.0.1:9/a.xml?username=***&password=***"));
    EXPECT_EQ(guide.Unread()[1].address, QStringLiteral("http://127.0.0.1:9/b.xml?token=***"));
    for (const auto& unread : guide.Unread())
        EXPECT_FALSE(unread.problem.isEmpty());

    // In the status line: one short line, no address; its link opens every guide and why.
    QWidget window;
    auto* tree = new ChannelTreeView(new ChannelModel, &window);
    tree->setGeometry(0, 0, 200, 300);
    PlaylistManager manager(&window, tree, s.catalogue);
    manager.Say(told[0], 0);
    QLabel* status = manager.Status();
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("2 of 3 guides could not be read \u2014 <a href=")))
        << status->text().toStdString();
    EXPECT_EQ(status->toolTip(), QStringLiteral("2 of 3 guides could not be read"));
    const QRegularExpressionMatch link = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(status->text());
    ASSERT_TRUE(link.hasMatch());
    emit status->linkActivated(link.captured(1));
    auto* details = window.findChild<QDialog*>(QStringLiteral("StatusDetails"));
    ASSERT_TRUE(details);
    const QString shown = details->findChild<QPlainTextEdit*>(QStringLiteral("Details"))->toPlainText();
    for (const auto& unread : guide.Unread()) {
        EXPECT_TRUE(shown.contains(unread.address)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(unread.problem)) << shown.toStdString();
    }
    for (const char* secret : {"secret", "pw", "t0k3n", "me:"})
        EXPECT_FALSE(shown.contains(QString::fromLatin1(secret))) << secret;
    details->close();
}
