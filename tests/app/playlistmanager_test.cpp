// Playlists from the window: a playlist served on 127.0.0.1 read beside the window, the tree
// filled again without a restart and without playing anything, the selection and open
// categories kept, a failure said in the status line with nothing changed, and a channel's
// request options found for its playing.
#include "app/playlistmanager.h"
#include "catalogue/channeltree.h"
#include "scratchdir.h"
#include "testhttpserver.h"
#include "treerows.h"
#include "userdata/viewerdatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace treerows;

TEST(PlaylistManager, AddRefreshKeepsTheViewersPlaceAndFailuresChangeNothing)
{
    TestHttpServer server;
    server.Serve("/tv.m3u", {200,
                             "#EXTM3U\n#EXTINF:-1 group-title=\"Served\" http-referrer=\"http://ref/\",Guarded\n"
                             "#EXTVLCOPT:http-user-agent=Box/2\nhttp://127.0.0.1:9/guarded\n"
                             "#EXTINF:-1 group-title=\"Served\",Open\nhttp://127.0.0.1:9/open\n",
                             {},
                             false});
    ScratchDir dir;
    const std::string catalogue = dir.File("VisibleAPI.dat");
    ScratchDir::Spit(catalogue,
                     "[Layer1]\nMine=\nOther=\n[Layer2]\nHand=Mine\n[Programs]\nHand=http://127.0.0.1:9/hand\n");
    QWidget window;
    window.resize(400, 300);
    auto* tree = new ChannelTreeView(new ChannelModel, &window);
    tree->setGeometry(200, 0, 200, 300);
    PlaylistManager manager(&window, tree, catalogue);
    tree->Channels().SetCatalogue(std::make_shared<const ChannelTree>(ChannelTree::Read(catalogue)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tree->expand(Top(tree, 0));
    tree->setCurrentIndex(Child(Top(tree, 0), 0));
    int choices = 0;
    QObject::connect(tree, &ChannelTreeView::itemSelectionChanged, [&choices] { ++choices; });

    // What the status line quotes of an address keeps its password out of sight.
    manager.Say(QStringLiteral("Reading http://me:secret@127.0.0.1:9/tv.m3u?password=hush..."), 0);
    EXPECT_FALSE(manager.Status()->text().contains(QStringLiteral("secret")));
    EXPECT_FALSE(manager.Status()->text().contains(QStringLiteral("hush")));
    manager.Add(server.Url("/tv.m3u"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_EQ(TopLevel(tree), (QStringList{"Mine", "Other", "Served"}));
    ASSERT_EQ(tree->Channels().ChannelCount(2), 2);
    EXPECT_EQ(tree->Channels().ChannelName(2, 0), QStringLiteral("Guarded"));
    // The viewer's place is kept and nothing was chosen (a choice would play a channel).
    ASSERT_TRUE(tree->currentIndex().isValid());
    EXPECT_EQ(Text(tree->currentIndex()), QStringLiteral("Hand"));
    EXPECT_TRUE(tree->isExpanded(Top(tree, 0)));
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(manager.Status()->isVisible());
    EXPECT_TRUE(manager.Status()->text().contains(QStringLiteral("Added 2 channels")))
        << manager.Status()->text().toStdString();
    // The player finds each channel's request options; a channel without any sends none.
    EXPECT_EQ(manager.RequestOptionsFor(QStringLiteral("guarded")), (RequestOptions{"Box/2", "http://ref/", ""}));
    EXPECT_TRUE(manager.RequestOptionsFor(QStringLiteral("Open")).Empty());
    EXPECT_TRUE(manager.RequestOptionsFor(QStringLiteral("Hand")).Empty());

    // The provider fails: everything stays, and the status line says why.
    server.Serve("/tv.m3u", {503, "busy", {}, false});
    const std::string before = ScratchDir::Slurp(catalogue);
    manager.RefreshPlaylists();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_TRUE(manager.Status()->text().contains(QStringLiteral("503"))) << manager.Status()->text().toStdString();
    EXPECT_EQ(ScratchDir::Slurp(catalogue), before);
    EXPECT_EQ(TopLevel(tree), (QStringList{"Mine", "Other", "Served"}));

    // It answers again with one channel fewer: the tree follows, the viewer's place stays.
    server.Serve("/tv.m3u",
                 {200, "#EXTM3U\n#EXTINF:-1 group-title=\"Served\",Open\nhttp://127.0.0.1:9/open\n", {}, false});
    manager.RefreshPlaylists();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    ASSERT_EQ(TopLevel(tree), (QStringList{"Mine", "Other", "Served"}));
    EXPECT_EQ(tree->Channels().ChannelCount(2), 1);
    EXPECT_EQ(Text(tree->currentIndex()), QStringLiteral("Hand"));
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(manager.RequestOptionsFor(QStringLiteral("Guarded")).Empty());

    // After a start, a source read more than a day ago is read again by itself; a fresh one is not.
    auto asked = [&server] { return server.Requests().count(QStringLiteral("/tv.m3u")); };
    const auto readsBefore = asked();
    manager.Start();
    QTest::qWait(2500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_EQ(asked(), readsBefore);
    {
        ViewerDatabase db(ViewerDatabase::FileBeside(catalogue));
        SourceRecord source = db.Sources().at(0);
        source.lastRead -= 2 * 24 * 60 * 60;
        db.StoreRead(source, db.Channels(source.id));
    }
    manager.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked() > readsBefore; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
}

TEST(PlaylistManager, APlaylistDroppedOnTheWindowOpensTheDialogWithIt)
{
    ScratchDir dir;
    ScratchDir::Spit(dir.File("tv.m3u"), "#EXTM3U\n#EXTINF:-1,A\nhttp://127.0.0.1:9/a\n");
    QWidget window;
    window.resize(400, 300);
    auto* tree = new ChannelTreeView(new ChannelModel, &window);
    tree->setGeometry(200, 0, 200, 300);
    PlaylistManager manager(&window, tree, dir.File("VisibleAPI.dat"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.acceptDrops());

    auto drop = [&](QMimeData* mime) {
        // The dialog is modal: it is read and closed from inside its own loop.
        QString shown;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->findChild<QLineEdit*>(QStringLiteral("PlaylistLocation"))->text();
                dialog->reject();
            }
        });
        closer.start(50);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
        // Nothing shown is what a refused drop is tested for, so the wait may end empty.
        (void)QTest::qWaitFor([&] { return !shown.isEmpty(); }, accepted ? 5000 : 300);
        delete mime;
        return shown;
    };
    auto* file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("tv.m3u")))});
    EXPECT_EQ(drop(file), QString::fromStdString(dir.File("tv.m3u")));
    auto* address = new QMimeData;
    address->setText(QStringLiteral("  https://provider.example/get.php?type=m3u  "));
    EXPECT_EQ(drop(address), QStringLiteral("https://provider.example/get.php?type=m3u"));
    // Text that is no address opens nothing.
    auto* words = new QMimeData;
    words->setText(QStringLiteral("hello"));
    EXPECT_EQ(drop(words), QString());
    EXPECT_EQ(manager.Pending(), 0);
}

TEST(PlaylistManager, AGuideGivenInTheDialogIsToldByItsContentRememberedAndRemovable)
{
    TestHttpServer server;
    // Named like anything else: the bytes tell it is a guide.
    server.Serve("/get.php",
                 {200, "<?xml version=\"1.0\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n<tv></tv>\n", {}, false});
    server.Serve("/tv.m3u",
                 {200, "#EXTM3U\n#EXTINF:-1 group-title=\"Served\",Open\nhttp://127.0.0.1:9/open\n", {}, false});
    ScratchDir dir;
    const std::string catalogue = dir.File("VisibleAPI.dat");
    ScratchDir::Spit(catalogue, "[Layer1]\nMine=\n[Layer2]\n[Programs]\n");
    QWidget window;
    auto* tree = new ChannelTreeView(new ChannelModel, &window);
    PlaylistManager manager(&window, tree, catalogue);
    int read = 0;
    manager.OnSourcesRead([&read] { ++read; });

    manager.Add(server.Url("/get.php"), SourceKind::ByContent);
    manager.Add(server.Url("/tv.m3u"), SourceKind::ByContent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_EQ(read, 2); // the guides are read after each
    {
        ViewerDatabase db(ViewerDatabase::FileBeside(catalogue));
        EXPECT_EQ(db.GuideSources(), (std::vector<std::string>{server.Url("/get.php").toStdString()}));
        ASSERT_EQ(db.Sources().size(), 1u);
        EXPECT_EQ(db.Sources()[0].location, server.Url("/tv.m3u").toStdString());
    }
    EXPECT_NE(ScratchDir::Slurp(catalogue).find("Open="), std::string::npos);

    // Chosen as a guide in the dialog, it is taken as one without a look; a second time changes nothing.
    const std::string file = dir.File("guide.xml.gz");
    ScratchDir::Spit(file, "<tv></tv>\n");
    manager.Add(QString::fromStdString(file), SourceKind::Guide);
    manager.Add(QString::fromStdString(file), SourceKind::Guide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_TRUE(manager.Status()->text().contains(QStringLiteral("added already")))
        << manager.Status()->text().toStdString();

    // The removal dialog lists playlists first, then guides; the last guide is chosen.
    QTimer closer;
    QStringList listed;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            listed = dialog->comboBoxItems();
            dialog->setTextValue(listed.last());
            dialog->accept();
        }
    });
    closer.start(50);
    manager.RemovePlaylist();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_EQ(listed, (QStringList{server.Url("/tv.m3u"), QStringLiteral("Programme guide: ") + server.Url("/get.php"),
                                   QStringLiteral("Programme guide: ") + QString::fromStdString(file)}));
    ViewerDatabase db(ViewerDatabase::FileBeside(catalogue));
    EXPECT_EQ(db.GuideSources(), (std::vector<std::string>{server.Url("/get.php").toStdString()}));
    EXPECT_EQ(db.Sources().size(), 1u);
}

TEST(PlaylistManager, TheSummaryOpensTheListOfEntriesSkipped)
{
    ScratchDir dir;
    const std::string catalogue = dir.File("VisibleAPI.dat");
    ScratchDir::Spit(dir.File("tv.m3u"), "#EXTM3U\n#EXTINF:-1,Open\nhttp://127.0.0.1:9/open\n"
                                         "#EXTINF:-1,Open\nhttp://127.0.0.1:9/open\n#EXTINF:-1,Bad\nfd://0\n");
    QWidget window;
    window.resize(400, 300);
    auto* tree = new ChannelTreeView(new ChannelModel, &window);
    PlaylistManager manager(&window, tree, catalogue);
    window.show();
    manager.Add(QString::fromStdString(dir.File("tv.m3u")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0; }, 30000));
    EXPECT_TRUE(manager.Status()->text().contains(QStringLiteral("2 entries skipped")))
        << manager.Status()->text().toStdString();
    QString details;
    QTimer::singleShot(0, [&details] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            details = box->detailedText();
            box->accept();
        }
    });
    emit manager.Status()->linkActivated(QStringLiteral("skipped"));
    EXPECT_TRUE(details.contains(QStringLiteral("line 5: \"Open\" (listed twice)"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("line 7: \"fd://0\" (an address the player does not open)")));
}

TEST(PlaylistManager, AProviderLoginInTheDialogBringsTheAccountAndKeepsThePasswordWhereTheViewerSays)
{
    // No keyring here: the viewer is asked once where the password goes.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    const QString api = QStringLiteral("/player_api.php?username=anna&password=pw%2F1");
    TestHttpServer server;
    server.Serve(api, {200,
                       R"({"user_info":{"auth":1,"status":"Active","exp_date":null,"max_connections":"2",)"
                       R"("allowed_output_formats":["m3u8","ts"]}})",
                       {},
                       false});
    server.Serve(api + "&action=get_live_categories",
                 {200, R"([{"category_id":"4","category_name":"Kids"}])", {}, false});
    server.Serve(api + "&action=get_live_streams",
                 {200, R"([{"num":"1","name":"Cartoons","stream_id":"41","category_id":"4"}])", {}, false});
    ScratchDir dir;
    const std::string catalogue = dir.File("VisibleAPI.dat");
    ScratchDir::Spit(catalogue, "[Layer1]\n[Layer2]\n[Programs]\n");
    QWidget window;
    auto* tree = new ChannelTreeView(new ChannelModel, &window);
    PlaylistManager manager(&window, tree, catalogue);

    QTimer closer;
    bool asked = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->objectName() == "KeepPasswordBox") {
            asked = true;
            for (QAbstractButton* button : box->buttons())
                if (button->text().contains(QStringLiteral("database")))
                    button->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && !asked) {
            dialog->findChild<QLineEdit*>(QStringLiteral("ProviderServer"))->setText(server.Url(""));
            dialog->findChild<QLineEdit*>(QStringLiteral("ProviderUser"))->setText(QStringLiteral("anna"));
            auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("ProviderPassword"));
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            password->setText(QStringLiteral("pw/1"));
            dialog->accept();
        }
    });
    closer.start(50);
    manager.AddPlaylist();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Pending() == 0 && asked; }, 30000));
    closer.stop();

    const std::string text = ScratchDir::Slurp(catalogue);
    EXPECT_NE(text.find("Cartoons=Kids"), std::string::npos) << text;
    EXPECT_EQ(text.find("pw"), std::string::npos) << text;
    const QString kept = server.Url("/live/anna/%E2%80%A2%E2%80%A2%E2%80%A2/41.m3u8");
    EXPECT_NE(text.find(kept.toStdString()), std::string::npos) << text;
    EXPECT_EQ(manager.OpenedAddress(kept), server.Url("/live/anna/pw%2F1/41.m3u8"));
    EXPECT_EQ(manager.KeptAddress(manager.OpenedAddress(kept)), kept);
    const QString db = QString::fromStdString(ViewerDatabase::FileBeside(catalogue));
    EXPECT_EQ(QFile::permissions(db) & (QFile::ReadGroup | QFile::ReadOther), 0);

    // The next start finds the password where the viewer chose, without asking.
    PlaylistManager again(&window, tree, catalogue);
    again.Start();
    EXPECT_EQ(again.OpenedAddress(kept), server.Url("/live/anna/pw%2F1/41.m3u8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.Pending() == 0; }, 30000));
}
