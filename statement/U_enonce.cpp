#include "statement/U_enonce.h"

#include "toolkit/Colors.h"
#include "toolkit/Font.h"

#include <QWidget>

TF_Enonce *F_Enonce = nullptr;

TF_Enonce::TF_Enonce() : tk::Form(QStringLiteral("Travail à faire"))
{
    setOuterSize(551, 618);
    setCentred(true);
    setColor(tk::color::buttonFace);
    setFont(tk::makeFont(QStringLiteral("System"), 13));

    const int width = widget()->width();
    const int height = widget()->height();
    constexpr int panelHeight = 63;

    Memo1 = add<tk::Memo>();
    Memo1->setBounds(0, 0, width, height - panelHeight);
    Memo1->setFont(tk::makeFont(QStringLiteral("Arial"), 16));
    Memo1->setTextColor(tk::color::windowText);
    Memo1->setScrollBars(tk::ScrollBars::Both);
    Memo1->setWordWrap(false);
    Memo1->setLines({QString()});

    Panel1 = add<tk::Panel>();
    Panel1->setBounds(0, height - panelHeight, width, panelHeight);

    BitBtn1 = Panel1->add<tk::PushButton>(QString(), tk::ButtonKind::Close);
    BitBtn1->setBounds(120, 13, 121, 42);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
}

void TF_Enonce::BitBtn1Click()
{
    close();
}
