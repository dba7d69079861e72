#include "cycle/U_prog.h"

TF_Prog *F_Prog = nullptr;

TF_Prog::TF_Prog() : tk::Form(QStringLiteral("Cycle avec temporisations")) {}
