#include "lesson/U_manuel.h"

TF_manuel *F_manuel = nullptr;

TF_manuel::TF_manuel() : tk::Form(QStringLiteral("Agir sur les segments")) {}
