// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cycle/U_prog.h"

#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "printing/U_imp.h"
#include "resources/artwork/Artwork.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "toolkit/Colors.h"
#include "toolkit/Font.h"

#include <limits>
#include <tuple>

// Builds the window where a cycle is entered and plays that cycle on the display window. A run
// button blanks the display, sets etape to 0 and calls suite, which shows one step and arms Timer1
// for that step's delay. The tick then moves to the next step, wraps to step 1 or ends the run, so
// the timer is armed afresh for each step. The run's state lives in the globals below, and a
// step's fields are read only when that step starts, so edits made during a run take effect on
// steps still to come.
std::int16_t valeur = 0;
std::int32_t etape = 0;
std::int32_t nbetapes = 0;
bool boucle = false;

TF_Prog *F_Prog = nullptr;

namespace {

// The header's arrays and the std::tie lists in the constructor also hold ten entries; all must
// change together.
constexpr int stepCount = 10;
constexpr int rowPitch = 64;
// A delay of 0 still shows its step: for the shortest interval the timer gives.
constexpr int flashMilliseconds = 10;

int delayMilliseconds(int seconds)
{
    if (seconds == 0)
        return flashMilliseconds;
    // Only a field still being typed in can hold a negative or huge delay: the step then
    // stays until the pupil stops the cycle.
    const long long milliseconds = static_cast<long long>(seconds) * 1000;
    // 2147483 s gives 2147483000 ms, which still fits an int; 2147484 s gives 2147484000, above
    // the maximum of 2147483647, and is capped. The product is formed in 64 bits so that this test
    // sees its true value.
    if (milliseconds <= 0 || milliseconds > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(milliseconds);
}

} // namespace

TF_Prog::TF_Prog() : tk::Form(QStringLiteral("Cycle avec temporisations"))
{
    setDesignedPosition(6, 16);
    setOuterSize(416, 746);
    setColor(tk::color::aqua);
    setFont(tk::makeFont(QStringLiteral("System"), 13));

    GroupBox1 = add<tk::GroupBox>(QStringLiteral("Etapes du cycle"));
    GroupBox1->setBounds(0, 0, 201, 681);
    for (int step = 1; step <= stepCount; ++step)
        addStepRow(step);
    // The designer's names of the rows' controls, in step order.
    std::tie(Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10) =
        std::tuple_cat(panels_);
    // std::tuple_cat turns the array into a tuple that std::tie can assign, and the code compiles
    // only if both sides have the same number of entries. The named members are copies of the
    // pointers, so the rows must have been added first.
    std::tie(SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6, SpinEdit7, SpinEdit8,
             SpinEdit9, SpinEdit10) = std::tuple_cat(valueFields_);
    // The label numbers have gaps: step 2 has Label5 and step 4 has Label14. Reach a label by its
    // step through delayLabel, not by its name.
    std::tie(Label1, Label5, Label6, Label14, Label15, Label16, Label19, Label20, Label21,
             Label22) = std::tuple_cat(delayLabels_);
    std::tie(SpinEdit21, SpinEdit22, SpinEdit23, SpinEdit24, SpinEdit25, SpinEdit26, SpinEdit27,
             SpinEdit28, SpinEdit29, SpinEdit30) = std::tuple_cat(delayFields_);

    Label18 = add<tk::Label>(QStringLiteral("Nombre d'étapes"));
    Label18->setFont(tk::makeFont(QStringLiteral("Arial"), 19, tk::Bold));
    Label18->setTextColor(tk::color::windowText);
    Label18->setBounds(224, 16, 0, 0);
    // Comes after the font and caption are set, since the size given above is 0 by 0.
    Label18->fitToCaption();

    SpinEdit11 = add<tk::SpinEdit>(2, 10, 10);
    SpinEdit11->setBounds(264, 48, 73, 32);
    SpinEdit11->setColor(tk::color::yellow);
    SpinEdit11->setFont(tk::makeFont(QStringLiteral("Arial"), 19));
    SpinEdit11->setAccessibleName(QStringLiteral("Nombre d'étapes"));

    BitBtn6 = addButton(QStringLiteral("&TRAVAIL A FAIRE"), 202,
                        tk::Glyph::fromArtwork(art::GlyphId::Help, 18));
    BitBtn4 = addButton(QStringLiteral("Exécuter une fois"), 245,
                        tk::Glyph::fromArtwork(art::GlyphId::Lamp, 18));
    BitBtn2 = addButton(QStringLiteral("Exécuter en &boucle"), 295,
                        tk::Glyph::fromArtwork(art::GlyphId::LoopArrows, 18));
    BitBtn3 = addButton(QStringLiteral("&Stopper l'exécution"), 346,
                        tk::Glyph::fromArtwork(art::GlyphId::RedCross, 18));

    SpeedButton1 = add<tk::PictureButton>(QStringLiteral("Eteindre segments"));
    SpeedButton1->setBounds(216, 391, 161, 35);
    SpeedButton1->setGlyph(tk::Glyph::fromArtwork(art::GlyphId::LampOff, 18));

    // Hidden unless the teacher's settings show it (shell/Startup.cpp); then it takes the
    // focus in its place in the tab order, as the buttons around it do.
    SpeedButton2 = addButton(QStringLiteral("Imprimer résultats"), 447,
                             tk::Glyph::fromArtwork(art::GlyphId::Printer, 18));
    SpeedButton2->setVisible(false);

    BitBtn1 = add<tk::PushButton>(QString(), tk::ButtonKind::Close);
    BitBtn1->setBounds(216, 498, 161, 35);

    // timer_ owns the timer and Timer1 is a plain alias, valid as long as the form lives. It
    // starts disabled, so no tick comes before a run button is pressed.
    timer_ = std::make_unique<tk::Timer>();
    Timer1 = timer_.get();
    Timer1->setEnabled(false);

    setDefaultButton(BitBtn4);
    setInitialFocus(BitBtn4);

    // The handlers are attached once every control exists, because cache, reached from here,
    // touches all the rows from step 3 up.
    SpinEdit11->onChange = [this] { SpinEdit11Change(); };
    BitBtn6->onClick = [this] { BitBtn6Click(); };
    BitBtn4->onClick = [this] { BitBtn4Click(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
    BitBtn3->onClick = [this] { BitBtn3Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool &canClose) { FormCloseQuery(canClose); };
}

void TF_Prog::addStepRow(int step)
{
    // Step 1 has offset 0 and step 10 has 64 * 9 = 576, which puts the bottom of its delay field
    // at 64 + 576 + 28 = 668, inside the box's height of 681.
    const int d = rowPitch * (step - 1);
    const int index = step - 1;

    tk::Panel *panel = GroupBox1->add<tk::Panel>(QString::number(step));
    panel->setBounds(16, 32 + d, 25, 25);
    panel->setColor(tk::color::white);
    panel->setAccessibleName(QStringLiteral("Étape ") + QString::number(step));
    panels_[index] = panel;

    tk::SpinEdit *value = GroupBox1->add<tk::SpinEdit>(0, 255, 0);
    value->setBounds(48, 28 + d, 73, 32);
    value->setFont(tk::makeFont(QStringLiteral("Arial"), 19, tk::Bold));
    value->setTextColor(tk::color::fuchsia);
    value->setColor(tk::color::white);
    value->setAccessibleName(QStringLiteral("Valeur de l'étape ") + QString::number(step));
    valueFields_[index] = value;

    tk::Label *label = GroupBox1->add<tk::Label>(QStringLiteral("Temporisation"));
    label->setBounds(16, 66 + d, 105, 24);
    label->setFont(tk::makeFont(QStringLiteral("Arial"), 16));
    label->setTextColor(tk::color::blue);
    delayLabels_[index] = label;

    tk::SpinEdit *delay = GroupBox1->add<tk::SpinEdit>(0, 10, 0);
    delay->setBounds(128, 64 + d, 65, 28);
    delay->setFont(tk::makeFont(QStringLiteral("Arial"), 16));
    delay->setTextColor(tk::color::blue);
    delay->setAccessibleName(QStringLiteral("Temporisation de l'étape ") + QString::number(step) +
                             QStringLiteral(", en secondes"));
    delayFields_[index] = delay;
}

tk::PushButton *TF_Prog::addButton(const QString &caption, int top, const tk::Glyph &glyph)
{
    auto *button = add<tk::PushButton>(caption);
    button->setBounds(216, top, 161, 35);
    button->setGlyph(glyph);
    return button;
}

tk::Panel *TF_Prog::stepPanel(int step) const
{
    // at() throws std::out_of_range for a step outside 1 to 10, here and in the three accessors
    // below; step 0 becomes a huge unsigned index.
    return panels_.at(step - 1);
}

tk::SpinEdit *TF_Prog::valueField(int step) const
{
    return valueFields_.at(step - 1);
}

tk::Label *TF_Prog::delayLabel(int step) const
{
    return delayLabels_.at(step - 1);
}

tk::SpinEdit *TF_Prog::delayField(int step) const
{
    return delayFields_.at(step - 1);
}

void TF_Prog::montre()
{
    // valeur must be set before the call. allume is the runner's own record of the lit segments,
    // passed along so that the new code is compared with it.
    display::incrementalUpdate(valeur, allume);
}

void TF_Prog::cache()
{
    // Every optional row is shown first and the surplus ones are then hidden, so the result does
    // not depend on what was visible before. Steps 1 and 2 are never hidden, even if the field
    // reads less than 2.
    for (int step = 3; step <= stepCount; ++step) {
        stepPanel(step)->setVisible(true);
        delayLabel(step)->setVisible(true);
        valueField(step)->setVisible(true);
        delayField(step)->setVisible(true);
    }
    // This also changes the length of a cycle being played: if the number drops from 10 to 4
    // during step 7, the next tick finds 7 >= 4 and wraps or stops.
    nbetapes = SpinEdit11->value();
    for (int step = stepCount; step >= 3; --step) {
        if (nbetapes < step)
            stepPanel(step)->setVisible(false);
    }
    for (int step = stepCount; step >= 3; --step) {
        if (nbetapes < step)
            delayLabel(step)->setVisible(false);
    }
    for (int step = stepCount; step >= 3; --step) {
        if (nbetapes < step)
            valueField(step)->setVisible(false);
    }
    for (int step = stepCount; step >= 3; --step) {
        if (nbetapes < step)
            delayField(step)->setVisible(false);
    }
}

void TF_Prog::SpinEdit11Change()
{
    cache();
}

void TF_Prog::whitenValueFields(int first, int last)
{
    for (int step = first; step <= last; ++step) {
        valueField(step)->setColor(tk::color::white);
        valueField(step)->setAccessibleDescription(QString());
    }
}

void TF_Prog::suite()
{
    // The timer stays off while the step is set up, and is armed again only on the last line, once
    // the interval is known and the step is drawn.
    Timer1->setEnabled(false);
    // The count goes up before the fields are read, which is why callers set etape to 0 to begin
    // at step 1.
    etape = etape + 1;
    // Past step 10 there is nothing to show: the cycle stalls until it is stopped.
    if (etape < 1 || etape > stepCount)
        return;
    valeur = static_cast<std::int16_t>(valueField(etape)->value());
    Timer1->setInterval(delayMilliseconds(delayField(etape)->value()));
    // At step 1 the red field may be any other one, left by the last pass or by a run stopped
    // midway, so 2 to 10 are all cleared. Later steps need to clear only the one before.
    if (etape == 1)
        whitenValueFields(2, stepCount);
    else
        whitenValueFields(etape - 1, etape - 1);
    valueField(etape)->setColor(tk::color::red);
    // The red field is, for a screen reader, the step being played.
    valueField(etape)->setAccessibleDescription(QStringLiteral("étape en cours"));
    announce(QStringLiteral("Étape ") + QString::number(etape) + QStringLiteral(" en cours"));
    montre();
    Timer1->setEnabled(true);
}

void TF_Prog::Timer1Timer()
{
    Timer1->setEnabled(false);
    // In a loop etape becomes 0 here and suite raises it to 1. The next test also requires boucle
    // to be false, so a wrap is never taken for the end, even with nbetapes at 0.
    if (etape >= nbetapes && boucle)
        etape = 0;
    if (etape >= nbetapes && !boucle) {
        // The last step's segments and red field stay as they are when a single run ends; only the
        // buttons change.
        boutonsarret();
        return;
    }
    suite();
}

void TF_Prog::BitBtn4Click()
{
    // Stops any pending tick before the state is reset. The display is then blanked so that step 1
    // starts from no lit segments.
    Timer1->setEnabled(false);
    valeur = 0;
    montre();
    boucle = false;
    etape = 0;
    nbetapes = SpinEdit11->value();
    boutonsmarche();
    // Step 1 is shown at once, without waiting for a tick; the first tick leads to step 2.
    suite();
}

void TF_Prog::BitBtn2Click()
{
    Timer1->setEnabled(false);
    valeur = 0;
    montre();
    nbetapes = SpinEdit11->value();
    boucle = true;
    etape = 0;
    boutonsmarche();
    suite();
}

void TF_Prog::BitBtn3Click()
{
    // etape and the display are left alone, so the step reached stays visible and red. The next
    // run starts again from step 1.
    Timer1->setEnabled(false);
    boucle = false;
    boutonsarret();
}

void TF_Prog::SpeedButton1Click()
{
    Timer1->setEnabled(false);
    valeur = 0;
    // The two calls together cover all ten fields, whichever step was left red.
    whitenValueFields(2, stepCount);
    whitenValueFields(1, 1);
    montre();
}

// A button disabled while it has the focus would hand it on to the next control in the tab
// order, "&Fermer", where Enter would close the window: the focus goes to the button that
// takes over instead (a run can start by its access key while "Imprimer résultats" has it).
void TF_Prog::boutonsmarche()
{
    // Must be read before the buttons are disabled, since disabling the focused one moves the
    // focus. BitBtn3 is enabled before it gets the focus because a disabled widget cannot take it.
    const bool runButtonFocused = hasFocus(BitBtn4) || hasFocus(BitBtn2) || hasFocus(SpeedButton2);
    BitBtn3->setEnabled(true);
    if (runButtonFocused)
        BitBtn3->widget()->setFocus();
    BitBtn4->setEnabled(false);
    BitBtn2->setEnabled(false);
    SpeedButton1->setEnabled(false);
    SpeedButton2->setEnabled(false);
}

void TF_Prog::boutonsarret()
{
    BitBtn4->setEnabled(true);
    BitBtn2->setEnabled(true);
    // Same order in reverse: BitBtn4 is already enabled and can take the focus before BitBtn3 is
    // disabled.
    if (hasFocus(BitBtn3))
        BitBtn4->widget()->setFocus();
    BitBtn3->setEnabled(false);
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
}

bool TF_Prog::hasFocus(const tk::Control *control) const
{
    // QWidget::focusWidget gives the child that holds the focus within this window, or would get
    // it back on activation, so the test also works while another window is active.
    return widget()->focusWidget() == control->widget();
}

void TF_Prog::FormShow()
{
    valeur = 0;
    cache();
    nbetapes = SpinEdit11->value();
    // The display window is shown and initialised before montre draws the blank code on it.
    F_simul->show();
    initafficheur();
    montre();
    boutonsarret();
}

void TF_Prog::FormCloseQuery(bool &canClose)
{
    // The timer is stopped before the display window closes, so no later tick plays a step on it.
    // Closing is never refused.
    Timer1->setEnabled(false);
    boucle = false;
    boutonsarret();
    F_simul->close();
    canClose = true;
}

void TF_Prog::BitBtn6Click()
{
    // Four separate tests: any other number reads no file and keeps the text shown.
    if (exercice == 1)
        F_Enonce->Memo1->loadFromFile(QStringLiteral("TRAV11.TXT"));
    if (exercice == 2)
        F_Enonce->Memo1->loadFromFile(QStringLiteral("TRAV12.TXT"));
    if (exercice == 3)
        F_Enonce->Memo1->loadFromFile(QStringLiteral("TRAV13.TXT"));
    // Exercise 4 reads TRAV1.TXT, outside the numbering of the other three.
    if (exercice == 4)
        F_Enonce->Memo1->loadFromFile(QStringLiteral("TRAV1.TXT"));
    F_Enonce->setCaption(QStringLiteral("Exercice ") + QString::number(exercice) +
                         QStringLiteral(" - Cycle temporisé"));
    F_Enonce->show();
}

void TF_Prog::SpeedButton2Click()
{
    // Preselects the entry of the current exercise, exercise 3 giving index 2. Any other number
    // leaves the selection as it was.
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (exercice == number)
            F_imp->RadioGroup1->setItemIndex(number - 1);
    }
    F_imp->showModal();
}
