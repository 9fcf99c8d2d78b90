/*
 * Checks every masked row of the plug-in's params table. The row's type must be ptBool or ptUByte,
 * and no other row at the same address may be unmasked. The first row that breaks a rule stops the
 * scan; it is reported by index and reason in a critical box titled title, and the call returns
 * true. A table with no such row returns false.
 */
#include "kdialogs.h"
#include "kparamdescr.h"

// The maker's own check of a plug-in's table: its texts are not translated.
bool KParamDescr::verifyParams(QString title)
{
    for (int i = 0; i < paramsQnty; ++i) {
        const KParamDescr& row = params[i];
        if (!row.mask)
            continue;
        QString reason;
        if (row.type != ptBool && row.type != ptUByte) {
            reason = QString::fromUtf8("Битовая маска не соответствует типу параметра");
        } else {
            for (int j = 0; j < paramsQnty; ++j) {
                // One unmasked row sharing the address is enough to report the masked row.
                if (j != i && params[j].address == row.address && !params[j].mask) {
                    reason = QString::fromUtf8(
                        "Задана битовая маска, но у другого параметра с таким же адресом маска не задана");
                    break;
                }
            }
        }
        if (reason.isEmpty())
            continue;
        const QString text = QString::fromUtf8("Ошибка в описании параметра %1.\n%2.").arg(i).arg(reason);
        kdialogs::message(nullptr, QMessageBox::Critical, title, text, QMessageBox::Ok);
        return true;
    }
    return false;
}
