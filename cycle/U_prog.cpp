#include "cycle/U_prog.h"

#include "printing/U_imp.h"
#include "resources/artwork/ButtonGlyph.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"

TF_Prog *F_Prog = nullptr;

TF_Prog::TF_Prog() : tk::Form(QStringLiteral("Cycle avec temporisations"))
{
    BitBtn6 = add<tk::PushButton>(QStringLiteral("&TRAVAIL A FAIRE"));
    BitBtn6->setBounds(216, 202, 161, 35);
    BitBtn6->setGlyph(buttonGlyph(art::GlyphId::Help, 18));

    SpeedButton2 = add<tk::PictureButton>(QStringLiteral("Imprimer résultats"));
    SpeedButton2->setBounds(216, 447, 161, 35);
    SpeedButton2->setGlyph(buttonGlyph(art::GlyphId::Printer, 18));
    SpeedButton2->setVisible(false);

    BitBtn6->onClick = [this] { BitBtn6Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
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
    if (exercice == 4)
        F_Enonce->Memo1->loadFromFile(QStringLiteral("TRAV1.TXT"));
    F_Enonce->setCaption(QStringLiteral("Exercice ") + QString::number(exercice) +
                         QStringLiteral(" - Cycle temporisé"));
    F_Enonce->show();
}

void TF_Prog::SpeedButton2Click()
{
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (exercice == number)
            F_imp->RadioGroup1->setItemIndex(number - 1);
    }
    F_imp->showModal();
}
