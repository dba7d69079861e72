// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told of every window and control, read through Qt's accessibility
// interfaces as its AT-SPI bridge reads them: roles, names, states, values and actions, and
// that acting through them does what the mouse or the keyboard would.
#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "printing/U_imp.h"
#include "shell/U_about.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "tests/support/ProgramFixture.h"
#include "toolkit/Accessibility.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Control.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Qt makes the interface at the first query and keeps it in its cache, which owns it: tests do not
// delete the pointer themselves, and it is of no use once the widget is gone.
QAccessibleInterface *described(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QAccessibleInterface *described(const tk::Control *control)
{
    return described(control->widget());
}

// An interface without actions gives an empty list, so callers can ask contains() or value(0)
// without a null check of their own.
QStringList actionsOf(QAccessibleInterface *iface)
{
    return iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
}

// The caption is the key, so the windows' captions have to differ: the first match wins. An
// unknown caption gives null, which the calling test turns into a failure.
tk::Form *formNamed(const QString &name)
{
    tk::Form *const forms[] = {F_une, F_manuel, F_Prog, F_simul, F_Enonce, F_imp, AboutBox};
    for (tk::Form *form : forms) {
        if (form->caption() == name)
            return form;
    }
    return nullptr;
}

// The control each row names, found the way the windows declare it.
tk::Control *controlNamed(const QString &which)
{
    // Rows count segments from 0 and the check boxes count from 1: box 0 is CheckBox1 and box 7 is
    // CheckBox8. The pictures further down, Image1 to Image8, are shifted in the same way.
    if (which == "lesson box 0")
        return F_manuel->CheckBox1;
    if (which == "lesson box 7")
        return F_manuel->CheckBox8;
    if (which == "readout")
        return F_manuel->Label1;
    if (which == "lesson task")
        return F_manuel->Memo1;
    if (which == "value 3")
        return F_Prog->valueField(3);
    if (which == "delay 3")
        return F_Prog->delayField(3);
    if (which == "value 10")
        return F_Prog->valueField(10);
    if (which == "steps")
        return F_Prog->SpinEdit11;
    if (which == "step panel 3")
        return F_Prog->stepPanel(3);
    if (which == "run once")
        return F_Prog->BitBtn4;
    if (which == "lights off")
        return F_Prog->SpeedButton1;
    if (which == "exercise 1")
        return F_une->SpeedButton2;
    if (which == "quit")
        return F_une->BitBtn1;
    if (which == "segment 0")
        return F_simul->Image1;
    if (which == "segment 7")
        return F_simul->Image8;
    if (which == "display close")
        return F_simul->BitBtn2;
    if (which == "statement")
        return F_Enonce->Memo1;
    if (which == "about icon")
        return AboutBox->ProgramIcon;
    if (which == "print")
        return F_imp->SpeedButton2;
    // A row name without a branch above ends here. controlsSayWhatTheyAre reports the null as a
    // failure; the spin edit tests use the result unchecked, so their rows must match a branch
    // exactly.
    return nullptr;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and around every row of a _data
// table, so each row starts with newly created windows and start values, and no row depends on
// what an earlier one clicked. Most tests drive the windows through the toolkit controls and read
// the outcome through described(), or act through described() and read the outcome from the
// controls and the shared globals.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowsAreFramesAndDialogs_data();
    void windowsAreFramesAndDialogs();
    void controlsSayWhatTheyAre_data();
    void controlsSayWhatTheyAre();
    void everyControlOfEveryWindowHasAName();
    void spinEditsAreValues_data();
    void spinEditsAreValues();
    void settingAValueRaisesTheChangeEvent();
    void tickingThroughTheToggleActionRunsTheLesson();
    void aDisabledButtonIgnoresItsPressAction();
    void aHiddenButtonCannotBePressed();
    void aWindowBlockedByAModalOneTakesNoAction();
    void theHintIsTheDescription();
    void theDisplaySaysWhatIsLit();
    void theRunnerMarksTheCurrentStep();
    void namesSurviveTheWidgetsDescriptionBeingDropped();
    void spinEditsSayTheirLimits_data();
    void spinEditsSayTheirLimits();
    void theMainMenuShortcutsOpenTheirWindows_data();
    void theMainMenuShortcutsOpenTheirWindows();
    void segmentsReadAsTextWithTheirState();
    void aZeroSecondLoopRaisesFewEvents();

private:
    std::unique_ptr<ProgramFixture> program_;
};

void AccessibilityTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
}

void AccessibilityTest::cleanup()
{
    // The watcher and the listening flag do not belong to the fixture and would last into the next
    // test. They are dropped before the windows, so that no event raised while those are destroyed
    // reaches a test's watcher.
    tk::accessibility::watchEvents(nullptr);
    tk::accessibility::setListening(false);
    program_.reset();
}

// Each caption serves twice: it finds the form and is the name the form must give. Roles are
// stored as int, a type QFETCH can read without a registration of its own.
void AccessibilityTest::windowsAreFramesAndDialogs_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("role");
    QTest::newRow("main menu") << "LUCIMAL" << int(QAccessible::Window);
    QTest::newRow("lesson") << "Agir sur les segments" << int(QAccessible::Window);
    QTest::newRow("programmer") << "Cycle avec temporisations" << int(QAccessible::Window);
    QTest::newRow("display") << "Afficheur" << int(QAccessible::Window);
    QTest::newRow("statement") << "Travail à faire" << int(QAccessible::Window);
    QTest::newRow("print dialog") << "Impression des cycles créés" << int(QAccessible::Dialog);
    QTest::newRow("about box") << "A propos" << int(QAccessible::Dialog);
}

void AccessibilityTest::windowsAreFramesAndDialogs()
{
    QFETCH(QString, caption);
    QFETCH(int, role);
    tk::Form *form = formNamed(caption);
    QVERIFY(form);
    QAccessibleInterface *iface = described(form->widget());
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), caption);
}

void AccessibilityTest::controlsSayWhatTheyAre_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<QString>("action");

    // The enum values are widened to int here because the "role" column holds int, and a row's
    // values must have exactly the type of their column.
    const int button = QAccessible::Button;
    const int spin = QAccessible::SpinBox;
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QTest::newRow("lesson box 0") << "lesson box 0" << int(QAccessible::CheckBox)
                                  << "0 : barre du haut" << true << toggle;
    QTest::newRow("lesson box 7") << "lesson box 7" << int(QAccessible::CheckBox)
                                  << "7 : point décimal" << true << toggle;
    QTest::newRow("readout") << "readout" << int(QAccessible::StaticText) << "Valeur obtenue"
                             << false << QString();
    QTest::newRow("lesson task") << "lesson task" << int(QAccessible::EditableText)
                                 << "Travail à faire" << true << QString();
    QTest::newRow("value 3") << "value 3" << spin << "Valeur de l'étape 3" << true << QString();
    QTest::newRow("delay 3") << "delay 3" << spin << "Temporisation de l'étape 3, en secondes"
                             << true << QString();
    QTest::newRow("value 10") << "value 10" << spin << "Valeur de l'étape 10" << true << QString();
    QTest::newRow("steps") << "steps" << spin << "Nombre d'étapes" << true << QString();
    QTest::newRow("step panel 3") << "step panel 3" << int(QAccessible::Pane) << "Étape 3" << false
                                  << QString();
    QTest::newRow("run once") << "run once" << button << "Exécuter une fois" << true << press;
    // Picture buttons: pressed through the screen reader, never focused.
    QTest::newRow("lights off") << "lights off" << button << "Eteindre segments" << false << press;
    QTest::newRow("exercise 1") << "exercise 1" << button << "Exercice numéro 1" << false << press;
    QTest::newRow("print") << "print" << button << "Imprimer" << false << press;
    QTest::newRow("quit") << "quit" << button << "Quitter" << true << press;
    QTest::newRow("segment 0") << "segment 0" << int(QAccessible::Graphic) << "0 : barre du haut"
                               << false << QString();
    QTest::newRow("segment 7") << "segment 7" << int(QAccessible::Graphic) << "7 : point décimal"
                               << false << QString();
    QTest::newRow("display close") << "display close" << button << "Fermer" << true << press;
    QTest::newRow("statement") << "statement" << int(QAccessible::EditableText)
                               << "Énoncé de l'exercice" << true << QString();
    QTest::newRow("about icon") << "about icon" << int(QAccessible::Graphic) << "Icône de Lucimal"
                                << false << QString();
}

void AccessibilityTest::controlsSayWhatTheyAre()
{
    QFETCH(QString, which);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(QString, action);
    tk::Control *control = controlNamed(which);
    QVERIFY(control);
    QAccessibleInterface *iface = described(control);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The state's flags are one-bit fields of a wider integer; the cast gives QCOMPARE two values
    // of the same type.
    QCOMPARE(bool(iface->state().focusable), focusable);
    // The expected action must come first in the list, not just be in it. Rows with an empty
    // action leave the list unchecked.
    if (!action.isEmpty())
        QCOMPARE(actionsOf(iface).value(0), action);
}

void AccessibilityTest::everyControlOfEveryWindowHasAName()
{
    tk::Form *const forms[] = {F_une, F_manuel, F_Prog, F_simul, F_Enonce, F_imp, AboutBox};
    // Counts the controls examined. If the search below found no widget, or the property went by
    // another name, the loop would check nothing and still pass; the minimum at the end turns that
    // into a failure.
    int named = 0;
    for (tk::Form *form : forms) {
        // The form's widget comes with every control's widget made.
        const QList<QWidget *> widgets = form->widget()->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // Widgets without this property are passed over, such as the inner parts Qt gives a
            // composite widget. They are not controls of their own and need no name.
            if (!widget->property("tk.control").isValid())
                continue;
            ++named;
            QAccessibleInterface *iface = described(widget);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(form->caption() + QStringLiteral(": a ") +
                                QString::fromLatin1(widget->metaObject()->className()) +
                                QStringLiteral(" has no name")));
        }
    }
    // Every control of the seven windows, the ten step rows included.
    QVERIFY2(named >= 90, qPrintable(QString::number(named)));
}

void AccessibilityTest::spinEditsAreValues_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("initial");
    QTest::newRow("value") << "value 3" << 0 << 255 << 0;
    QTest::newRow("delay") << "delay 3" << 0 << 10 << 0;
    QTest::newRow("steps") << "steps" << 2 << 10 << 10;
}

void AccessibilityTest::spinEditsAreValues()
{
    QFETCH(QString, which);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, initial);
    // The cast is unchecked, so every row of this table must name a spin edit.
    auto *field = static_cast<tk::SpinEdit *>(controlNamed(which));
    QAccessibleValueInterface *value = described(field)->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), minimum);
    QCOMPARE(value->maximumValue().toInt(), maximum);
    QCOMPARE(value->currentValue().toInt(), initial);
    // The range from 0 to -1 stands for the whole text. The field must show its number alone, with
    // no unit or limits around it.
    QCOMPARE(described(field)->textInterface()->text(0, -1), QString::number(initial));

    // A value set through the screen reader is one the arrows could reach: within the limits.
    value->setCurrentValue(maximum + 5);
    // For the value field 255 + 5 = 260 comes back as 255, and for the step count 10 + 5 = 15
    // comes back as 10: a number out of range is brought to the nearest limit, not refused.
    QCOMPARE(field->value(), maximum);
    value->setCurrentValue(minimum - 5);
    QCOMPARE(field->value(), minimum);
    // A number inside the range is taken as it is: 1 for a value or a delay, 3 for the step count.
    // It has to arrive in the field's text as well as in the value the interface reports.
    value->setCurrentValue(minimum + 1);
    QCOMPARE(field->text(), QString::number(minimum + 1));
    QCOMPARE(value->currentValue().toInt(), minimum + 1);
}

// Checks that a value set through the interface runs the same change handler as typing does. The
// count starts at 10, so 4 is a real change: it must reach nbetapes, and the rows must end exactly
// between 4 and 5.
void AccessibilityTest::settingAValueRaisesTheChangeEvent()
{
    F_une->SpeedButton2->click();
    QVERIFY(F_Prog->isVisible());
    described(F_Prog->SpinEdit11)->valueInterface()->setCurrentValue(4);
    QCOMPARE(nbetapes, 4);
    QVERIFY(F_Prog->valueField(4)->isVisible());
    QVERIFY(!F_Prog->valueField(5)->isVisible());
}

void AccessibilityTest::tickingThroughTheToggleActionRunsTheLesson()
{
    F_une->SpeedButton1->click();
    QVERIFY(F_manuel->isVisible());
    // CheckBox2 and CheckBox3 stand for segments 1 and 2, worth 2 and 4, hence the 6 expected
    // below. CheckBox1, worth 1, stays clear and shows that no neighbour was ticked along with
    // them.
    for (tk::CheckBox *box : {F_manuel->CheckBox2, F_manuel->CheckBox3})
        described(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The click comes once the screen reader has had its answer.
    QTRY_COMPARE(F_manuel->Label1->caption(), QStringLiteral("6"));
    QVERIFY(described(F_manuel->CheckBox2)->state().checked);
    QVERIFY(!described(F_manuel->CheckBox1)->state().checked);
    QCOMPARE(valeurmanuel, std::int16_t(6));

    QAccessibleInterface *readout = described(F_manuel->Label1);
    QCOMPARE(readout->textInterface()->text(0, -1), QStringLiteral("6"));
    QCOMPARE(readout->valueInterface()->currentValue().toInt(), 6);
    // The new value is announced by the window, while a screen reader listens.
    tk::accessibility::setListening(true);
    // CheckBox8 stands for segment 7, worth 128, and the two earlier boxes stay ticked: 6 + 128 =
    // 134. Listening is switched on before this step because the announcement checked below is
    // made for a listener.
    described(F_manuel->CheckBox8)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(F_manuel->Label1->caption(), QStringLiteral("134"));
    QCOMPARE(tk::accessibility::lastAnnouncement(F_manuel->widget()),
             QStringLiteral("Valeur obtenue : 134"));
}

void AccessibilityTest::aDisabledButtonIgnoresItsPressAction()
{
    F_une->SpeedButton2->click();
    // Ten seconds on step 1 keep the run on that step through all the checks below. With the
    // default delay of 0 it could move on, and the red field would then prove nothing.
    F_Prog->delayField(1)->setValue(10);
    F_Prog->BitBtn4->click();
    QVERIFY(!F_Prog->SpeedButton1->isEnabled());
    QAccessibleInterface *lightsOff = described(F_Prog->SpeedButton1);
    // Leaving the action out of the list is half of the rule. A client can still ask for it by
    // name, so the next line does just that and the request has to be without effect.
    QVERIFY(actionsOf(lightsOff).isEmpty() ||
            !actionsOf(lightsOff).contains(QAccessibleActionInterface::pressAction()));
    lightsOff->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // An accepted action clicks later, from the event loop, so an immediate check would pass even
    // if the press had been taken. The wait gives such a click time to happen.
    QTest::qWait(50);
    // The lights-off button would clear the current step's mark. A field that is still red shows
    // that the press was dropped.
    QCOMPARE(F_Prog->valueField(1)->color(), tk::color::red);
    F_Prog->BitBtn3->click();
}

void AccessibilityTest::aHiddenButtonCannotBePressed()
{
    // "Impressions" is hidden for good: the print dialog stays out of reach.
    F_une->showMaximized();
    QAccessibleInterface *printing = described(F_une->SpeedButton7);
    // The menu window itself is on screen, so the missing press action comes from the button's own
    // hidden state and not from that of its window.
    QVERIFY(!actionsOf(printing).contains(QAccessibleActionInterface::pressAction()));
    printing->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QVERIFY(!F_imp->isVisible());
}

// While the about box is open the other windows take no input, and a screen reader's
// actions are input like any other.
void AccessibilityTest::aWindowBlockedByAModalOneTakesNoAction()
{
    // The order matters: exercise 1 is opened last, which leaves exercice at 1, the value the
    // first attempt compares with. All three windows must be visible, or an action could be
    // refused for being hidden and not for being blocked.
    F_une->showMaximized();
    F_une->SpeedButton1->click();
    F_une->SpeedButton2->click();
    QVERIFY(F_manuel->isVisible() && F_Prog->isVisible());
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // One forbidden action, and a test of whether it had an effect. Each test looks at a different
    // piece of state, so an attempt that gets through is reported under its own name and does not
    // make the others fail.
    struct Attempt
    {
        const char *what;
        std::function<void()> act;
        std::function<bool()> changed;
    };
    const Attempt attempts[] = {
        {"exercise 3 pressed",
         [&] { described(F_une->SpeedButton9)->actionInterface()->doAction(press); },
         [] { return exercice != 1; }},
        {"quit pressed", [&] { described(F_une->BitBtn1)->actionInterface()->doAction(press); },
         [] { return tk::Application::instance().isTerminated(); }},
        {"lesson box toggled",
         [&] { described(F_manuel->CheckBox1)->actionInterface()->doAction(toggle); },
         [] { return F_manuel->CheckBox1->isChecked(); }},
        {"run once pressed",
         [&] { described(F_Prog->BitBtn4)->actionInterface()->doAction(press); },
         [] { return !F_Prog->SpeedButton1->isEnabled(); }},
        {"value set",
         [&] { described(F_Prog->valueField(1))->valueInterface()->setCurrentValue(5); },
         [] { return F_Prog->valueField(1)->value() != 0; }},
    };
    // Results are gathered here and checked after showModal() returns. A QVERIFY inside the
    // timer's function would leave that function alone, with the about box still open and the test
    // stuck in its loop.
    QStringList offered, changed;
    // showModal() does not return until the box is closed, so the attempts have to run from a
    // timer inside its loop. The locals captured by reference are still alive then, because this
    // function is waiting in that call.
    QTimer::singleShot(50, [&] {
        for (const Attempt &attempt : attempts) {
            attempt.act();
            // Accepted actions take effect from the event loop, so each attempt is given a moment
            // before its state is read.
            QTest::qWait(30);
            if (attempt.changed())
                changed << QString::fromLatin1(attempt.what);
        }
        // Buttons and check boxes have different types; the casts give the list one common type.
        // One control of each kind is enough to cover both action names.
        for (tk::Control *control : {static_cast<tk::Control *>(F_une->SpeedButton9),
                                     static_cast<tk::Control *>(F_manuel->CheckBox1)}) {
            const QStringList actions = actionsOf(described(control));
            if (actions.contains(press) || actions.contains(toggle))
                offered << control->accessibleName();
        }
        // Ends the modal loop. Without this click showModal() below would not return and the test
        // would hang.
        AboutBox->OKButton->click();
    });
    AboutBox->showModal();
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u", ")));
    QVERIFY2(offered.isEmpty(), qPrintable(offered.join(u", ")));
    // Closed, the box blocks nothing any more.
    described(F_manuel->CheckBox1)->actionInterface()->doAction(toggle);
    // The same toggle that was refused above now works, which shows that the open box was what
    // stopped it and not a toggle that does nothing at all.
    QTRY_VERIFY(F_manuel->CheckBox1->isChecked());
}

// What the mouse pointer shows in a tooltip, the screen reader says as the description.
void AccessibilityTest::theHintIsTheDescription()
{
    QCOMPARE(described(F_une->BitBtn1)->text(QAccessible::Description),
             QStringLiteral("Quitter le logiciel Lucimal"));
    // A button without a hint has an empty description; its name is not repeated there.
    QCOMPARE(described(F_une->BitBtn2)->text(QAccessible::Description), QString());
}

void AccessibilityTest::theDisplaySaysWhatIsLit()
{
    F_une->SpeedButton1->click();
    QAccessibleInterface *display = described(F_simul->widget());
    QCOMPARE(display->text(QAccessible::Description), QStringLiteral("Aucun segment allumé"));
    // Both boxes are ticked before the single CheckBox1Click() call, so that one call has to bring
    // both segments into the description.
    F_manuel->CheckBox2->setChecked(true);
    F_manuel->CheckBox3->setChecked(true);
    F_manuel->CheckBox1Click();
    QCOMPARE(display->text(QAccessible::Description),
             QStringLiteral("Segments allumés : barre en haut à droite, barre en bas à droite"));
    // The window's description names the lit segments together, while each picture tells its own
    // state. All eight are read, so a segment lit by mistake is found as well as one left dark.
    for (int segment = 0; segment < 8; ++segment) {
        const QString state =
            segment == 1 || segment == 2 ? QStringLiteral("allumé") : QStringLiteral("éteint");
        QCOMPARE(described(F_simul->segmentImage(segment))->text(QAccessible::Description), state);
    }
}

void AccessibilityTest::theRunnerMarksTheCurrentStep()
{
    F_une->SpeedButton2->click();
    // Two steps with the default delay of 0 make the run end by itself almost at once, on step 2.
    F_Prog->SpinEdit11->setValue(2);
    F_Prog->BitBtn4->click();
    // Gathers every marked step instead of looking for one, so a mark left behind on an earlier
    // step makes the comparison fail too.
    auto currentSteps = [] {
        QStringList current;
        for (int step = 1; step <= 10; ++step) {
            QAccessibleInterface *field = described(F_Prog->valueField(step));
            if (field->text(QAccessible::Description).startsWith(u"étape en cours, "))
                current << field->text(QAccessible::Name);
        }
        return current;
    };
    // Read straight after the click, before the event loop has run: step 1 is started by the click
    // itself and not by the first timer tick.
    QCOMPARE(currentSteps(), QStringList{QStringLiteral("Valeur de l'étape 1")});
    // BitBtn4 is disabled during a run, so its being enabled again tells that the run is over.
    QTRY_VERIFY(F_Prog->BitBtn4->isEnabled());
    // The last step keeps its mark after the run has ended. It goes when the lights are switched
    // off, which the next lines check.
    QCOMPARE(currentSteps(), QStringList{QStringLiteral("Valeur de l'étape 2")});
    F_Prog->SpeedButton1->click();
    QVERIFY(currentSteps().isEmpty());
}

void AccessibilityTest::namesSurviveTheWidgetsDescriptionBeingDropped()
{
    // Qt may describe a widget again at any time (a window realised late, a cache cleared):
    // what it then says comes from the control, not from the description it dropped.
    QWidget *field = F_Prog->valueField(3)->widget();
    // Takes the interface out of Qt's cache and destroys it, so the query below has to build a new
    // one. Any pointer got from an earlier query of this field is invalid from here on.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described(field)));
    QAccessibleInterface *again = described(field);
    QCOMPARE(again->text(QAccessible::Name), QStringLiteral("Valeur de l'étape 3"));
    QCOMPARE(int(again->role()), int(QAccessible::SpinBox));
}

void AccessibilityTest::spinEditsSayTheirLimits_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("limits");
    QTest::newRow("value 3") << "value 3"
                             << "de 0 à 255";
    QTest::newRow("delay 3") << "delay 3"
                             << "de 0 à 10";
    QTest::newRow("steps") << "steps"
                           << "de 2 à 10";
}

void AccessibilityTest::spinEditsSayTheirLimits()
{
    QFETCH(QString, which);
    QFETCH(QString, limits);
    // No cycle has been started, so the description is the limits alone, without the running-step
    // prefix that theRunnerMarksTheCurrentStep looks for.
    QCOMPARE(described(controlNamed(which))->text(QAccessible::Description), limits);
}

// The picture buttons take no focus; their shortcuts open what a click opens, and a screen
// reader reads each as the button's accelerator.
void AccessibilityTest::theMainMenuShortcutsOpenTheirWindows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("binding");
    // The number exercice must hold once the window is open; 0 marks the lesson, which opens
    // another window and leaves that check out.
    QTest::addColumn<int>("exercise");
    QTest::newRow("Alt+1") << int(Qt::Key_1) << "exercise 1"
                           << "<Alt>1" << 1;
    QTest::newRow("Alt+2") << int(Qt::Key_2) << "exercise 2"
                           << "<Alt>2" << 2;
    QTest::newRow("Alt+3") << int(Qt::Key_3) << "exercise 3"
                           << "<Alt>3" << 3;
    QTest::newRow("Alt+4") << int(Qt::Key_4) << "exercise 4"
                           << "<Alt>4" << 4;
    QTest::newRow("Alt+C") << int(Qt::Key_C) << "lesson"
                           << "<Alt>c" << 0;
}

void AccessibilityTest::theMainMenuShortcutsOpenTheirWindows()
{
    QFETCH(int, key);
    QFETCH(QString, which);
    QFETCH(QString, binding);
    QFETCH(int, exercise);
    tk::Button *const buttons[] = {F_une->SpeedButton2, F_une->SpeedButton8, F_une->SpeedButton9,
                                   F_une->SpeedButton10, F_une->SpeedButton1};
    // Goes in step with the buttons array above: the position of a name is the position of its
    // button. A new row needs an entry at the same place in both, since indexOf gives -1 for an
    // unknown name and the array is indexed with it unchecked.
    const QStringList names = {"exercise 1", "exercise 2", "exercise 3", "exercise 4", "lesson"};
    tk::Button *button = buttons[names.indexOf(which)];
    F_une->showMaximized();
    QWidget *window = F_une->widget();
    window->activateWindow();
    // A shortcut is matched in the active window, and activation arrives from the window system a
    // little later. A key sent before that could be lost.
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
    if (exercise) {
        QTRY_VERIFY(F_Prog->isVisible());
        QCOMPARE(exercice, exercise);
    } else {
        QTRY_VERIFY(F_manuel->isVisible());
    }
    QAccessibleActionInterface *actions = described(button)->actionInterface();
    // The whole list is compared, so the places count: three entries, the first two empty and the
    // shortcut in the third. The letter is written in lower case there, "<Alt>c" for Alt+C.
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             (QStringList{QString(), QString(), binding}));
    // The picture buttons still take no focus, and "Impressions" stays hidden.
    QVERIFY(button->widget()->focusPolicy() == Qt::NoFocus);
    QVERIFY(!F_une->SpeedButton7->isVisible());
    QVERIFY(!F_imp->isVisible());
}

// A screen reader's review of the display reads each segment with its state.
void AccessibilityTest::segmentsReadAsTextWithTheirState()
{
    F_une->SpeedButton1->click();
    F_manuel->CheckBox2->setChecked(true);
    F_manuel->CheckBox1Click();
    // CheckBox2 lights segment 1 and leaves segment 0 dark, so these two pictures cover both
    // endings of the text.
    QAccessibleTextInterface *top = described(F_simul->segmentImage(0))->textInterface();
    QAccessibleTextInterface *right = described(F_simul->segmentImage(1))->textInterface();
    QVERIFY(top && right);
    QCOMPARE(top->text(0, -1), QStringLiteral("0 : barre du haut, éteint"));
    QCOMPARE(right->text(0, -1), QStringLiteral("1 : barre en haut à droite, allumé"));
    // The menu's picture says all in its name and has no text.
    QVERIFY(!described(F_une->Image1)->textInterface());
}

// A loop of 0-second steps changes fields, segments and the window's description a hundred
// times a second: a screen reader hears of them at most about once a second.
void AccessibilityTest::aZeroSecondLoopRaisesFewEvents()
{
    // The watcher below captures nothing, so what it counts must be static. Static counters keep
    // their values between calls, hence the reset before use.
    static int raised = 0;
    static int announced = 0;
    raised = announced = 0;
    tk::accessibility::setListening(true);
    // Counts every event in raised, and those of type ObjectShow in announced as well: an
    // announcement is part of both limits below.
    tk::accessibility::watchEvents([](const QAccessibleEvent &event) {
        ++raised;
        if (event.type() == QAccessible::ObjectShow)
            ++announced;
    });
    F_une->SpeedButton2->click();
    // Four steps with the values 37, 74, 111 and 148 and delays left at 0. The values all differ,
    // so each tick changes the segments and gives the toolkit something it could report.
    F_Prog->SpinEdit11->setValue(4);
    for (int step = 1; step <= 4; ++step)
        F_Prog->valueField(step)->setValue(step * 37);
    // Opening the window and filling in the fields raise events of their own; counting starts
    // afresh so that the limits apply to the running loop alone.
    raised = announced = 0;
    QElapsedTimer running;
    running.start();
    F_Prog->BitBtn2->click();
    QTest::qWait(2500);
    F_Prog->BitBtn3->click();
    // The limits use the time really taken, since a loaded machine can stretch the wait well
    // beyond 2.5 seconds and more events are then in order.
    const double seconds = running.elapsed() / 1000.0;
    tk::accessibility::watchEvents(nullptr);
    // For a run of 2.5 seconds this allows 50 events in all, where a hundred steps a second would
    // raise several hundred. The next line then allows 2 or 3 announcements: at least 2, so that
    // complete silence fails as well, and at most 3.5.
    QVERIFY2(raised <= 20 * seconds, qPrintable(QString::number(raised)));
    QVERIFY2(announced >= 2 && announced <= seconds + 1, qPrintable(QString::number(announced)));
}

// Supplies main(), which creates the application object before any test runs; the windows built in
// init() need it.
QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
