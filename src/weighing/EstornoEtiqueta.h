#pragma once
// What the reversal dialog shows of the label read: its details as texts,
// whether OK may be pressed, and the hanger a hanger label named.

#include <QString>
#include <QVariant>

namespace talvo {

struct TDetalhesEstorno {
    QString produto;       // code + " - " + description
    QString lote;
    QString dataProducao;  // DD/MM/YYYY
    QString quantidade;    // 0000
    QString numeroSerie;   // the box number
    QString pesoBruto = QStringLiteral("0.0");
    QString tara = QStringLiteral("0.0");
    QString pesoLiquido = QStringLiteral("0.0");
    QString usuario;
    QString etiqueta;
    bool okHabilitado = false;
    QVariant etiquetaGancheira;  // the hanger of a hanger label; null otherwise
};

} // namespace talvo
