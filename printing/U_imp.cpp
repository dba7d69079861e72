#include "printing/U_imp.h"

TF_imp *F_imp = nullptr;

TF_imp::TF_imp() : tk::Form(QStringLiteral("Impression des cycles créés"))
{
    RadioGroup1 = add<tk::RadioGroup>(
        QStringLiteral("Cocher le type d'impression voulu"),
        QStringList{QStringLiteral("EXERCICE 1 (apprentissage avec compte des erreurs)"),
                    QStringLiteral("EXERCICE 2 (évaluation avec compte des erreurs)"),
                    QStringLiteral("EXERCICE 3 (évaluation avec compte des erreurs)"),
                    QStringLiteral("EXERCICE 4 (évaluation sans comptabilité d'erreurs)")});
    RadioGroup1->setBounds(0, 0, 553, 305);
    RadioGroup1->setItemIndex(0);
}
