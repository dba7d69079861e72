// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Controls of a window that has not been shown yet: what they hold is readable, and once the
// window is shown (or a Qt widget is asked for) their widgets have it all, in the order the
// controls were made.
#include "toolkit/Application.h"
#include "toolkit/Bevel.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Font.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"
#include "toolkit/Panel.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/SpinEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <vector>

namespace {

// One window holding one control of each kind that waits for its window, and a panel.
struct Window
{
    tk::Form *form = nullptr;
    tk::PushButton *first = nullptr;
    tk::Memo *memo = nullptr;
    tk::Panel *panel = nullptr;
    tk::PushButton *inPanel = nullptr;
    tk::Label *label = nullptr;
    tk::CheckBox *box = nullptr;
    tk::SpinEdit *field = nullptr;
    int changes = 0;

    Window()
    {
        form = new tk::Form(QStringLiteral("Fenêtre"));
        form->setClientSize(300, 200);
        tk::Application::instance().adoptForm(form, &form);
        first = form->add<tk::PushButton>(QStringLiteral("&Premier"));
        first->setBounds(0, 0, 80, 25);
        memo = form->add<tk::Memo>();
        memo->setBounds(0, 30, 200, 60);
        memo->setLines({QStringLiteral("ligne 1"), QStringLiteral("ligne 2")});
        panel = form->add<tk::Panel>();
        panel->setBounds(0, 100, 300, 50);
        inPanel = panel->add<tk::PushButton>(QStringLiteral("Dans le panneau"));
        inPanel->setBounds(4, 4, 120, 25);
        label = form->add<tk::Label>(QStringLiteral("avant"));
        label->setBounds(210, 0, 80, 20);
        box = form->add<tk::CheckBox>(QStringLiteral("Case"));
        box->setBounds(210, 30, 80, 20);
        field = form->add<tk::SpinEdit>(0, 10, 3);
        field->setBounds(210, 60, 60, 22);
        field->onChange = [this] { ++changes; };
    }
    ~Window() { tk::Application::instance().destroyForms(); }
};

// A window of containers and the controls that draw themselves, each kind once, with
// docking inside a container; change() gives each something else to show.
struct Containers
{
    tk::Form *form = nullptr;
    tk::PushButton *focused = nullptr;
    tk::Panel *panel = nullptr;
    tk::Label *inPanel = nullptr;
    tk::Panel *docked = nullptr;
    tk::Label *dockedRight = nullptr;
    tk::GroupBox *group = nullptr;
    tk::CheckBox *inGroup = nullptr;
    tk::PushButton *afterGroup = nullptr;
    tk::RadioGroup *radio = nullptr;
    tk::Image *image = nullptr;
    tk::Bevel *bevel = nullptr;

    Containers()
    {
        form = new tk::Form(QStringLiteral("Conteneurs"));
        form->setClientSize(400, 300);
        tk::Application::instance().adoptForm(form, &form);
        // The focus stays on this button, so that no other control is drawn focused.
        focused = form->add<tk::PushButton>(QStringLiteral("Focus"));
        focused->setBounds(300, 0, 80, 25);
        form->setInitialFocus(focused);
        panel = form->add<tk::Panel>(QStringLiteral("Panneau"));
        panel->setBounds(0, 0, 200, 60);
        inPanel = panel->add<tk::Label>(QStringLiteral("dedans"));
        inPanel->setBounds(4, 4, 80, 20);
        docked = form->add<tk::Panel>();
        docked->setBounds(0, 0, 0, 30);
        docked->setAlign(tk::Align::Bottom);
        dockedRight = docked->add<tk::Label>(QStringLiteral("à droite"));
        dockedRight->setBounds(0, 0, 50, 0);
        dockedRight->setAlign(tk::Align::Right);
        group = form->add<tk::GroupBox>(QStringLiteral("Groupe"));
        group->setBounds(0, 70, 180, 80);
        inGroup = group->add<tk::CheckBox>(QStringLiteral("Case"));
        inGroup->setBounds(8, 20, 120, 20);
        afterGroup = form->add<tk::PushButton>(QStringLiteral("Après"));
        afterGroup->setBounds(300, 30, 80, 25);
        radio = form->add<tk::RadioGroup>(
            QStringLiteral("Choix"),
            QStringList{QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")});
        radio->setBounds(190, 70, 100, 120);
        image = form->add<tk::Image>();
        image->setBounds(0, 160, 40, 40);
        bevel = form->add<tk::Bevel>(tk::BevelStyle::Raised);
        bevel->setBounds(50, 160, 40, 40);
    }
    ~Containers() { tk::Application::instance().destroyForms(); }

    void change()
    {
        panel->setCaption(QStringLiteral("Changé"));
        panel->setBevels(tk::BevelStyle::Lowered, tk::BevelStyle::Raised);
        panel->setColor(QColor(200, 220, 255));
        inPanel->setCaption(QStringLiteral("aussi"));
        inGroup->setChecked(true);
        radio->setItemIndex(2);
        QImage picture(30, 30, QImage::Format_RGB32);
        picture.fill(QColor(0, 128, 0));
        QPainter(&picture).fillRect(10, 10, 10, 10, Qt::red);
        image->setPicture(picture);
    }

    // What each control shows, in the order they were made.
    std::vector<QImage> looks() const
    {
        std::vector<QImage> shown;
        for (const tk::Control *control : std::initializer_list<const tk::Control *>{
                 panel, inPanel, docked, dockedRight, group, inGroup, radio, image, bevel})
            shown.push_back(control->widget()->grab().toImage());
        return shown;
    }
};

QWidget *nextTabStop(QWidget *widget)
{
    QWidget *next = widget->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus) && next != widget)
        next = next->nextInFocusChain();
    return next;
}

} // namespace

class RealisationTest : public QObject
{
    Q_OBJECT

private slots:
    void aWindowNeverShownKeepsWhatItsControlsWereGiven();
    void showingGivesTheWidgetsWhatTheControlsKept();
    void tabAndStackingFollowTheOrderControlsWereMade();
    void askingForOneWidgetRealisesItsWindow();
    void containersHoldTheirControlsWhenRealised();
    void controlsChangedBeforeTheirWindowIsShownShowTheChange();
};

void RealisationTest::aWindowNeverShownKeepsWhatItsControlsWereGiven()
{
    Window window;
    window.field->setValue(7);
    window.field->setValue(7);
    window.field->setValue(42);
    window.box->setChecked(true);
    window.label->setCaption(QStringLiteral("après"));
    window.label->setFont(tk::makeFont(QStringLiteral("Arial"), 19));
    window.first->setEnabled(false);
    window.inPanel->setVisible(false);

    // A change of the value is one whether or not the field's widget exists yet.
    QCOMPARE(window.changes, 2);
    QCOMPARE(window.field->value(), 10);
    QCOMPARE(window.field->text(), QStringLiteral("10"));
    QVERIFY(window.box->isChecked());
    QCOMPARE(window.label->caption(), QStringLiteral("après"));
    QCOMPARE(window.label->font().pixelSize(), 19);
    QCOMPARE(window.memo->lines(),
             (QStringList{QStringLiteral("ligne 1"), QStringLiteral("ligne 2")}));
    QVERIFY(!window.first->isEnabled());
    QVERIFY(!window.inPanel->isVisible());
    QCOMPARE(window.memo->bounds(), QRect(0, 30, 200, 60));
}

void RealisationTest::showingGivesTheWidgetsWhatTheControlsKept()
{
    Window window;
    window.field->setValue(5);
    window.box->setChecked(true);
    window.label->setCaption(QStringLiteral("après"));
    window.label->setFont(tk::makeFont(QStringLiteral("Arial"), 19));
    window.label->setColor(QColor(255, 0, 0));
    window.first->setEnabled(false);
    window.inPanel->setVisible(false);
    window.inPanel->setHint(QStringLiteral("bulle"));
    const int changes = window.changes;
    window.form->show();

    // Making the widgets is no change of anything.
    QCOMPARE(window.changes, changes);
    QCOMPARE(window.field->editor()->text(), QStringLiteral("5"));
    QVERIFY(static_cast<QAbstractButton *>(window.box->widget())->isChecked());
    auto *label = static_cast<QLabel *>(window.label->widget());
    QCOMPARE(label->text(), QStringLiteral("après"));
    QCOMPARE(label->font().pixelSize(), 19);
    QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(window.memo->editor()->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    QCOMPARE(window.memo->editor()->geometry(), QRect(0, 30, 200, 60));
    QVERIFY(!window.first->widget()->isEnabled());
    QVERIFY(window.inPanel->widget()->isHidden());
    QCOMPARE(window.inPanel->widget()->toolTip(), QStringLiteral("bulle"));
    QCOMPARE(static_cast<QAbstractButton *>(window.first->widget())->text(),
             QStringLiteral("&Premier"));

    // Once shown, the controls and their widgets are one.
    window.field->setValue(6);
    QCOMPARE(window.field->editor()->text(), QStringLiteral("6"));
    QCOMPARE(window.changes, changes + 1);
    QTest::mouseClick(window.box->widget(), Qt::LeftButton);
    QVERIFY(!window.box->isChecked());
}

void RealisationTest::tabAndStackingFollowTheOrderControlsWereMade()
{
    Window window;
    window.form->show();
    // The text box and the fields are made after the buttons, and still come in between.
    QWidget *first = window.first->widget();
    QCOMPARE(nextTabStop(first), window.memo->widget());
    QCOMPARE(nextTabStop(window.memo->widget()), window.inPanel->widget());
    QCOMPARE(nextTabStop(window.inPanel->widget()), window.box->widget());
    QCOMPARE(nextTabStop(window.box->widget()), window.field->widget());

    // The window's controls are all children of its client area.
    const QObjectList stacked = first->parentWidget()->children();
    const qsizetype memo = stacked.indexOf(window.memo->widget());
    const qsizetype panel = stacked.indexOf(window.panel->widget());
    QVERIFY(stacked.indexOf(first) < memo);
    QVERIFY(memo < panel);
    QVERIFY(panel < stacked.indexOf(window.label->widget()));

    // A control made in a window already shown is there at once, after the others.
    tk::Label *later = window.form->add<tk::Label>(QStringLiteral("plus tard"));
    QVERIFY(later->isRealised());
    QCOMPARE(static_cast<QLabel *>(later->qtWidget())->text(), QStringLiteral("plus tard"));
    QCOMPARE(first->parentWidget()->children().last(), later->qtWidget());
}

void RealisationTest::askingForOneWidgetRealisesItsWindow()
{
    Window window;
    QWidget *field = window.field->widget();
    QCOMPARE(field->window(), window.form->qtWidget());
    QCOMPARE(static_cast<QLineEdit *>(field)->text(), QStringLiteral("3"));
    // Its neighbours are realised with it, so that the window keeps its order.
    QVERIFY(window.first->isRealised());
    QVERIFY(window.inPanel->isRealised());
    QVERIFY(!window.form->isVisible());
    QCOMPARE(nextTabStop(window.box->widget()), field);
}

void RealisationTest::containersHoldTheirControlsWhenRealised()
{
    Containers window;
    // A hidden window holds no widget of its own controls, yet they say what they hold.
    for (const tk::Control *control : std::initializer_list<const tk::Control *>{
             window.panel, window.inPanel, window.group, window.radio, window.image, window.bevel})
        QVERIFY(!control->qtWidget());
    window.change();
    QCOMPARE(window.panel->caption(), QStringLiteral("Changé"));
    QCOMPARE(window.radio->itemIndex(), 2);
    QCOMPARE(window.radio->items(),
             (QStringList{QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")}));
    QCOMPARE(window.image->picture().size(), QSize(30, 30));
    QVERIFY(window.inGroup->isChecked());

    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form->qtWidget()));
    QWidget *client = window.focused->widget()->parentWidget();
    QCOMPARE(window.panel->widget()->parentWidget(), client);
    QCOMPARE(window.inPanel->widget()->parentWidget(), window.panel->widget());
    QCOMPARE(window.dockedRight->widget()->parentWidget(), window.docked->widget());
    QCOMPARE(window.inGroup->widget()->parentWidget(), window.group->widget());
    QCOMPARE(window.inPanel->widget()->geometry(), QRect(4, 4, 80, 20));
    // Docked at the bottom of the window, and its label at the right of the panel.
    QCOMPARE(window.docked->widget()->geometry(), QRect(0, 270, 400, 30));
    QCOMPARE(window.dockedRight->widget()->geometry(), QRect(350, 0, 50, 30));
    // The check box in the group comes in the Tab order where its group box was made.
    QCOMPARE(nextTabStop(window.focused->widget()), window.inGroup->widget());
    QCOMPARE(nextTabStop(window.inGroup->widget()), window.afterGroup->widget());
    QCOMPARE(nextTabStop(window.afterGroup->widget())->parentWidget(), window.radio->widget());
    QVERIFY(window.radio->itemButton(2)->isChecked());
    QCOMPARE(window.radio->itemButton(0)->text(), QStringLiteral("un"));

    // Once shown, a choice clicked is the group's.
    QTest::mouseClick(window.radio->itemButton(1), Qt::LeftButton);
    QCOMPARE(window.radio->itemIndex(), 1);
}

void RealisationTest::controlsChangedBeforeTheirWindowIsShownShowTheChange()
{
    // Changed once shown, as the widgets have always been changed ...
    std::vector<QImage> changedShown;
    {
        Containers window;
        window.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.form->qtWidget()));
        window.change();
        QApplication::processEvents();
        changedShown = window.looks();
    }
    // ... and changed before the widgets exist.
    Containers window;
    window.change();
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form->qtWidget()));
    const std::vector<QImage> changedHidden = window.looks();
    QCOMPARE(changedHidden.size(), changedShown.size());
    for (std::size_t k = 0; k < changedShown.size(); ++k) {
        QVERIFY2(!changedShown[k].isNull(), qPrintable(QString::number(k)));
        QVERIFY2(changedHidden[k] == changedShown[k], qPrintable(QString::number(k)));
    }
}

QTEST_MAIN(RealisationTest)

#include "test_realisation.moc"
