// The rows of the item's pictures: a pick in the inventory list to its
// picture painted, and the first opening of the list's drop-down of 400
// entries with pictures (and the pictures it made). Start-up with pictures
// is in startup_bench.cpp.

#include "BenchCommon.h"
#include "BenchTable.h"
#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/Startup.h"
#include "app/StartupLoads.h"
#include "pictures/ItemPictures.h"
#include "ui/FormMain.h"
#include "ui/ItemPictureView.h"
#include "ui/ProgramFont.h"
#include "ui/TagComboBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

namespace {

// An editor on a game folder, started as the program starts it.
struct GameEditor
{
    AppState state;
    RecordingDialogs dialogs;
    std::unique_ptr<FormMain> form;
    std::unique_ptr<EditorCommands> commands;

    explicit GameEditor(const QString &gameFolder, const QString &programFolder)
    {
        // The code page is set first because the form's message-text strategy is chosen from its
        // name; the commands are made last, from the state, the form and the dialogs. Members are
        // destroyed in reverse order, so the commands go before the form, and both go before the
        // dialogs and the state.
        state.codePage = CodePage::named(QStringLiteral("windows-1252"));
        state.programFolder = programFolder;
        state.dataFolder = gameFolder;
        form = std::make_unique<FormMain>(ProgramFont::messageTextStrategy(state.codePage.name()));
        commands = std::make_unique<EditorCommands>(state, *form, dialogs);
    }

    // Runs the program's start-up on this state, then shows the form and waits until it is
    // exposed. It returns false if start-up fails or the window is never exposed, and it must run
    // before any pick or drop-down is measured.
    bool start()
    {
        StartupLoads loads(state);
        if (!runStartup(state, *form, *commands, dialogs, loads))
            return false;
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
};

// Counts the paint events of a widget.
class PaintCount : public QObject
{
public:
    int count = 0;

protected:
    // Only counts. It returns what QObject's own filter returns, which is false, so the viewport
    // still receives and handles its paint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A pick in the inventory list until its picture has been painted, each
// iteration another entry. Floor, in the same iterations and in turn
// first: reading and decoding the same picture file alone, colouring it with
// the palette, and painting an image of its size into a plain widget.
void PickPicture(benchmark::State &state, GameEditor &editor, const QString &gameFolder)
{
    TagComboBox *inven = editor.form->ui.BaseInven;
    ItemPictureView *view = editor.form->ui.InvenPicture;
    const QString data = gameFolder + QStringLiteral("/data/");
    const Result<Palette> palette = Palette::read(readWithQFile(data + QStringLiteral("color.pal")), QString());
    // A null list or view, or a palette that failed to read, ends the benchmark before any
    // iteration, since the floor cannot colour a picture without the palette.
    if (!inven || !view || !palette) {
        state.SkipWithError("the editor has no pictures, or the palette did not read");
        return;
    }
    QImage floorImage;
    // Paints whatever image the pointer shows at the top left. The pointer is aimed at floorImage,
    // so each repaint draws the picture decoded just before it.
    class Painted : public QWidget
    {
    public:
        const QImage *image = nullptr;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.drawImage(0, 0, *image);
        }
    } floorView;
    floorView.image = &floorImage;
    floorView.resize(56, 40);
    floorView.show();
    // Waits until the widget is exposed, so that repaint() really paints and the floor's painting
    // is counted in its time.
    if (!QTest::qWaitForWindowExposed(&floorView)) {
        state.SkipWithError("the floor's widget was not shown");
        return;
    }

    double floorSeconds = 0;
    int turn = 0;
    int entry = 1;
    for (auto _ : state) {
        // Cycles through 1 to InvenFrames - 1 and never uses 0, so each iteration picks a
        // different entry from the one before. For example, with InvenFrames of 4, entry runs 2,
        // 3, 1, 2, and so on.
        entry = entry % (BenchInputs::InvenFrames - 1) + 1;
        const QString path = data + QStringLiteral("art/inven/frame%1.frm").arg(entry);
        // The floor reads the same frame file the pick shows. If the read fails, floorImage keeps
        // the previous picture and is still painted.
        const auto floor = [&] {
            floorSeconds += secondsOf([&] {
                const Result<FramePicture> picture = FramePicture::read(readWithQFile(path), path);
                if (picture)
                    floorImage = ItemPictureView::imageOf(PictureImage::coloured(*picture, *palette));
                floorView.repaint();
            });
        };
        // Even turns run the floor first and odd turns run it last, so warm caches and load
        // changes fall on both alike.
        const bool floorFirst = turn++ % 2 == 0;
        if (floorFirst)
            floor();
        // Only the pick and the view's synchronous repaint count as the iteration's time; the
        // floor's time is added up separately.
        state.SetIterationTime(secondsOf([&] {
            inven->setCurrentIndex(entry);
            view->repaint();
        }));
        if (!floorFirst)
            floor();
        // Checked after both runs, so a pick that left the view without a picture, or a floor that
        // never decoded one, stops the benchmark.
        if (view->state() != ItemPictureView::State::Picture || floorImage.isNull()) {
            state.SkipWithError("a picture was not shown");
            break;
        }
    }
    // The floor's total over all iterations goes in under floor_s, which addRows reads back as
    // this row's floor.
    setFloor(state, "floor_s", floorSeconds);
}

// Opening the inventory list's drop-down of 400 entries until its rows have
// been painted, in an editor started afresh (not timed), so that each is a
// first opening with no picture made yet. Floor, in the same iterations and
// in turn first: a list of the same entries without pictures, made afresh.
void DropDownOpen(benchmark::State &state, const QString &pictureGame, const QString &programFolder)
{
    const auto open = [](TagComboBox *list) {
        // Index 200 puts the current entry in the middle of the 400, so the popup opens scrolled
        // to rows that have not been seen.
        list->setCurrentIndex(200);
        QAbstractItemView *rows = list->view();
        PaintCount painted;
        rows->viewport()->installEventFilter(&painted);
        const double seconds = secondsOf([&] {
            list->showPopup();
            // Times from showPopup until the first paint of the rows. The deadline is 10 seconds,
            // with each processEvents call given at most 5 ms, and the filter is removed before
            // the local counter goes out of scope.
            const QDeadlineTimer deadline(10000);
            while (painted.count == 0 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
        rows->viewport()->removeEventFilter(&painted);
        list->hidePopup();
        // A popup that never painted returns -1, which the caller treats as a failure.
        return painted.count > 0 ? seconds : -1.0;
    };
    double floorSeconds = 0;
    int turn = 0;
    for (auto _ : state) {
        // A fresh editor each iteration, started outside the timing, so each opening is a first
        // one with no pictures made yet.
        GameEditor pictures(pictureGame, programFolder);
        if (!pictures.start()) {
            state.SkipWithError("the editor did not start");
            break;
        }
        TagComboBox *inven = pictures.form->ui.BaseInven;
        // The floor list copies the editor list's font, geometry, texts and window size, so the
        // only difference left is the pictures.
        QWidget plainWindow;
        auto *plain = new TagComboBox(&plainWindow);
        plain->setFont(inven->font());
        plain->setGeometry(inven->geometry());
        QStringList texts;
        for (int i = 0; i < inven->count(); ++i)
            texts.append(inven->itemText(i));
        plain->addEntries(texts);
        plainWindow.resize(pictures.form->size());
        plainWindow.show();
        if (!QTest::qWaitForWindowExposed(&plainWindow)) {
            state.SkipWithError("the floor's window was not shown");
            break;
        }
        const bool floorFirst = turn++ % 2 == 0;
        double floor = floorFirst ? open(plain) : 0;
        const double seconds = open(inven);
        if (!floorFirst)
            floor = open(plain);
        // Read after both openings. Zero means the editor's drop-down drew no picture.
        const qsizetype made = pictures.commands->pictures()->thumbnailCount();
        if (seconds < 0 || floor < 0 || made == 0) {
            state.SkipWithError("a drop-down was not painted, or drew no picture");
            break;
        }
        state.SetIterationTime(seconds);
        floorSeconds += floor;
        // Overwritten on every iteration, so the counter holds the last iteration's count.
        state.counters["pictures_made"] = double(made);
    }
    setFloor(state, "floor_s", floorSeconds);
}

// Holds one editor, started once in setUp. pick_picture reuses it across all its iterations and
// repetitions, while drop_down_pictures makes its own editors.
class PicturesBench : public BenchSubject
{
public:
    // Members are initialised in declaration order, which puts m_inputs before m_messageFolder and
    // m_editor, both of which are built from it.
    explicit PicturesBench(const BenchInputs &inputs)
        : m_inputs(inputs), m_messageFolder(m_inputs.messageFolder(BigMessages)),
          m_editor(m_inputs.pictureGameFolder(), m_messageFolder)
    {
    }

    // An m_editor on the game folder with pictures, showing a record.
    bool setUp()
    {
        if (!m_editor.start()) {
            std::cerr << "The m_editor on the game with pictures did not start." << std::endl;
            return false;
        }
        // Loads weapon record 0 and shows it, so the inventory list and picture view are filled
        // before the first pick.
        m_editor.state.protoBuffer.assign(BenchInputs::weaponRecord(0));
        if (!m_editor.commands->showOpenedRecord()) {
            std::cerr << "The m_editor on the game with pictures did not show a record." << std::endl;
            return false;
        }
        return true;
    }

    void registerBenchmarks() override
    {
        // Both lambdas capture this, so the subject must outlive the benchmark run.
        benchmark::RegisterBenchmark(
            "pick_picture/entries:400",
            [this](benchmark::State &s) { PickPicture(s, m_editor, m_inputs.pictureGameFolder()); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        // Fixed at 5 iterations, because each iteration starts a whole editor.
        benchmark::RegisterBenchmark(
            "drop_down_pictures/entries:400",
            [this](benchmark::State &s) { DropDownOpen(s, m_inputs.pictureGameFolder(), m_messageFolder); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }

    void addRows(BenchTable &table) const override
    {
        if (table.have("pick_picture/entries:400")) {
            const std::string name = "pick_picture/entries:400";
            // The ratio is the median time over its floor; for example, 12 ms against a 10 ms
            // floor gives 1.2, which meets the 1.5 limit.
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(
                QStringLiteral("A pick in the inventory list to its picture painted (floor: decoding the picture "
                               "file alone and painting an image of its size)"),
                duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                QStringLiteral("<= 1.50"), within(ratio, 0, 1.5));
        }
        if (table.have("drop_down_pictures/entries:400")) {
            const std::string name = "drop_down_pictures/entries:400";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(
                QStringLiteral("Opening the inventory list's drop-down of 400 entries with pictures, first time "
                               "(floor: the same list without pictures)"),
                duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                QStringLiteral("<= 1.30"), within(ratio, 0, 1.3));
            // Fewer than 400 pictures made means the first opening did not make a picture for
            // every one of its entries.
            table.addRow(QStringLiteral("Opening the drop-down of 400 entries: pictures made"),
                         number(table.counter(name, "pictures_made")), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("< 400"), table.counter(name, "pictures_made") < 400 ? Met::Yes : Met::No);
        }
    }

private:
    const BenchInputs &m_inputs;
    const QString m_messageFolder;
    GameEditor m_editor;
};

} // namespace

std::unique_ptr<BenchSubject> makePicturesBench(const BenchInputs &inputs)
{
    auto subject = std::make_unique<PicturesBench>(inputs);
    // A failed setUp returns null, so the caller can stop before registering anything.
    if (!subject->setUp())
        return nullptr;
    return subject;
}
