/*
 * Opens a screen without blocking, then runs a local event loop until every top-level window that
 * the opening call made visible has been destroyed. Windows that were visible before the call are
 * never waited on.
 */
#include "AberturaTela.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace talvo::host {

namespace {

QSet<QWidget*> janelasVisiveis()
{
    QSet<QWidget*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            janelas.insert(w);
    return janelas;
}

} // namespace

int AbreNaoModal(const std::function<void()>& abre)
{
    const QSet<QWidget*> antes = janelasVisiveis();
    abre();
    std::vector<QPointer<QWidget>> abertas;
    for (QWidget* w : janelasVisiveis())
        if (!antes.contains(w))
            abertas.emplace_back(w);
    if (abertas.empty())
        return 1;
    // The screen deletes itself when it closes.
    QEventLoop laco;
    const auto verifica = [&] {
        if (std::all_of(abertas.begin(), abertas.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }))
            laco.quit();
    };
    for (const QPointer<QWidget>& w : abertas)
        QObject::connect(w, &QObject::destroyed, &laco, verifica, Qt::QueuedConnection);
    laco.exec();
    return 0;
}

} // namespace talvo::host
