// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/viewer/ViewerNavigation.h"
#include "core/viewer/ViewerNotes.h"
#include "core/viewer/ViewerRequest.h"
#include "fixtures/Fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tessaline;

// Checks how the viewer turns command texts into typed requests, how notes and bookmarks are
// stored, and how the history of visited topics moves. Requests are stricter than plain command
// parsing: the name must be known and the arguments must suit it. Notes go through an encoder and
// a decoder that refuses a damaged text completely, and an unreadable notes file is moved aside
// under a free name. Topic ids and bookmark names are matched without regard to case throughout
// the notes.
Q_DECLARE_METATYPE(tessaline::ViewerVerb)

class TestViewerRequest : public QObject {
    Q_OBJECT
private slots:
    void remoteControlTexts_data();
    void remoteControlTexts();
    void refusedTexts_data();
    void refusedTexts();
    void notesSurviveTheRoundTrip();
    void damagedNotesAreRefusedWhole_data();
    void damagedNotesAreRefusedWhole();
    void eachDamagedNotesFileIsKeptAside();
    void bookmarksAndNotesKeyOnTopicsCaseIgnored();
    void navigationBackAndRecent();
};

void TestViewerRequest::remoteControlTexts_data() {
    QTest::addColumn<QString>("text");
    // A column of this enum works only because the type is declared to Qt's meta-type system
    // above.
    QTest::addColumn<ViewerVerb>("verb");
    QTest::addColumn<QString>("topic");
    // An empty list means that the row has no position to check.
    QTest::addColumn<QList<int>>("place"); // x, y, w, h, hide
    const QList<int> none;
    QTest::newRow("jump") << "JumpID(`Varnelo.mvb', `baker')" << ViewerVerb::JumpId << "baker"
                          << none;
    // The comma stands inside the quotes, so the whole of a `b' c, d is one topic id.
    QTest::newRow("jump, nested quotes and a comma")
        << "JumpID(`Varnelo.mvb', `a `b' c, d')" << ViewerVerb::JumpId << "a `b' c, d" << none;
    QTest::newRow("position, resize")
        << "PositionTopic(\"Main\", 0, 128, 1023, 512,1, 0)" << ViewerVerb::PositionTopic << ""
        << QList<int>{0, 128, 1023, 512, 0};
    QTest::newRow("position, bar hidden")
        << "PositionTopic(\"Main\", 0, 33, 800, 420,1, 1)" << ViewerVerb::PositionTopic << ""
        << QList<int>{0, 33, 800, 420, 1};
    // The place may be negative, since a window can start left of the screen, and a height of 0 is
    // accepted as well.
    QTest::newRow("position, negative place")
        << "PositionTopic(\"Main\",-5, 0, 10, 0,1, 0)" << ViewerVerb::PositionTopic << ""
        << QList<int>{-5, 0, 10, 0, 0};
    QTest::newRow("back") << "Back()" << ViewerVerb::Back << "" << none;
    QTest::newRow("history") << "History()" << ViewerVerb::History << "" << none;
    QTest::newRow("search") << "SearchDialog(ViewerHandle,ViewerTitle,1)"
                            << ViewerVerb::SearchDialog << "" << none;
    QTest::newRow("prev") << "Prev()" << ViewerVerb::Prev << "" << none;
    // Lower case and extra blanks still give Next, so verbs are matched without regard to case.
    QTest::newRow("next") << " next ( ) " << ViewerVerb::Next << "" << none;
    QTest::newRow("file open") << "FileOpen()" << ViewerVerb::FileOpen << "" << none;
    QTest::newRow("print") << "Print()" << ViewerVerb::Print << "" << none;
    QTest::newRow("printer setup") << "PrinterSetup()" << ViewerVerb::PrinterSetup << "" << none;
    QTest::newRow("copy") << "CopyTopic()" << ViewerVerb::CopyTopic << "" << none;
    QTest::newRow("annotate") << "Annotate()" << ViewerVerb::Annotate << "" << none;
    QTest::newRow("bookmark") << "BookmarkDefine()" << ViewerVerb::BookmarkDefine << "" << none;
    QTest::newRow("exit") << "Exit()" << ViewerVerb::Exit << "" << none;
}

void TestViewerRequest::remoteControlTexts() {
    QFETCH(QString, text);
    QFETCH(ViewerVerb, verb);
    QFETCH(QString, topic);
    QFETCH(QList<int>, place);
    const auto r = ParseViewerRequest(text.toStdString());
    QVERIFY(r.has_value());
    QCOMPARE(r->Verb, verb);
    if (verb == ViewerVerb::JumpId) {
        QCOMPARE(QString::fromStdString(r->TitleFile), QString("Varnelo.mvb"));
        QCOMPARE(QString::fromStdString(r->TopicId), topic);
    }
    // Only the pane, the four numbers and the last flag are compared. The fixed 1 before the flag
    // has no field checked here.
    if (!place.isEmpty()) {
        QCOMPARE(QString::fromStdString(r->Pane), QString("Main"));
        QCOMPARE((QList<int>{r->X, r->Y, r->Width, r->Height, r->HideButtonBar ? 1 : 0}), place);
    }
}

// Several of these are well-formed commands that fail only on their meaning: an unknown verb, a
// missing argument, or a value outside its range.
void TestViewerRequest::refusedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown command") << "Explode()";
    QTest::newRow("no brackets") << "Back";
    QTest::newRow("unclosed quote") << "JumpID(`Varnelo.mvb', `baker)";
    QTest::newRow("jump without topic") << "JumpID(`Varnelo.mvb')";
    // The argument is present but empty, so counting arguments is not enough; the title name must
    // have content.
    QTest::newRow("jump without title") << "JumpID(, `baker')";
    QTest::newRow("position, too few") << "PositionTopic(\"Main\", 0, 33, 800, 420,1)";
    QTest::newRow("position, fraction") << "PositionTopic(\"Main\", 0, 33.5, 800, 420,1, 0)";
    QTest::newRow("position, word") << "PositionTopic(\"Main\", 0, top, 800, 420,1, 0)";
    // Width may not be negative, although x and y may.
    QTest::newRow("position, negative width") << "PositionTopic(\"Main\", 0, 0, -1, 420,1, 0)";
    // The last flag must be 0 or 1; a 2 is refused and not taken as true.
    QTest::newRow("position, odd flag") << "PositionTopic(\"Main\", 0, 0, 1, 420,1, 2)";
    QTest::newRow("exit with argument") << "Exit(1)";
    QTest::newRow("trailing text") << "Back() Next()";
}

void TestViewerRequest::refusedTexts() {
    QFETCH(QString, text);
    QVERIFY(!ParseViewerRequest(text.toStdString()).has_value());
}

// The texts contain tab, backslash, carriage return and line feed, which are the characters that
// clash with a format of lines with tab-separated fields. They must come back unchanged, as must
// letters outside ASCII.
void TestViewerRequest::notesSurviveTheRoundTrip() {
    ViewerNotes notes;
    notes.SetAnnotation("baker", "Ask Mum.\tShe knows\\a baker\r\nin town.");
    notes.SetAnnotation("chef", "Ünïcode ✓");
    notes.DefineBookmark("Evening\tread", "Chef");
    notes.DefineBookmark("Early", "baker");
    const auto back = DecodeNotes(EncodeNotes(notes));
    QVERIFY(back.has_value());
    QCOMPARE(back->Annotations(), notes.Annotations());
    QCOMPARE(back->Bookmarks().size(), std::size_t(2));
    // "Evening" was defined before "Early" and is still first, so bookmarks keep the order of
    // definition and are not sorted by name. The name keeps its capital, while the topic id "Chef"
    // comes back in lower case.
    QCOMPARE(QString::fromStdString(back->Bookmarks()[0].Name), QString("Evening\tread"));
    QCOMPARE(QString::fromStdString(back->Bookmarks()[0].TopicId), QString("chef"));
    QCOMPARE(QString::fromStdString(back->Annotation("BAKER")),
             QString("Ask Mum.\tShe knows\\a baker\r\nin town."));
    // No notes at all is a valid state and must decode to an empty set, unlike an empty file,
    // which is refused.
    QVERIFY(DecodeNotes(EncodeNotes(ViewerNotes()))->empty());
}

void TestViewerRequest::damagedNotesAreRefusedWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << "";
    QTest::newRow("another file") << "[Bookmarks]\nbaker=1\n";
    // The line before the unknown one is good, yet nothing of it may be returned. Accepting half a
    // file would lose the rest when the notes are next saved.
    QTest::newRow("unknown line") << "tessaline-viewer-notes 1\nnote\tbaker\tfine\nwhat\ta\tb\n";
    QTest::newRow("bad escape") << "tessaline-viewer-notes 1\nnote\tbaker\tbroken \\q\n";
    // A mark needs both a name and a topic, and here the second field is absent.
    QTest::newRow("missing field") << "tessaline-viewer-notes 1\nmark\tname\n";
    QTest::newRow("empty key") << "tessaline-viewer-notes 1\nnote\t\ttext\n";
}

void TestViewerRequest::damagedNotesAreRefusedWhole() {
    QFETCH(QString, text);
    QVERIFY(!DecodeNotes(text.toStdString()).has_value());
}

// Moves three damaged files aside in turn. The first takes the ending .damaged, and later ones
// count on from -2.
void TestViewerRequest::eachDamagedNotesFileIsKeptAside() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string file = dir.filePath("varnelo.mvb.notes").toStdString();
    const std::vector<std::string> names = {file + ".damaged", file + ".damaged-2",
                                            file + ".damaged-3"};
    // Each move leaves every earlier copy as it was.
    for (std::size_t k = 0; k < names.size(); ++k) {
        fixtures::WriteFile(QString::fromStdString(file), "copy " + std::to_string(k));
        QCOMPARE(KeepNotesAside(file), std::optional<std::string>(names[k]));
        QVERIFY(!QFile::exists(QString::fromStdString(file)));
        // Looks at all copies made so far, not just the newest, so a move that overwrote an older
        // copy would show up by its content.
        for (std::size_t j = 0; j <= k; ++j) {
            QCOMPARE(fixtures::ReadFile(QString::fromStdString(names[j])),
                     "copy " + std::to_string(j));
        }
    }
    // The last round moved the file away, so there is nothing under the plain name and the result
    // is empty instead of a made-up path.
    QCOMPARE(KeepNotesAside(file), std::optional<std::string>()); // nothing there to move
}

void TestViewerRequest::bookmarksAndNotesKeyOnTopicsCaseIgnored() {
    ViewerNotes notes;
    notes.SetAnnotation("BAKER", "first");
    notes.SetAnnotation("baker", "second");
    QCOMPARE(notes.Annotations().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(notes.Annotation("Baker")), QString("second"));
    // Setting an empty text removes the note, so no entry without content stays behind.
    notes.SetAnnotation("Baker", "");
    QVERIFY(notes.Annotations().empty());

    notes.DefineBookmark("Mine", "baker");
    // The same name in other letters replaces the existing bookmark and points it at chef, instead
    // of adding a second one.
    notes.DefineBookmark("MINE", "chef");
    QCOMPARE(notes.Bookmarks().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(notes.Bookmarks()[0].TopicId), QString("chef"));
    QVERIFY(notes.RemoveBookmark("mine"));
    // The result tells whether something was removed, so the second call gives false.
    QVERIFY(!notes.RemoveBookmark("mine"));
}

void TestViewerRequest::navigationBackAndRecent() {
    ViewerNavigation nav;
    // With no history there is nowhere to go, and 0 says so.
    QCOMPARE(nav.Back(), 0);
    nav.Visit(1);
    nav.Visit(5);
    nav.Visit(5); // the same topic again is no step
    nav.Visit(9);
    QCOMPARE(nav.Recent(), (std::vector<int>{9, 5, 1}));
    // Had the repeated visit to 5 been stored, the second Back() would give 5 again and not 1.
    QCOMPARE(nav.Back(), 5);
    QCOMPARE(nav.Back(), 1);
    QCOMPARE(nav.Back(), 0);
    // The Back() that gave 0 leaves the current topic as it was.
    QCOMPARE(nav.Current(), 1);
    // Going back also counts as seeing a topic, so it moves to the front: {9, 5, 1} becomes {5, 9,
    // 1} after the first step and {1, 5, 9} after the second.
    QCOMPARE(nav.Recent(), (std::vector<int>{1, 5, 9}));
    // Visits five topics more than the history can hold, all of them new, so the list must drop
    // old entries to stay at its limit.
    for (int t = 10; t < 10 + static_cast<int>(ViewerNavigation::HistoryLength) + 5; ++t) {
        nav.Visit(t);
    }
    QCOMPARE(nav.Recent().size(), ViewerNavigation::HistoryLength);
    nav.Reset();
    QCOMPARE(nav.Current(), 0);
    QVERIFY(!nav.CanGoBack());
}

QTEST_APPLESS_MAIN(TestViewerRequest)
#include "tst_viewerrequest.moc"
